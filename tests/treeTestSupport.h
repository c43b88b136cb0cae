#ifndef TREETESTSUPPORT_H
#define TREETESTSUPPORT_H

// What the map tests share: reading traversals into vectors, a snapshot of everything a map shows,
// and checks of an error's text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BST.h"

// Drains a traversal queue into (key, value) pairs and deletes it.
template <typename K, typename V>
std::vector<std::pair<K, V>> drain(Queue<Pair<K, V>>* queue) {
    std::unique_ptr<Queue<Pair<K, V>>> owned(queue);
    std::vector<std::pair<K, V>> entries;
    while (!owned->isEmpty()) {
        Pair<K, V> entry = owned->dequeue();
        entries.emplace_back(entry.first, entry.second);
    }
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

// Everything a map shows without changing: size, height and the four traversals.
template <typename K, typename V>
struct Snapshot {
    int size;
    int height;
    std::vector<std::pair<K, V>> preOrder, inOrder, postOrder, levelOrder;

    explicit Snapshot(BST<K, V>& map)
        : size(map.getSize()),
          height(map.getHeight()),
          preOrder(drain(map.getPreOrder())),
          inOrder(drain(map.getInOrder())),
          postOrder(drain(map.getPostOrder())),
          levelOrder(drain(map.getLevelOrder())) {}

    bool operator==(const Snapshot& other) const {
        return size == other.size && height == other.height && preOrder == other.preOrder &&
               inOrder == other.inOrder && postOrder == other.postOrder &&
               levelOrder == other.levelOrder;
    }
};

// Runs `call`, expects a std::runtime_error with exactly `text`.
inline void expectError(const std::function<void()>& call, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "expected the error \"" << text << "\"";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), text);
    }
}

// Expects `call` to fail with `text` and to leave everything the map shows as it was.
template <typename K, typename V>
void expectErrorChangesNothing(BST<K, V>& map, const std::function<void()>& call,
                               const std::string& text) {
    Snapshot<K, V> before(map);
    expectError(call, text);
    bool unchanged = Snapshot<K, V>(map) == before;
    EXPECT_TRUE(unchanged) << "the failed call changed the map";
}

#endif
