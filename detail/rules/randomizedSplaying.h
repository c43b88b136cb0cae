#ifndef TWINSCAN_RANDOMIZEDSPLAYING_H
#define TWINSCAN_RANDOMIZEDSPLAYING_H

// Randomized splaying (Albers and Karpinski 2002): each access splays, by full bottom-up splaying
// (bottomUpSplaying.h), with probability p, and is otherwise a plain search-tree operation. The
// coin is a generator of the map's own with a fixed seed, so that the same calls give the same
// shapes on every run and every machine. It is drawn once per call that succeeds, after the descent
// and after any allocation, so a call that throws leaves the generator as it was, too.

#include <cstdint>
#include <stdexcept>

#include "../core/errorTexts.h"
#include "../core/splayingMap.h"
#include "bottomUpSplaying.h"

namespace twinscan::detail {

// A coin that comes up heads with probability p, from the 64-bit SplitMix generator (a counter
// stepped by a fixed odd constant, then mixed): small, fast, and the same everywhere.
class SplayCoin {
public:
    using Restructure = FullSplay;
    static constexpr std::uint64_t defaultSeed = 0x5eed5eed5eed5eedULL;

    SplayCoin(double probability, std::uint64_t seed) : state(seed) {
        // The test is written so that a probability that is not a number fails it too.
        if (!(probability >= 0.0 && probability <= 1.0))
            throw std::runtime_error(errorText::randomizedSplayChance);
        chance = probability;
        // Heads when the top 53 bits, as a fraction of 2^53, fall below p; p = 1 always heads.
        threshold = static_cast<std::uint64_t>(probability * 9007199254740992.0);  // 2^53
    }
    bool splaysAt(int) { return (next() >> 11) < threshold || chance >= 1.0; }
    double probability() const { return chance; }

private:
    std::uint64_t state;
    std::uint64_t threshold = 0;
    double chance = 0;

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
};

}  // namespace twinscan::detail

#endif
