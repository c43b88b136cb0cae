#ifndef SPLAVL_PRIVATE_INL_H
#define SPLAVL_PRIVATE_INL_H

#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "SPLAVL.h"
#include "heightBalance.h"
#include "treeWalks.h"

inline int heightToLogRatio(int height, int size) {
    float denom = static_cast<float>(std::log(static_cast<double>(static_cast<float>(size))));
    float quotient = static_cast<float>(height) / denom;
    // The range test also fails for a quotient that is not a number. 2^31 is exact in float.
    if (!(quotient >= -2147483648.0f && quotient < 2147483648.0f)) return INT_MIN;
    return static_cast<int>(quotient);
}

// The height is read before the size, both through the interface, as the map stood after the
// previous operation.
template <typename K, typename V>
void SPLAVL<K, V>::countAndMeasure() {
    ++currentCount;
    if (currentCount < maxCount) return;
    int height = this->getHeight();
    currentRatio = heightToLogRatio(height, this->getSize());
    currentCount = 0;
}

template <typename K, typename V>
void SPLAVL<K, V>::resetRatio() {
    if (currentRatio > maxRatio) currentRatio = 0;
}

// The new leaf gets no step of its own; every node above it gets one, bottom-up. In splay mode
// each step lifts the new node above its parent of the moment, so it ends at the root; in balance
// mode the steps are AVL insertion.
template <typename K, typename V>
SPLAVLNode<K, V>* SPLAVL<K, V>::insertInSubtree(Node* current, K&& key, V&& value) {
    Node* added = attachLeaf(&current, std::move(key), std::move(value), path, size,
                             "SPLAVL::insertInSubtreecalled on key already in tree.");
    if (inBalanceMode())
        path.repairBottomUp([this](Node* node) { return balance(node); });
    else
        path.repairBottomUp([this, added](Node* node) { return splay(node, added); });
    return current;
}

// In splay mode nothing rotates and only the heights along the path are refreshed; in balance
// mode this is AVL removal.
template <typename K, typename V>
SPLAVLNode<K, V>* SPLAVL<K, V>::removeFromSubtree(Node* current, const K& key) {
    const char* missingText = "SPLAVL::remove called on key not in tree.";
    auto balanceStep = [this](Node* node) { return balance(node); };
    if (inBalanceMode()) {
        removeNode(
            &current, key, path, size, missingText,
            [&balanceStep](TreePath<Node>& changed) { changed.repairBottomUp(balanceStep); },
            balanceStep);
    } else {
        auto refreshHeight = [](Node* node) {
            computeHeightFromChildren(node);
            return node;
        };
        removeNode(
            &current, key, path, size, missingText,
            [&refreshHeight](TreePath<Node>& changed) { changed.repairBottomUp(refreshHeight); },
            [](Node* node) { return node; });
    }
    return current;
}

// For a key found at depth d: in splay mode d single rotations leave it at the top; in balance
// mode every ancestor passes through the balance step once, the key's parent first and the top
// last. A miss, or a hit at the top, changes nothing.
template <typename K, typename V>
SPLAVLNode<K, V>* SPLAVL<K, V>::containsInSubtree(Node** top, const K& key) {
    if (inBalanceMode())
        return findAndRepairPath(top, key, path,
                                 [this](Node* node, const Node*) { return balance(node); });
    return findAndRepairPath(top, key, path,
                             [this](Node* node, const Node* found) { return splay(node, found); });
}

template <typename K, typename V>
bool SPLAVL<K, V>::isBalancedInSubtree(Node* current) {
    return rootWithinBalance(current);
}

template <typename K, typename V>
SPLAVLNode<K, V>* SPLAVL<K, V>::balance(Node* current) {
    return balanceNode(current);
}

// A node "holds the key" when it is the target node: keys are unique, so that is the same as
// comparing keys.
template <typename K, typename V>
SPLAVLNode<K, V>* SPLAVL<K, V>::splay(Node* current, const Node* target) {
    if (current->right == nullptr) {
        if (current->left != nullptr && current->left == target)
            return rightRotateKeepingHeights(current);
    } else if (current->left == nullptr) {
        if (current->right == target) return leftRotateKeepingHeights(current);
    } else {
        if (current->left == target) return rightRotateKeepingHeights(current);
        if (current->right == target) return leftRotateKeepingHeights(current);
    }
    throw std::runtime_error("Splay function failure in SPLAVL::splay.");
}

template <typename K, typename V>
K SPLAVL<K, V>::getMaxInSubtree(Node* current) {
    return rightmostKey(current);
}

template <typename K, typename V>
K SPLAVL<K, V>::getMinInSubtree(Node* current) {
    return leftmostKey(current);
}

template <typename K, typename V>
void SPLAVL<K, V>::buildPreOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendPreOrder(current, it);
}

template <typename K, typename V>
void SPLAVL<K, V>::buildInOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendInOrder(current, it);
}

template <typename K, typename V>
void SPLAVL<K, V>::buildPostOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendPostOrder(current, it);
}

template <typename K, typename V>
void SPLAVL<K, V>::traverseAndDelete(Node* current) {
    deleteSubtree(current);
}

#endif
