// The counted run describes the timed one: a map's algorithm may depend on whether its keys'
// comparison can throw (a splaying map records its search path for such keys instead of
// restructuring as it descends), so the counting keys must choose what the plain keys choose, and
// a cell must leave every map in the same shape with either key type. Were they to differ, the
// tables' comparisons, rotations and link writes per call would count another algorithm than the
// one that is timed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "detail/core/keyOrder.h"
#include "studyCells.h"
#include "studyKinds.h"
#include "textWorkloads.h"
#include "workloads.h"

namespace {

using twinscan::detail::SearchKey;

static_assert(SearchKey<CountedInt>::neverThrows == SearchKey<int>::neverThrows,
              "counting integer keys must take the plain keys' algorithm");
static_assert(SearchKey<CountedText>::neverThrows == SearchKey<std::string>::neverThrows,
              "counting text keys must take the plain keys' algorithm");
static_assert(SearchKey<CountedInt>::neverThrows && SearchKey<CountedText>::neverThrows,
              "the timed keys' comparisons cannot throw, and so neither may the counted ones'");

// A map's shape as its keys in pre-order (this library's maps offer it; the peers' algorithms do
// not depend on whether a comparison may throw), with their values: two maps of the same keys that give
// the same sequence have the same shape.
template <typename K>
std::vector<long> shapeOf(BST<K, int>& map) {
    std::vector<long> shape;
    std::unique_ptr<Queue<Pair<K, int>>> order(map.getPreOrder());
    while (!order->isEmpty()) {
        Pair<K, int> entry = order->dequeue();
        shape.push_back(contentKey(entry.first));
        shape.push_back(entry.second);
    }
    return shape;
}

TEST(StudyPaths, EveryMapEndsAnIntegerCellInTheSameShapeWithCountedAndPlainKeys) {
    const int n = 3000;
    const std::vector<IntWorkload> workloads = {
        workload::uniformHits(n, 11),      workload::uniformMisses(n, 12),
        workload::zipfHits(n, 1.2, 13),    workload::repeatedRuns(n, 4, 14),
        workload::sequentialPasses(n, 15), workload::dynamicMix(n, false, 16),
        workload::dynamicMix(n, true, 17), workload::churnOfHotKeys(n, 18),
    };
    for (const Kind& kind : studyKinds()) {
        // The peers, and the drop-in maps behind their adapters, offer no pre-order walk.
        if (!kind.library || kind.dropIn) continue;
        for (const IntWorkload& steps : workloads) {
            SCOPED_TRACE(kind.name + ", " + steps.name);
            std::unique_ptr<BST<int, int>> plain(kind.ints());
            std::unique_ptr<BST<CountedInt, int>> counted(kind.countedInts());
            runSteps(*plain, steps.build, 0, nullptr);
            runSteps(*counted, steps.build, 0, nullptr);
            runSteps(*plain, steps.operations, steps.build.size(), nullptr);
            runSteps(*counted, steps.operations, steps.build.size(), nullptr);
            ASSERT_GT(plain->getSize(), 0);
            EXPECT_EQ(shapeOf(*plain), shapeOf(*counted));
            EXPECT_EQ(plain->getHeight(), counted->getHeight());
        }
    }
}

TEST(StudyPaths, EveryMapEndsATextCellInTheSameShapeWithCountedAndPlainKeys) {
    std::vector<std::string> words;
    for (int i = 0; i < 4000; ++i)
        words.push_back("w" + std::to_string((i * 7919) % 613) + (i % 3 ? "" : "-long-tail"));
    const std::string text = workload::vocabularyText(words, words.size(), false, false, 5);
    for (const Kind& kind : studyKinds()) {
        if (!kind.library || kind.dropIn) continue;
        SCOPED_TRACE(kind.name);
        PlainLoggingView plain(kind.texts(), nullptr, nullptr);
        CountingView counted(kind.countedTexts(), nullptr, nullptr);
        std::istringstream a(text), b(text);
        countPhrases(a, &plain, 1);
        countPhrases(b, &counted, 1);
        ASSERT_GT(plain.getSize(), 0);
        EXPECT_EQ(shapeOf<std::string>(plain), shapeOf<std::string>(counted));
    }
}

TEST(StudyPaths, AStoppedCountedRunStopsBetweenCallsAndKeepsItsMapWhole) {
    // The limit is asked between calls, so the map is never left midway through a call: the run
    // is marked stopped, and what it logged is a prefix of the unstopped run's log.
    IntCell cell(workload::sequentialPasses(2000, 19), 2000);
    const Kind splay = treeKind<SplayTree>("SplayTree");
    CheckedRun whole = cell.checkedRun(splay, 0);
    CheckedRun stopped = cell.checkedRun(splay, 4000);
    ASSERT_FALSE(whole.stopped);
    ASSERT_TRUE(stopped.stopped);
    ASSERT_LT(stopped.log.size(), whole.log.size());
    EXPECT_TRUE(std::equal(stopped.log.begin(), stopped.log.end(), whole.log.begin()));
}

}  // namespace
