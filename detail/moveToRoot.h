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

// Lifts the node that `path` leads to (the target, `found`), one single rotation per level, its
// parent's first, until it is at the top. The rotations are fused: the target stays in hand
// from one level to the next, so each level reads only the ancestor from its link and writes only
// the two links that end up changed; the link at the top is written once, at the end. Each
// lowered ancestor is refreshed by `upkeep` as it goes down (its subtree is final then), the
// target once it has arrived. The shapes are those of rotating one level at a time.
//
//   level j:      n_j                 x          n_j's child on the path's side becomes what was
//                /   \               / \         x's child on the other side (b), and n_j takes
//               x     c     ==>     a   n_j      that place under x. (x was n_j's child once the
//              / \                      / \       levels below were done.)
//             a   b                    b   c
template <typename Node, typename Upkeep>
void moveToRoot(TreePath<Node>& path, const Node* found, Upkeep upkeep) {
    PathStep<Node>* const first = path.begin();
    PathStep<Node>* step = path.end();
    if (step == first) return;
    --step;
    Node* target = childOn(*step->link, step->side);
    assert(target == found && "the path leads to the node to lift");
    (void)found;
    for (;; --step) {
        Node* ancestor = *step->link;
        Side other = opposite(step->side);
        childOn(ancestor, step->side) = childOn(target, other);
        childOn(target, other) = ancestor;
        countRotations(1);
        countLinkWrites(2);
        upkeep.refresh(ancestor);
        if (step == first) break;
    }
    *first->link = target;
    countLinkWrites(1);
    upkeep.refresh(target);
}

}  // namespace twinscan::detail

#endif
