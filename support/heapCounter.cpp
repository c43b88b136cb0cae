// The counting operator new and delete behind heapCounter.h.

#include "heapCounter.h"

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Both counters start as constants, so allocations made by static constructors before main are
// counted too.
long long blockCount = 0;
long long byteCount = 0;

void* allocate(std::size_t size, std::size_t alignment) {
    // A zero-byte new must still return a non-null pointer, while malloc(0) may return null and
    // would end in bad_alloc.
    if (size == 0) size = 1;
    // aligned_alloc gets a size rounded up to a multiple of the alignment: 100 bytes at 64 become
    // 163 / 64 * 64 = 128.
    void* memory =
        alignment <= alignof(std::max_align_t)
            ? std::malloc(size)
            : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    if (memory == nullptr) throw std::bad_alloc();
    ++blockCount;
    // Counts the usable size, not the requested one, because release can read the same figure back
    // from the pointer alone.
    byteCount += static_cast<long long>(malloc_usable_size(memory) + sizeof(std::size_t));
    return memory;
}

void release(void* memory) noexcept {
    if (memory == nullptr) return;
    --blockCount;
    // Must come before free, after which the block's size may no longer be read.
    byteCount -= static_cast<long long>(malloc_usable_size(memory) + sizeof(std::size_t));
    std::free(memory);
}

}  // namespace

long long heapCounter::liveBytes() {
    return byteCount;
}

long long heapCounter::liveBlocks() {
    return blockCount;
}

void* operator new(std::size_t size) {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocate(size, static_cast<std::size_t>(alignment));
}
void operator delete(void* memory) noexcept {
    release(memory);
}
void operator delete[](void* memory) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    release(memory);
}
// The alignment can be ignored, since free also takes memory from aligned_alloc.
void operator delete(void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    release(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    release(memory);
}
