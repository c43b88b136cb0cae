/*
 * Turns a call interval into the rule that the shared base splays by, and forwards the root-key
 * and verification calls to that base.
 */
#ifndef TWINSCAN_INTERMITTENTSPLAYTREE_INL_H
#define TWINSCAN_INTERMITTENTSPLAYTREE_INL_H

#include "IntermittentSplayTree.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
IntermittentSplayTree<K, V, Compare>::IntermittentSplayTree() : IntermittentSplayTree(2) {}

// With an interval of 3, successful calls 3, 6 and 9 splay and those between move nothing.
template <typename K, typename V, typename Compare>
IntermittentSplayTree<K, V, Compare>::IntermittentSplayTree(int interval) : Base(Rule(interval)) {}

template <typename K, typename V, typename Compare>
K IntermittentSplayTree<K, V, Compare>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V, typename Compare>
std::string IntermittentSplayTree<K, V, Compare>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "IntermittentSplayTree-private-inl.h"

#endif
