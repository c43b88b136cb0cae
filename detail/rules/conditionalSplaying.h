#ifndef TWINSCAN_CONDITIONALSPLAYING_H
#define TWINSCAN_CONDITIONALSPLAYING_H

// Conditional splaying (studied by Williams, Zobel and Heinz 2001 and by Lee and Martel 2007): a
// rule of the splaying maps' base (../core/splayingMap.h) that splays, by full bottom-up splaying,
// only an access deeper than a bound.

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
