#ifndef MAPREADINGS_H
#define MAPREADINGS_H

// What a map shows, read into plain vectors for the self-check programs and the tests: its
// traversal queues drained into entries, keys or values; all four traversals at once; and the facts
// of its shape (real height, balance of the root and of every node) read off the pre-order
// sequence of its keys, which fixes the shape of a search tree. Everything here is iterative, so it
// serves paths of any length.

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "BST.h"
#include "library/queue.h"
#include "pair.h"

// Drains a traversal queue into `out` as (key, value) pairs and deletes the queue. `out` keeps its
// storage, so that a checker reading after every operation does not allocate each time.
template <typename K, typename V>
void drainInto(Queue<Pair<K, V>>* queue, std::vector<std::pair<K, V>>& out) {
    std::unique_ptr<Queue<Pair<K, V>>> owned(queue);
    out.clear();
    while (!owned->isEmpty()) {
        Pair<K, V> entry = owned->dequeue();
        out.emplace_back(entry.first, entry.second);
    }
}

template <typename K, typename V>
std::vector<std::pair<K, V>> drain(Queue<Pair<K, V>>* queue) {
    std::vector<std::pair<K, V>> entries;
    drainInto(queue, entries);
    return entries;
}

template <typename K, typename V>
std::vector<K> keysOf(Queue<Pair<K, V>>* queue) {
    std::vector<K> keys;
    for (auto& entry : drain(queue)) keys.push_back(entry.first);
    return keys;
}

template <typename K, typename V>
std::vector<V> valuesOf(Queue<Pair<K, V>>* queue) {
    std::vector<V> values;
    for (auto& entry : drain(queue)) values.push_back(entry.second);
    return values;
}

// The four traversals of a map, to see whether a call changed anything.
template <typename K, typename V>
struct Traversals {
    std::vector<std::pair<K, V>> preOrder, inOrder, postOrder, levelOrder;

    void read(BST<K, V>& map) {
        drainInto(map.getPreOrder(), preOrder);
        drainInto(map.getInOrder(), inOrder);
        drainInto(map.getPostOrder(), postOrder);
        drainInto(map.getLevelOrder(), levelOrder);
    }
    bool operator==(const Traversals& other) const {
        return preOrder == other.preOrder && inOrder == other.inOrder &&
               postOrder == other.postOrder && levelOrder == other.levelOrder;
    }
};

struct ShapeFacts {
    int height = -1;
    bool avlBalanced = true;   // every node's subtrees differ in height by at most one
    bool rootBalanced = true;  // the root's do
};

// Reads the facts off a pre-order sequence; keeps its working storage between calls.
class ShapeReader {
public:
    template <typename K>
    ShapeFacts read(const std::vector<K>& preOrder) {
        const int n = static_cast<int>(preOrder.size());
        left.assign(n, -1);
        right.assign(n, -1);
        depth.assign(n, 0);
        height.assign(n, 0);
        spine.clear();  // nodes that may still take a right child, deepest on top
        for (int i = 0; i < n; ++i) {
            int parent = -1;
            bool asRight = false;
            while (!spine.empty() && preOrder[spine.back()] < preOrder[i]) {
                parent = spine.back();
                asRight = true;
                spine.pop_back();
            }
            if (!asRight && !spine.empty()) parent = spine.back();
            if (parent >= 0) {
                (asRight ? right : left)[parent] = i;
                depth[i] = depth[parent] + 1;
            }
            spine.push_back(i);
        }
        ShapeFacts facts;
        // In pre-order every child comes after its parent, so the reverse order sees children
        // first.
        for (int i = n - 1; i >= 0; --i) {
            int l = left[i] >= 0 ? height[left[i]] : -1;
            int r = right[i] >= 0 ? height[right[i]] : -1;
            height[i] = std::max(l, r) + 1;
            bool withinLimits = l - r <= 1 && r - l <= 1;
            if (!withinLimits) facts.avlBalanced = false;
            if (i == 0) facts.rootBalanced = withinLimits;
            facts.height = std::max(facts.height, depth[i]);
        }
        return facts;
    }

private:
    std::vector<int> left, right, depth, height, spine;
};

template <typename K>
ShapeFacts shapeFromPreOrder(const std::vector<K>& preOrder) {
    return ShapeReader().read(preOrder);
}

// The facts of a map's present shape.
template <typename K, typename V>
ShapeFacts shapeOf(BST<K, V>& map) {
    return shapeFromPreOrder(keysOf(map.getPreOrder()));
}

#endif
