#ifndef TWINSCAN_SPLAYING_H
#define TWINSCAN_SPLAYING_H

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

#include "treePaths.h"

namespace twinscan::detail {

// Zig-zig: lifts the grandchild of `top` reached by `side` twice, rotating at top first and then at
// the node that came up.
template <typename Node, typename Upkeep>
Node* zigZig(Node* top, Side side, Upkeep upkeep) {
    assert(childOn(top, side) != nullptr && childOn(childOn(top, side), side) != nullptr &&
           "a zig-zig step lifts a grandchild that exists");
    return rotateUp(rotateUp(top, side, upkeep), side, upkeep);
}

// One splay step at a grandparent: the grandchild reached by `first` and then `second` comes to the
// top of its subtree, by zig-zig when the sides are alike and by zig-zag (the double rotation) when
// they differ.
template <typename Node, typename Upkeep>
Node* splayGrandchildUp(Node* top, Side first, Side second, Upkeep upkeep) {
    if (first == second) return zigZig(top, first, upkeep);
    return rotateGrandchildUp(top, first, upkeep);
}

// Splays the node that `path` leads to up to the top: from below, `twoLevels(grandparent, first,
// second)` at each grandparent, and `oneLevel(top, side)` at the top when the node has become its
// child (an odd depth). Each returns the new top of the subtree it changed.
template <typename Node, typename TwoLevels, typename OneLevel>
void splayToTop(TreePath<Node>& path, TwoLevels twoLevels, OneLevel oneLevel) {
    int depth = path.depth();
    for (; depth >= 2; depth -= 2) {
        Node** grandparent = path.at(depth - 2).link;
        Side first = path.sideAt(depth - 2);
        Side second = path.sideAt(depth - 1);
        *grandparent = twoLevels(*grandparent, first, second);
        countLinkWrites(1);
    }
    if (depth == 1) {
        Side side = path.sideAt(0);
        *path.at(0).link = oneLevel(*path.at(0).link, side);
        countLinkWrites(1);
    }
}

// The two-level steps of the fused splay below, for a grandparent g, parent p and node x, with p
// on `side` of g: x takes g's place. The sides are fixed when the code is compiled, so each link
// read or written is one plain access. Each link is read just before the store that replaces it,
// so that no two stores to one node stand side by side: a compiler would otherwise pack them into
// one vector store, which takes more instructions to assemble than it saves.
template <Side side, typename Node, typename Upkeep>
void zigZigFused(Node* x, Node* p, Node* g, Upkeep upkeep) {  // x on `side` of p too
    constexpr Side other = opposite(side);
    childOn<side>(g) = childOn<other>(p);
    childOn<other>(p) = g;
    childOn<side>(p) = childOn<other>(x);
    childOn<other>(x) = p;
    upkeep.refresh(g);
    upkeep.refresh(p);
}

template <Side side, typename Node, typename Upkeep>
void zigZagFused(Node* x, Node* p, Node* g, Upkeep upkeep) {  // x on the other side of p
    constexpr Side other = opposite(side);
    childOn<other>(p) = childOn<side>(x);
    childOn<side>(x) = p;
    childOn<side>(g) = childOn<other>(x);
    childOn<other>(x) = g;
    upkeep.refresh(p);
    upkeep.refresh(g);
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
// splayGrandchildUp and rotateUp applied step by step.
template <typename Node, typename Upkeep>
void splayFromDepth(TreePath<Node>& path, int depth, Upkeep upkeep) {
    assert(depth <= path.depth() && "the splayed node lies on the recorded path");
    if (depth == 0) return;
    PathStep<Node>* const top = path.begin();
    PathStep<Node>* step = top + depth;  // the steps above x's place of the moment end here
    Node** toX = path.linkAt(depth);     // the link, in x's parent, that held x's place
    Node* x = *toX;
    while (step - top >= 2) {
        step -= 2;
        Node** toGrandparent = step[0].link;
        Node** toParent = step[1].link;  // a field of the grandparent g
        Node* g = *toGrandparent;
        Node* p = *toParent;
        if (toParent == &g->left) {
            if (toX == &p->left)
                zigZigFused<Side::left>(x, p, g, upkeep);
            else
                zigZagFused<Side::left>(x, p, g, upkeep);
        } else {
            if (toX == &p->left)
                zigZagFused<Side::right>(x, p, g, upkeep);
            else
                zigZigFused<Side::right>(x, p, g, upkeep);
        }
        toX = toGrandparent;
        countRotations(2);
        countLinkWrites(4);
    }
    if (step != top) {  // zig at the top
        Node* p = *top[0].link;
        Side s = toX == &p->left ? Side::left : Side::right;
        childOn(p, s) = childOn(x, opposite(s));
        childOn(x, opposite(s)) = p;
        countRotations(1);
        countLinkWrites(2);
        upkeep.refresh(p);
    }
    *top[0].link = x;
    countLinkWrites(1);
    upkeep.refresh(x);
}

// The same splaying in one pass down from the top, for the node at a depth that a search has found
// (searchToEnd): the node it found, or the last node it reached. Bottom-up splaying pairs the
// levels from the bottom, with a single rotation at the top when the depth is odd; each zig-zig
// step leaves the parent above the grandparent on one side of the splayed node, each zig-zag step
// the parent on one side and the grandparent on the other, and the steps above never change what
// a step below built. So the pass takes the path from the top in the same pairs (the odd level
// first, on its own) and hangs what each step leaves on the two trees of a split (SplitTrees): the
// shapes are those of splaying bottom-up. `sought` is the key searched for, asked of each of the
// `depth` nodes above `target`, the node to splay; its comparison must not throw, as the caller's
// search has compared the same keys already.
template <Side side, typename Node, typename Sought>
Node* splayPairFromTop(Node* top, const Sought& sought, SplitTrees<Node>& trees) {
    constexpr Side other = opposite(side);
    Node* child = childOn<side>(top);
    if ((sought.orderAt(child) < 0) == (side == Side::left)) {  // zig-zig: the child over top
        childOn<side>(top) = childOn<other>(child);
        childOn<other>(child) = top;
        countLinkWrites(2);
        trees.template hang<side>(child);
        return childOn<side>(child);
    }
    trees.template hang<side>(top);  // zig-zag: top and the child to the two trees
    trees.template hang<other>(child);
    return childOn<other>(child);
}

template <typename Node, typename Sought>
void splayFromTop(Node*& top, Node* target, int depth, const Sought& sought) {
    static_assert(noexcept(sought.orderAt(top)), "the pass down compares without throwing");
    if (depth == 0) return;
    SplitTrees<Node> trees(target);
    Node* node = top;
    if (depth % 2 == 1) {  // the single rotation that splaying makes last, at the top
        if (sought.orderAt(node) < 0) {
            trees.template hang<Side::left>(node);
            node = node->left;
        } else {
            trees.template hang<Side::right>(node);
            node = node->right;
        }
    }
    for (int pairs = depth / 2; pairs > 0; --pairs) {
        if (sought.orderAt(node) < 0)
            node = splayPairFromTop<Side::left>(node, sought, trees);
        else
            node = splayPairFromTop<Side::right>(node, sought, trees);
    }
    assert(node == target && "the pass ends at the node to splay");
    (void)node;
    countRotations(static_cast<unsigned long long>(depth));
    trees.join(top);
}

}  // namespace twinscan::detail

#endif
