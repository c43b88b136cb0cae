#ifndef TWINSCAN_SPLAVL_INL_H
#define TWINSCAN_SPLAVL_INL_H

#include <stdexcept>
#include <utility>

#include "SPLAVL.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
SPLAVL<K, V, Compare>::SPLAVL() : SPLAVL(1, 1) {}

template <typename K, typename V, typename Compare>
SPLAVL<K, V, Compare>::SPLAVL(int maxC, int maxR) : mode(maxC, maxR) {}

template <typename K, typename V, typename Compare>
SPLAVL<K, V, Compare>::SPLAVL(SPLAVL&& other) noexcept
    : Base(std::move(other)), mode(std::exchange(other.mode, other.mode.restarted())) {}

template <typename K, typename V, typename Compare>
SPLAVL<K, V, Compare>& SPLAVL<K, V, Compare>::operator=(SPLAVL&& other) noexcept {
    if (this != &other) {
        Base::operator=(std::move(other));
        mode = std::exchange(other.mode, other.mode.restarted());
    }
    return *this;
}

template <typename K, typename V, typename Compare>
int SPLAVL<K, V, Compare>::getHeight() {
    return detail::storedHeight(this->top());
}

// Each counted operation measures first, so it runs wholly in the mode that the measurement
// selects; then it searches or inserts; then a successful insert, find or update resets the ratio.
// A failing call keeps its count and any measurement it made, and resets nothing.

template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::insert(K key, V value) {
    countAndMeasure();
    insertInSubtree(std::move(key), std::move(value));
    resetRatio();
}

template <typename K, typename V, typename Compare>
bool SPLAVL<K, V, Compare>::contains(K key) {
    countAndMeasure();
    return containsInSubtree(key) != nullptr;
}

// find and update count twice: once for themselves and once for their search, which counts as
// contains does. The search's one descent yields the node, whose value they read or replace before
// the search path is restructured, so a value whose copy throws leaves the shape as it was.
template <typename K, typename V, typename Compare>
V SPLAVL<K, V, Compare>::find(K key) {
    countAndMeasure(2);
    Node* found = this->locateOrThrow(key, detail::errorText::splavlFind);
    V value = detail::copyOfValue(found->value);
    restructureSearchPath(found);
    resetRatio();
    return value;
}

template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::update(K key, V value) {
    countAndMeasure(2);
    Node* found = this->locateOrThrow(key, detail::errorText::splavlUpdate);
    found->value = std::move(value);
    restructureSearchPath(found);
    resetRatio();
}

// Not counted, and no key is lifted: the mode that earlier operations left decides whether the
// path is balanced or only has its heights refreshed.
template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::remove(K key) {
    removeFromSubtree(key);
}

template <typename K, typename V, typename Compare>
K SPLAVL<K, V, Compare>::getRootKey() {
    return this->rootKeyOrThrow(detail::errorText::splavlRootKey);
}

template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::setMaxCount(int maxC) {
    if (maxC <= 0) throw std::runtime_error(detail::errorText::splavlMaxCount);
    mode.setInterval(maxC);
}

template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::setMaxRatio(int maxR) {
    mode.setLimit(maxR);
}

template <typename K, typename V, typename Compare>
bool SPLAVL<K, V, Compare>::isBalanced() {
    return isBalancedInSubtree(this->top());
}

}  // namespace twinscan

#include "SPLAVL-private-inl.h"

#endif
