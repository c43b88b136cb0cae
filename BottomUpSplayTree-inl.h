#ifndef TWINSCAN_BOTTOMUPSPLAYTREE_INL_H
#define TWINSCAN_BOTTOMUPSPLAYTREE_INL_H

#include "BottomUpSplayTree.h"

namespace twinscan {

template <typename K, typename V>
K BottomUpSplayTree<K, V>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V>
std::string BottomUpSplayTree<K, V>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "BottomUpSplayTree-private-inl.h"

#endif
