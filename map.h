#ifndef TWINSCAN_MAP_H
#define TWINSCAN_MAP_H

// std::map for each of the library's rules: a program written for std::map takes one of these by
// changing one alias. Each has exactly std::map's template parameters and defaults, and its whole
// interface (C++17, and C++20's additions in a C++20 build, std::erase_if among them, below):
//
//   twinscan::avl_map                 the AVL tree (AVLTree)
//   twinscan::move_to_root_map        the splay tree of move-to-root lookups (SplayTree)
//   twinscan::splavl_map              the hybrid (SPLAVL)
//   twinscan::bottom_up_splay_map     classic bottom-up splaying (BottomUpSplayTree)
//   twinscan::top_down_splay_map      one-pass top-down splaying (TopDownSplayTree)
//   twinscan::semi_splay_map          semi-splaying (SemiSplayTree)
//   twinscan::intermittent_splay_map  splaying every k-th access (IntermittentSplayTree)
//   twinscan::conditional_splay_map   splaying accesses deeper than a bound (ConditionalSplayTree)
//   twinscan::randomized_splay_map    splaying with a probability (RandomizedSplayTree)
//
// Each restructures as its map of the library does for the same calls, with the same shapes,
// comparisons and rotations; which lookups restructure is in detail/facade/ruleAdapters.h (the
// const lookups never do). A rule's settings, where it has some, are set without changing the
// type: `m.retune(twinscan::splavl_tuning{51, 40})`, or given to the constructor,
// `twinscan::intermittent_splay_map<K, T> m(twinscan::intermittent_tuning{4})`; `m.tuning()` reads
// them. Iterators and references stay valid until their own entry is erased, through every
// restructuring lookup too.
//
// What differs from std::map: a non-const lookup of a self-adjusting map changes its shape, so such
// a map may be read by several threads at once only through const references; hints are accepted
// and not used; merge from a map whose nodes keep heights (avl_map, splavl_map) into one whose do
// not, or back, moves the entries into new nodes instead of relinking them.

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "detail/facade/deduction.h"
#include "detail/facade/mapInterface.h"
#include "detail/facade/ruleAdapters.h"

// One class template of std::map's parameters over `Adapter`, with std::map's deduction guides.
#define TWINSCAN_STANDARD_MAP(name, Adapter)                                                      \
    template <typename Key, typename T, typename Compare = std::less<Key>,                      \
              typename Allocator = std::allocator<std::pair<const Key, T>>>                     \
    class name : public detail::MapInterface<Adapter, Key, T, Compare, Allocator> {             \
        using Base = detail::MapInterface<Adapter, Key, T, Compare, Allocator>;                 \
                                                                                                 \
    public:                                                                                      \
        using Base::Base;                                                                        \
        name() = default;                                                                        \
        name(const name&) = default;                                                             \
        name(name&&) = default;                                                                  \
        name& operator=(const name&) = default;                                                  \
        name& operator=(name&&) = default;                                                       \
        name& operator=(std::initializer_list<typename Base::value_type> entries) {              \
            Base::operator=(entries);                                                            \
            return *this;                                                                        \
        }                                                                                        \
        void swap(name& other) noexcept(noexcept(std::declval<Base&>().swap(other))) {           \
            Base::swap(other);                                                                   \
        }                                                                                        \
        friend void swap(name& a, name& b) noexcept(noexcept(a.swap(b))) { a.swap(b); }          \
        template <typename Pred>                                                                 \
        friend typename Base::size_type erase_if(name& map, Pred pred) {                         \
            return detail::eraseIf(map, pred);                                                   \
        }                                                                                        \
    };                                                                                           \
    template <typename It, typename Compare = std::less<detail::IteratorKey<It>>,               \
              typename Allocator = std::allocator<detail::IteratorEntry<It>>,                   \
              typename = detail::RequireIterator<It>,                                            \
              typename = detail::RequireNotAllocator<Compare>,                                   \
              typename = detail::RequireAllocator<Allocator>>                                    \
    name(It, It, Compare = Compare(), Allocator = Allocator())                                   \
        ->name<detail::IteratorKey<It>, detail::IteratorMapped<It>, Compare, Allocator>;         \
    template <typename Key, typename T, typename Compare = std::less<Key>,                      \
              typename Allocator = std::allocator<std::pair<const Key, T>>,                     \
              typename = detail::RequireNotAllocator<Compare>,                                   \
              typename = detail::RequireAllocator<Allocator>>                                    \
    name(std::initializer_list<std::pair<Key, T>>, Compare = Compare(), Allocator = Allocator()) \
        ->name<Key, T, Compare, Allocator>;                                                      \
    template <typename It, typename Allocator, typename = detail::RequireIterator<It>,          \
              typename = detail::RequireAllocator<Allocator>>                                    \
    name(It, It, Allocator)                                                                      \
        ->name<detail::IteratorKey<It>, detail::IteratorMapped<It>,                              \
               std::less<detail::IteratorKey<It>>, Allocator>;                                   \
    template <typename Key, typename T, typename Allocator,                                     \
              typename = detail::RequireAllocator<Allocator>>                                    \
    name(std::initializer_list<std::pair<Key, T>>, Allocator)                                    \
        ->name<Key, T, std::less<Key>, Allocator>

namespace twinscan {

TWINSCAN_STANDARD_MAP(avl_map, detail::AvlAdapter);
TWINSCAN_STANDARD_MAP(move_to_root_map, detail::MoveToRootAdapter);
TWINSCAN_STANDARD_MAP(splavl_map, detail::SplavlAdapter);
TWINSCAN_STANDARD_MAP(bottom_up_splay_map, detail::BottomUpAdapter);
TWINSCAN_STANDARD_MAP(top_down_splay_map, detail::TopDownAdapter);
TWINSCAN_STANDARD_MAP(semi_splay_map, detail::SemiSplayAdapter);
TWINSCAN_STANDARD_MAP(intermittent_splay_map, detail::IntermittentAdapter);
TWINSCAN_STANDARD_MAP(conditional_splay_map, detail::ConditionalAdapter);
TWINSCAN_STANDARD_MAP(randomized_splay_map, detail::RandomizedAdapter);

}  // namespace twinscan

#undef TWINSCAN_STANDARD_MAP

// std::erase_if for the containers, as for std::map, so that a C++20 program that calls it
// keeps working when its alias changes. (Overloads of a function in namespace std are outside
// what the standard lets a program declare there; every standard library the project builds
// with takes them. TWINSCAN_NO_STD_ERASE_IF leaves them out: erase_if is still found beside the
// container by argument-dependent lookup.)
#if __cplusplus >= 202002L && !defined(TWINSCAN_NO_STD_ERASE_IF)
namespace std {
#define TWINSCAN_STD_ERASE_IF(name)                                              \
    template <typename K, typename T, typename C, typename A, typename Pred>      \
    typename twinscan::name<K, T, C, A>::size_type erase_if(                     \
        twinscan::name<K, T, C, A>& container, Pred pred) {                      \
        return twinscan::detail::eraseIf(container, pred);                       \
    }
TWINSCAN_STD_ERASE_IF(avl_map)
TWINSCAN_STD_ERASE_IF(move_to_root_map)
TWINSCAN_STD_ERASE_IF(splavl_map)
TWINSCAN_STD_ERASE_IF(bottom_up_splay_map)
TWINSCAN_STD_ERASE_IF(top_down_splay_map)
TWINSCAN_STD_ERASE_IF(semi_splay_map)
TWINSCAN_STD_ERASE_IF(intermittent_splay_map)
TWINSCAN_STD_ERASE_IF(conditional_splay_map)
TWINSCAN_STD_ERASE_IF(randomized_splay_map)
#undef TWINSCAN_STD_ERASE_IF
}  // namespace std
#endif

#endif
