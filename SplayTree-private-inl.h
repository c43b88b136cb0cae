#ifndef TWINSCAN_SPLAYTREE_PRIVATE_INL_H
#define TWINSCAN_SPLAYTREE_PRIVATE_INL_H

#include <cassert>
#include <utility>

#include "SplayTree.h"
#include "detail/rules/moveToRoot.h"
#include "detail/rules/bottomUpSplaying.h"

namespace twinscan {

// Bottom-up splaying of a new leaf: from below, a double rotation at each grandparent (zig-zig when
// both steps of the path point the same way, zig-zag when they differ), and a single rotation at
// the old root when the leaf has become its child. The leaf ends at the root. The steps take their
// sides from the path, so no key is compared once the leaf hangs in the tree, and a failed
// insertion (a key already present, a comparison or an allocation that throws) changes nothing.
template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::insertInSubtree(K&& key, V&& value) {
    using namespace twinscan::detail;
    afterAttach(this->attachOrThrow(std::move(key), std::move(value), errorText::splayInsert));
}

template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::afterAttach(const Node* added) {
    using namespace twinscan::detail;
    splayToTop(
        this->path,
        [this, added](Node* parent, Side side, Side next) {
            return splay(parent, added, side, next);
        },
        [this, added](Node* parent, Side side) { return splay(parent, added, side); });
}

// A found entry at depth d is rotated above its parent, then above its new parent, and so on:
// d single rotations that leave it at the top. A miss, or a hit at the top, changes nothing.
// Keys whose comparison cannot throw are searched for without recording the path, and the lift
// compares them again on its way down from the top; the others record the path and lift along it.
template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::SearchEnd SplayTree<K, V, Compare>::lookUp(const K& key) {
    if constexpr (liftsFromTheTop) {
        return twinscan::detail::searchToEnd(this->top(), key);
    } else {
        Node* found = twinscan::detail::locate(&this->rootForChange(), key, this->path);
        return {found, this->path.depth(), 0};
    }
}

template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::liftFound(const K& key, const SearchEnd& found) {
    if constexpr (liftsFromTheTop) {
        Node*& top = this->rootForChange();
        twinscan::detail::passSides(found.depth, found.sides, Sought(key), [&](auto sides) {
            twinscan::detail::moveToRootFromTop(top, found.found, found.depth, sides);
        });
    } else {
        (void)key;
        liftToTop(found.found);
    }
}

template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::liftToTop(const Node* found) {
    twinscan::detail::moveToRoot(this->path, found, twinscan::detail::LinksOnly{});
}

// Plain search-tree removal: nothing is splayed, and the top changes only when its own key goes.
template <typename K, typename V, typename Compare>
void SplayTree<K, V, Compare>::removeFromSubtree(const K& key) {
    using namespace twinscan::detail;
    this->removeOrThrow(
        key, errorText::splayRemove, LinksOnly{}, [](Node* child) { return child; }, [] {});
}

// The node to lift is where the path says by construction: the path is the one the last descent
// recorded, and only these steps have changed the tree since.
template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::Node* SplayTree<K, V, Compare>::splay(Node* parent,
                                                                         const Node* target,
                                                                         Side side) {
    using namespace twinscan::detail;
    assert(parent != nullptr && "1 Splay function failure in SplayTree::splay.");
    assert(childOn(parent, side) == target && "Splay function failure in SplayTree::splay.");
    (void)target;
    return side == Side::left ? rightRotate(parent) : leftRotate(parent);
}

template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::Node* SplayTree<K, V, Compare>::splay(Node* parent,
                                                                         const Node* target,
                                                                         Side side, Side next) {
    using namespace twinscan::detail;
    assert(parent != nullptr && "1 Splay function failure in SplayTree::splay.");
    assert(childOn(parent, side) != nullptr && childOn(childOn(parent, side), next) == target &&
           "Splay function failure in SplayTree::splay.");
    (void)target;
    if (side == Side::left)
        return next == Side::left ? rightRightRotate(parent) : leftRightRotate(parent);
    return next == Side::right ? leftLeftRotate(parent) : rightLeftRotate(parent);
}

// The six rotations by the names the splay step's table gives them, each one case of the engine's
// rotations (detail/rules/bottomUpSplaying.h, detail/core/rotations.h). rightRotate lifts the left child; rightRightRotate (zig-zig)
// the left child's left child, rotating at the grandparent first; leftRightRotate (zig-zag) the
// left child's right child. The left... names are their mirror images.
template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::Node* SplayTree<K, V, Compare>::rightRotate(Node* current) {
    return twinscan::detail::rotateUp(current, Side::left, twinscan::detail::LinksOnly{});
}

template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::Node* SplayTree<K, V, Compare>::leftRotate(Node* current) {
    return twinscan::detail::rotateUp(current, Side::right, twinscan::detail::LinksOnly{});
}

template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::Node* SplayTree<K, V, Compare>::rightRightRotate(Node* current) {
    return twinscan::detail::zigZig(current, Side::left, twinscan::detail::LinksOnly{});
}

template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::Node* SplayTree<K, V, Compare>::leftLeftRotate(Node* current) {
    return twinscan::detail::zigZig(current, Side::right, twinscan::detail::LinksOnly{});
}

template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::Node* SplayTree<K, V, Compare>::leftRightRotate(Node* current) {
    return twinscan::detail::rotateGrandchildUp(current, Side::left, twinscan::detail::LinksOnly{});
}

template <typename K, typename V, typename Compare>
typename SplayTree<K, V, Compare>::Node* SplayTree<K, V, Compare>::rightLeftRotate(Node* current) {
    return twinscan::detail::rotateGrandchildUp(current, Side::right,
                                                twinscan::detail::LinksOnly{});
}

template <typename K, typename V, typename Compare>
int SplayTree<K, V, Compare>::getHeightOfSubtree(Node* current) {
    return twinscan::detail::measureHeight(current);
}

}  // namespace twinscan

#endif
