/*
 * Layers the map-only and set-only members over StandardTree, which does the searching, inserting
 * and storing; neither class here adds a data member. New entries go down through inherited calls:
 * whole pairs through emplace or emplace_hint, a key with separate mapped arguments through
 * insertKeyed, and insert-or-overwrite through insertOrAssignKeyed. The last two take the key to
 * search for first, then the arguments that build the entry. Reads through at go to find, with
 * end() turned into an exception.
 */
#ifndef TWINSCAN_FACADE_MAPINTERFACE_H
#define TWINSCAN_FACADE_MAPINTERFACE_H

// What std::map has beyond what it shares with std::set: the mapped type, at and operator[],
// try_emplace and insert_or_assign, insertion of anything a pair converts from, and value_compare.
// at and operator[] of a key present look it up as find does; operator[] of a key absent, and
// try_emplace and insert_or_assign, insert as insert does (ruleAdapters.h).

#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

#include "standardTree.h"

namespace twinscan::detail {

template <typename Adapter, typename Key, typename T, typename Compare, typename Allocator>
class MapInterface : public StandardTree<Adapter, MapEntry<Key, T>, Compare, Allocator> {
    using Base = StandardTree<Adapter, MapEntry<Key, T>, Compare, Allocator>;

public:
    using mapped_type = T;
    using typename Base::const_iterator;
    using typename Base::iterator;
    using typename Base::key_type;
    using typename Base::value_type;

    // Orders whole entries by key alone: {1, 5} and {1, 9} are equivalent, since neither compares
    // less than the other.
    class value_compare {
    public:
        using result_type = bool;
        using first_argument_type = value_type;
        using second_argument_type = value_type;
        bool operator()(const value_type& a, const value_type& b) const {
            return comp(a.first, b.first);
        }

    protected:
        friend class MapInterface;
        explicit value_compare(Compare c) : comp(std::move(c)) {}
        Compare comp;
    };

    using Base::Base;
    using Base::insert;

    value_compare value_comp() const { return value_compare(this->key_comp()); }

    T& at(const Key& key) { return atOf(key); }
    const T& at(const Key& key) const { return atOf(key); }
    // Takes part in overload resolution only where Base's Transparent accepts Q; otherwise the
    // argument has to convert to Key.
    template <typename Q, typename = typename Base::template Transparent<Q>>
    T& at(const Q& key) {
        return atOf(key);
    }
    template <typename Q, typename = typename Base::template Transparent<Q>>
    const T& at(const Q& key) const {
        return atOf(key);
    }

    // With no mapped arguments, a new entry's value is built from an empty tuple, so an int starts
    // at 0. T needs a default constructor only if this operator is used.
    T& operator[](const Key& key) { return try_emplace(key).first->second; }
    T& operator[](Key&& key) { return try_emplace(std::move(key)).first->second; }

    template <typename P, typename = std::enable_if_t<std::is_constructible_v<value_type, P&&>>>
    std::pair<iterator, bool> insert(P&& entry) {
        return this->emplace(std::forward<P>(entry));
    }
    // The condition also keeps a call with two iterators from being read as hint and entry, as a
    // pair is not normally constructible from an iterator.
    template <typename P, typename = std::enable_if_t<std::is_constructible_v<value_type, P&&>>>
    iterator insert(const_iterator hint, P&& entry) {
        return this->emplace_hint(hint, std::forward<P>(entry));
    }

    template <typename... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args) {
        return this->insertKeyed(key, std::piecewise_construct, std::forward_as_tuple(key),
                                 std::forward_as_tuple(std::forward<Args>(args)...));
    }
    // The tuples hold references and std::move is only a cast, so key still has its value when
    // insertKeyed receives it as the search key; it is moved from only when an entry is built from
    // the tuple.
    template <typename... Args>
    std::pair<iterator, bool> try_emplace(Key&& key, Args&&... args) {
        return this->insertKeyed(key, std::piecewise_construct,
                                 std::forward_as_tuple(std::move(key)),
                                 std::forward_as_tuple(std::forward<Args>(args)...));
    }
    // The hint is left unnamed and unused: the position is searched for from the key.
    template <typename... Args>
    iterator try_emplace(const_iterator, const Key& key, Args&&... args) {
        return try_emplace(key, std::forward<Args>(args)...).first;
    }
    template <typename... Args>
    iterator try_emplace(const_iterator, Key&& key, Args&&... args) {
        return try_emplace(std::move(key), std::forward<Args>(args)...).first;
    }

    // mapped is forwarded twice, to the assignment for a key already present and to the
    // construction of a new entry. Only one of them may run per call, or the second would read a
    // moved-from value. The lambda captures by reference, so it must not outlive the call.
    template <typename M>
    std::pair<iterator, bool> insert_or_assign(const Key& key, M&& mapped) {
        return this->insertOrAssignKeyed(
            key, [&mapped](value_type& entry) { entry.second = std::forward<M>(mapped); }, key,
            std::forward<M>(mapped));
    }
    template <typename M>
    std::pair<iterator, bool> insert_or_assign(Key&& key, M&& mapped) {
        return this->insertOrAssignKeyed(
            key, [&mapped](value_type& entry) { entry.second = std::forward<M>(mapped); },
            std::move(key), std::forward<M>(mapped));
    }
    template <typename M>
    iterator insert_or_assign(const_iterator, const Key& key, M&& mapped) {
        return insert_or_assign(key, std::forward<M>(mapped)).first;
    }
    template <typename M>
    iterator insert_or_assign(const_iterator, Key&& key, M&& mapped) {
        return insert_or_assign(std::move(key), std::forward<M>(mapped)).first;
    }

private:
    // The reference points into the node, so later restructuring leaves it valid until the entry
    // is erased.
    template <typename Q>
    T& atOf(const Q& key) {
        iterator found = this->find(key);
        if (found == this->end()) throw std::out_of_range("twinscan map::at: key not found");
        return found->second;
    }
    template <typename Q>
    const T& atOf(const Q& key) const {
        const_iterator found = this->find(key);
        if (found == this->end()) throw std::out_of_range("twinscan map::at: key not found");
        return found->second;
    }
};

// A set's entry is its key, so one comparator serves as both key_comp and value_comp.
template <typename Adapter, typename Key, typename Compare, typename Allocator>
class SetInterface : public StandardTree<Adapter, SetEntry<Key>, Compare, Allocator> {
    using Base = StandardTree<Adapter, SetEntry<Key>, Compare, Allocator>;

public:
    using value_compare = Compare;
    using Base::Base;
    value_compare value_comp() const { return this->key_comp(); }
};

}  // namespace twinscan::detail

#endif
