// Iteration in both directions, over every map, and what happens to an iterator that is misused:
// used after its map changed shape, or at the end where an entry is needed, and a range visit whose
// visitor changes the map. This file is built twice: into library_tests, with assertions on, and
// into iterator_check_tests, an optimised build (NDEBUG) that asks for the iterator checks with
// TWINSCAN_CHECK_ITERATORS.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "mapReadings.h"
#include "splaying/BottomUpSplayTree.h"
#include "splaying/ConditionalSplayTree.h"
#include "splaying/IntermittentSplayTree.h"
#include "splaying/RandomizedSplayTree.h"
#include "splaying/SemiSplayTree.h"
#include "splaying/TopDownSplayTree.h"

namespace {

constexpr const char* staleText = "an iterator was used after its map changed shape";

// Each map with the parameters under which every successful access restructures by its rule, so
// that each lookup below does change the shape: an interval of 1, a depth bound of 1, a chance
// of 1.
template <typename Map>
Map makeMap() {
    return Map();
}
template <>
IntermittentSplayTree<int, int> makeMap<IntermittentSplayTree<int, int>>() {
    return IntermittentSplayTree<int, int>(1);
}
template <>
ConditionalSplayTree<int, int> makeMap<ConditionalSplayTree<int, int>>() {
    return ConditionalSplayTree<int, int>(1);
}
template <>
RandomizedSplayTree<int, int> makeMap<RandomizedSplayTree<int, int>>() {
    return RandomizedSplayTree<int, int>(1.0);
}

// Whether the map's lookups (find, contains, update, tryFind) restructure.
template <typename Map>
constexpr bool restructuresOnLookups = true;
template <>
constexpr bool restructuresOnLookups<AVLTree<int, int>> = false;

template <typename Map>
class Iteration : public testing::Test {};

using Maps = testing::Types<AVLTree<int, int>, SplayTree<int, int>, SPLAVL<int, int>,
                            BottomUpSplayTree<int, int>, TopDownSplayTree<int, int>,
                            SemiSplayTree<int, int>, IntermittentSplayTree<int, int>,
                            ConditionalSplayTree<int, int>, RandomizedSplayTree<int, int>>;
TYPED_TEST_SUITE(Iteration, Maps);

// Keys 0, 10, ..., 10 * (count - 1), inserted in a shuffled order, each with the value key + 1.
template <typename Map>
void fill(Map& map, int count) {
    std::vector<int> keys(static_cast<std::size_t>(count));
    std::iota(keys.begin(), keys.end(), 0);
    std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
    for (int key : keys) map.insert(key * 10, key * 10 + 1);
}

template <typename Iterator>
std::vector<int> keysFrom(Iterator first, Iterator last) {
    std::vector<int> keys;
    for (; first != last; ++first) {
        EXPECT_EQ(first->second, first->first + 1);
        keys.push_back(first->first);
    }
    return keys;
}

std::vector<int> descendingKeys(int count) {
    std::vector<int> keys;
    for (int key = count - 1; key >= 0; --key) keys.push_back(key * 10);
    return keys;
}

TYPED_TEST(Iteration, AReversePassVisitsEveryEntryInDescendingOrder) {
    TypeParam map = makeMap<TypeParam>();
    EXPECT_TRUE(map.rbegin() == map.rend());
    fill(map, 500);
    EXPECT_EQ(keysFrom(map.rbegin(), map.rend()), descendingKeys(500));
    const TypeParam& readOnly = map;
    EXPECT_EQ(keysFrom(readOnly.rbegin(), readOnly.rend()), descendingKeys(500));
    EXPECT_EQ(keysFrom(readOnly.crbegin(), readOnly.crend()), descendingKeys(500));
    std::vector<int> forward = keysFrom(map.begin(), map.end());
    std::reverse(forward.begin(), forward.end());
    EXPECT_EQ(forward, descendingKeys(500));
    EXPECT_EQ(std::distance(map.rbegin(), map.rend()), 500);
}

TYPED_TEST(Iteration, StepsBothWaysAndPostIncrementsInEitherDirection) {
    TypeParam map = makeMap<TypeParam>();
    fill(map, 50);
    // Back from the end, either way: the last entry of that direction.
    auto last = map.end();
    --last;
    EXPECT_EQ(last->first, 490);
    auto first = map.rend();
    --first;
    EXPECT_EQ(first->first, 0);
    // Post-increment gives the entry it left, in both directions.
    std::vector<int> forward, backward;
    for (auto it = map.begin(); it != map.end();) forward.push_back((it++)->first);
    for (auto it = map.rbegin(); it != map.rend();) backward.push_back((it++)->first);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(forward, backward);
    EXPECT_EQ(forward.size(), 50u);
    // What post-increment and post-decrement give back steps on as any iterator does.
    for (auto it = map.begin(); it != map.end();) {
        auto left = it++;
        auto again = left;
        EXPECT_TRUE(++left == it);
        if (it != map.end()) {
            auto back = it--;
            EXPECT_TRUE(it == again);
            EXPECT_TRUE(--back == again);
            ++it;
        }
    }
    auto reverseLeft = map.rbegin()++;
    EXPECT_EQ((++reverseLeft)->first, 480);
    auto fromTheEnd = map.end()--;
    EXPECT_TRUE(fromTheEnd == map.end());
    EXPECT_EQ((--fromTheEnd)->first, 490);
    // A reverse pass walked back with -- meets the entries in ascending order.
    std::vector<int> upward;
    for (auto it = map.rend(); it != map.rbegin();) upward.push_back((--it)->first);
    EXPECT_EQ(upward, forward);
    // Values written through a reverse iterator.
    for (auto it = map.rbegin(); it != map.rend(); ++it) it->second = -it->first;
    EXPECT_EQ(map.begin()->second, 0);
    EXPECT_EQ(std::prev(map.end())->second, -490);
}

// base(), as std::reverse_iterator's: the forward iterator at the entry after the reverse one's.
TYPED_TEST(Iteration, AReverseIteratorsBaseIsTheForwardIteratorAfterIt) {
    TypeParam map = makeMap<TypeParam>();
    fill(map, 30);
    EXPECT_TRUE(map.rbegin().base() == map.end());
    EXPECT_TRUE(map.rend().base() == map.begin());
    for (auto it = map.rbegin(); it != map.rend(); ++it) {
        auto after = it.base();
        ASSERT_TRUE(after != map.begin());
        --after;
        EXPECT_EQ(after->first, it->first);
    }
    TypeParam empty = makeMap<TypeParam>();
    EXPECT_TRUE(empty.rend().base() == empty.end());
}

// An entry is a view of the map's key and value: a structured binding, however declared, names
// them in the node, so that writing the value writes the map's (where std::map's `auto` would copy
// the pair); a std::pair made from the entry is a copy. Through a constant iterator nothing can
// be written.
TYPED_TEST(Iteration, AnEntryIsAViewOfTheMapsKeyAndValue) {
    TypeParam map = makeMap<TypeParam>();
    fill(map, 5);
    static_assert(!std::is_reference_v<decltype(*map.begin())>, "a view, made at each dereference");
    {
        auto [key, value] = *map.begin();
        static_assert(std::is_const_v<std::remove_reference_t<decltype(key)>>);
        value = -1;
    }
    {
        auto&& [key, value] = *std::next(map.begin());
        value = -2;
    }
    {
        const auto& [key, value] = *std::next(map.begin(), 2);
        value = -3;
    }
    {
        std::pair<int, int> copy = *std::next(map.begin(), 3);
        copy.second = -4;
        EXPECT_EQ(copy, (std::pair<int, int>(30, -4)));
        std::pair<const int, int> constCopy = *std::next(map.begin(), 3);
        EXPECT_EQ(constCopy, (std::pair<const int, int>(30, 31)));
    }
    for (auto&& [key, value] : map) {
        if (key == 40) value = -5;
    }
    std::vector<std::pair<int, int>> entries;
    for (auto [key, value] : map) entries.emplace_back(key, value);
    EXPECT_EQ(entries,
              (std::vector<std::pair<int, int>>{{0, -1}, {10, -2}, {20, -3}, {30, 31}, {40, -5}}));
    const TypeParam& readOnly = map;
    auto [key, value] = *readOnly.begin();
    static_assert(std::is_const_v<std::remove_reference_t<decltype(value)>>);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(value, -1);
}

// Ascending keys leave the splay trees a single path, with the largest key at the top: a reverse
// pass steps down the path one node at a time, a forward pass climbs it from its far end. Both
// visit every entry once, in order.
template <typename Map>
void expectBothPassesOverASinglePath(int count) {
    Map map;
    for (int key = 0; key < count; ++key) map.insert(key, key + 1);
    ASSERT_EQ(map.getHeight(), count - 1) << "the keys did not make a single path";
    int expected = count - 1;
    for (auto it = map.rbegin(); it != map.rend(); ++it) {
        ASSERT_EQ(it->first, expected);
        ASSERT_EQ((*it).second, expected + 1);
        --expected;
    }
    EXPECT_EQ(expected, -1);
    expected = count - 1;
    for (auto it = map.rbegin(); it != map.rend(); it++) ASSERT_EQ(it->first, expected--);
    EXPECT_EQ(expected, -1);
    expected = 0;
    for (auto it = map.begin(); it != map.end(); it++) ASSERT_EQ(it->first, expected++);
    EXPECT_EQ(expected, count);
}

TEST(IterationOverASinglePath, SplayTreeOfAMillionAscendingKeys) {
    expectBothPassesOverASinglePath<SplayTree<int, int>>(1000000);
}
TEST(IterationOverASinglePath, TopDownSplayTreeOfAHundredThousandAscendingKeys) {
    expectBothPassesOverASinglePath<TopDownSplayTree<int, int>>(100000);
}
TEST(IterationOverASinglePath, BottomUpSplayTreeOfAHundredThousandAscendingKeys) {
    expectBothPassesOverASinglePath<BottomUpSplayTree<int, int>>(100000);
}

// Every operation that restructures, each in a map of 40 entries with an iterator at the smallest
// key, far down the tree: the shape changes, and the iterator, used afterwards, stops the program
// with the message. The lookups are of that smallest key, so that the rules lift it. In the AVL
// tree, whose lookups change nothing, the iterator stays valid after them.
template <typename Map>
std::vector<std::pair<const char*, std::function<void(Map&)>>> operations() {
    return {
        {"insert", [](Map& map) { map.insert(5, 6); }},
        {"remove", [](Map& map) { map.remove(200); }},
        {"insertOrAssign", [](Map& map) { EXPECT_TRUE(map.insertOrAssign(5, 6)); }},
        {"clear", [](Map& map) { map.clear(); }},
    };
}
template <typename Map>
std::vector<std::pair<const char*, std::function<void(Map&)>>> lookups() {
    return {
        {"find", [](Map& map) { EXPECT_EQ(map.find(0), 1); }},
        {"contains", [](Map& map) { EXPECT_TRUE(map.contains(0)); }},
        {"update", [](Map& map) { map.update(0, 1); }},
        {"tryFind", [](Map& map) { EXPECT_NE(map.tryFind(0), nullptr); }},
    };
}

template <typename Map>
void expectStaleAfter(const char* name, const std::function<void(Map&)>& call) {
    SCOPED_TRACE(name);
    Map map = makeMap<Map>();
    fill(map, 40);
    auto it = map.begin();
    std::vector<int> shapeBefore = keysOf(map.getPreOrder());
    call(map);
    ASSERT_NE(keysOf(map.getPreOrder()), shapeBefore) << "the call did not change the shape";
    EXPECT_DEATH(static_cast<void>(*it), staleText);
    EXPECT_DEATH(++it, staleText);
    EXPECT_DEATH(--it, staleText);
}

TYPED_TEST(Iteration, AnIteratorUsedAfterAChangeOfShapeStopsTheProgram) {
    if (!twinscan::detail::checksIterators)
        GTEST_SKIP() << "iterators are not checked in this build";
    for (const auto& [name, call] : operations<TypeParam>())
        expectStaleAfter<TypeParam>(name, call);
    for (const auto& [name, call] : lookups<TypeParam>()) {
        if (restructuresOnLookups<TypeParam>) {
            expectStaleAfter<TypeParam>(name, call);
        } else {
            SCOPED_TRACE(name);
            TypeParam map = makeMap<TypeParam>();
            fill(map, 40);
            auto it = map.begin();
            call(map);
            EXPECT_EQ(keysFrom(it, map.end()).size(), 40u);
        }
    }
}

// The loop that code written for std::map makes, looking up each entry's neighbour while it
// iterates: in a map whose lookups restructure, the second step already meets a changed shape; in
// the AVL tree, whose lookups change nothing, the loop sees every entry.
TYPED_TEST(Iteration, LookingUpWhileIteratingIsCaughtWhereLookupsRestructure) {
    TypeParam map = makeMap<TypeParam>();
    fill(map, 200);
    auto lookUpEveryNeighbour = [&map] {
        int seen = 0;
        for (auto it = map.begin(); it != map.end(); ++it, ++seen)
            EXPECT_EQ(map.contains(it->first + 10), it->first != 1990);
        return seen;
    };
    if (!restructuresOnLookups<TypeParam>) {
        EXPECT_EQ(lookUpEveryNeighbour(), 200);
        return;
    }
    if (!twinscan::detail::checksIterators)
        GTEST_SKIP() << "iterators are not checked in this build";
    EXPECT_DEATH(lookUpEveryNeighbour(), staleText);
}

// The end of a pass, either way, is no entry: dereferencing it or stepping past it stops the
// program with a message, as does dereferencing begin() of an empty map.
TYPED_TEST(Iteration, AnIteratorAtTheEndIsNeverReadOrAdvanced) {
    if (!twinscan::detail::checksIterators)
        GTEST_SKIP() << "iterators are not checked in this build";
    TypeParam map = makeMap<TypeParam>();
    EXPECT_DEATH(static_cast<void>(*map.begin()),
                 "an iterator at the end of its map was dereferenced");
    EXPECT_DEATH(static_cast<void>(map.rbegin()->first),
                 "an iterator at the end of its map was dereferenced");
    fill(map, 10);
    EXPECT_DEATH(static_cast<void>(*map.end()),
                 "an iterator at the end of its map was dereferenced");
    EXPECT_DEATH(static_cast<void>(*map.rend()),
                 "an iterator at the end of its map was dereferenced");
    EXPECT_DEATH(++map.end(), "an iterator at the end of its map was advanced");
    EXPECT_DEATH(map.rend()++, "an iterator at the end of its map was advanced");
    auto it = std::prev(map.end());
    ++it;
    EXPECT_DEATH(++it, "an iterator at the end of its map was advanced");
    typename TypeParam::iterator ofNoMap;
    EXPECT_DEATH(--ofNoMap, "an iterator of no map was moved back");
    EXPECT_DEATH(static_cast<void>(*typename TypeParam::const_iterator()),
                 "an iterator at the end of its map was dereferenced");
}

// A visitor that changes the shape of the map it visits would send the walk through moved or
// freed nodes, and so to keys outside the range: the visit stops the program with a message, in
// every build. A visitor that reads, or writes values, changes no shape and sees the whole range.
TYPED_TEST(Iteration, AVisitorThatChangesTheShapeStopsTheRangeVisit) {
    constexpr const char* visitText = "visitRange's visit changed the shape of the map it visits";
    TypeParam map = makeMap<TypeParam>();
    fill(map, 100);
    EXPECT_DEATH(map.visitRange(100, 200, [&map](const int& key, const int&) { map.remove(key); }),
                 visitText);
    EXPECT_DEATH(
        map.visitRange(100, 200, [&map](const int& key, const int&) { map.insert(key + 1, 0); }),
        visitText);
    if (restructuresOnLookups<TypeParam>) {
        EXPECT_DEATH(map.visitRange(100, 200,
                                    [&map](const int& key, const int&) { map.contains(key + 10); }),
                     visitText);
    }
    std::vector<int> visited;
    map.visitRange(100, 200, [&visited](const int& key, const int& value) {
        EXPECT_EQ(value, key + 1);
        visited.push_back(key);
    });
    EXPECT_EQ(visited, (std::vector<int>{100, 110, 120, 130, 140, 150, 160, 170, 180, 190}));
    if (!restructuresOnLookups<TypeParam>) {
        visited.clear();
        map.visitRange(100, 200, [&](const int& key, const int&) {
            EXPECT_TRUE(map.contains(key + 10));
            map.update(key, 0);
            visited.push_back(key);
        });
        EXPECT_EQ(visited.size(), 10u);
        EXPECT_EQ(map.find(150), 0);
    }
}

}  // namespace
