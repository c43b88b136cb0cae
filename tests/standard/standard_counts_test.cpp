// The standard-interface maps cost what the library's own maps cost for the same calls: the same
// key comparisons, rotations and link writes, call by call. (A program of its own, built with the
// restructuring counts compiled in.)

#include <random>
#include <stdexcept>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "standard/standardFacades.h"
#include "support/countedKeys.h"

using namespace standardFacades;
using twinscan::detail::restructureCounts;

namespace {

struct Cost {
    long comparisons;
    unsigned long long rotations;
    unsigned long long linkWrites;
    bool operator==(const Cost& other) const {
        return comparisons == other.comparisons && rotations == other.rotations &&
               linkWrites == other.linkWrites;
    }
};

std::ostream& operator<<(std::ostream& out, const Cost& cost) {
    return out << cost.comparisons << " comparisons, " << cost.rotations << " rotations, "
               << cost.linkWrites << " link writes";
}

// What `call()` costs.
template <typename Call>
Cost costOf(Call call) {
    ComparisonCounter::start();
    restructureCounts = {};
    call();
    return {ComparisonCounter::count(), restructureCounts.rotations, restructureCounts.linkWrites};
}

}  // namespace

template <typename K>
class StandardFacadeCosts : public testing::Test {};
TYPED_TEST_SUITE(StandardFacadeCosts, Kinds);

TYPED_TEST(StandardFacadeCosts, EqualTheirRulesMapCallByCall) {
    typename TypeParam::template Map<CountedInt, int> facade;
    typename TypeParam::template Native<CountedInt, int> native;
    constexpr bool topDown = std::is_same_v<TypeParam, top_down_splay>;
    std::mt19937 random(5);
    std::uniform_int_distribution<int> draw(0, 500);
    std::set<int> keys;  // what both hold, known without asking either
    for (int call = 0; call < 5000; ++call) {
        CountedInt key{draw(random)};
        bool present = keys.count(key.number) == 1;
        Cost mine{}, theirs{};
        switch (random() % 5) {
        case 0:  // insertion of a new key, and of a present one as an update
            if (!present) {
                theirs = costOf([&] { native.insert(key, call); });
                mine = costOf([&] { facade.insert({key, call}); });
                keys.insert(key.number);
            } else {
                theirs = costOf([&] {
                    if constexpr (topDown)
                        native.update(key, call);
                    else
                        native.insertOrAssign(key, call);
                });
                mine = costOf([&] { facade.insert_or_assign(key, call); });
            }
            break;
        case 1:  // contains, a hit or a miss
            theirs = costOf([&] { native.contains(key); });
            mine = costOf([&] { facade.count(key); });
            break;
        case 2:  // find, a hit or a miss (the library's find throws on a miss)
            theirs = costOf([&] {
                try {
                    native.find(key);
                } catch (const std::runtime_error&) {
                }
            });
            mine = costOf([&] { facade.find(key); });
            break;
        case 3: {  // a const lookup: one descent, and nothing moves
            const auto& reader = facade;
            mine = costOf([&] { reader.find(key); });
            ASSERT_EQ(mine.rotations + mine.linkWrites, 0u) << "call " << call;
            ASSERT_GT(mine.comparisons, 0) << "call " << call;
            continue;
        }
        default:
            if (present) {
                theirs = costOf([&] { native.remove(key); });
                mine = costOf([&] { facade.erase(key); });
                keys.erase(key.number);
            }
            break;
        }
        ASSERT_EQ(mine, theirs) << "call " << call;
    }
    EXPECT_GT(facade.size(), 50u);
}
