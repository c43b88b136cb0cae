#ifndef TWINSCAN_TREEMAP_H
#define TWINSCAN_TREEMAP_H

// What every map of the library has, written once: the root, the size, the node pool, the recorded
// path, the size and emptiness queries, the smallest and largest keys, the four traversals, the
// teardown, the moves and the whole-tree check (treeCheck.h). A map derives from it and adds only
// its rule: how it inserts, searches, removes and what a search does to the shape.
//
// The root is held in one way only: every operation works through its link, `&root`, which the
// descent records as the first step of the path. A map reads it through `top()`, and writes
// through `rootForChange()`, which counts a change of shape: every restructuring either records a
// path (which counts one, treePath.h) or starts from the root link taken that way, so none can
// leave the iterators (treeIterator.h) unaware that the shape they hold may be gone.

#include <iterator>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "../../BST.h"
#include "nodePool.h"
#include "treeCheck.h"
#include "treeIterator.h"
#include "treePath.h"
#include "attachAndRemove.h"
#include "treeWalks.h"

namespace twinscan::detail {

// The interface as every map of the library implements it, with the check of its whole tree: so a
// test, a model or a fuzzer holding any of the maps through the interface can check it.
template <typename K, typename V>
class CheckedMap : public BST<K, V> {
public:
    // The first invariant of the whole tree that does not hold, or an empty text: search order,
    // the size, every node reached once, and what the map's rule keeps in its nodes (exact heights
    // in the maps that store them; AVL balance in AVLTree, the one map that promises it).
    virtual std::string verify() const = 0;
};

// `emptyMaxText` and `emptyMinText` are the map's own texts for getMax and getMin on an empty map;
// `balanced` says whether the map promises AVL balance of every node (its whole-tree check then
// checks it).
template <typename K, typename V, typename Node, const char* emptyMaxText, const char* emptyMinText,
          bool balanced = false>
class TreeMap : public CheckedMap<K, V> {
protected:
    // A lookup by another type than the key type, for a transparent order.
    template <typename Q>
    using Heterogeneous =
        std::enable_if_t<Node::Order::transparent && !std::is_same_v<std::decay_t<Q>, K>>;

public:
    ~TreeMap() override { traverseAndDelete(root); }
    TreeMap(const TreeMap&) = delete;
    TreeMap& operator=(const TreeMap&) = delete;

    std::string verify() const final {
        return detail::verify(root, size, {NodeKeepsHeight<Node>::value, balanced});
    }

    int getSize() override { return size; }
    bool isEmpty() override { return size == 0; }
    int getSize() const { return size; }
    bool isEmpty() const { return size == 0; }
    K getMax() override {
        if (isEmpty()) throw std::runtime_error(emptyMaxText);
        return getMaxInSubtree(root);
    }
    K getMin() override {
        if (isEmpty()) throw std::runtime_error(emptyMinText);
        return getMinInSubtree(root);
    }
    Queue<Pair<K, V>>* getPreOrder() override {
        return filledQueue<K, V>(size, [this](auto* it) { buildPreOrder(root, it); });
    }
    Queue<Pair<K, V>>* getInOrder() override {
        return filledQueue<K, V>(size, [this](auto* it) { buildInOrder(root, it); });
    }
    Queue<Pair<K, V>>* getPostOrder() override {
        return filledQueue<K, V>(size, [this](auto* it) { buildPostOrder(root, it); });
    }
    Queue<Pair<K, V>>* getLevelOrder() override {
        return filledQueue<K, V>(size, [this](auto* it) { appendLevelOrder(root, it); });
    }

    // Iteration in ascending key order, and in descending order from rbegin() to rend()
    // (iterators dereference to an entry with `first`, the key, and `second`, the value; see
    // treeIterator.h for when they stay valid). Iterating changes no shape, in any map, and a full
    // pass either way is O(n): end() and rend() hold no path, so a loop's test against them costs
    // O(1), as does a dereference.
    using iterator = TreeIterator<Node, false>;
    using const_iterator = TreeIterator<Node, true>;
    using reverse_iterator = TreeIterator<Node, false, true>;
    using const_reverse_iterator = TreeIterator<Node, true, true>;

    iterator begin() { return at<false>(pathToExtreme(root, Side::left)); }
    iterator end() { return at<false>({}); }
    const_iterator begin() const { return at<true>(pathToExtreme(root, Side::left)); }
    const_iterator end() const { return at<true>({}); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return at<false, true>(pathToExtreme(root, Side::right)); }
    reverse_iterator rend() { return at<false, true>({}); }
    const_reverse_iterator rbegin() const {
        return at<true, true>(pathToExtreme(root, Side::right));
    }
    const_reverse_iterator rend() const { return at<true, true>({}); }
    const_reverse_iterator crbegin() const { return rbegin(); }
    const_reverse_iterator crend() const { return rend(); }

    // The first entry whose key is not before `key` (lowerBound) or is after it (upperBound), or
    // end(). One descent, O(height); neither changes the shape, in any map. With a transparent
    // order, `key` may be of another type than the keys (a std::string_view for std::string keys
    // ordered by std::less<>), compared with them without a copy; so in visitRange and tryFind.
    iterator lowerBound(const K& key) { return lowerBoundOf(key); }
    iterator upperBound(const K& key) { return upperBoundOf(key); }
    const_iterator lowerBound(const K& key) const { return lowerBoundOf(key); }
    const_iterator upperBound(const K& key) const { return upperBoundOf(key); }
    template <typename Q, typename = Heterogeneous<Q>>
    iterator lowerBound(const Q& key) {
        return lowerBoundOf(key);
    }
    template <typename Q, typename = Heterogeneous<Q>>
    iterator upperBound(const Q& key) {
        return upperBoundOf(key);
    }
    template <typename Q, typename = Heterogeneous<Q>>
    const_iterator lowerBound(const Q& key) const {
        return lowerBoundOf(key);
    }
    template <typename Q, typename = Heterogeneous<Q>>
    const_iterator upperBound(const Q& key) const {
        return upperBoundOf(key);
    }

    // Calls `visit(key, value)` for every entry with a key in [low, high), in ascending order:
    // O(height + k) for k entries visited. Changes no shape. A `visit` that changes the map's
    // shape (an insertion or removal, or a lookup that restructures) stops the program with a
    // message, in every build: the walk's path would lead through moved or freed nodes.
    template <typename Visit>
    void visitRange(const K& low, const K& high, Visit visit) const {
        visitRangeOf(low, high, visit);
    }
    template <typename Q, typename Visit, typename = Heterogeneous<Q>>
    void visitRange(const Q& low, const Q& high, Visit visit) const {
        visitRangeOf(low, high, visit);
    }

    // The value stored for `key`, or null when there is none: no exception and no copy. A hit is
    // a lookup as find makes it, restructuring a self-adjusting map as find does; a miss changes
    // nothing (except in a map whose rule says otherwise: the top-down splay tree splays a miss, as
    // its contains does). The pointer stays valid until the entry is removed.
    V* tryFind(const K& key) { return tryFindOf(key); }
    template <typename Q, typename = Heterogeneous<Q>>
    V* tryFind(const Q& key) {
        return tryFindOf(key);
    }

    // Stores `value` for `key` with one descent (two in the top-down splay tree): as insert does
    // for a new key (returns true), and for a present one as update does (returns false). A call
    // that throws changes nothing.
    bool insertOrAssign(K key, V value) {
        return insertOrAssignEntry(std::move(key), std::move(value));
    }

    // Removes every entry, and gives back every block and the path's storage.
    void clear() noexcept {
        traverseAndDelete(root);
        root = nullptr;
        size = 0;
        path.release();
        path.changed();
    }

    // Gives back to the heap what the map holds beyond its entries: every block of the node pool
    // that holds no node, and the recorded path's storage. (Removals do this by themselves once
    // most of the pool is free, and a map that becomes empty keeps nothing.) Changes no entry and
    // no shape; never throws.
    void shrink() noexcept {
        nodes.shrink();
        path.release();
    }

protected:
    TreeMap() = default;
    // Moves as BST.h says; the nodes' blocks and the path's storage go with the tree.
    TreeMap(TreeMap&& other) noexcept
        : size(std::exchange(other.size, 0)),
          nodes(std::move(other.nodes)),
          path(std::move(other.path)),
          root(std::exchange(other.root, nullptr)) {}
    TreeMap& operator=(TreeMap&& other) noexcept {
        if (this == &other) return *this;
        traverseAndDelete(root);
        size = std::exchange(other.size, 0);
        root = std::exchange(other.root, nullptr);
        nodes = std::move(other.nodes);
        path = std::move(other.path);
        return *this;
    }

    // The steps that begin every map's operations, each through `&root`. Each throws `missing` (or
    // `present`) before anything changes; otherwise `path` holds the descent for the map's rule.
    // The node holding `key`, with the path down to its parent.
    Node* locateOrThrow(const K& key, const char* missing) {
        Node* found = locate(&root, key, path);
        if (found == nullptr) throw std::runtime_error(missing);
        return found;
    }
    // A new leaf for the key, with the path down to its parent.
    Node* attachOrThrow(K&& key, V&& value, const char* present) {
        Node* added = attachLeaf(&root, std::move(key), std::move(value), path, size, nodes);
        if (added == nullptr) throw std::runtime_error(present);
        return added;
    }
    // The key's node removed (removeNode), then `repair()` along the path down to the parent of
    // what changed; then the pool and the path give back what the smaller tree no longer needs.
    template <typename Upkeep, typename ReplaceChild, typename Repair>
    void removeOrThrow(const K& key, const char* missing, Upkeep upkeep, ReplaceChild replaceChild,
                       Repair repair) {
        if (!removeNode(&root, key, path, size, nodes, upkeep, replaceChild))
            throw std::runtime_error(missing);
        repair();
        nodes.shrinkIfSparse();
        path.trimFor(size);
    }

    // The key at the top, for the maps that say which key their last operation lifted there.
    K rootKeyOrThrow(const char* empty) const {
        if (root == nullptr) throw std::runtime_error(empty);
        return root->key;
    }

    // The rule's hooks for the operations written here once. `beforeLookup` is what tryFind does
    // first, as find does; `afterAccess` is what a successful search does along `path`,
    // `afterMiss` what a search that missed does there; `afterAttach` what an insertion does once
    // its leaf hangs at the end of `path`; `beforeAssign` and `beforeAttach` what insertOrAssign
    // does once its descent has found the key present or absent, before it changes anything. By
    // default a search changes nothing.
    virtual void beforeLookup() {}
    virtual void afterAccess(const Node* /*found*/) {}
    virtual void afterMiss() {}
    virtual void afterAttach(const Node* /*added*/) {}
    // insertOrAssign's work, in one descent; a map whose rule cannot say the key is present
    // before it restructures does it its own way.
    virtual bool insertOrAssignEntry(K&& key, V&& value) {
        Node** link = descend(&root, key, path);
        if (*link != nullptr) {
            beforeAssign();
            (*link)->value = std::move(value);
            afterAccess(*link);
            return false;
        }
        beforeAttach();
        afterAttach(hangLeaf(link, std::move(key), std::move(value), size, nodes));
        return true;
    }

    virtual void beforeAssign() {}
    virtual void beforeAttach() {}

    K getMaxInSubtree(Node* current) { return rightmostKey(current); }
    K getMinInSubtree(Node* current) { return leftmostKey(current); }
    void buildPreOrder(Node* current, Queue<Pair<K, V>>* it) { appendPreOrder(current, it); }
    void buildInOrder(Node* current, Queue<Pair<K, V>>* it) { appendInOrder(current, it); }
    void buildPostOrder(Node* current, Queue<Pair<K, V>>* it) { appendPostOrder(current, it); }
    void traverseAndDelete(Node* current) { deleteSubtree(current, nodes); }

    // What the lookups above do, for the key type or another that the order compares with it.
    template <typename Q>
    iterator lowerBoundOf(const Q& key) {
        return at<false>(pathToBound(root, key, false));
    }
    template <typename Q>
    iterator upperBoundOf(const Q& key) {
        return at<false>(pathToBound(root, key, true));
    }
    template <typename Q>
    const_iterator lowerBoundOf(const Q& key) const {
        return at<true>(pathToBound(root, key, false));
    }
    template <typename Q>
    const_iterator upperBoundOf(const Q& key) const {
        return at<true>(pathToBound(root, key, true));
    }
    template <typename Q, typename Visit>
    void visitRangeOf(const Q& low, const Q& high, Visit& visit) const {
        const unsigned long changesBefore = path.changes;
        const Node* const topBefore = root;
        for (const_iterator it = lowerBoundOf(low); it != end(); ++it) {
            auto entry = *it;
            if (!(Node::Order::compare(entry.first, high) < 0)) break;
            visit(entry.first, entry.second);
            stopOnMisuse(path.changes != changesBefore || root != topBefore,
                         "twinscan: visitRange's visit changed the shape of the map it visits\n");
        }
    }
    template <typename Q>
    V* tryFindOf(const Q& key) {
        beforeLookup();
        Node* found = locate(&root, key, path);
        if (found == nullptr) {
            afterMiss();
            return nullptr;
        }
        afterAccess(found);
        return &found->value;
    }

    template <bool constant, bool reversed = false>
    TreeIterator<Node, constant, reversed> at(std::vector<Node*> ancestors) const {
        return iteratorAt<Node, constant, reversed>(&root, &path.changes, std::move(ancestors));
    }

    // The top of the tree, to read; and its link, to change the tree from the top, which counts a
    // change of shape (see above).
    Node* top() const { return root; }
    Node*& rootForChange() {
        path.changed();
        return root;
    }

    int size = 0;
    NodePool<Node> nodes;  // where every node of the map lives
    TreePath<Node> path;   // the scratch space of every descent that restructures

private:
    Node* root = nullptr;
};

}  // namespace twinscan::detail

#endif
