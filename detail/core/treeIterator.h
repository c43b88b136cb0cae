#ifndef TWINSCAN_TREEITERATOR_H
#define TWINSCAN_TREEITERATOR_H

// Iteration over a map's entries in key order, either way, without parent links: an iterator keeps
// the path from the root down to its entry, so that stepping to the next or the previous entry
// costs O(1) amortized and a full pass O(n), forward or reverse. Copying an iterator copies that
// path (O(height)); comparing, dereferencing and stepping do not, and neither does `it++` or
// `it--`: the iterator they give back holds its entry alone, and finds its path again by a descent
// to the entry's key (O(height)) only if it is itself stepped.
//
// An iterator stays valid while the map's shape stays as it is. Every change of shape invalidates
// every iterator of the map: insertions and removals in every map, and in the self-adjusting maps
// every lookup that restructures. The map counts those changes (TreePath's `changes`), and an
// iterator remembers the count and the node at the top when it was made. Where iterators are
// checked, an iterator used after a change, or at the end where an entry is needed, reports it
// and stops the program instead of reading freed or moved nodes. They are checked in a build with
// assertions on (NDEBUG not defined), and in any build that defines TWINSCAN_CHECK_ITERATORS
// (every translation unit of a program alike), so that an optimised build can check them too.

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

// What an iterator dereferences to: a view of the entry, the entry's key, which cannot be
// assigned, and its value, both by reference into the node. Member access works as for a std::map
// entry (`it->first`, `it->second = v`). A structured binding names the map's own key and value
// whatever it is declared with, as the view holds references: after `auto [key, value] = *it`,
// `value = v` writes into the map, where std::map's `auto` would have copied the pair (through a
// constant iterator the value is const). The view is a new object at each dereference, not a
// reference, so `auto&` does not bind to it; `auto&&` and `const auto&` do, with the same effect.
// For copies, convert it to a std::pair (`std::pair<K, V> entry = *it`).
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

#if !defined(NDEBUG) || defined(TWINSCAN_CHECK_ITERATORS)
inline constexpr bool checksIterators = true;
#else
inline constexpr bool checksIterators = false;
#endif

// Stops the program with `message` on standard error when `misused` holds.
// The stop is out of line and marked cold, so that a checked step keeps the code of an unchecked
// one on its way.
#if defined(__GNUC__)
[[gnu::noinline, gnu::cold]]
#endif
[[noreturn]] inline void stopWithMessage(const char* message) {
    std::fputs(message, stderr);
    std::abort();
}
inline void stopOnMisuse(bool misused, const char* message) {
    if (misused) stopWithMessage(message);
}

inline void stopOnStaleIterator(bool stale) {
    if constexpr (checksIterators)
        stopOnMisuse(stale, "twinscan: an iterator was used after its map changed shape\n");
    else
        (void)stale;
}

// An iterator at the end (its path empty) where an entry is needed.
inline void stopAtTheEnd(bool atTheEnd, const char* message) {
    if constexpr (checksIterators)
        stopOnMisuse(atTheEnd, message);
    else
        (void)atTheEnd, (void)message;
}

template <typename Node, typename K>
std::vector<Node*> pathToBound(Node* root, const K& key, bool strict);

// `reversed`: the iterator walks from the largest key down (rbegin() to rend()); its end, like
// the forward one's, is the empty path, which costs nothing to make or compare with.
template <typename Node, bool constant, bool reversed = false>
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
    TreeIterator(const TreeIterator<Node, wasConstant, reversed>& other)
        : root(other.root),
          changes(other.changes),
          seen(other.seen),
          topSeen(other.topSeen),
          entry(other.entry),
          ancestors(other.ancestors) {}

    reference operator*() const {
        check();
        stopAtTheEnd(entry == nullptr,
                     "twinscan: an iterator at the end of its map was dereferenced\n");
        return {entry->key, entry->value};
    }
    pointer operator->() const { return **this; }

    // To the next entry in the iterator's direction.
    TreeIterator& operator++() {
        check();
        stopAtTheEnd(entry == nullptr,
                     "twinscan: an iterator at the end of its map was advanced\n");
        findPath();
        stepToward<onward>();
        return *this;
    }
    // To the previous entry; from the end, to the last entry.
    TreeIterator& operator--() {
        check();
        if (entry == nullptr) {
            stopAtTheEnd(root == nullptr, "twinscan: an iterator of no map was moved back\n");
            descendFrom(*root, onward);
            entry = ancestors.empty() ? nullptr : ancestors.back();
        } else {
            findPath();
            stepToward<backward>();
        }
        return *this;
    }
    TreeIterator operator++(int) {
        TreeIterator before = atEntryAlone();
        ++*this;
        return before;
    }
    TreeIterator operator--(int) {
        TreeIterator before = atEntryAlone();
        --*this;
        return before;
    }

    // Compares the entries only: no path is copied or walked.
    friend bool operator==(const TreeIterator& a, const TreeIterator& b) {
        return a.entry == b.entry;
    }
    friend bool operator!=(const TreeIterator& a, const TreeIterator& b) { return !(a == b); }

    // For a reverse iterator, the forward iterator at the entry after its own, as
    // std::reverse_iterator's base() is: rend()'s is begin(), rbegin()'s is end(). O(height).
    template <bool r = reversed, typename = std::enable_if_t<r>>
    TreeIterator<Node, constant, false> base() const {
        TreeIterator<Node, constant, false> forward;
        forward.root = root;
        forward.changes = changes;
        forward.seen = seen;
        forward.topSeen = topSeen;
        forward.entry = entry;
        forward.ancestors = ancestors;
        if (entry == nullptr) {
            if (root != nullptr) forward.descendFrom(*root, Side::left);
            forward.entry = forward.ancestors.empty() ? nullptr : forward.ancestors.back();
        } else {
            ++forward;
        }
        return forward;
    }

private:
    template <typename, bool, bool>
    friend class TreeIterator;
    template <typename N, bool c, bool r>
    friend TreeIterator<N, c, r> iteratorAt(N* const* root, const unsigned long* changes,
                                            std::vector<N*> ancestors);

    // The side of the next entry in the iterator's direction, and of the previous one.
    static constexpr Side onward = reversed ? Side::left : Side::right;
    static constexpr Side backward = opposite(onward);

    Node* const* root = nullptr;             // the map's root link
    const unsigned long* changes = nullptr;  // the map's count of changes of shape ...
    unsigned long seen = 0;                  // ... as it was when this iterator was made,
    const Node* topSeen = nullptr;           // and the node that was at the top then
    Node* entry = nullptr;                   // null at the end
    // Root to the entry, the entry last; empty at the end, and in an iterator that `it++` or
    // `it--` gave back until it is stepped (findPath).
    std::vector<Node*> ancestors;

    // A copy that holds the entry without its path.
    TreeIterator atEntryAlone() const {
        TreeIterator alone;
        alone.root = root;
        alone.changes = changes;
        alone.seen = seen;
        alone.topSeen = topSeen;
        alone.entry = entry;
        return alone;
    }
    // The path down to the entry, when this iterator holds the entry alone: the one descent to its
    // key leads to it, as the shape has not changed since the path was last known.
    void findPath() {
        if (ancestors.empty()) ancestors = pathToBound(*root, entry->key, false);
    }
    // A change of shape that the count missed still shows if it moved another node to the top.
    void check() const {
        if constexpr (checksIterators)
            stopOnStaleIterator(changes != nullptr && (*changes != seen || *root != topSeen));
    }
    // Down from `node` (a child of the current entry, or the root) as far as `side` leads.
    void descendFrom(Node* node, Side side) {
        for (; node != nullptr; node = childOn(node, side)) ancestors.push_back(node);
    }
    // To the nearest entry on `side` of the current one: the extreme of its subtree there, or else
    // up past every ancestor whose subtree on `side` this was; past the last one, the end.
    template <Side side>
    void stepToward() {
        Node* node = ancestors.back();
        if (Node* below = childOn<side>(node); below != nullptr) {
            descendFrom(below, opposite(side));
        } else {
            Node* child;
            do {
                child = ancestors.back();
                ancestors.pop_back();
            } while (!ancestors.empty() && childOn<side>(ancestors.back()) == child);
        }
        entry = ancestors.empty() ? nullptr : ancestors.back();
    }
};

template <typename Node, bool constant, bool reversed = false>
TreeIterator<Node, constant, reversed> iteratorAt(Node* const* root, const unsigned long* changes,
                                                  std::vector<Node*> ancestors) {
    TreeIterator<Node, constant, reversed> it;
    it.root = root;
    it.changes = changes;
    it.seen = *changes;
    it.topSeen = *root;
    it.entry = ancestors.empty() ? nullptr : ancestors.back();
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

// The path from the root down to the smallest entry (`side` left) or the largest (right).
template <typename Node>
std::vector<Node*> pathToExtreme(Node* root, Side side) {
    std::vector<Node*> ancestors;
    for (Node* node = root; node != nullptr; node = childOn(node, side)) ancestors.push_back(node);
    return ancestors;
}

}  // namespace twinscan::detail

#endif
