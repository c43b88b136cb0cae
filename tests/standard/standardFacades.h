#ifndef TWINSCAN_TESTS_STANDARDFACADES_H
#define TWINSCAN_TESTS_STANDARDFACADES_H

// The standard-interface containers as lists for typed tests, each map beside the map of the
// library whose rule it has, and helpers that read a tree's shape.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <twinscan/map.h>
#include <twinscan/set.h>

#include "support/mapList.h"

// X(facade name without _map/_set, map of the library)
#define TWINSCAN_FACADE_PAIRS(X)                         \
    X(avl, AVLTree)                                      \
    X(move_to_root, SplayTree)                           \
    X(splavl, SPLAVL)                                    \
    X(bottom_up_splay, BottomUpSplayTree)                \
    X(top_down_splay, TopDownSplayTree)                  \
    X(semi_splay, SemiSplayTree)                         \
    X(intermittent_splay, IntermittentSplayTree)         \
    X(conditional_splay, ConditionalSplayTree)           \
    X(randomized_splay, RandomizedSplayTree)

namespace standardFacades {

// One facade kind: `Map<K, T, Compare, Allocator>`, `Set<K, Compare, Allocator>`, and the library's
// own map of the same rule, `Native<K, V, Compare>`.
template <template <typename, typename, typename, typename> class M,
          template <typename, typename, typename> class S,
          template <typename, typename, typename> class N>
struct Kind {
    template <typename K, typename T, typename C = std::less<K>,
              typename A = std::allocator<std::pair<const K, T>>>
    using Map = M<K, T, C, A>;
    template <typename K, typename C = std::less<K>, typename A = std::allocator<K>>
    using Set = S<K, C, A>;
    template <typename K, typename V, typename C = std::less<K>>
    using Native = N<K, V, C>;
};

#define TWINSCAN_FACADE_KIND(name, native) \
    using name = Kind<twinscan::name##_map, twinscan::name##_set, twinscan::native>;
TWINSCAN_FACADE_PAIRS(TWINSCAN_FACADE_KIND)
#undef TWINSCAN_FACADE_KIND
using Kinds = testing::Types<avl, move_to_root, splavl, bottom_up_splay, top_down_splay, semi_splay,
                             intermittent_splay, conditional_splay, randomized_splay>;

// The keys of a tree in pre-order, walked with a stack of its own: the shape, for comparing two
// trees of the same keys.
template <typename Container>
std::vector<typename Container::key_type> preOrderKeys(const Container& container) {
    std::vector<typename Container::key_type> keys;
    std::vector<const typename Container::Node*> pending;
    if (container.shape_root() != nullptr) pending.push_back(container.shape_root());
    while (!pending.empty()) {
        const auto* node = pending.back();
        pending.pop_back();
        keys.push_back(keyOf(node));
        if (node->right != nullptr) pending.push_back(node->right);
        if (node->left != nullptr) pending.push_back(node->left);
    }
    return keys;
}

}  // namespace standardFacades

#endif
