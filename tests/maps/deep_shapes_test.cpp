// Every map must survive every shape its rules allow with the default stack: a million keys
// inserted in ascending, descending and alternating order (a single path, for the splay-based
// maps in splay mode), then every operation of the interface, and the destructor.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AVLTree.h"
#include "splaying/BottomUpSplayTree.h"
#include "splaying/ConditionalSplayTree.h"
#include "splaying/IntermittentSplayTree.h"
#include "splaying/RandomizedSplayTree.h"
#include "SPLAVL.h"
#include "splaying/SemiSplayTree.h"
#include "SplayTree.h"
#include "splaying/TopDownSplayTree.h"
#include "treeTestSupport.h"

namespace {

const int keyCount = 1000000;

struct DeepCase {
    std::string name;
    std::function<BST<int, int>*()> makeMap;
    std::function<int(int)> keyAt;  // the key of the i-th insertion
};

std::vector<int> insertionOrder(const DeepCase& c) {
    std::vector<int> keys(keyCount);
    for (int i = 0; i < keyCount; ++i) keys[i] = c.keyAt(i);
    return keys;
}

// How the test log names a case.
void PrintTo(const DeepCase& c, std::ostream* out) {
    *out << c.name;
}

class DeepShapes : public testing::TestWithParam<DeepCase> {};

TEST_P(DeepShapes, EveryOperationWorksWithTheDefaultStack) {
    std::unique_ptr<BST<int, int>> map(GetParam().makeMap());
    for (int key : insertionOrder(GetParam())) map->insert(key, key + 1);
    ASSERT_EQ(map->getSize(), keyCount);
    EXPECT_EQ(treeFaultOf(*map), "");  // the check itself walks a path of a million nodes
    int height = map->getHeight();
    EXPECT_GE(height, 19);
    EXPECT_LT(height, keyCount);
    EXPECT_EQ(map->getMin(), 0);
    EXPECT_EQ(map->getMax(), keyCount - 1);

    EXPECT_EQ(drain(map->getPreOrder()).size(), static_cast<size_t>(keyCount));
    EXPECT_EQ(drain(map->getPostOrder()).size(), static_cast<size_t>(keyCount));
    auto inOrder = drain(map->getInOrder());
    ASSERT_EQ(inOrder.size(), static_cast<size_t>(keyCount));
    for (int i = 0; i < keyCount; ++i) ASSERT_EQ(inOrder[i].first, i);
    auto levelOrder = keysOf(map->getLevelOrder());
    ASSERT_EQ(levelOrder.size(), static_cast<size_t>(keyCount));

    // The last key in level order is one of the deepest.
    int deepest = levelOrder.back();
    EXPECT_TRUE(map->contains(deepest));
    EXPECT_EQ(map->find(deepest), deepest + 1);
    map->update(deepest, -1);
    EXPECT_EQ(map->find(deepest), -1);
    EXPECT_FALSE(map->contains(-5));
    EXPECT_THROW(map->find(keyCount), std::runtime_error);

    map->remove(deepest);
    int removed = 1;
    for (int key : {0, keyCount - 1, keyCount / 2}) {
        if (key == deepest) continue;
        map->remove(key);
        ++removed;
    }
    EXPECT_EQ(map->getSize(), keyCount - removed);
    EXPECT_FALSE(map->contains(0));
    EXPECT_FALSE(map->contains(deepest));
    EXPECT_GE(map->getHeight(), 19);
    EXPECT_EQ(treeFaultOf(*map), "");
}

const auto ascending = [](int i) { return i; };
const auto descending = [](int i) { return keyCount - 1 - i; };
const auto alternating = [](int i) { return i % 2 == 0 ? i / 2 : keyCount - 1 - i / 2; };

template <typename Map>
std::function<BST<int, int>*()> make() {
    return [] { return new Map(); };
}

// Limits so large that the hybrid never measures and stays in splay mode.
const auto makeSplayModeHybrid = [] { return new SPLAVL<int, int>(1000000000, 1000000000); };
// The limits of the benchmark, where balance mode comes and goes.
const auto makeBenchmarkHybrid = [] { return new SPLAVL<int, int>(51, 40); };
// An interval under which most insertions hang plainly below the last splayed key.
const auto makeIntermittent = [] { return new IntermittentSplayTree<int, int>(8); };

INSTANTIATE_TEST_SUITE_P(
    Maps, DeepShapes,
    testing::Values(
        DeepCase{"AVLAscending", make<AVLTree<int, int>>(), ascending},
        DeepCase{"AVLDescending", make<AVLTree<int, int>>(), descending},
        DeepCase{"AVLAlternating", make<AVLTree<int, int>>(), alternating},
        DeepCase{"SplayAscending", make<SplayTree<int, int>>(), ascending},
        DeepCase{"SplayDescending", make<SplayTree<int, int>>(), descending},
        DeepCase{"SplayAlternating", make<SplayTree<int, int>>(), alternating},
        DeepCase{"HybridAscending", makeSplayModeHybrid, ascending},
        DeepCase{"HybridDescending", makeSplayModeHybrid, descending},
        DeepCase{"HybridAlternating", makeSplayModeHybrid, alternating},
        DeepCase{"HybridMeasuringAscending", makeBenchmarkHybrid, ascending},
        DeepCase{"BottomUpAscending", make<BottomUpSplayTree<int, int>>(), ascending},
        DeepCase{"BottomUpDescending", make<BottomUpSplayTree<int, int>>(), descending},
        DeepCase{"BottomUpAlternating", make<BottomUpSplayTree<int, int>>(), alternating},
        DeepCase{"TopDownAscending", make<TopDownSplayTree<int, int>>(), ascending},
        DeepCase{"TopDownDescending", make<TopDownSplayTree<int, int>>(), descending},
        DeepCase{"TopDownAlternating", make<TopDownSplayTree<int, int>>(), alternating},
        DeepCase{"SemiAscending", make<SemiSplayTree<int, int>>(), ascending},
        DeepCase{"IntermittentAscending", makeIntermittent, ascending},
        DeepCase{"ConditionalAscending", make<ConditionalSplayTree<int, int>>(), ascending},
        DeepCase{"RandomizedAscending", make<RandomizedSplayTree<int, int>>(), ascending}),
    [](const testing::TestParamInfo<DeepCase>& info) { return info.param.name; });

}  // namespace
