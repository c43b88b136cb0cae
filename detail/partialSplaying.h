#ifndef TWINSCAN_PARTIALSPLAYING_H
#define TWINSCAN_PARTIALSPLAYING_H

// Splaying only part of the time, two ways (the intermittent and the conditional splaying studied
// by Williams, Zobel and Heinz 2001 and by Lee and Martel 2007): a rule that splays every k-th
// access, and one that splays only an access deeper than a bound. An access that does not splay is
// a plain search-tree operation: a lookup changes nothing, an insertion leaves its leaf where it
// hangs, a removal only unlinks. Both rules restructure by full bottom-up splaying (splaying.h)
// and are asked by the shared engine (splayingMap.h) once per call that succeeds.

#include <stdexcept>

#include "errorTexts.h"
#include "splayingMap.h"

namespace twinscan::detail {

// Splays on the k-th, 2k-th, ... successful call since the map was made (every call of the
// interface that changes or looks up an entry: insert, find, update, contains, remove); calls that
// throw are not counted.
class EveryKthAccess {
public:
    using Restructure = FullSplay;

    explicit EveryKthAccess(int interval) : every(interval) {
        if (interval < 1) throw std::runtime_error(errorText::intermittentSplayInterval);
    }
    bool splaysAt(int) {
        if (++counted < every) return false;
        counted = 0;
        return true;
    }
    int interval() const { return every; }

private:
    int every;
    int counted = 0;  // successful calls since the last one that splayed
};

// Splays an access whose node lies deeper than `bound` levels below the top.
class DeeperThan {
public:
    using Restructure = FullSplay;

    explicit DeeperThan(int bound) : limit(bound) {
        if (bound < 0) throw std::runtime_error(errorText::conditionalSplayDepth);
    }
    bool splaysAt(int depth) const { return depth > limit; }
    int bound() const { return limit; }

private:
    int limit;
};

}  // namespace twinscan::detail

#endif
