#ifndef TWINSCAN_SPLAYINGMAP_H
#define TWINSCAN_SPLAYINGMAP_H

// What the bottom-up splaying maps share: the operations of the interface, written once over a
// rule that says, after each successful access, whether to restructure and how. Every access
// descends once, recording its path (treePath.h); the rule then gets the depth of the node that
// the access would splay and, if it says so, restructures the path up from that node. The
// lookups (find, update, contains) note only the nodes and their sides, a word a level
// (NodeTrail), which is all a restructuring from below needs on nodes without parents; the
// insertions and removals record the links that their splicing needs. (A second
// pass from the top, as the move-to-root tree's lookups make, would execute fewer instructions,
// but a bottom-up splay step must pair the levels from below, and splaying from the top by
// those pairs branches on every level's side: on search paths, whose sides the processor cannot
// predict, that took more time than recording the path.)
//
// Which node an access splays:
//  - insert: the new leaf;
//  - contains, find, update of a key present: its node;
//  - contains of a key absent: the last node the search reached (a miss restructures, as the
//    textbook's splaying does; contains does not fail);
//  - remove: the parent of the place that the removal changed (Sleator and Tarjan 1985, section 4,
//    bottom-up deletion: the node is unlinked as in a plain search tree, its in-order successor
//    taking its place when it has two children, and then the parent of the node that physically
//    left its place is splayed).
// getMin, getMax, getSize, getHeight and the traversals splay nothing.
//
// A call that throws leaves the map as it was (BST.h), its rule's state included: the rule is asked
// only once a call has succeeded as far as its entries go.
//
// getHeight walks the whole tree, O(n): a stored height would cost every rotation the heights of
// the three subtrees it moves, memory that splaying otherwise never reads.

#include <stdexcept>
#include <utility>

#include "errorTexts.h"
#include "keyOrder.h"
#include "treeMap.h"
#include "treePath.h"
#include "rotations.h"
#include "treeWalks.h"

namespace twinscan::detail {

// The rule of classic splaying: every access restructures, by `How`.
template <typename How>
struct EveryAccess {
    using Restructure = How;
    bool splaysAt(int) { return true; }
};

// `Rule` offers `splaysAt(depth)`, asked once per successful call with the depth of the node the
// call would splay (and free to count or draw on it), and `Rule::Restructure::from(path, depth)`.
// A call that the rule does not splay is a plain search-tree operation: a lookup changes nothing,
// an insertion leaves its leaf where it hangs, a removal only unlinks.
template <typename K, typename V, typename Rule, const errorText::MapTexts& texts,
          typename Compare = std::less<K>>
class SplayingMap
    : public TreeMap<K, V, LinkNode<K, V, KeyOrder<K, Compare>>, texts.getMax, texts.getMin> {
public:
    int getHeight() override { return measureHeight(this->top()); }

    void insert(K key, V value) override {
        this->attachOrThrow(std::move(key), std::move(value), texts.insert);
        restructureFrom(this->path.depth());
    }
    // find and update read or replace the value before anything moves, so a value whose copy or
    // assignment throws leaves the shape as it was.
    void update(K key, V value) override {
        Node* found = lookUpOrThrow(key, texts.update);
        found->value = std::move(value);
        restructureAlongTrail(trail.depth(), found);
    }
    V find(K key) override {
        Node* found = lookUpOrThrow(key, texts.find);
        V value = copyOfValue(found->value);
        restructureAlongTrail(trail.depth(), found);
        return value;
    }
    bool contains(K key) override {
        Node* found = descendNoting(this->top(), key, trail);
        int depth = trail.depth();
        if (found != nullptr || depth == 0)
            restructureAlongTrail(depth, found);
        else
            restructureAlongTrail(depth - 1, trail.nodeAt(depth - 1));
        return found != nullptr;
    }
    void remove(K key) override {
        this->removeOrThrow(
            key, texts.remove, LinksOnly{}, [](Node* child) { return child; },
            [this] {
                int depth = this->path.depth();
                restructureFrom(depth == 0 ? 0 : depth - 1);
                trail.trimFor(this->size);
            });
    }
    // As every map's (treeMap.h), and the lookups' trail given back too.
    void clear() noexcept {
        Base::clear();
        trail.release();
    }
    void shrink() noexcept {
        Base::shrink();
        trail.release();
    }

    // The key at the top of the tree. Throws on an empty map.
    K getRootKey() { return this->rootKeyOrThrow(texts.rootKey); }

protected:
    using Node = LinkNode<K, V, KeyOrder<K, Compare>>;
    using Base = TreeMap<K, V, Node, texts.getMax, texts.getMin>;

    SplayingMap() = default;
    explicit SplayingMap(Rule r) : rule(std::move(r)) {}
    // Moves as BST.h says: the tree moves, and both maps keep the rule as it stands.
    SplayingMap(SplayingMap&& other) noexcept : Base(std::move(other)), rule(other.rule) {}
    SplayingMap& operator=(SplayingMap&& other) noexcept {
        if (this != &other) {
            Base::operator=(std::move(other));
            rule = other.rule;
        }
        return *this;
    }

    // The rule's hooks for the operations every map shares (treeMap.h): a hit and an insertion
    // restructure from their node, as find and insert do.
    void afterAccess(const Node*) override { restructureFrom(this->path.depth()); }
    void afterAttach(const Node*) override { restructureFrom(this->path.depth()); }

    Rule rule;

private:
    // The nodes and sides of the last lookup's descent (find, update, contains): the
    // restructuring bottom-up needs no more, and noting them costs a store a level (treePath.h).
    // Insertions and removals record the links (`path`), which their splicing needs.
    NodeTrail<Node> trail;

    // The node holding `key`, with the trail down to its parent; throws `missing` when the key is
    // absent, before anything changes. Always inlined into find and update, as the descent is
    // (treePath.h): left to itself the compiler calls it out of line once the descent prefetches,
    // which costs more in a small tree than the prefetch saves.
    [[gnu::always_inline]] Node* lookUpOrThrow(const K& key, const char* missing) {
        Node* found = descendNoting(this->top(), key, trail);
        if (found == nullptr) throw std::runtime_error(missing);
        return found;
    }
    // Asks the rule about the node at `depth` on the recorded path (0: the top, where nothing
    // moves), and restructures if it says so.
    void restructureFrom(int depth) {
        if (rule.splaysAt(depth)) Rule::Restructure::from(this->path, depth);
    }
    // The same for `node`, at `depth` on the lookups' trail. The root's link is taken for a
    // change only when the rule restructures, which is what counts the change (treeMap.h).
    void restructureAlongTrail(int depth, Node* node) {
        if (rule.splaysAt(depth) && depth > 0)
            Rule::Restructure::alongTrail(this->rootForChange(), trail, depth, node);
    }
};

}  // namespace twinscan::detail

#endif
