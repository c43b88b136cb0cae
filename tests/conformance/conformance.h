#ifndef CONFORMANCE_CONFORMANCE_H
#define CONFORMANCE_CONFORMANCE_H

// The containers that the conformance suite runs on: std::map and std::set as the reference, and,
// when TWINSCAN_CONFORMANCE_FACADES is on, the library's map and set for every restructuring
// rule. Each is a Facade: a pair of templates with std::map's and std::set's parameters, so that a
// typed test can instantiate either with the key, mapped type, comparator and allocator it needs.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <version>

#include "facadeList.h"

#if TWINSCAN_CONFORMANCE_FACADES
#include <twinscan/map.h>
#include <twinscan/set.h>
#endif

namespace conformance {

template <template <class...> class Map, template <class...> class Set, class Name>
struct Facade {
    template <class Key, class T, class Compare = std::less<Key>,
              class Allocator = std::allocator<std::pair<const Key, T>>>
    using map = Map<Key, T, Compare, Allocator>;
    template <class Key, class Compare = std::less<Key>, class Allocator = std::allocator<Key>>
    using set = Set<Key, Compare, Allocator>;
    // Hands the two templates themselves to Check<Map, Set>, for what needs the template names,
    // such as class template argument deduction.
    template <template <template <class...> class, template <class...> class> class Check>
    using with = Check<Map, Set>;
    static constexpr const char* name = Name::name;
    static constexpr bool isStd = Name::isStd;
};

struct StdName {
    static constexpr const char* name = "std";
    static constexpr bool isStd = true;
};
using StdFacade = Facade<std::map, std::set, StdName>;

#if TWINSCAN_CONFORMANCE_FACADES
#define CONFORMANCE_FACADE(NAME)                   \
    struct NAME##_name {                           \
        static constexpr const char* name = #NAME; \
        static constexpr bool isStd = false;       \
    };                                             \
    using NAME##_facade = Facade<twinscan::NAME##_map, twinscan::NAME##_set, NAME##_name>;
TWINSCAN_EVERY_FACADE(CONFORMANCE_FACADE)
#undef CONFORMANCE_FACADE
#define CONFORMANCE_FACADE_ENTRY(NAME) , NAME##_facade
using Facades = ::testing::Types<StdFacade TWINSCAN_EVERY_FACADE(CONFORMANCE_FACADE_ENTRY)>;
// The same as a tuple, for a test that goes through every pair of facades.
using EveryFacade = std::tuple<StdFacade TWINSCAN_EVERY_FACADE(CONFORMANCE_FACADE_ENTRY)>;
#undef CONFORMANCE_FACADE_ENTRY
#else
using Facades = ::testing::Types<StdFacade>;
using EveryFacade = std::tuple<StdFacade>;
#endif

// Whether a <=> b is there to test for the maps and sets of F under C++20: the library's always
// have it; std's where the standard library has implemented it (libc++ 14 has not).
template <class F>
constexpr bool hasThreeWayComparison() {
#if __cplusplus >= 202002L && defined(__cpp_lib_three_way_comparison)
    return true;
#elif __cplusplus >= 202002L
    return !F::isStd;
#else
    return false;
#endif
}

// Test names carry the facade's name: MapMembers/avl.Insert rather than MapMembers/1.Insert.
struct FacadeNames {
    template <class F>
    static std::string GetName(int) {
        return F::name;
    }
};

// Whether the facade F can merge from the facade G: std's containers merge only among
// themselves, the library's among all of the library's.
template <class F, class G>
inline constexpr bool mergeable = F::isStd == G::isStd;

// A map's entries or a set's keys, in iteration order, as copies that outlive the container.
template <class Map>
std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> entries(const Map& map) {
    return {map.begin(), map.end()};
}
template <class Set>
std::vector<typename Set::key_type> keys(const Set& set) {
    return {set.begin(), set.end()};
}

// Calls f(G{}) for every facade G that F can merge from.
template <class F, class Function>
void forEachMergeableFacade(Function f) {
    auto ifMergeable = [&](auto g) {
        if constexpr (mergeable<F, decltype(g)>) f(g);
    };
    std::apply([&](auto... g) { (ifMergeable(g), ...); }, EveryFacade{});
}

}  // namespace conformance

#endif
