// The hybrid map against std::map and against its model, shape for shape. The input's first
// bytes choose the key range, the measuring interval, the ratio limit and whether they change on
// the way, so that both modes and every kind of measurement are reached.
#include "fuzzTarget.h"
#include "models/scenarios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const int intervals[] = {-1, 0, 1, 2, 3, 5, 8, 51};
    static const int limits[] = {-2, -1, 0, 1, 2, 3, 5, 40};
    int maxCount = intervals[data[1] % 8];
    int maxRatio = limits[(data[1] / 8) % 8];
    bool reconfigure = data[2] % 2 == 1;
    return stopOnFault(scenarios::runSplavl(data + 3, size - 3, keyRangeOf(data[0]), maxCount,
                                            maxRatio, reconfigure));
}
