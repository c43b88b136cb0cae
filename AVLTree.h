#ifndef TWINSCAN_AVLTREE_H
#define TWINSCAN_AVLTREE_H

#include <functional>

#include "BST.h"
#include "detail/core/errorTexts.h"
#include "detail/rules/heightBalance.h"
#include "detail/core/treeMap.h"

namespace twinscan {

// One entry of an AVLTree, with the height of its subtree in edges (0 for a leaf): the node that
// every height-keeping map shares. Nodes never leave their map.
template <typename K, typename V, typename Compare = std::less<K>>
using AVLTreeNode = detail::HeightNode<K, V, detail::KeyOrder<K, Compare>>;

// The height-balanced map: after every insertion and removal the nodes on the changed path are
// repaired bottom-up, so the heights of any node's two subtrees differ by at most one and the
// height stays logarithmic. Lookups never change the shape.
template <typename K, typename V, typename Compare = std::less<K>>
class AVLTree
    : public detail::TreeMap<K, V, AVLTreeNode<K, V, Compare>, detail::errorText::avlGetMax,
                             detail::errorText::avlGetMin, /*balanced=*/true> {
    using Base = detail::TreeMap<K, V, AVLTreeNode<K, V, Compare>, detail::errorText::avlGetMax,
                                 detail::errorText::avlGetMin, /*balanced=*/true>;
    template <typename Q>
    using Heterogeneous = typename Base::template Heterogeneous<Q>;

public:
    AVLTree() = default;
    AVLTree(AVLTree&& other) noexcept = default;
    AVLTree& operator=(AVLTree&& other) noexcept = default;

    int getHeight() override;
    void insert(K key, V value) override;
    void update(K key, V value) override;
    V find(K key) override;
    bool contains(K key) override;
    void remove(K key) override;

    // Whether every node's stored height is exact and its subtrees differ by at most one level:
    // the invariant that every operation keeps (checked with the rest of the tree's, by verify).
    bool isBalanced();

    // Reads that change nothing, through a const map too: whether the key is present, and its
    // value or null (tryFind, as the other maps have it, without a copy or an exception). With a
    // transparent order they take any type the order compares with the keys.
    bool contains(const K& key) const;
    V* tryFind(const K& key);
    const V* tryFind(const K& key) const;
    template <typename Q, typename = Heterogeneous<Q>>
    bool contains(const Q& key) const;
    template <typename Q, typename = Heterogeneous<Q>>
    V* tryFind(const Q& key);
    template <typename Q, typename = Heterogeneous<Q>>
    const V* tryFind(const Q& key) const;

private:
    using Node = AVLTreeNode<K, V, Compare>;

    void insertInSubtree(K&& key, V&& value);
    void updateInSubtree(Node* current, const K& key, V&& value);
    void removeFromSubtree(const K& key);
    bool containsInSubtree(Node* current, const K& key);
    V findInSubtree(Node* current, const K& key);
    // The AVL step of one node; its height upkeep and rotations are those of heightBalance.h.
    Node* balance(Node* current);

    // The rule's hook for the operations the maps share (treeMap.h): an insertion repairs its
    // path. (A search changes nothing.)
    void afterAttach(const Node* added) override;
    // The node holding `key`, or null: one descent that records nothing.
    template <typename Q>
    Node* nodeOf(const Q& key) const;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::AVLTree;
using twinscan::AVLTreeNode;
#endif

#include "AVLTree-inl.h"

#endif
