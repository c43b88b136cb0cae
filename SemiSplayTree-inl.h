#ifndef TWINSCAN_SEMISPLAYTREE_INL_H
#define TWINSCAN_SEMISPLAYTREE_INL_H

#include "SemiSplayTree.h"

namespace twinscan {

template <typename K, typename V>
K SemiSplayTree<K, V>::getRootKey() {
    return this->rootKey();
}

template <typename K, typename V>
std::string SemiSplayTree<K, V>::verify() const {
    return this->checkTree();
}

}  // namespace twinscan

#include "SemiSplayTree-private-inl.h"

#endif
