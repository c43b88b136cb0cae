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

// How the semi-splaying map restructures, for the shared engine (splayingMap.h).
struct SemiSplay {
    template <typename Node>
    static void from(TreePath<Node>& path, int depth) {
        semiSplayFromDepth(path, depth, LinksOnly{});
    }
};

}  // namespace twinscan::detail

#endif
