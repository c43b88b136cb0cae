#ifndef SPLAYTREE_INL_H
#define SPLAYTREE_INL_H

#include <stdexcept>
#include <utility>

#include "SplayTree.h"
#include "arrayQueue.h"

template <typename K, typename V>
SplayTree<K, V>::SplayTree() : size(0), root(nullptr) {}

template <typename K, typename V>
SplayTree<K, V>::~SplayTree() {
    traverseAndDelete(root);
}

template <typename K, typename V>
int SplayTree<K, V>::getSize() {
    return size;
}

template <typename K, typename V>
bool SplayTree<K, V>::isEmpty() {
    return size == 0;
}

template <typename K, typename V>
int SplayTree<K, V>::getHeight() {
    return getHeightOfSubtree(root);
}

template <typename K, typename V>
K SplayTree<K, V>::getMax() {
    if (this->isEmpty()) throw std::runtime_error("SplayTree::getMax called on an empty tree.");
    return getMaxInSubtree(root);
}

template <typename K, typename V>
K SplayTree<K, V>::getMin() {
    if (this->isEmpty()) throw std::runtime_error("SplayTree::getMin called on an empty tree.");
    return getMinInSubtree(root);
}

template <typename K, typename V>
void SplayTree<K, V>::insert(K key, V value) {
    root = insertInSubtree(root, std::move(key), std::move(value));
}

// A found entry is at the root once contains returns true.
template <typename K, typename V>
void SplayTree<K, V>::update(K key, V value) {
    if (!this->contains(key))
        throw std::runtime_error("SplayTree:update called on nonexistent node");
    root->value = std::move(value);
}

template <typename K, typename V>
V SplayTree<K, V>::find(K key) {
    if (!this->contains(key)) throw std::runtime_error("SplayTree:find called on nonexistent node");
    return root->value;
}

template <typename K, typename V>
bool SplayTree<K, V>::contains(K key) {
    return containsInSubtree(&root, key);
}

template <typename K, typename V>
void SplayTree<K, V>::remove(K key) {
    root = removeFromSubtree(root, key);
}

template <typename K, typename V>
Queue<Pair<K, V>>* SplayTree<K, V>::getPreOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildPreOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* SplayTree<K, V>::getInOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildInOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* SplayTree<K, V>::getPostOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    buildPostOrder(root, it);
    return it;
}

template <typename K, typename V>
Queue<Pair<K, V>>* SplayTree<K, V>::getLevelOrder() {
    auto* it = new ArrayQueue<Pair<K, V>>();
    appendLevelOrder(root, it);
    return it;
}

template <typename K, typename V>
K SplayTree<K, V>::getRootKey() {
    if (root == nullptr) throw std::runtime_error("SplayTree::getRootKey called on an empty tree.");
    return root->key;
}

#include "SplayTree-private-inl.h"

#endif
