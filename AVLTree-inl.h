#ifndef AVLTREE_INL_H
#define AVLTREE_INL_H

#include <stdexcept>
#include <utility>

#include "AVLTree.h"
#include "arrayQueue.h"

template <typename K, typename V>
AVLTree<K, V>::AVLTree() : size(0), root(nullptr) {}

template <typename K, typename V>
AVLTree<K, V>::~AVLTree() {
    traverseAndDelete(root);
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
    if (this->isEmpty()) throw std::runtime_error("AVLTree::getMax called on an empty tree.");
    return getMaxInSubtree(root);
}

template <typename K, typename V>
K AVLTree<K, V>::getMin() {
    if (this->isEmpty()) throw std::runtime_error("AVLTree::getMin called on an empty tree.");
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
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildPreOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* AVLTree<K, V>::getInOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildInOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* AVLTree<K, V>::getPostOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildPostOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* AVLTree<K, V>::getLevelOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    appendLevelOrder(root, it);
    return it;
}

template <typename K, typename V>
bool AVLTree<K, V>::isBalanced() {
    return isBalancedInSubtree(root);
}

#include "AVLTree-private-inl.h"

#endif
