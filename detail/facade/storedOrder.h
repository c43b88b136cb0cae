#ifndef TWINSCAN_FACADE_STOREDORDER_H
#define TWINSCAN_FACADE_STOREDORDER_H

// How a standard-interface container orders its keys when its comparator has state of its own, or
// cannot be made afresh for every comparison: a function pointer, a comparator that carries a
// flag or a locale, a lambda (which C++17 cannot default-construct). The engine orders keys through
// a type (the node's Order, keyOrder.h), with no object to call; so while one of the container's
// operations runs, the container lends its comparator to that type through a pointer of the
// thread's own (`ComparatorInUse`), and every comparison of the operation calls it. Comparators
// that are empty and default-constructible, std::less and std::less<> first, need none of this:
// they are made where they are used, as in the maps' own interface.
//
// The pointer is per thread and per comparator type, and each lending puts back what it found, so
// containers of one type used by many threads at once, or a comparison that itself uses another
// container of the same type, each see their own comparator.

#include <type_traits>
#include <utility>

#include "../core/keyOrder.h"

namespace twinscan::detail {

// Whether `Compare` can be made for each comparison instead of being stored.
template <typename Compare>
inline constexpr bool madeWhereUsed =
    std::is_empty_v<Compare> && std::is_default_constructible_v<Compare>;

template <typename Compare>
struct ComparatorInUse {
    static inline thread_local const Compare* current = nullptr;
};

// The order that calls the comparator lent by the running operation.
template <typename K, typename Compare>
struct LentOrder {
    using Key = K;
    static constexpr bool natural = false;
    static constexpr bool prefixed = false;
    static constexpr bool transparent = IsTransparent<Compare>::value;

    template <typename A, typename B>
    static constexpr bool neverThrowsFor() {
        return noexcept(std::declval<const Compare&>()(std::declval<const A&>(),
                                                       std::declval<const B&>()));
    }

    template <typename A, typename B>
    static int compare(const A& a, const B& b) noexcept(neverThrowsFor<A, B>()) {
        const Compare& before = *ComparatorInUse<Compare>::current;
        if (before(a, b)) return -1;
        if (before(b, a)) return 1;
        return 0;
    }
};

// The order of a container with comparator `Compare`.
template <typename K, typename Compare>
using StoredOrder =
    std::conditional_t<madeWhereUsed<Compare>, KeyOrder<K, Compare>, LentOrder<K, Compare>>;

// Lends `compare` to its order for as long as it lives (nothing, for the orders that make their
// comparator where they use it).
template <typename Compare, bool = madeWhereUsed<Compare>>
class LendComparator {
public:
    explicit LendComparator(const Compare&) {}
};

template <typename Compare>
class LendComparator<Compare, false> {
public:
    explicit LendComparator(const Compare& compare)
        : before(std::exchange(ComparatorInUse<Compare>::current, &compare)) {}
    ~LendComparator() { ComparatorInUse<Compare>::current = before; }
    LendComparator(const LendComparator&) = delete;
    LendComparator& operator=(const LendComparator&) = delete;

private:
    const Compare* before;
};

}  // namespace twinscan::detail

#endif
