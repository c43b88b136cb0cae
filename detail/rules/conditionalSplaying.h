#ifndef TWINSCAN_CONDITIONALSPLAYING_H
#define TWINSCAN_CONDITIONALSPLAYING_H

// Conditional splaying (studied by Williams, Zobel and Heinz 2001 and by Lee and Martel 2007): a
// rule that splays only an access deeper than a bound. An access that does not splay is a plain
// search-tree operation: a lookup changes nothing, an insertion leaves its leaf where it hangs, a
// removal only unlinks. The rule restructures by full bottom-up splaying (bottomUpSplaying.h) and
// is asked by the splaying maps' base (../core/splayingMap.h) once per call that succeeds.

#include <stdexcept>

#include "../core/errorTexts.h"
#include "bottomUpSplaying.h"

namespace twinscan::detail {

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
