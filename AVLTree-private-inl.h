#ifndef AVLTREE_PRIVATE_INL_H
#define AVLTREE_PRIVATE_INL_H

#include <stdexcept>
#include <utility>

#include "AVLTree.h"
#include "heightBalance.h"
#include "treeWalks.h"

// Insertion and removal pass the nodes on the changed path through `balance`, bottom-up, until a
// repaired subtree is as tall as it was: the balance invariant held before, so no node above can
// change. Both detect their error before the first link changes, so a failed call changes nothing.

template <typename K, typename V>
AVLTreeNode<K, V>* AVLTree<K, V>::insertInSubtree(Node* current, K&& key, V&& value) {
    attachLeaf(&current, std::move(key), std::move(value), path, size,
               "AVLTree::insertInSubtreecalled on key already in tree.");
    path.repairBottomUpUntilSettled(balanceUntilSettled<Node>);
    return current;
}

template <typename K, typename V>
void AVLTree<K, V>::updateInSubtree(Node* current, const K& key, V&& value) {
    Node* found = findNode(current, key);
    if (found == nullptr) throw std::runtime_error("Key not found in AVLTree::updateInSubtree.");
    found->value = std::move(value);
}

template <typename K, typename V>
AVLTreeNode<K, V>* AVLTree<K, V>::removeFromSubtree(Node* current, const K& key) {
    removeNode(
        &current, key, path, size, "AVLTree::remove called on key not in tree.",
        [](TreePath<Node>& changed) {
            changed.repairBottomUpUntilSettled(balanceUntilSettled<Node>);
        },
        [this](Node* node) { return balance(node); });
    return current;
}

template <typename K, typename V>
bool AVLTree<K, V>::containsInSubtree(Node* current, const K& key) {
    return findNode(current, key) != nullptr;
}

template <typename K, typename V>
V AVLTree<K, V>::findInSubtree(Node* current, const K& key) {
    Node* found = findNode(current, key);
    if (found == nullptr)
        throw std::runtime_error("LinkedBS::findInSubtree called on an empty tree");
    return found->value;
}

template <typename K, typename V>
K AVLTree<K, V>::getMaxInSubtree(Node* current) {
    return rightmostKey(current);
}

template <typename K, typename V>
K AVLTree<K, V>::getMinInSubtree(Node* current) {
    return leftmostKey(current);
}

template <typename K, typename V>
void AVLTree<K, V>::buildPreOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendPreOrder(current, it);
}

template <typename K, typename V>
void AVLTree<K, V>::buildInOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendInOrder(current, it);
}

template <typename K, typename V>
void AVLTree<K, V>::buildPostOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendPostOrder(current, it);
}

template <typename K, typename V>
void AVLTree<K, V>::traverseAndDelete(Node* current) {
    deleteSubtree(current);
}

template <typename K, typename V>
AVLTreeNode<K, V>* AVLTree<K, V>::balance(Node* current) {
    return balanceNode(current);
}

// The height is logarithmic, so a recursion one level per edge is safe here.
template <typename K, typename V>
bool AVLTree<K, V>::isBalancedInSubtree(Node* current) {
    if (current == nullptr) return true;
    if (!isBalancedInSubtree(current->left) || !isBalancedInSubtree(current->right)) return false;
    int leftHeight = storedHeight(current->left);
    int rightHeight = storedHeight(current->right);
    int exactHeight = (leftHeight < rightHeight ? rightHeight : leftHeight) + 1;
    return current->height == exactHeight && leftHeight - rightHeight >= -1 &&
           leftHeight - rightHeight <= 1;
}

#endif
