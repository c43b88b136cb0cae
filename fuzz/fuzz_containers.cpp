// The ring-buffer list and the queue against std::deque.
#include "fuzzTarget.h"
#include "models/scenarios.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return stopOnFault(scenarios::runContainers(data, size));
}
