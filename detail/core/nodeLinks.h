#ifndef TWINSCAN_NODELINKS_H
#define TWINSCAN_NODELINKS_H

// What every binary search tree of the library reads of a node, over any node type with the fields
// left, right, key and value: the side a descent goes on, the child on a side, a stored height,
// a parent link where the node keeps one, and the prefetch of both children that the descents
// issue before they compare (all but the move-to-root tree's lookups: treePath.h, searchToEnd).
// Also the node of the maps that keep nothing but links.

#include <type_traits>
#include <utility>

#include "keyOrder.h"

namespace twinscan::detail {

// The side a descent goes on from a node; the rules below are written once for both sides.
enum class Side : unsigned char { left, right };

constexpr Side opposite(Side side) {
    return side == Side::left ? Side::right : Side::left;
}

// The type of a node's key (keyOf, keyOrder.h).
template <typename Node>
using KeyOf = std::remove_cv_t<std::remove_reference_t<decltype(keyOf(std::declval<const Node*>()))>>;

// Whether a node type stores the height of its subtree.
template <typename Node, typename = void>
struct NodeKeepsHeight : std::false_type {};
template <typename Node>
struct NodeKeepsHeight<Node, std::void_t<decltype(std::declval<Node&>().height)>> : std::true_type {
};

// Whether a node type links each node to its parent: the nodes of the standard-interface maps do
// (../facade/entryNode.h), so that their iterators step without a path and stay valid while the
// tree restructures. Every change of shape keeps those links through `adopt` and
// `takePlaceOf`; for the nodes without a parent field both compile to nothing.
template <typename Node, typename = void>
struct NodeKeepsParent : std::false_type {};
template <typename Node>
struct NodeKeepsParent<Node, std::void_t<decltype(std::declval<Node&>().parent)>>
    : std::true_type {};

// Makes `parent` the parent of `child`, which has just been stored in one of parent's links (a
// null child has none to set).
template <typename Node, typename Parent>
void adopt(Parent* parent, Node* child) {
    if constexpr (NodeKeepsParent<Node>::value) {
        if (child != nullptr) child->parent = parent;
    } else {
        (void)parent, (void)child;
    }
}

// Gives `heir`, about to be stored in the link that holds `old`, old's parent.
template <typename Node>
void takePlaceOf(Node* heir, const Node* old) {
    if constexpr (NodeKeepsParent<Node>::value)
        heir->parent = old->parent;
    else
        (void)heir, (void)old;
}

// A node's parent, kept while the node moves, for the node that takes its place at the end: for
// the restructurings that relink the old top before the new one is in place.
template <typename Node, bool = NodeKeepsParent<Node>::value>
struct PlaceAbove {
    explicit PlaceAbove(const Node*) {}
    void giveTo(Node*) const {}
};
template <typename Node>
struct PlaceAbove<Node, true> {
    explicit PlaceAbove(const Node* node) : parent(node->parent) {}
    void giveTo(Node* heir) const { heir->parent = parent; }
    decltype(std::declval<Node&>().parent) parent;
};

// A stored height, -1 for a missing child; the height of a node over children of the given
// heights, one more than the taller one's; and the AVL limit on their difference.
template <typename Node>
int storedHeight(const Node* node) {
    return node != nullptr ? node->height : -1;
}
constexpr int heightAbove(int leftHeight, int rightHeight) {
    return (leftHeight < rightHeight ? rightHeight : leftHeight) + 1;
}
// Whether subtrees of the given heights are within AVL balance: they differ by at most one.
constexpr bool withinBalance(int leftHeight, int rightHeight) {
    return leftHeight - rightHeight >= -1 && leftHeight - rightHeight <= 1;
}

// What every node has, in the order a descent reads it: the key's prefix, if it has one
// (keyOrder.h), the links, then the key and the value. `Node`, the node type itself, derives from
// it and adds what its map keeps besides (HeightNode, ../rules/heightBalance.h), or nothing.
template <typename Node, typename K, typename V, typename KeyOrdering>
class NodeFields : public KeyPrefixField<K, KeyOrdering::prefixed> {
public:
    using Order = KeyOrdering;  // how the map orders its keys (keyOrder.h)
    Node* left;
    Node* right;
    K key;
    V value;

    NodeFields(K k, V v)
        : KeyPrefixField<K, KeyOrdering::prefixed>(k),
          left(nullptr),
          right(nullptr),
          key(std::move(k)),
          value(std::move(v)) {}
};

// One entry of a map that keeps only links: no height, balance or parent field.
template <typename K, typename V, typename KeyOrdering = KeyOrder<K>>
class LinkNode : public NodeFields<LinkNode<K, V, KeyOrdering>, K, V, KeyOrdering> {
public:
    using NodeFields<LinkNode, K, V, KeyOrdering>::NodeFields;
};

template <typename Node>
Node*& childOn(Node* node, Side side) {
    return side == Side::left ? node->left : node->right;
}

// The same for a side known when the code is compiled: the field itself, with no choice to make.
// The restructuring loops branch once on a step's side and then use these, so that each link
// they read or write is one plain access.
template <Side side, typename Node>
Node*& childOn(Node* node) {
    if constexpr (side == Side::left)
        return node->left;
    else
        return node->right;
}

// Asks for both children of a node that a descent has reached, before the comparison that picks
// one of them: whichever it picks is then on its way from memory while the node's key is being
// compared, instead of after. (A prefetch of a null child does nothing.) TWINSCAN_NO_PREFETCH
// switches it off at build time, so that what it contributes can be measured
// (docs/engine-measurements.md). Always inlined: a call of its own, which reads and writes nothing,
// is a call without effect to the compiler, which may drop it (GCC 12 did, in the move-to-root
// tree's lookups, which prefetched then), where it keeps the prefetch itself. And the lookups'
// descents are inlined into their callers whole, with or without it: two prefetches a level are
// enough to change the compiler's choice of what to inline, and that choice, not the prefetch,
// would then be what the build without it measures (study/treelab_prefetch_test.sh checks both).
template <typename Node>
[[gnu::always_inline]] inline void prefetchChildren(const Node* node) {
#if defined(__GNUC__) && !defined(TWINSCAN_NO_PREFETCH)
    __builtin_prefetch(node->left);
    __builtin_prefetch(node->right);
#else
    (void)node;
#endif
}

}  // namespace twinscan::detail

#endif
