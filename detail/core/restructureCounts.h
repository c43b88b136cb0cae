#ifndef TWINSCAN_RESTRUCTURECOUNTS_H
#define TWINSCAN_RESTRUCTURECOUNTS_H

// What the maps' shape changes cost, counted in units another machine can check: rotations and
// link writes. A rotation is one single rotation (a double rotation, a zig-zig and a zig-zag
// count two each, as they are two single rotations; a fused move-to-root counts one per level it
// lifts). A link write is one store to a node's left or right link or to a map's root, as the code
// makes it: hanging a new leaf, a removal's splice, every rotation and splay step, and the
// top-down splay's assembly (which rewrites the top's links even when nothing moved). Moves,
// clear and teardown are not counted.
//
// The counts are compiled in only when TWINSCAN_COUNT_RESTRUCTURING is defined (the study's
// counting build); otherwise the count calls are empty and the maps' code is what it was. They
// are process-wide and not synchronised: the counting build is for single-threaded measurement.

namespace twinscan::detail {

struct RestructureCounts {
    unsigned long long rotations = 0;
    unsigned long long linkWrites = 0;
};

#ifdef TWINSCAN_COUNT_RESTRUCTURING
inline constexpr bool countsRestructuring = true;
#else
inline constexpr bool countsRestructuring = false;
#endif

// The totals since the process started (or since the caller last reset them); always zero
// unless the counts are compiled in.
inline RestructureCounts restructureCounts{};

inline void countRotations(unsigned long long rotations) {
    if constexpr (countsRestructuring) restructureCounts.rotations += rotations;
    (void)rotations;
}

inline void countLinkWrites(unsigned long long writes) {
    if constexpr (countsRestructuring) restructureCounts.linkWrites += writes;
    (void)writes;
}

}  // namespace twinscan::detail

#endif
