// A call that fails leaves the map as it was and leaks nothing; a call that succeeds does all of
// its work. Keys and values here can be made to throw from a comparison, a copy or an assignment,
// and the allocator can be made to fail, at any chosen step of a call; every step of every
// operation of every map is tried in turn. Also: the maps move, and a moved-from map is empty and
// usable. These tests run in a program of their own, whose operator new fails on demand.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "failureInjection.h"
#include "mapList.h"
#include "treeTestSupport.h"

namespace {

using namespace failureInjection;

// Keys and values are both fragile numbers; the maps never compare values, so their comparisons
// take steps only for keys.
using FragileKey = Fragile;
using FragileValue = Fragile;

using Map = BST<FragileKey, FragileValue>;
using MapSnapshot = Snapshot<FragileKey, FragileValue>;

struct MapKind {
    const char* name;
    std::function<std::unique_ptr<Map>()> make;
};

// A map for the fixture's small tree, default-constructed but where its rule needs other settings
// to show there: intermittent splaying every third call, conditional splaying from depth 1.
template <typename MapType>
MapType madeToShowItsRule() {
    return MapType();
}
template <>
IntermittentSplayTree<FragileKey, FragileValue> madeToShowItsRule() {
    return IntermittentSplayTree<FragileKey, FragileValue>(3);
}
template <>
ConditionalSplayTree<FragileKey, FragileValue> madeToShowItsRule() {
    return ConditionalSplayTree<FragileKey, FragileValue>(1);
}

// Every map of the list (support/mapList.h), named by its class, the hybrid in each of its modes.
// (Fragile comparisons may throw, so the top-down map searches first and then walks by sides.)
std::vector<MapKind> everyMapKind() {
    std::vector<MapKind> kinds;
    mapList::forEachMap([&kinds](auto kind, const char* name, const char*) {
        using Of = typename decltype(kind)::template Of<FragileKey, FragileValue>;
        if constexpr (mapList::isKind<decltype(kind), SPLAVL>) {
            kinds.push_back({"SplavlSplayMode", [] { return std::make_unique<Of>(1000, 1000); }});
            kinds.push_back({"SplavlBalanceMode", [] { return std::make_unique<Of>(1, -1); }});
        } else {
            kinds.push_back({name, [] { return std::make_unique<Of>(madeToShowItsRule<Of>()); }});
        }
    });
    return kinds;
}
const std::vector<MapKind> mapKinds = everyMapKind();

// Test logs name a map by its kind.
void PrintTo(const MapKind& kind, std::ostream* out) {
    *out << kind.name;
}

// Thirteen keys: each map gives them a shape of its own, with leaves, nodes with one child and
// nodes with two.
const int fixtureKeys[] = {50, 30, 70, 20, 40, 60, 80, 35, 45, 65, 10, 75, 42};

std::unique_ptr<Map> filled(const MapKind& kind) {
    std::unique_ptr<Map> map = kind.make();
    for (int key : fixtureKeys) map->insert(key, key * 10);
    return map;
}

using MapOperation = Operation<Map>;

template <typename Traversal>
int countTraversal(Map& map, Traversal traversal) {
    std::unique_ptr<Queue<Pair<FragileKey, FragileValue>>> queue((map.*traversal)());
    return queue->getSize();
}

const MapOperation operations[] = {
    {"insertNewSmallest", noResult<Map>([](Map& m) { m.insert(5, 1); })},
    {"insertNewInside", noResult<Map>([](Map& m) { m.insert(43, 1); })},
    {"insertNewLargest", noResult<Map>([](Map& m) { m.insert(90, 1); })},
    {"insertPresent", noResult<Map>([](Map& m) { m.insert(40, 1); })},
    {"containsInside", [](Map& m) { return int(m.contains(42)); }},
    {"containsAbsent", [](Map& m) { return int(m.contains(41)); }},
    {"findInside", [](Map& m) { return m.find(35).n; }},
    {"findAbsent", [](Map& m) { return m.find(36).n; }},
    {"updateInside", noResult<Map>([](Map& m) { m.update(65, 7); })},
    {"updateAbsent", noResult<Map>([](Map& m) { m.update(66, 7); })},
    {"removeSmallest", noResult<Map>([](Map& m) { m.remove(10); })},
    {"removeLargest", noResult<Map>([](Map& m) { m.remove(80); })},
    {"removeInside", noResult<Map>([](Map& m) { m.remove(30); })},
    {"removeFirstInserted", noResult<Map>([](Map& m) { m.remove(50); })},
    {"removeAbsent", noResult<Map>([](Map& m) { m.remove(31); })},
    {"getMax", [](Map& m) { return m.getMax().n; }},
    {"getMin", [](Map& m) { return m.getMin().n; }},
    {"getPreOrder", [](Map& m) { return countTraversal(m, &Map::getPreOrder); }},
    {"getInOrder", [](Map& m) { return countTraversal(m, &Map::getInOrder); }},
    {"getPostOrder", [](Map& m) { return countTraversal(m, &Map::getPostOrder); }},
    {"getLevelOrder", [](Map& m) { return countTraversal(m, &Map::getLevelOrder); }},
};

class FailureAtomicity : public testing::TestWithParam<std::tuple<MapKind, HazardCase>> {};

// For each operation, the failure is placed at each of its steps in turn; the map must show
// exactly what it showed before a failed call, and what an undisturbed twin shows after one that
// got through.
TEST_P(FailureAtomicity, AFailedCallLeavesTheMapAsItWasAndLeaksNothing) {
    const auto& [kind, hazard] = GetParam();
    for (const MapOperation& operation : operations) {
        SCOPED_TRACE(operation.name);
        expectFailuresChangeNothing(
            operation, hazard.hazards, [&] { return filled(kind); },
            [](Map& map) { return MapSnapshot(map); });
    }
}

INSTANTIATE_TEST_SUITE_P(EveryMap, FailureAtomicity,
                         testing::Combine(testing::ValuesIn(mapKinds),
                                          testing::ValuesIn(hazardCases)),
                         [](const testing::TestParamInfo<FailureAtomicity::ParamType>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    std::get<1>(info.param).name;
                         });

class FailureCases : public testing::TestWithParam<MapKind> {};

// Removing a node with two children moves no value: with the call's first assignment armed to
// fail, the removal still succeeds, so it assigned nothing, and the successor keeps its own value.
TEST_P(FailureCases, RemovingANodeWithTwoChildrenAssignsNoValue) {
    std::unique_ptr<Map> map = GetParam().make();
    map->insert(1, 10);
    map->insert(3, 30);
    map->insert(2, 20);
    ASSERT_EQ(map->getHeight(), 1);  // the top has both other keys as its children
    FragileKey onlyNodeWithTwoChildren = drain(map->getPreOrder()).front().first;
    armedHazards = assignment;
    stepsLeft = 1;
    map->remove(onlyNodeWithTwoChildren);
    armedHazards = 0;
    std::vector<std::pair<FragileKey, FragileValue>> expected;
    for (int key : {1, 2, 3})
        if (key != onlyNodeWithTwoChildren.n) expected.push_back({key, key * 10});
    EXPECT_EQ(drain(map->getInOrder()), expected);
    EXPECT_EQ(map->getSize(), 2);
    EXPECT_FALSE(map->contains(onlyNodeWithTwoChildren));
}

INSTANTIATE_TEST_SUITE_P(EveryMap, FailureCases, testing::ValuesIn(mapKinds),
                         [](const testing::TestParamInfo<MapKind>& info) {
                             return info.param.name;
                         });

// A value that can be copied but not moved: it declares a copy and no move, so every move of it is
// a copy. Its copies take steps of the countdown and are counted. find must copy it once, into its
// result, and before the map restructures: a second copy after the restructuring, whose failure
// would leave the shape changed, is what a named result that is not built in place costs.
struct CopyOnlyValue {
    static inline long copies = 0;
    int n = 0;

    CopyOnlyValue() = default;  // for the traversals
    CopyOnlyValue(int number) : n(number) {}
    CopyOnlyValue(const CopyOnlyValue& other) : n(other.n) {
        ++copies;
        step(copy);
    }
    CopyOnlyValue& operator=(const CopyOnlyValue& other) {
        step(assignment);
        n = other.n;
        return *this;
    }
    // For the snapshots only.
    bool operator==(const CopyOnlyValue& other) const { return n == other.n; }
};

template <typename Key>
struct CopyOnlyMapKind {
    const char* name;
    std::function<std::unique_ptr<BST<Key, CopyOnlyValue>>()> make;
};

// Every map with fragile keys (whose comparisons may throw, so SplayTree records its path), and the
// two whose lookups go another way for keys whose comparison cannot throw: SplayTree lifts from
// the top, comparing again, and TopDownSplayTree would splay in one pass were the copy safe.
const CopyOnlyMapKind<FragileKey> copyOnlyMapKinds[] = {
    {"AVLTree", [] { return std::make_unique<AVLTree<FragileKey, CopyOnlyValue>>(); }},
    {"SplayTree", [] { return std::make_unique<SplayTree<FragileKey, CopyOnlyValue>>(); }},
    {"SplavlSplayMode",
     [] { return std::make_unique<SPLAVL<FragileKey, CopyOnlyValue>>(1000, 1000); }},
    {"SplavlBalanceMode",
     [] { return std::make_unique<SPLAVL<FragileKey, CopyOnlyValue>>(1, -1); }},
    {"BottomUpSplayTree",
     [] { return std::make_unique<BottomUpSplayTree<FragileKey, CopyOnlyValue>>(); }},
    {"TopDownSplayTree",
     [] { return std::make_unique<TopDownSplayTree<FragileKey, CopyOnlyValue>>(); }},
    {"SemiSplayTree", [] { return std::make_unique<SemiSplayTree<FragileKey, CopyOnlyValue>>(); }},
    {"IntermittentSplayTree",
     [] { return std::make_unique<IntermittentSplayTree<FragileKey, CopyOnlyValue>>(3); }},
    {"ConditionalSplayTree",
     [] { return std::make_unique<ConditionalSplayTree<FragileKey, CopyOnlyValue>>(1); }},
    {"RandomizedSplayTree",
     [] { return std::make_unique<RandomizedSplayTree<FragileKey, CopyOnlyValue>>(0.5); }},
};

const CopyOnlyMapKind<int> copyOnlyIntKeyMapKinds[] = {
    {"SplayTree", [] { return std::make_unique<SplayTree<int, CopyOnlyValue>>(); }},
    {"TopDownSplayTree", [] { return std::make_unique<TopDownSplayTree<int, CopyOnlyValue>>(); }},
};

// For each fixture key, from the first inserted (the deepest under move-to-root) to the last (at
// the top): find copies the value exactly once, and a failure of that copy leaves everything the
// map shows, its shape included, as it was; with no failure, the call does what an undisturbed
// twin does.
template <typename Key>
void expectFindCopiesOnceBeforeRestructuring(const CopyOnlyMapKind<Key>& kind) {
    using CopyOnlyMap = BST<Key, CopyOnlyValue>;
    auto filledMap = [&kind] {
        std::unique_ptr<CopyOnlyMap> map = kind.make();
        for (int key : fixtureKeys) map->insert(key, key * 10);
        return map;
    };
    for (int key : fixtureKeys) {
        SCOPED_TRACE(key);
        std::unique_ptr<CopyOnlyMap> map = filledMap();
        CopyOnlyValue::copies = 0;
        EXPECT_EQ(map->find(key).n, key * 10);
        EXPECT_EQ(CopyOnlyValue::copies, 1);

        Operation<CopyOnlyMap> find{"find", [key](CopyOnlyMap& m) { return m.find(key).n; }};
        expectFailuresChangeNothing(find, copy, filledMap, [](CopyOnlyMap& m) {
            return Snapshot<Key, CopyOnlyValue>(m);
        });
    }
}

TEST(CopyOnlyValues, FindCopiesOnceBeforeRestructuring) {
    for (const auto& kind : copyOnlyMapKinds) {
        SCOPED_TRACE(kind.name);
        expectFindCopiesOnceBeforeRestructuring(kind);
    }
    for (const auto& kind : copyOnlyIntKeyMapKinds) {
        SCOPED_TRACE(std::string(kind.name) + " with int keys");
        expectFindCopiesOnceBeforeRestructuring(kind);
    }
}

// A copy-only value whose copy and assignment cannot throw: with int keys the top-down map then
// splays in one pass, before it copies, from the top.
struct SafeCopyOnlyValue {
    static inline long copies = 0;
    int n = 0;

    SafeCopyOnlyValue() = default;
    SafeCopyOnlyValue(int number) : n(number) {}
    SafeCopyOnlyValue(const SafeCopyOnlyValue& other) noexcept : n(other.n) { ++copies; }
    SafeCopyOnlyValue& operator=(const SafeCopyOnlyValue& other) noexcept = default;
};

TEST(CopyOnlyValues, FindCopiesOnceAfterAOnePassSplay) {
    static_assert(TopDownSplayTree<int, SafeCopyOnlyValue>::splaysInOnePass);
    TopDownSplayTree<int, SafeCopyOnlyValue> map;
    for (int key : fixtureKeys) map.insert(key, key * 10);
    for (int key : fixtureKeys) {
        SCOPED_TRACE(key);
        SafeCopyOnlyValue::copies = 0;
        EXPECT_EQ(map.find(key).n, key * 10);
        EXPECT_EQ(SafeCopyOnlyValue::copies, 1);
        EXPECT_EQ(map.getRootKey(), key);
    }
}

// Moving: the contents and the shape go with the map; the moved-from map is empty, usable, and
// frees nothing twice.
template <typename MapType>
void expectMovesKeepEverything(std::function<MapType()> make) {
    long allocationsBefore = liveAllocations;
    {
        MapType original = make();
        MapSnapshot before(original);
        MapType moved(std::move(original));
        EXPECT_TRUE(MapSnapshot(moved) == before);
        EXPECT_EQ(original.getSize(), 0);
        EXPECT_TRUE(original.isEmpty());
        EXPECT_EQ(original.getHeight(), -1);
        EXPECT_TRUE(drain(original.getInOrder()).empty());
        original.insert(1, 2);
        EXPECT_TRUE(original.contains(1));
        EXPECT_EQ(original.find(1).n, 2);

        MapType target = make();
        target.insert(99, 1);
        target = std::move(moved);  // frees what target held
        EXPECT_TRUE(MapSnapshot(target) == before);
        EXPECT_TRUE(moved.isEmpty());
        moved.insert(7, 70);
        EXPECT_EQ(moved.getSize(), 1);

        MapType& alias = target;
        target = std::move(alias);  // moving a map onto itself keeps it
        EXPECT_TRUE(MapSnapshot(target) == before);

        std::vector<MapType> kept;  // grows by moving its maps
        for (int i = 0; i < 5; ++i) kept.push_back(make());
        for (MapType& map : kept) EXPECT_TRUE(MapSnapshot(map) == before);
    }
    EXPECT_EQ(liveAllocations, allocationsBefore);
}

template <typename MapType, typename... Limits>
MapType filledByName(Limits... limits) {
    MapType map(limits...);
    for (int key : fixtureKeys) map.insert(key, key * 10);
    return map;  // returned by name: moved out
}

TEST(MapMoves, AnAVLTreeMovesWithItsContents) {
    expectMovesKeepEverything<AVLTree<FragileKey, FragileValue>>(
        [] { return filledByName<AVLTree<FragileKey, FragileValue>>(); });
}

TEST(MapMoves, ASplayTreeMovesWithItsContents) {
    expectMovesKeepEverything<SplayTree<FragileKey, FragileValue>>(
        [] { return filledByName<SplayTree<FragileKey, FragileValue>>(); });
}

TEST(MapMoves, ASplavlMovesWithItsContents) {
    expectMovesKeepEverything<SPLAVL<FragileKey, FragileValue>>(
        [] { return filledByName<SPLAVL<FragileKey, FragileValue>>(5, 0); });
}

TEST(MapMoves, TheSplayingMapsMoveWithTheirContents) {
    mapList::forEachSplayingMap([](auto kind, const char* name, const char*) {
        SCOPED_TRACE(name);
        using Of = typename decltype(kind)::template Of<FragileKey, FragileValue>;
        expectMovesKeepEverything<Of>([] {
            Of map = madeToShowItsRule<Of>();
            for (int key : fixtureKeys) map.insert(key, key * 10);
            return map;  // returned by name: moved out
        });
    });
}

// The counters and limits travel with the map: a map that measures on every operation with a
// negative limit stays in balance mode after the move, and its moved-from map keeps its limits.
TEST(MapMoves, ASplavlKeepsItsModeAcrossAMove) {
    SPLAVL<int, int> original(1, -1);
    for (int key = 1; key <= 7; ++key) original.insert(key, key);
    SPLAVL<int, int> moved(std::move(original));
    moved.insert(8, 8);
    EXPECT_TRUE(moved.isBalanced());
    EXPECT_EQ(moved.getRootKey(), 4);  // AVL insertion, not move-to-root
    for (int key = 1; key <= 4; ++key) original.insert(key, key);
    EXPECT_TRUE(original.isBalanced());
    EXPECT_EQ(original.getRootKey(), 2);
}

}  // namespace
