#ifndef RANDOMBYTES_H
#define RANDOMBYTES_H

#include <cstdint>
#include <random>
#include <vector>

// A reproducible random byte string, to feed the scenarios from the unit tests.
inline std::vector<uint8_t> randomBytes(unsigned seed, size_t count) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

#endif
