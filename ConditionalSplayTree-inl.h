/*
 * Turns a depth bound into the rule that the shared base splays by, and forwards the root-key and
 * verification calls to that base.
 */
#ifndef TWINSCAN_CONDITIONALSPLAYTREE_INL_H
#define TWINSCAN_CONDITIONALSPLAYTREE_INL_H

#include "ConditionalSplayTree.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
ConditionalSplayTree<K, V, Compare>::ConditionalSplayTree() : ConditionalSplayTree(16) {}

// A bound out of range throws while the base is being built, so no map comes to exist.
template <typename K, typename V, typename Compare>
ConditionalSplayTree<K, V, Compare>::ConditionalSplayTree(int depthBound)
    : Base(Rule(depthBound)) {}

template <typename K, typename V, typename Compare>
K ConditionalSplayTree<K, V, Compare>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V, typename Compare>
std::string ConditionalSplayTree<K, V, Compare>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "ConditionalSplayTree-private-inl.h"

#endif
