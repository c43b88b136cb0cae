#ifndef TWINSCAN_AVLTREE_PRIVATE_INL_H
#define TWINSCAN_AVLTREE_PRIVATE_INL_H

#include <stdexcept>
#include <utility>

#include "AVLTree.h"
#include "detail/errorTexts.h"
#include "detail/heightBalance.h"
#include "detail/treePaths.h"
#include "detail/treeWalks.h"

// Insertion and removal pass the nodes on the changed path through `balance`, bottom-up, until a
// repaired subtree is as tall as it was: the balance invariant held before, so no node above can
// change. Both detect their error before the first link changes, so a failed call changes nothing.

template <typename K, typename V>
AVLTreeNode<K, V>* AVLTree<K, V>::insertInSubtree(Node* current, K&& key, V&& value) {
    using namespace twinscan::detail;
    if (attachLeaf(&current, std::move(key), std::move(value), path, size, nodes) == nullptr)
        throw std::runtime_error(errorText::avlInsert);
    path.repairBottomUpUntilSettled(balanceUntilSettled<Node>);
    return current;
}

template <typename K, typename V>
void AVLTree<K, V>::updateInSubtree(Node* current, const K& key, V&& value) {
    Node* found = twinscan::detail::findNode(current, key);
    if (found == nullptr) throw std::runtime_error(twinscan::detail::errorText::avlUpdate);
    found->value = std::move(value);
}

template <typename K, typename V>
AVLTreeNode<K, V>* AVLTree<K, V>::removeFromSubtree(Node* current, const K& key) {
    using namespace twinscan::detail;
    if (!removeNode(&current, key, path, size, nodes, KeepHeights{},
                    [this](Node* child) { return balance(child); }))
        throw std::runtime_error(errorText::avlRemove);
    path.repairBottomUpUntilSettled(balanceUntilSettled<Node>);
    return current;
}

template <typename K, typename V>
bool AVLTree<K, V>::containsInSubtree(Node* current, const K& key) {
    return twinscan::detail::findNode(current, key) != nullptr;
}

template <typename K, typename V>
V AVLTree<K, V>::findInSubtree(Node* current, const K& key) {
    Node* found = twinscan::detail::findNode(current, key);
    if (found == nullptr) throw std::runtime_error(twinscan::detail::errorText::avlFind);
    return found->value;
}

template <typename K, typename V>
K AVLTree<K, V>::getMaxInSubtree(Node* current) {
    return twinscan::detail::rightmostKey(current);
}

template <typename K, typename V>
K AVLTree<K, V>::getMinInSubtree(Node* current) {
    return twinscan::detail::leftmostKey(current);
}

template <typename K, typename V>
void AVLTree<K, V>::buildPreOrder(Node* current, Queue<Pair<K, V>>* it) {
    twinscan::detail::appendPreOrder(current, it);
}

template <typename K, typename V>
void AVLTree<K, V>::buildInOrder(Node* current, Queue<Pair<K, V>>* it) {
    twinscan::detail::appendInOrder(current, it);
}

template <typename K, typename V>
void AVLTree<K, V>::buildPostOrder(Node* current, Queue<Pair<K, V>>* it) {
    twinscan::detail::appendPostOrder(current, it);
}

template <typename K, typename V>
void AVLTree<K, V>::traverseAndDelete(Node* current) {
    twinscan::detail::deleteSubtree(current, nodes);
}

template <typename K, typename V>
AVLTreeNode<K, V>* AVLTree<K, V>::balance(Node* current) {
    return twinscan::detail::balanceNode(current);
}

template <typename K, typename V>
bool AVLTree<K, V>::isBalancedInSubtree(Node* current) {
    return twinscan::detail::everyNodeWithinBalance(current);
}

#endif
