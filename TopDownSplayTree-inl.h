#ifndef TWINSCAN_TOPDOWNSPLAYTREE_INL_H
#define TWINSCAN_TOPDOWNSPLAYTREE_INL_H

#include <stdexcept>
#include <utility>

#include "TopDownSplayTree.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
int TopDownSplayTree<K, V, Compare>::getHeight() {
    return twinscan::detail::measureHeight(this->root);
}

// By the recorded path, an error's exception is made before the walk, so that memory running out
// for its text changes nothing either. (In one pass the walk comes first; should the text then find
// no memory, std::bad_alloc comes instead of the error, with the map as the error leaves it.)

// One pass: the new node is made first (an allocation or copy that throws changes nothing), then
// the key is splayed by the node's own copy of it. By the recorded path: the search comes first,
// and the node is made only for a key absent, before the walk.
template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::insert(K key, V value) {
    using namespace twinscan::detail;
    if (this->root == nullptr) {
        this->root = this->nodes.create(std::move(key), std::move(value));
        twinscan::detail::countLinkWrites(1);
        ++this->size;
        return;
    }
    if constexpr (splaysInOnePass) {
        Node* added = this->nodes.create(std::move(key), std::move(value));
        int order = splayComparing(added->key);
        if (order == 0) {
            this->nodes.destroy(added);
            throw std::runtime_error(errorText::topDownSplayInsert);
        }
        attachAboveRoot(added, order);
    } else {
        if (locate(&this->root, key, this->path) != nullptr) {
            std::runtime_error present(errorText::topDownSplayInsert);
            splayAlongRecordedPath();
            throw present;
        }
        Node* added = this->nodes.create(std::move(key), std::move(value));
        attachAboveRoot(added, splayAlongRecordedPath());
    }
}

template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::update(K key, V value) {
    using namespace twinscan::detail;
    if (this->root == nullptr) throw std::runtime_error(errorText::topDownSplayUpdate);
    if constexpr (splaysInOnePass) {
        if (splayComparing(key) != 0) throw std::runtime_error(errorText::topDownSplayUpdate);
        this->root->value = std::move(value);
    } else {
        Node* found = locate(&this->root, key, this->path);
        if (found == nullptr) {
            std::runtime_error absent(errorText::topDownSplayUpdate);
            splayAlongRecordedPath();
            throw absent;
        }
        found->value = std::move(value);
        splayAlongRecordedPath();
    }
}

template <typename K, typename V, typename Compare>
V TopDownSplayTree<K, V, Compare>::find(K key) {
    using namespace twinscan::detail;
    if (this->root == nullptr) throw std::runtime_error(errorText::topDownSplayFind);
    if constexpr (splaysInOnePass) {
        if (splayComparing(key) != 0) throw std::runtime_error(errorText::topDownSplayFind);
        return twinscan::detail::copyOfValue(this->root->value);
    } else {
        Node* found = locate(&this->root, key, this->path);
        if (found == nullptr) {
            std::runtime_error absent(errorText::topDownSplayFind);
            splayAlongRecordedPath();
            throw absent;
        }
        V value = twinscan::detail::copyOfValue(found->value);
        splayAlongRecordedPath();
        return value;
    }
}

template <typename K, typename V, typename Compare>
bool TopDownSplayTree<K, V, Compare>::contains(K key) {
    if (this->root == nullptr) return false;
    if constexpr (splaysInOnePass) {
        return splayComparing(key) == 0;
    } else {
        twinscan::detail::locate(&this->root, key, this->path);
        return splayAlongRecordedPath() == 0;
    }
}

template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::remove(K key) {
    using namespace twinscan::detail;
    if (this->root == nullptr) throw std::runtime_error(errorText::topDownSplayRemove);
    if constexpr (splaysInOnePass) {
        if (splayComparing(key) != 0) throw std::runtime_error(errorText::topDownSplayRemove);
    } else {
        if (locate(&this->root, key, this->path) == nullptr) {
            std::runtime_error absent(errorText::topDownSplayRemove);
            splayAlongRecordedPath();
            throw absent;
        }
        splayAlongRecordedPath();
    }
    removeRoot();
    this->nodes.shrinkIfSparse();
    this->path.trimFor(this->size);
}

template <typename K, typename V, typename Compare>
K TopDownSplayTree<K, V, Compare>::getRootKey() {
    return this->rootKeyOrThrow(twinscan::detail::errorText::topDownSplayRootKey);
}

template <typename K, typename V, typename Compare>
std::string TopDownSplayTree<K, V, Compare>::verify() const {
    return this->treeFault({/*heightsKept=*/false, /*avlBalanced=*/false});
}

}  // namespace twinscan

#include "TopDownSplayTree-private-inl.h"

#endif
