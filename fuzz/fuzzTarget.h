#ifndef FUZZTARGET_H
#define FUZZTARGET_H

// Every fuzz target checks one scenario per input and stops the fuzzer at the first fault, with
// the fault on standard error; the fuzzer then saves the input that shows it.

#include <cstdio>
#include <cstdlib>
#include <string>

inline int stopOnFault(const std::string& fault) {
    if (fault.empty()) return 0;
    std::fprintf(stderr, "fault: %s\n", fault.c_str());
    std::abort();
}

// The first byte of an input chooses how many distinct keys its operations use.
inline int keyRangeOf(unsigned char byte) {
    static const int ranges[] = {4, 16, 64, 256};
    return ranges[byte % 4];
}

#endif
