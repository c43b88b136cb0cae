// The study's counting build: a cell's checked run reports the rotations and link writes of its
// timed phase alone, as the engine counts them (built with TWINSCAN_COUNT_RESTRUCTURING), so the
// tables' figures per call are what the timed calls cost in restructuring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "studyCells.h"
#include "studyKinds.h"
#include "textWorkloads.h"
#include "workloads.h"

static_assert(twinscan::detail::countsRestructuring,
              "the counting tests need the counts compiled in");

namespace {

TEST(StudyCounts, AHitRotatesItsNodeUpOncePerLevelUnderFullSplaying) {
    // A hit at depth d compares d + 1 keys on its way down and lifts its node d levels, one
    // rotation a level: both for move-to-root and for bottom-up splaying, which fuses none of
    // them. Bottom-up splaying lifts it along the path it recorded; move-to-root, for keys whose
    // comparison cannot throw (the timed keys', and so the counting keys'), lifts it from the top
    // in a second descent that follows the sides its search noted and compares nothing (for the
    // first 64 levels, which these trees do not pass).
    struct Case {
        Kind kind;
        long comparisonsPerRotation;  // beyond the d + 1 of the search
    };
    IntCell cell(workload::uniformHits(2000, 5), 2000);
    for (const Case& c : {Case{treeKind<SplayTree>("SplayTree"), 1},
                          Case{treeKind<BottomUpSplayTree>("BottomUpSplayTree"), 1}}) {
        SCOPED_TRACE(c.kind.name);
        CheckedRun run = cell.checkedRun(c.kind, 0);
        ASSERT_GT(run.operations, 0);
        ASSERT_GT(run.rotations, 0u);
        EXPECT_EQ(c.comparisonsPerRotation * static_cast<long>(run.rotations),
                  run.comparisons - run.operations);
        // Every rotation writes links, and a splay step may write the root besides.
        EXPECT_GE(run.linkWrites, run.rotations);
    }
}

TEST(StudyCounts, CountOnlyTheTimedPhase) {
    // The AVL tree's build phase rotates (random insertions) but its lookups change nothing: the
    // timed phase's counts are zero while the counters moved during the build.
    IntCell cell(workload::uniformHits(2000, 6), 2000);
    const unsigned long long before = twinscan::detail::restructureCounts.rotations;
    CheckedRun avl = cell.checkedRun(treeKind<AVLTree>("AVLTree"), 0);
    EXPECT_GT(twinscan::detail::restructureCounts.rotations, before);
    EXPECT_EQ(avl.rotations, 0u);
    EXPECT_EQ(avl.linkWrites, 0u);
}

TEST(StudyCounts, EveryInsertionOfATimedPhaseHangsALeaf) {
    // Counting a text's words inserts each distinct word once, in the timed phase: each new leaf
    // is one link write at least, whatever the map's rules.
    std::vector<std::string> words = {"d", "b", "a", "c", "b", "e", "a", "f", "d"};
    VocabularyCell cell("words", workload::vocabularyText(words, 9, false, false, 1), 9);
    for (const Kind& kind : studyKinds()) {
        if (!kind.library) continue;
        SCOPED_TRACE(kind.name);
        CheckedRun run = cell.checkedRun(kind, 0);
        EXPECT_EQ(run.checksum, 6);  // six distinct words
        EXPECT_GE(run.linkWrites, 6u);
    }
}

}  // namespace
