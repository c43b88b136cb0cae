// Every splaying map of the list (support/mapList.h) against std::map, with the whole-tree check
// after every operation. The input's first byte chooses the key range, its second the map and its
// parameter.
#include "fuzzTarget.h"
#include "models/scenarios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int maps = mapList::splayingMapCount;
    const std::string& name = scenarios::splayingMapNames()[data[1] % maps];
    return stopOnFault(scenarios::runSplayingMapNamed(name, data[1] / maps, data + 2, size - 2,
                                                      keyRangeOf(data[0])));
}
