#ifndef TWINSCAN_PAIR_H
#define TWINSCAN_PAIR_H

#include <utility>

namespace twinscan {

// A plain record of two public fields: a map entry (key, value), or a document (file name, map).
// A pair owns its two fields and nothing they point to.
template <typename F, typename S>
class Pair {
public:
    F first;
    S second;

    // Class-type fields start as their type's default; scalar fields hold no value until assigned.
    Pair() = default;
    Pair(F f, S s) : first(std::move(f)), second(std::move(s)) {}
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::Pair;
#endif

#endif
