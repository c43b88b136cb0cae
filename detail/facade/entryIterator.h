#ifndef TWINSCAN_FACADE_ENTRYITERATOR_H
#define TWINSCAN_FACADE_ENTRYITERATOR_H

// The iterators of the standard-interface containers: a pointer to a node, or to the tree's header
// for end(), stepping through the parent links (entryNode.h). Stepping compares no key and changes
// nothing; a full pass is O(n), each step amortized O(1). An iterator stays valid until its own
// entry is erased: through insertions and erasures of other entries, and through every
// restructuring, since a node never moves to another address and the tree keeps its parent links.

#include <cassert>
#include <cstddef>
#include <iterator>
#include <type_traits>

#include "entryNode.h"

namespace twinscan::detail {

// The node after `at` in key order, or the header after the last node.
template <typename Node>
NodeLinks<Node>* nextOf(NodeLinks<Node>* at) {
    if (at->right != nullptr) {
        Node* node = at->right;
        while (node->left != nullptr) node = node->left;
        return node;
    }
    NodeLinks<Node>* child = at;
    NodeLinks<Node>* parent = at->parent;
    // The header's right link is always null, so the climb stops there past the largest node.
    while (parent->right == child) {
        child = parent;
        parent = parent->parent;
    }
    return parent;
}

// The node before `at` in key order; from the header (end()), the largest node.
template <typename Node>
NodeLinks<Node>* previousOf(NodeLinks<Node>* at) {
    if (at->parent == nullptr) {  // the header: its left link is the root
        Node* node = at->left;
        assert(node != nullptr && "end() of an empty container is not decremented");
        while (node->right != nullptr) node = node->right;
        return node;
    }
    if (at->left != nullptr) {
        Node* node = at->left;
        while (node->right != nullptr) node = node->right;
        return node;
    }
    NodeLinks<Node>* child = at;
    NodeLinks<Node>* parent = at->parent;
    while (parent->left == child) {
        child = parent;
        parent = parent->parent;
        assert(parent != nullptr && "begin() is not decremented");
    }
    return parent;
}

// `constant`: the iterator gives const access to the entry (a set's iterators are all constant).
template <typename Node, bool constant>
class EntryIterator {
public:
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::remove_const_t<typename Node::Entry>;
    using difference_type = std::ptrdiff_t;
    using reference =
        std::conditional_t<constant, const typename Node::Entry&, typename Node::Entry&>;
    using pointer = std::conditional_t<constant, const typename Node::Entry*, typename Node::Entry*>;

    EntryIterator() noexcept = default;
    // A mutable iterator converts to a constant one.
    template <bool wasConstant, typename = std::enable_if_t<constant && !wasConstant>>
    EntryIterator(const EntryIterator<Node, wasConstant>& other) noexcept : at(other.at) {}

    reference operator*() const noexcept { return asNode(at)->entry; }
    pointer operator->() const noexcept { return &asNode(at)->entry; }

    EntryIterator& operator++() noexcept {
        at = nextOf(at);
        return *this;
    }
    EntryIterator& operator--() noexcept {
        at = previousOf(at);
        return *this;
    }
    EntryIterator operator++(int) noexcept {
        EntryIterator before = *this;
        ++*this;
        return before;
    }
    EntryIterator operator--(int) noexcept {
        EntryIterator before = *this;
        --*this;
        return before;
    }

    friend bool operator==(const EntryIterator& a, const EntryIterator& b) noexcept {
        return a.at == b.at;
    }
    friend bool operator!=(const EntryIterator& a, const EntryIterator& b) noexcept {
        return a.at != b.at;
    }

private:
    template <typename, bool>
    friend class EntryIterator;
    template <typename, typename, typename, typename>
    friend class StandardTree;

    explicit EntryIterator(const NodeLinks<Node>* position) noexcept
        : at(const_cast<NodeLinks<Node>*>(position)) {}

    NodeLinks<Node>* at = nullptr;
};

}  // namespace twinscan::detail

#endif
