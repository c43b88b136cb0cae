/*
 * Packs a probability and a seed into the rule that the shared base splays by, and forwards the
 * root-key and verification calls to that base.
 */
#ifndef TWINSCAN_RANDOMIZEDSPLAYTREE_INL_H
#define TWINSCAN_RANDOMIZEDSPLAYTREE_INL_H

#include "RandomizedSplayTree.h"

namespace twinscan {

// The seed is fixed, so two default maps given the same calls take the same shape; pass another
// seed to vary it.
template <typename K, typename V, typename Compare>
RandomizedSplayTree<K, V, Compare>::RandomizedSplayTree()
    : RandomizedSplayTree(0.5, twinscan::detail::SplayCoin::defaultSeed) {}

template <typename K, typename V, typename Compare>
RandomizedSplayTree<K, V, Compare>::RandomizedSplayTree(double probability, std::uint64_t seed)
    : Base(Rule(probability, seed)) {}

template <typename K, typename V, typename Compare>
K RandomizedSplayTree<K, V, Compare>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V, typename Compare>
std::string RandomizedSplayTree<K, V, Compare>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "RandomizedSplayTree-private-inl.h"

#endif
