/*
 * Carries out the map's changes and searches on top of the shared tree operations. An insertion or
 * removal first descends and records its path in `path`, then repairs the heights and balance
 * along it, so the repair must run before another descent replaces that path. Lookups and updates
 * use a search that leaves the path and the shape alone.
 */
#ifndef TWINSCAN_AVLTREE_PRIVATE_INL_H
#define TWINSCAN_AVLTREE_PRIVATE_INL_H

#include <stdexcept>
#include <utility>

#include "AVLTree.h"

namespace twinscan {

// Insertion and removal pass the nodes on the changed path through `balance`, bottom-up, until a
// repaired subtree is as tall as it was: the balance invariant held before, so no node above can
// change.

template <typename K, typename V, typename Compare>
void AVLTree<K, V, Compare>::insertInSubtree(K&& key, V&& value) {
    using namespace twinscan::detail;
    // The attachment runs first as the argument, so a duplicate key throws before any repair
    // starts.
    afterAttach(this->attachOrThrow(std::move(key), std::move(value), errorText::avlInsert));
}

template <typename K, typename V, typename Compare>
void AVLTree<K, V, Compare>::updateInSubtree(Node* current, const K& key, V&& value) {
    Node* found = detail::findNode(current, key);
    // Thrown before `value` is moved from, so a miss changes no entry.
    if (found == nullptr) throw std::runtime_error(detail::errorText::avlUpdate);
    found->value = std::move(value);
}

template <typename K, typename V, typename Compare>
void AVLTree<K, V, Compare>::removeFromSubtree(const K& key) {
    using namespace twinscan::detail;
    // The first callback returns the subtree's top because a rotation may put another node there;
    // the second repairs the nodes above.
    this->removeOrThrow(
        key, errorText::avlRemove, KeepHeights{}, [this](Node* child) { return balance(child); },
        [this] { this->path.repairBottomUp(balanceUntilSettled<Node>); });
}

template <typename K, typename V, typename Compare>
bool AVLTree<K, V, Compare>::containsInSubtree(Node* current, const K& key) {
    return detail::findNode(current, key) != nullptr;
}

template <typename K, typename V, typename Compare>
V AVLTree<K, V, Compare>::findInSubtree(Node* current, const K& key) {
    Node* found = detail::findNode(current, key);
    if (found == nullptr) throw std::runtime_error(detail::errorText::avlFind);
    return detail::copyOfValue(found->value);
}

template <typename K, typename V, typename Compare>
template <typename Q>
AVLTreeNode<K, V, Compare>* AVLTree<K, V, Compare>::nodeOf(const Q& key) const {
    return detail::findNode(this->top(), key);
}

template <typename K, typename V, typename Compare>
void AVLTree<K, V, Compare>::afterAttach(const Node*) {
    // Inserting 1, 2, 3 gives node 1 subtree heights -1 and 1, so it rotates and 2 becomes the top
    // with height 1, the height before 3 arrived, and the repair stops.
    this->path.repairBottomUp(detail::balanceUntilSettled<Node>);
}

template <typename K, typename V, typename Compare>
AVLTreeNode<K, V, Compare>* AVLTree<K, V, Compare>::balance(Node* current) {
    return detail::balanceNode(current);
}

}  // namespace twinscan

#endif
