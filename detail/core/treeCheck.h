#ifndef TWINSCAN_TREECHECK_H
#define TWINSCAN_TREECHECK_H

// A check of a whole tree against the invariants that its map relies on, for the tests, the models
// and the fuzzers to run after every operation: the operations themselves assert only what one
// step relies on. The check visits every node once with a stack of its own, so a tree of any shape
// can be checked, and stops at the first fault it finds, saying what it is.

#include <string>
#include <vector>

#include "keyOrder.h"
#include "nodeLinks.h"

namespace twinscan::detail {

// What a map promises of its nodes beyond search order, size and every node reached once.
struct TreeRules {
    bool heightsKept;  // every node's stored height is exact
    bool avlBalanced;  // every node's subtrees differ in height by at most one
};

// The first fault of one node on its own: its key's prefix, where the rules keep them its height
// and balance, and where the node keeps one, its children's link back to it. Empty when there is none.
template <typename Node, typename Order = typename Node::Order>
std::string nodeFault(const Node* node, TreeRules rules) {
    if constexpr (Order::prefixed) {
        if (node->keyPrefix != KeyPrefix<KeyOf<Node>>::of(keyOf(node)))
            return "a node's key prefix is not its key's";
    }
    if constexpr (NodeKeepsHeight<Node>::value) {
        int left = storedHeight(node->left);
        int right = storedHeight(node->right);
        if (rules.heightsKept && node->height != heightAbove(left, right))
            return "a node's stored height is not one more than its taller child's";
        if (rules.avlBalanced && !withinBalance(left, right))
            return "a node's subtrees differ in height by more than one";
    }
    if constexpr (NodeKeepsParent<Node>::value) {
        for (const Node* child : {node->left, node->right})
            if (child != nullptr && child->parent != node)
                return "a node's child does not link back to it as its parent";
    }
    return {};
}

// The first broken invariant of the tree under `root` with `size` entries, or an empty text:
// keys in strictly ascending order from left to right, exactly `size` nodes, each reached once
// (a cycle or a shared subtree is found as a node count past the size), and every node sound by
// `nodeFault`.
template <typename Node, typename Order = typename Node::Order>
std::string verify(const Node* root, int size, TreeRules rules) {
    std::vector<const Node*> ancestors;  // whose left subtree the in-order walk is in
    const Node* previous = nullptr;
    const Node* current = root;
    long long reached = 0;
    while (current != nullptr || !ancestors.empty()) {
        for (; current != nullptr; current = current->left) {
            if (++reached > size) return "more nodes are reachable than the size counts";
            ancestors.push_back(current);
        }
        const Node* node = ancestors.back();
        ancestors.pop_back();
        if (previous != nullptr && !(Order::compare(keyOf(previous), keyOf(node)) < 0))
            return "keys are not in ascending order";
        std::string fault = nodeFault<Node, Order>(node, rules);
        if (!fault.empty()) return fault;
        previous = node;
        current = node->right;
    }
    if (reached != size) return "fewer nodes are reachable than the size counts";
    return {};
}

}  // namespace twinscan::detail

#endif
