#ifndef TREETESTSUPPORT_H
#define TREETESTSUPPORT_H

// What the map tests share: a snapshot of everything a map shows, and checks of an error's text.
// (Reading traversals into vectors is shared with the self-check programs, in mapReadings.h.)

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "BST.h"
#include "detail/core/treeMap.h"
#include "mapReadings.h"

// The library map's own check of its whole tree (verify), through the interface: empty when every
// invariant holds, or when the map is none of the library's.
template <typename K, typename V>
std::string verifyMap(BST<K, V>& map) {
    auto* checked = dynamic_cast<twinscan::detail::CheckedMap<K, V>*>(&map);
    return checked != nullptr ? checked->verify() : std::string();
}

// Everything a map shows without changing: size, height and the four traversals. Taking one also
// checks the whole tree's invariants.
template <typename K, typename V>
struct Snapshot {
    int size;
    int height;
    Traversals<K, V> traversals;

    explicit Snapshot(BST<K, V>& map) : size(map.getSize()), height(map.getHeight()) {
        traversals.read(map);
        std::string fault = verifyMap(map);
        EXPECT_TRUE(fault.empty()) << "the tree is broken: " << fault;
    }

    bool operator==(const Snapshot& other) const {
        return size == other.size && height == other.height && traversals == other.traversals;
    }
};

// Runs `call`, expects a std::runtime_error with exactly `text`.
inline void expectError(const std::function<void()>& call, const std::string& text) {
    try {
        call();
        ADD_FAILURE() << "expected the error \"" << text << "\"";
    } catch (const std::runtime_error& error) {
        EXPECT_EQ(error.what(), text);
    }
}

// Expects `call` to fail with `text` and to leave everything the map shows as it was.
template <typename K, typename V>
void expectErrorChangesNothing(BST<K, V>& map, const std::function<void()>& call,
                               const std::string& text) {
    Snapshot<K, V> before(map);
    expectError(call, text);
    bool unchanged = Snapshot<K, V>(map) == before;
    EXPECT_TRUE(unchanged) << "the failed call changed the map";
}

#endif
