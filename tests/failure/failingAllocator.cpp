// The failure tests' operator new: every allocation of the program counts, and fails when its step
// comes (see failureInjection.h). Kept out of line, so that the compiler never sees a pointer from
// operator new reach free directly.

#include <cstdlib>
#include <new>

#include "failureInjection.h"

using failureInjection::allocation;
using failureInjection::liveAllocations;
using failureInjection::stepFails;

[[gnu::noinline]] void* operator new(std::size_t bytes) {
    if (failureInjection::heapRefuses) {
        ++failureInjection::refusedAllocations;
        throw std::bad_alloc();
    }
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
