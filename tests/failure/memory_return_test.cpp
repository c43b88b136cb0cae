// A map gives back the memory its entries no longer need: removing most entries returns the node
// pool's emptied blocks, an emptied map holds nothing, and a map assigned over or moved from keeps
// nothing of what it held. Counted by the failure tests' operator new, which counts every live
// allocation of the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "failureInjection.h"

namespace {

using failureInjection::liveAllocations;

const int entries = 100000;

std::vector<int> shuffledKeys() {
    std::vector<int> keys(entries);
    std::iota(keys.begin(), keys.end(), 0);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    return keys;
}

template <typename Map>
class MemoryReturn : public testing::Test {};

using Maps = testing::Types<AVLTree<int, int>, SplayTree<int, int>, SPLAVL<int, int>>;
TYPED_TEST_SUITE(MemoryReturn, Maps);

TYPED_TEST(MemoryReturn, RemovingMostEntriesReturnsTheirBlocks) {
    std::vector<int> keys = shuffledKeys();
    long before = liveAllocations;
    {
        TypeParam map;
        for (int key : keys) map.insert(key, key);
        long full = liveAllocations - before;
        for (std::size_t i = 10; i < keys.size(); ++i) map.remove(keys[i]);
        ASSERT_EQ(map.getSize(), 10);
        // At most a block for each entry left, and the recorded path.
        EXPECT_LE(liveAllocations - before, 11) << "of " << full << " when full";
        for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(map.find(keys[i]), keys[i]);
        EXPECT_EQ(map.verify(), "");
        for (std::size_t i = 0; i < 10; ++i) map.remove(keys[i]);
        EXPECT_LE(liveAllocations - before, 1) << "an empty map keeps at most its path";
        map.shrink();
        EXPECT_EQ(liveAllocations, before);
        map.insert(1, 2);  // and is usable
        EXPECT_EQ(map.find(1), 2);
    }
    EXPECT_EQ(liveAllocations, before);
}

TYPED_TEST(MemoryReturn, AssignedOverAndMovedFromMapsKeepNothing) {
    std::vector<int> keys = shuffledKeys();
    long before = liveAllocations;
    TypeParam map;
    for (int key : keys) map.insert(key, key);
    map.contains(entries / 2);
    map = TypeParam();
    EXPECT_EQ(liveAllocations, before) << "assigning an empty map frees everything";

    TypeParam small;
    small.insert(1, 1);
    long smallOnly = liveAllocations - before;
    for (int key : keys) map.insert(key, key);
    map.contains(entries / 2);
    long withBoth = liveAllocations;
    small = std::move(map);
    EXPECT_EQ(liveAllocations, withBoth - smallOnly)
        << "the map assigned over frees what it held, the one moved from keeps nothing";
    EXPECT_EQ(small.getSize(), entries);
    EXPECT_EQ(small.verify(), "");
    EXPECT_TRUE(map.isEmpty());
    map.insert(5, 5);
    EXPECT_EQ(map.find(5), 5);
}

}  // namespace
