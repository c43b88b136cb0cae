#ifndef TWINSCAN_RANDOMIZEDSPLAYTREE_INL_H
#define TWINSCAN_RANDOMIZEDSPLAYTREE_INL_H

#include "RandomizedSplayTree.h"

namespace twinscan {

template <typename K, typename V>
RandomizedSplayTree<K, V>::RandomizedSplayTree()
    : RandomizedSplayTree(0.5, twinscan::detail::SplayCoin::defaultSeed) {}

template <typename K, typename V>
RandomizedSplayTree<K, V>::RandomizedSplayTree(double probability, std::uint64_t seed)
    : Base(Rule(probability, seed)) {}

template <typename K, typename V>
K RandomizedSplayTree<K, V>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V>
std::string RandomizedSplayTree<K, V>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "RandomizedSplayTree-private-inl.h"

#endif
