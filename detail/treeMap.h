#ifndef TWINSCAN_TREEMAP_H
#define TWINSCAN_TREEMAP_H

// What every map of the library has, written once: the root, the size, the node pool, the recorded
// path, the size and emptiness queries, the smallest and largest keys, the four traversals, the
// teardown, the moves and the whole-tree check. A map derives from it and adds only its rule: how
// it inserts, searches, removes and what a search does to the shape.
//
// The root is held in one way only: every operation works through its link, `&root`, which the
// descent records as the first step of the path.

#include <stdexcept>
#include <string>
#include <utility>

#include "../BST.h"
#include "nodePool.h"
#include "treeCheck.h"
#include "treePaths.h"
#include "treeWalks.h"

namespace twinscan::detail {

// `emptyMaxText` and `emptyMinText` are the map's own texts for getMax and getMin on an empty map.
template <typename K, typename V, typename Node, const char* emptyMaxText, const char* emptyMinText>
class TreeMap : public BST<K, V> {
public:
    ~TreeMap() override { traverseAndDelete(root); }
    TreeMap(const TreeMap&) = delete;
    TreeMap& operator=(const TreeMap&) = delete;

    int getSize() override { return size; }
    bool isEmpty() override { return size == 0; }
    K getMax() override {
        if (isEmpty()) throw std::runtime_error(emptyMaxText);
        return getMaxInSubtree(root);
    }
    K getMin() override {
        if (isEmpty()) throw std::runtime_error(emptyMinText);
        return getMinInSubtree(root);
    }
    Queue<Pair<K, V>>* getPreOrder() override {
        return filledQueue<K, V>(size, [this](auto* it) { buildPreOrder(root, it); });
    }
    Queue<Pair<K, V>>* getInOrder() override {
        return filledQueue<K, V>(size, [this](auto* it) { buildInOrder(root, it); });
    }
    Queue<Pair<K, V>>* getPostOrder() override {
        return filledQueue<K, V>(size, [this](auto* it) { buildPostOrder(root, it); });
    }
    Queue<Pair<K, V>>* getLevelOrder() override {
        return filledQueue<K, V>(size, [this](auto* it) { appendLevelOrder(root, it); });
    }

    // Gives back to the heap what the map holds beyond its entries: every block of the node pool
    // that holds no node, and the recorded path's storage. (Removals do this by themselves once
    // most of the pool is free, and a map that becomes empty keeps nothing.) Changes no entry and
    // no shape; never throws.
    void shrink() noexcept {
        nodes.shrink();
        path.release();
    }

protected:
    TreeMap() = default;
    // The moved-from map is empty and usable, and keeps nothing of what it held: its nodes' blocks
    // and its path's storage go with the tree. A map moved onto itself stays as it is.
    TreeMap(TreeMap&& other) noexcept
        : size(std::exchange(other.size, 0)),
          root(std::exchange(other.root, nullptr)),
          nodes(std::move(other.nodes)),
          path(std::move(other.path)) {}
    TreeMap& operator=(TreeMap&& other) noexcept {
        if (this == &other) return *this;
        traverseAndDelete(root);
        size = std::exchange(other.size, 0);
        root = std::exchange(other.root, nullptr);
        nodes = std::move(other.nodes);
        path = std::move(other.path);
        return *this;
    }

    // The steps that begin every map's operations, each through `&root`. Each throws `missing` (or
    // `present`) before anything changes; otherwise `path` holds the descent for the map's rule.
    // The node holding `key`, with the path down to its parent.
    Node* locateOrThrow(const K& key, const char* missing) {
        Node* found = locate(&root, key, path);
        if (found == nullptr) throw std::runtime_error(missing);
        return found;
    }
    // A new leaf for the key, with the path down to its parent.
    Node* attachOrThrow(K&& key, V&& value, const char* present) {
        Node* added = attachLeaf(&root, std::move(key), std::move(value), path, size, nodes);
        if (added == nullptr) throw std::runtime_error(present);
        return added;
    }
    // The key's node removed (removeNode), then `repair()` along the path down to the parent of
    // what changed; then the pool and the path give back what the smaller tree no longer needs.
    template <typename Upkeep, typename ReplaceChild, typename Repair>
    void removeOrThrow(const K& key, const char* missing, Upkeep upkeep, ReplaceChild replaceChild,
                       Repair repair) {
        if (!removeNode(&root, key, path, size, nodes, upkeep, replaceChild))
            throw std::runtime_error(missing);
        repair();
        nodes.shrinkIfSparse();
        path.trimFor(size);
    }

    // The key at the top, for the maps that say which key their last operation lifted there.
    K rootKeyOrThrow(const char* empty) const {
        if (root == nullptr) throw std::runtime_error(empty);
        return root->key;
    }

    // The first invariant of the whole tree that does not hold, or an empty text (treeCheck.h).
    std::string treeFault(TreeRules rules) const { return detail::treeFault(root, size, rules); }

    K getMaxInSubtree(Node* current) { return rightmostKey(current); }
    K getMinInSubtree(Node* current) { return leftmostKey(current); }
    void buildPreOrder(Node* current, Queue<Pair<K, V>>* it) { appendPreOrder(current, it); }
    void buildInOrder(Node* current, Queue<Pair<K, V>>* it) { appendInOrder(current, it); }
    void buildPostOrder(Node* current, Queue<Pair<K, V>>* it) { appendPostOrder(current, it); }
    void traverseAndDelete(Node* current) { deleteSubtree(current, nodes); }

    int size = 0;
    Node* root = nullptr;
    NodePool<Node> nodes;  // where every node of the map lives
    TreePath<Node> path;   // the scratch space of every descent that restructures
};

}  // namespace twinscan::detail

#endif
