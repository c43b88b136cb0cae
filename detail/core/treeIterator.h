#ifndef TWINSCAN_TREEITERATOR_H
#define TWINSCAN_TREEITERATOR_H

// Iteration over a map's entries in key order, without parent links: an iterator keeps the path
// from the root down to its entry, so that stepping to the next or the previous entry costs O(1)
// amortized and a full pass O(n). Copying an iterator copies that path (O(height)).
//
// An iterator stays valid while the map's shape stays as it is. Every change of shape invalidates
// every iterator of the map: insertions and removals in every map, and in the self-adjusting maps
// every lookup that restructures. The map counts those changes (TreePath's `changes`), and in a
// build with assertions on, an iterator used after one reports it and stops the program instead of
// reading freed or moved nodes.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "keyOrder.h"
#include "nodeLinks.h"

namespace twinscan::detail {

// What an iterator dereferences to: the entry's key, which cannot be assigned, and its value.
// Structured bindings and member access work as for a std::map entry (`auto [key, value] = *it`,
// `it->second = v`); it converts to a std::pair holding copies.
template <typename K, typename V>
struct EntryRef {
    const K& first;
    V& second;

    const EntryRef* operator->() const { return this; }
    template <typename A, typename B>
    operator std::pair<A, B>() const {
        return {first, second};
    }
};

inline void stopOnStaleIterator(bool stale) {
#ifndef NDEBUG
    if (stale) {
        std::fputs("twinscan: an iterator was used after its map changed shape\n", stderr);
        std::abort();
    }
#else
    (void)stale;
#endif
}

template <typename Node, bool constant>
class TreeIterator {
public:
    using Key = KeyOf<Node>;
    using Value = std::conditional_t<constant, const decltype(std::declval<Node>().value),
                                     decltype(std::declval<Node>().value)>;
    using iterator_category = std::bidirectional_iterator_tag;
    using value_type = std::pair<const Key, std::remove_const_t<Value>>;
    using difference_type = std::ptrdiff_t;
    using reference = EntryRef<Key, Value>;
    using pointer = reference;

    TreeIterator() = default;
    // A mutable iterator converts to a constant one.
    template <bool wasConstant, typename = std::enable_if_t<constant && !wasConstant>>
    TreeIterator(const TreeIterator<Node, wasConstant>& other)
        : root(other.root), changes(other.changes), seen(other.seen), ancestors(other.ancestors) {}

    reference operator*() const {
        check();
        Node* node = ancestors.back();
        return {node->key, node->value};
    }
    pointer operator->() const { return **this; }

    TreeIterator& operator++() {
        check();
        Node* node = ancestors.back();
        if (node->right != nullptr) {
            descendFrom(node->right, Side::left);
        } else {
            // Up past every ancestor whose right subtree this was.
            Node* child;
            do {
                child = ancestors.back();
                ancestors.pop_back();
            } while (!ancestors.empty() && ancestors.back()->right == child);
        }
        return *this;
    }
    TreeIterator& operator--() {
        check();
        if (ancestors.empty()) {  // from the end to the largest entry
            if (*root != nullptr) descendFrom(*root, Side::right);
            return *this;
        }
        Node* node = ancestors.back();
        if (node->left != nullptr) {
            descendFrom(node->left, Side::right);
        } else {
            Node* child;
            do {
                child = ancestors.back();
                ancestors.pop_back();
            } while (!ancestors.empty() && ancestors.back()->left == child);
        }
        return *this;
    }
    TreeIterator operator++(int) {
        TreeIterator before = *this;
        ++*this;
        return before;
    }
    TreeIterator operator--(int) {
        TreeIterator before = *this;
        --*this;
        return before;
    }

    friend bool operator==(const TreeIterator& a, const TreeIterator& b) {
        return a.position() == b.position();
    }
    friend bool operator!=(const TreeIterator& a, const TreeIterator& b) { return !(a == b); }

private:
    template <typename, bool>
    friend class TreeIterator;
    template <typename N, bool c>
    friend TreeIterator<N, c> iteratorAt(N* const* root, const unsigned long* changes,
                                         std::vector<N*> ancestors);

    Node* const* root = nullptr;             // the map's root link
    const unsigned long* changes = nullptr;  // the map's count of changes of shape ...
    unsigned long seen = 0;                  // ... as it was when this iterator was made
    std::vector<Node*> ancestors;            // root to the entry, the entry last; empty at the end

    Node* position() const { return ancestors.empty() ? nullptr : ancestors.back(); }
    void check() const { stopOnStaleIterator(changes != nullptr && *changes != seen); }
    // Down from `node` (a child of the current entry, or the root) as far as `side` leads.
    void descendFrom(Node* node, Side side) {
        for (; node != nullptr; node = childOn(node, side)) ancestors.push_back(node);
    }
};

template <typename Node, bool constant>
TreeIterator<Node, constant> iteratorAt(Node* const* root, const unsigned long* changes,
                                        std::vector<Node*> ancestors) {
    TreeIterator<Node, constant> it;
    it.root = root;
    it.changes = changes;
    it.seen = *changes;
    it.ancestors = std::move(ancestors);
    return it;
}

// The path from the root to the first entry not before `key` (`strict`: the first entry after
// it), or an empty path when there is none. Compares as every descent does; changes nothing.
template <typename Node, typename K>
std::vector<Node*> pathToBound(Node* root, const K& key, bool strict) {
    SearchKey<K, typename Node::Order> sought(key);
    std::vector<Node*> ancestors;
    std::size_t boundDepth = 0;  // the path's length up to and including the best bound so far
    for (Node* node = root; node != nullptr;) {
        int order = sought.orderAt(node);
        ancestors.push_back(node);
        if (order < 0 || (order == 0 && !strict)) {
            boundDepth = ancestors.size();
            if (order == 0) break;
            node = node->left;
        } else {
            node = node->right;
        }
    }
    ancestors.resize(boundDepth);
    return ancestors;
}

// The path from the root down to the smallest entry.
template <typename Node>
std::vector<Node*> pathToFirst(Node* root) {
    std::vector<Node*> ancestors;
    for (Node* node = root; node != nullptr; node = node->left) ancestors.push_back(node);
    return ancestors;
}

}  // namespace twinscan::detail

#endif
