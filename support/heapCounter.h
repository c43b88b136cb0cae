#ifndef TWINSCAN_BENCH_HEAPCOUNTER_H
#define TWINSCAN_BENCH_HEAPCOUNTER_H

// The heap a program holds, counted allocation by allocation, for the memory tables: a program
// that links heapCounter.cpp has its global operator new and delete (every form) replaced by
// counting ones. A block counts as its usable size plus the heap's own header of one word, as
// glibc keeps it.

namespace heapCounter {
long long liveBytes();
long long liveBlocks();
}  // namespace heapCounter

#endif
