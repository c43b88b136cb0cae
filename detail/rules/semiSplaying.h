#ifndef TWINSCAN_SEMISPLAYING_H
#define TWINSCAN_SEMISPLAYING_H

// Semi-splaying (Sleator and Tarjan 1985, section 5), bottom-up: a splay that climbs two levels per
// step but lifts only half as far in the zig-zig case. With x the current node, p its parent and g
// its grandparent:
//  - zig-zig (p and x on the same side): one rotation at g, which lifts p into g's place; the walk
//    goes on from p, which now stands where g stood;
//  - zig-zag (p and x on opposite sides): the double rotation of splaying, which lifts x into g's
//    place; the walk goes on from x;
//  - the walk stops once the current node is the top or the top's child: semi-splaying makes no
//    single rotation (zig) at the top.
// So the accessed node need not end at the root, and it never climbs past p in a zig-zig step:
// each step halves the depth of the nodes along the path, as a splay does, at one rotation instead
// of two (Brinkmann, Degraer and De Loof 2009 compare the two).
/*
    zig-zig (x on the left of p, p on the left of g):     zig-zag: as splaying (bottomUpSplaying.h)
              g                  p
             / \               /   \
            p   d             x     g
           / \       ==>     / \   / \
          x   c             a   b c   d
         / \
        a   b                                        the walk continues from p
*/

#include <cassert>

#include "../core/splayingMap.h"
#include "../core/nodeLinks.h"
#include "../core/treePath.h"
#include "../core/rotations.h"

namespace twinscan::detail {

// Semi-splays the node that the first `depth` steps of `path` lead to. After each step the node
// the walk goes on from stands two levels higher, in the grandparent's place, so every step's link
// above it still holds what it held.
template <typename Node, typename Upkeep>
void semiSplayFromDepth(TreePath<Node>& path, int depth, Upkeep upkeep) {
    assert(depth <= path.depth() && "the semi-splayed node lies on the recorded path");
    PathStep<Node>* const steps = path.begin();
    for (; depth >= 2; depth -= 2) {
        Node** toGrandparent = steps[depth - 2].link;
        // The sides are values; only whether they agree is branched on (see bottomUpSplaying.h).
        Side first = steps[depth - 2].side;
        Side second = steps[depth - 1].side;
        if (first == second)
            *toGrandparent = rotateUp(*toGrandparent, first, upkeep);
        else
            *toGrandparent = rotateGrandchildUp(*toGrandparent, first, upkeep);
        countLinkWrites(1);
    }
}

// One step of semiSplayAlongTrail for sides known when the code is compiled (as splayStep,
// bottomUpSplaying.h): the rotations of semiSplayFromDepth's step from g, reached by `first`
// and then `second`, with `x` the node that the step below lifted to p's child on `second`
// (or the node the walk starts from). Returns the node lifted into g's place. The field of p
// that holds x is written only in the zig-zig step, which keeps it: the zig-zag step rewrites
// it itself. So each step writes the link to the node below it only when that is needed.
template <Side first, Side second, typename Node>
Node* semiSplayStep(std::uintptr_t toParent, std::uintptr_t toX, Node* x) {
    using Trail = NodeTrail<Node>;
    Node* g = Trail::template nodeOn<first>(toParent);
    Node* p = Trail::template nodeOn<second>(toX);
    constexpr Side o = opposite(first);
    if constexpr (first == second) {  // zig-zig: one rotation at g lifts p
        childOn<first>(p) = x;
        childOn<first>(g) = childOn<o>(p);
        childOn<o>(p) = g;
        countRotations(1);
        countLinkWrites(2);
        return p;
    } else {  // zig-zag: the double rotation at g lifts x
        childOn<o>(p) = childOn<first>(x);
        childOn<first>(g) = childOn<o>(x);
        childOn<first>(x) = p;
        childOn<o>(x) = g;
        countRotations(2);
        countLinkWrites(5);
        return x;
    }
}

// The same semi-splaying for a lookup's trail (treePath.h), on nodes that keep only their links:
// the node `x`, at `depth` on `trail`, walks up toward `top` by the rotations of
// semiSplayFromDepth. The parent and grandparent come from the trail; the link to the node each
// step lifts is written by the step above it, or at the end, into `top` or the field of the
// level above. The counts are those of semiSplayFromDepth, which rewrites the link above at
// every step and makes a double rotation as two single ones: the drop-in container restructures
// that way, and its counts equal the map's.
template <typename Node>
void semiSplayAlongTrail(Node*& top, const NodeTrail<Node>& trail, int depth, Node* x) {
    static_assert(!NodeKeepsParent<Node>::value, "a trail's semi-splay keeps no parent links");
    assert(depth <= trail.depth() && "the semi-splayed node lies on the trail");
    if (depth < 2) return;
    using Trail = NodeTrail<Node>;
    const std::uintptr_t* const levels = trail.begin();
    for (; depth >= 2; depth -= 2) {
        const std::uintptr_t toParent = levels[depth - 2];  // g, and the side to p
        const std::uintptr_t toX = levels[depth - 1];       // p, and the side to x
        if (Trail::wentRight(toParent)) {
            if (Trail::wentRight(toX))
                x = semiSplayStep<Side::right, Side::right>(toParent, toX, x);
            else
                x = semiSplayStep<Side::right, Side::left>(toParent, toX, x);
        } else {
            if (Trail::wentRight(toX))
                x = semiSplayStep<Side::left, Side::right>(toParent, toX, x);
            else
                x = semiSplayStep<Side::left, Side::left>(toParent, toX, x);
        }
        countLinkWrites(1);
    }
    if (depth == 0)
        top = x;
    else
        childOn(Trail::nodeOf(levels[0]), Trail::sideOf(levels[0])) = x;
}

// How the semi-splaying map restructures, for the shared engine (splayingMap.h).
struct SemiSplay {
    template <typename Node>
    static void from(TreePath<Node>& path, int depth) {
        semiSplayFromDepth(path, depth, LinksOnly{});
    }
    // `node` is the one at `depth` on `trail`, which hangs from `top` (the lookups' restructuring,
    // splayingMap.h).
    template <typename Node>
    static void alongTrail(Node*& top, const NodeTrail<Node>& trail, int depth, Node* node) {
        semiSplayAlongTrail(top, trail, depth, node);
    }
};

}  // namespace twinscan::detail

#endif
