// What every map offers as an ordered map beside its design operations: iteration usable by
// range-for and the standard algorithms, search by order, lookups that may miss, clear, and const
// reads. (The differential runner checks iteration, bounds, tryFind and insertOrAssign against
// std::map after random operations; these are the cases it cannot show.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AVLTree.h"
#include "mapList.h"
#include "mapReadings.h"
#include "splaying/TopDownSplayTree.h"
#include "treeTestSupport.h"

namespace {

template <typename Map>
class OrderedMap : public testing::Test {};

// Every map of the list (support/mapList.h).
using Maps = mapList::EveryKind::Of<testing::Types, int, std::string>;
TYPED_TEST_SUITE(OrderedMap, Maps);

// Keys 0, 10, ..., 190 inserted in a shuffled order.
template <typename Map>
void fill(Map& map) {
    std::vector<int> keys(20);
    std::iota(keys.begin(), keys.end(), 0);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(3));
    for (int key : keys) map.insert(key * 10, std::to_string(key * 10));
}

TYPED_TEST(OrderedMap, IteratesInKeyOrderWithRangeForAndTheAlgorithms) {
    TypeParam map;
    EXPECT_TRUE(map.begin() == map.end());
    fill(map);
    auto shapeBefore = drain(map.getPreOrder());
    int expected = 0;
    for (auto [key, value] : map) {
        EXPECT_EQ(key, expected);
        EXPECT_EQ(value, std::to_string(expected));
        expected += 10;
    }
    EXPECT_EQ(expected, 200);
    EXPECT_EQ(std::distance(map.begin(), map.end()), 20);
    EXPECT_EQ(std::count_if(map.begin(), map.end(),
                            [](const auto& entry) { return entry.first % 20 == 0; }),
              10);
    std::vector<std::pair<int, std::string>> copied(map.begin(), map.end());
    EXPECT_EQ(copied.front(), std::make_pair(0, std::string("0")));
    std::vector<int> backwards;
    for (auto it = map.rbegin(); it != map.rend(); ++it) backwards.push_back((*it).first);
    EXPECT_EQ(backwards.front(), 190);
    EXPECT_EQ(backwards.back(), 0);
    // Values can be changed through an iterator; that changes no shape.
    for (auto it = map.begin(); it != map.end(); ++it) it->second += "!";
    EXPECT_EQ(map.begin()->second, "0!");
    EXPECT_EQ(drain(map.getPreOrder()).size(), shapeBefore.size());
    auto shapeAfter = drain(map.getPreOrder());
    for (std::size_t i = 0; i < shapeAfter.size(); ++i)
        EXPECT_EQ(shapeAfter[i].first, shapeBefore[i].first) << "iteration restructured the map";
    // Through a const map too.
    const TypeParam& readOnly = map;
    EXPECT_EQ(readOnly.getSize(), 20);
    EXPECT_FALSE(readOnly.isEmpty());
    EXPECT_EQ(std::prev(readOnly.end())->first, 190);
}

TYPED_TEST(OrderedMap, BoundsAndRangesFollowStdMapAndChangeNoShape) {
    TypeParam map;
    std::map<int, std::string> reference;
    fill(map);
    for (int key = 0; key < 200; key += 10) reference[key] = std::to_string(key);
    auto shapeBefore = drain(map.getPreOrder());
    for (int key = -5; key <= 205; ++key) {
        auto lower = map.lowerBound(key);
        auto upper = map.upperBound(key);
        auto wantLower = reference.lower_bound(key);
        auto wantUpper = reference.upper_bound(key);
        ASSERT_EQ(lower == map.end(), wantLower == reference.end()) << key;
        ASSERT_EQ(upper == map.end(), wantUpper == reference.end()) << key;
        if (wantLower != reference.end()) {
            EXPECT_EQ(lower->first, wantLower->first);
        }
        if (wantUpper != reference.end()) {
            EXPECT_EQ(upper->first, wantUpper->first);
        }
        // Stepping back from a bound is the entry before it.
        if (wantLower != reference.begin()) {
            EXPECT_EQ(std::prev(lower)->first, std::prev(wantLower)->first);
        }
    }
    for (auto [low, high] : {std::pair{-10, 300}, std::pair{15, 95}, std::pair{20, 20},
                             std::pair{40, 41}, std::pair{190, 191}, std::pair{195, 300}}) {
        std::vector<int> visited, wanted;
        map.visitRange(low, high, [&](int key, const std::string&) { visited.push_back(key); });
        for (auto it = reference.lower_bound(low); it != reference.lower_bound(high); ++it)
            if (low < high) wanted.push_back(it->first);
        EXPECT_EQ(visited, wanted) << "[" << low << ", " << high << ")";
    }
    auto shapeAfter = drain(map.getPreOrder());
    ASSERT_EQ(shapeAfter.size(), shapeBefore.size());
    for (std::size_t i = 0; i < shapeAfter.size(); ++i)
        EXPECT_EQ(shapeAfter[i].first, shapeBefore[i].first) << "a bound restructured the map";
}

TYPED_TEST(OrderedMap, MissesWithoutAnExceptionAndUpsertsInOneCall) {
    TypeParam map;
    fill(map);
    EXPECT_EQ(map.tryFind(15), nullptr);
    std::string* found = map.tryFind(70);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, "70");
    *found = "seventy";
    EXPECT_EQ(map.find(70), "seventy");
    EXPECT_TRUE(map.insertOrAssign(15, "new"));
    EXPECT_FALSE(map.insertOrAssign(15, "newer"));
    EXPECT_EQ(map.find(15), "newer");
    EXPECT_EQ(map.getSize(), 21);
    EXPECT_EQ(map.verify(), "");
}

TYPED_TEST(OrderedMap, ClearEmptiesTheMapWhichStaysUsable) {
    TypeParam map;
    fill(map);
    map.clear();
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(map.getHeight(), -1);
    EXPECT_TRUE(map.begin() == map.end());
    EXPECT_EQ(map.verify(), "");
    map.insert(1, "one");
    EXPECT_EQ(map.find(1), "one");
}

#ifndef NDEBUG
// With assertions on, an iterator used after its map changed shape stops the program with a
// message, instead of reading nodes that moved or went away.
TYPED_TEST(OrderedMap, AStaleIteratorIsCaught) {
    TypeParam map;
    fill(map);
    auto it = map.begin();
    map.remove(0);
    EXPECT_DEATH(static_cast<void>(*it), "an iterator was used after its map changed shape");
}
#endif

// The AVL tree's reads change nothing, so a const map offers them.
TEST(ConstAvlTree, ReadsThroughAConstReference) {
    AVLTree<std::string, int> map;
    for (int i = 0; i < 100; ++i) map.insert("key" + std::to_string(i), i);
    const AVLTree<std::string, int>& readOnly = map;
    EXPECT_TRUE(readOnly.contains("key42"));
    EXPECT_FALSE(readOnly.contains("key420"));
    ASSERT_NE(readOnly.tryFind("key7"), nullptr);
    EXPECT_EQ(*readOnly.tryFind("key7"), 7);
    EXPECT_EQ(readOnly.tryFind("nothing"), nullptr);
    EXPECT_EQ(readOnly.lowerBound("key5")->first, "key5");
    EXPECT_EQ(readOnly.upperBound("key5")->first, "key50");
    int visited = 0;
    readOnly.visitRange("key1", "key2", [&](const std::string&, int) { ++visited; });
    EXPECT_EQ(visited, 11);  // key1, key10 ... key19
}

}  // namespace

namespace {

// Every map takes its order as a third parameter: here descending, for each map in turn.
template <typename Map>
class ReverseOrder : public testing::Test {};

using ReverseMaps = mapList::EveryKind::Of<testing::Types, int, int, std::greater<int>>;
TYPED_TEST_SUITE(ReverseOrder, ReverseMaps);

TYPED_TEST(ReverseOrder, KeepsItsKeysInItsOwnOrder) {
    TypeParam map;
    std::vector<int> keys(50);
    std::iota(keys.begin(), keys.end(), 0);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(5));
    for (int key : keys) map.insert(key, key * 2);
    EXPECT_EQ(map.verify(), "");
    EXPECT_EQ(map.getMin(), 49);  // the first key in the map's order
    EXPECT_EQ(map.getMax(), 0);
    std::vector<int> iterated;
    for (auto [key, value] : map) iterated.push_back(key);
    std::vector<int> descending(keys.rbegin(), keys.rend());
    std::sort(descending.begin(), descending.end(), std::greater<int>());
    EXPECT_EQ(iterated, descending);
    EXPECT_EQ(map.lowerBound(10)->first, 10);
    EXPECT_EQ(map.upperBound(10)->first, 9);
    EXPECT_EQ(map.find(7), 14);
    map.remove(7);
    EXPECT_FALSE(map.contains(7));
    EXPECT_EQ(map.verify(), "");
}

// A comparator of one's own: texts in an order that ignores case. Such an order keeps no text
// prefix in the node (it is not byte order), and every lookup follows it.
struct IgnoringCase {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return std::tolower(static_cast<unsigned char>(x)) <
                                                       std::tolower(static_cast<unsigned char>(y));
                                            });
    }
};

TEST(OwnOrder, ACaseInsensitiveMapFindsAKeyInAnyCase) {
    AVLTree<std::string, int, IgnoringCase> map;
    map.insert("Apple", 1);
    map.insert("banana", 2);
    map.insert("Cherry", 3);
    EXPECT_TRUE(map.contains("APPLE"));
    EXPECT_EQ(map.find("BANANA"), 2);
    EXPECT_THROW(map.insert("cherry", 4), std::runtime_error);  // the same key in this order
    std::vector<std::string> order;
    for (auto [key, value] : map) order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"Apple", "banana", "Cherry"}));
    EXPECT_EQ(map.verify(), "");
}

// With the transparent std::less<>, a std::string_view looks for std::string keys, without a copy,
// and finds what the same text as a std::string finds.
template <typename Map>
class HeterogeneousLookup : public testing::Test {};

using TextMaps = mapList::EveryKind::Of<testing::Types, std::string, int, std::less<>>;
TYPED_TEST_SUITE(HeterogeneousLookup, TextMaps);

TYPED_TEST(HeterogeneousLookup, AViewFindsWhatTheTextFinds) {
    TypeParam map;
    for (int i = 0; i < 200; ++i) map.insert("key number " + std::to_string(i), i);
    const std::string text = "key number 123 and more";
    std::string_view view(text.data(), 14);  // "key number 123"
    int* found = map.tryFind(view);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, 123);
    EXPECT_EQ(map.tryFind(std::string_view("key number 1234")), nullptr);
    EXPECT_EQ(map.lowerBound(std::string_view("key number 15"))->first, "key number 15");
    EXPECT_EQ(map.upperBound(std::string_view("key number 15"))->first, "key number 150");
    int visited = 0;
    map.visitRange(std::string_view("key number 10"), std::string_view("key number 11"),
                   [&](const std::string&, int) { ++visited; });
    EXPECT_EQ(visited, 11);  // 10 and 100 ... 109
    EXPECT_EQ(map.verify(), "");
}

TEST(HeterogeneousLookup, TheAvlTreeReadsThroughAConstMapByView) {
    AVLTree<std::string, int, std::less<>> map;
    map.insert("alpha", 1);
    map.insert("beta", 2);
    const auto& readOnly = map;
    EXPECT_TRUE(readOnly.contains(std::string_view("beta")));
    EXPECT_FALSE(readOnly.contains(std::string_view("gamma")));
    EXPECT_EQ(*readOnly.tryFind(std::string_view("alpha")), 1);
}

}  // namespace

namespace {

// Values that can only be moved: every map stores them, moves them in and out of its operations,
// and reaches them through tryFind and iterators; find and the traversals, which copy, say so.
template <typename Map>
class MoveOnlyValues : public testing::Test {};

using Owner = std::unique_ptr<int>;
using MoveOnlyMaps = mapList::EveryKind::Of<testing::Types, int, Owner>;
TYPED_TEST_SUITE(MoveOnlyValues, MoveOnlyMaps);

TYPED_TEST(MoveOnlyValues, AreStoredMovedAndReachedWithoutACopy) {
    TypeParam map;
    for (int key = 0; key < 20; ++key) map.insert(key, std::make_unique<int>(key * 3));
    map.update(4, std::make_unique<int>(400));
    EXPECT_FALSE(map.insertOrAssign(5, std::make_unique<int>(500)));
    EXPECT_TRUE(map.insertOrAssign(25, std::make_unique<int>(2500)));
    ASSERT_NE(map.tryFind(4), nullptr);
    EXPECT_EQ(**map.tryFind(4), 400);
    EXPECT_EQ(**map.tryFind(5), 500);
    int sum = 0;
    for (auto [key, value] : map) sum += *value;
    EXPECT_EQ(sum, 3 * (190 - 4 - 5) + 400 + 500 + 2500);
    map.remove(7);
    EXPECT_EQ(map.getSize(), 20);
    expectError([&] { map.find(4); },
                "twinscan: find returns a copy, which this value type cannot make; use tryFind");
    expectError([&] { delete map.getInOrder(); },
                "twinscan: a traversal needs keys and values that can be default-constructed and "
                "copied");
    EXPECT_EQ(map.verify(), "");
}

// Keys without a default constructor: everything but the traversals, whose queues need one.
class Label {
public:
    explicit Label(int n) : rank(n) {}
    friend bool operator<(const Label& a, const Label& b) { return a.rank < b.rank; }
    friend bool operator>(const Label& a, const Label& b) { return a.rank > b.rank; }
    int rank;
};

TEST(KeysWithoutADefault, WorkEverywhereButTheTraversals) {
    AVLTree<Label, int> map;
    for (int i = 0; i < 10; ++i) map.insert(Label(i), i);
    EXPECT_TRUE(map.contains(Label(3)));
    EXPECT_EQ(map.find(Label(3)), 3);
    EXPECT_EQ(map.getMax().rank, 9);
    EXPECT_EQ(map.lowerBound(Label(4))->first.rank, 4);
    map.remove(Label(4));
    EXPECT_EQ(map.getSize(), 9);
    EXPECT_THROW(delete map.getPreOrder(), std::runtime_error);
}

}  // namespace

namespace {

// An order of one's own is all a key type needs: here a key with no < or > at all.
struct Plain {
    int n;
};
struct ByN {
    bool operator()(const Plain& a, const Plain& b) const { return a.n < b.n; }
};

TEST(OwnOrder, AKeyWithNoOperatorsWorksInEveryOperation) {
    AVLTree<Plain, int, ByN> avl;
    TopDownSplayTree<Plain, int, ByN> topDown;
    for (int i = 0; i < 30; ++i) {
        avl.insert(Plain{i}, i);
        topDown.insert(Plain{i}, i);
    }
    EXPECT_TRUE(avl.contains(Plain{3}));
    EXPECT_EQ(topDown.find(Plain{4}), 4);
    EXPECT_EQ(avl.lowerBound(Plain{5})->first.n, 5);
    int visited = 0;
    topDown.visitRange(Plain{10}, Plain{20}, [&](const Plain&, int) { ++visited; });
    EXPECT_EQ(visited, 10);
    EXPECT_EQ(avl.verify(), "");
    EXPECT_EQ(topDown.verify(), "");
}

}  // namespace
