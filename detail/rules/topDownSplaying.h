#ifndef TWINSCAN_TOPDOWNSPLAYING_H
#define TWINSCAN_TOPDOWNSPLAYING_H

// Top-down splaying (Sleator and Tarjan 1985, section 4: the simplified one-pass top-down splay).
// One walk down from the top toward a key, with no recorded path: the nodes passed are hung, as
// they are passed, on a left tree (nodes smaller than the key, each hung as the right child of the
// one before) or a right tree (nodes larger, each hung as the left child of the one before). When
// the walk goes the same way twice it first rotates (the top-down zig-zig); a change of direction
// is taken as a single step (zig), which the next step continues: the simplification of the
// top-down zig-zag. The walk stops at the key's node or at the last node on the way to where it
// would be; that node becomes the top, its old subtrees go to the two trees' open ends, and the two
// trees become its subtrees.
/*
    one zig-zig step, going left twice from t:       c, now where t was, is hung as the right
                                                     tree's leftmost node, and the walk goes on
          t              c                           at a:
         / \            / \
        c   d   ==>    a   t                             R: ... c
       / \                / \                                   \
      a   b              b   d                                   t
*/
// Every order the walk needs is that of the key against a node on its search path, in the order of
// the path: `order(node, index)` gives it, for the node at `index` on the path (0 for the top).
// The one-pass splay asks the key's comparison itself (and asks some nodes twice, as the published
// algorithm does); a map whose comparison may throw asks a search made beforehand, which recorded
// the sides of the path before anything changed, and gets the same shape without comparing.

#include <cassert>

#include "../core/nodeLinks.h"
#include "../core/treePath.h"
#include "../core/rotations.h"

namespace twinscan::detail {

// Splays the key that `order` describes to the top of the non-empty subtree in `top`, and returns
// its order against the new top: 0 when the top holds it, negative or positive when it would hang
// on the top's left or right.
template <typename Node, typename Order>
int topDownSplay(Node*& top, Order order) {
    assert(top != nullptr && "a top-down splay starts at a node");
    Node* t = top;
    Node* leftTree = nullptr;  // smaller than the key: each next node hangs on the right
    Node** leftEnd = &leftTree;
    Node* rightTree = nullptr;  // larger than the key: each next node hangs on the left
    Node** rightEnd = &rightTree;
    // Where nodes keep their parent: the nodes whose links the open ends are (none while a tree is
    // empty: its first node gets the new top as its parent at the end), and the top's own parent,
    // which the new top takes.
    Node* leftOwner = nullptr;
    Node* rightOwner = nullptr;
    const PlaceAbove<Node> above(top);
    int index = 0;
    int toward;
    for (;;) {
        toward = order(t, index);
        if (toward == 0) break;
        Side side = toward < 0 ? Side::left : Side::right;
        Node* child = childOn(t, side);
        if (child == nullptr) break;
        int next = order(child, index + 1);
        if (next != 0 && (next < 0) == (toward < 0)) {
            t = rotateUp(t, side, LinksOnly{});  // zig-zig: the child takes t's place first
            ++index;
            if (childOn(t, side) == nullptr) {
                toward = next;
                break;
            }
        }
        // (Hanging the first node of a tree writes a local, not a link.)
        if (side == Side::left) {
            *rightEnd = t;
            adopt(rightOwner, t);
            countLinkWrites(rightEnd != &rightTree);
            rightEnd = &t->left;
            rightOwner = t;
        } else {
            *leftEnd = t;
            adopt(leftOwner, t);
            countLinkWrites(leftEnd != &leftTree);
            leftEnd = &t->right;
            leftOwner = t;
        }
        t = childOn(t, side);
        ++index;
    }
    *leftEnd = t->left;
    *rightEnd = t->right;
    adopt(leftOwner, t->left);
    adopt(rightOwner, t->right);
    t->left = leftTree;
    t->right = rightTree;
    adopt(t, leftTree);
    adopt(t, rightTree);
    above.giveTo(t);
    top = t;
    countLinkWrites(3);
    countLinkWrites(leftEnd != &leftTree);
    countLinkWrites(rightEnd != &rightTree);
    return toward;
}

// The order of a key larger than every key of the subtree: a top-down splay by it brings the
// largest node to the top, with no right child, and compares nothing.
struct AfterEveryKey {
    template <typename Node>
    int operator()(const Node*, int) const {
        return 1;
    }
};

// Hangs `added`, a new node whose key lies on the side `order` of the top's (the top just splayed
// by that key), above the top: the old top goes below it on the key's far side, taking with it
// its subtree on that side, and its subtree on the key's side becomes the new node's.
/*
      order < 0:        top                  added
                       /    \       ==>     /     \
                      a      b             a       top
                                                       \
                                                        b
*/
template <typename Node>
void hangAboveTop(Node*& top, Node* added, int order) {
    Node* oldTop = top;
    Side keySide = order < 0 ? Side::left : Side::right;
    childOn(added, keySide) = childOn(oldTop, keySide);
    childOn(added, opposite(keySide)) = oldTop;
    childOn(oldTop, keySide) = nullptr;
    takePlaceOf(added, oldTop);
    adopt(added, childOn(added, keySide));
    adopt(added, oldTop);
    top = added;
    countLinkWrites(4);
}

// Takes the top out of the non-empty tree in `top` and returns it: the largest key of its left
// subtree comes to that subtree's top by a splay that compares nothing and, having no right child
// there, takes the right subtree; with no left subtree, the right one takes the top's place.
template <typename Node>
Node* unlinkTop(Node*& top) {
    Node* removed = top;
    if (removed->left == nullptr) {
        top = removed->right;
    } else {
        top = removed->left;
        topDownSplay(top, AfterEveryKey{});
        top->right = removed->right;
        adopt(top, top->right);
        countLinkWrites(1);
    }
    if (top != nullptr) takePlaceOf(top, removed);
    countLinkWrites(1);
    return removed;
}

// The orders of a search that `path` recorded (descend), for `topDownSplay`: the side taken at each
// level above where it stopped, and equality there, where the search found its key.
template <typename Node>
class RecordedOrder {
public:
    explicit RecordedOrder(TreePath<Node>& recorded) : path(recorded), depth(recorded.depth()) {}
    int operator()(const Node*, int index) const {
        assert(index <= depth && "the walk stays on the recorded path");
        if (index == depth) return 0;
        return path.at(index).side == Side::left ? -1 : 1;
    }

private:
    TreePath<Node>& path;
    int depth;
};

}  // namespace twinscan::detail

#endif
