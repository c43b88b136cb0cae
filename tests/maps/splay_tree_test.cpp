// The splay tree against an independent model of its rules, over random mixed operations.
// (The fixed examples of its rules are checked by the rotprobe program.)

#include <gtest/gtest.h>

#include "SplayTree.h"
#include "models/randomBytes.h"
#include "models/scenarios.h"
#include "treeTestSupport.h"

TEST(SplayTree, MatchesTheModelShapeForShapeUnderRandomOperations) {
    for (int keyRange : {8, 64, 1000}) {
        std::vector<uint8_t> bytes = randomBytes(keyRange, 3 * 4000);
        EXPECT_EQ(scenarios::runSplayTree(bytes.data(), bytes.size(), keyRange), "")
            << "key range " << keyRange;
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
