#ifndef TWINSCAN_SUPPORT_MAPLIST_H
#define TWINSCAN_SUPPORT_MAPLIST_H

// Every map of the library, once: the list that the tests, the fuzzers, the benchmarks and the
// study take their maps from. A map added to the library is added here, by its header and one line
// of the list; everything that runs every map then runs it too, default-constructed, unless it
// says otherwise for that map.
//
// Each line is X(Map, label): the class template (in namespace twinscan, with the parameters
// <K, V, Compare = std::less<K>>, default-constructible), and the name the benchmarks' and the
// study's tables show for it as default-constructed, its default parameters in brackets. The
// design's three maps come first, the splaying maps of the literature after them.

#include <functional>
#include <type_traits>

#include <twinscan/AVLTree.h>
#include <twinscan/SPLAVL.h>
#include <twinscan/SplayTree.h>
#include <twinscan/splaying/BottomUpSplayTree.h>
#include <twinscan/splaying/ConditionalSplayTree.h>
#include <twinscan/splaying/IntermittentSplayTree.h>
#include <twinscan/splaying/RandomizedSplayTree.h>
#include <twinscan/splaying/SemiSplayTree.h>
#include <twinscan/splaying/TopDownSplayTree.h>

#define TWINSCAN_DESIGN_MAPS(X) \
    X(AVLTree, "AVLTree")       \
    X(SplayTree, "SplayTree")   \
    X(SPLAVL, "SPLAVL(1,1)")

#define TWINSCAN_SPLAYING_MAPS(X)                        \
    X(BottomUpSplayTree, "BottomUpSplayTree")            \
    X(TopDownSplayTree, "TopDownSplayTree")              \
    X(SemiSplayTree, "SemiSplayTree")                    \
    X(IntermittentSplayTree, "IntermittentSplayTree(2)") \
    X(ConditionalSplayTree, "ConditionalSplayTree(16)")  \
    X(RandomizedSplayTree, "RandomizedSplayTree(0.5)")

#define TWINSCAN_EVERY_MAP(X) TWINSCAN_DESIGN_MAPS(X) TWINSCAN_SPLAYING_MAPS(X)

namespace mapList {

// One map of the list, as a type: `Of<K, V>` (or `Of<K, V, Compare>`) is the map for those types.
template <template <typename, typename, typename> class Map>
struct MapKind {
    template <typename K, typename V, typename Compare = std::less<K>>
    using Of = Map<K, V, Compare>;
};

// The maps of a list as types: `Of<Types, K, V>` (or `Of<Types, K, V, Compare>`) is
// `Types<Map<K, V, Compare>...>`, such as a typed test's testing::Types.
template <typename... Kinds>
struct KindList {
    template <template <typename...> class Types, typename K, typename V,
              typename Compare = std::less<K>>
    using Of = Types<typename Kinds::template Of<K, V, Compare>...>;
};

// The list's kinds, without the leading `void` that the X-lines' commas need.
template <typename First, typename... Kinds>
struct DropFirst {
    using type = KindList<Kinds...>;
};

#define TWINSCAN_MAP_KIND(Map, label) , MapKind<twinscan::Map>
using EveryKind = DropFirst<void TWINSCAN_EVERY_MAP(TWINSCAN_MAP_KIND)>::type;
using SplayingKind = DropFirst<void TWINSCAN_SPLAYING_MAPS(TWINSCAN_MAP_KIND)>::type;
#undef TWINSCAN_MAP_KIND

// Calls `visit(MapKind<Map>{}, name, label)` for every map of a list, in its order: `name` is the
// class name, `label` as the list gives it.
#define TWINSCAN_VISIT_MAP(Map, label) visit(MapKind<twinscan::Map>{}, #Map, label);
template <typename Visit>
void forEachMap(Visit&& visit) {
    TWINSCAN_EVERY_MAP(TWINSCAN_VISIT_MAP)
}
template <typename Visit>
void forEachDesignMap(Visit&& visit) {
    TWINSCAN_DESIGN_MAPS(TWINSCAN_VISIT_MAP)
}
template <typename Visit>
void forEachSplayingMap(Visit&& visit) {
    TWINSCAN_SPLAYING_MAPS(TWINSCAN_VISIT_MAP)
}
#undef TWINSCAN_VISIT_MAP

// How many maps the splaying list has.
#define TWINSCAN_COUNT_MAP(Map, label) +1
inline constexpr int splayingMapCount = 0 TWINSCAN_SPLAYING_MAPS(TWINSCAN_COUNT_MAP);
#undef TWINSCAN_COUNT_MAP

// Whether a kind is that of the map `Map`, for the few places that treat one map on its own.
template <typename Kind, template <typename, typename, typename> class Map>
inline constexpr bool isKind = std::is_same_v<Kind, MapKind<Map>>;

}  // namespace mapList

#endif
