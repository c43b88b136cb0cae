/*
 * Answers the root key and the whole-tree check by handing each to a helper inherited from the
 * splaying base, adding no logic here.
 */
#ifndef TWINSCAN_SEMISPLAYTREE_INL_H
#define TWINSCAN_SEMISPLAYTREE_INL_H

#include "SemiSplayTree.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
K SemiSplayTree<K, V, Compare>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V, typename Compare>
std::string SemiSplayTree<K, V, Compare>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "SemiSplayTree-private-inl.h"

#endif
