#ifndef FAILINGALLOCATIONS_H
#define FAILINGALLOCATIONS_H

// Lets a test make the heap fail: the program that links failingAllocations.cpp replaces the
// global operator new, and while a FailingAllocations is alive, the allocation numbered `failAt`
// from its start (0 is the first) and every one after it throw std::bad_alloc.

#include <cstddef>

class FailingAllocations {
public:
    explicit FailingAllocations(long failAt);
    ~FailingAllocations();
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;

    // Allocations asked for since the start, the failed ones included.
    static long attempted();
};

#endif
