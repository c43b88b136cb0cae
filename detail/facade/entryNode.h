#ifndef TWINSCAN_FACADE_ENTRYNODE_H
#define TWINSCAN_FACADE_ENTRYNODE_H

// The node of the standard-interface maps and sets (../../map.h, ../../set.h): the entry as the
// container's value_type (a std::pair<const Key, T>, or the key alone), with the links that every
// node of the library has, a link to its parent, and the height where the rule keeps one.
//
// The parent link is what lets an iterator be a single pointer that stays valid while the tree
// restructures under it: a splay tree's lookups move nodes, and a std::map iterator must survive
// them. Every change of shape in the engine keeps it (../core/nodeLinks.h, adopt and
// takePlaceOf); the alternative, an iterator that keeps its path and finds it again after a
// change, would compare keys while iterating and copy a path with every iterator.
//
// The top's parent is the tree's header: a NodeLinks without an entry inside the container, whose
// left link is the root. It is the end() position, so that stepping past the largest entry, and
// back from end(), needs no other state; its own parent is null, which tells it from every node.

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "../core/keyOrder.h"

namespace twinscan::detail {

template <typename Node>
struct NodeLinks {
    Node* left = nullptr;
    Node* right = nullptr;
    NodeLinks* parent = nullptr;
};

// The key's first eight bytes where the order keeps them (keyOrder.h), taken once the entry exists.
template <typename Key, bool kept>
struct PrefixSlot {
    void take(const Key&) {}
};
template <typename Key>
struct PrefixSlot<Key, true> {
    void take(const Key& key) { keyPrefix = KeyPrefix<Key>::of(key); }
    std::uint64_t keyPrefix = 0;
};

template <bool kept>
struct HeightSlot {};
template <>
struct HeightSlot<true> {
    int height = 0;
};

// `Traits` says what the entry is: `value_type`, `key_type` and `keyOfValue(entry)`. The node does
// not depend on the container's order (the descents are told it, ../core/treePath.h), so that a
// node handle carries a node between containers of different comparators; a text key's prefix is
// kept in every node, and read by the orders that use it. The entry is constructed and destroyed
// by the container through its allocator (nodeStore.h), not by the node's own constructor and
// destructor, which only set the links.
template <typename Traits, bool keepsHeight>
class EntryNode : public PrefixSlot<typename Traits::key_type, KeyPrefix<typename Traits::key_type>::kept>,
                  public NodeLinks<EntryNode<Traits, keepsHeight>>,
                  public HeightSlot<keepsHeight> {
public:
    using Entry = typename Traits::value_type;
    using Key = typename Traits::key_type;

    EntryNode() {}
    ~EntryNode() {}
    EntryNode(const EntryNode&) = delete;
    EntryNode& operator=(const EntryNode&) = delete;

    union {
        Entry entry;
    };

    // What a leaf has of its own once it is hung anew (an entry carried over in a node handle).
    void resetAsLeaf() {
        this->left = nullptr;
        this->right = nullptr;
        if constexpr (keepsHeight) this->height = 0;
    }

    friend const Key& keyOf(const EntryNode* node) { return Traits::keyOfValue(node->entry); }
};

// The node behind a header-or-node pointer that is known to be a node.
template <typename Node>
Node* asNode(NodeLinks<Node>* links) {
    return static_cast<Node*>(links);
}
template <typename Node>
const Node* asNode(const NodeLinks<Node>* links) {
    return static_cast<const Node*>(links);
}

// What a map's entry is: the pair, keyed by its first member.
template <typename K, typename T>
struct MapEntry {
    using key_type = K;
    using value_type = std::pair<const K, T>;
    static const K& keyOfValue(const value_type& entry) { return entry.first; }
};

// What a set's entry is: the key itself.
template <typename K>
struct SetEntry {
    using key_type = K;
    using value_type = K;
    static const K& keyOfValue(const value_type& entry) { return entry; }
};

}  // namespace twinscan::detail

#endif
