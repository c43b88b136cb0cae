/*
 * Gives the shared splaying base's root-key read and whole-tree check their public names.
 */
#ifndef TWINSCAN_BOTTOMUPSPLAYTREE_INL_H
#define TWINSCAN_BOTTOMUPSPLAYTREE_INL_H

#include "BottomUpSplayTree.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
K BottomUpSplayTree<K, V, Compare>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V, typename Compare>
std::string BottomUpSplayTree<K, V, Compare>::verify() const {
    // No height is checked, since these nodes store none.
    return this->checkTree();
}

}  // namespace twinscan

#include "BottomUpSplayTree-private-inl.h"

#endif
