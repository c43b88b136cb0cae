#ifndef TWINSCAN_INTERMITTENTSPLAYING_H
#define TWINSCAN_INTERMITTENTSPLAYING_H

// Intermittent splaying (studied by Williams, Zobel and Heinz 2001 and by Lee and Martel 2007): a
// rule of the splaying maps' base (../core/splayingMap.h) that splays, by full bottom-up splaying,
// every k-th access; conditional splaying, which splays by depth instead, is in
// conditionalSplaying.h.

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
