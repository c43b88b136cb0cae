#ifndef TWINSCAN_TOPDOWNSPLAYTREE_PRIVATE_INL_H
#define TWINSCAN_TOPDOWNSPLAYTREE_PRIVATE_INL_H

#include "TopDownSplayTree.h"
#include "detail/topDownSplaying.h"

namespace twinscan {

template <typename K, typename V, typename Compare>
int TopDownSplayTree<K, V, Compare>::splayComparing(const K& key) {
    this->path.changed();  // no path is recorded, but iterators must learn of the change
    twinscan::detail::SearchKey<K, typename Node::Order> sought(key);
    return twinscan::detail::topDownSplay(
        this->root, [&sought](const Node* node, int) { return sought.orderAt(node); });
}

template <typename K, typename V, typename Compare>
int TopDownSplayTree<K, V, Compare>::splayAlongRecordedPath() {
    return twinscan::detail::topDownSplay(this->root,
                                          twinscan::detail::RecordedOrder<Node>(this->path));
}

// The new node takes the root's place; the old root goes below it on the key's far side, taking
// with it its subtree on that side, and its subtree on the key's side becomes the new node's.
/*
      order < 0:        root                 added
                       /    \       ==>     /     \
                      a      b             a       root
                                                       \
                                                        b
*/
template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::attachAboveRoot(Node* added, int order) {
    using twinscan::detail::childOn;
    using twinscan::detail::opposite;
    using twinscan::detail::Side;
    Node* top = this->root;
    Side keySide = order < 0 ? Side::left : Side::right;
    childOn(added, keySide) = childOn(top, keySide);
    childOn(added, opposite(keySide)) = top;
    childOn(top, keySide) = nullptr;
    this->root = added;
    twinscan::detail::countLinkWrites(4);
    ++this->size;
}

// The largest key of the left subtree comes to its top by a splay that compares nothing; with no
// right child there, it takes the right subtree.
template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::removeRoot() {
    Node* removed = this->root;
    if (removed->left == nullptr) {
        this->root = removed->right;
    } else {
        this->root = removed->left;
        twinscan::detail::topDownSplay(this->root, twinscan::detail::AfterEveryKey{});
        this->root->right = removed->right;
        twinscan::detail::countLinkWrites(1);
    }
    twinscan::detail::countLinkWrites(1);
    this->nodes.destroy(removed);
    --this->size;
}

template <typename K, typename V, typename Compare>
bool TopDownSplayTree<K, V, Compare>::insertOrAssignEntry(K&& key, V&& value) {
    if (twinscan::detail::findNode(this->root, key) != nullptr) {
        update(std::move(key), std::move(value));
        return false;
    }
    insert(std::move(key), std::move(value));
    return true;
}

}  // namespace twinscan

#endif
