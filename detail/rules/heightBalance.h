#ifndef TWINSCAN_HEIGHTBALANCE_H
#define TWINSCAN_HEIGHTBALANCE_H

// The AVL rule: the node that stores the height of its subtree, its upkeep and the AVL balance
// step, shared by the maps that keep heights (in edges, 0 for a leaf; a missing child counts as
// -1). What holds: a node's stored height is exact as soon as its children's are, because every
// change of shape refreshes the lower node before the upper one, from the children's stored heights
// only.

#include <cassert>
#include <utility>

#include "../core/keyOrder.h"
#include "../core/nodeLinks.h"
#include "../core/rotations.h"

namespace twinscan::detail {

// An entry with the height of its subtree, after the fields every node has (../core/nodeLinks.h).
// The order packs the node tightly: 64 bytes for a text key and an int value, one cache line in the
// node pool (56 without the prefix).
template <typename K, typename V, typename KeyOrdering = KeyOrder<K>>
class HeightNode : public NodeFields<HeightNode<K, V, KeyOrdering>, K, V, KeyOrdering> {
public:
    using NodeFields<HeightNode, K, V, KeyOrdering>::NodeFields;
    int height = 0;
};

template <typename Node>
void computeHeightFromChildren(Node* current) {
    current->height = heightAbove(storedHeight(current->left), storedHeight(current->right));
}

// The upkeep of the height-keeping maps: every rotation refreshes the heights it changed, and a
// node that takes a removed node's place takes over its height (exact once its path is repaired).
struct KeepHeights {
    template <typename Node>
    void refresh(Node* node) const {
        computeHeightFromChildren(node);
    }
    template <typename Node>
    void inherit(Node* heir, const Node* removed) const {
        heir->height = removed->height;
    }

    // A lift keeps the heights of the lifted node's two subtrees of the moment in hand: a
    // lowered ancestor's new child on the lift's side is the lifted node's old subtree on the
    // other side, whose height is known, so only its kept child's height is read; and the
    // ancestor, with the height just computed, becomes that subtree. The heights stored are those
    // of refreshing every node as it moves.
    template <typename Node>
    struct Lift {
        int leftHeight;
        int rightHeight;

        explicit Lift(const Node* lifted)
            : leftHeight(storedHeight(lifted->left)), rightHeight(storedHeight(lifted->right)) {}

        template <Side side>
        void lowered(Node* ancestor) {
            constexpr Side other = opposite(side);
            int& moved = other == Side::left ? leftHeight : rightHeight;
            int kept = storedHeight(childOn<other>(ancestor));
            moved = heightAbove(kept, moved);
            ancestor->height = moved;
        }
        void arrived(Node* lifted) { lifted->height = heightAbove(leftHeight, rightHeight); }
    };
};

// The AVL step for one node: recompute its height and, when one side is more than one level
// taller, make one single or double rotation, chosen from the taller child's subtrees. A single
// rotation is chosen when those are equally tall. Returns the node that tops the subtree now.
// Given children within the balance limits, the result is within them too; a node further out of
// balance (as splaying can leave it) is improved, not necessarily repaired.
template <typename Node>
Node* balanceNode(Node* current) {
    if (current == nullptr) return nullptr;
    computeHeightFromChildren(current);
    int leftHeight = storedHeight(current->left);
    int rightHeight = storedHeight(current->right);
    if (withinBalance(leftHeight, rightHeight)) return current;
    Side taller = leftHeight > rightHeight ? Side::left : Side::right;
    Node* tallChild = childOn(current, taller);
    assert(tallChild != nullptr && "the taller side of an unbalanced node has a child");
    countLinkWrites(1);  // the caller stores the new top of the subtree
    if (storedHeight(childOn(tallChild, taller)) <
        storedHeight(childOn(tallChild, opposite(taller))))
        return rotateGrandchildUp(current, taller, KeepHeights{});
    return rotateUp(current, taller, KeepHeights{});
}

// The AVL repair of a path, one step per recorded link, deepest first (TreePath::repairBottomUp).
// In a tree whose every node was within the balance limits before the change below it, the repair
// may stop once a repaired subtree is as tall as before: nothing above it can change. The shapes
// and heights are those of repairing every node.
template <typename Node>
bool balanceUntilSettled(Node*& top) {
    int heightBefore = top->height;
    top = balanceNode(top);
    return top->height != heightBefore;
}

// The same step for a tree that may be further out of balance (as splaying leaves it): every node
// of the path is balanced, up to the top.
template <typename Node>
bool balanceEvery(Node*& top) {
    top = balanceNode(top);
    return true;
}

// Only the heights along the path, for a change that moved no node into another's place.
template <typename Node>
bool refreshHeight(Node*& top) {
    computeHeightFromChildren(top);
    return true;
}

// Whether the root's two subtrees differ in height by at most one (true for an empty tree).
// Only the root is examined.
template <typename Node>
bool rootWithinBalance(const Node* root) {
    return root == nullptr || withinBalance(storedHeight(root->left), storedHeight(root->right));
}

}  // namespace twinscan::detail

#endif
