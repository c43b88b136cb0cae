// The AVL tree against std::map, with its balance invariant and exact height.
#include "fuzzTarget.h"
#include "models/scenarios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    return stopOnFault(scenarios::runAVLTree(data + 1, size - 1, keyRangeOf(data[0])));
}
