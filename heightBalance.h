#ifndef HEIGHTBALANCE_H
#define HEIGHTBALANCE_H

// Height upkeep and the AVL balance step, shared by every map whose nodes store the height of
// their subtree (field `height`, in edges, 0 for a leaf; a missing child counts as -1). What
// holds: a node's stored height is exact as soon as its children's are, because every change of
// shape recomputes the lower node before the upper one, from the children's stored heights only.

#include "treePaths.h"

template <typename Node>
int storedHeight(const Node* node) {
    return node != nullptr ? node->height : -1;
}

template <typename Node>
void computeHeightFromChildren(Node* current) {
    int leftHeight = storedHeight(current->left);
    int rightHeight = storedHeight(current->right);
    current->height = (leftHeight < rightHeight ? rightHeight : leftHeight) + 1;
}

// Single rotations with height upkeep: the node that goes down first, then the one that comes up.
template <typename Node>
Node* rightRotateKeepingHeights(Node* current) {
    Node* lifted = rotateRight(current);
    computeHeightFromChildren(current);
    computeHeightFromChildren(lifted);
    return lifted;
}

template <typename Node>
Node* leftRotateKeepingHeights(Node* current) {
    Node* lifted = rotateLeft(current);
    computeHeightFromChildren(current);
    computeHeightFromChildren(lifted);
    return lifted;
}

// Lifts the right child of the left child, and the mirror image.
template <typename Node>
Node* leftRightRotateKeepingHeights(Node* current) {
    current->left = leftRotateKeepingHeights(current->left);
    return rightRotateKeepingHeights(current);
}

template <typename Node>
Node* rightLeftRotateKeepingHeights(Node* current) {
    current->right = rightRotateKeepingHeights(current->right);
    return leftRotateKeepingHeights(current);
}

// The AVL step for one node: recompute its height and, when one side is more than one level
// taller, make one single or double rotation, chosen from the taller child's subtrees. A single
// rotation is chosen when those are equally tall. Returns the node that tops the subtree now.
// Given children within the balance limits, the result is within them too; a node further out of
// balance (as splaying can leave it) is improved, not necessarily repaired.
template <typename Node>
Node* balanceNode(Node* current) {
    if (current == nullptr) return nullptr;
    computeHeightFromChildren(current);
    int balanceFactor = storedHeight(current->left) - storedHeight(current->right);
    if (balanceFactor > 1) {
        if (storedHeight(current->left->left) < storedHeight(current->left->right))
            return leftRightRotateKeepingHeights(current);
        return rightRotateKeepingHeights(current);
    }
    if (balanceFactor < -1) {
        if (storedHeight(current->right->right) < storedHeight(current->right->left))
            return rightLeftRotateKeepingHeights(current);
        return leftRotateKeepingHeights(current);
    }
    return current;
}

// The AVL step for a tree whose every node was within the balance limits before the change below
// it: once a repaired subtree is as tall as before, nothing above it can change, so `settled`
// is set and the repair may stop there. The shapes and heights are those of repairing every node.
template <typename Node>
Node* balanceUntilSettled(Node* current, bool& settled) {
    int heightBefore = current->height;
    Node* top = balanceNode(current);
    settled = top->height == heightBefore;
    return top;
}

// Whether the root's two subtrees differ in height by at most one (true for an empty tree).
// Only the root is examined.
template <typename Node>
bool rootWithinBalance(const Node* root) {
    if (root == nullptr) return true;
    int balanceFactor = storedHeight(root->left) - storedHeight(root->right);
    return balanceFactor >= -1 && balanceFactor <= 1;
}

#endif
