// The three-way key order that every map's descent uses must agree with the keys' own order, and
// the maps must order their keys by their Compare: a program's own std::less for its key type
// included, where it differs from the type's < and >.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "countedKeys.h"
#include "detail/core/treePath.h"
#include "mapList.h"

using twinscan::detail::compareKeys;
using twinscan::detail::KeyOrder;

static int sign(int n) {
    return (n > 0) - (n < 0);
}

// Texts compare their first eight bytes at once: the sign must be that of std::string::compare for
// every pair, bytes above 127 and embedded zeros, shared prefixes and proper prefixes included.
TEST(KeyOrder, TextsOrderAsStdStringCompare) {
    std::mt19937 random(99);
    const std::string alphabet = {'\x00', '\x01', 'a', 'b', '\x7f', '\x80', '\xff'};
    for (int i = 0; i < 200000; ++i) {
        std::string a, b;
        int shared = random() % 12;
        for (int k = 0; k < shared; ++k) a += alphabet[random() % alphabet.size()];
        b = a;
        for (int k = random() % 6; k > 0; --k) a += alphabet[random() % alphabet.size()];
        for (int k = random() % 6; k > 0; --k) b += alphabet[random() % alphabet.size()];
        ASSERT_EQ(sign(compareKeys(a, b)), sign(a.compare(b))) << i;
        ASSERT_EQ(sign(compareKeys(b, a)), sign(b.compare(a))) << i;
    }
}

TEST(KeyOrder, OtherKeysOrderByTheirOperators) {
    EXPECT_LT(compareKeys(1, 2), 0);
    EXPECT_EQ(compareKeys(2, 2), 0);
    EXPECT_GT(compareKeys(-1, -2), 0);
    EXPECT_LT(compareKeys('A', 'a'), 0);
}

namespace {

// A key whose < and > order it by ascending number, and whose std::less (below) orders it the
// other way: std::map and every map of the library order it by that std::less.
struct Point {
    int x = 0;
};
bool operator<(const Point& a, const Point& b) {
    return a.x < b.x;
}
bool operator>(const Point& a, const Point& b) {
    return a.x > b.x;
}

// A key that brings its own three-way order, opposite to its < and >: in the default order the
// maps compare with it, as they promise.
struct Ranked {
    int rank = 0;
};
int compareKeys(const Ranked& a, const Ranked& b) noexcept {
    return a.rank > b.rank ? -1 : (a.rank < b.rank ? 1 : 0);
}
bool operator<(const Ranked& a, const Ranked& b) {
    return a.rank < b.rank;
}
bool operator>(const Ranked& a, const Ranked& b) {
    return a.rank > b.rank;
}

}  // namespace

template <>
struct std::less<Point> {
    bool operator()(const Point& a, const Point& b) const { return a.x > b.x; }
};

namespace {

// Which orders take the compareKeys path (one call a comparison, texts with their prefix): the
// standard's arithmetic and text keys, keys with their own compareKeys, and the transparent
// std::less<>; a key type whose std::less may be the program's own compares through it.
static_assert(KeyOrder<int>::natural && KeyOrder<double>::natural && KeyOrder<char>::natural);
static_assert(KeyOrder<std::string>::prefixed && KeyOrder<std::string_view>::prefixed);
static_assert(KeyOrder<std::string, std::less<>>::prefixed);
static_assert(KeyOrder<CountedInt>::natural && KeyOrder<CountedText>::natural);
static_assert(KeyOrder<Ranked>::natural && KeyOrder<Point, std::less<>>::natural);
static_assert(!KeyOrder<Point>::natural && !KeyOrder<Point>::prefixed);
static_assert(!KeyOrder<const char*>::natural && !KeyOrder<std::string, std::greater<>>::natural);
// The program's std::less declares no noexcept, so the maps take their ways for an order that
// may throw; the counted keys' compareKeys cannot throw, as the plain keys' cannot.
static_assert(!KeyOrder<Point>::neverThrowsFor<Point, Point>());
static_assert(KeyOrder<CountedInt>::neverThrowsFor<CountedInt, CountedInt>());

template <typename Map>
class ProgramsOwnLess : public testing::Test {};

using PointMaps = mapList::EveryKind::Of<testing::Types, Point, int>;
TYPED_TEST_SUITE(ProgramsOwnLess, PointMaps);

template <typename Entries>
std::vector<int> numbersOf(const Entries& entries) {
    std::vector<int> numbers;
    for (const auto& entry : entries) numbers.push_back(entry.first.x);
    return numbers;
}

// The keys 0, 3, ..., 297 inserted shuffled, then random lookups, upserts and removals, each
// beside std::map's: the same entries in the same order throughout, and the same bounds.
TYPED_TEST(ProgramsOwnLess, OrdersKeysAsStdMapDoes) {
    ASSERT_TRUE(Point{1} < Point{2} && Point{2} > Point{1} &&
                std::less<Point>{}(Point{2}, Point{1}));
    TypeParam map;
    std::map<Point, int> expected;
    std::vector<int> numbers(100);
    std::iota(numbers.begin(), numbers.end(), 0);
    std::shuffle(numbers.begin(), numbers.end(), std::mt19937(5));
    for (int n : numbers) {
        map.insert(Point{3 * n}, n);
        expected.emplace(Point{3 * n}, n);
    }
    ASSERT_EQ(numbersOf(map), numbersOf(expected));
    EXPECT_EQ(map.getMin().x, 297);
    EXPECT_EQ(map.getMax().x, 0);
    EXPECT_EQ(map.verify(), "");

    std::mt19937 random(8);
    for (int i = 0; i < 2000; ++i) {
        Point key{static_cast<int>(random() % 320)};
        switch (random() % 4) {
            case 0:
                EXPECT_EQ(map.contains(key), expected.count(key) == 1) << key.x;
                break;
            case 1:
                EXPECT_EQ(map.insertOrAssign(key, i), expected.insert_or_assign(key, i).second)
                    << key.x;
                break;
            case 2:
                if (expected.erase(key) == 1) map.remove(key);
                break;
            default: {
                auto bound = map.lowerBound(key);
                auto expectedBound = expected.lower_bound(key);
                ASSERT_EQ(bound == map.end(), expectedBound == expected.end()) << key.x;
                if (bound != map.end()) {
                    EXPECT_EQ(bound->first.x, expectedBound->first.x);
                }
                auto after = map.upperBound(key);
                auto expectedAfter = expected.upper_bound(key);
                ASSERT_EQ(after == map.end(), expectedAfter == expected.end()) << key.x;
                if (after != map.end()) {
                    EXPECT_EQ(after->first.x, expectedAfter->first.x);
                }
            }
        }
        if (const int* value = map.tryFind(key)) {
            ASSERT_EQ(expected.count(key), 1u) << key.x;
            EXPECT_EQ(*value, expected.at(key));
        }
    }
    EXPECT_EQ(numbersOf(map), numbersOf(expected));
    std::vector<int> visited;
    map.visitRange(Point{200}, Point{100},
                   [&](const Point& key, int) { visited.push_back(key.x); });
    std::vector<int> expectedVisited;
    for (auto it = expected.lower_bound(Point{200}); it != expected.lower_bound(Point{100}); ++it)
        expectedVisited.push_back(it->first.x);
    EXPECT_EQ(visited, expectedVisited);
    EXPECT_EQ(map.verify(), "");
}

// A key type's own compareKeys is its order in the default std::less, ahead of its < and >.
TEST(OwnCompareKeys, OrdersTheKeysOfEveryMap) {
    mapList::forEachMap([](auto kind, const char* name, const char*) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Ranked{1} < Ranked{2} && Ranked{2} > Ranked{1} &&
                    compareKeys(Ranked{2}, Ranked{1}) < 0);
        typename decltype(kind)::template Of<Ranked, int> map;
        for (int rank : {4, 1, 3, 0, 2}) map.insert(Ranked{rank}, rank);
        std::vector<int> ranks;
        for (const auto& entry : map) ranks.push_back(entry.first.rank);
        EXPECT_EQ(ranks, (std::vector<int>{4, 3, 2, 1, 0}));
    });
}

// The keys that take the compareKeys path compare once a level: in the AVL tree that 1 to 7,
// inserted in order, make perfect (4 at the top, 2 and 6 below it), each of 1, 7 and 8 costs one
// comparison at each of the three levels it passes, whichever side it leaves by. Two comparisons
// a level, as an order through std::less makes for the keys after a node's, would show as 6.
template <typename Key>
void expectOneComparisonALevel(Key (*keyOf)(int)) {
    AVLTree<Key, int> map;
    for (int n = 1; n <= 7; ++n) map.insert(keyOf(n), n);
    ASSERT_EQ(map.getHeight(), 2);
    for (int sought : {1, 7, 8}) {
        ComparisonCounter::start();
        EXPECT_EQ(map.contains(keyOf(sought)), sought != 8);
        EXPECT_EQ(ComparisonCounter::count(), 3) << sought;
    }
}

TEST(OwnCompareKeys, CostOneComparisonALevel) {
    expectOneComparisonALevel<CountedInt>([](int n) { return CountedInt{n}; });
    expectOneComparisonALevel<CountedText>(
        [](int n) { return CountedText{"key " + std::to_string(n)}; });
}

}  // namespace
