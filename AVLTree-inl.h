#ifndef TWINSCAN_AVLTREE_INL_H
#define TWINSCAN_AVLTREE_INL_H

#include <utility>

#include "AVLTree.h"

namespace twinscan {

template <typename K, typename V>
int AVLTree<K, V>::getHeight() {
    return twinscan::detail::storedHeight(this->root);
}

template <typename K, typename V>
void AVLTree<K, V>::insert(K key, V value) {
    insertInSubtree(std::move(key), std::move(value));
}

template <typename K, typename V>
void AVLTree<K, V>::update(K key, V value) {
    updateInSubtree(this->root, key, std::move(value));
}

template <typename K, typename V>
V AVLTree<K, V>::find(K key) {
    return findInSubtree(this->root, key);
}

template <typename K, typename V>
bool AVLTree<K, V>::contains(K key) {
    return containsInSubtree(this->root, key);
}

template <typename K, typename V>
void AVLTree<K, V>::remove(K key) {
    removeFromSubtree(key);
}

template <typename K, typename V>
bool AVLTree<K, V>::contains(const K& key) const {
    return twinscan::detail::findNode(this->root, key) != nullptr;
}

template <typename K, typename V>
const V* AVLTree<K, V>::tryFind(const K& key) const {
    const Node* found = twinscan::detail::findNode(this->root, key);
    return found != nullptr ? &found->value : nullptr;
}

template <typename K, typename V>
bool AVLTree<K, V>::isBalanced() {
    return isBalancedInSubtree(this->root);
}

template <typename K, typename V>
std::string AVLTree<K, V>::verify() const {
    return this->treeFault({/*heightsKept=*/true, /*avlBalanced=*/true});
}

}  // namespace twinscan

#include "AVLTree-private-inl.h"

#endif
