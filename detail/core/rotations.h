#ifndef TWINSCAN_ROTATIONS_H
#define TWINSCAN_ROTATIONS_H

// The two rotations that every restructuring rule is made of, over any node type with left and
// right links, and the upkeep hook through which a rotation keeps what a node stores of its subtree
// (nothing, for the maps that keep only links). Rotations relink nodes and never throw.

#include <cassert>

#include "nodeLinks.h"
#include "restructureCounts.h"

namespace twinscan::detail {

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
// node in (which the caller counts). Where nodes keep parents, the lifted node takes top's.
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
    Node* moved = childOn(lifted, opposite(side));
    childOn(top, side) = moved;
    childOn(lifted, opposite(side)) = top;
    takePlaceOf(lifted, top);
    adopt(top, moved);
    adopt(lifted, top);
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

}  // namespace twinscan::detail

#endif
