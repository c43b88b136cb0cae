#include "studySplaySweep.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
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

}  // namespace

void runSplaySweep(const Options& options, table::OutputFile& roundsFile) {
    table::Writer<table::Rounds> rounds(roundsFile);
    const std::vector<Kind> kinds = sweptKinds();
    std::vector<long> sizes = {10000, 100000, 1000000, 10000000};
    if (options.mode == Options::quick) sizes = {10000, 100000};
    if (options.mode == Options::check) sizes = {1000};
    corpus::Random order(seed + static_cast<std::uint64_t>(options.process));
    for (long n : sizes) {
        if ((options.largest > 0 && n > options.largest) || n < options.smallest) continue;
        std::fprintf(stderr, "treelab splay sweep/%d: %ld words\n", options.process, n);
        const VocabularyCell cell(splaySweepWorkload, generatedText(n), n);
        Stopwatch unused;
        const long expected = cell.timedRun(peerKind<StdMapOf>("std::map"), unused);
        std::vector<size_t> turn(kinds.size());
        for (size_t k = 0; k < kinds.size(); ++k) turn[k] = k;
        for (int round = 0; round < options.rounds; ++round) {
            for (size_t i = turn.size(); i > 1; --i) std::swap(turn[i - 1], turn[order.below(i)]);
            for (size_t k : turn) {
                Stopwatch watch;
                const long counted = cell.timedRun(kinds[k], watch);
                if (counted != expected) {
                    std::fprintf(stderr,
                                 "treelab: %s counted %ld distinct words of %ld, std::map %ld\n",
                                 kinds[k].name.c_str(), counted, n, expected);
                    std::exit(1);
                }
                table::Row<table::Rounds> row;
                row[table::Rounds::build] = splaySweepBuild;
                row[table::Rounds::process] = std::to_string(options.process);
                row[table::Rounds::family] = std::to_string(splaySweepFamily);
                row[table::Rounds::workload] = splaySweepWorkload;
                row[table::Rounds::n] = std::to_string(n);
                row[table::Rounds::map] = kinds[k].name;
                row[table::Rounds::round] = std::to_string(round);
                row[table::Rounds::seconds] = table::figure(watch.elapsed(), "%.9f");
                row[table::Rounds::calls] = std::to_string(n);
                rounds.write(row);
            }
        }
        roundsFile.flush();
    }
}
