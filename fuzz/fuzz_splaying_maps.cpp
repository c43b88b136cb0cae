// Every splaying map against std::map, with the whole-tree check after every operation. The
// input's first byte chooses the key range, its second the map and its parameter.
#include "fuzzTarget.h"
#include "models/scenarios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const char* name = scenarios::splayingMapNames[data[1] % 6];
    return stopOnFault(
        scenarios::runSplayingMapNamed(name, data[1] / 6, data + 2, size - 2, keyRangeOf(data[0])));
}
