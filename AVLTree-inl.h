#ifndef TWINSCAN_AVLTREE_INL_H
#define TWINSCAN_AVLTREE_INL_H

#include <stdexcept>
#include <utility>

#include "AVLTree.h"
#include "detail/errorTexts.h"
#include "detail/treeWalks.h"

template <typename K, typename V>
AVLTree<K, V>::AVLTree() : size(0), root(nullptr) {}

template <typename K, typename V>
AVLTree<K, V>::~AVLTree() {
    traverseAndDelete(root);
}

template <typename K, typename V>
AVLTree<K, V>::AVLTree(AVLTree&& other) noexcept
    : size(std::exchange(other.size, 0)),
      root(std::exchange(other.root, nullptr)),
      nodes(std::move(other.nodes)) {}

template <typename K, typename V>
AVLTree<K, V>& AVLTree<K, V>::operator=(AVLTree&& other) noexcept {
    twinscan::detail::takeOverTree(root, size, nodes, other.root, other.size, other.nodes);
    return *this;
}

template <typename K, typename V>
int AVLTree<K, V>::getSize() {
    return size;
}

template <typename K, typename V>
bool AVLTree<K, V>::isEmpty() {
    return size == 0;
}

template <typename K, typename V>
int AVLTree<K, V>::getHeight() {
    return root != nullptr ? root->height : -1;
}

template <typename K, typename V>
K AVLTree<K, V>::getMax() {
    if (this->isEmpty()) throw std::runtime_error(twinscan::detail::errorText::avlGetMax);
    return getMaxInSubtree(root);
}

template <typename K, typename V>
K AVLTree<K, V>::getMin() {
    if (this->isEmpty()) throw std::runtime_error(twinscan::detail::errorText::avlGetMin);
    return getMinInSubtree(root);
}

template <typename K, typename V>
void AVLTree<K, V>::insert(K key, V value) {
    root = insertInSubtree(root, std::move(key), std::move(value));
}

template <typename K, typename V>
void AVLTree<K, V>::update(K key, V value) {
    updateInSubtree(root, key, std::move(value));
}

template <typename K, typename V>
V AVLTree<K, V>::find(K key) {
    return findInSubtree(root, key);
}

template <typename K, typename V>
bool AVLTree<K, V>::contains(K key) {
    return containsInSubtree(root, key);
}

template <typename K, typename V>
void AVLTree<K, V>::remove(K key) {
    root = removeFromSubtree(root, key);
}

template <typename K, typename V>
Queue<Pair<K, V>>* AVLTree<K, V>::getPreOrder() {
    return twinscan::detail::filledQueue<K, V>(size, [this](auto* it) { buildPreOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* AVLTree<K, V>::getInOrder() {
    return twinscan::detail::filledQueue<K, V>(size, [this](auto* it) { buildInOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* AVLTree<K, V>::getPostOrder() {
    return twinscan::detail::filledQueue<K, V>(size,
                                               [this](auto* it) { buildPostOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* AVLTree<K, V>::getLevelOrder() {
    return twinscan::detail::filledQueue<K, V>(
        size, [this](auto* it) { twinscan::detail::appendLevelOrder(root, it); });
}

template <typename K, typename V>
bool AVLTree<K, V>::isBalanced() {
    return isBalancedInSubtree(root);
}

#include "AVLTree-private-inl.h"

#endif
