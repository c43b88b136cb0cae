// The replaced global operator new behind FailingAllocations: every form of it, plain and aligned,
// throwing and not, counts the attempt and fails once the countdown has run out.

#include "failingAllocations.h"

#include <cstddef>
#include <cstdlib>
#include <new>

namespace {
// Constant initial values, so operator new can run before main. The three are not synchronised:
// while armed, allocations must come from one thread.
bool armed = false;
long attempts = 0;
long failAtAttempt = 0;

bool mustFail() {
    if (!armed) return false;
    // Compares the count before raising it: with failAtAttempt 2, attempts 0 and 1 pass, and 2 and
    // all later ones fail.
    return attempts++ >= failAtAttempt;
}

void* allocate(std::size_t size, std::size_t alignment) {
    if (mustFail()) return nullptr;
    // malloc(0) may return null, which callers would take for a failure.
    if (size == 0) size = 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at 32 become
    // 64.
    size = (size + alignment - 1) / alignment * alignment;
    return std::aligned_alloc(alignment, size);
}

void* allocateOrThrow(std::size_t size, std::size_t alignment) {
    void* memory = allocate(size, alignment);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}
}  // namespace

// The state is shared, so only one object may be alive at a time: a second would restart the
// count, and its end would disarm the first.
FailingAllocations::FailingAllocations(long failAt) {
    attempts = 0;
    failAtAttempt = failAt;
    armed = true;
}

FailingAllocations::~FailingAllocations() {
    // The count stays, so attempted() can still be read afterwards.
    armed = false;
}

long FailingAllocations::attempted() {
    return attempts;
}

void* operator new(std::size_t size) {
    return allocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size) {
    return allocateOrThrow(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return allocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Returns the null itself, since an exception leaving a noexcept function ends the program.
    return allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size, alignof(std::max_align_t));
}
// Memory from malloc and aligned_alloc both goes back through free, so every form of delete can
// ignore size and alignment.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
