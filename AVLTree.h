#ifndef TWINSCAN_AVLTREE_H
#define TWINSCAN_AVLTREE_H

#include "BST.h"
#include "detail/heightBalance.h"
#include "detail/treePaths.h"

// One entry of an AVLTree, with the height of its subtree in edges (0 for a leaf): the node that
// every height-keeping map shares. Nodes never leave their map.
template <typename K, typename V>
using AVLTreeNode = twinscan::detail::HeightNode<K, V>;

// The height-balanced map: after every insertion and removal the nodes on the changed path are
// repaired bottom-up, so the heights of any node's two subtrees differ by at most one and the
// height stays logarithmic. Lookups never change the shape.
template <typename K, typename V>
class AVLTree : public BST<K, V> {
public:
    AVLTree();
    ~AVLTree() override;
    AVLTree(const AVLTree&) = delete;
    AVLTree& operator=(const AVLTree&) = delete;
    // The moved-from map is empty and usable.
    AVLTree(AVLTree&& other) noexcept;
    AVLTree& operator=(AVLTree&& other) noexcept;

    int getSize() override;
    bool isEmpty() override;
    int getHeight() override;
    K getMax() override;
    K getMin() override;
    void insert(K key, V value) override;
    void update(K key, V value) override;
    V find(K key) override;
    bool contains(K key) override;
    void remove(K key) override;
    Queue<Pair<K, V>>* getPreOrder() override;
    Queue<Pair<K, V>>* getInOrder() override;
    Queue<Pair<K, V>>* getPostOrder() override;
    Queue<Pair<K, V>>* getLevelOrder() override;

    // Whether every node's stored height is exact and its subtrees differ by at most one level:
    // the invariant that every operation keeps.
    bool isBalanced();

private:
    using Node = AVLTreeNode<K, V>;

    int size;
    Node* root;
    twinscan::detail::NodePool<Node> nodes;  // where every node of the map lives
    twinscan::detail::TreePath<Node> path;   // scratch space of insert and remove

    Node* insertInSubtree(Node* current, K&& key, V&& value);
    void updateInSubtree(Node* current, const K& key, V&& value);
    Node* removeFromSubtree(Node* current, const K& key);
    bool containsInSubtree(Node* current, const K& key);
    V findInSubtree(Node* current, const K& key);
    K getMaxInSubtree(Node* current);
    K getMinInSubtree(Node* current);
    void buildPreOrder(Node* current, Queue<Pair<K, V>>* it);
    void buildInOrder(Node* current, Queue<Pair<K, V>>* it);
    void buildPostOrder(Node* current, Queue<Pair<K, V>>* it);
    void traverseAndDelete(Node* current);
    // The AVL step of one node; its height upkeep and rotations are those of heightBalance.h.
    Node* balance(Node* current);
    bool isBalancedInSubtree(Node* current);
};

#include "AVLTree-inl.h"

#endif
