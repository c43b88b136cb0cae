// The study's own machinery: its workloads ask only what they claim, its check finds a map that
// answers wrongly and names the call, and its comparison limit stops what a map's rules make
// impractical.

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "studyCells.h"
#include "studyKinds.h"
#include "textWorkloads.h"
#include "workloads.h"

namespace {

const Kind stdMap = peerKind<StdMapOf>("std::map");

// A std::map that forgets the value of every key inserted as the 10th entry: it stores 0.
template <typename K>
class ForgetfulMap : public StdMapOf<K> {
public:
    void insert(K key, int value) override {
        StdMapOf<K>::insert(key, ++inserted == 10 ? 0 : value);
    }

private:
    int inserted = 0;
};

// Every integer workload, at a size where each finishes at once.
std::vector<IntWorkload> everyIntWorkload(int n) {
    using namespace workload;
    return {uniformHits(n, 1),       uniformMisses(n, 1),      zipfHits(n, 0.8, 1),
            zipfHits(n, 1.2, 1),     driftingHotSet(n, 64, 1), driftingHotSet(n, 1024, 1),
            repeatedRuns(n, 4, 1),   sequentialPasses(n, 1),   sortedThenMisses(n, 1),
            dynamicMix(n, false, 1), dynamicMix(n, true, 1)};
}

TEST(StudyWorkloads, AskFindAndRemoveOnlyOfPresentKeysAndInsertOnlyAbsentOnes) {
    for (const IntWorkload& steps : everyIntWorkload(500)) {
        SCOPED_TRACE(steps.name);
        IntCell cell(steps, 500);
        CheckedRun run = cell.checkedRun(stdMap, 0);
        for (long result : run.log) ASSERT_NE(result, failedCall);
        ASSERT_GT(run.operations, 0);
    }
}

TEST(StudyWorkloads, HitOnlyAndMissOnlyFamiliesFindWhatTheySay) {
    struct Case {
        IntWorkload steps;
        double found;
    };
    std::vector<Case> cases = {{workload::uniformHits(800, 3), 1.0},
                               {workload::uniformMisses(800, 3), 0.0},
                               {workload::sortedThenMisses(800, 3), 0.0},
                               {workload::repeatedRuns(800, 8, 3), 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps.name);
        CheckedRun run = IntCell(c.steps, 800).checkedRun(stdMap, 0);
        EXPECT_EQ(static_cast<double>(run.found) / run.searches, c.found);
    }
}

TEST(StudyWorkloads, DocumentsShareTheRequestedFractionOfTheirPhrases) {
    for (double shared : {0.05, 0.2, 0.5}) {
        SCOPED_TRACE(shared);
        ComparisonCell cell("shared", workload::documentsWithSharedFraction(4, 2000, shared, 9),
                            2000);
        CheckedRun run = cell.checkedRun(stdMap, 0);
        double found = static_cast<double>(run.found) / run.searches;
        // Phrases that span a passage boundary are not shared: 2 in 40.
        EXPECT_LE(found, shared + 0.01);
        EXPECT_GE(found, shared * 0.9 - 0.01);
    }
}

TEST(StudyWorkloads, ShuffledVocabularyHoldsTheSameTokensAsTextOrder) {
    std::vector<std::string> words = {"b", "a", "b", "c", "a", "b"};
    for (bool pairs : {false, true}) {
        std::string inOrder = workload::vocabularyText(words, 6, pairs, false, 1);
        std::string shuffled = workload::vocabularyText(words, 6, pairs, true, 1);
        std::multiset<std::string> a, b;
        std::istringstream x(inOrder), y(shuffled);
        for (std::string token; x >> token;) a.insert(token);
        for (std::string token; y >> token;) b.insert(token);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.size(), pairs ? 5u : 6u);
    }
}

TEST(StudyCheck, NamesTheFirstCallWhereAMapAnswersOtherwiseThanStdMap) {
    Kind forgetful = peerKind<ForgetfulMap>("forgetful");
    IntWorkload steps = workload::sequentialPasses(50, 5);
    IntCell cell(steps, 50);
    CheckedRun reference = cell.checkedRun(stdMap, 0);
    CheckedRun run = cell.checkedRun(forgetful, 0);
    std::string difference =
        firstDifference(reference, run, [&cell](size_t i) { return cell.describeCall(i); });
    // The 10th key inserted is looked up first at the call numbered 50 + (key / 2).
    int forgotten = steps.build[9].key;
    EXPECT_EQ(difference.rfind("call " + std::to_string(50 + forgotten / 2) + " (find(" +
                                   std::to_string(forgotten) + ")) gave 0, std::map gave ",
                               0),
              0u)
        << difference;
    EXPECT_EQ(firstDifference(reference, cell.checkedRun(stdMap, 0), nullptr), "");
}

TEST(StudyCheck, ComparesTheFinalContentsOfTextMaps) {
    Kind forgetful = peerKind<ForgetfulMap>("forgetful");
    std::vector<std::string> words;
    for (int i = 0; i < 40; ++i) words.push_back("w" + std::to_string(i));
    VocabularyCell cell("words", workload::vocabularyText(words, 40, false, false, 1), 40);
    std::string difference =
        firstDifference(cell.checkedRun(stdMap, 0), cell.checkedRun(forgetful, 0), nullptr);
    // The 10th word inserted, w9, has its place among the words in text order.
    std::set<std::string> sorted(words.begin(), words.end());
    size_t place = std::distance(sorted.begin(), sorted.find("w9"));
    EXPECT_EQ(difference, "its final contents differ at entry " + std::to_string(place));
}

TEST(StudyLimit, StopsAMoveToRootTreeOnSortedKeysButNotABalancedOne) {
    IntCell cell(workload::sortedThenMisses(10000, 2), 10000);
    const long limit = comparisonLimit(cell);
    EXPECT_THROW(cell.checkedRun(treeKind<SplayTree>("SplayTree"), limit), ComparisonLimitReached);
    CheckedRun avl = cell.checkedRun(treeKind<AVLTree>("AVLTree"), limit);
    EXPECT_LT(avl.comparisons, 20 * avl.operations);
    EXPECT_LE(avl.height, 17);
}

}  // namespace
