// The hybrid map: its measurement, and its behaviour against an independent model of its rules
// over random mixed operations under several intervals and limits, including limits small enough
// that balance mode comes and goes. (The fixed examples of its rules are checked by mixprobe.)

#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "SPLAVL.h"
#include "models/SplavlModel.h"
#include "models/differential.h"
#include "models/shapeChecks.h"
#include "treeTestSupport.h"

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
};

class SplavlAgainstModel : public testing::TestWithParam<Setting> {};

TEST_P(SplavlAgainstModel, SameShapesHeightsRootsValuesAndErrors) {
    Setting setting = GetParam();
    std::mt19937 random(setting.maxCount * 131 + setting.maxRatio);
    SPLAVL<int, int> map(setting.maxCount, setting.maxRatio);
    SplavlModel<int, int> model(setting.maxCount, setting.maxRatio);
    differential::Runner<SPLAVL<int, int>, SplavlModel<int, int>> runner(map, model, "SPLAVL");
    const int keyRange = 300;
    for (int step = 0; step < 6000; ++step) {
        int key = random() % keyRange;
        int choice = random() % 40;
        std::string difference;
        if (choice == 0) {
            int maxC = static_cast<int>(random() % 12) - 2;
            auto got = differential::outcomeOf([&] { return map.setMaxCount(maxC), 0L; });
            auto want = differential::outcomeOf([&] { return model.setMaxCount(maxC), 0L; });
            if (!(got == want)) difference = "setMaxCount(" + std::to_string(maxC) + ") differs";
        } else if (choice == 1) {
            int maxR = static_cast<int>(random() % 8) - 2;
            map.setMaxRatio(maxR);
            model.setMaxRatio(maxR);
        } else {
            // Ascending runs of insertions now and then build the tall shapes that balance mode
            // is for.
            int operation = choice < 12 ? static_cast<int>(differential::Insert)
                                        : random() % differential::OperationCount;
            if (choice < 6) key = step % keyRange;
            difference = runner.step(operation, key, random() % 100);
        }
        ASSERT_EQ(difference, "") << "step " << step;
        ShapeFacts shape = shapeFromPreOrder(keysOf(map.getPreOrder()));
        ASSERT_EQ(map.isBalanced(), shape.rootBalanced) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SplavlAgainstModel,
    testing::Values(Setting{1, 1}, Setting{1, 0}, Setting{1, -1}, Setting{2, 2}, Setting{3, 1},
                    Setting{5, 0}, Setting{0, 3}, Setting{51, 40}, Setting{1000, 1}),
    [](const testing::TestParamInfo<Setting>& info) {
        auto name = [](int n) { return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n); };
        return "maxCount" + name(info.param.maxCount) + "maxRatio" + name(info.param.maxRatio);
    });

// Measuring on every operation with a negative limit keeps the map in balance mode from its first
// entry on, so it must keep the AVL invariant at every node, as an AVL tree does.
TEST(Splavl, InBalanceModeFromTheFirstEntryEveryNodeStaysWithinTheLimits) {
    std::mt19937 random(7);
    SPLAVL<int, int> map(1, -1);
    for (int step = 0; step < 4000; ++step) {
        int key = random() % 500;
        if (random() % 3 == 0) {
            if (map.contains(key)) map.remove(key);
        } else if (!map.contains(key)) {
            map.insert(key, key);
        } else {
            map.update(key, map.find(key) + 1);
        }
        ShapeFacts shape = shapeFromPreOrder(keysOf(map.getPreOrder()));
        ASSERT_TRUE(shape.avlBalanced) << "step " << step;
        ASSERT_EQ(shape.height, map.getHeight()) << "step " << step;
    }
}

TEST(Splavl, RootKeyOfAnEmptyMapIsAnError) {
    SPLAVL<int, int> map;
    expectError([&] { map.getRootKey(); }, "SPLAVL::getRootKey called on an empty tree.");
}
