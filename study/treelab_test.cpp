// The study's own machinery: its workloads ask only what they claim, its check finds a map that
// answers wrongly and names the call, and its comparison limit stops what a map's rules make
// impractical.

#include <gtest/gtest.h>

#include <csignal>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "childRounds.h"
#include "studyCells.h"
#include "studyFamilies.h"
#include "studyKinds.h"
#include "studyStats.h"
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
    return {uniformHits(n, 1),
            uniformMisses(n, 1),
            zipfHits(n, 0.8, 1),
            zipfHits(n, 1.2, 1),
            driftingHotSet(n, 64, 1),
            driftingHotSet(n, 1024, 1),
            repeatedRuns(n, 4, 1),
            sequentialPasses(n, 1),
            sequentialPasses(n, 1, true),
            sortedThenMisses(n, 1),
            sortedThenMisses(n, 1, true),
            dynamicMix(n, false, 1),
            dynamicMix(n, true, 1),
            lruStackDistance(n, 1.2, 1),
            churnOfHotKeys(n, 1),
            pageLookups("pages", {5, 9, 5, 5, 70, 9, 1}, 7)};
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
    CheckedRun reference = cell.checkedRun(stdMap, 0);
    const long limit = comparisonLimit(cell, reference);
    CheckedRun splay = cell.checkedRun(treeKind<SplayTree>("SplayTree"), limit);
    EXPECT_TRUE(splay.stopped);
    // It stopped part-way through the timed phase, and agreed with std::map as far as it went.
    EXPECT_GT(splay.log.size(), splay.buildCalls);
    EXPECT_LT(splay.log.size() - splay.buildCalls, static_cast<size_t>(reference.operations));
    EXPECT_EQ(firstDifference(reference, splay, nullptr), "");
    CheckedRun avl = cell.checkedRun(treeKind<AVLTree>("AVLTree"), limit);
    EXPECT_FALSE(avl.stopped);
    EXPECT_LT(avl.comparisons, 20 * avl.operations);
    EXPECT_LE(avl.height, 17);
}

TEST(StudyLimit, CountsOnlyTheTimedPhase) {
    // A build phase of n shuffled insertions and removals costs a balanced tree about 2n log2(n)
    // comparisons; a limit that only the build phase would exceed must not stop the run.
    IntCell cell(workload::sortedThenMisses(2000, 4, true), 2000);
    CheckedRun reference = cell.checkedRun(stdMap, 0);
    CheckedRun avl = cell.checkedRun(treeKind<AVLTree>("AVLTree"), 0);
    ASSERT_FALSE(avl.stopped);
    CheckedRun limited = cell.checkedRun(treeKind<AVLTree>("AVLTree"), avl.comparisons);
    EXPECT_FALSE(limited.stopped);
    CheckedRun tooTight = cell.checkedRun(treeKind<AVLTree>("AVLTree"), avl.comparisons / 2);
    EXPECT_TRUE(tooTight.stopped);
    EXPECT_EQ(reference.buildCalls, 4000u);
}

// The kinds the study times, and a map whose plain-key path answers wrongly.
template <typename K>
class WrongForTexts : public StdMapOf<K> {
public:
    int find(K key) override {
        int value = StdMapOf<K>::find(key);
        // twinscan ends every phrase with a space.
        if constexpr (std::is_same_v<K, std::string>) return key == "b " ? value + 1 : value;
        return value;
    }
};

TEST(StudyCheck, ThePlainKeyRunCatchesWhatCountingKeysDoNot) {
    std::vector<std::string> words = {"a", "b", "c", "b", "a", "b"};
    VocabularyCell cell("words", workload::vocabularyText(words, 6, false, false, 1), 6);
    CheckedRun reference = cell.checkedRun(stdMap, 0);
    Kind wrong = peerKind<WrongForTexts>("wrong");
    EXPECT_EQ(firstDifference(reference, cell.checkedRun(wrong, 0), nullptr), "");
    // insert(a); contains(b), insert(b); contains(c), insert(c); contains(b), then find(b).
    EXPECT_EQ(firstDifference(reference, cell.plainRun(wrong), [](size_t) { return "x"; }),
              "call 6 (x) gave 2, std::map gave 1");
}

TEST(StudyKinds, EveryKindAgreesWithStdMapOnEveryCallOfEveryIntegerWorkload) {
    for (const IntWorkload& steps : everyIntWorkload(300)) {
        IntCell cell(steps, 300);
        CheckedRun reference = cell.checkedRun(stdMap, 0);
        for (const Kind& kind : studyKinds()) {
            SCOPED_TRACE(steps.name + " on " + kind.name);
            EXPECT_EQ(firstDifference(reference, cell.checkedRun(kind, 0), nullptr), "");
            EXPECT_EQ(firstDifference(reference, cell.plainRun(kind), nullptr), "");
        }
    }
}

TEST(StudyKinds, PooledPeersKeepTheirNodesInBlocksOfTheirOwn) {
    SlotPool pool(40);
    EXPECT_EQ(pool.bytesPerSlot() % alignof(std::max_align_t), 0u);
    std::vector<void*> slots;
    for (int i = 0; i < 100; ++i) slots.push_back(pool.take());
    // 4 + 8 + 16 + 32 + 64 slots: five blocks for a hundred nodes, the first slot of each block
    // on a cache line.
    EXPECT_EQ(pool.blockCount(), 5u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slots[0]) % 64, 0u);
    EXPECT_EQ(std::set<void*>(slots.begin(), slots.end()).size(), slots.size());
    pool.giveBack(slots[17]);
    pool.giveBack(slots[3]);
    EXPECT_EQ(pool.take(), slots[3]);  // the last freed first
    EXPECT_EQ(pool.take(), slots[17]);
    for (void* slot : slots) pool.giveBack(slot);
}

TEST(StudyKinds, AllocatorCopiesShareOneMapsPool) {
    PoolAllocator<int> a;
    PoolAllocator<double> b(a);
    PoolAllocator<int> c;
    EXPECT_TRUE(a == PoolAllocator<int>(b));
    EXPECT_FALSE(a == c);
    int* p = a.allocate(1);
    PoolAllocator<int>(b).deallocate(p, 1);
    EXPECT_EQ(a.allocate(1), p);  // the slot freed through the copy is handed out again
}

TEST(StudyWorkloads, LruDistanceReusesRecentKeysMoreOftenThanFarOnes) {
    // Exponent 2: most lookups take a key of the last few looked up; they are all present keys.
    IntWorkload steps = workload::lruStackDistance(2000, 2.0, 3);
    std::vector<int> recent;
    int withinEight = 0;
    for (const Step& step : steps.operations) {
        auto at = std::find(recent.rbegin(), recent.rend(), step.key);
        if (at != recent.rend() && at - recent.rbegin() < 8) ++withinEight;
        recent.push_back(step.key);
    }
    EXPECT_EQ(steps.operations.size(), 8000u);
    EXPECT_GT(withinEight, 0.6 * 8000);
    CheckedRun run = IntCell(steps, 2000).checkedRun(stdMap, 0);
    EXPECT_EQ(run.found, run.searches);
}

TEST(StudyWorkloads, LruDistanceOneRepeatsTheLastKey) {
    // With a steep exponent almost every distance is 1: the key looked up just before.
    IntWorkload steps = workload::lruStackDistance(500, 40.0, 3);
    size_t repeats = 0;
    for (size_t i = 1; i < steps.operations.size(); ++i)
        repeats += steps.operations[i].key == steps.operations[i - 1].key;
    EXPECT_GT(repeats, steps.operations.size() * 99 / 100);
}

TEST(StudyWorkloads, ChurnRemovesPopularKeysAndInsertsFreshOnes) {
    IntWorkload steps = workload::churnOfHotKeys(1000, 5);
    std::map<Call, long> calls;
    for (const Step& step : steps.operations) ++calls[step.call];
    EXPECT_EQ(calls[Call::insert], calls[Call::remove]);
    EXPECT_GT(calls[Call::remove], 0);
    // Removals go mostly to the popular ranks, so most removed keys had been looked up before.
    std::set<int> lookedUp;
    long removedAfterLookup = 0;
    for (const Step& step : steps.operations) {
        if (step.call == Call::find) lookedUp.insert(step.key);
        if (step.call == Call::remove) removedAfterLookup += lookedUp.count(step.key);
    }
    EXPECT_GT(removedAfterLookup, calls[Call::remove] / 2);
}

TEST(StudyWorkloads, PageLookupsInsertAtFirstTouchAndKeepAddressOrder) {
    IntWorkload steps = workload::pageLookups("p", {700, 3, 700, 42, 3}, 5);
    std::vector<std::pair<Call, int>> expected = {
        {Call::insert, 2}, {Call::insert, 0}, {Call::find, 2}, {Call::insert, 1}, {Call::find, 0}};
    ASSERT_EQ(steps.operations.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(steps.operations[i].call, expected[i].first);
        EXPECT_EQ(steps.operations[i].key, expected[i].second);
    }
}

// A page-trace family's largest cell is its trace's whole length, never more lookups than the
// trace holds.
TEST(StudyWorkloads, PageTraceSizesEndAtTheTracesLength) {
    using Sizes = std::vector<long>;
    EXPECT_EQ(pageTraceSizes(10000000), (Sizes{1000, 10000, 100000, 1000000, 10000000}));
    EXPECT_EQ(pageTraceSizes(3000000), (Sizes{1000, 10000, 100000, 1000000, 3000000}));
    EXPECT_EQ(pageTraceSizes(10000), (Sizes{1000, 10000}));
    EXPECT_EQ(pageTraceSizes(500), (Sizes{500}));
}

TEST(StudyWorkloads, LackeyTracesGiveDataPagesWithoutImmediateRepeats) {
    std::string trace =
        "==1== Lackey\nI  04000000,3\n L 04001008,8\n S 04001ff0,8\n M 04002000,4\n"
        " L 1fff000010,8\nI  04000003,2\n L 1fff000018,8\n X bad\n L zz\n";
    FILE* file = fmemopen(trace.data(), trace.size(), "r");
    workload::PageTrace pages = workload::pageTraceFromLackey(file, 100);
    std::fclose(file);
    EXPECT_EQ(pages.changes, (std::vector<std::uint64_t>{0x4001, 0x4002, 0x1fff000}));
    EXPECT_EQ(pages.accesses,
              (std::vector<std::uint64_t>{0x4001, 0x4001, 0x4002, 0x1fff000, 0x1fff000}));
    // At most the limit each way: the accesses reach it first and stop there.
    file = fmemopen(trace.data(), trace.size(), "r");
    pages = workload::pageTraceFromLackey(file, 2);
    std::fclose(file);
    EXPECT_EQ(pages.changes, (std::vector<std::uint64_t>{0x4001, 0x4002}));
    EXPECT_EQ(pages.accesses, (std::vector<std::uint64_t>{0x4001, 0x4001}));
}

TEST(StudyWorkloads, LackeyTracesStartAtTheEntryPointAndMayKeepRepeats) {
    // What runs before the entry point's superblock (the dynamic loader) is skipped; a repeat of
    // the page just before is kept when asked; valgrind's own lines give the traced process.
    std::string trace =
        "==4242== Lackey\nSB 04001000\n L 04001008,8\nSB 0010baa0\n L 1fff000010,8\n"
        " S 1fff000ff0,8\n L 1fff001000,8\nSB 0010baa0\n M 1fff001008,4\n";
    struct Case {
        bool keepRepeats;
        std::uint64_t startAt;
        std::vector<std::uint64_t> pages;
    };
    const std::vector<Case> cases = {
        {false, 0, {0x4001, 0x1fff000, 0x1fff001}},
        {true, 0, {0x4001, 0x1fff000, 0x1fff000, 0x1fff001, 0x1fff001}},
        {false, 0x10baa0, {0x1fff000, 0x1fff001}},
        {true, 0x10baa0, {0x1fff000, 0x1fff000, 0x1fff001, 0x1fff001}},
        {false, 0x999999, {}},  // an entry point that never runs: no trace at all
    };
    for (const Case& c : cases) {
        FILE* file = fmemopen(trace.data(), trace.size(), "r");
        long pid = 0;
        workload::PageTrace pages = workload::pageTraceFromLackey(file, 100, c.startAt, &pid);
        EXPECT_EQ(c.keepRepeats ? pages.accesses : pages.changes, c.pages)
            << c.keepRepeats << ", " << c.startAt;
        std::fclose(file);
        EXPECT_EQ(pid, 4242);
    }
}

TEST(StudyWorkloads, AnExecutablesEntryUnderValgrindComesFromItsHeader) {
    // This test's own executable: 64-bit ELF, position-independent or not.
    const std::uint64_t entry = workload::entryUnderValgrind("/proc/self/exe");
    EXPECT_NE(entry, 0u);
    EXPECT_EQ(workload::entryUnderValgrind("/dev/null"), 0u);
    EXPECT_EQ(workload::entryUnderValgrind("/no/such/file"), 0u);
}

TEST(StudyWorkloads, AFunctionsAddressComesFromTheDynamicSymbolTable) {
    // nm -D --defined-only's lines: only a function (T or t) of exactly the name asked counts.
    std::string symbols =
        "0000000000907ca0 T _Z11ggc_collect11ggc_collect\n"
        "00000000007f58f0 T _Z12c_parse_filev\n"
        "00000000025c7020 D _Z12c_parse_filev_data\n"
        "00000000025c7040 B some_counter\n"
        "                 w __gmon_start__\n"
        "00000000000010f0 t local_function\n";
    struct Case {
        const char* symbol;
        std::uint64_t address;
    };
    const std::vector<Case> cases = {
        {"_Z12c_parse_filev", 0x7f58f0},
        {"_Z11ggc_collect11ggc_collect", 0x907ca0},
        {"local_function", 0x10f0},
        {"_Z12c_parse_file", 0},     // a prefix of a name is no name
        {"some_counter", 0},         // data, no function
        {"__gmon_start__", 0},       // no address
        {"no_such_function", 0},
    };
    for (const Case& c : cases) {
        FILE* file = fmemopen(symbols.data(), symbols.size(), "r");
        EXPECT_EQ(workload::functionAddressIn(file, c.symbol), c.address) << c.symbol;
        std::fclose(file);
    }
    EXPECT_EQ(workload::functionUnderValgrind("/dev/null", "main"), 0u);
    EXPECT_EQ(workload::functionUnderValgrind("/no/such/file", "main"), 0u);
    EXPECT_EQ(workload::functionUnderValgrind("/proc/self/exe", "no_such_function_here"), 0u);
}

TEST(StudyWorkloads, ChecksumsTellSequencesApart) {
    using workload::checksumOf;
    EXPECT_EQ(checksumOf(std::vector<std::uint64_t>{1, 2, 3}),
              checksumOf(std::vector<std::uint64_t>{1, 2, 3}));
    EXPECT_NE(checksumOf(std::vector<std::uint64_t>{1, 2, 3}),
              checksumOf(std::vector<std::uint64_t>{1, 3, 2}));
    EXPECT_NE(checksumOf(std::vector<std::string>{"ab", "c"}),
              checksumOf(std::vector<std::string>{"a", "bc"}));
}

TEST(StudyWorkloads, IdentifiersSkipCommentsLiteralsAndNumbers) {
    std::vector<std::string> found;
    workload::appendIdentifiers(
        "int _a1 = 0x1f; // skip me\n/* and me */ char c = 'x'; s = \"no \\\" no\"; b2", found);
    EXPECT_EQ(found, (std::vector<std::string>{"int", "_a1", "char", "c", "s", "b2"}));
}

TEST(StudyCells, UpsertCountsEveryWordOnceAndAgreesAcrossMaps) {
    std::vector<std::string> words = {"x", "y", "x", "x", "z", "y"};
    VocabularyCell cell("upsert", workload::vocabularyText(words, 6, false, false, 1), 6,
                        Counting::upsert);
    CheckedRun reference = cell.checkedRun(stdMap, 0);
    EXPECT_EQ(reference.checksum, 3);  // three distinct words
    // find fails and insert follows for each new word; a repeated word is one find.
    EXPECT_EQ(reference.log.size(), 3u * 2 + 3);
    for (const Kind& kind : studyKinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(firstDifference(reference, cell.checkedRun(kind, 0), nullptr), "");
        EXPECT_EQ(firstDifference(reference, cell.plainRun(kind), nullptr), "");
    }
}

TEST(StudyCells, TheNullMapReplaysTheRecordedCalls) {
    std::vector<long> log = {1, 0, failedCall, 7};
    size_t cursor = 0;
    ReplayMap map(&log, &cursor, {{"a", 1}});
    EXPECT_TRUE(map.contains("q"));
    map.insert("q", 1);
    EXPECT_THROW(map.find("r"), std::runtime_error);
    EXPECT_EQ(map.find("s"), 7);
    EXPECT_THROW(map.find("t"), std::logic_error);  // more calls than recorded
    std::unique_ptr<Queue<Pair<std::string, int>>> inOrder(map.getInOrder());
    EXPECT_EQ(inOrder->dequeue().first, "a");
}

TEST(StudyCells, NullRunsOfTextCellsFollowTheRecordToItsEnd) {
    // A null run that made other calls than the record would throw (more calls than recorded)
    // or leave the record unfinished; both cells run it over std::map's own record.
    ComparisonCell comparison("c", workload::documentsWithSharedFraction(3, 400, 0.2, 2), 400);
    VocabularyCell vocabulary("v", workload::vocabularyText({"a", "b", "a"}, 3, false, false, 1),
                              3);
    for (const Cell* cell : std::vector<const Cell*>{&comparison, &vocabulary}) {
        CheckedRun reference = cell->checkedRun(stdMap, 0);
        Stopwatch watch;
        EXPECT_NO_THROW(cell->nullRun(reference, watch));
        reference.log.pop_back();
        EXPECT_THROW(cell->nullRun(reference, watch), std::logic_error);
    }
}

TEST(StudyRounds, AChildRoundWorksOnACopyThatVanishesWithIt) {
    std::map<int, int> built = {{1, 1}, {2, 2}};
    for (int round = 0; round < 2; ++round) {
        std::vector<TimedPhase> phases;
        std::string error;
        ASSERT_TRUE(roundInChild(
            [&](const std::function<void(const TimedPhase&)>& report) {
                built[10 + round] = 0;  // the child's change, to its own copy
                report({0, 0.5, static_cast<long>(built.size())});
                report({7, 1.5, built.at(2)});
            },
            phases, error))
            << error;
        ASSERT_EQ(phases.size(), 2u);
        EXPECT_EQ(phases[0].kind, 0u);
        EXPECT_EQ(phases[0].checksum, 3);  // each round starts from the two entries built
        EXPECT_EQ(phases[1].kind, 7u);
        EXPECT_EQ(phases[1].seconds, 1.5);
        EXPECT_EQ(phases[1].checksum, 2);
    }
    EXPECT_EQ(built.size(), 2u);
}

TEST(StudyRounds, AChildThatFailsOrDiesIsReportedSo) {
    std::vector<TimedPhase> phases;
    std::string error;
    EXPECT_FALSE(roundInChild(
        [](const std::function<void(const TimedPhase&)>&) { throw std::runtime_error("no"); },
        phases, error));
    EXPECT_EQ(error, "a round's child process failed");
    EXPECT_FALSE(roundInChild(
        [](const std::function<void(const TimedPhase&)>& report) {
            report({0, 0, 0});
            std::raise(SIGKILL);
        },
        phases, error));
    EXPECT_EQ(error, "a round's child process ended by signal 9");
}

TEST(StudyRounds, RoundsInChildrenOfOneBuildGiveTheTimedRunsChecksums) {
    // Built once and timed in children, as at the study's largest sizes, a splaying map (which
    // changes as it is read) and std::map give the checksums of runs built anew.
    IntCell cell(workload::uniformHits(2000, 3), 2000);
    for (const Kind& kind : {treeKind<SplayTree>("SplayTree"), stdMap}) {
        SCOPED_TRACE(kind.name);
        Stopwatch watch;
        const long expected = cell.timedRun(kind, watch);
        std::unique_ptr<Cell::Prepared> built = cell.prepare(kind, nullptr);
        for (int round = 0; round < 3; ++round) {
            std::vector<TimedPhase> phases;
            std::string error;
            ASSERT_TRUE(roundInChild(
                [&](const std::function<void(const TimedPhase&)>& report) {
                    Stopwatch inChild;
                    long checksum = cell.timePrepared(*built, inChild);
                    report({0, inChild.elapsed(), checksum});
                },
                phases, error))
                << error;
            ASSERT_EQ(phases.size(), 1u);
            EXPECT_EQ(phases[0].checksum, expected);
            EXPECT_GT(phases[0].seconds, 0);
        }
    }
}

TEST(StudyRounds, CellsShareBuiltMapsOnlyWhenTheyBuildTheSameKeysInTheSameOrder) {
    using namespace workload;
    IntCell zipf(zipfHits(500, 0.8, 1), 500), steeper(zipfHits(500, 1.2, 1), 500),
        hits(uniformHits(500, 1), 500), inKeyOrder(sequentialPasses(500, 1, true), 500),
        larger(zipfHits(600, 0.8, 1), 600), otherSeed(zipfHits(500, 0.8, 2), 500);
    VocabularyCell words("w", vocabularyText({"a", "b"}, 2, false, false, 1), 2);
    EXPECT_TRUE(zipf.preparesAsDoes(steeper));
    EXPECT_TRUE(zipf.preparesAsDoes(hits));
    for (const Cell* other : std::vector<const Cell*>{&inKeyOrder, &larger, &otherSeed, &words})
        EXPECT_FALSE(zipf.preparesAsDoes(*other));
    EXPECT_FALSE(words.preparesAsDoes(words));  // a text cell's timed phase is all it does
}

TEST(StudyRounds, APlainRunGoneOnFromTheBuiltMapIsThePlainRun) {
    // At the largest sizes the plain keys' check goes on from the map built for the rounds
    // (its build phase logged by prepare): it must give what plainRun gives, and catch what
    // plainRun catches.
    IntCell cell(workload::uniformHits(300, 4), 300);
    CheckedRun reference = cell.checkedRun(stdMap, 0);
    for (const Kind& kind : {treeKind<SplayTree>("SplayTree"), peerKind<ForgetfulMap>("forgets")}) {
        SCOPED_TRACE(kind.name);
        CheckedRun afresh = cell.plainRun(kind), goneOn;
        std::unique_ptr<Cell::Prepared> built = cell.prepare(kind, &goneOn.log);
        goneOn.buildCalls = goneOn.log.size();
        ASSERT_TRUE(cell.plainRunGoesOn());
        cell.plainRunOfPrepared(*built, goneOn);
        EXPECT_EQ(goneOn.log, afresh.log);
        EXPECT_EQ(goneOn.contents, afresh.contents);
        EXPECT_EQ(goneOn.checksum, afresh.checksum);
        auto describe = [&cell](size_t i) { return cell.describeCall(i); };
        EXPECT_EQ(firstDifference(reference, goneOn, describe).empty(), kind.name == "SplayTree");
    }
}

TEST(StudyStats, MedianAndQuantiles) {
    EXPECT_EQ(stats::median({3, 1, 2}), 2);
    EXPECT_EQ(stats::median({4, 1, 2, 3}), 2.5);
    EXPECT_TRUE(std::isnan(stats::median({})));
    EXPECT_DOUBLE_EQ(stats::quantile({0, 10}, 0.25), 2.5);
}

TEST(StudyStats, IntervalsCoverTheMedianAndWidenWithSpread) {
    stats::Grouped tight = {{1.10, 1.11, 1.09, 1.10, 1.12}, {1.10, 1.08, 1.11, 1.10, 1.09}};
    stats::Grouped wide = {{0.6, 1.6, 0.9, 1.4, 1.1}, {0.7, 1.5, 1.0, 1.3, 0.8}};
    stats::Estimate t = stats::medianWithInterval(tight, 1), w = stats::medianWithInterval(wide, 1);
    EXPECT_LE(t.low, t.value);
    EXPECT_GE(t.high, t.value);
    EXPECT_FALSE(t.containsOne());
    EXPECT_TRUE(w.containsOne());
    EXPECT_GT(w.high - w.low, 5 * (t.high - t.low));
}

TEST(StudyStats, AProcessApartFromTheOthersWidensTheInterval) {
    // Rounds agree within each process, but one process sits far from the rest: resampling
    // processes must show it, resampling rounds alone would not.
    stats::Grouped samples = {{1.0, 1.0, 1.0}, {1.0, 1.0, 1.0}, {2.0, 2.0, 2.0}};
    stats::Estimate e = stats::medianWithInterval(samples, 3);
    EXPECT_EQ(e.value, 1.0);
    EXPECT_EQ(e.high, 2.0);
}

TEST(StudyStats, RatioOfMediansOfTwoBuilds) {
    stats::Grouped off = {{2.0, 2.1, 1.9}, {2.0, 2.0, 2.1}};
    stats::Grouped on = {{1.0, 1.05, 0.95}, {1.0, 1.0, 1.0}};
    stats::Estimate e = stats::ratioOfMedians(off, on, 2);
    EXPECT_DOUBLE_EQ(e.value, 2.0);
    EXPECT_GT(e.low, 1.7);
    EXPECT_LT(e.high, 2.3);
}

}  // namespace
