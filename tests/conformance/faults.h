#ifndef CONFORMANCE_FAULTS_H
#define CONFORMANCE_FAULTS_H

// Failures on demand for the exception-safety tests. Every copy of a FragileKey or FragileValue,
// every comparison by FragileLess and every allocation by FaultyAllocator is a step; while a
// countdown is armed, the step that reaches zero throws a Fault. A test arms it for the first
// step of a call, then the second, and so on, until the call gets through. The objects and blocks
// alive are counted, so that a test sees that a failed call left nothing behind.

#include <gtest/gtest.h>

#include <cstddef>
#include <exception>
#include <memory>

namespace conformance::faults {

struct Fault : std::exception {};

inline long stepsLeft = 0;  // 0: disarmed
inline long liveObjects = 0;
inline long liveBlocks = 0;

inline void step() {
    if (stepsLeft > 0 && --stepsLeft == 0) throw Fault();
}

// A number in an object that counts itself. Copies (constructing and assigning) and default
// construction may fail; construction from a number and moves never do, as for most types.
template <class Tag>
class Fragile {
public:
    Fragile() : n(0) {
        step();
        ++liveObjects;
    }
    Fragile(int number) : n(number) { ++liveObjects; }
    Fragile(const Fragile& other) : n(other.n) {
        step();
        ++liveObjects;
    }
    Fragile(Fragile&& other) noexcept : n(other.n) { ++liveObjects; }
    Fragile& operator=(const Fragile& other) {
        step();
        n = other.n;
        return *this;
    }
    Fragile& operator=(Fragile&& other) noexcept {
        n = other.n;
        return *this;
    }
    ~Fragile() { --liveObjects; }
    int n;
};
using FragileKey = Fragile<struct KeyTag>;
using FragileValue = Fragile<struct ValueTag>;

struct FragileLess {
    bool operator()(const FragileKey& a, const FragileKey& b) const {
        step();
        return a.n < b.n;
    }
};

template <class T>
struct FaultyAllocator {
    using value_type = T;
    FaultyAllocator() = default;
    template <class U>
    FaultyAllocator(const FaultyAllocator<U>&) {}
    T* allocate(std::size_t n) {
        step();
        T* block = std::allocator<T>().allocate(n);
        ++liveBlocks;
        return block;
    }
    void deallocate(T* block, std::size_t n) {
        --liveBlocks;
        std::allocator<T>().deallocate(block, n);
    }
    template <class U>
    bool operator==(const FaultyAllocator<U>&) const {
        return true;
    }
    template <class U>
    bool operator!=(const FaultyAllocator<U>&) const {
        return false;
    }
};

// Runs call, failing it at its first step, then its second, and so on, until it gets through.
// After each failure, afterFailure checks what the failed call must have left. Returns how many
// failures there were.
template <class Call, class Check>
long failAtEveryStep(Call call, Check afterFailure) {
    long failures = 0;
    for (long failAt = 1;; ++failAt) {
        stepsLeft = failAt;
        try {
            call();
            stepsLeft = 0;
            return failures;
        } catch (const Fault&) {
            ++failures;
        }
        stepsLeft = 0;
        SCOPED_TRACE(testing::Message() << "failed at step " << failAt);
        afterFailure();
        if (testing::Test::HasFatalFailure() || failAt > 100000) {
            ADD_FAILURE() << "gave up at step " << failAt;
            return failures;
        }
    }
}

}  // namespace conformance::faults

#endif
