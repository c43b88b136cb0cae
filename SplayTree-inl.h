#ifndef TWINSCAN_SPLAYTREE_INL_H
#define TWINSCAN_SPLAYTREE_INL_H

#include <stdexcept>
#include <utility>

#include "SplayTree.h"
#include "detail/errorTexts.h"
#include "detail/treeWalks.h"

template <typename K, typename V>
SplayTree<K, V>::SplayTree() : size(0), root(nullptr) {}

template <typename K, typename V>
SplayTree<K, V>::~SplayTree() {
    traverseAndDelete(root);
}

template <typename K, typename V>
SplayTree<K, V>::SplayTree(SplayTree&& other) noexcept
    : size(std::exchange(other.size, 0)),
      root(std::exchange(other.root, nullptr)),
      nodes(std::move(other.nodes)) {}

template <typename K, typename V>
SplayTree<K, V>& SplayTree<K, V>::operator=(SplayTree&& other) noexcept {
    twinscan::detail::takeOverTree(root, size, nodes, other.root, other.size, other.nodes);
    return *this;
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
    if (this->isEmpty()) throw std::runtime_error(twinscan::detail::errorText::splayGetMax);
    return getMaxInSubtree(root);
}

template <typename K, typename V>
K SplayTree<K, V>::getMin() {
    if (this->isEmpty()) throw std::runtime_error(twinscan::detail::errorText::splayGetMin);
    return getMinInSubtree(root);
}

template <typename K, typename V>
void SplayTree<K, V>::insert(K key, V value) {
    root = insertInSubtree(root, std::move(key), std::move(value));
}

// find and update search as contains does, and lift the entry to the root as it does; they read
// or replace its value before it moves, so a value whose copy throws leaves the shape as it was.
template <typename K, typename V>
void SplayTree<K, V>::update(K key, V value) {
    Node* found = twinscan::detail::locate(&root, key, path);
    if (found == nullptr) throw std::runtime_error(twinscan::detail::errorText::splayUpdate);
    found->value = std::move(value);
    liftToTop(found);
}

template <typename K, typename V>
V SplayTree<K, V>::find(K key) {
    Node* found = twinscan::detail::locate(&root, key, path);
    if (found == nullptr) throw std::runtime_error(twinscan::detail::errorText::splayFind);
    V value = found->value;
    liftToTop(found);
    return value;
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
    return twinscan::detail::filledQueue<K, V>(size, [this](auto* it) { buildPreOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* SplayTree<K, V>::getInOrder() {
    return twinscan::detail::filledQueue<K, V>(size, [this](auto* it) { buildInOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* SplayTree<K, V>::getPostOrder() {
    return twinscan::detail::filledQueue<K, V>(size,
                                               [this](auto* it) { buildPostOrder(root, it); });
}

template <typename K, typename V>
Queue<Pair<K, V>>* SplayTree<K, V>::getLevelOrder() {
    return twinscan::detail::filledQueue<K, V>(
        size, [this](auto* it) { twinscan::detail::appendLevelOrder(root, it); });
}

template <typename K, typename V>
K SplayTree<K, V>::getRootKey() {
    if (root == nullptr) throw std::runtime_error(twinscan::detail::errorText::splayRootKey);
    return root->key;
}

#include "SplayTree-private-inl.h"

#endif
