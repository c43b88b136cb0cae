#ifndef TWINSCAN_SPLAYTREE_INL_H
#define TWINSCAN_SPLAYTREE_INL_H

#include <stdexcept>
#include <utility>

#include "SplayTree.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
int SplayTree<K, V, Compare>::getHeight() {
    return getHeightOfSubtree(this->top());
}

template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::insert(K key, V value) {
    insertInSubtree(std::move(key), std::move(value));
}

// find, update and contains look the key up and lift a found entry to the root; find and update
// read or replace its value before it moves, so a value whose copy or assignment throws leaves the
// shape as it was. find's copy is made once, into its result (one named result, returned by name).
template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::update(K key, V value) {
    SearchEnd found = lookUp(key);
    if (found.found == nullptr) throw std::runtime_error(twinscan::detail::errorText::splayUpdate);
    found.found->value = std::move(value);
    liftFound(key, found);
}

template <typename K, typename V, typename Compare>
V SplayTree<K, V, Compare>::find(K key) {
    SearchEnd found = lookUp(key);
    if (found.found == nullptr) throw std::runtime_error(twinscan::detail::errorText::splayFind);
    V value = twinscan::detail::copyOfValue(found.found->value);
    liftFound(key, found);
    return value;
}

template <typename K, typename V, typename Compare>
bool SplayTree<K, V, Compare>::contains(K key) {
    SearchEnd found = lookUp(key);
    if (found.found == nullptr) return false;
    liftFound(key, found);
    return true;
}

template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::remove(K key) {
    removeFromSubtree(key);
}

template <typename K, typename V, typename Compare>
K SplayTree<K, V, Compare>::getRootKey() {
    return this->rootKeyOrThrow(twinscan::detail::errorText::splayRootKey);
}

}  // namespace twinscan

#include "SplayTree-private-inl.h"

#endif
