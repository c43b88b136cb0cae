#ifndef TWINSCAN_TREEPATHS_H
#define TWINSCAN_TREEPATHS_H

// What every binary search tree of the library needs, over any node type with the fields left,
// right, key and value: the descent, the two rotations and the removal splice. A descent records,
// for every node it passes, the link that holds the node (the root pointer, or a parent's left or
// right field); the side it went on to is the one whose field holds the next level's link. Each
// map's rule is then a step over a recorded link, applied bottom-up: the order in which a recursive
// descent would unwind, without a stack frame per level, since the self-adjusting maps can be a
// single path as long as they have entries. The rules live beside this header, one each:
// heightBalance.h (AVL repair), moveToRoot.h (lifting by single rotations) and splaying.h (the
// splay step).
//
// What holds of every operation here: all key comparisons, and every allocation, happen during the
// descent, before the first link changes; the steps afterwards relink nodes and recompute what the
// nodes keep (through an upkeep hook), and never throw. So a call that throws leaves the tree as it
// was.

#include <cassert>
#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "keyOrder.h"
#include "nodePool.h"
#include "restructureCounts.h"

namespace twinscan::detail {

// The side a descent goes on from a node; the rules below are written once for both sides.
enum class Side : unsigned char { left, right };

constexpr Side opposite(Side side) {
    return side == Side::left ? Side::right : Side::left;
}

template <typename Node>
using KeyOf = decltype(std::declval<Node>().key);

// Whether a node type stores the height of its subtree.
template <typename Node, typename = void>
struct NodeKeepsHeight : std::false_type {};
template <typename Node>
struct NodeKeepsHeight<Node, std::void_t<decltype(std::declval<Node&>().height)>> : std::true_type {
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
// (docs/engine-measurements.md).
template <typename Node>
void prefetchChildren(const Node* node) {
#if defined(__GNUC__) && !defined(TWINSCAN_NO_PREFETCH)
    __builtin_prefetch(node->left);
    __builtin_prefetch(node->right);
#else
    (void)node;
#endif
}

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
    // one may be followed by a change), and whatever else the map says changed it. Iterators
    // compare it with what it was when they were made.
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

    // Makes room for one more step after `cursor`, the next free one, and returns where that
    // cursor is now. Only a descent grows the path, before anything has changed.
    Step* grow(Step* cursor) {
        std::size_t used = static_cast<std::size_t>(cursor - steps.data());
        steps.resize(steps.empty() ? 64 : 2 * steps.size());
        return steps.data() + used;
    }

    template <typename N, typename K>
    friend N** descend(N** top, const K& key, TreePath<N>& path);
    template <typename N>
    friend N** descendToSuccessor(N** link, TreePath<N>& path);
};

// Walks down from `*top` toward `key`, recording every step, and returns the link that holds the
// key's node, or the empty link where the key would be. The cursor lives in a local, not behind
// `path`, so that the compiler can keep it in a register at every level.
template <typename Node, typename K>
Node** descend(Node** top, const K& key, TreePath<Node>& path) {
    PathStep<Node>* cursor = path.steps.data();
    PathStep<Node>* limit = cursor + path.steps.size();
    path.changed();
    SearchKey<K, typename Node::Order> sought(key);
    Node** link = top;
    for (Node* node = *link; node != nullptr; node = *link) {
        prefetchChildren(node);
        int order = sought.orderAt(node);
        if (order == 0) break;
        if (cursor == limit) {
            cursor = path.grow(cursor);
            limit = path.steps.data() + path.steps.size();
        }
        Side side = order < 0 ? Side::left : Side::right;
        *cursor++ = {link, side};
        link = &childOn(node, side);
    }
    path.usedEnd = cursor;
    path.stopLink = link;
    return link;
}

// The node holding `key` in the subtree under `current`, or null: a descent that records nothing,
// for the lookups that do not restructure.
template <typename Node, typename K>
Node* findNode(Node* current, const K& key) {
    SearchKey<K, typename Node::Order> sought(key);
    while (current != nullptr) {
        prefetchChildren(current);
        int order = sought.orderAt(current);
        if (order == 0) return current;
        current = order < 0 ? current->left : current->right;
    }
    return nullptr;
}

// Where a search for a key ends, and how deep: the node holding the key (null when absent) and
// the depth of that node, or of the empty place where the key would hang (0: the top). Found by a
// descent that records nothing and changes nothing, for the lookups that restructure in a pass of
// their own from the top (moveToRoot.h).
template <typename Node>
struct SearchEnd {
    Node* found;
    int depth;
};

template <typename Node, typename K>
SearchEnd<Node> searchToEnd(Node* current, const K& key) {
    SearchKey<K, typename Node::Order> sought(key);
    int depth = 0;
    while (current != nullptr) {
        prefetchChildren(current);
        int order = sought.orderAt(current);
        if (order == 0) break;
        current = order < 0 ? current->left : current->right;
        ++depth;
    }
    return {current, depth};
}

// The nodes that a pass down from the top takes off the search path of a node bound for the top
// (the target), on two trees: those smaller than the target, each hung as the right child of the
// one before, and those larger, each hung as the left child of the one before. The two trees
// grow straight in the target's own links, which the pass never reads (it stops above the
// target), its subtrees kept aside; `join` hangs those at the trees' open ends and puts the target
// on top. (So no tree starts in a local, which would keep the open ends out of registers.)
template <typename Node>
class SplitTrees {
public:
    explicit SplitTrees(Node* lifted)
        : target(lifted),
          leftSubtree(lifted->left),
          rightSubtree(lifted->right),
          smallerEnd(&lifted->left),
          largerEnd(&lifted->right) {}
    SplitTrees(const SplitTrees&) = delete;
    SplitTrees& operator=(const SplitTrees&) = delete;

    // Hangs `node`, from which the search goes on to `side`, on the tree of the other side; its
    // child on `side` is the open end now.
    template <Side side>
    void hang(Node* node) {
        Node**& end = side == Side::left ? largerEnd : smallerEnd;
        *end = node;
        end = &childOn<side>(node);
        countLinkWrites(1);
    }

    void join(Node*& top) {
        *smallerEnd = leftSubtree;
        *largerEnd = rightSubtree;
        top = target;
        countLinkWrites(3);
    }

private:
    Node* target;
    Node* leftSubtree;
    Node* rightSubtree;
    Node** smallerEnd;
    Node** largerEnd;
};

// Continues a path from the node at `*link`, which has a right child, down to its in-order
// successor (the leftmost node of the right subtree), and returns the link that holds it.
template <typename Node>
Node** descendToSuccessor(Node** link, TreePath<Node>& path) {
    PathStep<Node>* cursor = path.usedEnd;
    PathStep<Node>* limit = path.steps.data() + path.steps.size();
    Side side = Side::right;
    do {
        if (cursor == limit) {
            cursor = path.grow(cursor);
            limit = path.steps.data() + path.steps.size();
        }
        *cursor++ = {link, side};
        link = &childOn(*link, side);
        side = Side::left;
    } while ((*link)->left != nullptr);
    path.usedEnd = cursor;
    path.stopLink = link;
    return link;
}

// What a map keeps in its nodes besides keys, values and links: nothing, for the splay tree. An
// upkeep recomputes a node's own data from its children (`refresh`), lets a node that takes
// another's place take over that node's data too (`inherit`), and says what a node lifted to the
// top keeps in hand on its way (`Lift`: made for the lifted node, told `lowered<side>` of each
// ancestor it passes, whose child on `side` it was, and `arrived` at the top).
struct LinksOnly {
    template <typename Node>
    void refresh(Node*) const {}

    template <typename Node>
    struct Lift {
        explicit Lift(const Node*) {}
        template <Side side>
        void lowered(Node*) {}
        void arrived(Node*) {}
    };

    template <typename Node>
    void inherit(Node*, const Node*) const {}
};

// The one single rotation: lifts the child of `top` on `side` into top's place and returns it;
// top becomes its child on the other side. The lower node is refreshed before the upper one.
// Only the three links that change are written: two here, and the one the caller stores the lifted
// node in (which the caller counts).
/*
           top                 lifted            (side = left; the mirror image for right)
          /   \               /     \
      lifted   c     ==>      a      top
      /    \                        /   \
     a      b                      b     c
*/
template <typename Node, typename Upkeep>
Node* rotateUp(Node* top, Side side, Upkeep upkeep) {
    Node* lifted = childOn(top, side);
    assert(lifted != nullptr && "a rotation lifts a child that exists");
    childOn(top, side) = childOn(lifted, opposite(side));
    childOn(lifted, opposite(side)) = top;
    countRotations(1);
    countLinkWrites(2);
    upkeep.refresh(top);
    upkeep.refresh(lifted);
    return lifted;
}

// The double rotation: lifts the grandchild of `top` reached by `first` and then the other side,
// two levels, into top's place, and returns it: a rotation at the child first, then at top. (The
// AVL double rotation, and the zig-zag step of splaying.)
/*
            top                          g              (first = left; the mirror image for right)
           /   \                      /     \
       child    d                 child     top
       /   \           ==>        /   \     /   \
      a     g                     a     b   c     d
           / \
          b   c
*/
template <typename Node, typename Upkeep>
Node* rotateGrandchildUp(Node* top, Side first, Upkeep upkeep) {
    childOn(top, first) = rotateUp(childOn(top, first), opposite(first), upkeep);
    countLinkWrites(1);
    return rotateUp(top, first, upkeep);
}

// Hangs a new leaf, made in `nodes`, where the key belongs and returns it, leaving in `path` the
// steps from the top down to the leaf's parent, for the map to repair. Returns null, with nothing
// changed, when the key is present already.
template <typename Node, typename K, typename V>
Node* attachLeaf(Node** top, K&& key, V&& value, TreePath<Node>& path, int& size,
                 NodePool<Node>& nodes) {
    Node** link = descend(top, key, path);
    if (*link != nullptr) return nullptr;
    Node* added = nodes.create(std::forward<K>(key), std::forward<V>(value));
    *link = added;
    countLinkWrites(1);
    ++size;
    return added;
}

// The node holding `key`, or null; leaves in `path` the steps from the top down to its parent
// (or to where the key would hang). Changes nothing.
template <typename Node, typename K>
Node* locate(Node** top, const K& key, TreePath<Node>& path) {
    return *descend(top, key, path);
}

// Search-tree removal. A node with two children is replaced by its in-order successor's node
// (never the predecessor's), which takes over its links and, through the upkeep, its data; the
// successor's own place goes to its right child. Any other node is replaced by its only child, or
// by nothing. The child that moves up is replaced by `replaceChild(child)`. Afterwards `path` holds
// the steps down to the parent of the place that changed, for the map to repair. Keys and values
// never move, so nothing here can throw once the node is found. Returns false, with nothing
// changed, when the key is absent.
/*
          removed                     s             The successor s is the leftmost node of the
          /     \                   /   \           removed node's right subtree: it has no left
         a       r        ==>       a     r         child, its right subtree o takes its place,
                / \                     / \         and s takes the removed node's place and
              ...  z                  ...  z        links. (r itself is s when r has no left
              /                       /             child: then o becomes s's right child.)
             s                       o
              \
               o
*/
template <typename Node, typename K, typename Upkeep, typename ReplaceChild>
bool removeNode(Node** top, const K& key, TreePath<Node>& path, int& size, NodePool<Node>& nodes,
                Upkeep upkeep, ReplaceChild replaceChild) {
    Node** link = descend(top, key, path);
    Node* removed = *link;
    if (removed == nullptr) return false;
    Node** vacated = link;  // the link whose node leaves the tree
    if (removed->left != nullptr && removed->right != nullptr) {
        int removedDepth = path.depth();
        vacated = descendToSuccessor(link, path);
        Node* successor = *vacated;
        Node* orphan = successor->right;
        *vacated = orphan != nullptr ? replaceChild(orphan) : nullptr;
        successor->left = removed->left;
        successor->right = removed->right;
        upkeep.inherit(successor, removed);
        *link = successor;
        countLinkWrites(4);
        // The step below the removed node's level went through its right link, now the
        // successor's.
        if (path.depth() > removedDepth + 1)
            path.at(removedDepth + 1).link = &successor->right;
        else
            path.setStop(&successor->right);
    } else {
        Node* child = removed->left != nullptr ? removed->left : removed->right;
        *vacated = child != nullptr ? replaceChild(child) : nullptr;
        countLinkWrites(1);
    }
    nodes.destroy(removed);
    --size;
    return true;
}

}  // namespace twinscan::detail

#endif
