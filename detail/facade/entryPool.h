#ifndef TWINSCAN_FACADE_ENTRYPOOL_H
#define TWINSCAN_FACADE_ENTRYPOOL_H

// The node pool of a standard-interface container whose allocator is std::allocator: nodes packed
// in blocks of the container's own, as the maps' own interface packs them (../core/nodePool.h),
// so that a container takes the memory and the locality of the library's maps, and yet node
// handles carry nodes anywhere, as std::allocator's containers let them.
//
// A pool belongs to one container, which alone takes and gives back its slots (as only one thread
// at a time may change a container, its free list needs no lock). A node may leave its container
// (extract, merge) for a node handle or another container, and outlive its pool's container: the
// pool counts, atomically, its owner and every node away from it, and its blocks go back to the
// heap when that count reaches zero. A node freed away from its pool does not go back to its free
// list (that list is its owner's alone); its slot stays taken until the pool goes. So an
// extracted node keeps the blocks of a destroyed container alive until it is freed, and nodes that
// travel between containers cost their slots until their first pool goes.
//
// Memory comes in blocks of 4 KiB pages, aligned to the page, each page headed by its pool's
// address, so that a node's pool is found from the node's address alone. A pool's first block is
// one page, and each next one twice the last, up to 256 pages: a small container takes little, a
// large one few blocks.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>

namespace twinscan::detail {

// Whether nodes of this size are pooled: a page holds at least 15 of them.
template <typename Node>
inline constexpr bool pooledNode = sizeof(Node) <= 256 && alignof(Node) <= 64;

template <typename Node>
class EntryPool {
public:
    static constexpr std::size_t pageBytes = 4096;

    EntryPool(const EntryPool&) = delete;
    EntryPool& operator=(const EntryPool&) = delete;

    // A new pool, held by its owner.
    static EntryPool* make() { return new EntryPool(); }

    // Memory for one node, from the free list or the current block; throws std::bad_alloc, having
    // taken nothing, when a new block cannot be had. Only the owner calls this and `give`.
    void* take() {
        if (freeSlots != nullptr) {
            FreeSlot* slot = freeSlots;
            freeSlots = slot->next;
            return slot;
        }
        if (unused == unusedEnd) nextPage();
        void* slot = unused;
        unused += slotBytes;
        return slot;
    }
    // Takes back the slot of one of its own nodes, freed by its owner.
    void give(void* slot) noexcept {
        FreeSlot* freed = static_cast<FreeSlot*>(slot);
        freed->next = freeSlots;
        freeSlots = freed;
    }

    // The pool a pooled node's memory belongs to.
    static EntryPool* of(const void* slot) noexcept {
        auto address = reinterpret_cast<std::uintptr_t>(slot);
        return reinterpret_cast<const PageHead*>(address & ~(pageBytes - 1))->pool;
    }

    // One of its nodes leaves its owner, or comes back to it.
    void sendAway() noexcept { references.fetch_add(1, std::memory_order_relaxed); }
    void welcomeBack() noexcept { references.fetch_sub(1, std::memory_order_relaxed); }
    // The owner lets go, or a node away from it is freed: the last of them frees the pool.
    void release() noexcept {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // Whether the owner is the pool's only holder: no node of it is away.
    bool ownedAlone() const noexcept {
        return references.load(std::memory_order_acquire) == 1;
    }

private:
    struct FreeSlot {
        FreeSlot* next;
    };
    // The head of every page; a block's first page also links the pool's blocks.
    struct PageHead {
        EntryPool* pool;
        PageHead* nextBlock;
    };
    static constexpr std::size_t align(std::size_t bytes, std::size_t to) {
        return (bytes + to - 1) / to * to;
    }
    static constexpr std::size_t slotAlignment =
        alignof(Node) > alignof(FreeSlot) ? alignof(Node) : alignof(FreeSlot);
    static constexpr std::size_t slotBytes =
        align(sizeof(Node) > sizeof(FreeSlot) ? sizeof(Node) : sizeof(FreeSlot), slotAlignment);
    static constexpr std::size_t firstSlot = align(sizeof(PageHead), slotAlignment);
    static constexpr std::size_t slotsPerPage = (pageBytes - firstSlot) / slotBytes;
    static constexpr std::size_t mostPagesPerBlock = 256;

    EntryPool() = default;
    ~EntryPool() {
        while (blocks != nullptr) {
            PageHead* next = blocks->nextBlock;
            ::operator delete(static_cast<void*>(blocks), std::align_val_t(pageBytes));
            blocks = next;
        }
    }

    // Moves the cursor to the next page of the current block, or of a new block.
    void nextPage() {
        if (pagesLeft == 0) {
            addBlock();
        } else {
            --pagesLeft;
            startPage(pageOf(unused) + pageBytes);
        }
    }
    void addBlock() {
        std::size_t pages = blockPages;
        void* memory = ::operator new(pages * pageBytes, std::align_val_t(pageBytes));
        char* first = static_cast<char*>(memory);
        for (std::size_t page = 0; page < pages; ++page)
            ::new (first + page * pageBytes) PageHead{this, nullptr};
        reinterpret_cast<PageHead*>(first)->nextBlock = blocks;
        blocks = reinterpret_cast<PageHead*>(first);
        if (blockPages < mostPagesPerBlock) blockPages *= 2;
        pagesLeft = pages - 1;
        startPage(first);
    }
    void startPage(char* page) {
        unused = page + firstSlot;
        unusedEnd = unused + slotsPerPage * slotBytes;
    }
    static char* pageOf(char* inside) {
        return reinterpret_cast<char*>(reinterpret_cast<std::uintptr_t>(inside - 1) &
                                       ~(pageBytes - 1));
    }

    std::atomic<long> references{1};
    FreeSlot* freeSlots = nullptr;
    char* unused = nullptr;  // the current page's slots not yet taken, [unused, unusedEnd)
    char* unusedEnd = nullptr;
    std::size_t pagesLeft = 0;  // the current block's pages after the current one
    std::size_t blockPages = 1;  // the size of the next block
    PageHead* blocks = nullptr;
};

}  // namespace twinscan::detail

#endif
