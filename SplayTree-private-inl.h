#ifndef SPLAYTREE_PRIVATE_INL_H
#define SPLAYTREE_PRIVATE_INL_H

#include <stdexcept>
#include <string>
#include <utility>

#include "SplayTree.h"
#include "treeWalks.h"

// Bottom-up splaying of a new leaf. Going up from it, the levels alternate between passing (the
// level directly above the leaf passes) and a double rotation at the grandparent, which lifts the
// leaf two levels. The old root always acts: with a single rotation when the leaf has become its
// child, a double one when the leaf is its grandchild. So the leaf ends at the root, and a
// failed insertion (a key already present) changes nothing.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::insertInSubtree(Node* current, K&& key, V&& value) {
    Node* added = attachLeaf(&current, std::move(key), std::move(value), path, size,
                             "SplayTree::insertInSubtreecalled on key already in tree.");
    bool skip = true;
    for (int depth = path.depth() - 1; depth >= 0; --depth) {
        Node** link = path.at(depth);
        if (depth == 0) {
            *link = splay(*link, added);
        } else if (skip) {
            skip = false;
        } else {
            skip = true;
            *link = splay(*link, added);
        }
    }
    return current;
}

// A found entry at depth d is rotated above its parent, then above its new parent, and so on:
// d single rotations that leave it at the top. A miss, or a hit at the top, changes nothing.
template <typename K, typename V>
bool SplayTree<K, V>::containsInSubtree(Node** top, const K& key) {
    auto rotateAboveParent = [this](Node* parent, const Node* found) {
        return splay(parent, found);
    };
    return findAndRepairPath(top, key, path, rotateAboveParent) != nullptr;
}

// Plain search-tree removal: nothing is splayed, and the top changes only when its own key goes.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::removeFromSubtree(Node* current, const K& key) {
    removeNode(
        &current, key, path, size, "SplayTree::remove called on key not in tree.",
        [](TreePath<Node>&) {}, [](Node* node) { return node; });
    return current;
}

namespace splay_detail {
// The texts of the splay step's consistency guards; 0 stands for the unnumbered one. There is no
// text numbered 11.
[[noreturn]] inline void fail(int number) {
    std::string text = "Splay function failure in SplayTree::splay.";
    throw std::runtime_error(number == 0 ? text : std::to_string(number) + " " + text);
}
}  // namespace splay_detail

// The situations are examined in a fixed order and the first that applies decides. A node "holds
// the key" when it is the target node: keys are unique, so that is the same as comparing keys.
// With one child the target is looked for among that side's child and grandchildren; with two,
// both children are checked first and then the order picks the one grandchild that may hold it.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::splay(Node* parent, const Node* target) {
    using splay_detail::fail;
    if (parent == nullptr) fail(1);
    Node* leftChild = parent->left;
    Node* rightChild = parent->right;
    if (rightChild == nullptr && leftChild == nullptr) fail(2);
    if (rightChild == nullptr) {
        if (leftChild == target) return rightRotate(parent);
        if (leftChild->left == nullptr && leftChild->right == nullptr) fail(3);
        if (leftChild->right == nullptr) {
            if (leftChild->left == target) return rightRightRotate(parent);
            fail(4);
        }
        if (leftChild->left == nullptr) {
            if (leftChild->right == target) return leftRightRotate(parent);
            fail(5);
        }
        if (leftChild->right == target) return leftRightRotate(parent);
        if (leftChild->left == target) return rightRightRotate(parent);
        fail(6);
    }
    if (leftChild == nullptr) {
        if (rightChild == target) return leftRotate(parent);
        if (rightChild->left == nullptr && rightChild->right == nullptr) fail(7);
        if (rightChild->left == nullptr) {
            if (rightChild->right == target) return leftLeftRotate(parent);
            fail(8);
        }
        if (rightChild->right == nullptr) {
            if (rightChild->left == target) return rightLeftRotate(parent);
            fail(9);
        }
        if (rightChild->left == target) return rightLeftRotate(parent);
        if (rightChild->right == target) return leftLeftRotate(parent);
        fail(10);
    }
    if (leftChild == target) return rightRotate(parent);
    if (rightChild == target) return leftRotate(parent);
    int parentOrder = compareKeys(parent->key, target->key);
    if (parentOrder > 0) {
        if (compareKeys(leftChild->key, target->key) > 0) {
            if (leftChild->left == target) return rightRightRotate(parent);
        } else if (leftChild->right == target) {
            return leftRightRotate(parent);
        }
        fail(0);
    }
    if (parentOrder < 0) {
        if (compareKeys(rightChild->key, target->key) > 0) {
            if (rightChild->left == target) return rightLeftRotate(parent);
        } else if (rightChild->right == target) {
            return leftLeftRotate(parent);
        }
        fail(0);
    }
    fail(12);
}

template <typename K, typename V>
int SplayTree<K, V>::getHeightOfSubtree(Node* current) {
    return measureHeight(current);
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::rightRotate(Node* current) {
    return rotateRight(current);
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::leftRotate(Node* current) {
    return rotateLeft(current);
}

// Zig-zig: lifts the left child of the left child two levels, rotating at the grandparent first.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::rightRightRotate(Node* current) {
    return rightRotate(rightRotate(current));
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::leftLeftRotate(Node* current) {
    return leftRotate(leftRotate(current));
}

// Zig-zag: lifts the right child of the left child two levels.
template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::leftRightRotate(Node* current) {
    current->left = leftRotate(current->left);
    return rightRotate(current);
}

template <typename K, typename V>
SplayTreeNode<K, V>* SplayTree<K, V>::rightLeftRotate(Node* current) {
    current->right = rightRotate(current->right);
    return leftRotate(current);
}

template <typename K, typename V>
K SplayTree<K, V>::getMaxInSubtree(Node* current) {
    return rightmostKey(current);
}

template <typename K, typename V>
K SplayTree<K, V>::getMinInSubtree(Node* current) {
    return leftmostKey(current);
}

template <typename K, typename V>
void SplayTree<K, V>::buildPreOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendPreOrder(current, it);
}

template <typename K, typename V>
void SplayTree<K, V>::buildInOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendInOrder(current, it);
}

template <typename K, typename V>
void SplayTree<K, V>::buildPostOrder(Node* current, Queue<Pair<K, V>>* it) {
    appendPostOrder(current, it);
}

template <typename K, typename V>
void SplayTree<K, V>::traverseAndDelete(Node* current) {
    deleteSubtree(current);
}

#endif
