#ifndef TWINSCAN_INTERMITTENTSPLAYTREE_INL_H
#define TWINSCAN_INTERMITTENTSPLAYTREE_INL_H

#include "IntermittentSplayTree.h"

namespace twinscan {

template <typename K, typename V>
IntermittentSplayTree<K, V>::IntermittentSplayTree() : IntermittentSplayTree(2) {}

template <typename K, typename V>
IntermittentSplayTree<K, V>::IntermittentSplayTree(int interval) : Base(Rule(interval)) {}

template <typename K, typename V>
K IntermittentSplayTree<K, V>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V>
std::string IntermittentSplayTree<K, V>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "IntermittentSplayTree-private-inl.h"

#endif
