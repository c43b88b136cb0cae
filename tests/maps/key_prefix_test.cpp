// The eight-byte prefix that text-keyed nodes keep: comparing through it must give the order of
// the texts themselves, and keys without a prefix must cost their nodes nothing.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "detail/core/keyOrder.h"

namespace {

using namespace twinscan::detail;

int sign(int n) {
    return (n > 0) - (n < 0);
}

template <typename K>
struct NodeOf : KeyPrefixField<K> {
    explicit NodeOf(K k) : KeyPrefixField<K>(k), key(std::move(k)) {}
    NodeOf* left = nullptr;
    NodeOf* right = nullptr;
    K key;
};

int compareThroughPrefix(const std::string& sought, const std::string& stored) {
    NodeOf<std::string> node(stored);
    return SearchKey<std::string>(sought).orderAt(&node);
}

struct TextPair {
    std::string a, b;
};

// Pairs where the prefix alone decides, and pairs where it cannot: equal first eight bytes, zero
// bytes that look like the padding of a short text, bytes above 127.
TEST(KeyPrefix, ComparisonsThroughThePrefixOrderAsTheTexts) {
    const TextPair cases[] = {
        {"", ""},
        {"", std::string(1, '\0')},
        {"ab", std::string("ab\0", 3)},
        {std::string("ab\0\0\0\0\0\0", 8), std::string("ab\0\0\0\0\0\0\0", 9)},
        {"abcdefgh", "abcdefgh"},
        {"abcdefgh", "abcdefghi"},
        {"abcdefghX", "abcdefghY"},
        {"abcdefg", "abcdefgh"},
        {"abc", "abd"},
        {"a", "\xff"},
        {"\x7f", "\x80"},
        {"the cat sat ", "the cat sat on"},
        {"zebra", "apple"},
        {"Zebra", "apple"},
    };
    for (const TextPair& pair : cases) {
        EXPECT_EQ(sign(compareThroughPrefix(pair.a, pair.b)), sign(pair.a.compare(pair.b)))
            << '"' << pair.a << "\" vs \"" << pair.b << '"';
        EXPECT_EQ(sign(compareThroughPrefix(pair.b, pair.a)), sign(pair.b.compare(pair.a)))
            << '"' << pair.b << "\" vs \"" << pair.a << '"';
    }
}

// Random texts over bytes chosen to collide: the prefix's order never contradicts the texts', and
// the comparison through it always agrees with std::string::compare.
TEST(KeyPrefix, RandomTextsOrderAsStdStringCompare) {
    std::mt19937 random(2026);
    const std::string alphabet(
        "\x00\x01"
        "a"
        "b"
        "\x7f\x80\xff",
        7);
    for (int i = 0; i < 200000; ++i) {
        std::string a, b;
        for (int k = random() % 11; k > 0; --k) a += alphabet[random() % alphabet.size()];
        b = a;
        for (int k = random() % 5; k > 0; --k) a += alphabet[random() % alphabet.size()];
        for (int k = random() % 5; k > 0; --k) b += alphabet[random() % alphabet.size()];
        std::uint64_t pa = KeyPrefix<std::string>::of(a), pb = KeyPrefix<std::string>::of(b);
        if (pa < pb) {
            ASSERT_LT(a, b) << i;
        } else if (pa > pb) {
            ASSERT_GT(a, b) << i;
        }
        ASSERT_EQ(sign(compareThroughPrefix(a, b)), sign(a.compare(b))) << i;
    }
}

TEST(KeyPrefix, IsTheFirstEightBytesBigEndian) {
    EXPECT_EQ(KeyPrefix<std::string>::of(""), 0u);
    EXPECT_EQ(KeyPrefix<std::string>::of("\x01"), 0x0100000000000000u);
    EXPECT_EQ(KeyPrefix<std::string>::of("abcdefghijk"), 0x6162636465666768u);
    EXPECT_EQ(KeyPrefix<std::string>::of("\xff\xfe"), 0xfffe000000000000u);
}

// Only text keys keep a prefix; a node over any other key is as large as without the field, and
// its comparisons are those of the key's own operators.
TEST(KeyPrefix, OtherKeysKeepNoPrefixAndCompareAsBefore) {
    static_assert(KeyPrefix<std::string>::kept);
    static_assert(!KeyPrefix<int>::kept && !KeyPrefix<char>::kept && !KeyPrefix<double>::kept);
    struct Plain {
        Plain* left;
        Plain* right;
        int key;
    };
    EXPECT_EQ(sizeof(NodeOf<int>), sizeof(Plain));
    // A text key's prefix costs its eight bytes and no padding.
    EXPECT_EQ(sizeof(NodeOf<std::string>),
              sizeof(std::uint64_t) + 2 * sizeof(void*) + sizeof(std::string));
    const int keys[] = {-5, 0, 3, 7};
    for (int a : keys) {
        for (int b : keys) {
            NodeOf<int> node(b);
            EXPECT_EQ(sign(SearchKey<int>(a).orderAt(&node)), sign((a > b) - (a < b)));
        }
    }
}

// The prefix must not cost a text-keyed node more than its own eight bytes: every map's node for
// twinscan's entries fits one cache line, and nodes over other keys are as small as before.
TEST(KeyPrefix, EveryMapsTextNodeFitsOneCacheLine) {
    EXPECT_LE(sizeof(AVLTreeNode<std::string, int>), 64u);
    EXPECT_LE(sizeof(SplayTreeNode<std::string, int>), 64u);
    EXPECT_LE(sizeof(SPLAVLNode<std::string, int>), 64u);
    EXPECT_LE(sizeof(AVLTreeNode<int, int>), 2 * sizeof(void*) + 3 * sizeof(int) + 4);
    EXPECT_LE(sizeof(SplayTreeNode<int, char>), 2 * sizeof(void*) + 2 * sizeof(int));
}

}  // namespace
