// The pool that a map's nodes live in: every node constructed and destroyed exactly once, slots
// reused, memory bounded, alignment kept, and a failing creation leaving the pool as it was.

#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "detail/core/nodePool.h"
#include "failureInjection.h"

namespace {

using twinscan::detail::NodePool;

// Counts the instances alive, and throws from its constructor when told to.
struct Tracked {
    static int alive;
    static bool throwOnConstruction;

    std::string text;
    Tracked* left = nullptr;
    Tracked* right = nullptr;

    explicit Tracked(std::string t) : text(std::move(t)) {
        if (throwOnConstruction) throw std::runtime_error("construction refused");
        ++alive;
    }
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;
bool Tracked::throwOnConstruction = false;

struct alignas(128) OverAligned {
    int value;
    explicit OverAligned(int v) : value(v) {}
};

struct alignas(64) CacheLineNode {
    unsigned char bytes[64];
};

class NodePoolTest : public ::testing::Test {
protected:
    void TearDown() override {
        Tracked::throwOnConstruction = false;
        EXPECT_EQ(Tracked::alive, 0);
    }
};

TEST_F(NodePoolTest, EveryNodeIsConstructedAndDestroyedOnce) {
    NodePool<Tracked> pool;
    std::vector<Tracked*> nodes;
    for (int i = 0; i < 1000; ++i) nodes.push_back(pool.create("node " + std::to_string(i)));
    EXPECT_EQ(Tracked::alive, 1000);
    std::set<Tracked*> distinct(nodes.begin(), nodes.end());
    EXPECT_EQ(distinct.size(), nodes.size());
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(nodes[i]->text, "node " + std::to_string(i));
    for (Tracked* node : nodes) pool.destroy(node);
    EXPECT_EQ(Tracked::alive, 0);
}

// A map that removes as much as it inserts must not grow: destroyed slots are taken again first.
TEST_F(NodePoolTest, DestroyedSlotsAreReusedBeforeTheBlocksGrow) {
    NodePool<Tracked> pool;
    Tracked* keeper = pool.create("keeps the pool from emptying, which returns its blocks");
    std::vector<Tracked*> nodes;
    for (int i = 0; i < 300; ++i) nodes.push_back(pool.create("first"));
    std::size_t slotsBefore = pool.slotCount();
    std::set<Tracked*> firstRound(nodes.begin(), nodes.end());
    for (int round = 0; round < 20; ++round) {
        for (Tracked* node : nodes) pool.destroy(node);
        for (Tracked*& node : nodes) {
            node = pool.create("again");
            EXPECT_EQ(firstRound.count(node), 1u);
        }
    }
    EXPECT_EQ(pool.slotCount(), slotsBefore);
    for (Tracked* node : nodes) pool.destroy(node);
    pool.destroy(keeper);
}

// A pool gives its memory back: all of it when its last node goes, and on shrink every block that
// holds no node, however its free slots are ordered; the nodes left are untouched and the pool
// goes on working. shrinkIfSparse does so once most slots are free.
TEST_F(NodePoolTest, FreeBlocksGoBackToTheHeap) {
    NodePool<Tracked> pool;
    std::vector<Tracked*> nodes;
    for (int i = 0; i < 20000; ++i) nodes.push_back(pool.create(std::to_string(i)));
    std::size_t blocksFull = pool.blockCount();
    ASSERT_GT(blocksFull, 5u);
    // Keep every 1000th node; destroy the rest in an order unlike the one they were made in.
    std::vector<Tracked*> kept;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        std::size_t scattered = (i * 7919) % nodes.size();
        if (scattered % 1000 == 0)
            kept.push_back(nodes[scattered]);
        else
            pool.destroy(nodes[scattered]);
    }
    EXPECT_EQ(pool.nodeCount(), kept.size());
    EXPECT_EQ(pool.blockCount(), blocksFull);  // destroy alone keeps them
    pool.shrinkIfSparse();
    EXPECT_LT(pool.blockCount(), blocksFull);
    EXPECT_LE(pool.blockCount(), kept.size());
    for (Tracked* node : kept) EXPECT_EQ(std::stoi(node->text) % 1000, 0);
    for (int i = 0; i < 5000; ++i) kept.push_back(pool.create("after"));
    std::size_t blocksNow = pool.blockCount();
    pool.shrink();  // every block holds a node: nothing to give back
    EXPECT_EQ(pool.blockCount(), blocksNow);
    for (Tracked* node : kept) pool.destroy(node);
    EXPECT_EQ(pool.blockCount(), 0u);
    EXPECT_EQ(pool.slotCount(), 0u);
    Tracked* again = pool.create("a pool that gave everything back is usable");
    EXPECT_EQ(again->text, "a pool that gave everything back is usable");
    pool.destroy(again);
}

// Blocks grow with the pool, so a small pool stays small, and a large one holds at most one
// largest block beyond what its nodes fill.
TEST_F(NodePoolTest, MemoryStaysCloseToTheNodesHeld) {
    using Pool = NodePool<CacheLineNode>;
    Pool pool;
    std::vector<CacheLineNode*> nodes;
    const std::size_t largestSlots = Pool::largestBlockBytes / sizeof(CacheLineNode);
    for (std::size_t count : {1, 3, 10, 100, 1000, 10000, 100000}) {
        while (nodes.size() < count) nodes.push_back(pool.create());
        EXPECT_GE(pool.slotCount(), count);
        std::size_t slack = count < largestSlots ? count : largestSlots;
        EXPECT_LE(pool.slotCount(), count + slack + Pool::firstBlockSlots) << count;
    }
    EXPECT_LT(pool.blockCount(), 100000 / largestSlots + 20);
    for (CacheLineNode* node : nodes) pool.destroy(node);
}

TEST_F(NodePoolTest, NodesAreAlignedAndCacheLineNodesFillWholeLines) {
    NodePool<OverAligned> overAligned;
    NodePool<CacheLineNode> lines;
    std::vector<OverAligned*> a;
    std::vector<CacheLineNode*> b;
    for (int i = 0; i < 200; ++i) {
        a.push_back(overAligned.create(i));
        b.push_back(lines.create());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.back()) % 128, 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.back()) % 64, 0u);
    }
    for (int i = 0; i < 200; ++i) EXPECT_EQ(a[i]->value, i);
    for (OverAligned* node : a) overAligned.destroy(node);
    for (CacheLineNode* node : b) lines.destroy(node);
}

// A constructor that throws takes no slot: the pool goes on as if the call had not been made.
TEST_F(NodePoolTest, AThrowingConstructorTakesNoSlot) {
    NodePool<Tracked> pool;
    Tracked* kept = pool.create("kept");
    std::size_t slotsBefore = pool.slotCount();
    for (int attempt = 0; attempt < 10; ++attempt) {
        Tracked::throwOnConstruction = true;
        EXPECT_THROW(pool.create("refused"), std::runtime_error);
        Tracked::throwOnConstruction = false;
    }
    EXPECT_EQ(Tracked::alive, 1);
    std::vector<Tracked*> nodes;
    for (std::size_t i = 1; i < slotsBefore; ++i) nodes.push_back(pool.create("fits"));
    EXPECT_EQ(pool.slotCount(), slotsBefore);
    EXPECT_EQ(kept->text, "kept");
    for (Tracked* node : nodes) pool.destroy(node);
    pool.destroy(kept);
}

// When the heap fails for a new block, the pool is as it was and can go on later.
TEST_F(NodePoolTest, AFailingBlockAllocationChangesNothing) {
    NodePool<Tracked> pool;
    std::vector<Tracked*> nodes;
    nodes.push_back(pool.create("a"));
    while (pool.slotCount() > nodes.size()) nodes.push_back(pool.create("fills the block"));
    std::size_t slotsBefore = pool.slotCount();
    std::size_t blocksBefore = pool.blockCount();
    {
        failureInjection::RefusingHeap heapFails;
        EXPECT_THROW(pool.create("no room"), std::bad_alloc);
        EXPECT_GE(failureInjection::refusedAllocations, 1);
    }
    EXPECT_EQ(pool.slotCount(), slotsBefore);
    EXPECT_EQ(pool.blockCount(), blocksBefore);
    EXPECT_EQ(Tracked::alive, static_cast<int>(nodes.size()));
    nodes.push_back(pool.create("room again"));
    EXPECT_EQ(nodes.back()->text, "room again");
    for (Tracked* node : nodes) pool.destroy(node);
}

// A map that is moved hands its nodes over with its pool; the pool moved from is empty and usable,
// and an assignment returns the blocks that it replaces.
TEST_F(NodePoolTest, AMovedPoolTakesTheNodesAlong) {
    NodePool<Tracked> from;
    std::vector<Tracked*> nodes;
    for (int i = 0; i < 50; ++i) nodes.push_back(from.create(std::to_string(i)));
    NodePool<Tracked> to(std::move(from));
    EXPECT_EQ(from.slotCount(), 0u);
    EXPECT_GE(to.slotCount(), 50u);
    Tracked* later = from.create("after the move");
    NodePool<Tracked> assigned;
    Tracked* replaced = assigned.create("held before the assignment");
    assigned.destroy(replaced);
    assigned = std::move(to);
    EXPECT_EQ(to.slotCount(), 0u);  // keeps neither its own blocks nor those it replaced
    for (int i = 0; i < 50; ++i) EXPECT_EQ(nodes[i]->text, std::to_string(i));
    for (Tracked* node : nodes) assigned.destroy(node);
    from.destroy(later);
}

#ifdef TWINSCAN_NODEPOOL_ASAN
// A destroyed node's slot is poisoned, so a use after destruction is caught like one after delete.
TEST_F(NodePoolTest, UsingADestroyedNodeIsReported) {
    NodePool<Tracked> pool;
    Tracked* node = pool.create("short-lived");
    Tracked* neighbour = pool.create("neighbour");
    pool.destroy(node);
    EXPECT_TRUE(__asan_address_is_poisoned(node));
    EXPECT_FALSE(__asan_address_is_poisoned(neighbour));
    EXPECT_DEATH(static_cast<void>(*static_cast<volatile char*>(static_cast<void*>(node))),
                 "use-after-poison");
    pool.destroy(neighbour);
}
#endif

}  // namespace
