#ifndef TWINSCAN_SPLAVL_INL_H
#define TWINSCAN_SPLAVL_INL_H

#include <stdexcept>
#include <utility>

#include "SPLAVL.h"
#include "detail/errorTexts.h"
#include "detail/treeWalks.h"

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
SPLAVL<K, V>::SPLAVL(SPLAVL&& other) noexcept
    : size(std::exchange(other.size, 0)),
      root(std::exchange(other.root, nullptr)),
      nodes(std::move(other.nodes)),
      currentCount(std::exchange(other.currentCount, 0)),
      maxCount(other.maxCount),
      currentRatio(std::exchange(other.currentRatio, 0)),
      maxRatio(other.maxRatio) {}

template <typename K, typename V>
SPLAVL<K, V>& SPLAVL<K, V>::operator=(SPLAVL&& other) noexcept {
    if (this != &other) {
        twinscan::detail::takeOverTree(root, size, nodes, other.root, other.size, other.nodes);
        currentCount = std::exchange(other.currentCount, 0);
        maxCount = other.maxCount;
        currentRatio = std::exchange(other.currentRatio, 0);
        maxRatio = other.maxRatio;
    }
    return *this;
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
    if (this->isEmpty()) throw std::runtime_error(twinscan::detail::errorText::splavlGetMax);
    return getMaxInSubtree(root);
}

template <typename K, typename V>
K SPLAVL<K, V>::getMin() {
    if (this->isEmpty()) throw std::runtime_error(twinscan::detail::errorText::splavlGetMin);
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

// find and update count twice: once for themselves and once for their search, which counts as
// contains does. The search's one descent yields the node, whose value they read or replace before
// the search path is restructured, so a value whose copy throws leaves the shape as it was.
template <typename K, typename V>
V SPLAVL<K, V>::find(K key) {
    countAndMeasure();
    countAndMeasure();
    Node* found = twinscan::detail::locate(&root, key, path);
    if (found == nullptr) throw std::runtime_error(twinscan::detail::errorText::splavlFind);
    V value = found->value;
    restructureSearchPath(found);
    resetRatio();
    return value;
}

template <typename K, typename V>
void SPLAVL<K, V>::update(K key, V value) {
    countAndMeasure();
    countAndMeasure();
    Node* found = twinscan::detail::locate(&root, key, path);
    if (found == nullptr) throw std::runtime_error(twinscan::detail::errorText::splavlUpdate);
    found->value = std::move(value);
    restructureSearchPath(found);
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
    return twinscan::detail::filledQueue<K, V>(size, [this](auto* it) { buildPreOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* SPLAVL<K, V>::getInOrder() {
    return twinscan::detail::filledQueue<K, V>(size, [this](auto* it) { buildInOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* SPLAVL<K, V>::getPostOrder() {
    return twinscan::detail::filledQueue<K, V>(size,
                                               [this](auto* it) { buildPostOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* SPLAVL<K, V>::getLevelOrder() {
    return twinscan::detail::filledQueue<K, V>(
        size, [this](auto* it) { twinscan::detail::appendLevelOrder(root, it); });
}

template <typename K, typename V>
K SPLAVL<K, V>::getRootKey() {
    if (root == nullptr) throw std::runtime_error(twinscan::detail::errorText::splavlRootKey);
    return root->key;
}

template <typename K, typename V>
void SPLAVL<K, V>::setMaxCount(int maxC) {
    if (maxC <= 0) throw std::runtime_error(twinscan::detail::errorText::splavlMaxCount);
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
