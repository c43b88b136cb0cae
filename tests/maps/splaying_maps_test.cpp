// The splaying maps: each against std::map over random operations, their shapes on small cases
// worked out by hand from each rule's definition, the theorems of splaying as comparison counts,
// and what their parameters, generator and counter do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SplayTree.h"
#include "detail/rules/bottomUpSplaying.h"
#include "detail/rules/moveToRoot.h"
#include "detail/rules/semiSplaying.h"
#include "models/randomBytes.h"
#include "models/scenarios.h"
#include "splaying/BottomUpSplayTree.h"
#include "splaying/ConditionalSplayTree.h"
#include "splaying/IntermittentSplayTree.h"
#include "splaying/RandomizedSplayTree.h"
#include "splaying/SemiSplayTree.h"
#include "splaying/TopDownSplayTree.h"
#include "treeTestSupport.h"

namespace {

using IntMap = BST<int, int>;

// ---- Against std::map ----

TEST(SplayingMaps, AgreeWithStdMapUnderRandomOperations) {
    for (const std::string& name : scenarios::splayingMapNames())
        for (int parameter : {0, 1, 2, 3, 4})
            for (int keyRange : {8, 64, 1000}) {
                std::vector<uint8_t> bytes =
                    randomBytes(static_cast<unsigned>(keyRange + parameter), 3 * 3000);
                EXPECT_EQ(scenarios::runSplayingMapNamed(name, parameter, bytes.data(),
                                                         bytes.size(), keyRange),
                          "")
                    << name << ", parameter " << parameter << ", key range " << keyRange;
            }
}

// ---- Shapes by rule ----

// One step of a case: an operation on a key. Find and remove may fail; the case says which do.
struct Step {
    char what;  // 'i' insert, 'c' contains, 'f' find, 'r' remove
    int key;
};

struct ShapeCase {
    const char* name;
    std::function<IntMap*()> make;
    std::vector<Step> steps;
    std::vector<int> preOrder;  // the keys in pre-order afterwards, which fix the shape
    int errors;                 // how many of the steps must fail with the map's own error
};

template <typename Map, typename... Parameters>
std::function<IntMap*()> maker(Parameters... parameters) {
    return [=] { return new Map(parameters...); };
}

std::vector<Step> inserting(std::vector<int> keys, std::vector<Step> then = {}) {
    std::vector<Step> steps;
    for (int key : keys) steps.push_back({'i', key});
    steps.insert(steps.end(), then.begin(), then.end());
    return steps;
}

// The perfect tree 40(20(10, 30), 60(50, 70)), built by plain insertions in pre-order: the first
// seven calls of an IntermittentSplayTree with an interval of 8 splay nothing, so its eighth call
// is the first to apply the bottom-up rule, to a shape known in advance.
const std::vector<int> perfectTree = {40, 20, 10, 30, 60, 50, 70};

void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << c.name;
}

const ShapeCase shapeCases[] = {
    // Ascending insertions: each new key is the old root's right child, lifted by a zig; a path
    // to the left, 3(2(1)) and 4(3(2(1))), in every map that lifts it to the root.
    {"BottomUpInsertionsAscendingMakeAPath",
     maker<BottomUpSplayTree<int, int>>(),
     inserting({1, 2, 3, 4}),
     {4, 3, 2, 1},
     0},
    // 1 two levels down on the left: zig-zig rotates at 3 first (2 comes up), then at 2:
    // 1(-, 2(-, 3)).
    {"BottomUpZigZigRotatesAtTheGrandparentFirst",
     maker<BottomUpSplayTree<int, int>>(),
     inserting({1, 2, 3}, {{'c', 1}}),
     {1, 2, 3},
     0},
    // The same access by move-to-root rotates at 2 first: 3(1(-, 2)), then at 3: 1(-, 3(2)).
    {"MoveToRootRotatesAtTheParentFirst",
     maker<SplayTree<int, int>>(),
     inserting({1, 2, 3}, {{'c', 1}}),
     {1, 3, 2},
     0},
    // 3, then 1 (zig: 1(-, 3)), then 2 hangs right of 1 and left of 3: zig-zag, 2(1, 3).
    {"BottomUpZigZagOnAnInsertionThatTurns",
     maker<BottomUpSplayTree<int, int>>(),
     inserting({3, 1, 2}),
     {2, 1, 3},
     0},
    // contains(0) misses below 1, the last node reached, at depth 2: it is splayed as a hit.
    {"BottomUpMissOfContainsSplaysTheLastNodeReached",
     maker<BottomUpSplayTree<int, int>>(),
     inserting({1, 2, 3}, {{'c', 0}}),
     {1, 2, 3},
     0},
    // find, update and remove of an absent key throw before anything moves.
    {"BottomUpFailedFindChangesNothing",
     maker<BottomUpSplayTree<int, int>>(),
     inserting({1, 2, 3}, {{'f', 0}, {'r', 0}}),
     {3, 2, 1},
     2},
    // remove(1) from 3(2(1)): 1 leaves, its parent 2 is splayed by a zig: 2(-, 3).
    {"BottomUpRemovalSplaysTheParent",
     maker<BottomUpSplayTree<int, int>>(),
     inserting({1, 2, 3}, {{'r', 1}}),
     {2, 3},
     0},
    // On the perfect tree: 10 (left, left) by zig-zig at 40 then 20: 10(-, 20(-, 40(30, 60(..)))).
    {"IntermittentEighthCallZigZig",
     maker<IntermittentSplayTree<int, int>>(8),
     inserting(perfectTree, {{'c', 10}}),
     {10, 20, 40, 30, 60, 50, 70},
     0},
    // 30 (left, right) by zig-zag: 30(20(10), 40(-, 60(50, 70))).
    {"IntermittentEighthCallZigZag",
     maker<IntermittentSplayTree<int, int>>(8),
     inserting(perfectTree, {{'c', 30}}),
     {30, 20, 10, 40, 60, 50, 70},
     0},
    // contains(35) misses right of 30: 30 is splayed as above.
    {"IntermittentEighthCallMissSplaysTheLastNode",
     maker<IntermittentSplayTree<int, int>>(8),
     inserting(perfectTree, {{'c', 35}}),
     {30, 20, 10, 40, 60, 50, 70},
     0},
    // remove(40): its successor 50 takes its place, leaving 60's left empty; the parent 60 is
    // splayed by a zig at 50: 60(50(20(10, 30)), 70).
    {"IntermittentEighthCallRemovalSplaysTheSuccessorsParent",
     maker<IntermittentSplayTree<int, int>>(8),
     inserting(perfectTree, {{'r', 40}}),
     {60, 50, 20, 10, 30, 70},
     0},
    // With an interval of 9 the eighth call is plain removal: 50(20(10, 30), 60(-, 70)).
    {"IntermittentOtherCallsArePlain",
     maker<IntermittentSplayTree<int, int>>(9),
     inserting(perfectTree, {{'r', 40}}),
     {50, 20, 10, 30, 60, 70},
     0},
    // With a bound of 2 the perfect tree is built plainly (no key deeper than 2); contains(10) at
    // depth 2 moves nothing, nor does the miss at 30; insert(5) at depth 3 splays: a zig-zig at 20
    // and 10, then a zig at 40: 5(-, 40(10(-, 20(-, 30)), 60(50, 70))).
    {"ConditionalAtTheBoundMovesNothing",
     maker<ConditionalSplayTree<int, int>>(2),
     inserting(perfectTree, {{'c', 10}, {'c', 35}}),
     {40, 20, 10, 30, 60, 50, 70},
     0},
    {"ConditionalBelowTheBoundSplays",
     maker<ConditionalSplayTree<int, int>>(2),
     inserting(perfectTree, {{'i', 5}}),
     {5, 40, 10, 20, 30, 60, 50, 70},
     0},
    // A probability of 0 splays nothing: the perfect tree stays as inserted.
    {"RandomizedNeverSplaysAtZero",
     maker<RandomizedSplayTree<int, int>>(0.0),
     inserting(perfectTree, {{'c', 10}, {'f', 70}}),
     {40, 20, 10, 30, 60, 50, 70},
     0},
    // Semi-splaying: 2 at depth 1 stays (no zig at the top); 3 (right, right) makes one rotation
    // at 1, lifting its parent 2: 2(1, 3). Then 4 lifts 3 above 2: 3(2(1), 4).
    {"SemiSplayMakesNoZigAtTheTop", maker<SemiSplayTree<int, int>>(), inserting({1, 2}), {1, 2}, 0},
    {"SemiSplayZigZigLiftsTheParentOnly",
     maker<SemiSplayTree<int, int>>(),
     inserting({1, 2, 3}),
     {2, 1, 3},
     0},
    {"SemiSplayInsertionsAscending",
     maker<SemiSplayTree<int, int>>(),
     inserting({1, 2, 3, 4}),
     {3, 2, 1, 4},
     0},
    // Then 0 at depth 3 (left thrice): one rotation at 2 lifts 1, which stands at depth 1, where
    // the walk stops: 3(1(0, 2), 4). Full splaying ends with 0 at the top.
    {"SemiSplayStopsAtTheRootsChild",
     maker<SemiSplayTree<int, int>>(),
     inserting({1, 2, 3, 4, 0}),
     {3, 1, 0, 2, 4},
     0},
    {"BottomUpSameInsertionsEndWithTheKeyOnTop",
     maker<BottomUpSplayTree<int, int>>(),
     inserting({1, 2, 3, 4, 0}),
     {0, 3, 1, 2, 4},
     0},
    // 3, then 1 (1(-, 3)), then 2, which turns: the full double rotation, 2(1, 3), as splaying.
    {"SemiSplayZigZagIsTheDoubleRotation",
     maker<SemiSplayTree<int, int>>(),
     inserting({1, 3, 2}),
     {2, 1, 3},
     0},
    // Top-down on the path 4(3(2(1))), contains(1): at 4, left twice: rotate (3 comes up) and hang
    // 3 on the right tree; at 2, whose left child is the key: hang 2 below 3; the key's node
    // becomes the top: 1(-, 3(2, 4)). Bottom-up pairs the levels from below instead: a zig-zig
    // at 3 and 2, then a zig at 4: 1(-, 4(2(-, 3))).
    {"TopDownPairsTheLevelsFromAbove",
     maker<TopDownSplayTree<int, int>>(),
     inserting({1, 2, 3, 4}, {{'c', 1}}),
     {1, 3, 2, 4},
     0},
    {"BottomUpPairsTheLevelsFromBelow",
     maker<BottomUpSplayTree<int, int>>(),
     inserting({1, 2, 3, 4}, {{'c', 1}}),
     {1, 4, 2, 3},
     0},
    // A miss restructures in the top-down map, even when it throws: find(0) walks as contains(1)
    // does, and rotates once more at 2 (left twice), ending at 1: 1(-, 3(2, 4)).
    {"TopDownFailedFindSplaysTheLastNode",
     maker<TopDownSplayTree<int, int>>(),
     inserting({1, 2, 3, 4}, {{'f', 0}}),
     {1, 3, 2, 4},
     1},
    // remove(3): 3 comes to the top, 3(2(1), 4); its left subtree's largest, 2, is already on
    // top there and takes 4 as its right child: 2(1, 4).
    {"TopDownRemovalJoinsBySplayingTheLeftMaximum",
     maker<TopDownSplayTree<int, int>>(),
     inserting({1, 2, 3, 4}, {{'r', 3}}),
     {2, 1, 4},
     0},
    // 3, then 1: the walk stops at 3 and 1 becomes the top, 1(-, 3); then 2: 1 goes to the left
    // tree, the walk stops at 3, which becomes the top over 1, and 2 takes the top: 2(1, 3).
    {"TopDownInsertionThatTurns",
     maker<TopDownSplayTree<int, int>>(),
     inserting({3, 1, 2}),
     {2, 1, 3},
     0},
};

class ShapesByRule : public testing::TestWithParam<ShapeCase> {};

TEST_P(ShapesByRule, FollowTheRulesDefinition) {
    const ShapeCase& c = GetParam();
    std::unique_ptr<IntMap> map(c.make());
    int errors = 0;
    for (const Step& step : c.steps) {
        try {
            switch (step.what) {
                case 'i':
                    map->insert(step.key, step.key);
                    break;
                case 'c':
                    map->contains(step.key);
                    break;
                case 'f':
                    map->find(step.key);
                    break;
                default:
                    map->remove(step.key);
            }
        } catch (const std::runtime_error&) {
            ++errors;
        }
    }
    EXPECT_EQ(errors, c.errors);
    EXPECT_EQ(keysOf(map->getPreOrder()), c.preOrder);
    EXPECT_EQ(verifyMap(*map), "");
}

INSTANTIATE_TEST_SUITE_P(SmallCases, ShapesByRule, testing::ValuesIn(shapeCases),
                         [](const testing::TestParamInfo<ShapeCase>& info) {
                             return info.param.name;
                         });

// ---- The theorems, as comparison counts ----

// A key that counts its comparisons (the maps order it by compareKeys alone). Its comparison cannot
// throw, so the top-down map runs its one-pass walk with it.
long comparisons = 0;

struct CountedKey {
    int n = 0;
    CountedKey() = default;
    CountedKey(int number) : n(number) {}
};

int compareKeys(const CountedKey& a, const CountedKey& b) noexcept {
    ++comparisons;
    return a.n < b.n ? -1 : (a.n > b.n ? 1 : 0);
}

using CountedMap = BST<CountedKey, int>;

struct TheoremKind {
    const char* name;
    std::function<CountedMap*()> make;
};

void PrintTo(const TheoremKind& kind, std::ostream* out) {
    *out << kind.name;
}

// The maps the theorems are proven for. (SplayTree, whose lookups move to the root by single
// rotations, fails both: ascending access of its path costs n comparisons each.)
const TheoremKind theoremKinds[] = {
    {"BottomUpSplayTree", [] { return new BottomUpSplayTree<CountedKey, int>(); }},
    {"TopDownSplayTree", [] { return new TopDownSplayTree<CountedKey, int>(); }},
};

class SplayTheorems : public testing::TestWithParam<TheoremKind> {};

// Sequential access (Tarjan 1985): accessing every key in ascending order costs O(n) rotations in
// all, from any starting shape, so a bounded number of comparisons per access whatever n. The start
// is the worst one for a lookup: the path that ascending insertions leave, with the smallest key at
// the bottom. A budget per access stops a map that is not splaying long before it takes n^2 steps.
TEST_P(SplayTheorems, AscendingAccessCostsBoundedComparisonsPerAccess) {
    const double budget = 8.0;  // per access; measured: 5.4 bottom-up, 6.7 top-down, at every n
    for (int n : {1000, 10000, 100000, 1000000}) {
        std::unique_ptr<CountedMap> map(GetParam().make());
        for (int key = 0; key < n; ++key) map->insert(key, key);
        comparisons = 0;
        bool allFound = true;
        int key = 0;
        for (; key < n && comparisons <= budget * n; ++key) allFound &= map->find(key) == key;
        EXPECT_TRUE(allFound);
        EXPECT_EQ(key, n) << "n = " << n << ": the budget of " << budget * n
                          << " comparisons ran out after " << key << " ascending accesses";
        EXPECT_LE(static_cast<double>(comparisons) / n, budget) << "n = " << n;
    }
}

// Working set (Sleator and Tarjan 1985): an access to a key among k in use costs O(log k)
// amortized, whatever the size of the map. Once warm, random accesses to k keys spread over the map
// cost comparisons per access within a small multiple of log2 k, at a thousand entries as at a
// million.
TEST_P(SplayTheorems, RepeatedAccessToKKeysCostsLogKPerAccess) {
    for (int n : {1000, 1000000}) {
        std::unique_ptr<CountedMap> map(GetParam().make());
        std::vector<int> order(static_cast<size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::mt19937 random(5);
        std::shuffle(order.begin(), order.end(), random);
        for (int key : order) map->insert(key, key);
        for (int k : {4, 64, 512}) {
            std::vector<int> workingSet(order.begin(), order.begin() + k);
            std::uniform_int_distribution<int> pick(0, k - 1);
            for (int warm = 0; warm < 20 * k; ++warm) map->contains(workingSet[pick(random)]);
            comparisons = 0;
            const int accesses = 50000;
            for (int a = 0; a < accesses; ++a) map->contains(workingSet[pick(random)]);
            double perAccess = static_cast<double>(comparisons) / accesses;
            EXPECT_LE(perAccess, 4.0 * std::log2(k) + 4.0) << "n = " << n << ", k = " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ProvenMaps, SplayTheorems, testing::ValuesIn(theoremKinds),
                         [](const testing::TestParamInfo<TheoremKind>& info) {
                             return info.param.name;
                         });

// ---- Parameters, generator and counter ----

TEST(SplayingMapParameters, OutOfRangeValuesAreErrors) {
    expectError([] { IntermittentSplayTree<int, int> map(0); },
                "IntermittentSplayTree needs an interval of 1 or more accesses.");
    expectError([] { IntermittentSplayTree<int, int> map(-3); },
                "IntermittentSplayTree needs an interval of 1 or more accesses.");
    expectError([] { ConditionalSplayTree<int, int> map(-1); },
                "ConditionalSplayTree needs a depth bound of 0 or more.");
    for (double p : {-0.1, 1.5, std::nan("")})
        expectError([p] { RandomizedSplayTree<int, int> map(p); },
                    "RandomizedSplayTree needs a probability from 0 to 1.");
}

// The pre-order keys after `steps` random operations, with `failures` failing calls (a key
// present inserted, a key absent looked up, updated or removed) mixed in after each step.
template <typename Map>
std::vector<int> shapeAfter(Map& map, int steps, bool failures) {
    std::mt19937 random(11);
    for (int i = 0; i < steps; ++i) {
        int key = static_cast<int>(random() % 200) * 2;  // even keys only; odd ones are absent
        try {
            if (random() % 3 == 0)
                map.remove(key);
            else if (map.contains(key))
                map.update(key, i);
            else
                map.insert(key, i);
        } catch (const std::runtime_error&) {
        }
        if (failures && map.getSize() > 0) {
            int present = map.getMin();
            EXPECT_THROW(map.insert(present, 0), std::runtime_error);
            EXPECT_THROW(map.find(key + 1), std::runtime_error);
            EXPECT_THROW(map.update(key + 1, 0), std::runtime_error);
            EXPECT_THROW(map.remove(key + 1), std::runtime_error);
        }
    }
    return keysOf(map.getPreOrder());
}

// The coin is drawn only by calls that succeed, and the same seed gives the same shapes.
TEST(SplayingMapParameters, TheRandomizedMapRepeatsAndFailedCallsDrawNoCoin) {
    RandomizedSplayTree<int, int> plain(0.5), withFailures(0.5), reseeded(0.5, 12345);
    std::vector<int> shape = shapeAfter(plain, 3000, false);
    EXPECT_EQ(shapeAfter(withFailures, 3000, true), shape);
    EXPECT_NE(shapeAfter(reseeded, 3000, false), shape);
    RandomizedSplayTree<int, int> always(1.0);
    BottomUpSplayTree<int, int> splaying;
    EXPECT_EQ(shapeAfter(always, 3000, false), shapeAfter(splaying, 3000, false));
}

// The interval counts only calls that succeed; an interval of 1 is classic splaying.
TEST(SplayingMapParameters, TheIntermittentMapCountsOnlySucceedingCalls) {
    IntermittentSplayTree<int, int> plain(3), withFailures(3);
    EXPECT_EQ(shapeAfter(withFailures, 3000, true), shapeAfter(plain, 3000, false));
    IntermittentSplayTree<int, int> everyCall(1);
    BottomUpSplayTree<int, int> splaying;
    EXPECT_EQ(shapeAfter(everyCall, 3000, false), shapeAfter(splaying, 3000, false));
}

// A key whose comparison may throw (it never does here) takes each map's other way: the top-down
// map searches first and then walks by the sides it recorded; the move-to-root tree records its
// lookups' paths and lifts along them, where keys whose comparison cannot throw search without
// recording and lift in a second pass from the top. Both ways must give the same shapes and
// results.
struct MayThrowKey {
    int n = 0;
    MayThrowKey() = default;
    MayThrowKey(int number) : n(number) {}
};
bool operator<(const MayThrowKey& a, const MayThrowKey& b) {
    return a.n < b.n;
}

std::vector<int> preOrderNumbers(BST<MayThrowKey, int>& map) {
    std::vector<int> numbers;
    for (const MayThrowKey& key : keysOf(map.getPreOrder())) numbers.push_back(key.n);
    return numbers;
}

// Random calls on both maps, the same calls in the same order: the same results, the same key at
// the top after every call, the same shape every so often and at the end.
void expectBothWaysAlike(BST<int, int>& plain, BST<MayThrowKey, int>& mayThrow) {
    std::mt19937 random(3);
    auto outcome = [](auto call) {
        try {
            return call();
        } catch (const std::runtime_error&) {
            return -1000;
        }
    };
    for (int i = 0; i < 20000; ++i) {
        int key = static_cast<int>(random() % 300);
        int a, b;
        switch (random() % 5) {
            case 0:
                a = outcome([&] { return plain.insert(key, i), 0; });
                b = outcome([&] { return mayThrow.insert(key, i), 0; });
                break;
            case 1:
                a = outcome([&] { return plain.remove(key), 0; });
                b = outcome([&] { return mayThrow.remove(key), 0; });
                break;
            case 2:
                a = outcome([&] { return plain.update(key, i), 0; });
                b = outcome([&] { return mayThrow.update(key, i), 0; });
                break;
            case 3:
                a = outcome([&] { return plain.find(key); });
                b = outcome([&] { return mayThrow.find(key); });
                break;
            default:
                a = plain.contains(key);
                b = mayThrow.contains(key);
        }
        ASSERT_EQ(a, b) << "call " << i;
        if (i % 500 == 0 || i == 19999) {
            ASSERT_EQ(keysOf(plain.getPreOrder()), preOrderNumbers(mayThrow)) << "call " << i;
        } else if (plain.getSize() > 0) {
            ASSERT_EQ(keysOf(plain.getPreOrder()).front(), preOrderNumbers(mayThrow).front())
                << "call " << i;
        }
    }
}

TEST(SplayingMaps, BothWaysOfRestructuringMakeTheSameShapes) {
    static_assert(TopDownSplayTree<int, int>::splaysInOnePass);
    static_assert(TopDownSplayTree<std::string, int>::splaysInOnePass);
    static_assert(!TopDownSplayTree<MayThrowKey, int>::splaysInOnePass);
    static_assert(!TopDownSplayTree<int, std::string>::splaysInOnePass);
    {
        SCOPED_TRACE("TopDownSplayTree");
        TopDownSplayTree<int, int> plain;
        TopDownSplayTree<MayThrowKey, int> mayThrow;
        expectBothWaysAlike(plain, mayThrow);
    }
    {
        SCOPED_TRACE("SplayTree");
        SplayTree<int, int> plain;
        SplayTree<MayThrowKey, int> mayThrow;
        expectBothWaysAlike(plain, mayThrow);
    }
}

// Bottom-up splaying is written twice (bottomUpSplaying.h): step by step, as SplayTree's insertion
// splays by its named rotations, and fused, as the splaying maps' rule does. Both must give the
// same tree: for random trees, every node of each is splayed both ways, from a copy of the tree.
namespace engine = twinscan::detail;
using LinkNode = engine::LinkNode<int, int>;

struct HandBuiltTree {
    std::vector<std::unique_ptr<LinkNode>> nodes;
    LinkNode* root = nullptr;

    // Plain search-tree insertions in the order given.
    explicit HandBuiltTree(const std::vector<int>& keys) {
        engine::TreePath<LinkNode> path;
        for (int key : keys) {
            nodes.push_back(std::make_unique<LinkNode>(key, key));
            *engine::descend(&root, key, path) = nodes.back().get();
        }
    }
    std::vector<int> preOrder() const {
        std::vector<int> keys;
        std::vector<const LinkNode*> pending{root};
        while (!pending.empty()) {
            const LinkNode* node = pending.back();
            pending.pop_back();
            if (node == nullptr) continue;
            keys.push_back(node->key);
            pending.push_back(node->right);
            pending.push_back(node->left);
        }
        return keys;
    }
};

TEST(SplayingMaps, BothBottomUpSplayLoopsMakeTheSameShapes) {
    using engine::Side;
    const engine::LinksOnly links;
    auto twoLevels = [links](LinkNode* top, Side first, Side second) {
        return first == second ? engine::zigZig(top, first, links)
                               : engine::rotateGrandchildUp(top, first, links);
    };
    auto oneLevel = [links](LinkNode* top, Side side) {
        return engine::rotateUp(top, side, links);
    };
    std::mt19937 random(1985);
    int deepest = 0;
    for (int size : {1, 2, 3, 7, 20, 64, 200}) {
        for (int trial = 0; trial < 5; ++trial) {
            std::vector<int> keys(static_cast<size_t>(size));
            std::iota(keys.begin(), keys.end(), 0);
            std::shuffle(keys.begin(), keys.end(), random);
            for (int target = 0; target < size; ++target) {
                HandBuiltTree stepwise(keys), fused(keys);
                engine::TreePath<LinkNode> stepwisePath, fusedPath;
                engine::descend(&stepwise.root, target, stepwisePath);
                engine::descend(&fused.root, target, fusedPath);
                deepest = std::max(deepest, fusedPath.depth());
                engine::splayToTop(stepwisePath, twoLevels, oneLevel);
                engine::splayFromDepth(fusedPath, fusedPath.depth(), links);
                ASSERT_EQ(stepwise.root->key, target);
                ASSERT_EQ(stepwise.preOrder(), fused.preOrder())
                    << "size " << size << ", trial " << trial << ", key " << target;
            }
        }
    }
    EXPECT_GE(deepest, 10);  // the random trees reach odd and even depths well past the top
}

// The lookups splay and semi-splay along the trail of nodes and sides that their descent noted
// (descendNoting, treePath.h), the insertions and removals along the recorded links. Both must
// give the same tree, from the node a hit found at the trail's end and from
// the last node a miss reached: for random trees, and for a path as deep as the tree.
TEST(SplayingMaps, RestructuringAlongTheTrailMakesTheShapesOfThePath) {
    using Trail = engine::NodeTrail<LinkNode>;
    using Restructure =
        void (*)(engine::TreePath<LinkNode>&, LinkNode*&, const Trail&, int, LinkNode*);
    const Restructure full = [](engine::TreePath<LinkNode>& path, LinkNode*& top,
                                const Trail& trail, int depth, LinkNode* node) {
        engine::splayFromDepth(path, depth, engine::LinksOnly{});
        engine::splayAlongTrail(top, trail, depth, node);
    };
    const Restructure semi = [](engine::TreePath<LinkNode>& path, LinkNode*& top,
                                const Trail& trail, int depth, LinkNode* node) {
        engine::semiSplayFromDepth(path, depth, engine::LinksOnly{});
        engine::semiSplayAlongTrail(top, trail, depth, node);
    };
    std::mt19937 random(1985);
    int deepest = 0;
    for (Restructure restructure : {full, semi}) {
        for (int size : {1, 2, 3, 7, 20, 64, 65, 150}) {
            for (int trial = 0; trial < 5; ++trial) {
                std::vector<int> keys(static_cast<size_t>(size));
                // Even keys, so that the odd ones miss; the last trial ascending, a path.
                for (int i = 0; i < size; ++i) keys[static_cast<size_t>(i)] = 2 * i;
                if (trial < 4) std::shuffle(keys.begin(), keys.end(), random);
                for (int sought = -1; sought < 2 * size; ++sought) {
                    HandBuiltTree alongPath(keys), alongTrail(keys);
                    engine::TreePath<LinkNode> path;
                    Trail trail;
                    LinkNode* found = engine::locate(&alongPath.root, sought, path);
                    LinkNode* noted = engine::descendNoting(alongTrail.root, sought, trail);
                    ASSERT_EQ(found == nullptr, noted == nullptr);
                    ASSERT_EQ(path.depth(), trail.depth());
                    deepest = std::max(deepest, trail.depth());
                    int depth = trail.depth();
                    LinkNode* node = noted;
                    if (noted == nullptr) node = trail.nodeAt(--depth);
                    for (int level = 0; level < trail.depth(); ++level) {
                        ASSERT_EQ(trail.nodeAt(level)->key, (*path.at(level).link)->key);
                        ASSERT_EQ(trail.sideAt(level), path.at(level).side);
                    }
                    restructure(path, alongTrail.root, trail, depth, node);
                    ASSERT_EQ(alongPath.preOrder(), alongTrail.preOrder())
                        << "size " << size << ", trial " << trial << ", key " << sought;
                }
            }
        }
    }
    EXPECT_GE(deepest, 149);
}

// The move-to-root tree's lookups lift a found node in one pass from the top, taking each level's
// side from the bits the search noted or, past 64 levels, from comparing again (moveToRoot.h).
// Both ways must give the tree that lifting along the recorded path gives: for random trees, and
// for paths of up to 150 levels, where the noted sides run out, from every node at every depth.
TEST(SplayingMaps, LiftingFromTheTopMakesTheShapesOfThePath) {
    using Sought = engine::SearchKey<int, engine::KeyOrder<int>>;
    using Compared = engine::ComparedSides<Sought>;
    std::mt19937 random(1985);
    int deepest = 0;
    for (int size : {1, 2, 3, 7, 20, 64, 65, 66, 150, 200}) {
        for (int trial = 0; trial < 6; ++trial) {
            std::vector<int> keys(static_cast<size_t>(size));
            std::iota(keys.begin(), keys.end(), 0);
            // The last trial makes a path as deep as the tree has nodes: the largest key at the
            // top, then the others ascending, so that the path goes left once and then right all
            // the way; the others shuffle the keys.
            if (trial < 5)
                std::shuffle(keys.begin(), keys.end(), random);
            else
                std::rotate(keys.begin(), keys.end() - 1, keys.end());
            for (int sought = 0; sought < size; ++sought) {
                HandBuiltTree alongPath(keys), noted(keys), compared(keys);
                engine::TreePath<LinkNode> path;
                LinkNode* found = engine::locate(&alongPath.root, sought, path);
                engine::SearchEnd<LinkNode> end = engine::searchToEnd(noted.root, sought);
                engine::SearchEnd<LinkNode> again = engine::searchToEnd(compared.root, sought);
                ASSERT_EQ(end.depth, path.depth());
                deepest = std::max(deepest, end.depth);
                engine::moveToRoot(path, found, engine::LinksOnly{});
                const Sought key(sought);
                engine::passSides(end.depth, end.sides, key, [&](auto sides) {
                    engine::moveToRootFromTop(noted.root, end.found, end.depth, sides);
                });
                engine::moveToRootFromTop(compared.root, again.found, again.depth, Compared(key));
                ASSERT_EQ(noted.root->key, sought);
                ASSERT_EQ(alongPath.preOrder(), noted.preOrder())
                    << "size " << size << ", trial " << trial << ", key " << sought;
                ASSERT_EQ(alongPath.preOrder(), compared.preOrder())
                    << "size " << size << ", trial " << trial << ", key " << sought;
            }
        }
    }
    EXPECT_GE(deepest, 149);
}

TEST(SplayingMaps, RootKeyOfAnEmptyMapIsAnError) {
    BottomUpSplayTree<int, int> bottomUp;
    TopDownSplayTree<int, int> topDown;
    SemiSplayTree<int, int> semi;
    IntermittentSplayTree<int, int> intermittent;
    ConditionalSplayTree<int, int> conditional;
    RandomizedSplayTree<int, int> randomized;
    expectError([&] { bottomUp.getRootKey(); },
                "BottomUpSplayTree::getRootKey called on an empty tree.");
    expectError([&] { topDown.getRootKey(); },
                "TopDownSplayTree::getRootKey called on an empty tree.");
    expectError([&] { semi.getRootKey(); }, "SemiSplayTree::getRootKey called on an empty tree.");
    expectError([&] { intermittent.getRootKey(); },
                "IntermittentSplayTree::getRootKey called on an empty tree.");
    expectError([&] { conditional.getRootKey(); },
                "ConditionalSplayTree::getRootKey called on an empty tree.");
    expectError([&] { randomized.getRootKey(); },
                "RandomizedSplayTree::getRootKey called on an empty tree.");
    bottomUp.insert(3, 0);
    bottomUp.insert(5, 0);
    EXPECT_EQ(bottomUp.getRootKey(), 5);
    topDown.insert(5, 0);
    topDown.insert(3, 0);
    EXPECT_EQ(topDown.getRootKey(), 3);
    topDown.contains(9);
    EXPECT_EQ(topDown.getRootKey(), 5);
}

// ---- A comparison that is not a function of its keys ----

// While `tossing`, tosses a coin (a seeded generator, in a static as a comparator holds no state)
// instead of comparing. That breaks the rules of an order, so what the maps answer is undefined,
// but their structure must stay a tree. It cannot throw, so SplayTree lifts from the top, by the
// sides its search noted, and TopDownSplayTree splays in one pass.
struct CoinOrder {
    static inline bool tossing = false;
    static inline std::uint64_t state = 0;
    bool operator()(int a, int b) const noexcept {
        if (!tossing) return a < b;
        state = state * 6364136223846793005u + 1442695040888963407u;
        return (state >> 63) != 0;
    }
};

// Fills the map with honest comparisons, then runs lookups (find, contains and update, of keys
// present and absent) with the coin, and after each checks the whole tree (verify) with honest
// comparisons again. Lookups only rotate, which keeps the keys' order, so any fault is a broken
// structure. The first fault, or an empty text.
template <typename Map>
std::string faultAfterCoinLookups(Map& map) {
    const int keys = 300;
    std::vector<int> order(keys);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    CoinOrder::tossing = false;
    for (int key : order) map.insert(key, key);
    CoinOrder::state = 5;
    std::mt19937 draw(13);
    for (int i = 0; i < 20000; ++i) {
        int key = int(draw() % (2 * keys));
        CoinOrder::tossing = true;
        try {
            switch (i % 3) {
                case 0: map.find(key); break;
                case 1: map.contains(key); break;
                default: map.update(key, i); break;
            }
        } catch (const std::runtime_error&) {
            // the coin said absent
        }
        CoinOrder::tossing = false;
        std::string fault = map.verify();
        if (!fault.empty()) return "after lookup " + std::to_string(i) + ": " + fault;
    }
    return {};
}

TEST(CoinComparison, TheSplayingMapsKeepTheirStructure) {
    SplayTree<int, int, CoinOrder> moveToRoot;
    BottomUpSplayTree<int, int, CoinOrder> bottomUp;
    TopDownSplayTree<int, int, CoinOrder> topDown;
    SemiSplayTree<int, int, CoinOrder> semi;
    IntermittentSplayTree<int, int, CoinOrder> intermittent(3);
    ConditionalSplayTree<int, int, CoinOrder> conditional(1);
    RandomizedSplayTree<int, int, CoinOrder> randomized(0.5);
    static_assert(TopDownSplayTree<int, int, CoinOrder>::splaysInOnePass);
    EXPECT_EQ(faultAfterCoinLookups(moveToRoot), "") << "SplayTree";
    EXPECT_EQ(faultAfterCoinLookups(bottomUp), "") << "BottomUpSplayTree";
    EXPECT_EQ(faultAfterCoinLookups(topDown), "") << "TopDownSplayTree";
    EXPECT_EQ(faultAfterCoinLookups(semi), "") << "SemiSplayTree";
    EXPECT_EQ(faultAfterCoinLookups(intermittent), "") << "IntermittentSplayTree";
    EXPECT_EQ(faultAfterCoinLookups(conditional), "") << "ConditionalSplayTree";
    EXPECT_EQ(faultAfterCoinLookups(randomized), "") << "RandomizedSplayTree";
}

// The lift from the top that compares again (past 64 levels) must come to the node the search
// found, or stop the program: a comparison that answers the other way the second time sends it
// off the path, and it stops with a message before the tree breaks.
struct ReversedSought {
    int key;
    int orderAt(const LinkNode* node) const noexcept { return node->key < key ? -1 : 1; }
};

template <typename Pass>
void passWithReversedOrder(Pass pass) {
    HandBuiltTree tree({50, 20, 80, 10, 30, 70, 90, 25, 35, 33});
    engine::SearchEnd<LinkNode> end = engine::searchToEnd(tree.root, 33);
    ReversedSought reversed{33};
    pass(tree.root, end.found, end.depth, engine::ComparedSides<ReversedSought>(reversed));
    std::_Exit(0);  // a pass that finished has broken the tree or followed a wrong path
}

TEST(ComparedPassDeathTest, TheLiftFromTheTopStopsWhenTheSecondComparisonDisagrees) {
    const char* stop =
        "twinscan: a key compared differently the second time; a map's comparison must give "
        "the same order for the same keys";
    using Sides = engine::ComparedSides<ReversedSought>;
    EXPECT_DEATH(passWithReversedOrder(engine::moveToRootFromTop<LinkNode, Sides>), stop);
}

}  // namespace
