// The splay tree against an independent model of its rules, over random mixed operations.
// (The fixed examples of its rules are checked by the rotprobe program.)

#include <gtest/gtest.h>

#include <random>

#include "SplayTree.h"
#include "models/SplayTreeModel.h"
#include "models/differential.h"
#include "treeTestSupport.h"

TEST(SplayTree, MatchesTheModelShapeForShapeUnderRandomOperations) {
    for (int keyRange : {8, 64, 1000}) {
        std::mt19937 random(keyRange);
        SplayTree<int, int> map;
        SplayTreeModel<int, int> model;
        differential::Runner<SplayTree<int, int>, SplayTreeModel<int, int>> runner(map, model,
                                                                                   "SplayTree");
        for (int step = 0; step < 4000; ++step) {
            // Mostly insertions early on, so that the tree grows before removals thin it.
            int operation = step < 300 && random() % 2 ? static_cast<int>(differential::Insert)
                                                       : random() % differential::OperationCount;
            int key = random() % keyRange;
            std::string difference = runner.step(operation, key, random() % 100);
            ASSERT_EQ(difference, "") << "key range " << keyRange << ", step " << step;
        }
    }
}

TEST(SplayTree, RootKeyOfAnEmptyMapIsAnError) {
    SplayTree<int, int> map;
    expectError([&] { map.getRootKey(); }, "SplayTree::getRootKey called on an empty tree.");
    map.insert(3, 0);
    map.insert(5, 0);
    EXPECT_EQ(map.getRootKey(), 5);
    map.remove(5);
    map.remove(3);
    expectError([&] { map.getRootKey(); }, "SplayTree::getRootKey called on an empty tree.");
}
