#ifndef TWINSCAN_SPLAVL_PRIVATE_INL_H
#define TWINSCAN_SPLAVL_PRIVATE_INL_H

#include <cassert>
#include <utility>

#include "SPLAVL.h"
#include "detail/rules/heightBalance.h"
#include "detail/rules/moveToRoot.h"

namespace twinscan {

// The height is read before the size, both through the interface, as the map stood after the
// previous operation.
template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::countAndMeasure(int operations) {
    mode.count(operations, [this] {
        int height = this->getHeight();
        return std::pair<int, int>(height, this->getSize());
    });
}

// The new leaf gets no step of its own; every node above it gets one, bottom-up. In splay mode
// each step lifts the new node above its parent of the moment, so it ends at the root; in balance
// mode the steps are AVL insertion.
template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::insertInSubtree(K&& key, V&& value) {
    using namespace twinscan::detail;
    restructureSearchPath(
        this->attachOrThrow(std::move(key), std::move(value), errorText::splavlInsert));
}

template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::afterAccess(const Node* found) {
    restructureSearchPath(found);
    resetRatio();
}

template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::afterAttach(const Node* added) {
    restructureSearchPath(added);
    resetRatio();
}

// In splay mode nothing rotates and only the heights along the path are refreshed; in balance
// mode this is AVL removal.
template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::removeFromSubtree(const K& key) {
    using namespace twinscan::detail;
    bool balancing = inBalanceMode();
    auto replaceChild = [this, balancing](Node* child) {
        return balancing ? balance(child) : child;
    };
    auto repair = [this, balancing] {
        if (balancing)
            this->path.repairBottomUp(balanceEvery<Node>);
        else
            this->path.repairBottomUp(refreshHeight<Node>);
    };
    this->removeOrThrow(key, errorText::splavlRemove, KeepHeights{}, replaceChild, repair);
}

template <typename K, typename V, typename Compare>
SPLAVLNode<K, V, Compare>* SPLAVL<K, V, Compare>::containsInSubtree(const K& key) {
    Node* found = detail::locate(&this->rootForChange(), key, this->path);
    if (found != nullptr) restructureSearchPath(found);
    return found;
}

// For a key found (or a leaf added) at depth d: in splay mode d single rotations leave it at the
// top; in balance mode every ancestor passes through the balance step once, the key's parent first
// and the top last. A hit at the top changes nothing.
template <typename K, typename V, typename Compare>
void SPLAVL<K, V, Compare>::restructureSearchPath(const Node* found) {
    using namespace twinscan::detail;
    if (inBalanceMode())
        this->path.repairBottomUp(balanceEvery<Node>);
    else
        moveToRoot(this->path, found, KeepHeights{});
}

template <typename K, typename V, typename Compare>
bool SPLAVL<K, V, Compare>::isBalancedInSubtree(Node* current) {
    return detail::rootWithinBalance(current);
}

template <typename K, typename V, typename Compare>
SPLAVLNode<K, V, Compare>* SPLAVL<K, V, Compare>::balance(Node* current) {
    return detail::balanceNode(current);
}

}  // namespace twinscan

#endif
