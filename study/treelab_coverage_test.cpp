// The study's interval over processes says 95%, and holds the true ratio about that often on runs
// drawn with process-level effects, where the bootstrap over three processes does not.

#include <gtest/gtest.h>

#include <cmath>

#include "studyCoverage.h"
#include "studyStats.h"

namespace {

TEST(StudyCoverage, TheIntervalOverProcessesHoldsTheTrueRatioAsOftenAsItSays) {
    struct Case {
        int processes, rounds;
    };
    for (const Case& c : {Case{3, 5}, Case{8, 5}, Case{12, 3}}) {
        SCOPED_TRACE(std::to_string(c.processes) + " processes of " + std::to_string(c.rounds));
        coverage::Coverage result = coverage::coverageOf(c.processes, c.rounds, 1500, 7, {}, 200);
        EXPECT_GT(result.overProcesses, 0.93);
        EXPECT_LT(result.overProcesses, 0.97);
    }
}

TEST(StudyCoverage, TheBootstrapOverThreeProcessesCoversLessThanItSays) {
    // What the tables used before: with three processes the percentile bootstrap's resamples can
    // only mix three process effects, and its 95% interval holds the truth far less often.
    coverage::Coverage result = coverage::coverageOf(3, 5, 1500, 8, {}, 400);
    EXPECT_LT(result.bootstrap, 0.90);
}

TEST(StudyCoverage, TheTQuantileFollowsItsTableIntoTheNormalOne) {
    EXPECT_DOUBLE_EQ(stats::studentT975(1), 12.706);
    EXPECT_DOUBLE_EQ(stats::studentT975(7), 2.365);
    EXPECT_NEAR(stats::studentT975(31), 2.040, 0.001);
    EXPECT_NEAR(stats::studentT975(120), 1.980, 0.001);
    EXPECT_NEAR(stats::studentT975(100000), 1.960, 0.001);
    EXPECT_TRUE(std::isnan(stats::studentT975(0)));
}

TEST(StudyCoverage, OneProcessGivesAValueButNoInterval) {
    stats::Estimate one = stats::processInterval({{1.0, 2.0, 4.0}});
    EXPECT_DOUBLE_EQ(one.value, 2.0);
    EXPECT_TRUE(std::isnan(one.low) && std::isnan(one.high));
    stats::Estimate two = stats::processInterval({{1.0}, {4.0}});
    EXPECT_DOUBLE_EQ(two.value, 2.0);
    EXPECT_LT(two.low, 1.0);
    EXPECT_GT(two.high, 4.0);
}

TEST(StudyCoverage, ARatioOfTwoBuildsIsTheRatioOfTheirGeometricMeans) {
    stats::Estimate e = stats::processRatioInterval({{2.0}, {2.2}, {1.8}}, {{1.0}, {1.1}, {0.9}});
    EXPECT_NEAR(e.value, 2.0, 1e-12);
    EXPECT_LT(e.low, 2.0);
    EXPECT_GT(e.high, 2.0);
}

TEST(StudyCoverage, NarrowIsAnEndWithinTwoPercentOfOne) {
    struct Case {
        double low, high;
        bool narrow;
    };
    for (const Case& c : {Case{0.5, 0.99, true}, Case{0.5, 0.97, false}, Case{1.015, 1.3, true},
                          Case{0.9, 1.1, false}, Case{1.03, 1.2, false}}) {
        stats::Estimate e;
        e.value = (c.low + c.high) / 2;
        e.low = c.low;
        e.high = c.high;
        EXPECT_EQ(stats::narrow(e), c.narrow) << c.low << ", " << c.high;
    }
}

}  // namespace
