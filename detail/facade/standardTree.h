#ifndef TWINSCAN_FACADE_STANDARDTREE_H
#define TWINSCAN_FACADE_STANDARDTREE_H

// What the standard-interface maps and sets share (../../map.h, ../../set.h): std::map's and
// std::set's interface over one of the library's rules (ruleAdapters.h), with their complexity
// and exception guarantees, on the engine that the maps' own interface uses.
//
//  - Lookups: the non-const find, count, contains, lower_bound, upper_bound and equal_range (and a
//    map's at and operator[]) restructure as the rule's map does for the same access; their const
//    forms never restructure, and give the same results. So, as for the maps' own interface, two
//    threads may read a container at once only through const references, and only for the rules
//    whose const lookups are the only ones used (every rule's const lookups change nothing).
//  - Insertions of one entry, and every lookup, leave the container as it was when a comparison,
//    an allocation or an entry's construction throws (a top-down splay tree's shape aside: it
//    splays before it knows; its entries are as they were).
//  - Erasure by iterator compares no key: the path to the node is found through its parents.
//  - Hints are taken and not used: every insertion descends from the top, which the
//    self-adjusting rules need for their restructuring anyway; O(log n) for the AVL tree.
//  - Iterators and references stay valid until their own entry is erased (entryIterator.h).

#include <algorithm>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#if __cplusplus >= 202002L
#include <compare>
#endif

#include "../core/treeCheck.h"
#include "entryIterator.h"
#include "entryNode.h"
#include "nodeStore.h"
#include "ruleAdapters.h"
#include "storedOrder.h"

namespace twinscan::detail {

template <typename Adapter, typename Traits, typename Compare, typename Allocator>
class StandardTree {
public:
    using Node = EntryNode<Traits>;
    using Order = StoredOrder<typename Traits::key_type, Compare>;

    using key_type = typename Traits::key_type;
    using value_type = typename Traits::value_type;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using key_compare = Compare;
    using allocator_type = Allocator;
    using reference = value_type&;
    using const_reference = const value_type&;
    using pointer = typename std::allocator_traits<Allocator>::pointer;
    using const_pointer = typename std::allocator_traits<Allocator>::const_pointer;
    static constexpr bool isSet = std::is_same_v<key_type, value_type>;
    using iterator = EntryIterator<Node, isSet>;
    using const_iterator = EntryIterator<Node, true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;
    using node_type = NodeHandle<Node, Allocator>;
    using insert_return_type = InsertReturn<iterator, node_type>;
    using tuning_type = typename Adapter::Tuning;

    static_assert(std::is_same_v<typename Allocator::value_type, value_type>,
                  "the allocator's value_type is the container's");

protected:
    // A lookup by another type than the key type, for a transparent comparator.
    template <typename Q>
    using Transparent = std::enable_if_t<Order::transparent && !std::is_same_v<Q, key_type>>;

public:
    // Construction, as std::map's.
    StandardTree() : StandardTree(Compare()) {}
    explicit StandardTree(const Compare& compare, const Allocator& allocator = Allocator())
        : order(compare), store(allocator) {
        adoptHeader();
    }
    explicit StandardTree(const Allocator& allocator) : StandardTree(Compare(), allocator) {}
    template <typename InputIt>
    StandardTree(InputIt first, InputIt last, const Compare& compare = Compare(),
                 const Allocator& allocator = Allocator())
        : StandardTree(compare, allocator) {
        insert(first, last);
    }
    template <typename InputIt>
    StandardTree(InputIt first, InputIt last, const Allocator& allocator)
        : StandardTree(first, last, Compare(), allocator) {}
    StandardTree(std::initializer_list<value_type> entries, const Compare& compare = Compare(),
                 const Allocator& allocator = Allocator())
        : StandardTree(entries.begin(), entries.end(), compare, allocator) {}
    StandardTree(std::initializer_list<value_type> entries, const Allocator& allocator)
        : StandardTree(entries.begin(), entries.end(), Compare(), allocator) {}
    // With a rule's settings (ruleAdapters.h), for the rules that have some.
    template <typename T = tuning_type,
              typename = std::enable_if_t<!std::is_same_v<T, twinscan::no_tuning>>>
    explicit StandardTree(const tuning_type& settings, const Compare& compare = Compare(),
                          const Allocator& allocator = Allocator())
        : order(compare), store(allocator), adapter(settings) {
        adoptHeader();
    }

    // A copy has the same entries in the same shape, and the rule as it stands.
    StandardTree(const StandardTree& other)
        : StandardTree(other, std::allocator_traits<Allocator>::select_on_container_copy_construction(
                                  other.get_allocator())) {}
    StandardTree(const StandardTree& other, const Allocator& allocator)
        : order(other.order), store(allocator), adapter(other.adapter) {
        adoptHeader();
        copyShapeOf(other, [](const value_type& entry) -> const value_type& { return entry; });
    }
    StandardTree(StandardTree&& other) noexcept(std::is_nothrow_move_constructible_v<Compare>)
        : order(std::move(other.order)),
          store(std::move(other.store.allocator())),
          adapter(other.adapter) {
        adoptHeader();
        takeTreeOf(other);
    }
    StandardTree(StandardTree&& other, const Allocator& allocator)
        : order(other.order), store(allocator), adapter(other.adapter) {
        adoptHeader();
        if (nodeAllocatorsEqual(other))
            takeTreeOf(other);
        else
            copyShapeOf(other, [](value_type& entry) -> value_type&& { return std::move(entry); });
    }
    ~StandardTree() { freeAll(); }

    StandardTree& operator=(const StandardTree& other) {
        if (this == &other) return *this;
        using Propagate = typename std::allocator_traits<
            Allocator>::propagate_on_container_copy_assignment;
        clear();
        if constexpr (Propagate::value) store.allocator() = other.store.allocator();
        order = other.order;
        adapter = other.adapter;
        copyShapeOf(other, [](const value_type& entry) -> const value_type& { return entry; });
        return *this;
    }
    StandardTree& operator=(StandardTree&& other) noexcept(
        std::allocator_traits<Allocator>::is_always_equal::value &&
        std::is_nothrow_move_assignable_v<Compare>) {
        if (this == &other) return *this;
        using Propagate = typename std::allocator_traits<
            Allocator>::propagate_on_container_move_assignment;
        clear();
        order = std::move(other.order);
        adapter = other.adapter;
        if constexpr (Propagate::value) {
            store.allocator() = std::move(other.store.allocator());
            takeTreeOf(other);
        } else if (nodeAllocatorsEqual(other)) {
            takeTreeOf(other);
        } else {
            copyShapeOf(other, [](value_type& entry) -> value_type&& { return std::move(entry); });
            other.clear();
        }
        return *this;
    }
    StandardTree& operator=(std::initializer_list<value_type> entries) {
        clear();
        insert(entries.begin(), entries.end());
        return *this;
    }

    allocator_type get_allocator() const noexcept { return allocator_type(store.allocator()); }

    // The rule's settings, and new ones: taken from now on, the entries and shape unchanged.
    tuning_type tuning() const { return adapter.tuning(); }
    void retune(const tuning_type& settings) { adapter = Adapter(settings); }

    // Iterators.
    iterator begin() noexcept { return iterator(leftmost()); }
    const_iterator begin() const noexcept { return const_iterator(leftmost()); }
    const_iterator cbegin() const noexcept { return begin(); }
    iterator end() noexcept { return iterator(&tree.header); }
    const_iterator end() const noexcept { return const_iterator(&tree.header); }
    const_iterator cend() const noexcept { return end(); }
    reverse_iterator rbegin() noexcept { return reverse_iterator(end()); }
    const_reverse_iterator rbegin() const noexcept { return const_reverse_iterator(end()); }
    const_reverse_iterator crbegin() const noexcept { return rbegin(); }
    reverse_iterator rend() noexcept { return reverse_iterator(begin()); }
    const_reverse_iterator rend() const noexcept { return const_reverse_iterator(begin()); }
    const_reverse_iterator crend() const noexcept { return rend(); }

    // Capacity.
    [[nodiscard]] bool empty() const noexcept { return tree.count == 0; }
    size_type size() const noexcept { return tree.count; }
    size_type max_size() const noexcept {
        return std::min<size_type>(
            std::allocator_traits<typename NodeStore<Node, Allocator>::NodeAllocator>::max_size(
                store.allocator()),
            static_cast<size_type>(std::numeric_limits<difference_type>::max()));
    }

    // Modifiers.
    void clear() noexcept {
        freeAll();
        tree.root() = nullptr;
        tree.count = 0;
        tree.path.release();
        store.emptied();
    }

    std::pair<iterator, bool> insert(const value_type& entry) {
        return insertKeyed(Traits::keyOfValue(entry), entry);
    }
    std::pair<iterator, bool> insert(value_type&& entry) {
        return insertKeyed(Traits::keyOfValue(entry), std::move(entry));
    }
    iterator insert(const_iterator, const value_type& entry) { return insert(entry).first; }
    iterator insert(const_iterator, value_type&& entry) { return insert(std::move(entry)).first; }
    template <typename InputIt>
    void insert(InputIt first, InputIt last) {
        for (; first != last; ++first) emplace(*first);
    }
    void insert(std::initializer_list<value_type> entries) {
        insert(entries.begin(), entries.end());
    }
    insert_return_type insert(node_type&& handle) {
        if (handle.empty()) return {end(), false, node_type()};
        LendComparator<Compare> lend(order);
        Spot<Node> spot = adapter.spotFor(tree, keyOf(handle.node));
        if (spot.found != nullptr) {
            adapter.present(tree, spot.found);
            return {iterator(spot.found), false, std::move(handle)};
        }
        Node* node = handle.take();
        adapter.attach(tree, spot, node);
        store.welcome(node);
        return {iterator(node), true, node_type()};
    }
    // A node refused (its key present) stays in `handle`, as it came.
    iterator insert(const_iterator, node_type&& handle) {
        insert_return_type result = insert(std::move(handle));
        if (!result.inserted) handle = std::move(result.node);
        return result.position;
    }

    template <typename... Args>
    std::pair<iterator, bool> emplace(Args&&... args) {
        Node* made = store.make(std::forward<Args>(args)...);
        LendComparator<Compare> lend(order);
        Spot<Node> spot;
        try {
            spot = adapter.spotFor(tree, keyOf(made));
        } catch (...) {
            store.free(made);
            throw;
        }
        if (spot.found != nullptr) {
            store.free(made);
            adapter.present(tree, spot.found);
            return {iterator(spot.found), false};
        }
        adapter.attach(tree, spot, made);
        return {iterator(made), true};
    }
    template <typename... Args>
    iterator emplace_hint(const_iterator, Args&&... args) {
        return emplace(std::forward<Args>(args)...).first;
    }

    iterator erase(const_iterator position) {
        iterator next(nextOf(position.at));
        store.free(unlinkAt(node(position)));
        return next;
    }
    // (A distinct overload for iterator, so that erase(it) never picks the key form for a set.)
    template <bool set = isSet, typename = std::enable_if_t<!set>>
    iterator erase(iterator position) {
        return erase(const_iterator(position));
    }
    iterator erase(const_iterator first, const_iterator last) {
        if (first == begin() && last == end()) {
            clear();
            return end();
        }
        while (first != last) first = erase(first);
        return iterator(last.at);
    }
    size_type erase(const key_type& key) {
        LendComparator<Compare> lend(order);
        Node* removed = adapter.removeKey(tree, key);
        if (removed == nullptr) return 0;
        finishRemoval(removed);
        store.free(removed);
        return 1;
    }

    void swap(StandardTree& other) noexcept(
        std::allocator_traits<Allocator>::is_always_equal::value &&
        std::is_nothrow_swappable_v<Compare>) {
        using std::swap;
        if constexpr (std::allocator_traits<Allocator>::propagate_on_container_swap::value)
            swap(store.allocator(), other.store.allocator());
        swap(order, other.order);
        swap(adapter, other.adapter);
        store.swapPools(other.store);
        swap(tree.header.left, other.tree.header.left);
        swap(tree.count, other.tree.count);
        std::swap(tree.path, other.tree.path);
        adoptRoot();
        other.adoptRoot();
    }
    friend void swap(StandardTree& a, StandardTree& b) noexcept(noexcept(a.swap(b))) {
        a.swap(b);
    }

    node_type extract(const_iterator position) {
        Node* removed = unlinkAt(node(position));
        store.sendAway(removed);
        return node_type(removed, store.allocator());
    }
    node_type extract(const key_type& key) {
        LendComparator<Compare> lend(order);
        Node* removed = adapter.removeKey(tree, key);
        if (removed == nullptr) return node_type();
        finishRemoval(removed);
        store.sendAway(removed);
        return node_type(removed, store.allocator());
    }

    // Moves in every entry of `source` whose key this container lacks, node by node: nothing is
    // copied or moved, and iterators into both stay valid (those into moved entries now point
    // into this container). Every container of the same entries, allocator and any rule and
    // comparator has the same nodes.
    template <typename OtherAdapter, typename OtherCompare>
    void merge(StandardTree<OtherAdapter, Traits, OtherCompare, Allocator>& source) {
        using Source = StandardTree<OtherAdapter, Traits, OtherCompare, Allocator>;
        if (static_cast<void*>(&source) == static_cast<void*>(this)) return;
        LendComparator<Compare> lend(order);
        for (auto it = source.begin(); it != source.end();) {
            auto next = std::next(it);
            typename Source::Node* candidate = Source::node(it);
            Spot<Node> spot = adapter.spotFor(tree, keyOf(candidate));
            if (spot.found == nullptr) {
                source.unlinkAt(candidate);
                source.store.sendAway(candidate);
                adapter.attach(tree, spot, candidate);
                store.welcome(candidate);
            }
            it = next;
        }
    }
    template <typename OtherAdapter, typename OtherCompare>
    void merge(StandardTree<OtherAdapter, Traits, OtherCompare, Allocator>&& source) {
        merge(source);
    }

    // Lookups. The non-const ones restructure as the rule says (ruleAdapters.h).
    iterator find(const key_type& key) { return findOf(key); }
    const_iterator find(const key_type& key) const { return findOf(key); }
    template <typename Q, typename = Transparent<Q>>
    iterator find(const Q& key) {
        return findOf(key);
    }
    template <typename Q, typename = Transparent<Q>>
    const_iterator find(const Q& key) const {
        return findOf(key);
    }

    size_type count(const key_type& key) { return containsOf(key) ? 1 : 0; }
    size_type count(const key_type& key) const { return containsOf(key) ? 1 : 0; }
    // Under a transparent comparator several keys may be equivalent to `key`: all are counted.
    template <typename Q, typename = Transparent<Q>>
    size_type count(const Q& key) {
        auto range = rangeOf(key);
        return static_cast<size_type>(std::distance(range.first, range.second));
    }
    template <typename Q, typename = Transparent<Q>>
    size_type count(const Q& key) const {
        auto range = rangeOf(key);
        return static_cast<size_type>(std::distance(range.first, range.second));
    }

#if __cplusplus >= 202002L
    bool contains(const key_type& key) { return containsOf(key); }
    bool contains(const key_type& key) const { return containsOf(key); }
    template <typename Q, typename = Transparent<Q>>
    bool contains(const Q& key) {
        return containsOf(key);
    }
    template <typename Q, typename = Transparent<Q>>
    bool contains(const Q& key) const {
        return containsOf(key);
    }
#endif

    iterator lower_bound(const key_type& key) { return boundOf(key, false); }
    const_iterator lower_bound(const key_type& key) const { return boundOf(key, false); }
    iterator upper_bound(const key_type& key) { return boundOf(key, true); }
    const_iterator upper_bound(const key_type& key) const { return boundOf(key, true); }
    template <typename Q, typename = Transparent<Q>>
    iterator lower_bound(const Q& key) {
        return boundOf(key, false);
    }
    template <typename Q, typename = Transparent<Q>>
    const_iterator lower_bound(const Q& key) const {
        return boundOf(key, false);
    }
    template <typename Q, typename = Transparent<Q>>
    iterator upper_bound(const Q& key) {
        return boundOf(key, true);
    }
    template <typename Q, typename = Transparent<Q>>
    const_iterator upper_bound(const Q& key) const {
        return boundOf(key, true);
    }

    std::pair<iterator, iterator> equal_range(const key_type& key) { return rangeOf(key); }
    std::pair<const_iterator, const_iterator> equal_range(const key_type& key) const {
        return rangeOf(key);
    }
    template <typename Q, typename = Transparent<Q>>
    std::pair<iterator, iterator> equal_range(const Q& key) {
        return rangeOf(key);
    }
    template <typename Q, typename = Transparent<Q>>
    std::pair<const_iterator, const_iterator> equal_range(const Q& key) const {
        return rangeOf(key);
    }

    key_compare key_comp() const { return order; }

    // Comparisons, by entries in order.
    friend bool operator==(const StandardTree& a, const StandardTree& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    }
#if __cplusplus >= 202002L
    friend auto operator<=>(const StandardTree& a, const StandardTree& b) {
        using Result = decltype(threeWay(std::declval<const value_type&>(),
                                         std::declval<const value_type&>()));
        auto x = a.begin();
        auto y = b.begin();
        for (; x != a.end() && y != b.end(); ++x, ++y)
            if (Result entries = threeWay(*x, *y); entries != 0) return entries;
        Result byLength = (x != a.end()) <=> (y != b.end());
        return byLength;
    }
#else
    friend bool operator!=(const StandardTree& a, const StandardTree& b) { return !(a == b); }
    friend bool operator<(const StandardTree& a, const StandardTree& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator>(const StandardTree& a, const StandardTree& b) { return b < a; }
    friend bool operator<=(const StandardTree& a, const StandardTree& b) { return !(b < a); }
    friend bool operator>=(const StandardTree& a, const StandardTree& b) { return !(a < b); }
#endif

    // The top node, null when empty: the shape, for the tests and tools that compare it with
    // another map's (the node's `left`, `right` and `keyOf(node)` lead on).
    const Node* shape_root() const noexcept { return tree.root(); }

    // The first broken invariant of the whole tree, or an empty text (treeCheck.h): search order,
    // size, the links back to each parent, and the heights where the rule keeps them.
    std::string verify() const {
        if (tree.root() != nullptr && tree.root()->parent != &tree.header)
            return "the top does not link back to the header";
        if (tree.count > static_cast<size_type>(std::numeric_limits<int>::max()))
            return "too many entries to check";
        LendComparator<Compare> lend(order);
        return detail::verify<Node, Order>(tree.root(), static_cast<int>(tree.count),
                                           {Adapter::keepsHeight, false});
    }

protected:
    // Inserts the entry made from `args` unless `key` is present; the node is made only when
    // the key is absent.
    template <typename K, typename... Args>
    std::pair<iterator, bool> insertKeyed(const K& key, Args&&... args) {
        LendComparator<Compare> lend(order);
        Spot<Node> spot = adapter.spotFor(tree, key);
        if (spot.found != nullptr) {
            adapter.present(tree, spot.found);
            return {iterator(spot.found), false};
        }
        Node* made = store.make(std::forward<Args>(args)...);
        adapter.attach(tree, spot, made);
        return {iterator(made), true};
    }
    // The same, calling `assign(entry)` on the entry of a key present.
    template <typename K, typename Assign, typename... Args>
    std::pair<iterator, bool> insertOrAssignKeyed(const K& key, Assign assign, Args&&... args) {
        LendComparator<Compare> lend(order);
        Spot<Node> spot = adapter.spotFor(tree, key);
        if (spot.found != nullptr) {
            assign(spot.found->entry);
            adapter.present(tree, spot.found);
            return {iterator(spot.found), false};
        }
        Node* made = store.make(std::forward<Args>(args)...);
        adapter.attach(tree, spot, made);
        return {iterator(made), true};
    }

    template <typename Q>
    iterator findOf(const Q& key) {
        LendComparator<Compare> lend(order);
        Node* found = adapter.find(tree, key);
        return found != nullptr ? iterator(found) : end();
    }
    template <typename Q>
    const_iterator findOf(const Q& key) const {
        LendComparator<Compare> lend(order);
        const Node* found = tree.nodeOf(key);
        return found != nullptr ? const_iterator(found) : end();
    }

private:
    template <typename, typename, typename, typename>
    friend class StandardTree;

    template <typename Q>
    bool containsOf(const Q& key) {
        LendComparator<Compare> lend(order);
        return adapter.contains(tree, key) != nullptr;
    }
    template <typename Q>
    bool containsOf(const Q& key) const {
        LendComparator<Compare> lend(order);
        return tree.nodeOf(key) != nullptr;
    }
    // A bound is read after the lookup of the key has restructured as the rule says; a key
    // present is its own lower bound, and its successor the upper one.
    // (Another type than the key's may be equivalent to several keys, so for it the bound is
    // always found by a descent.)
    template <typename Q>
    iterator boundOf(const Q& key, bool strict) {
        LendComparator<Compare> lend(order);
        Node* found = adapter.contains(tree, key);
        if (std::is_same_v<Q, key_type> && found != nullptr)
            return strict ? iterator(nextOf<Node>(found)) : iterator(found);
        return iterator(boundNode(key, strict));
    }
    template <typename Q>
    const_iterator boundOf(const Q& key, bool strict) const {
        LendComparator<Compare> lend(order);
        return const_iterator(boundNode(key, strict));
    }
    template <typename Q>
    std::pair<iterator, iterator> rangeOf(const Q& key) {
        LendComparator<Compare> lend(order);
        Node* found = adapter.contains(tree, key);
        if constexpr (std::is_same_v<Q, key_type>) {
            if (found != nullptr) return {iterator(found), iterator(nextOf<Node>(found))};
            iterator bound(boundNode(key, false));
            return {bound, bound};
        } else {
            return {iterator(boundNode(key, false)), iterator(boundNode(key, true))};
        }
    }
    template <typename Q>
    std::pair<const_iterator, const_iterator> rangeOf(const Q& key) const {
        LendComparator<Compare> lend(order);
        if constexpr (std::is_same_v<Q, key_type>) {
            const Node* found = tree.nodeOf(key);
            if (found != nullptr)
                return {const_iterator(found),
                        const_iterator(nextOf<Node>(const_cast<Node*>(found)))};
            const_iterator bound(boundNode(key, false));
            return {bound, bound};
        } else {
            return {const_iterator(boundNode(key, false)), const_iterator(boundNode(key, true))};
        }
    }
    // The first node whose key is not before `key` (strict: is after it), or the header. One
    // descent that changes nothing; the comparator must be lent.
    template <typename Q>
    const NodeLinks<Node>* boundNode(const Q& key, bool strict) const {
        SearchKey<Q, Order> sought(key);
        const NodeLinks<Node>* bound = &tree.header;
        for (const Node* node = tree.root(); node != nullptr;) {
            prefetchChildren(node);
            int side = sought.orderAt(node);
            if (side < 0 || (side == 0 && !strict)) {
                bound = node;
                // A key is equivalent to itself alone; another type may be to the nodes on the
                // left too.
                if (side == 0 && std::is_same_v<Q, key_type>) break;
                node = node->left;
            } else {
                node = node->right;
            }
        }
        return bound;
    }

    template <typename Position>
    static Node* node(Position position) {
        return asNode(position.at);
    }

    // Takes `target` out of the tree as the rule removes a node, by the path its parents give.
    Node* unlinkAt(Node* target) {
        Node** link = recordPathTo(tree.top(), target, tree.path);
        Node* removed = adapter.unlinkFound(tree, link);
        finishRemoval(removed);
        return removed;
    }
    void finishRemoval(Node*) {
        --tree.count;
        tree.path.trimFor(static_cast<int>(std::min<size_type>(
            tree.count, static_cast<size_type>(std::numeric_limits<int>::max() - 1))));
    }

    NodeLinks<Node>* leftmost() const {
        Node* node = tree.root();
        if (node == nullptr) return const_cast<NodeLinks<Node>*>(&tree.header);
        while (node->left != nullptr) node = node->left;
        return node;
    }

    // The header's place is this container's: the top's parent link is made to point at it again
    // whenever the tree comes from another container.
    void adoptHeader() { tree.header.parent = nullptr; }
    void adoptRoot() {
        if (tree.root() != nullptr) tree.root()->parent = &tree.header;
    }
    void takeTreeOf(StandardTree& other) noexcept {
        store.takePoolOf(other.store);
        tree.root() = std::exchange(other.tree.root(), nullptr);
        tree.count = std::exchange(other.tree.count, 0);
        tree.path = std::move(other.tree.path);
        adoptRoot();
    }
    bool nodeAllocatorsEqual(const StandardTree& other) const {
        if constexpr (std::allocator_traits<Allocator>::is_always_equal::value)
            return true;
        else
            return store.allocator() == other.store.allocator();
    }

    // Copies the tree of `other` into this empty one, node for node, with `entryOf(entry)` as
    // each new entry's source; walks with a stack of its own, whatever the shape. A copy that
    // throws frees what it made.
    template <typename Source, typename EntryOf>
    void copyShapeOf(Source& other, EntryOf entryOf) {
        using SourceNode = std::conditional_t<std::is_const_v<Source>, const Node, Node>;
        SourceNode* from = other.tree.root();
        if (from == nullptr) return;
        struct Pending {
            SourceNode* from;
            Node* copy;
        };
        std::vector<Pending> pending;
        Node* top = copyNode(*from, entryOf);
        top->parent = &tree.header;
        tree.root() = top;
        try {
            pending.push_back({from, top});
            while (!pending.empty()) {
                Pending at = pending.back();
                pending.pop_back();
                if (at.from->left != nullptr) {
                    at.copy->left = copyNode(*at.from->left, entryOf);
                    at.copy->left->parent = at.copy;
                    pending.push_back({at.from->left, at.copy->left});
                }
                if (at.from->right != nullptr) {
                    at.copy->right = copyNode(*at.from->right, entryOf);
                    at.copy->right->parent = at.copy;
                    pending.push_back({at.from->right, at.copy->right});
                }
            }
        } catch (...) {
            freeAll();
            tree.root() = nullptr;
            throw;
        }
        tree.count = other.tree.count;
    }
    template <typename SourceNode, typename EntryOf>
    Node* copyNode(SourceNode& from, EntryOf& entryOf) {
        Node* copy = store.make(entryOf(from.entry));
        if constexpr (Adapter::keepsHeight) copy->height = from.height;
        return copy;
    }

    // Frees every node, with a stack of its own.
    void freeAll() noexcept {
        Node* node = tree.root();
        // Flattens the tree by rotations into a list along the right links, freeing each node
        // as it leaves the top: no stack, whatever the shape.
        while (node != nullptr) {
            if (node->left != nullptr) {
                Node* lifted = node->left;
                node->left = lifted->right;
                lifted->right = node;
                node = lifted;
            } else {
                Node* next = node->right;
                store.free(node);
                node = next;
            }
        }
        tree.root() = nullptr;
    }

#if __cplusplus >= 202002L
    // The order of two entries by <=>, or by < where they have no <=> (as std::map's <=> does).
    template <typename T>
    static auto threeWay(const T& a, const T& b) {
        if constexpr (std::three_way_comparable<T>) {
            return a <=> b;
        } else {
            if (a < b) return std::weak_ordering::less;
            if (b < a) return std::weak_ordering::greater;
            return std::weak_ordering::equivalent;
        }
    }
#endif

    Compare order;
    NodeStore<Node, Allocator> store;
    Adapter adapter;
    TreeState<Node, Order> tree;
};

// Erases every entry for which `pred(entry)` holds, in one pass; returns how many (erase_if).
template <typename Container, typename Pred>
typename Container::size_type eraseIf(Container& container, Pred& pred) {
    typename Container::size_type before = container.size();
    for (auto it = container.begin(); it != container.end();) {
        if (pred(*it))
            it = container.erase(it);
        else
            ++it;
    }
    return before - container.size();
}

}  // namespace twinscan::detail

#endif
