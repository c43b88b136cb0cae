#include "studySplaySweep.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "corpusGenerator.h"
#include "studyCells.h"
#include "studyKinds.h"

namespace {

const std::uint64_t seed = 20270102;

// A map of this library whose rule takes a parameter at construction.
template <template <typename...> class Tree, typename Parameter>
Kind parameterised(const std::string& name, Parameter parameter) {
    return {name,
            [=] { return new Tree<int, int>(parameter); },
            [=] { return new Tree<CountedInt, int>(parameter); },
            [=] { return new Tree<std::string, int>(parameter); },
            [=] { return new Tree<CountedText, int>(parameter); },
            true};
}

// Intermittent splaying every 2 to 64 accesses, conditional splaying below depth bounds of 4 to
// 64, randomized splaying with probabilities 1/2 to 1/64; the full rules and the AVL tree.
std::vector<Kind> sweptKinds() {
    std::vector<Kind> kinds = {treeKind<AVLTree>("AVLTree"),
                               treeKind<BottomUpSplayTree>("BottomUpSplayTree"),
                               treeKind<TopDownSplayTree>("TopDownSplayTree")};
    for (int interval : {2, 4, 8, 16, 32, 64})
        kinds.push_back(parameterised<IntermittentSplayTree>(
            "IntermittentSplayTree(" + std::to_string(interval) + ")", interval));
    for (int depth : {4, 8, 16, 32, 64})
        kinds.push_back(parameterised<ConditionalSplayTree>(
            "ConditionalSplayTree(" + std::to_string(depth) + ")", depth));
    for (int inverse : {2, 4, 8, 16, 32, 64})
        kinds.push_back(parameterised<RandomizedSplayTree>(
            "RandomizedSplayTree(1/" + std::to_string(inverse) + ")", 1.0 / inverse));
    return kinds;
}

// The generated text's first `words` words, one a line.
std::string generatedText(long words) {
    corpus::Random random(seed);
    const std::vector<std::string> vocabulary = corpus::makeVocabulary(200000, random);
    const corpus::ZipfWords zipf(vocabulary);
    std::string text;
    for (const std::string& word : corpus::sentences(static_cast<int>(words), zipf, random)) {
        text += word;
        text += '\n';
    }
    return text;
}

// Ends the program with status 1 when a map's count of the text is not std::map's.
void checkCount(const Kind& kind, long counted, long n, long expected) {
    if (counted == expected) return;
    std::fprintf(stderr, "treelab: %s counted %ld distinct words of %ld, std::map %ld\n",
                 kind.name.c_str(), counted, n, expected);
    std::exit(1);
}

// The rules' counts in the counting build (built with TWINSCAN_COUNT_RESTRUCTURING): each map
// counts the text once with counting keys, and its comparisons, rotations and link writes per
// word and its final height go to counts.tsv (build splay-sweep), so that the sweep's times can be
// read beside what each rule does. Nothing is timed: the counters cost time.
void countSplaySweep(long n, const VocabularyCell& cell, const std::vector<Kind>& kinds,
                     table::Writer<table::Counts>& counts) {
    using table::Counts;
    using table::figure;
    const long expected = cell.checkedRun(peerKind<StdMapOf>("std::map"), LONG_MAX).checksum;
    for (const Kind& kind : kinds) {
        const CheckedRun run = cell.checkedRun(kind, LONG_MAX);
        checkCount(kind, run.checksum, n, expected);
        const double words = static_cast<double>(n);
        table::Row<Counts> row;
        row[Counts::build] = splaySweepBuild;
        row[Counts::family] = std::to_string(splaySweepFamily);
        row[Counts::workload] = cell.workload();
        row[Counts::n] = std::to_string(n);
        row[Counts::map] = kind.name;
        row[Counts::status] = "ok";
        row[Counts::stopped_after] = "-";
        row[Counts::calls] = std::to_string(run.operations);
        row[Counts::comparisons_per_call] = figure(run.comparisons / words, "%.3f");
        row[Counts::height] = std::to_string(run.height);
        row[Counts::found] = "-";
        row[Counts::rotations_per_call] = figure(static_cast<double>(run.rotations) / words, "%.3f");
        row[Counts::link_writes_per_call] =
            figure(static_cast<double>(run.linkWrites) / words, "%.3f");
        row[Counts::checksum] = std::to_string(run.checksum);
        counts.write(row);
    }
}

// Times every map of the sweep on one cell, `rounds` rounds, the maps in a new random order each;
// every map's count checked against std::map's.
void timeSplaySweep(const Options& options, long n, const VocabularyCell& cell,
                    const std::vector<Kind>& kinds, corpus::Random& order,
                    table::Writer<table::Rounds>& rounds) {
    Stopwatch unused;
    const long expected = cell.timedRun(peerKind<StdMapOf>("std::map"), unused);
    std::vector<size_t> turn(kinds.size());
    for (size_t k = 0; k < kinds.size(); ++k) turn[k] = k;
    for (int round = 0; round < options.rounds; ++round) {
        for (size_t i = turn.size(); i > 1; --i) std::swap(turn[i - 1], turn[order.below(i)]);
        for (size_t k : turn) {
            Stopwatch watch;
            checkCount(kinds[k], cell.timedRun(kinds[k], watch), n, expected);
            table::Row<table::Rounds> row;
            row[table::Rounds::build] = splaySweepBuild;
            row[table::Rounds::process] = std::to_string(options.process);
            row[table::Rounds::family] = std::to_string(splaySweepFamily);
            row[table::Rounds::workload] = cell.workload();
            row[table::Rounds::n] = std::to_string(n);
            row[table::Rounds::map] = kinds[k].name;
            row[table::Rounds::round] = std::to_string(round);
            row[table::Rounds::seconds] = table::figure(watch.elapsed(), "%.9f");
            row[table::Rounds::calls] = std::to_string(n);
            rounds.write(row);
        }
    }
}

}  // namespace

void runSplaySweep(const Options& options, table::OutputFile& roundsFile,
                   table::OutputFile& countsFile) {
    table::Writer<table::Rounds> rounds(roundsFile);
    table::Writer<table::Counts> counts(countsFile);
    const std::vector<Kind> kinds = sweptKinds();
    std::vector<long> sizes = {10000, 100000, 1000000, 10000000};
    if (options.mode == Options::quick) sizes = {10000, 100000};
    if (options.mode == Options::check) sizes = {1000};
    // twinscan's counting (contains, then find and update: three searches of a word seen before,
    // the last two at the top once a full splay has lifted it there) and an upsert of one search
    // per word (find, and insert what it misses), as a vocabulary is usually accumulated.
    const std::pair<const char*, Counting> countings[] = {
        {splaySweepWorkload, Counting::twinscan}, {splaySweepUpsertWorkload, Counting::upsert}};
    corpus::Random order(seed + static_cast<std::uint64_t>(options.process));
    for (long n : sizes) {
        if ((options.largest > 0 && n > options.largest) || n < options.smallest) continue;
        std::fprintf(stderr, "treelab splay sweep/%d: %ld words\n", options.process, n);
        const std::string text = generatedText(n);
        for (const auto& [workload, counting] : countings) {
            if (!options.workloads.empty() && !options.workloads.count(workload)) continue;
            const VocabularyCell cell(workload, text, n, counting);
            if (twinscan::detail::countsRestructuring)
                countSplaySweep(n, cell, kinds, counts);
            else
                timeSplaySweep(options, n, cell, kinds, order, rounds);
        }
        countsFile.flush();
        roundsFile.flush();
    }
}
