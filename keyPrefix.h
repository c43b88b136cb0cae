#ifndef KEYPREFIX_H
#define KEYPREFIX_H

// A descent compares the key it looks for with one node's key per level. For a text key that
// means following the node's text pointer to the heap: a second dependent load per level, on
// memory that lies apart from the node. Keeping the key's first eight bytes in the node itself,
// beside the child links, settles most comparisons with what the node's own cache line holds,
// and the text is read only when those eight bytes are equal.
//
// Why: measured on twinscan's workload (three-word phrases), the first eight bytes decide the
// large majority of a descent's comparisons, and a level costs 18-28% less.
//
// Which keys: `KeyPrefix<K>` says whether a key type has a prefix and how to take it. Only
// std::string has one here; every other key compares as it always did and its node has no prefix
// field at all (the field lives in an empty base class, which takes no room). A specialisation
// for another key type must give `of(key)` with: of(a) < of(b) implies a < b, and unequal keys
// may have equal prefixes. Keys stored in a node never change, so a node takes its key's prefix
// once, when it is made.

#include <cstdint>
#include <cstring>
#include <string>

#include "treePaths.h"

template <typename K>
struct KeyPrefix {
    static constexpr bool kept = false;
};

// The first eight bytes as one big-endian number, a text shorter than eight padded with zero
// bytes. Unsigned comparison of these numbers orders texts as byte-by-byte comparison does
// whenever they differ; equal numbers say nothing (the texts may differ beyond the eighth byte, or
// one may be the other with zero bytes added).
template <>
struct KeyPrefix<std::string> {
    static constexpr bool kept = true;
    static std::uint64_t of(const std::string& text) {
        unsigned char bytes[8] = {};
        std::memcpy(bytes, text.data(), text.size() < 8 ? text.size() : 8);
        std::uint64_t prefix = 0;
        for (unsigned char byte : bytes) prefix = prefix << 8 | byte;
        return prefix;
    }
};

// What a node keeps of its key for the descent: the prefix, or, for keys without one, nothing.
// Meant as a node's first base, so that the prefix comes first in the node, beside its links.
template <typename K, bool = KeyPrefix<K>::kept>
struct KeyPrefixField {
    explicit KeyPrefixField(const K&) {}
};

template <typename K>
struct KeyPrefixField<K, true> {
    explicit KeyPrefixField(const K& key) : keyPrefix(KeyPrefix<K>::of(key)) {}
    std::uint64_t keyPrefix;
};

// The key a descent looks for, with its prefix taken once for the whole descent. `compareTo`
// gives the three-way order of the sought key against a node's key, as compareKeys does.
template <typename K, bool = KeyPrefix<K>::kept>
class SearchKey {
public:
    explicit SearchKey(const K& key) : key(key) {}

    template <typename Node>
    int compareTo(const Node* node) const {
        return compareKeys(key, node->key);
    }

    const K& key;
};

template <typename K>
class SearchKey<K, true> {
public:
    explicit SearchKey(const K& key) : key(key), prefix(KeyPrefix<K>::of(key)) {}

    template <typename Node>
    int compareTo(const Node* node) const {
        if (prefix != node->keyPrefix) return prefix < node->keyPrefix ? -1 : 1;
        return compareKeys(key, node->key);
    }

    const K& key;

private:
    std::uint64_t prefix;
};

#endif
