#ifndef TWINSCAN_SET_H
#define TWINSCAN_SET_H

// std::set for each of the library's rules, as map.h gives std::map: exactly std::set's template
// parameters and defaults and its whole interface, one class template per rule, the names those
// of map.h with _set for _map (twinscan::avl_set, move_to_root_set, splavl_set,
// bottom_up_splay_set, top_down_splay_set, semi_splay_set, intermittent_splay_set,
// conditional_splay_set, randomized_splay_set). What map.h says of restructuring, settings,
// iterators and what differs from the standard holds for them alike.

#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>

#include "detail/facade/deduction.h"
#include "detail/facade/mapInterface.h"
#include "detail/facade/ruleAdapters.h"

// One class template of std::set's parameters over `Adapter`, with std::set's deduction guides.
#define TWINSCAN_STANDARD_SET(name, Adapter)                                                      \
    template <typename Key, typename Compare = std::less<Key>,                                   \
              typename Allocator = std::allocator<Key>>                                          \
    class name : public detail::SetInterface<Adapter, Key, Compare, Allocator> {                 \
        using Base = detail::SetInterface<Adapter, Key, Compare, Allocator>;                     \
                                                                                                 \
    public:                                                                                      \
        using Base::Base;                                                                        \
        name() = default;                                                                        \
        name(const name&) = default;                                                             \
        name(name&&) = default;                                                                  \
        name& operator=(const name&) = default;                                                  \
        name& operator=(name&&) = default;                                                       \
        name& operator=(std::initializer_list<Key> entries) {                                    \
            Base::operator=(entries);                                                            \
            return *this;                                                                        \
        }                                                                                        \
        void swap(name& other) noexcept(noexcept(std::declval<Base&>().swap(other))) {           \
            Base::swap(other);                                                                   \
        }                                                                                        \
        friend void swap(name& a, name& b) noexcept(noexcept(a.swap(b))) { a.swap(b); }          \
        template <typename Pred>                                                                 \
        friend typename Base::size_type erase_if(name& set, Pred pred) {                         \
            return detail::eraseIf(set, pred);                                                   \
        }                                                                                        \
    };                                                                                           \
    template <typename It, typename Compare = std::less<detail::IteratorValue<It>>,             \
              typename Allocator = std::allocator<detail::IteratorValue<It>>,                   \
              typename = detail::RequireIterator<It>,                                            \
              typename = detail::RequireNotAllocator<Compare>,                                   \
              typename = detail::RequireAllocator<Allocator>>                                    \
    name(It, It, Compare = Compare(), Allocator = Allocator())                                   \
        ->name<detail::IteratorValue<It>, Compare, Allocator>;                                   \
    template <typename Key, typename Compare = std::less<Key>,                                   \
              typename Allocator = std::allocator<Key>,                                          \
              typename = detail::RequireNotAllocator<Compare>,                                   \
              typename = detail::RequireAllocator<Allocator>>                                    \
    name(std::initializer_list<Key>, Compare = Compare(), Allocator = Allocator())               \
        ->name<Key, Compare, Allocator>;                                                         \
    template <typename It, typename Allocator, typename = detail::RequireIterator<It>,          \
              typename = detail::RequireAllocator<Allocator>>                                    \
    name(It, It, Allocator)                                                                      \
        ->name<detail::IteratorValue<It>, std::less<detail::IteratorValue<It>>, Allocator>;      \
    template <typename Key, typename Allocator, typename = detail::RequireAllocator<Allocator>>  \
    name(std::initializer_list<Key>, Allocator)->name<Key, std::less<Key>, Allocator>

namespace twinscan {

TWINSCAN_STANDARD_SET(avl_set, detail::AvlAdapter);
TWINSCAN_STANDARD_SET(move_to_root_set, detail::MoveToRootAdapter);
TWINSCAN_STANDARD_SET(splavl_set, detail::SplavlAdapter);
TWINSCAN_STANDARD_SET(bottom_up_splay_set, detail::BottomUpAdapter);
TWINSCAN_STANDARD_SET(top_down_splay_set, detail::TopDownAdapter);
TWINSCAN_STANDARD_SET(semi_splay_set, detail::SemiSplayAdapter);
TWINSCAN_STANDARD_SET(intermittent_splay_set, detail::IntermittentAdapter);
TWINSCAN_STANDARD_SET(conditional_splay_set, detail::ConditionalAdapter);
TWINSCAN_STANDARD_SET(randomized_splay_set, detail::RandomizedAdapter);

}  // namespace twinscan

#undef TWINSCAN_STANDARD_SET

// std::erase_if for the containers, as for std::set, so that a C++20 program that calls it
// keeps working when its alias changes. (Overloads of a function in namespace std are outside
// what the standard lets a program declare there; every standard library the project builds
// with takes them. TWINSCAN_NO_STD_ERASE_IF leaves them out: erase_if is still found beside the
// container by argument-dependent lookup.)
#if __cplusplus >= 202002L && !defined(TWINSCAN_NO_STD_ERASE_IF)
namespace std {
#define TWINSCAN_STD_ERASE_IF(name)                                              \
    template <typename K, typename C, typename A, typename Pred>                 \
    typename twinscan::name<K, C, A>::size_type erase_if(                        \
        twinscan::name<K, C, A>& container, Pred pred) {                         \
        return twinscan::detail::eraseIf(container, pred);                       \
    }
TWINSCAN_STD_ERASE_IF(avl_set)
TWINSCAN_STD_ERASE_IF(move_to_root_set)
TWINSCAN_STD_ERASE_IF(splavl_set)
TWINSCAN_STD_ERASE_IF(bottom_up_splay_set)
TWINSCAN_STD_ERASE_IF(top_down_splay_set)
TWINSCAN_STD_ERASE_IF(semi_splay_set)
TWINSCAN_STD_ERASE_IF(intermittent_splay_set)
TWINSCAN_STD_ERASE_IF(conditional_splay_set)
TWINSCAN_STD_ERASE_IF(randomized_splay_set)
#undef TWINSCAN_STD_ERASE_IF
}  // namespace std
#endif

#endif
