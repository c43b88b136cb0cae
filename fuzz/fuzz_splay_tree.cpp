// The splay tree against std::map and against its model, shape for shape.
#include "fuzzTarget.h"
#include "models/scenarios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    return stopOnFault(scenarios::runSplayTree(data + 1, size - 1, keyRangeOf(data[0])));
}
