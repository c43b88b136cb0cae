#ifndef TWINSCAN_BST_H
#define TWINSCAN_BST_H

#include "library/queue.h"
#include "pair.h"

// An ordered map from unique keys to values, kept as a binary search tree. Keys need ==, < and >
// with exactly one of them true for any two keys; values need copying and assignment.
// Keys and values are taken by value and every read returns a copy. The traversals return a new
// queue that the caller owns and deletes; it shares nothing with the map.
// Every error is a std::runtime_error with a fixed text, and leaves the map as it was.
template <typename K, typename V>
class BST {
public:
    virtual ~BST() {}

    virtual int getSize() = 0;
    virtual bool isEmpty() = 0;
    // In edges from the root to the deepest leaf: -1 for an empty map, 0 for a single entry.
    virtual int getHeight() = 0;
    virtual K getMax() = 0;
    virtual K getMin() = 0;
    virtual void insert(K key, V value) = 0;
    virtual void update(K key, V value) = 0;
    virtual V find(K key) = 0;
    virtual bool contains(K key) = 0;
    virtual void remove(K key) = 0;
    virtual Queue<Pair<K, V>>* getPreOrder() = 0;
    virtual Queue<Pair<K, V>>* getInOrder() = 0;
    virtual Queue<Pair<K, V>>* getPostOrder() = 0;
    virtual Queue<Pair<K, V>>* getLevelOrder() = 0;
};

#endif
