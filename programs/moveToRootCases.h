#ifndef MOVETOROOTCASES_H
#define MOVETOROOTCASES_H

// Expectations that hold alike for the splay tree and for the hybrid map in splay mode: both move
// the entry that an insertion or a successful search touched to the root, and neither moves
// anything on a miss. Each case takes an empty map and the map's own error text.

#include <string>
#include <utility>

#include "expectations.h"

namespace expectations {

// The odd keys 1, 3, ..., 199 in ascending order, key 2i + 1 with value i.
template <typename Map>
void insertOddKeys(Map& map) {
    for (int i = 0; i < 100; ++i) map.insert(2 * i + 1, i);
}

// The same, expecting each new key at the root and the size one larger each time.
template <typename Map>
void insertOddKeysEachToTheRoot(Map& map) {
    for (int i = 0; i < 100; ++i) {
        map.insert(2 * i + 1, i);
        expectEqual(map.getRootKey(), 2 * i + 1, "an insertion puts the new key at the root");
        expectEqual(map.getSize(), i + 1, "each insertion grows the size by one");
    }
}

// contains finds each odd key, in ascending order, and moves it to the root.
template <typename Map>
void expectOddKeysEachFoundToTheRoot(Map& map) {
    for (int key = 1; key <= 199; key += 2) {
        expect(map.contains(key), "contains finds odd key " + str(key));
        expectEqual(map.getRootKey(), key, "contains moves the key it finds to the root");
    }
}

// The negative odd keys -1, -3, ..., -199, key -(2i + 1) with value i, into a map that holds the
// 100 odd keys: the size grows by one each time.
template <typename Map>
void insertNegativeOddKeys(Map& map) {
    for (int i = 0; i < 100; ++i) {
        map.insert(-(2 * i + 1), i);
        expectEqual(map.getSize(), 101 + i, "negative insertions grow the size");
    }
}

// Over the odd keys: find returns each key's value and moves it to the root, update replaces it
// there, and finds that miss leave the last key touched at the root.
template <typename Map>
void expectFindAndUpdateOfOddKeys(Map& map, const std::string& findError) {
    insertOddKeys(map);
    for (int i = 0; i < 100; ++i) {
        int key = 2 * i + 1;
        expectEqual(map.find(key), i, "find returns the value of " + str(key));
        expectEqual(map.getRootKey(), key, "find moves its key to the root");
        map.update(key, 2 * i);
        expectEqual(map.find(key), 2 * i, "find returns the updated value of " + str(key));
        expectEqual(map.getRootKey(), key, "update and find leave the key at the root");
    }
    for (int key : {0, 200})
        expectError([&] { map.find(key); }, findError, "find(" + str(key) + ")");
    expectEqual(map.getRootKey(), 199, "failed finds leave the last key touched at the root");
}

// Keys 4, 3, 5, 1, 2 with their letters, each at the root once inserted; then 4, 2, 1, 3, 5 are
// each found with their own letter at the root, removed, and no longer found.
template <typename Map>
void expectLettersFoundAndRemoved(Map& map, const std::string& findError) {
    for (int key : {4, 3, 5, 1, 2}) {
        map.insert(key, letterOf(key));
        expectEqual(map.getRootKey(), key, "each new key becomes the root");
    }
    for (int key : {4, 2, 1, 3, 5}) {
        expectEqual(map.find(key), letterOf(key), "find returns the letter of " + str(key));
        expectEqual(map.getRootKey(), key, "find moves " + str(key) + " to the root");
        map.remove(key);
        expectError([&] { map.find(key); }, findError, "find of removed key " + str(key));
    }
    expectEqual(map.getSize(), 0, "removing every key empties the map");
}

}  // namespace expectations

#endif
