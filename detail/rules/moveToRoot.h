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

#include "../core/keyOrder.h"
#include "../core/nodeLinks.h"
#include "../core/restructureCounts.h"
#include "../core/rotations.h"
#include "../core/treePath.h"

namespace twinscan::detail {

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
          largerEnd(&lifted->right),
          smallerOwner(lifted),
          largerOwner(lifted) {}
    SplitTrees(const SplitTrees&) = delete;
    SplitTrees& operator=(const SplitTrees&) = delete;

    // Hangs `node`, from which the search goes on to `side`, on the tree of the other side; its
    // child on `side` is the open end now.
    template <Side side>
    void hang(Node* node) {
        Node**& end = side == Side::left ? largerEnd : smallerEnd;
        Node*& owner = side == Side::left ? largerOwner : smallerOwner;
        *end = node;
        adopt(owner, node);
        end = &childOn<side>(node);
        owner = node;
        countLinkWrites(1);
    }

    void join(Node*& top) {
        *smallerEnd = leftSubtree;
        *largerEnd = rightSubtree;
        adopt(smallerOwner, leftSubtree);
        adopt(largerOwner, rightSubtree);
        top = target;
        countLinkWrites(3);
    }

private:
    Node* target;
    Node* leftSubtree;
    Node* rightSubtree;
    Node** smallerEnd;
    Node** largerEnd;
    // The nodes whose links the open ends are, for the maps whose nodes keep their parent.
    Node* smallerOwner;
    Node* largerOwner;
};

// One level of a fused move-to-root, for a target on `side` of the ancestor it is lifted above:
// the ancestor's child on that side becomes what was the target's child on the other side (b),
// and the ancestor takes that place under the target. (The target was the ancestor's child once
// the levels below were done.)
/*
    level j, side = left:      n_j                 x
                              /   \               / \
                             x     c     ==>     a   n_j
                            / \                      / \
                           a   b                    b   c
*/
template <Side side, typename Node>
void lowerBelow(Node* target, Node* ancestor) {
    constexpr Side other = opposite(side);
    childOn<side>(ancestor) = childOn<other>(target);
    childOn<other>(target) = ancestor;
    adopt(ancestor, childOn<side>(ancestor));
    adopt(target, ancestor);
}

// Lifts the node that `path` leads to (the target, `found`), one single rotation per level, its
// parent's first, until it is at the top. The rotations are fused: the target stays in hand
// from one level to the next, so each level reads only the ancestor from its link and writes only
// the two links that end up changed; the link at the top is written once, at the end. What the
// nodes keep is carried along by the upkeep's `Lift` (../core/rotations.h, heightBalance.h): each
// lowered ancestor's data is made final as it goes down, the target's once it has arrived. The
// shapes are those of rotating one level at a time.

template <typename Node, typename Upkeep>
void moveToRoot(TreePath<Node>& path, const Node* found, Upkeep upkeep) {
    PathStep<Node>* const first = path.begin();
    PathStep<Node>* step = path.end();
    if (step == first) return;
    --step;
    Node** below = path.stop();  // the link, in the ancestor, that held the target's place
    Node* target = *below;
    assert(target == found && "the path leads to the node to lift");
    (void)found;
    (void)upkeep;
    typename Upkeep::template Lift<Node> carried(target);
    takePlaceOf(target, *first->link);
    for (;; --step) {
        Node* ancestor = *step->link;
        if (below == &ancestor->left) {
            lowerBelow<Side::left>(target, ancestor);
            carried.template lowered<Side::left>(ancestor);
        } else {
            lowerBelow<Side::right>(target, ancestor);
            carried.template lowered<Side::right>(ancestor);
        }
        countRotations(1);
        countLinkWrites(2);
        if (step == first) break;
        below = step->link;
    }
    *first->link = target;
    countLinkWrites(1);
    carried.arrived(target);
}

// The same shapes in one pass down from the top, for a node whose depth a search has found
// (searchToEnd), with no recorded path. Lifting a node by single rotations leaves above it exactly
// its search path split by key: the nodes smaller than it, in the order of the path, each the right
// child of the one before, and the larger ones each the left child of the one before, every node
// keeping its subtree off the path; the lifted node's own subtrees hang at the two open ends
// (SplitTrees). `sides` gives the side of each of the `depth` levels above `target` (NotedSides,
// ComparedSides: ../core/treePath.h). For the rules that keep nothing but links: a height, where
// the node has one, is left as it was.
// A pass that compares must come to `target` by the search's path; a comparison that is not a
// function of its keys can send it another way, and then the program stops (stopOnChangedOrder)
// before the split trees are joined. (Declared inline, as a lookup's call of it would cost more
// than the check: with the check it is larger than what compilers inline unasked.)
template <typename Node, typename Sides>
inline void moveToRootFromTop(Node*& top, Node* target, int depth, Sides sides) {
    if (depth == 0) return;
    SplitTrees<Node> trees(target);
    takePlaceOf(target, top);  // before the pass hangs the old top below it
    Node* node = top;
    for (int level = 0; level < depth; ++level) {
        sides.follow(node);
        if (sides.at(node) == Side::left) {
            trees.template hang<Side::left>(node);
            node = node->left;
        } else {
            trees.template hang<Side::right>(node);
            node = node->right;
        }
    }
    sides.arrive(node, target);
    countRotations(static_cast<unsigned long long>(depth));
    trees.join(top);
}

}  // namespace twinscan::detail

#endif
