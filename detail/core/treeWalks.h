#ifndef TWINSCAN_TREEWALKS_H
#define TWINSCAN_TREEWALKS_H

// The walks that every map shares, written once over any node type with the fields key, value,
// left and right. None of them recurses: a splay-based map can be a single path as long as it
// has entries, so each walk keeps its own stack on the heap (or, for the teardown, none at all).

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "../../library/arrayQueue.h"
#include "../../library/queue.h"
#include "../../pair.h"
#include "errorTexts.h"
#include "nodeLinks.h"
#include "nodePool.h"

namespace twinscan::detail {

template <typename Node>
using EntryQueue = Queue<Pair<KeyOf<Node>, decltype(std::declval<Node>().value)>>;

template <typename Node>
void enqueueEntry(EntryQueue<Node>* it, const Node* node) {
    it->enqueue({node->key, node->value});
}

// A new queue of `entries` entries filled by `fill(queue)`. Should filling throw (a copy of a key
// or value, or memory running out), the queue is freed and nothing leaks. The queue has room for
// all of them from the start: the capacity that growing one entry at a time would reach, without
// the arrays and moves on the way there, which twinscan's compare phase pays once per document
// (docs/engine-measurements.md).
//
// A queue's slots are default-constructed and the entries copied into them, so only keys and values
// that allow both can be traversed; for others the traversals are still there (they are part of
// every map's interface) but throw, and iteration serves instead.
template <typename K, typename V, typename Fill>
Queue<Pair<K, V>>* filledQueue(int entries, Fill fill) {
    if constexpr (std::is_default_constructible_v<K> && std::is_default_constructible_v<V> &&
                  std::is_copy_constructible_v<K> && std::is_copy_constructible_v<V>) {
        auto it = std::make_unique<ArrayQueue<Pair<K, V>>>();
        it->reserve(entries);
        fill(it.get());
        return it.release();
    } else {
        (void)entries;
        (void)fill;
        throw std::runtime_error(errorText::cannotTraverse);
    }
}

// A copy of a value that find returns. A value type that cannot be copied (a std::unique_ptr) can
// still be stored, moved in and reached through tryFind and iterators; find throws for it.
template <typename T>
T copyOfValue(const T& value) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return value;
    } else {
        (void)value;
        throw std::runtime_error(errorText::cannotCopyValue);
    }
}

// The key of the rightmost node of a non-empty subtree: the largest key.
template <typename Node>
KeyOf<Node> rightmostKey(const Node* current) {
    while (current->right != nullptr) current = current->right;
    return current->key;
}

// The key of the leftmost node of a non-empty subtree: the smallest key.
template <typename Node>
KeyOf<Node> leftmostKey(const Node* current) {
    while (current->left != nullptr) current = current->left;
    return current->key;
}

// Node, left subtree, right subtree. The stack holds the subtrees still to be visited, the next
// one on top.
template <typename Node>
void appendPreOrder(Node* current, EntryQueue<Node>* it) {
    std::vector<Node*> pending;
    if (current != nullptr) pending.push_back(current);
    while (!pending.empty()) {
        Node* node = pending.back();
        pending.pop_back();
        enqueueEntry(it, node);
        if (node->right != nullptr) pending.push_back(node->right);
        if (node->left != nullptr) pending.push_back(node->left);
    }
}

// Left subtree, node, right subtree: ascending key order. The stack holds the ancestors whose
// left subtree is being visited.
template <typename Node>
void appendInOrder(Node* current, EntryQueue<Node>* it) {
    std::vector<Node*> ancestors;
    while (current != nullptr || !ancestors.empty()) {
        for (; current != nullptr; current = current->left) ancestors.push_back(current);
        Node* node = ancestors.back();
        ancestors.pop_back();
        enqueueEntry(it, node);
        current = node->right;
    }
}

// Left subtree, right subtree, node. The stack holds the ancestors of the node being visited;
// an ancestor is emitted once the walk comes back to it from its right child (or has none).
template <typename Node>
void appendPostOrder(Node* current, EntryQueue<Node>* it) {
    std::vector<Node*> ancestors;
    const Node* lastEmitted = nullptr;
    while (current != nullptr || !ancestors.empty()) {
        if (current != nullptr) {
            ancestors.push_back(current);
            current = current->left;
            continue;
        }
        Node* node = ancestors.back();
        if (node->right != nullptr && node->right != lastEmitted) {
            current = node->right;
        } else {
            enqueueEntry(it, node);
            lastEmitted = node;
            ancestors.pop_back();
        }
    }
}

// Breadth-first: the root, then depth 1 from left to right, and so on. Missing children go
// through the work queue too and are skipped when their turn comes.
template <typename Node>
void appendLevelOrder(Node* root, EntryQueue<Node>* it) {
    ArrayQueue<Node*> levelQ;
    levelQ.enqueue(root);
    while (!levelQ.isEmpty()) {
        Node* current = levelQ.dequeue();
        if (current == nullptr) continue;
        enqueueEntry(it, current);
        levelQ.enqueue(current->left);
        levelQ.enqueue(current->right);
    }
}

// Frees every node of a subtree in post-order (left subtree, right subtree, then the node), with
// no stack: the links of a node whose subtrees are being freed are not needed any more, so they
// hold the way back up. A pending ancestor whose left subtree is being freed keeps the way up in
// `left`; one whose right subtree is being freed keeps it in `right` and marks itself by pointing
// `left` at itself. The teardown therefore never allocates and never fails. Each node goes back to
// `nodes`, the pool it was made in.
template <typename Node>
void deleteSubtree(Node* current, NodePool<Node>& nodes) {
    Node* up = nullptr;  // the innermost pending ancestor
    while (current != nullptr) {
        // Down to the first node in post-order below current, turning links around on the way.
        for (;;) {
            Node* next;
            if (current->left != nullptr) {
                next = current->left;
                current->left = up;
            } else if (current->right != nullptr) {
                next = current->right;
                current->right = up;
                current->left = current;
            } else {
                break;
            }
            up = current;
            current = next;
        }
        nodes.destroy(current);
        current = nullptr;
        // Up through the ancestors that are done, until one still has a right subtree to free.
        while (up != nullptr && current == nullptr) {
            Node* ancestor = up;
            if (ancestor->left == ancestor) {
                up = ancestor->right;
                nodes.destroy(ancestor);
            } else if (ancestor->right != nullptr) {
                current = ancestor->right;
                ancestor->right = ancestor->left;
                ancestor->left = ancestor;
            } else {
                up = ancestor->left;
                nodes.destroy(ancestor);
            }
        }
    }
}

// The height of a subtree in edges (-1 when empty), by a walk over every node.
template <typename Node>
int measureHeight(const Node* current) {
    std::vector<std::pair<const Node*, int>> pending;  // nodes still to visit, with their depth
    int height = -1;
    if (current != nullptr) pending.push_back({current, 0});
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > height) height = depth;
        if (node->left != nullptr) pending.push_back({node->left, depth + 1});
        if (node->right != nullptr) pending.push_back({node->right, depth + 1});
    }
    return height;
}

}  // namespace twinscan::detail

#endif
