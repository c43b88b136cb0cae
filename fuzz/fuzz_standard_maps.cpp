// The standard-interface maps against std::map through the std::map interface, with the whole-tree
// check after every call and iterators held across the calls. The input's first byte chooses the
// key range, its second the map.
#include "fuzzTarget.h"
#include "standard/standardScenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    return stopOnFault(
        standardScenario::runChosen(data[1], data + 2, size - 2, keyRangeOf(data[0])));
}
