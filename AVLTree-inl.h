/*
 * Answers the map's public calls by passing each to a private helper or to a node search from the
 * root. insert, update, find and remove throw when the key is already present or absent, while
 * contains and tryFind report a miss through their result. The private definitions are included
 * last, since code instantiating these templates needs them too.
 */
#ifndef TWINSCAN_AVLTREE_INL_H
#define TWINSCAN_AVLTREE_INL_H

#include <utility>

#include "AVLTree.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
int AVLTree<K, V, Compare>::getHeight() {
    // Reads the height kept in the root instead of walking the tree; an empty map gives -1.
    return detail::storedHeight(this->top());
}

template <typename K, typename V, typename Compare>
void AVLTree<K, V, Compare>::insert(K key, V value) {
    insertInSubtree(std::move(key), std::move(value));
}

template <typename K, typename V, typename Compare>
void AVLTree<K, V, Compare>::update(K key, V value) {
    updateInSubtree(this->top(), key, std::move(value));
}

template <typename K, typename V, typename Compare>
V AVLTree<K, V, Compare>::find(K key) {
    return findInSubtree(this->top(), key);
}

template <typename K, typename V, typename Compare>
bool AVLTree<K, V, Compare>::contains(K key) {
    return containsInSubtree(this->top(), key);
}

template <typename K, typename V, typename Compare>
void AVLTree<K, V, Compare>::remove(K key) {
    // `key` is this call's own copy, so it stays valid even if the caller passed the key held in
    // the node being removed.
    removeFromSubtree(key);
}

template <typename K, typename V, typename Compare>
bool AVLTree<K, V, Compare>::contains(const K& key) const {
    return nodeOf(key) != nullptr;
}

template <typename K, typename V, typename Compare>
V* AVLTree<K, V, Compare>::tryFind(const K& key) {
    Node* found = nodeOf(key);
    return found != nullptr ? &found->value : nullptr;
}

template <typename K, typename V, typename Compare>
const V* AVLTree<K, V, Compare>::tryFind(const K& key) const {
    // nodeOf returns a mutable node even from a const map; the const pointer here keeps callers
    // from writing to the value.
    const Node* found = nodeOf(key);
    return found != nullptr ? &found->value : nullptr;
}

template <typename K, typename V, typename Compare>
template <typename Q, typename>
bool AVLTree<K, V, Compare>::contains(const Q& key) const {
    return nodeOf(key) != nullptr;
}

template <typename K, typename V, typename Compare>
template <typename Q, typename>
V* AVLTree<K, V, Compare>::tryFind(const Q& key) {
    Node* found = nodeOf(key);
    return found != nullptr ? &found->value : nullptr;
}

template <typename K, typename V, typename Compare>
template <typename Q, typename>
const V* AVLTree<K, V, Compare>::tryFind(const Q& key) const {
    const Node* found = nodeOf(key);
    return found != nullptr ? &found->value : nullptr;
}

template <typename K, typename V, typename Compare>
bool AVLTree<K, V, Compare>::isBalanced() {
    // False can come from any rule that verify checks, not from the heights alone.
    return this->verify().empty();
}

}  // namespace twinscan

#include "AVLTree-private-inl.h"

#endif
