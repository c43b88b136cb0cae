// The three-way key order that every map's descent uses must agree with the keys' own order.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "detail/core/treePath.h"

using twinscan::detail::compareKeys;

static int sign(int n) {
    return (n > 0) - (n < 0);
}

// Texts compare their first eight bytes at once: the sign must be that of std::string::compare for
// every pair, bytes above 127 and embedded zeros, shared prefixes and proper prefixes included.
TEST(KeyOrder, TextsOrderAsStdStringCompare) {
    std::mt19937 random(99);
    const std::string alphabet = {'\x00', '\x01', 'a', 'b', '\x7f', '\x80', '\xff'};
    for (int i = 0; i < 200000; ++i) {
        std::string a, b;
        int shared = random() % 12;
        for (int k = 0; k < shared; ++k) a += alphabet[random() % alphabet.size()];
        b = a;
        for (int k = random() % 6; k > 0; --k) a += alphabet[random() % alphabet.size()];
        for (int k = random() % 6; k > 0; --k) b += alphabet[random() % alphabet.size()];
        ASSERT_EQ(sign(compareKeys(a, b)), sign(a.compare(b))) << i;
        ASSERT_EQ(sign(compareKeys(b, a)), sign(b.compare(a))) << i;
    }
}

TEST(KeyOrder, OtherKeysOrderByTheirOperators) {
    EXPECT_LT(compareKeys(1, 2), 0);
    EXPECT_EQ(compareKeys(2, 2), 0);
    EXPECT_GT(compareKeys(-1, -2), 0);
    EXPECT_LT(compareKeys('A', 'a'), 0);
}
