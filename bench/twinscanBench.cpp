// The twinscan workload for every kind of ordered map, on several corpora, with Google Benchmark.
//
// Each kind (this library's maps, its drop-in std::maps, the peers) sits behind the same
// BST<std::string, int> interface and runs twinscan's own operations (programs/twinscan.h): the
// load phase counts the phrases of every document in a new map (the word window, the phrase rebuilt
// per word, contains then find and update or insert); the compare phase compares every document
// with every other in twinscan's cyclic order (the in-order walk of one map, lookups in the other).
// Two limit rows show what the phases cost without an ordered map: counting into a hash map, and
// comparing sorted vectors by a merge.
//
// Before timing anything, every kind's results are checked against std::map's: the phrase counts
// and the sum of all overlaps must be equal, so a fast wrong map cannot win.
//
// After Google Benchmark's own report, a table gives each kind's median processor time per phase
// and corpus, and its ratio to std::map. Pass --benchmark_out=FILE --benchmark_out_format=json
// for the JSON that scripts/plot draws.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "corpusGenerator.h"
#include "mapAdapters.h"
#include "mapList.h"
#include "searchDepths.h"
#include "twinscan.h"

namespace {

const int phraseSize = 3;

struct Corpus {
    std::string name;
    std::vector<std::string> texts;  // each document's text
};

struct Kind {
    std::string name;
    std::function<TextMap*()> make;
};

// The hybrid's intervals here, each with a limit of 40.
const int hybridIntervals[] = {1, 101, 251};

std::string hybridLabel(const char* name, int maxCount) {
    return std::string(name) + "(" + std::to_string(maxCount) + ",40)";
}

// Every map of the project's list (support/mapList.h), each with its default parameters but the
// hybrid, which runs with a limit of 40 and three intervals instead; then the drop-in std::maps of
// the same rules and settings (support/mapAdapters.h); then the peers.
std::vector<Kind> kinds() {
    std::vector<Kind> all;
    mapList::forEachMap([&all](auto kind, const char*, const char* label) {
        using Map = typename decltype(kind)::template Of<std::string, int>;
        if constexpr (mapList::isKind<decltype(kind), SPLAVL>) {
            for (int maxCount : hybridIntervals)
                all.push_back({hybridLabel("SPLAVL", maxCount),
                               [maxCount] { return new Map(maxCount, 40); }});
        } else {
            all.push_back({label, [] { return new Map(); }});
        }
    });
    forEachDropInMap([&all](auto kind, const char* label) {
        using DropIn = decltype(kind);
        using Map = typename DropIn::template Of<std::string>;
        if constexpr (std::is_same_v<DropIn, StandardKind<twinscan::splavl_map>>) {
            for (int maxCount : hybridIntervals)
                all.push_back({hybridLabel("splavl_map", maxCount), [maxCount] {
                                   return new Map(twinscan::splavl_tuning{maxCount, 40});
                               }});
        } else {
            all.push_back({label, [] { return new Map(); }});
        }
    });
    std::vector<Kind> peers = {
        {"std::map", [] { return new StdMapAdapter(); }},
#ifdef TWINSCAN_HAVE_BOOST
        {"boost::container::map<avl>", [] { return new BoostAvlMapOf<std::string>(); }},
        {"boost::container::map<splay>", [] { return new BoostSplayMapOf<std::string>(); }},
        {"boost::avl_set", [] { return new BoostAvlSetAdapter(); }},
        {"boost::splay_set", [] { return new BoostSplaySetAdapter(); }},
#endif
#ifdef TWINSCAN_HAVE_ABSL
        {"absl::btree_map", [] { return new AbslBtreeAdapter(); }},
#endif
    };
    all.insert(all.end(), peers.begin(), peers.end());
    return all;
}

// The corpora: the README's sample; the same documents with their words sorted, so that phrases
// arrive in ascending order and the splay-based maps degenerate into paths; a high-locality one
// of few distinct phrases, repeated; and real text, the licences under /usr/share/common-licenses
// when that folder exists.
std::vector<Corpus> corpora() {
    std::vector<Corpus> all;
    corpus::Shape sampleShape;
    sampleShape.docs = 30;
    sampleShape.words = 2500;
    std::vector<std::vector<std::string>> sample = corpus::generate(sampleShape);

    Corpus generated{"sample", {}}, sorted{"sorted", {}}, local{"locality", {}};
    for (auto words : sample) {
        generated.texts.push_back(corpus::asText(words));
        std::sort(words.begin(), words.end());
        sorted.texts.push_back(corpus::asText(words));
    }
    corpus::Random random(7);
    std::vector<std::string> lines;  // a small song book: 12 lines of 6 words from 40
    for (int line = 0; line < 12; ++line) {
        std::string text;
        for (int w = 0; w < 6; ++w) text += "w" + std::to_string(random.below(40)) + " ";
        lines.push_back(text);
    }
    for (int doc = 0; doc < 30; ++doc) {
        std::string text;
        for (int verse = 0; verse < 400; ++verse) text += lines[random.below(4 + doc % 8)] + "\n";
        local.texts.push_back(text);
    }
    all = {generated, sorted, local};

    Corpus licences{"licences", {}};
    const std::string folder = "/usr/share/common-licenses";
    if (DIR* dir = opendir(folder.c_str())) {
        std::vector<std::string> names;
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') names.push_back(entry->d_name);
        closedir(dir);
        std::sort(names.begin(), names.end());
        for (const std::string& name : names) {
            std::ifstream file(folder + "/" + name);
            std::stringstream text;
            text << file.rdbuf();
            if (file) licences.texts.push_back(text.str());
        }
    }
    if (licences.texts.size() > 1) all.push_back(licences);
    return all;
}

List<Document>* load(const Corpus& corpus, const std::function<TextMap*()>& make) {
    List<Document>* docs = new CircularArrayList<Document>();
    for (size_t d = 0; d < corpus.texts.size(); ++d) {
        std::istringstream text(corpus.texts[d]);
        TextMap* map = make();
        countPhrases(text, map, phraseSize);
        docs->insertAtTail(Document("doc" + std::to_string(d), map));
    }
    return docs;
}

void release(List<Document>* docs) {
    cleanUp(docs);
    delete docs;
}

// What every kind must agree on: the count of every phrase, and the sum of the overlaps of every
// ordered pair of documents, compared in twinscan's order.
struct Results {
    std::vector<std::map<std::string, int>> counts;
    long overlapSum = 0;
    bool operator==(const Results& other) const {
        return counts == other.counts && overlapSum == other.overlapSum;
    }
};

Results resultsOf(const Corpus& corpus, const std::function<TextMap*()>& make) {
    Results results;
    List<Document>* docs = load(corpus, make);
    int n = docs->getSize();
    for (int i = 0; i < n; ++i) {
        Queue<Pair<std::string, int>>* inOrder = docs->get(i).second->getInOrder();
        std::map<std::string, int> counts;
        while (!inOrder->isEmpty()) {
            Pair<std::string, int> entry = inOrder->dequeue();
            counts[entry.first] = entry.second;
        }
        delete inOrder;
        results.counts.push_back(counts);
    }
    for (int i = 0; i < n; ++i)
        for (int j = 1; j < n; ++j)
            results.overlapSum += compare(docs->get(i).second, docs->get((i + j) % n).second);
    release(docs);
    return results;
}

// The hash-count limit: the same window and phrases, counted in a hash map.
void loadWithHashCounts(const Corpus& corpus,
                        std::vector<std::unordered_map<std::string, int>>& out) {
    out.clear();
    for (const std::string& document : corpus.texts) {
        std::istringstream text(document);
        std::unordered_map<std::string, int> counts;
        forEachPhrase(text, phraseSize,
                      [&counts](const std::string& phrase, bool) { ++counts[phrase]; });
        out.push_back(std::move(counts));
    }
}

// The merge limit: every ordered pair in twinscan's order, as a merge of two sorted vectors.
using SortedCounts = std::vector<std::pair<std::string, int>>;

long mergeOverlap(const SortedCounts& a, const SortedCounts& b) {
    long matches = 0;
    auto i = a.begin(), j = b.begin();
    while (i != a.end() && j != b.end()) {
        int order = i->first.compare(j->first);
        if (order < 0) {
            ++i;
        } else if (order > 0) {
            ++j;
        } else {
            matches += std::min(i->second, j->second);
            ++i, ++j;
        }
    }
    return matches;
}

long compareByMerge(const std::vector<SortedCounts>& docs) {
    long sum = 0;
    int n = static_cast<int>(docs.size());
    for (int i = 0; i < n; ++i) {
        if (docs[i].empty()) continue;
        for (int j = 1; j < n; ++j) sum += mergeOverlap(docs[i], docs[(i + j) % n]);
    }
    return sum;
}

std::vector<SortedCounts> sortedCountsOf(const Results& results) {
    std::vector<SortedCounts> docs;
    for (const auto& counts : results.counts) docs.emplace_back(counts.begin(), counts.end());
    return docs;
}

// Whether any kind gave other results than std::map; such a benchmark is skipped with an error.
bool anyWrongResults = false;

// Checks a kind's results once, before its first timed run, against std::map's on the same
// corpus (computed once per corpus). Returns whether they agree.
bool resultsAgree(const Corpus& corpus, const Kind& kind, benchmark::State& state) {
    static std::map<std::string, Results> references;
    static std::map<std::string, bool> verdicts;
    std::string key = corpus.name + "/" + kind.name;
    if (verdicts.count(key) == 0) {
        if (references.count(corpus.name) == 0)
            references[corpus.name] = resultsOf(corpus, [] { return new StdMapAdapter(); });
        verdicts[key] = resultsOf(corpus, kind.make) == references[corpus.name];
    }
    if (!verdicts[key]) {
        anyWrongResults = true;
        state.SkipWithError((kind.name + " gives other results than std::map").c_str());
    }
    return verdicts[key];
}

void registerAll(const std::vector<Corpus>& all) {
    for (const Corpus& corpus : all) {
        for (const Kind& kind : kinds()) {
            benchmark::RegisterBenchmark(("load/" + corpus.name + "/" + kind.name).c_str(),
                                         [&corpus, kind](benchmark::State& state) {
                                             if (!resultsAgree(corpus, kind, state)) return;
                                             for (auto _ : state) {
                                                 List<Document>* docs = load(corpus, kind.make);
                                                 state.PauseTiming();
                                                 release(docs);
                                                 state.ResumeTiming();
                                             }
                                         });
            benchmark::RegisterBenchmark(("compare/" + corpus.name + "/" + kind.name).c_str(),
                                         [&corpus, kind](benchmark::State& state) {
                                             if (!resultsAgree(corpus, kind, state)) return;
                                             for (auto _ : state) {
                                                 state.PauseTiming();
                                                 List<Document>* docs = load(corpus, kind.make);
                                                 state.ResumeTiming();
                                                 bestCompare(docs);
                                                 state.PauseTiming();
                                                 release(docs);
                                                 state.ResumeTiming();
                                             }
                                         });
        }
        // The limit rows, checked against std::map's results too.
        Kind hashCount{"hash-count limit", nullptr};
        benchmark::RegisterBenchmark(
            ("load/" + corpus.name + "/" + hashCount.name).c_str(),
            [&corpus](benchmark::State& state) {
                std::vector<std::unordered_map<std::string, int>> counts;
                loadWithHashCounts(corpus, counts);
                Results reference = resultsOf(corpus, [] { return new StdMapAdapter(); });
                for (size_t d = 0; d < counts.size(); ++d) {
                    std::map<std::string, int> sorted(counts[d].begin(), counts[d].end());
                    if (sorted != reference.counts[d]) {
                        anyWrongResults = true;
                        state.SkipWithError("the hash counts differ from std::map's");
                        return;
                    }
                }
                for (auto _ : state) {
                    // As for the maps, freeing the previous counts is not part of loading.
                    state.PauseTiming();
                    counts.clear();
                    state.ResumeTiming();
                    loadWithHashCounts(corpus, counts);
                }
            });
        benchmark::RegisterBenchmark(
            ("compare/" + corpus.name + "/sorted-merge limit").c_str(),
            [&corpus](benchmark::State& state) {
                Results reference = resultsOf(corpus, [] { return new StdMapAdapter(); });
                std::vector<SortedCounts> sortedDocs = sortedCountsOf(reference);
                if (compareByMerge(sortedDocs) != reference.overlapSum) {
                    anyWrongResults = true;
                    state.SkipWithError("the merge overlaps differ from std::map's");
                    return;
                }
                for (auto _ : state) benchmark::DoNotOptimize(compareByMerge(sortedDocs));
            });
    }
}

// Keeps the median processor time of every benchmark, for the ratio table.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, so that a saved report reads cleanly.
    MedianCollector() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    std::map<std::string, double> medians;  // by name without the aggregate suffix, in ms

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (median || single) medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printRatioTable(const MedianCollector& collector, const std::vector<Corpus>& all) {
    std::printf("\nMedian processor time per phase, in ms, and the ratio to std::map\n");
    for (const char* phase : {"load", "compare"}) {
        std::printf("\n%-30s", phase);
        for (const Corpus& corpus : all) std::printf(" %20s", corpus.name.c_str());
        // (A corpus left out by --benchmark_filter shows as "-".)
        std::printf("\n");
        std::vector<std::string> rows;
        for (const Kind& kind : kinds()) rows.push_back(kind.name);
        rows.push_back(std::string(phase) == "load" ? "hash-count limit" : "sorted-merge limit");
        for (const std::string& row : rows) {
            std::printf("%-30s", row.c_str());
            for (const Corpus& corpus : all) {
                std::string prefix = std::string(phase) + "/" + corpus.name + "/";
                auto time = collector.medians.find(prefix + row);
                auto base = collector.medians.find(prefix + "std::map");
                if (time == collector.medians.end() || base == collector.medians.end()) {
                    std::printf(" %20s", "-");
                    continue;
                }
                char cell[32];
                std::snprintf(cell, sizeof cell, "%.2f (%.2fx)", time->second,
                              time->second / base->second);
                std::printf(" %20s", cell);
            }
            std::printf("\n");
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    // --search-depths: also count how deep the compare phase's searches go (slow: a full pass per
    // kind).
    bool searchDepths = false;
    std::vector<char*> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--search-depths")
            searchDepths = true;
        else
            arguments.push_back(argv[i]);
    }
    // Medians of three repetitions unless the command line says otherwise.
    std::string repetitions = "--benchmark_repetitions=3",
                aggregates = "--benchmark_report_aggregates_only=true",
                unit = "--benchmark_time_unit=ms";
    bool hasRepetitions = false;
    for (char* argument : arguments)
        hasRepetitions |= std::string(argument).rfind("--benchmark_repetitions", 0) == 0;
    if (!hasRepetitions) arguments.push_back(repetitions.data());
    arguments.push_back(aggregates.data());
    arguments.push_back(unit.data());
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;

    std::vector<Corpus> all = corpora();
    registerAll(all);
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    printRatioTable(collector, all);
    if (searchDepths) printSearchDepths(all[0].texts, phraseSize);
    benchmark::Shutdown();
    if (anyWrongResults)
        std::cerr << "twinscan_bench: some kind gave wrong results (see above)" << std::endl;
    return anyWrongResults ? 1 : 0;
}
