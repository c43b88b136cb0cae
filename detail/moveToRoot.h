#ifndef TWINSCAN_MOVETOROOT_H
#define TWINSCAN_MOVETOROOT_H

// The move-to-root rule: the node that a recorded path leads to is lifted one level at a time, by a
// single rotation above its parent of the moment, until it is at the top. A node at depth d takes d
// rotations, its parent's level first and the top's last, and never a two-level splay step: a
// sequence of ascending lookups leaves the tree a single path, which splaying would not.
/*
             a                 a               c        (c found at depth 2, on the left twice:
            /                 /                 \        rotate at b, then at a)
           b        ==>      c        ==>        a
          /                   \                 /
         c                     b               b
*/

#include <cassert>

#include "treePaths.h"

namespace twinscan::detail {

// Lifts the node that `path` leads to, one single rotation per level, until it is at the top.
// `lift(ancestor, side)` makes each rotation and returns the new top of the ancestor's subtree:
// the lifted node is always the ancestor's child on `side`.
template <typename Node, typename Lift>
void moveToRoot(TreePath<Node>& path, Lift lift) {
    path.repairBottomUp([&lift](Node*& top, Side side) {
        top = lift(top, side);
        return true;
    });
}

// The single rotation of one move-to-root step, for a path whose lifted node is `target`.
template <typename Node, typename Upkeep>
Node* liftChildToTop(Node* top, const Node* target, Side side, Upkeep upkeep) {
    assert(childOn(top, side) == target && "the lifted node is where the path says");
    (void)target;
    return rotateUp(top, side, upkeep);
}

}  // namespace twinscan::detail

#endif
