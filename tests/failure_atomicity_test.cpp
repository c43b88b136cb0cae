// A call that fails leaves the map as it was and leaks nothing; a call that succeeds does all of
// its work. Keys and values here can be made to throw from a comparison, a copy or an assignment,
// and the allocator can be made to fail, at any chosen step of a call; every step of every
// operation of every map is tried in turn. Also: the maps move, and a moved-from map is empty and
// usable. This file is a test program of its own: it replaces operator new.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "treeTestSupport.h"

namespace {

// What can fail. Every comparison, copy or assignment of a fragile key or value, and every
// allocation, takes one step of a countdown while its kind is armed; the step that reaches zero
// fails. Constructing by a move never fails, as for most types; assigning, even by a move, may.
enum Hazard : unsigned { comparison = 1, copy = 2, assignment = 4, allocation = 8, anything = 15 };

unsigned armedHazards = 0;
long stepsLeft = 0;
long liveAllocations = 0;  // allocations not yet freed, by every operator new of the program

struct Fault : std::exception {};

bool stepFails(Hazard hazard) {
    if ((armedHazards & hazard) == 0 || stepsLeft == 0) return false;
    if (--stepsLeft > 0) return false;
    armedHazards = 0;  // one failure per call: what runs while it unwinds must not fail again
    return true;
}

void step(Hazard hazard) {
    if (stepFails(hazard)) throw Fault();
}

// A number whose comparisons, copies and assignments may fail. Keys and values are both of this
// kind; the maps never compare values, so their comparisons take steps only for keys.
struct Fragile {
    int n = 0;

    Fragile() = default;
    Fragile(int number) : n(number) {}
    Fragile(const Fragile& other) : n(other.n) { step(copy); }
    Fragile(Fragile&& other) noexcept : n(other.n) {}
    Fragile& operator=(const Fragile& other) {
        step(assignment);
        n = other.n;
        return *this;
    }
    Fragile& operator=(Fragile&& other) {
        step(assignment);
        n = other.n;
        return *this;
    }
};

bool operator<(const Fragile& a, const Fragile& b) {
    step(comparison);
    return a.n < b.n;
}
bool operator>(const Fragile& a, const Fragile& b) {
    step(comparison);
    return a.n > b.n;
}
// For the tests' own snapshots only; the maps never use it.
bool operator==(const Fragile& a, const Fragile& b) {
    return a.n == b.n;
}

using FragileKey = Fragile;
using FragileValue = Fragile;

}  // namespace

// Every allocation of the program counts, and fails when its step comes. Kept out of line, so that
// the compiler never sees a pointer from operator new reach free directly.
[[gnu::noinline]] void* operator new(std::size_t bytes) {
    if (stepFails(allocation)) throw std::bad_alloc();
    void* memory = std::malloc(bytes == 0 ? 1 : bytes);
    if (memory == nullptr) throw std::bad_alloc();
    ++liveAllocations;
    return memory;
}
void* operator new[](std::size_t bytes) {
    return operator new(bytes);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    if (memory == nullptr) return;
    --liveAllocations;
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    operator delete(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    operator delete(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    operator delete(memory);
}

namespace {

using Map = BST<FragileKey, FragileValue>;
using MapSnapshot = Snapshot<FragileKey, FragileValue>;

struct MapKind {
    const char* name;
    std::function<std::unique_ptr<Map>()> make;
};

const MapKind mapKinds[] = {
    {"AVLTree", [] { return std::make_unique<AVLTree<FragileKey, FragileValue>>(); }},
    {"SplayTree", [] { return std::make_unique<SplayTree<FragileKey, FragileValue>>(); }},
    {"SplavlSplayMode",
     [] { return std::make_unique<SPLAVL<FragileKey, FragileValue>>(1000, 1000); }},
    {"SplavlBalanceMode", [] { return std::make_unique<SPLAVL<FragileKey, FragileValue>>(1, -1); }},
};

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

// How a call ended: with its result, with the map's own error, or with an injected failure.
struct Outcome {
    bool failed = false;
    std::string error;
    std::optional<int> result;
    bool operator==(const Outcome& other) const {
        return failed == other.failed && error == other.error && result == other.result;
    }
};

struct Operation {
    const char* name;
    std::function<int(Map&)> call;  // what the call returns, as a number
};

// For the calls that return nothing.
template <typename Call>
std::function<int(Map&)> noResult(Call call) {
    return [call](Map& m) {
        call(m);
        return 0;
    };
}

template <typename Traversal>
int countTraversal(Map& map, Traversal traversal) {
    std::unique_ptr<Queue<Pair<FragileKey, FragileValue>>> queue((map.*traversal)());
    return queue->getSize();
}

const Operation operations[] = {
    {"insertNewSmallest", noResult([](Map& m) { m.insert(5, 1); })},
    {"insertNewInside", noResult([](Map& m) { m.insert(43, 1); })},
    {"insertNewLargest", noResult([](Map& m) { m.insert(90, 1); })},
    {"insertPresent", noResult([](Map& m) { m.insert(40, 1); })},
    {"containsInside", [](Map& m) { return int(m.contains(42)); }},
    {"containsAbsent", [](Map& m) { return int(m.contains(41)); }},
    {"findInside", [](Map& m) { return m.find(35).n; }},
    {"findAbsent", [](Map& m) { return m.find(36).n; }},
    {"updateInside", noResult([](Map& m) { m.update(65, 7); })},
    {"updateAbsent", noResult([](Map& m) { m.update(66, 7); })},
    {"removeSmallest", noResult([](Map& m) { m.remove(10); })},
    {"removeLargest", noResult([](Map& m) { m.remove(80); })},
    {"removeInside", noResult([](Map& m) { m.remove(30); })},
    {"removeFirstInserted", noResult([](Map& m) { m.remove(50); })},
    {"removeAbsent", noResult([](Map& m) { m.remove(31); })},
    {"getMax", [](Map& m) { return m.getMax().n; }},
    {"getMin", [](Map& m) { return m.getMin().n; }},
    {"getPreOrder", [](Map& m) { return countTraversal(m, &Map::getPreOrder); }},
    {"getInOrder", [](Map& m) { return countTraversal(m, &Map::getInOrder); }},
    {"getPostOrder", [](Map& m) { return countTraversal(m, &Map::getPostOrder); }},
    {"getLevelOrder", [](Map& m) { return countTraversal(m, &Map::getLevelOrder); }},
};

// Arms the hazards for one call; on the way out, whether normally or by an exception, records
// whether the failing step was reached and disarms, before anything else can allocate.
class Armed {
public:
    Armed(unsigned hazards, long failingStep, bool& stepReached) : reached(stepReached) {
        armedHazards = hazards;
        stepsLeft = failingStep;
    }
    ~Armed() {
        reached = stepsLeft == 0;
        armedHazards = 0;
        stepsLeft = 0;
    }

private:
    bool& reached;
};

// Runs the operation with `hazards` failing at `failingStep` (none by default).
Outcome run(const Operation& operation, Map& map, unsigned hazards = 0, long failingStep = 0,
            bool* stepReached = nullptr) {
    Outcome outcome;
    bool reached = false;
    try {
        Armed armed(hazards, failingStep, reached);
        outcome.result = operation.call(map);
    } catch (const Fault&) {
        outcome.failed = true;
    } catch (const std::bad_alloc&) {
        outcome.failed = true;
    } catch (const std::runtime_error& error) {
        outcome.error = error.what();
    }
    if (stepReached != nullptr) *stepReached = reached && failingStep > 0;
    return outcome;
}

struct HazardCase {
    const char* name;
    unsigned hazards;
};

const HazardCase hazardCases[] = {
    {"Comparisons", comparison}, {"Copies", copy},       {"Assignments", assignment},
    {"Allocations", allocation}, {"Anything", anything},
};

void PrintTo(const HazardCase& hazard, std::ostream* out) {
    *out << hazard.name;
}

class FailureAtomicity : public testing::TestWithParam<std::tuple<MapKind, HazardCase>> {};

// For each operation, the failure is placed at its first step, then its second, and so on, until
// the call gets through all its steps. A failed call must leave the map showing exactly what it
// showed before; a call that got through must leave it as the same call does on a twin that
// nothing disturbs. Either way, once the map is gone, every allocation is freed.
TEST_P(FailureAtomicity, AFailedCallLeavesTheMapAsItWasAndLeaksNothing) {
    const auto& [kind, hazard] = GetParam();
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        for (long failingStep = 1;; ++failingStep) {
            ASSERT_LT(failingStep, 100000) << "the call never gets through";
            long allocationsBefore = liveAllocations;
            bool stepReached;
            {
                std::unique_ptr<Map> map = filled(kind);
                std::unique_ptr<Map> twin = filled(kind);
                MapSnapshot before(*map);
                Outcome undisturbed = run(operation, *twin);

                Outcome outcome = run(operation, *map, hazard.hazards, failingStep, &stepReached);

                if (outcome.failed) {
                    EXPECT_TRUE(MapSnapshot(*map) == before)
                        << "failing at step " << failingStep << " changed the map";
                } else {
                    EXPECT_TRUE(outcome == undisturbed) << "at step " << failingStep;
                    EXPECT_TRUE(MapSnapshot(*map) == MapSnapshot(*twin))
                        << "at step " << failingStep << " the call did not do all its work";
                }
                if (stepReached) {
                    ASSERT_TRUE(outcome.failed) << "a failure went unreported";
                }
            }
            EXPECT_EQ(liveAllocations, allocationsBefore) << "failing at step " << failingStep;
            if (!stepReached) break;
        }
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

// Removing a node with two children moves no value: with every assignment of a value failing,
// the removal still succeeds, and the successor keeps its own value.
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
