#ifndef TWINSCAN_FACADE_DEDUCTION_H
#define TWINSCAN_FACADE_DEDUCTION_H

// What the standard-interface containers' deduction guides read off their arguments, as
// std::map's and std::set's guides do: the key and mapped types of an iterator's pairs, and which
// arguments can be iterators, comparators and allocators.

#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

namespace twinscan::detail {

template <typename It>
using IteratorValue = typename std::iterator_traits<It>::value_type;
template <typename It>
using IteratorKey = std::remove_const_t<typename IteratorValue<It>::first_type>;
template <typename It>
using IteratorMapped = typename IteratorValue<It>::second_type;
template <typename It>
using IteratorEntry = std::pair<const IteratorKey<It>, IteratorMapped<It>>;

template <typename T, typename = void>
struct IsAllocator : std::false_type {};
template <typename T>
struct IsAllocator<T, std::void_t<typename T::value_type, decltype(std::declval<T&>().allocate(
                                                                std::size_t{}))>>
    : std::true_type {};

template <typename It, typename = void>
struct IsInputIterator : std::false_type {};
template <typename It>
struct IsInputIterator<It, std::void_t<typename std::iterator_traits<It>::iterator_category>>
    : std::is_convertible<typename std::iterator_traits<It>::iterator_category,
                          std::input_iterator_tag> {};

template <typename It>
using RequireIterator = std::enable_if_t<IsInputIterator<It>::value>;
template <typename A>
using RequireAllocator = std::enable_if_t<IsAllocator<A>::value>;
template <typename C>
using RequireNotAllocator = std::enable_if_t<!IsAllocator<C>::value>;

}  // namespace twinscan::detail

#endif
