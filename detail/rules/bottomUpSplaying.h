#ifndef TWINSCAN_BOTTOMUPSPLAYING_H
#define TWINSCAN_BOTTOMUPSPLAYING_H

// The splay step, bottom-up (classic splaying): the node that a recorded path leads to climbs two
// levels at a time, by a zig-zig or a zig-zag step at each grandparent, and by one single rotation
// (zig) at the top when it has become the top's child. The zig-zig step rotates at the grandparent
// first and then at the parent, which is what halves the depth of the nodes along the path and
// distinguishes splaying from moving to the root by single rotations.
/*
    zig-zig (x on the left of p, p on the left of g):     zig-zag (x on the right of p, p on the
                                                          left of g):
              g                  x                               g                  x
             / \                / \                             / \               /   \
            p   d              a   p                           p   d             p     g
           / \        ==>         / \                         / \       ==>     / \   / \
          x   c                  b   g                       a   x             a   b c   d
         / \                        / \                         / \
        a   b                      c   d                       b   c
*/

#include <cassert>

#include "../core/nodeLinks.h"
#include "../core/treePath.h"
#include "../core/rotations.h"

namespace twinscan::detail {

// Zig-zig: lifts the grandchild of `top` reached by `side` twice, rotating at top first and then at
// the node that came up.
template <typename Node, typename Upkeep>
Node* zigZig(Node* top, Side side, Upkeep upkeep) {
    assert(childOn(top, side) != nullptr && childOn(childOn(top, side), side) != nullptr &&
           "a zig-zig step lifts a grandchild that exists");
    return rotateUp(rotateUp(top, side, upkeep), side, upkeep);
}

// Splaying is written twice, on purpose, with the same shapes: `splayToTop` takes each step as a
// call, so that SplayTree's insertion can splay by the rotations its contract names (zig, zig-zig
// and zig-zag, one call each, with their assertions); `splayFromDepth`, below, fuses the steps for
// the maps whose rules only need the shape, and is the one that time is spent in. A test splays
// every depth of random trees both ways and compares the trees.

// Splays the node that `path` leads to up to the top: from below, `twoLevels(grandparent, first,
// second)` at each grandparent, and `oneLevel(top, side)` at the top when the node has become its
// child (an odd depth). Each returns the new top of the subtree it changed.
template <typename Node, typename TwoLevels, typename OneLevel>
void splayToTop(TreePath<Node>& path, TwoLevels twoLevels, OneLevel oneLevel) {
    PathStep<Node>* const steps = path.begin();
    int depth = path.depth();
    for (; depth >= 2; depth -= 2) {
        Node** toGrandparent = steps[depth - 2].link;
        *toGrandparent = twoLevels(*toGrandparent, steps[depth - 2].side, steps[depth - 1].side);
        countLinkWrites(1);
    }
    if (depth == 1) {
        *steps[0].link = oneLevel(*steps[0].link, steps[0].side);
        countLinkWrites(1);
    }
}

// The same splaying for the node that the first `depth` steps of `path` lead to (at most all of
// them): the node a search found or added, or, with one step fewer, the last node it reached (its
// miss) or the parent of what a removal changed. Only links change; the steps' own links stay
// valid, as every one of them is held by a node above the part that moves.
//
// The steps are fused, as moveToRoot's rotations are: the splayed node x stays in hand from one
// step to the next, each step reads its parent and grandparent from their links and writes only
// the links that end up changed, and the link at the top is written once, at the end. Each
// lowered node is refreshed as it goes down, x once it has arrived. The shapes are those of
// splayToTop with zigZig, rotateGrandchildUp and rotateUp as its steps.
template <typename Node, typename Upkeep>
void splayFromDepth(TreePath<Node>& path, int depth, Upkeep upkeep) {
    assert(depth <= path.depth() && "the splayed node lies on the recorded path");
    if (depth == 0) return;
    PathStep<Node>* const top = path.begin();
    Node* x = childOn(*top[depth - 1].link, top[depth - 1].side);
    for (; depth >= 2; depth -= 2) {
        const PathStep<Node>& toParent = top[depth - 2];  // from the grandparent g to the parent p
        const PathStep<Node>& toX = top[depth - 1];       // from p to x
        Node* g = *toParent.link;
        Node* p = *toX.link;
        // The sides are values, not branches: only whether they agree is branched on, once per
        // step. (Search paths' sides are as good as random to the processor, so a branch on
        // each would cost a misprediction at every other level.)
        Side s = toParent.side;
        Side o = opposite(s);
        takePlaceOf(x, g);
        if (toX.side == s) {  // zig-zig: x takes g's place, p below it, g below p
            childOn(g, s) = childOn(p, o);
            childOn(p, s) = childOn(x, o);
            childOn(p, o) = g;
            childOn(x, o) = p;
            adopt(g, childOn(g, s));
            adopt(p, childOn(p, s));
            adopt(p, g);
            adopt(x, p);
            upkeep.refresh(g);
            upkeep.refresh(p);
        } else {  // zig-zag: x takes g's place, with p and g as its children
            childOn(p, o) = childOn(x, s);
            childOn(g, s) = childOn(x, o);
            childOn(x, s) = p;
            childOn(x, o) = g;
            adopt(p, childOn(p, o));
            adopt(g, childOn(g, s));
            adopt(x, p);
            adopt(x, g);
            upkeep.refresh(p);
            upkeep.refresh(g);
        }
        countRotations(2);
        countLinkWrites(4);
    }
    if (depth == 1) {  // zig at the top
        Node* p = *top[0].link;
        Side s = top[0].side;
        takePlaceOf(x, p);
        childOn(p, s) = childOn(x, opposite(s));
        childOn(x, opposite(s)) = p;
        adopt(p, childOn(p, s));
        adopt(x, p);
        countRotations(1);
        countLinkWrites(2);
        upkeep.refresh(p);
    }
    *top[0].link = x;
    countLinkWrites(1);
    upkeep.refresh(x);
}

// One fused step of splayAlongTrail for sides known when the code is compiled: x, reached from g
// by `first` and then `second`, takes g's place (g and p come as the trail's marks, their sides
// in the lowest bit, which the field offsets absorb). The writes of splayFromDepth's step.
template <Side first, Side second, typename Node>
void splayStep(std::uintptr_t toParent, std::uintptr_t toX, Node* x) {
    using Trail = NodeTrail<Node>;
    Node* g = Trail::template nodeOn<first>(toParent);
    Node* p = Trail::template nodeOn<second>(toX);
    constexpr Side o = opposite(first);
    if constexpr (first == second) {  // zig-zig: x takes g's place, p below it, g below p
        childOn<first>(g) = childOn<o>(p);
        childOn<first>(p) = childOn<o>(x);
        childOn<o>(p) = g;
        childOn<o>(x) = p;
    } else {  // zig-zag: x takes g's place, with p and g as its children
        childOn<o>(p) = childOn<first>(x);
        childOn<first>(g) = childOn<o>(x);
        childOn<first>(x) = p;
        childOn<o>(x) = g;
    }
}

// The same splaying for a lookup's trail (treePath.h), on nodes that keep only their links: the
// node `x`, at `depth` on `trail` (the node found, or with one level fewer the last one a miss
// reached), climbs to `top`. The same fused steps as splayFromDepth, the same shapes and counts;
// the parent and grandparent come from the trail itself rather than from their links, and each
// step branches on its two sides, to code whose fields are fixed.
template <typename Node>
void splayAlongTrail(Node*& top, const NodeTrail<Node>& trail, int depth, Node* x) {
    static_assert(!NodeKeepsParent<Node>::value, "a trail's splay keeps no parent links");
    assert(depth <= trail.depth() && "the splayed node lies on the trail");
    if (depth == 0) return;
    using Trail = NodeTrail<Node>;
    const std::uintptr_t* const levels = trail.begin();
    for (; depth >= 2; depth -= 2) {
        const std::uintptr_t toParent = levels[depth - 2];  // g, and the side to p
        const std::uintptr_t toX = levels[depth - 1];       // p, and the side to x
        if (Trail::wentRight(toParent)) {
            if (Trail::wentRight(toX))
                splayStep<Side::right, Side::right>(toParent, toX, x);
            else
                splayStep<Side::right, Side::left>(toParent, toX, x);
        } else {
            if (Trail::wentRight(toX))
                splayStep<Side::left, Side::right>(toParent, toX, x);
            else
                splayStep<Side::left, Side::left>(toParent, toX, x);
        }
        countRotations(2);
        countLinkWrites(4);
    }
    if (depth == 1) {  // zig at the top
        Node* p = Trail::nodeOf(levels[0]);
        Side s = Trail::sideOf(levels[0]);
        childOn(p, s) = childOn(x, opposite(s));
        childOn(x, opposite(s)) = p;
        countRotations(1);
        countLinkWrites(2);
    }
    top = x;
    countLinkWrites(1);
}

// How a rule restructures: full bottom-up splaying (above), up to the top.
struct FullSplay {
    template <typename Node>
    static void from(TreePath<Node>& path, int depth) {
        splayFromDepth(path, depth, LinksOnly{});
    }
    // `node` is the one at `depth` on `trail`, which hangs from `top` (the lookups' restructuring,
    // splayingMap.h).
    template <typename Node>
    static void alongTrail(Node*& top, const NodeTrail<Node>& trail, int depth, Node* node) {
        splayAlongTrail(top, trail, depth, node);
    }
};

}  // namespace twinscan::detail

#endif
