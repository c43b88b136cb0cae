#ifndef TWINSCAN_REPLAY_REPLAYTARGETS_H
#define TWINSCAN_REPLAY_REPLAYTARGETS_H

// The maps a trace is replayed on, each behind the same small set of calls, one per operation of
// the trace, each giving what the map did so that the replay can check it against the trace:
// this library's maps through their own members; its drop-in maps (map.h), std::map,
// absl::btree_map and boost::container::map through the standard ones; Boost.Intrusive's sets
// through a store of nodes of their own. Every call is the one descent a program's call would
// make; where this library's own maps have no member that both tells and inserts, the trace's
// recorded result picks the call that makes one descent (`insert` of a key recorded as new, a
// lookup of one recorded as old), and the result is checked all the same.
//
// A value written through what a call gave out (`++counts[word]`: an `index` line, then a `set`
// line of the same key) is written by the target through what that call found, as the program
// wrote it, instead of by a second descent: the replay hands the `set` line's value to the call
// before it (`thenSet`), and the entry's value is checked before it is overwritten.
//
// A target also keeps a cursor: the iterator the last bound or walk left, so that a walk which
// goes on from there (a `walk` line after a `lower` one) steps on from it, as the program did,
// instead of descending again. Any other call drops it, since it may have changed the shape.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "countedKeys.h"
#include "detail/core/keyOrder.h"
#include "mapAdapters.h"
#include "traceReader.h"

namespace replay {

// The counting build's keys (support/countedKeys.h, the workload study's): each comparison made
// with them is counted, and none can throw, as the plain keys' cannot, so that the maps run the
// algorithm that is timed (a splaying map chooses how it restructures by whether a key's
// comparison may throw). This library's maps compare once per step (compareKeys), the peers once
// per `<`.
static_assert(noexcept(compareKeys(std::declval<const CountedWide&>(),
                                   std::declval<const CountedWide&>())) ==
                  noexcept(twinscan::detail::compareKeys(std::declval<const std::int64_t&>(),
                                                         std::declval<const std::int64_t&>())),
              "the counting build's integer keys must throw exactly when the plain ones do");
static_assert(noexcept(compareKeys(std::declval<const CountedText&>(),
                                   std::declval<const CountedText&>())) ==
                  noexcept(twinscan::detail::compareKeys(std::declval<const std::string&>(),
                                                         std::declval<const std::string&>())),
              "the counting build's text keys must throw exactly when the plain ones do");

// A map's key made from a trace's key (`of`), and the trace's key read back (`plain`), which the
// check compares without counting.
template <typename MapKey>
struct Keys;
template <>
struct Keys<std::int64_t> {
    using Plain = std::int64_t;
    static const std::int64_t& of(const std::int64_t& key) { return key; }
    static const std::int64_t& plain(const std::int64_t& key) { return key; }
};
template <>
struct Keys<std::string> {
    using Plain = std::string;
    static const std::string& of(const std::string& key) { return key; }
    static const std::string& plain(const std::string& key) { return key; }
};
template <>
struct Keys<CountedWide> {
    using Plain = std::int64_t;
    static CountedWide of(std::int64_t key) { return {key}; }
    static const std::int64_t& plain(const CountedWide& key) { return key.number; }
};
template <>
struct Keys<CountedText> {
    using Plain = std::string;
    static CountedText of(const std::string& key) { return {key}; }
    static const std::string& plain(const CountedText& key) { return key.text; }
};

// What a call did: `flag` as the trace's Call has it, the value, the key of the entry a bound or
// walk reached; `fault` for a walk that could not be made.
template <typename Plain>
struct Outcome {
    bool flag = false;
    std::int64_t value = 0;
    const Plain* key = nullptr;
    const char* fault = nullptr;
};

// The walk every target makes the same way, over its map's iterators.
// `plainOf` and `valueOf` read an entry's key and value, `fromKey` finds a key's entry.
template <typename Plain, typename Map, typename Iterator, typename KeyOf, typename ValueOf,
          typename FromKey>
Outcome<Plain> walkOn(Map& map, Iterator& cursor, bool& cursorValid, WalkStart start,
                      const Plain& key, std::int64_t steps, KeyOf plainOf, ValueOf valueOf,
                      FromKey fromKey) {
    Outcome<Plain> outcome;
    Iterator at;
    if (start == WalkStart::first) {
        at = map.begin();
    } else if (start == WalkStart::end) {
        at = map.end();
    } else if (cursorValid && cursor != map.end() && plainOf(*cursor) == key) {
        at = cursor;
    } else {
        at = fromKey(key);
        if (at == map.end() || !(plainOf(*at) == key)) {
            cursorValid = false;
            outcome.fault = "the walk's start key is not in the map";
            return outcome;
        }
    }
    for (std::int64_t i = 0; i < steps; ++i) {
        if (at == map.end()) {
            cursorValid = false;
            outcome.fault = "the walk goes past the last entry";
            return outcome;
        }
        ++at;
    }
    for (std::int64_t i = 0; i > steps; --i) {
        if (at == map.begin()) {
            cursorValid = false;
            outcome.fault = "the walk goes back past the first entry";
            return outcome;
        }
        --at;
    }
    cursor = at;
    cursorValid = true;
    outcome.flag = at != map.end();
    if (outcome.flag) {
        outcome.key = &plainOf(*at);
        outcome.value = valueOf(*at);
    }
    return outcome;
}

// A map of this library, through its own members.
template <typename Tree, typename MapKey>
class LibraryTarget {
public:
    using Plain = typename Keys<MapKey>::Plain;
    using K = Keys<MapKey>;

    template <typename... Arguments>
    explicit LibraryTarget(Arguments... arguments) : tree(arguments...) {}

    Outcome<Plain> insert(const Plain& key, std::int64_t value, bool recordedNew,
                          const std::int64_t* thenSet) {
        cursorValid = false;
        std::int64_t stored = thenSet != nullptr ? *thenSet : value;
        if (recordedNew) {
            try {
                tree.insert(K::of(key), stored);
                return {true, value};
            } catch (const std::runtime_error&) {  // present after all: the check reports it
            }
        }
        if (std::int64_t* found = tree.tryFind(K::of(key))) {
            Outcome<Plain> outcome{false, *found};
            if (thenSet != nullptr) *found = *thenSet;
            return outcome;
        }
        tree.insert(K::of(key), stored);
        return {true, value};
    }
    Outcome<Plain> put(const Plain& key, std::int64_t value) {
        cursorValid = false;
        return {tree.insertOrAssign(K::of(key), value), value};
    }
    bool set(const Plain& key, std::int64_t value) {
        if (cursorValid && cursor != tree.end() && K::plain(cursor->first) == key) {
            cursor->second = value;  // through the iterator: no descent, no change of shape
            return true;
        }
        cursorValid = false;
        std::int64_t* found = tree.tryFind(K::of(key));
        if (found != nullptr) *found = value;
        return found != nullptr;
    }
    Outcome<Plain> find(const Plain& key, const std::int64_t* thenSet) {
        cursorValid = false;
        std::int64_t* found = tree.tryFind(K::of(key));
        if (found == nullptr) return {};
        Outcome<Plain> outcome{true, *found};
        if (thenSet != nullptr) *found = *thenSet;
        return outcome;
    }
    bool count(const Plain& key) { return find(key, nullptr).flag; }
    bool erase(const Plain& key, bool recordedHit) {
        cursorValid = false;
        if (recordedHit) {
            try {
                tree.remove(K::of(key));
                return true;
            } catch (const std::runtime_error&) {
                return false;
            }
        }
        if (tree.tryFind(K::of(key)) == nullptr) return false;
        tree.remove(K::of(key));
        return true;
    }
    Outcome<Plain> bound(const Plain& key, bool upper) {
        cursor = upper ? tree.upperBound(K::of(key)) : tree.lowerBound(K::of(key));
        cursorValid = true;
        if (cursor == tree.end()) return {};
        return {true, cursor->second, &K::plain(cursor->first)};
    }
    Outcome<Plain> walk(WalkStart start, const Plain& key, std::int64_t steps) {
        return walkOn(
            tree, cursor, cursorValid, start, key, steps,
            [](const auto& entry) -> const Plain& { return K::plain(entry.first); },
            [](const auto& entry) { return static_cast<std::int64_t>(entry.second); },
            [this](const Plain& from) { return tree.lowerBound(K::of(from)); });
    }
    std::int64_t clear() {
        cursorValid = false;
        std::int64_t entries = tree.getSize();
        tree.clear();
        return entries;
    }
    std::int64_t size() { return tree.getSize(); }
    bool empty() { return tree.isEmpty(); }

private:
    Tree tree;
    typename Tree::iterator cursor{};
    bool cursorValid = false;
};

// std::map, absl::btree_map, boost::container::map and this library's drop-in maps (map.h), whose
// members are the standard ones; `settings`, where given, are the map's constructor's (a drop-in
// map's tuning).
template <typename Map, typename MapKey>
class StandardTarget {
public:
    using Plain = typename Keys<MapKey>::Plain;
    using K = Keys<MapKey>;

    StandardTarget() = default;
    template <typename Settings>
    explicit StandardTarget(const Settings& settings) : map(settings) {}

    Outcome<Plain> insert(const Plain& key, std::int64_t value, bool, const std::int64_t* thenSet) {
        cursorValid = false;
        auto [at, added] = map.try_emplace(K::of(key), value);
        Outcome<Plain> outcome{added, at->second};
        if (thenSet != nullptr) at->second = *thenSet;
        return outcome;
    }
    Outcome<Plain> put(const Plain& key, std::int64_t value) {
        cursorValid = false;
        return {map.insert_or_assign(K::of(key), value).second, value};
    }
    bool set(const Plain& key, std::int64_t value) {
        if (!(cursorValid && cursor != map.end() && K::plain(cursor->first) == key)) {
            cursorValid = false;
            cursor = map.find(K::of(key));
            if (cursor == map.end()) return false;
        }
        cursor->second = value;
        return true;
    }
    Outcome<Plain> find(const Plain& key, const std::int64_t* thenSet) {
        cursorValid = false;
        auto found = map.find(K::of(key));
        if (found == map.end()) return {};
        Outcome<Plain> outcome{true, found->second};
        if (thenSet != nullptr) found->second = *thenSet;
        return outcome;
    }
    bool count(const Plain& key) { return find(key, nullptr).flag; }
    bool erase(const Plain& key, bool) {
        cursorValid = false;
        return map.erase(K::of(key)) != 0;
    }
    Outcome<Plain> bound(const Plain& key, bool upper) {
        cursor = upper ? map.upper_bound(K::of(key)) : map.lower_bound(K::of(key));
        cursorValid = true;
        if (cursor == map.end()) return {};
        return {true, cursor->second, &K::plain(cursor->first)};
    }
    Outcome<Plain> walk(WalkStart start, const Plain& key, std::int64_t steps) {
        return walkOn(
            map, cursor, cursorValid, start, key, steps,
            [](const auto& entry) -> const Plain& { return K::plain(entry.first); },
            [](const auto& entry) { return static_cast<std::int64_t>(entry.second); },
            [this](const Plain& from) { return map.lower_bound(K::of(from)); });
    }
    std::int64_t clear() {
        cursorValid = false;
        auto entries = static_cast<std::int64_t>(map.size());
        map.clear();
        return entries;
    }
    std::int64_t size() { return static_cast<std::int64_t>(map.size()); }
    bool empty() { return map.empty(); }

private:
    Map map;
    typename Map::iterator cursor{};
    bool cursorValid = false;
};

#ifdef TWINSCAN_HAVE_BOOST
// A Boost.Intrusive set of nodes that the target allocates, one heap block each or, with
// `Pooled`, from a SlotPool of its own (support/mapAdapters.h), as the study's adapters have them.
template <typename MapKey, typename Hook, template <typename...> class Set, bool Pooled>
class IntrusiveTarget {
public:
    using Plain = typename Keys<MapKey>::Plain;
    using K = Keys<MapKey>;

    IntrusiveTarget() = default;
    IntrusiveTarget(const IntrusiveTarget&) = delete;
    IntrusiveTarget& operator=(const IntrusiveTarget&) = delete;
    ~IntrusiveTarget() { clear(); }

    Outcome<Plain> insert(const Plain& key, std::int64_t value, bool, const std::int64_t* thenSet) {
        cursorValid = false;
        typename Set<Entry>::insert_commit_data commit;
        auto [at, absent] = entries.insert_check(K::of(key), KeyOrder(), commit);
        if (!absent) {
            Outcome<Plain> outcome{false, at->value};
            if (thenSet != nullptr) at->value = *thenSet;
            return outcome;
        }
        entries.insert_commit(*make(K::of(key), thenSet != nullptr ? *thenSet : value), commit);
        return {true, value};
    }
    Outcome<Plain> put(const Plain& key, std::int64_t value) {
        cursorValid = false;
        typename Set<Entry>::insert_commit_data commit;
        auto [at, absent] = entries.insert_check(K::of(key), KeyOrder(), commit);
        if (!absent) {
            at->value = value;
            return {false, value};
        }
        entries.insert_commit(*make(K::of(key), value), commit);
        return {true, value};
    }
    bool set(const Plain& key, std::int64_t value) {
        if (!(cursorValid && cursor != entries.end() && K::plain(cursor->key) == key)) {
            cursorValid = false;
            cursor = entries.find(K::of(key), KeyOrder());
            if (cursor == entries.end()) return false;
        }
        cursor->value = value;
        return true;
    }
    Outcome<Plain> find(const Plain& key, const std::int64_t* thenSet) {
        cursorValid = false;
        auto found = entries.find(K::of(key), KeyOrder());
        if (found == entries.end()) return {};
        Outcome<Plain> outcome{true, found->value};
        if (thenSet != nullptr) found->value = *thenSet;
        return outcome;
    }
    bool count(const Plain& key) { return find(key, nullptr).flag; }
    bool erase(const Plain& key, bool) {
        cursorValid = false;
        return entries.erase_and_dispose(K::of(key), KeyOrder(),
                                         [this](Entry* entry) { dispose(entry); }) != 0;
    }
    Outcome<Plain> bound(const Plain& key, bool upper) {
        cursor = upper ? entries.upper_bound(K::of(key), KeyOrder())
                       : entries.lower_bound(K::of(key), KeyOrder());
        cursorValid = true;
        if (cursor == entries.end()) return {};
        return {true, cursor->value, &K::plain(cursor->key)};
    }
    Outcome<Plain> walk(WalkStart start, const Plain& key, std::int64_t steps) {
        return walkOn(
            entries, cursor, cursorValid, start, key, steps,
            [](const Entry& entry) -> const Plain& { return K::plain(entry.key); },
            [](const Entry& entry) { return entry.value; },
            [this](const Plain& from) { return entries.lower_bound(K::of(from), KeyOrder()); });
    }
    std::int64_t clear() {
        cursorValid = false;
        auto removed = static_cast<std::int64_t>(entries.size());
        entries.clear_and_dispose([this](Entry* entry) { dispose(entry); });
        return removed;
    }
    std::int64_t size() { return static_cast<std::int64_t>(entries.size()); }
    bool empty() { return entries.empty(); }

private:
    struct Entry : Hook {
        MapKey key;
        std::int64_t value;
        bool operator<(const Entry& other) const { return key < other.key; }
    };
    struct KeyOrder {
        bool operator()(const MapKey& key, const Entry& entry) const { return key < entry.key; }
        bool operator()(const Entry& entry, const MapKey& key) const { return entry.key < key; }
    };
    // Declared before the set, so that it outlives the nodes the set still links.
    EntrySlots<Entry, Pooled> slots;
    Set<Entry> entries;
    typename Set<Entry>::iterator cursor{};
    bool cursorValid = false;

    Entry* make(MapKey key, std::int64_t value) { return slots.make(std::move(key), value); }
    void dispose(Entry* entry) noexcept { slots.dispose(entry); }
};
#endif

}  // namespace replay

#endif
