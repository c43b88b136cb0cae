#ifndef TWINSCAN_NODEPOOL_H
#define TWINSCAN_NODEPOOL_H

// Where a map's nodes live: blocks of slots that the map owns, instead of one heap allocation per
// node. A map's nodes are created one by one and destroyed one by one as before (every key and
// value is constructed and destroyed exactly once), but their memory comes from the map's own
// blocks, which go back to the heap together when the map is destroyed.
//
// Why: a descent follows one child pointer per level, and each of those loads waits for the one
// before. Nodes taken from the general heap one at a time are scattered among every other
// allocation of the program (the map's key texts, the documents, other maps) and each carries the
// heap's bookkeeping. In a block, the nodes of one map sit side by side, the first slot on a
// cache-line boundary (so a node of 64 bytes, or of a size that divides 64, never straddles two
// lines), and the map pays one heap call per block rather than per entry.
//
// The heap's own bytes and its call per node are gone too; what the pool buys in time and memory
// is measured in docs/engine-measurements.md.
//
// Growth: the first block holds `firstBlockSlots` nodes and each further block twice as many as
// the one before, up to about `largestBlockBytes`, so that a small map stays small and a large one
// wastes at most one partly used block. A destroyed node's slot is reused by the next creation
// (last destroyed, first reused).
//
// Giving memory back: a pool whose last node is destroyed returns every block to the heap at once.
// Short of that, `shrink` returns every block none of whose slots holds a node, and
// `shrinkIfSparse` does so when most slots are free and the number of nodes has halved since it
// last looked, so that the walks over the free slots cost O(log n) per destroyed node, amortized.
// Nodes never move: a block that still holds one node stays.
//
// Exception safety: `create` either returns a node or throws with no slot taken. A block that
// cannot be had changes nothing; a key or value whose construction throws gives its slot back,
// and a block obtained for it stays for the next creation.
//
// Under AddressSanitizer every slot that holds no node is poisoned, so that a use of a destroyed
// node is reported as it would be for a deleted one.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TWINSCAN_NODEPOOL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TWINSCAN_NODEPOOL_ASAN 1
#endif
#endif
#ifdef TWINSCAN_NODEPOOL_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace twinscan::detail {

template <typename Node>
class NodePool {
public:
    static constexpr std::size_t firstBlockSlots = 4;
    static constexpr std::size_t largestBlockBytes = 64 * 1024;

    NodePool() = default;
    // Returns every block to the heap. Every node created must have been destroyed by then: the
    // pool does not know which slots hold a node, so it cannot run their destructors.
    ~NodePool();
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    // A moved-from pool is empty. Assignment returns this pool's blocks to the heap first (every
    // node made in them must have been destroyed), then takes over the other's.
    NodePool(NodePool&& other) noexcept;
    NodePool& operator=(NodePool&& other) noexcept;

    // Constructs a node from `args` in a free slot and returns it.
    template <typename... Args>
    Node* create(Args&&... args);

    // Runs the node's destructor and keeps its slot for a later `create`.
    void destroy(Node* node) noexcept;

    // How many blocks the pool holds, how many slots in all (what it costs in memory), and how
    // many of them hold a node.
    std::size_t blockCount() const { return blocks; }
    std::size_t slotCount() const { return slots; }
    std::size_t nodeCount() const { return live; }

    // Returns to the heap every block that holds no node. Best effort: should the little memory
    // it needs for its work not be had, it keeps every block. Never throws.
    void shrink() noexcept;
    // shrink, when fewer than a quarter of the slots hold a node and the count of nodes has
    // halved since the last time it looked.
    void shrinkIfSparse() noexcept;

private:
    // A slot holds a node, or, while free, the link to the next free slot.
    union Slot {
        Slot* nextFree;
        alignas(Node) unsigned char node[sizeof(Node)];
    };
    // A block starts with the link to the block obtained before it and its own size; its slots
    // follow, from the first multiple of `slotAlignment` on. Blocks come from the plain global
    // operator new, as every other allocation of a map does, so that whatever watches or limits
    // a program's allocations sees these too.
    struct BlockHeader {
        BlockHeader* previous;
        std::size_t bytes;
        Slot* first;  // the block's slots: [first, first + count)
        std::size_t count;
    };

    static constexpr std::size_t cacheLine = 64;
    static constexpr std::size_t slotAlignment = alignof(Slot) > cacheLine ? alignof(Slot)
                                                                           : cacheLine;
    static constexpr std::size_t largestBlockSlots = largestBlockBytes / sizeof(Slot) >
                                                             firstBlockSlots
                                                         ? largestBlockBytes / sizeof(Slot)
                                                         : firstBlockSlots;

    BlockHeader* newest = nullptr;  // the chain of blocks, the newest first
    Slot* freeSlots = nullptr;      // destroyed nodes' slots, the last destroyed first
    Slot* unused = nullptr;         // the newest block's slots never used yet run from here ...
    Slot* unusedEnd = nullptr;      // ... to here
    std::size_t blocks = 0;
    std::size_t slots = 0;
    std::size_t nextBlockSlots = firstBlockSlots;
    std::size_t live = 0;            // slots that hold a node
    std::size_t liveWhenLooked = 0;  // what `live` was when shrinkIfSparse last looked, or since
                                     // grew to

    void releaseBlocks() noexcept;

    void swap(NodePool& other) noexcept;
    Slot* takeSlot();
    void giveBack(Slot* slot) noexcept;
    void addBlock();

    static void poison(void* start, std::size_t bytes) noexcept;
    static void unpoison(void* start, std::size_t bytes) noexcept;
};

template <typename Node>
NodePool<Node>::~NodePool() {
    releaseBlocks();
}

template <typename Node>
void NodePool<Node>::releaseBlocks() noexcept {
    while (newest != nullptr) {
        BlockHeader* block = newest;
        newest = block->previous;
        unpoison(block, block->bytes);
        ::operator delete(static_cast<void*>(block));
    }
    freeSlots = unused = unusedEnd = nullptr;
    blocks = slots = 0;
}

template <typename Node>
NodePool<Node>::NodePool(NodePool&& other) noexcept {
    swap(other);
}

template <typename Node>
NodePool<Node>& NodePool<Node>::operator=(NodePool&& other) noexcept {
    NodePool taken(std::move(other));
    swap(taken);
    return *this;
}

template <typename Node>
void NodePool<Node>::swap(NodePool& other) noexcept {
    std::swap(newest, other.newest);
    std::swap(freeSlots, other.freeSlots);
    std::swap(unused, other.unused);
    std::swap(unusedEnd, other.unusedEnd);
    std::swap(blocks, other.blocks);
    std::swap(slots, other.slots);
    std::swap(nextBlockSlots, other.nextBlockSlots);
    std::swap(live, other.live);
    std::swap(liveWhenLooked, other.liveWhenLooked);
}

// TWINSCAN_NO_NODE_POOL makes every node a heap allocation of its own again, at build time, so that
// what the pool contributes can be measured; the pool then holds no block.
template <typename Node>
template <typename... Args>
Node* NodePool<Node>::create(Args&&... args) {
#ifdef TWINSCAN_NO_NODE_POOL
    return new Node(std::forward<Args>(args)...);
#endif
    Slot* slot = takeSlot();
    try {
        Node* node = ::new (static_cast<void*>(slot->node)) Node(std::forward<Args>(args)...);
        if (++live > liveWhenLooked) liveWhenLooked = live;
        return node;
    } catch (...) {
        giveBack(slot);
        throw;
    }
}

template <typename Node>
void NodePool<Node>::destroy(Node* node) noexcept {
#ifdef TWINSCAN_NO_NODE_POOL
    delete node;
    return;
#endif
    node->~Node();
    giveBack(reinterpret_cast<Slot*>(node));
    if (--live == 0) releaseBlocks();
}

// A free slot if there is one, else the newest block's next unused one, else the first slot of a
// new block. Only the new block's allocation can throw, and it throws before anything changes.
template <typename Node>
typename NodePool<Node>::Slot* NodePool<Node>::takeSlot() {
    if (freeSlots != nullptr) {
        Slot* slot = freeSlots;
        unpoison(slot, sizeof(Slot));
        freeSlots = slot->nextFree;
        return slot;
    }
    if (unused == unusedEnd) addBlock();
    Slot* slot = unused++;
    unpoison(slot, sizeof(Slot));
    return slot;
}

template <typename Node>
void NodePool<Node>::giveBack(Slot* slot) noexcept {
    slot->nextFree = freeSlots;
    freeSlots = slot;
    poison(slot, sizeof(Slot));
}

// Only called when the newest block has no unused slot left, so none is lost.
template <typename Node>
void NodePool<Node>::addBlock() {
    std::size_t count = nextBlockSlots;
    std::size_t bytes = sizeof(BlockHeader) + (slotAlignment - 1) + count * sizeof(Slot);
    void* memory = ::operator new(bytes);
    newest = ::new (memory) BlockHeader{newest, bytes, nullptr, count};
    std::uintptr_t afterHeader = reinterpret_cast<std::uintptr_t>(newest + 1);
    unused =
        reinterpret_cast<Slot*>((afterHeader + slotAlignment - 1) / slotAlignment * slotAlignment);
    newest->first = unused;
    unusedEnd = unused + count;
    poison(unused, count * sizeof(Slot));
    ++blocks;
    slots += count;
    if (nextBlockSlots < largestBlockSlots) nextBlockSlots *= 2;
    if (nextBlockSlots > largestBlockSlots) nextBlockSlots = largestBlockSlots;
}

template <typename Node>
void NodePool<Node>::shrinkIfSparse() noexcept {
    if (live * 4 >= slots || live * 2 > liveWhenLooked) return;
    liveWhenLooked = live;
    shrink();
}

// Counts the free slots of every block (the free list's, and the newest block's never used ones),
// with the blocks sorted by address so that a slot's block is found by binary search; then drops
// the slots of every wholly free block from the free list and returns those blocks.
template <typename Node>
void NodePool<Node>::shrink() noexcept {
    if (live == 0) {
        releaseBlocks();
        return;
    }
    struct Tally {
        const Slot* first;
        BlockHeader* block;
        std::size_t count, free;
        bool emptied() const { return free == count; }
    };
    std::vector<Tally> byAddress;
    try {
        byAddress.reserve(blocks);
    } catch (...) {
        return;
    }
    for (BlockHeader* block = newest; block != nullptr; block = block->previous)
        byAddress.push_back({block->first, block, block->count,
                             block == newest ? std::size_t(unusedEnd - unused) : 0});
    std::less<const Slot*> before;
    std::sort(byAddress.begin(), byAddress.end(),
              [&](const Tally& x, const Tally& y) { return before(x.first, y.first); });
    auto blockOf = [&](const Slot* slot) -> Tally& {
        auto after =
            std::upper_bound(byAddress.begin(), byAddress.end(), slot,
                             [&](const Slot* s, const Tally& t) { return before(s, t.first); });
        return *(after - 1);
    };
    for (Slot* slot = freeSlots; slot != nullptr;) {
        unpoison(slot, sizeof(Slot));
        Slot* next = slot->nextFree;
        poison(slot, sizeof(Slot));
        ++blockOf(slot).free;
        slot = next;
    }
    if (std::none_of(byAddress.begin(), byAddress.end(),
                     [](const Tally& t) { return t.emptied(); }))
        return;
    // The free list without the emptied blocks' slots, in the order it had.
    Slot* kept = nullptr;
    Slot* keptLast = nullptr;
    for (Slot* slot = freeSlots; slot != nullptr;) {
        unpoison(slot, sizeof(Slot));
        Slot* next = slot->nextFree;
        if (!blockOf(slot).emptied()) {
            slot->nextFree = nullptr;
            if (keptLast == nullptr) {
                kept = slot;
            } else {
                unpoison(keptLast, sizeof(Slot));
                keptLast->nextFree = slot;
                poison(keptLast, sizeof(Slot));
            }
            keptLast = slot;
        }
        poison(slot, sizeof(Slot));
        slot = next;
    }
    freeSlots = kept;
    // The chain of kept blocks, newest first as before; the newest block's unused slots go with it.
    for (const Tally& tally : byAddress)
        if (tally.emptied() && tally.block == newest) unused = unusedEnd = nullptr;
    BlockHeader** chain = &newest;
    for (BlockHeader* block = *chain; block != nullptr; block = *chain) {
        if (blockOf(block->first).emptied()) {
            *chain = block->previous;
            --blocks;
            slots -= block->count;
            unpoison(block, block->bytes);
            ::operator delete(static_cast<void*>(block));
        } else {
            chain = &block->previous;
        }
    }
}

template <typename Node>
void NodePool<Node>::poison(void* start, std::size_t bytes) noexcept {
#ifdef TWINSCAN_NODEPOOL_ASAN
    ASAN_POISON_MEMORY_REGION(start, bytes);
#else
    (void)start;
    (void)bytes;
#endif
}

template <typename Node>
void NodePool<Node>::unpoison(void* start, std::size_t bytes) noexcept {
#ifdef TWINSCAN_NODEPOOL_ASAN
    ASAN_UNPOISON_MEMORY_REGION(start, bytes);
#else
    (void)start;
    (void)bytes;
#endif
}

}  // namespace twinscan::detail

#endif
