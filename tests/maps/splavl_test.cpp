// The hybrid map: its measurement, and its behaviour against an independent model of its rules
// over random mixed operations under several intervals and limits, including limits small enough
// that balance mode comes and goes. (The fixed examples of its rules are checked by mixprobe.)

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "SPLAVL.h"
#include "models/randomBytes.h"
#include "models/scenarios.h"
#include "treeTestSupport.h"

using twinscan::detail::heightToLogRatio;

TEST(SplavlRatio, TruncatesHeightOverLogSizeInSinglePrecision) {
    struct Case {
        int height, size, ratio;
    };
    for (Case c : {Case{-1, 0, 0}, Case{0, 1, INT_MIN}, Case{1, 2, 1}, Case{1, 3, 0}, Case{3, 4, 2},
                   Case{2, 7, 1}, Case{99, 100, 21}, Case{221, 222, 40}, Case{222, 223, 41},
                   Case{283, 1000, 40}, Case{284, 1000, 41}})
        EXPECT_EQ(heightToLogRatio(c.height, c.size), c.ratio) << c.height << " over ln " << c.size;
}

TEST(SplavlRatio, QuotientsOutsideTheRangeOfIntGiveTheSmallestInt) {
    EXPECT_EQ(heightToLogRatio(INT_MAX, 2), INT_MIN);        // about 3.1e9
    EXPECT_EQ(heightToLogRatio(1, 1), INT_MIN);              // 1 / 0 is infinite
    EXPECT_EQ(heightToLogRatio(1488522235, 2), INT_MIN);     // rounds to 2^31 in float
    EXPECT_EQ(heightToLogRatio(1488522000, 2), 2147483264);  // still below 2^31
    EXPECT_EQ(heightToLogRatio(1000000000, 2), 1442695040);
}

struct Setting {
    int maxCount, maxRatio;
    bool reconfigure;  // whether setMaxCount and setMaxRatio are called on the way
};

// How the test log names a case.
static void PrintTo(const Setting& setting, std::ostream* out) {
    *out << "maxCount " << setting.maxCount << ", maxRatio " << setting.maxRatio
         << (setting.reconfigure ? ", reconfigured on the way" : "");
}

class SplavlAgainstModel : public testing::TestWithParam<Setting> {};

// Shapes, heights, root keys, found values and errors equal to the model's after every step; the
// AVL invariant throughout where the map runs in balance mode from its first entry.
TEST_P(SplavlAgainstModel, UnderRandomOperations) {
    Setting setting = GetParam();
    for (int keyRange : {16, 300}) {
        std::vector<uint8_t> bytes =
            randomBytes(setting.maxCount * 131 + setting.maxRatio + keyRange, 3 * 5000);
        EXPECT_EQ(scenarios::runSplavl(bytes.data(), bytes.size(), keyRange, setting.maxCount,
                                       setting.maxRatio, setting.reconfigure),
                  "")
            << "key range " << keyRange;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, SplavlAgainstModel,
                         testing::Values(Setting{1, 1, false}, Setting{1, 0, false},
                                         Setting{1, -1, false}, Setting{0, -3, false},
                                         Setting{2, 2, true}, Setting{3, 1, true},
                                         Setting{5, 0, true}, Setting{0, 3, true},
                                         Setting{51, 40, false}, Setting{1000, 1, true}),
                         [](const testing::TestParamInfo<Setting>& info) {
                             auto name = [](int n) {
                                 return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n);
                             };
                             return "maxCount" + name(info.param.maxCount) + "maxRatio" +
                                    name(info.param.maxRatio) +
                                    (info.param.reconfigure ? "Reconfigured" : "");
                         });

TEST(Splavl, RootKeyOfAnEmptyMapIsAnError) {
    SPLAVL<int, int> map;
    expectError([&] { map.getRootKey(); }, "SPLAVL::getRootKey called on an empty tree.");
}
