#ifndef TWINSCAN_KEYORDER_H
#define TWINSCAN_KEYORDER_H

// How a descent orders the key it looks for against the keys of the nodes it passes: the
// three-way comparison of two keys, and, for text keys, the first eight bytes of the key kept in
// each node, so that most levels are settled without reading the node's text.
//
// A level of a descent compares the sought key with one node's key. For a text key that means
// following the node's text pointer to the heap (or into the far end of the node, for a short
// text): a second dependent load per level, on memory that lies apart from the links the descent
// reads. With the key's first eight bytes kept in the node beside the links, most comparisons are
// settled by what the node's first bytes hold, and the text is read only when those eight bytes
// are equal.
//
// The eight bytes rarely tie, so the text is rarely read; what that buys is measured in
// docs/engine-measurements.md.
//
// Which keys: `KeyPrefix<K>` says whether a key type has a prefix and how to take it. Only
// std::string has one here; every other key compares as it always did and its node has no prefix
// field at all (the field lives in an empty base class, which takes no room). A specialisation
// for another key type must give `of(key)` such that of(a) < of(b) implies a < b (unequal keys
// may have equal prefixes). A node's key never changes, so a node takes its prefix once, when it
// is made.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace twinscan::detail {

// Three-way key order: negative, zero or positive as a is before, equal to or after b. Keys
// compare by their < and >, texts byte by byte (as unsigned bytes, a proper prefix first) in one
// pass. A key type may bring its own compareKeys, found beside the type by argument-dependent
// lookup; every descent in the default order (KeyOrder below) orders keys through it. It cannot
// throw when the key's < and > cannot, which is what a map that relinks while it compares asks of
// it (topDownSplaying.h).
template <typename K>
int compareKeys(const K& a, const K& b) noexcept(noexcept(a < b) && noexcept(a > b)) {
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

// A key type and a sought type that differ (a heterogeneous lookup through a transparent order)
// compare by the same < and >.
template <typename A, typename B>
int compareKeys(const A& a, const B& b) noexcept(noexcept(a < b) && noexcept(a > b)) {
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

// Texts compare eight bytes at a time, each chunk as one big-endian number, which orders them as
// byte by byte does; then the bytes left over, then the lengths (a proper prefix comes first).
// Most texts that a search meets differ within their first chunk, so a level of a descent costs
// a load and a compare rather than a library call. A std::string and a std::string_view compare
// the same way, so that a view can look for a text key without a copy.
inline int compareKeys(std::string_view a, std::string_view b) noexcept {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a.data());
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b.data());
    std::size_t common = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; i + 8 <= common; i += 8) {
        std::uint64_t u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v) return __builtin_bswap64(u) < __builtin_bswap64(v) ? -1 : 1;
    }
#endif
    for (; i < common; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}
inline int compareKeys(const std::string& a, const std::string& b) noexcept {
    return compareKeys(std::string_view(a), std::string_view(b));
}
inline int compareKeys(const std::string& a, std::string_view b) noexcept {
    return compareKeys(std::string_view(a), b);
}
inline int compareKeys(std::string_view a, const std::string& b) noexcept {
    return compareKeys(a, std::string_view(b));
}

// The key a node holds: its field `key`. A node that keeps its key elsewhere (inside a
// std::pair, ../facade/entryNode.h) brings its own keyOf, found beside it.
template <typename Node>
auto keyOf(const Node* node) -> decltype((node->key)) {
    return node->key;
}

template <typename K>
struct KeyPrefix {
    static constexpr bool kept = false;
};

// The first eight bytes as one big-endian number, a text shorter than eight padded with zero
// bytes. Unsigned comparison of these numbers orders texts as byte-by-byte comparison does
// whenever they differ; equal numbers say nothing (the texts may differ beyond the eighth byte, or
// one may be the other with zero bytes added).
// TWINSCAN_NO_KEY_PREFIX switches the prefix off at build time, so that what it contributes can be
// measured: every text key then compares as any other key does, through compareKeys.
template <>
struct KeyPrefix<std::string_view> {
#ifdef TWINSCAN_NO_KEY_PREFIX
    static constexpr bool kept = false;
#else
    static constexpr bool kept = true;
#endif
    // One load and a byte swap where the machine allows: every search takes the prefix of the
    // key it looks for, and a loop over the bytes cost a tenth of the AVL tree's lookups.
    static std::uint64_t of(std::string_view text) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        std::uint64_t word = 0;
        std::memcpy(&word, text.data(), text.size() < 8 ? text.size() : 8);
        return __builtin_bswap64(word);
#else
        unsigned char bytes[8] = {};
        std::memcpy(bytes, text.data(), text.size() < 8 ? text.size() : 8);
        std::uint64_t prefix = 0;
        for (unsigned char byte : bytes) prefix = prefix << 8 | byte;
        return prefix;
#endif
    }
};

// A std::string's prefix is its view's.
template <>
struct KeyPrefix<std::string> : KeyPrefix<std::string_view> {};

template <typename Compare, typename = void>
struct IsTransparent : std::false_type {};
template <typename Compare>
struct IsTransparent<Compare, std::void_t<typename Compare::is_transparent>> : std::true_type {};

// Whether a key type brings a three-way compareKeys of its own, found beside it by
// argument-dependent lookup alone: the lookup is made from a namespace whose own compareKeys takes
// no keys, so that the ones above do not answer for the key.
namespace ownOrder {
void compareKeys() = delete;

template <typename K, typename = void>
struct HasCompareKeys : std::false_type {};
template <typename K>
struct HasCompareKeys<
    K, std::void_t<decltype(compareKeys(std::declval<const K&>(), std::declval<const K&>()))>>
    : std::true_type {};
}  // namespace ownOrder

// Whether std::less<K> is known to order keys as compareKeys does. A program may specialise
// std::less for a type of its own, and that order, not the type's < and >, is the map's; the
// standard's own types cannot be given another one. So: arithmetic types, std::string and
// std::string_view, and key types that bring their own compareKeys, which is how a key type says
// that its order is that one. Pointers are not among them: std::less orders any two pointers,
// where < need not, so they compare through std::less as every other key does.
template <typename K>
inline constexpr bool lessIsCompareKeys =
    std::is_arithmetic_v<K> || std::is_same_v<K, std::string> ||
    std::is_same_v<K, std::string_view> || ownOrder::HasCompareKeys<K>::value;

// How a map orders its keys: by `Compare`, a strict weak order over K that is an empty type
// (every comparison makes one; a comparator with state of its own is not supported). Every
// comparison goes through Compare, or through what is known to order as it does: the transparent
// std::less<>, and std::less<K> for the keys of lessIsCompareKeys, compare with compareKeys (the
// key type's own where it brings one), one call a comparison, texts with their prefix in the node.
// Any other order, std::less<K> of any other key type included, compares through Compare{}(a, b)
// and then Compare{}(b, a), and keeps no prefix. A transparent Compare (one that names
// `is_transparent`) lets lookups take another type than K, compared with the keys directly.
template <typename K, typename Compare = std::less<K>>
struct KeyOrder {
    using Key = K;
    static constexpr bool natural =
        (std::is_same_v<Compare, std::less<K>> && lessIsCompareKeys<K>) ||
        std::is_same_v<Compare, std::less<>>;
    static constexpr bool prefixed = natural && KeyPrefix<K>::kept;
    static constexpr bool transparent = IsTransparent<Compare>::value;

    // Whether comparing an A with a B can throw, asked of the one comparison that `compare` makes
    // (each branch is only looked at for the order it belongs to). Through Compare, that is what
    // its call declares, both ways round. The standard library here declares std::less<K>'s call
    // without noexcept, so a key that orders through it takes the maps' ways for an order that may
    // throw; a key type that brings a noexcept compareKeys keeps the others.
    template <typename A, typename B>
    static constexpr bool neverThrowsFor() {
        if constexpr (natural) {
            return noexcept(compareKeys(std::declval<const A&>(), std::declval<const B&>()));
        } else {
            constexpr bool aFirst =
                noexcept(Compare{}(std::declval<const A&>(), std::declval<const B&>()));
            constexpr bool bFirst =
                noexcept(Compare{}(std::declval<const B&>(), std::declval<const A&>()));
            return aFirst && bFirst;
        }
    }

    template <typename A, typename B>
    static int compare(const A& a, const B& b) noexcept(neverThrowsFor<A, B>()) {
        if constexpr (natural) {
            return compareKeys(a, b);
        } else {
            Compare before{};
            if (before(a, b)) return -1;
            if (before(b, a)) return 1;
            return 0;
        }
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

// The key a descent looks for (of the map's key type, or of another type for a transparent
// order), with its prefix taken once for the whole descent where the map keeps prefixes.
// `orderAt(node)` says where the key lies from `node`: negative for its left subtree, zero for the
// node itself, positive for its right subtree. Every descent orders its key against a node
// through this call, which cannot throw exactly when the order's comparison cannot
// (`neverThrows`).
template <typename Q, typename Order = KeyOrder<Q>, bool = Order::prefixed&& KeyPrefix<Q>::kept>
class SearchKey {
public:
    static constexpr bool neverThrows = noexcept(
        Order::compare(std::declval<const Q&>(), std::declval<const typename Order::Key&>()));

    explicit SearchKey(const Q& sought) : key(sought) {}

    template <typename Node>
    int orderAt(const Node* node) const noexcept(neverThrows) {
        return Order::compare(key, keyOf(node));
    }

    const Q& key;
};

template <typename Q, typename Order>
class SearchKey<Q, Order, true> {
public:
    static constexpr bool neverThrows = noexcept(
        Order::compare(std::declval<const Q&>(), std::declval<const typename Order::Key&>()));

    explicit SearchKey(const Q& sought) : key(sought), prefix(KeyPrefix<Q>::of(sought)) {}

    template <typename Node>
    int orderAt(const Node* node) const noexcept(neverThrows) {
        if (prefix != node->keyPrefix) return prefix < node->keyPrefix ? -1 : 1;
        return Order::compare(key, keyOf(node));
    }

    const Q& key;

private:
    std::uint64_t prefix;
};

}  // namespace twinscan::detail

#endif
