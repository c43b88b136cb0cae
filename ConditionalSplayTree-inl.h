#ifndef TWINSCAN_CONDITIONALSPLAYTREE_INL_H
#define TWINSCAN_CONDITIONALSPLAYTREE_INL_H

#include "ConditionalSplayTree.h"

namespace twinscan {

template <typename K, typename V>
ConditionalSplayTree<K, V>::ConditionalSplayTree() : ConditionalSplayTree(16) {}

template <typename K, typename V>
ConditionalSplayTree<K, V>::ConditionalSplayTree(int depthBound) : Base(Rule(depthBound)) {}

template <typename K, typename V>
K ConditionalSplayTree<K, V>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V>
std::string ConditionalSplayTree<K, V>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "ConditionalSplayTree-private-inl.h"

#endif
