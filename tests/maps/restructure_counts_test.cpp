// The maps' counts of rotations and link writes (a build with TWINSCAN_COUNT_RESTRUCTURING, as
// the study's counting build), each case worked out by hand from its rule, beside the shape it
// leaves, so that a count that drifts from what the code does shows here.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AVLTree.h"
#include "splaying/BottomUpSplayTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "splaying/TopDownSplayTree.h"
#include "detail/core/restructureCounts.h"
#include "mapList.h"
#include "mapReadings.h"

namespace {

using IntMap = BST<int, int>;
using twinscan::detail::restructureCounts;

static_assert(twinscan::detail::countsRestructuring, "this test is built with the counts on");

struct CountCase {
    std::string name;
    std::function<std::unique_ptr<IntMap>()> make;
    std::vector<int> inserted;  // before the counted call, in this order
    std::function<void(IntMap&)> call;
    unsigned long long rotations;
    unsigned long long linkWrites;
    std::vector<int> preOrderAfter;
};

template <typename Map, typename... Args>
std::function<std::unique_ptr<IntMap>()> maker(Args... args) {
    return [=] { return std::make_unique<Map>(args...); };
}

TEST(RestructureCounts, CountWhatEachRuleDoes) {
    // Inserting 1, 2, 3 leaves 3(2(1)) in every splaying map: each insertion lifts the new
    // node, a right child of the old top, by one rotation (zig). The AVL tree holds 2(1, 3).
    // clang-format off
    const std::vector<CountCase> cases = {
        // A leaf hung (one write), then one rotation at the top: its two links and the root.
        {"AVL insertion that rotates", maker<AVLTree<int, int>>(), {1, 2},
         [](IntMap& m) { m.insert(3, 3); }, 1, 4, {2, 1, 3}},
        {"AVL lookup", maker<AVLTree<int, int>>(), {2, 1, 3},
         [](IntMap& m) { (void)m.find(1); }, 0, 0, {2, 1, 3}},
        // The successor 3 takes the root's place: its old link emptied, its two links set, the
        // root set; the repair rotates nothing.
        {"AVL removal of a node with two children", maker<AVLTree<int, int>>(), {2, 1, 3},
         [](IntMap& m) { m.remove(2); }, 0, 4, {3, 1}},
        // Splaying the new node up from depth 1: a zig (two links) and the root.
        {"splay insertion", maker<SplayTree<int, int>>(), {1, 2},
         [](IntMap& m) { m.insert(3, 3); }, 1, 4, {3, 2, 1}},
        // Move-to-root from depth 2, as a lookup makes it, in one pass from the top: 3 starts the
        // larger nodes' tree in the found node's right link, 2 hangs below it, then the found
        // node's old subtrees at the two open ends, and the root.
        {"move-to-root from depth 2", maker<SplayTree<int, int>>(), {1, 2, 3},
         [](IntMap& m) { (void)m.contains(1); }, 2, 5, {1, 3, 2}},
        // The hybrid lifts along its recorded path: a rotation per level, two links each, and the
        // root once.
        {"the hybrid in splay mode, depth 2", maker<SPLAVL<int, int>>(1, 1000), {1, 2, 3},
         [](IntMap& m) { (void)m.contains(1); }, 2, 5, {1, 3, 2}},
        // An insertion splays along its recorded path: the leaf, a zig (two links), the root.
        {"bottom-up insertion", maker<BottomUpSplayTree<int, int>>(), {1, 2},
         [](IntMap& m) { m.insert(3, 3); }, 1, 4, {3, 2, 1}},
        // One zig-zig: two rotations, four links, and the root.
        {"bottom-up zig-zig", maker<BottomUpSplayTree<int, int>>(), {1, 2, 3},
         [](IntMap& m) { (void)m.find(1); }, 2, 5, {1, 2, 3}},
        // Top-down: the zig-zig's rotation (two links), then the assembly: the right tree's open
        // end, the found node's two links and the root (the left tree stays empty).
        {"top-down zig-zig", maker<TopDownSplayTree<int, int>>(), {1, 2, 3},
         [](IntMap& m) { (void)m.find(1); }, 1, 6, {1, 2, 3}},
        // A key at the top: the assembly rewrites the top's links and the root.
        {"top-down hit at the top", maker<TopDownSplayTree<int, int>>(), {1, 2, 3},
         [](IntMap& m) { (void)m.find(3); }, 0, 3, {3, 2, 1}},
    };
    // clang-format on
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<IntMap> map = c.make();
        for (int key : c.inserted) map->insert(key, key);
        restructureCounts = {};
        c.call(*map);
        EXPECT_EQ(restructureCounts.rotations, c.rotations);
        EXPECT_EQ(restructureCounts.linkWrites, c.linkWrites);
        EXPECT_EQ(keysOf(map->getPreOrder()), c.preOrderAfter);
    }
}

// The iterators learn that a shape may be gone from the map's count of changes. The counts above
// see every link the maps write (the count calls stand where the links are written), so a call
// that wrote a link without counting a change of shape is a restructuring path that forgot it:
// every map, every call that can write a link, hit, miss and failure alike.
template <typename Map>
struct ShapeVersionOf : Map {
    unsigned long changes() const { return this->path.changes; }
};

TEST(RestructureCounts, EveryLinkWrittenIsCountedAsAChangeOfShape) {
    mapList::forEachMap([](auto kind, const char* name, const char*) {
        SCOPED_TRACE(name);
        ShapeVersionOf<typename decltype(kind)::template Of<int, int>> map;
        std::uint32_t seed = 12345;
        auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        const std::vector<std::function<void(int)>> calls = {
            [&](int key) { map.insert(key, key); },
            [&](int key) { map.remove(key); },
            [&](int key) { map.update(key, -key); },
            [&](int key) { (void)map.find(key); },
            [&](int key) { (void)map.contains(key); },
            [&](int key) { (void)map.tryFind(key); },
            [&](int key) { (void)map.insertOrAssign(key, key); },
        };
        int calledAndWrote = 0;
        for (int step = 0; step < 20000; ++step) {
            int key = static_cast<int>(next() % 200);
            std::size_t call = next() % calls.size();
            unsigned long changesBefore = map.changes();
            restructureCounts = {};
            try {
                calls[call](key);
            } catch (const std::runtime_error&) {
                // a key present for insert, absent for the others: what counts is what it wrote
            }
            if (restructureCounts.linkWrites == 0) continue;
            ++calledAndWrote;
            ASSERT_NE(map.changes(), changesBefore) << "call " << call << " of key " << key;
        }
        EXPECT_GT(calledAndWrote, 1000);
    });
}

}  // namespace
