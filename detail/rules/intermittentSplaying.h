#ifndef TWINSCAN_INTERMITTENTSPLAYING_H
#define TWINSCAN_INTERMITTENTSPLAYING_H

// Intermittent splaying (studied by Williams, Zobel and Heinz 2001 and by Lee and Martel 2007):
// a rule that splays every k-th access. An access that does not splay is a plain search-tree
// operation: a lookup changes nothing, an insertion leaves its leaf where it hangs, a removal only
// unlinks. The rule restructures by full bottom-up splaying (bottomUpSplaying.h) and is asked by
// the splaying maps' base (../core/splayingMap.h) once per call that succeeds; conditional
// splaying, which splays by depth instead, is in conditionalSplaying.h.

#include <stdexcept>

#include "../core/errorTexts.h"
#include "bottomUpSplaying.h"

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

}  // namespace twinscan::detail

#endif
