// The whole-tree check finds each kind of broken tree, by what it says is wrong, and passes a
// sound one: the tests, the models and the fuzzers rely on it after every operation.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AVLTree.h"
#include "SplayTree.h"
#include "detail/core/keyOrder.h"
#include "detail/core/treeCheck.h"

namespace {

using twinscan::detail::TreeRules;
using twinscan::detail::verify;
using Node = AVLTreeNode<std::string, int>;

using twinscan::detail::KeyPrefix;

// Nodes for a small tree, linked by hand: b over a and c, heights exact, as AVL insertion leaves
// three keys. Each case breaks one thing.
struct HandTree {
    Node a{"a", 1}, b{"b", 2}, c{"c", 3};
    Node* root = &b;
    HandTree() {
        b.left = &a;
        b.right = &c;
        b.height = 1;
    }
    // c over b over a, all on the left, heights exact: in order, but out of AVL balance at c.
    void makeLeftPath() {
        b.right = nullptr;
        c.left = &b;
        c.height = 2;
        root = &c;
    }
};

const TreeRules avlRules{true, true};
const TreeRules heightRules{true, false};
const TreeRules linksOnly{false, false};

struct BrokenTree {
    const char* what;
    void (*breakIt)(HandTree&, int& size);
    TreeRules rules;
    const char* fault;
};

const BrokenTree brokenTrees[] = {
    {"sound", [](HandTree&, int&) {}, avlRules, ""},
    {"keys out of order",
     [](HandTree& t, int&) {
         t.a.key = "z";
         t.a.keyPrefix = KeyPrefix<std::string>::of("z");
     },
     avlRules, "keys are not in ascending order"},
    {"a prefix that is not its key's", [](HandTree& t, int&) { t.c.keyPrefix = 0; }, linksOnly,
     "a node's key prefix is not its key's"},
    {"a stale height", [](HandTree& t, int&) { t.b.height = 2; }, avlRules,
     "a node's stored height is not one more than its taller child's"},
    {"out of balance", [](HandTree& t, int&) { t.makeLeftPath(); }, avlRules,
     "a node's subtrees differ in height by more than one"},
    {"balance not promised", [](HandTree& t, int&) { t.makeLeftPath(); }, heightRules, ""},
    {"heights not kept", [](HandTree& t, int&) { t.b.height = 7; }, linksOnly, ""},
    {"a cycle", [](HandTree& t, int&) { t.c.right = &t.a; }, linksOnly,
     "more nodes are reachable than the size counts"},
    {"a size too large", [](HandTree&, int& size) { ++size; }, avlRules,
     "fewer nodes are reachable than the size counts"},
};

// Each case also says what a rule that does not promise something leaves unchecked.
TEST(TreeCheck, FindsWhatIsBrokenAndPassesASoundTree) {
    for (const BrokenTree& broken : brokenTrees) {
        SCOPED_TRACE(broken.what);
        HandTree tree;
        int size = 3;
        broken.breakIt(tree, size);
        EXPECT_EQ(verify(tree.root, size, broken.rules), broken.fault);
    }
}

// The check walks with a stack of its own: a path of a million nodes is checked.
TEST(TreeCheck, ChecksAPathOfAMillionNodes) {
    SplayTree<int, int> path;
    for (int key = 0; key < 1000000; ++key) path.insert(key, key);
    EXPECT_EQ(path.verify(), "");
}

}  // namespace
