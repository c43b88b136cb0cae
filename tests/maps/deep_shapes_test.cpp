// Every map must survive every shape its rules allow with the default stack: a million keys
// inserted in ascending, descending and alternating order (a single path, for the splay-based
// maps in splay mode), then every operation of the interface, and the destructor.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "mapList.h"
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
    EXPECT_EQ(verifyMap(*map), "");  // the check itself walks a path of a million nodes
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
    EXPECT_EQ(verifyMap(*map), "");
}

const auto ascending = [](int i) { return i; };
const auto descending = [](int i) { return keyCount - 1 - i; };
const auto alternating = [](int i) { return i % 2 == 0 ? i / 2 : keyCount - 1 - i / 2; };

// Every map of the list (support/mapList.h), default-constructed but for two: the hybrid with
// limits so large that it never measures and stays in splay mode, and intermittent splaying with an
// interval under which most insertions hang plainly below the last splayed key.
template <typename Map>
Map* madeDeep() {
    return new Map();
}
template <>
SPLAVL<int, int>* madeDeep() {
    return new SPLAVL<int, int>(1000000000, 1000000000);
}
template <>
IntermittentSplayTree<int, int>* madeDeep() {
    return new IntermittentSplayTree<int, int>(8);
}

std::vector<DeepCase> deepCases() {
    std::vector<DeepCase> cases;
    mapList::forEachMap([&cases](auto kind, const char* name, const char*) {
        using Map = typename decltype(kind)::template Of<int, int>;
        std::string map = name;
        cases.push_back({map + "Ascending", madeDeep<Map>, ascending});
        cases.push_back({map + "Descending", madeDeep<Map>, descending});
        cases.push_back({map + "Alternating", madeDeep<Map>, alternating});
    });
    // The limits of the benchmark, where balance mode comes and goes.
    cases.push_back(
        {"SPLAVLMeasuringAscending", [] { return new SPLAVL<int, int>(51, 40); }, ascending});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Maps, DeepShapes, testing::ValuesIn(deepCases()),
                         [](const testing::TestParamInfo<DeepCase>& info) {
                             return info.param.name;
                         });

}  // namespace
