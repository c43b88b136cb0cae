#ifndef TWINSCAN_SPLAYTREE_PRIVATE_INL_H
#define TWINSCAN_SPLAYTREE_PRIVATE_INL_H

#include <stdexcept>
#include <utility>

#include "SplayTree.h"
#include "detail/errorTexts.h"
#include "detail/treePaths.h"
#include "detail/treeWalks.h"

// Bottom-up splaying of a new leaf: from below, a double rotation at each grandparent (zig-zig when
// both steps of the path point the same way, zig-zag when they differ), and a single rotation at
// the old root when the leaf has become its child. The leaf ends at the root. The steps take their
// sides from the path, so no key is compared once the leaf hangs in the tree, and a failed
// insertion (a key already present, a comparison or an allocation that throws) changes nothing.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::insertInSubtree(Node* current, K&& key, V&& value) {
    using namespace twinscan::detail;
    Node* added = attachLeaf(&current, std::move(key), std::move(value), path, size, nodes);
    if (added == nullptr) throw std::runtime_error(errorText::splayInsert);
    splayToTop(
        path,
        [this, added](Node* parent, Side side, Side next) {
            return splay(parent, added, side, next);
        },
        [this, added](Node* parent, Side side) { return splay(parent, added, side); });
    return current;
}

// A found entry at depth d is rotated above its parent, then above its new parent, and so on:
// d single rotations that leave it at the top. A miss, or a hit at the top, changes nothing.
template <typename K, typename V>
bool SplayTree<K, V>::containsInSubtree(Node** top, const K& key) {
    Node* found = twinscan::detail::locate(top, key, path);
    if (found == nullptr) return false;
    liftToTop(found);
    return true;
}

template <typename K, typename V>
void SplayTree<K, V>::liftToTop(const Node* found) {
    twinscan::detail::rotateToTop(
        path, [this, found](Node* parent, Side side) { return splay(parent, found, side); });
}

// Plain search-tree removal: nothing is splayed, and the top changes only when its own key goes.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::removeFromSubtree(Node* current, const K& key) {
    using namespace twinscan::detail;
    if (!removeNode(&current, key, path, size, nodes, LinksOnly{},
                    [](Node* child) { return child; }))
        throw std::runtime_error(errorText::splayRemove);
    return current;
}

// The guards check, by pointers alone, that the node to lift is where the path says; they cannot
// fail while the path is the one the last descent recorded.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::splay(Node* parent, const Node* target, Side side) {
    using namespace twinscan::detail;
    if (parent == nullptr) throw std::runtime_error(errorText::splayNoParent);
    if (childOn(parent, side) != target) throw std::runtime_error(errorText::splayMisplaced);
    return side == Side::left ? rightRotate(parent) : leftRotate(parent);
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::splay(Node* parent, const Node* target, Side side,
                                            Side next) {
    using namespace twinscan::detail;
    if (parent == nullptr) throw std::runtime_error(errorText::splayNoParent);
    Node* child = childOn(parent, side);
    if (child == nullptr || childOn(child, next) != target)
        throw std::runtime_error(errorText::splayMisplaced);
    if (side == Side::left)
        return next == Side::left ? rightRightRotate(parent) : leftRightRotate(parent);
    return next == Side::right ? leftLeftRotate(parent) : rightLeftRotate(parent);
}

// The six rotations by the names the splay step's table gives them, each one case of the engine's
// single or double rotation (written once for both sides). rightRotate lifts the left child;
// rightRightRotate (zig-zig) the left child's left child, rotating at the grandparent first;
// leftRightRotate (zig-zag) the left child's right child. The left... names are their mirror
// images.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::rightRotate(Node* current) {
    return twinscan::detail::rotateUp(current, Side::left, twinscan::detail::LinksOnly{});
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::leftRotate(Node* current) {
    return twinscan::detail::rotateUp(current, Side::right, twinscan::detail::LinksOnly{});
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::rightRightRotate(Node* current) {
    return twinscan::detail::rotateGrandchildUp(current, Side::left, Side::left,
                                                twinscan::detail::LinksOnly{});
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::leftLeftRotate(Node* current) {
    return twinscan::detail::rotateGrandchildUp(current, Side::right, Side::right,
                                                twinscan::detail::LinksOnly{});
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::leftRightRotate(Node* current) {
    return twinscan::detail::rotateGrandchildUp(current, Side::left, Side::right,
                                                twinscan::detail::LinksOnly{});
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::rightLeftRotate(Node* current) {
    return twinscan::detail::rotateGrandchildUp(current, Side::right, Side::left,
                                                twinscan::detail::LinksOnly{});
}

template <typename K, typename V>
int SplayTree<K, V>::getHeightOfSubtree(Node* current) {
    return twinscan::detail::measureHeight(current);
}

template <typename K, typename V>
K SplayTree<K, V>::getMaxInSubtree(Node* current) {
    return twinscan::detail::rightmostKey(current);
}

template <typename K, typename V>
K SplayTree<K, V>::getMinInSubtree(Node* current) {
    return twinscan::detail::leftmostKey(current);
}

template <typename K, typename V>
void SplayTree<K, V>::buildPreOrder(Node* current, Queue<Pair<K, V>>* it) {
    twinscan::detail::appendPreOrder(current, it);
}

template <typename K, typename V>
void SplayTree<K, V>::buildInOrder(Node* current, Queue<Pair<K, V>>* it) {
    twinscan::detail::appendInOrder(current, it);
}

template <typename K, typename V>
void SplayTree<K, V>::buildPostOrder(Node* current, Queue<Pair<K, V>>* it) {
    twinscan::detail::appendPostOrder(current, it);
}

template <typename K, typename V>
void SplayTree<K, V>::traverseAndDelete(Node* current) {
    twinscan::detail::deleteSubtree(current, nodes);
}

#endif
