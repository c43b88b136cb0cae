#ifndef SPLAVL_INL_H
#define SPLAVL_INL_H

#include <stdexcept>
#include <utility>

#include "SPLAVL.h"
#include "arrayQueue.h"

template <typename K, typename V>
SPLAVL<K, V>::SPLAVL() : SPLAVL(1, 1) {}

template <typename K, typename V>
SPLAVL<K, V>::SPLAVL(int maxC, int maxR)
    : size(0), root(nullptr), currentCount(0), maxCount(maxC), currentRatio(0), maxRatio(maxR) {}

template <typename K, typename V>
SPLAVL<K, V>::~SPLAVL() {
    traverseAndDelete(root);
}

template <typename K, typename V>
int SPLAVL<K, V>::getSize() {
    return size;
}

template <typename K, typename V>
bool SPLAVL<K, V>::isEmpty() {
    return size == 0;
}

template <typename K, typename V>
int SPLAVL<K, V>::getHeight() {
    return root != nullptr ? root->height : -1;
}

template <typename K, typename V>
K SPLAVL<K, V>::getMax() {
    if (this->isEmpty()) throw std::runtime_error("SPLAVL::getMax called on an empty tree.");
    return getMaxInSubtree(root);
}

template <typename K, typename V>
K SPLAVL<K, V>::getMin() {
    if (this->isEmpty()) throw std::runtime_error("SPLAVL::getMin called on an empty tree.");
    return getMinInSubtree(root);
}

// Each counted operation measures first, so it runs wholly in the mode that the measurement
// selects; then it searches or inserts; then a successful insert, find or update resets the ratio.
// A failing call keeps its count and any measurement it made, and resets nothing.

template <typename K, typename V>
void SPLAVL<K, V>::insert(K key, V value) {
    countAndMeasure();
    root = insertInSubtree(root, std::move(key), std::move(value));
    resetRatio();
}

template <typename K, typename V>
bool SPLAVL<K, V>::contains(K key) {
    countAndMeasure();
    return containsInSubtree(&root, key) != nullptr;
}

// After the search the key is at the root in splay mode, and wherever the balance steps left it in
// balance mode; a plain descent finds it in both (at once, in splay mode).
template <typename K, typename V>
V SPLAVL<K, V>::find(K key) {
    countAndMeasure();
    if (!this->contains(key)) throw std::runtime_error("SPLAVL:find called on nonexistent node");
    resetRatio();
    return findNode(root, key)->value;
}

template <typename K, typename V>
void SPLAVL<K, V>::update(K key, V value) {
    countAndMeasure();
    if (!this->contains(key)) throw std::runtime_error("SPLAVL:update called on nonexistent node");
    findNode(root, key)->value = std::move(value);
    resetRatio();
}

// Not counted, and no key is lifted: the mode that earlier operations left decides whether the
// path is balanced or only has its heights refreshed.
template <typename K, typename V>
void SPLAVL<K, V>::remove(K key) {
    root = removeFromSubtree(root, key);
}

template <typename K, typename V>
Queue<Pair<K, V>>* SPLAVL<K, V>::getPreOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildPreOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* SPLAVL<K, V>::getInOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildInOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* SPLAVL<K, V>::getPostOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildPostOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* SPLAVL<K, V>::getLevelOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    appendLevelOrder(root, it);
    return it;
}

template <typename K, typename V>
K SPLAVL<K, V>::getRootKey() {
    if (root == nullptr) throw std::runtime_error("SPLAVL::getRootKey called on an empty tree.");
    return root->key;
}

template <typename K, typename V>
void SPLAVL<K, V>::setMaxCount(int maxC) {
    if (maxC <= 0) throw std::runtime_error("maxCount needs to be larger than 0");
    maxCount = maxC;
}

template <typename K, typename V>
void SPLAVL<K, V>::setMaxRatio(int maxR) {
    maxRatio = maxR;
}

template <typename K, typename V>
bool SPLAVL<K, V>::isBalanced() {
    return isBalancedInSubtree(root);
}

#include "SPLAVL-private-inl.h"

#endif
