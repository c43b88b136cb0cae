#ifndef TWINSCAN_SPLAYTREE_INL_H
#define TWINSCAN_SPLAYTREE_INL_H

#include <stdexcept>
#include <utility>

#include "SplayTree.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
int SplayTree<K, V, Compare>::getHeight() {
    return getHeightOfSubtree(this->root);
}

template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::insert(K key, V value) {
    insertInSubtree(std::move(key), std::move(value));
}

// find and update search as contains does, and lift the entry to the root as it does; they read
// or replace its value before it moves, so a value whose copy throws leaves the shape as it was.
template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::update(K key, V value) {
    if constexpr (liftsFromTheTop) {
        SearchEnd found = searchFromTop(key);
        if (found.found == nullptr)
            throw std::runtime_error(twinscan::detail::errorText::splayUpdate);
        found.found->value = std::move(value);
        liftFromTop(key, found.found, found.depth);
    } else {
        Node* found = this->locateOrThrow(key, twinscan::detail::errorText::splayUpdate);
        found->value = std::move(value);
        liftToTop(found);
    }
}

template <typename K, typename V, typename Compare>
V SplayTree<K, V, Compare>::find(K key) {
    if constexpr (liftsFromTheTop) {
        SearchEnd found = searchFromTop(key);
        if (found.found == nullptr)
            throw std::runtime_error(twinscan::detail::errorText::splayFind);
        V value = twinscan::detail::copyOfValue(found.found->value);
        liftFromTop(key, found.found, found.depth);
        return value;
    } else {
        Node* found = this->locateOrThrow(key, twinscan::detail::errorText::splayFind);
        V value = twinscan::detail::copyOfValue(found->value);
        liftToTop(found);
        return value;
    }
}

template <typename K, typename V, typename Compare>
bool SplayTree<K, V, Compare>::contains(K key) {
    return containsInSubtree(key);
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
