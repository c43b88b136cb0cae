#ifndef TWINSCAN_BENCH_COUNTEDKEYS_H
#define TWINSCAN_BENCH_COUNTEDKEYS_H

// Keys that count every comparison made with them, so that a run can report how many key
// comparisons its searches cost. The maps of this library order keys by one three-way comparison
// (compareKeys), which counts once; the peers order them by <, which counts once per call. One
// counter serves every counted key type, and it may carry a limit: a run that needs more
// comparisons than its limit is stopped after the call that crosses it (the caller asks
// overLimit() between calls and throws ComparisonLimitReached), which is how the benchmarks leave
// out a cell that a map's rules make impractical.
//
// A counted comparison cannot throw (noexcept), as the plain keys' comparisons cannot: the maps
// choose their algorithm by whether a key's comparison may throw (a splaying map records its
// search path for such keys instead of restructuring as it descends), so keys whose comparison
// could throw would be counted on another algorithm than the one that is timed.

#include <cstdint>
#include <string>
#include <utility>

#include "detail/core/treePath.h"

struct ComparisonLimitReached {};

class ComparisonCounter {
public:
    static long count() noexcept { return made; }
    // Starts a new tally that may reach `limit` comparisons (0: no limit).
    static void start(long limit = 0) noexcept {
        made = 0;
        ceiling = limit;
    }
    static void one() noexcept { ++made; }
    // Whether the tally has gone past its limit.
    static bool overLimit() noexcept { return ceiling > 0 && made > ceiling; }

private:
    static inline long made = 0;
    static inline long ceiling = 0;
};

// A text key that counts every comparison made with it.
struct CountedText {
    std::string text;
};

inline int compareKeys(const CountedText& a, const CountedText& b) noexcept {
    ComparisonCounter::one();
    return twinscan::detail::compareKeys(a.text, b.text);
}
inline bool operator==(const CountedText& a, const CountedText& b) noexcept {
    return compareKeys(a, b) == 0;
}
inline bool operator<(const CountedText& a, const CountedText& b) noexcept {
    return compareKeys(a, b) < 0;
}
inline bool operator>(const CountedText& a, const CountedText& b) noexcept {
    return compareKeys(a, b) > 0;
}

// An integer key that counts every comparison made with it.
struct CountedInt {
    int number = 0;
};

inline int compareKeys(const CountedInt& a, const CountedInt& b) noexcept {
    ComparisonCounter::one();
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}
inline bool operator==(const CountedInt& a, const CountedInt& b) noexcept {
    return compareKeys(a, b) == 0;
}
inline bool operator<(const CountedInt& a, const CountedInt& b) noexcept {
    return compareKeys(a, b) < 0;
}
inline bool operator>(const CountedInt& a, const CountedInt& b) noexcept {
    return compareKeys(a, b) > 0;
}

// A 64-bit integer key that counts every comparison made with it: the trace replayer's, whose
// traces hold keys of 64 bits.
struct CountedWide {
    std::int64_t number = 0;
};

inline int compareKeys(const CountedWide& a, const CountedWide& b) noexcept {
    ComparisonCounter::one();
    return a.number < b.number ? -1 : (a.number > b.number ? 1 : 0);
}
inline bool operator<(const CountedWide& a, const CountedWide& b) noexcept {
    return compareKeys(a, b) < 0;
}
inline bool operator>(const CountedWide& a, const CountedWide& b) noexcept {
    return compareKeys(a, b) > 0;
}

// The plain key that a counted key stands for, and back.
inline int plainKey(int key) {
    return key;
}
inline int plainKey(const CountedInt& key) {
    return key.number;
}
inline const std::string& plainKey(const std::string& key) {
    return key;
}
inline const std::string& plainKey(const CountedText& key) {
    return key.text;
}

#endif
