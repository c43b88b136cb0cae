#ifndef TWINSCAN_TREEPATH_H
#define TWINSCAN_TREEPATH_H

// The recorded path of a descent, over any node type with the fields left, right, key and value,
// and the descents that record it (the rotations are in rotations.h, the leaf's attachment and the
// removal splice in attachAndRemove.h). A descent records,
// for every node it passes, the link that holds the node (the root pointer, or a parent's left or
// right field); the side it went on to is the one whose field holds the next level's link. Each
// map's rule is then a step over a recorded link, applied bottom-up: the order in which a recursive
// descent would unwind, without a stack frame per level, since the self-adjusting maps can be a
// single path as long as they have entries. The rules live in ../rules/, one file each.
//
// What holds of every operation here: all key comparisons, and every allocation, happen during the
// descent, before the first link changes; the steps afterwards relink nodes and recompute what the
// nodes keep (through an upkeep hook), and never throw. So a call that throws leaves the tree as it
// was.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

#include "keyOrder.h"
#include "nodeLinks.h"

namespace twinscan::detail {

// One level of a recorded path: the link that holds a node, and the side the descent went on to.
// (The side is also what the next level's link says, being a field of this node; a rule whose
// next link is in hand compares the two addresses, one that is not reads the side.)
template <typename Node>
struct PathStep {
    Node** link;
    Side side;
};

// The steps from the top of a tree down to where a search stopped, and the link where it stopped
// (holding the node found, or empty). A map keeps one and reuses it, so a search allocates only
// when the tree is deeper than any it has seen. The storage only grows; `depth` steps of it are
// in use.
template <typename Node>
class TreePath {
public:
    using Step = PathStep<Node>;

    TreePath() = default;
    TreePath(const TreePath&) = delete;
    TreePath& operator=(const TreePath&) = delete;
    // A moved-from path holds no storage; what it recorded is gone. Both maps' shapes change.
    TreePath(TreePath&& other) noexcept
        : steps(std::move(other.steps)),
          usedEnd(std::exchange(other.usedEnd, nullptr)),
          stopLink(std::exchange(other.stopLink, nullptr)) {
        ++other.changes;
    }
    TreePath& operator=(TreePath&& other) noexcept {
        steps = std::move(other.steps);
        usedEnd = std::exchange(other.usedEnd, nullptr);
        stopLink = std::exchange(other.stopLink, nullptr);
        other.steps.clear();
        ++changes;
        ++other.changes;
        return *this;
    }

    // How many times the tree may have changed shape: every descent that records a path (each
    // one may be followed by a change), and whatever else the map says changed it. A rule that
    // restructures along a recorded path reaches the links only through a descent, so it is
    // counted there and needs no count of its own. Iterators compare the count with what it was
    // when they were made, and the node at the top with the one there then (treeIterator.h):
    // what lifts a node to the top without recording a path shows there. What the count adds to
    // that is a removal followed by an insertion whose node reuses the old top's memory, and
    // restructuring below the top without a path.
    unsigned long changes = 0;
    void changed() { ++changes; }

    int depth() const { return static_cast<int>(usedEnd - steps.data()); }
    // The recorded steps, [begin(), end()), the top first.
    Step* begin() { return steps.data(); }
    Step* end() { return usedEnd; }

    // Gives the storage back when it is far larger than a tree of `entries` entries can need (no
    // path is longer than the tree has nodes); the next descent grows it again as it goes. Frees
    // only, so it never fails.
    void trimFor(int entries) noexcept {
        std::size_t needed = static_cast<std::size_t>(entries) + 1;
        if (steps.size() > 64 && steps.size() / 8 > needed) release();
    }
    void release() noexcept {
        std::vector<Step>().swap(steps);
        usedEnd = nullptr;
    }
    Step& at(int depth) { return steps[static_cast<std::size_t>(depth)]; }

    // The link where the descent stopped: it holds the node found, or is empty.
    Node** stop() const { return stopLink; }
    void setStop(Node** link) { stopLink = link; }

    // Applies `step(link)` to the recorded links, deepest first, for as long as it says to go on: a
    // step changes the subtree in `link` and returns false once nothing above it can need a
    // change.
    template <typename StepRule>
    void repairBottomUp(StepRule step) {
        // The first step in a local: the steps store links, which the compiler cannot tell from
        // the vector's own pointers, so it would load them again after every step.
        Step* const first = steps.data();
        for (Step* s = usedEnd; s != first;) {
            --s;
            if (!step(*s->link)) return;
        }
    }

private:
    std::vector<Step> steps;  // its size is the capacity; [data, usedEnd) is in use
    Step* usedEnd = nullptr;
    Node** stopLink = nullptr;

    // Records `step` at `cursor`, the next free step, and moves the cursor past it; when the
    // storage is full (`cursor` at `limit`), grows it first and moves both to where they are now.
    // Only a descent grows the path, before anything has changed.
    void push(Step*& cursor, Step*& limit, Step step) {
        if (cursor == limit) {
            cursor = grow(cursor);
            limit = steps.data() + steps.size();
        }
        *cursor++ = step;
    }
    // Doubles the storage (64 steps at first) and returns where `cursor` stands in it now.
    Step* grow(Step* cursor) {
        std::size_t used = static_cast<std::size_t>(cursor - steps.data());
        steps.resize(steps.empty() ? 64 : 2 * steps.size());
        return steps.data() + used;
    }

    template <typename N, typename K, typename O>
    friend N** descend(N** top, const K& key, TreePath<N>& path);
    template <typename N>
    friend N** recordPathTo(N** top, N* node, TreePath<N>& path);
    template <typename N>
    friend N** descendToSuccessor(N** link, TreePath<N>& path);
};

// Walks down from `*top` toward `key`, recording every step, and returns the link that holds the
// key's node, or the empty link where the key would be. The cursor lives in a local, not behind
// `path`, so that the compiler can keep it in a register at every level.
// The descents order keys by the node type's Order, or by an order given (`Order`), for the nodes
// that can move between trees of different orders (../facade/entryNode.h).
template <typename Node, typename K, typename Order = typename Node::Order>
Node** descend(Node** top, const K& key, TreePath<Node>& path) {
    PathStep<Node>* cursor = path.steps.data();
    PathStep<Node>* limit = cursor + path.steps.size();
    path.changed();
    SearchKey<K, Order> sought(key);
    Node** link = top;
    for (Node* node = *link; node != nullptr; node = *link) {
        prefetchChildren(node);
        int order = sought.orderAt(node);
        if (order == 0) break;
        Side side = order < 0 ? Side::left : Side::right;
        path.push(cursor, limit, {link, side});
        link = &childOn(node, side);
    }
    path.usedEnd = cursor;
    path.stopLink = link;
    return link;
}

// The node holding `key` in the subtree under `current`, or null: a descent that records nothing,
// for the lookups that do not restructure.
template <typename Node, typename K, typename Order = typename Node::Order>
Node* findNode(Node* current, const K& key) {
    SearchKey<K, Order> sought(key);
    while (current != nullptr) {
        prefetchChildren(current);
        int order = sought.orderAt(current);
        if (order == 0) return current;
        current = order < 0 ? current->left : current->right;
    }
    return nullptr;
}

// Where a search for a key ends, and how deep: the node holding the key (null when absent), the
// depth of that node, or of the empty place where the key would hang (0: the top), and the sides
// the search went on, a bit a level (NotedSides). Found by a descent that records nothing in
// memory and changes nothing, for the lookups that restructure in a pass of their own from the top
// (../rules/moveToRoot.h). Always inlined into the lookup, as descendNoting below is, and for the
// same reason. Without the children's prefetch that the other descents issue: measured on the
// move-to-root tree, whose lookups alone take this descent, it cost more than it saved on the
// workloads where that tree is used, twinscan's comparison of documents among them, and paid only
// on uniform lookups over large trees (docs/engine-measurements.md).
template <typename Node>
struct SearchEnd {
    Node* found;
    int depth;
    std::uint64_t sides;
};

template <typename Node, typename K, typename Order = typename Node::Order>
[[gnu::always_inline]] inline SearchEnd<Node> searchToEnd(Node* current, const K& key) {
    SearchKey<K, Order> sought(key);
    int depth = 0;
    std::uint64_t sides = 0;
    // The bit of the level; it leaves the word after 64 levels, which are all that is noted (a
    // pass over more compares instead: passSides).
    std::uint64_t bit = 1;
    while (current != nullptr) {
        int order = sought.orderAt(current);
        if (order == 0) break;
        bool right = order > 0;
        sides |= right ? bit : 0;
        bit <<= 1;
        current = right ? current->right : current->left;
        ++depth;
    }
    return {current, depth, sides};
}

// How a pass down from the top learns the side of each level it restructures, the top's first:
// from the bits that its search noted (`NotedSides`), for paths of up to 64 levels, or else by
// comparing the key again (`ComparedSides`). The noted sides are in a register before the pass
// starts, so that a level's branch on its side is settled at once, instead of after the loads of
// the node's key and the comparison; a pass that compares must check that it follows the
// search's path (`follow`, `arrive`), since a comparison that is not a function of its keys can
// send it elsewhere (stopOnChangedOrder).
class NotedSides {
public:
    explicit NotedSides(std::uint64_t noted) : bits(noted) {}
    template <typename Node>
    Side at(const Node*) {
        Side side = (bits & 1) != 0 ? Side::right : Side::left;
        bits >>= 1;
        return side;
    }
    template <typename Node>
    void follow(const Node*) const {}
    template <typename Node>
    void arrive(const Node*, const Node*) const {}

private:
    std::uint64_t bits;
};

// Stops the program when a pass down from the top has not followed the search it repeats: the
// comparison gave another order for the same keys the second time, which a comparison must never
// do. The pass has relinked the nodes it went through by then, so there is no map left to return
// to; going on would hang the split trees around the wrong node and close a cycle.
[[noreturn]] inline void stopOnChangedOrder() {
    std::fputs(
        "twinscan: a key compared differently the second time; a map's comparison must give "
        "the same order for the same keys\n",
        stderr);
    std::abort();
}

// The sides from comparing the key again, with the checks that the pass follows the search.
template <typename Sought>
class ComparedSides {
public:
    explicit ComparedSides(const Sought& key) : sought(key) {}
    template <typename Node>
    Side at(const Node* node) const {
        static_assert(noexcept(sought.orderAt(node)), "the pass down compares without throwing");
        return sought.orderAt(node) < 0 ? Side::left : Side::right;
    }
    // The node the pass goes on to, which a changed order can leave empty.
    template <typename Node>
    void follow(const Node* node) const {
        if (node == nullptr) stopOnChangedOrder();
    }
    // The node the pass ends at, which must be the one the search reached.
    template <typename Node>
    void arrive(const Node* node, const Node* target) const {
        if (node != target) stopOnChangedOrder();
    }

private:
    const Sought& sought;
};

// Runs `pass(sides)` with the sides that a search of `depth` levels noted in `bits`, or, past 64
// levels, with the comparison of `sought`.
template <typename Sought, typename Pass>
void passSides(int depth, std::uint64_t bits, const Sought& sought, Pass pass) {
    if (depth <= 64)
        pass(NotedSides(bits));
    else
        pass(ComparedSides<Sought>(sought));
}

// Continues a path from the node at `*link`, which has a right child, down to its in-order
// successor (the leftmost node of the right subtree), and returns the link that holds it.
template <typename Node>
Node** descendToSuccessor(Node** link, TreePath<Node>& path) {
    PathStep<Node>* cursor = path.usedEnd;
    PathStep<Node>* limit = path.steps.data() + path.steps.size();
    Side side = Side::right;
    do {
        path.push(cursor, limit, {link, side});
        link = &childOn(*link, side);
        side = Side::left;
    } while ((*link)->left != nullptr);
    path.usedEnd = cursor;
    path.stopLink = link;
    return link;
}

// Records the path from the top down to `node`, as a descent to its key would, without comparing
// keys: for the trees whose nodes keep their parent (nodeLinks.h), climbing from the node to the
// top, `*top`. Returns the link that holds the node. May throw std::bad_alloc, before anything
// changes, when the path is longer than any recorded before.
template <typename Node>
Node** recordPathTo(Node** top, Node* node, TreePath<Node>& path) {
    static_assert(NodeKeepsParent<Node>::value, "a path is found from below through parents");
    std::size_t depth = 0;
    for (const Node* at = node; at != *top; at = static_cast<const Node*>(at->parent)) ++depth;
    while (path.steps.size() < depth) path.grow(path.steps.data() + path.steps.size());
    path.changed();
    PathStep<Node>* steps = path.steps.data();
    const Node* child = node;
    for (std::size_t level = depth; level-- > 0;) {
        const Node* parent = static_cast<const Node*>(child->parent);
        steps[level].side = parent->left == child ? Side::left : Side::right;
        child = parent;
    }
    Node** link = top;
    for (std::size_t level = 0; level < depth; ++level) {
        steps[level].link = link;
        link = &childOn(*link, steps[level].side);
    }
    path.usedEnd = steps + depth;
    path.stopLink = link;
    return link;
}

// The nodes a descent passed, the top first, each with the side the descent went on from it: for
// the restructurings bottom-up that need only the nodes and their sides, not the links that hold
// them (the bottom-up splay and semi-splay of the splaying maps' lookups). A level is one word:
// the node's address with the side in its lowest bit (1: right), which a node's alignment leaves
// free. So a level of the descent costs one store, which cannot be taken for a node's field (a
// recorded side byte can, and makes the compiler load the node's children again); the trail
// grows as TreePath does, and only in a descent, before anything changes.
template <typename Node>
class NodeTrail {
public:
    static_assert(alignof(Node) >= 2, "a node's lowest address bit is free for the side");

    NodeTrail() = default;
    NodeTrail(const NodeTrail&) = delete;
    NodeTrail& operator=(const NodeTrail&) = delete;

    int depth() const { return static_cast<int>(usedEnd - marks.data()); }
    Node* nodeAt(int level) const { return nodeOf(marks[static_cast<std::size_t>(level)]); }
    Side sideAt(int level) const { return sideOf(marks[static_cast<std::size_t>(level)]); }
    // The recorded levels, depth() of them from here, the top first, each to be read by nodeOf
    // and sideOf (or nodeOn and wentRight).
    const std::uintptr_t* begin() const { return marks.data(); }

    static Node* nodeOf(std::uintptr_t mark) {
        return reinterpret_cast<Node*>(mark & ~std::uintptr_t{1});
    }
    static Side sideOf(std::uintptr_t mark) { return (mark & 1) != 0 ? Side::right : Side::left; }
    // The node of a level whose side is known: the address less the side's bit, which a field's
    // offset absorbs.
    template <Side side>
    static Node* nodeOn(std::uintptr_t mark) {
        return reinterpret_cast<Node*>(mark - (side == Side::right ? 1 : 0));
    }
    static bool wentRight(std::uintptr_t mark) { return (mark & 1) != 0; }

    // Gives the storage back when it is far larger than a tree of `entries` entries can need, as
    // TreePath::trimFor does. Frees only, so it never fails.
    void trimFor(int entries) noexcept {
        std::size_t needed = static_cast<std::size_t>(entries) + 1;
        if (marks.size() > 64 && marks.size() / 8 > needed) release();
    }
    void release() noexcept {
        std::vector<std::uintptr_t>().swap(marks);
        usedEnd = nullptr;
    }

private:
    std::vector<std::uintptr_t> marks;  // its size is the capacity; [data, usedEnd) is in use
    std::uintptr_t* usedEnd = nullptr;

    // Doubles the storage (64 levels at first) and moves `cursor` and `limit` to where they stand
    // in it now.
    void grow(std::uintptr_t*& cursor, std::uintptr_t*& limit) {
        std::size_t used = static_cast<std::size_t>(cursor - marks.data());
        marks.resize(marks.empty() ? 64 : 2 * marks.size());
        cursor = marks.data() + used;
        limit = marks.data() + marks.size();
    }

    template <typename N, typename K, typename O>
    friend N* descendNoting(N* top, const K& key, NodeTrail<N>& trail);
};

// Walks down from `top` toward `key`, noting every node passed and its side in `trail`, and
// returns the key's node, or null when the key is absent (the trail then ends at the last node
// reached). Changes nothing; may throw std::bad_alloc, or what the comparison throws, before
// anything changes. The children are read once, for the prefetch and the next level. Always
// inlined, into the lookup that calls it: as a call of its own, its saving and restoring of
// registers cost as much as two levels.
template <typename Node, typename K, typename Order = typename Node::Order>
[[gnu::always_inline]] inline Node* descendNoting(Node* top, const K& key, NodeTrail<Node>& trail) {
    std::uintptr_t* cursor = trail.marks.data();
    std::uintptr_t* limit = cursor + trail.marks.size();
    SearchKey<K, Order> sought(key);
    Node* node = top;
    while (node != nullptr) {
        Node* left = node->left;
        Node* right = node->right;
        prefetchChildren(node);
        int order = sought.orderAt(node);
        if (order == 0) break;
        if (cursor == limit) trail.grow(cursor, limit);
        bool goRight = order > 0;
        *cursor++ = reinterpret_cast<std::uintptr_t>(node) + static_cast<std::uintptr_t>(goRight);
        node = goRight ? right : left;
    }
    trail.usedEnd = cursor;
    return node;
}

// The node holding `key`, or null; leaves in `path` the steps from the top down to its parent
// (or to where the key would hang). Changes nothing.
template <typename Node, typename K, typename Order = typename Node::Order>
Node* locate(Node** top, const K& key, TreePath<Node>& path) {
    return *descend<Node, K, Order>(top, key, path);
}

}  // namespace twinscan::detail

#endif
