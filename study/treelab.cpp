// treelab: when do self-adjusting trees pay off? Families of workloads over every kind of map,
// each cell checked call by call against std::map before it is timed.
//
//   treelab [--quick | --check] [--million] [--out DIR] [--repetitions R]
//
// Families: 1 uniform hits and misses; 2 skewed hits (Zipf); 3 a drifting hot set; 4 runs of
// repeated lookups; 5 sequential passes; 6 sorted insertion then misses; 7 a dynamic mix of
// insertions, removals and lookups; 8 vocabulary accumulation over the system's licence and
// copyright texts; 9 twinscan's comparison phase on documents with a controlled shared fraction.
// Then the hybrid's two settings swept on one workload of each family at one size, and the
// memory that each map takes per entry.
//
// Every cell is first run with counting keys on every map and compared with std::map's run (the
// result of every call, the final contents); a difference ends the study with status 1, naming
// the map, the workload and the first differing call. A map whose run needs more than
// 30 log2(n) key comparisons per call is stopped and shown as "stopped" (and so at every larger
// size): its rules make that size impractical. The kinds are then timed in a new random order
// each round, `repetitions` rounds (processor time of the timed phase only; the median is kept).
//
// Output: tables on standard output; cells.tsv, sweep.tsv and memory.tsv (tab-separated) in DIR
// (build/study); progress on standard error. The integer families run at 10^3, 10^4 and 10^5
// entries; --million adds 10^6, where every call of these maps waits on main memory (over half an
// hour more). --quick runs the two smallest sizes; --check runs the smallest size of every family,
// the sweep included, without timing anything (the CI test).


#include <sys/stat.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "heapCounter.h"
#include "studyCells.h"
#include "studyKinds.h"
#include "textWorkloads.h"
#include "workloads.h"

namespace {

struct Options {
    enum Mode { full, quick, check } mode = full;
    std::string out = "build/study";
    int repetitions = 3;
    bool million = false;  // the integer families at 10^6 entries too
};

const uint64_t seed = 20261220;

// One family: its sizes in full and its cells at a size.
struct Family {
    int number;
    std::string title;
    std::string sizeName;  // what n counts
    std::vector<long> sizes;
    long sweepSize;
    std::string sweepWorkload;  // the one the hybrid's settings are swept on
    std::function<std::vector<std::unique_ptr<Cell>>(long n)> cells;
};

template <typename... Workloads>
std::vector<std::unique_ptr<Cell>> intCells(long n, Workloads... workloads) {
    std::vector<std::unique_ptr<Cell>> cells;
    (cells.push_back(std::make_unique<IntCell>(workloads, n)), ...);
    return cells;
}

const std::vector<std::string>& systemWords() {
    static const std::vector<std::string> words = workload::systemTextWords();
    return words;
}

std::vector<Family> families(const Options& options) {
    using namespace workload;
    std::vector<long> powers = {1000, 10000, 100000};
    if (options.million) powers.push_back(1000000);
    std::vector<Family> all = {
        {1, "uniform lookups", "entries", powers, 100000, "uniform hits",
         [](long n) { return intCells(n, uniformHits(n, seed), uniformMisses(n, seed)); }},
        {2, "skewed hits", "entries", powers, 100000, "zipf 1.0",
         [](long n) {
             return intCells(n, zipfHits(n, 0.8, seed), zipfHits(n, 1.0, seed),
                             zipfHits(n, 1.2, seed));
         }},
        {3, "a drifting hot set", "entries", powers, 100000, "hot set 64",
         [](long n) {
             return intCells(n, driftingHotSet(n, 64, seed), driftingHotSet(n, 1024, seed));
         }},
        {4, "runs of one key", "entries", powers, 100000, "runs of 4",
         [](long n) {
             return intCells(n, repeatedRuns(n, 2, seed), repeatedRuns(n, 4, seed),
                             repeatedRuns(n, 8, seed));
         }},
        {5, "sequential passes", "entries", powers, 100000, "sequential passes",
         [](long n) { return intCells(n, sequentialPasses(n, seed)); }},
        {6, "sorted insertion", "entries", powers, 100000, "sorted then misses",
         [](long n) { return intCells(n, sortedThenMisses(n, seed)); }},
        {7, "a dynamic mix", "entries", powers, 100000, "mix of rising keys",
         [](long n) { return intCells(n, dynamicMix(n, false, seed), dynamicMix(n, true, seed)); }},
        {8,
         "vocabulary of the system's texts",
         "words read",
         {1000, 10000, 100000, 1000000},
         100000,
         "words in text order",
         [](long n) {
             std::vector<std::unique_ptr<Cell>> cells;
             long read = std::min<long>(n, static_cast<long>(systemWords().size()));
             for (bool pairs : {false, true})
                 for (bool shuffled : {false, true})
                     cells.push_back(std::make_unique<VocabularyCell>(
                         std::string(pairs ? "two-word phrases" : "words") +
                             (shuffled ? " shuffled" : " in text order"),
                         vocabularyText(systemWords(), read, pairs, shuffled, seed), read));
             return cells;
         }},
        {9,
         "twinscan's comparison of 4 documents",
         "words per document",
         {1000, 4000, 16000, 64000},
         16000,
         "shared 0.2",
         [](long n) {
             std::vector<std::unique_ptr<Cell>> cells;
             for (double shared : {0.01, 0.05, 0.2, 0.5}) {
                 char name[32];
                 std::snprintf(name, sizeof name, "shared %g", shared);
                 cells.push_back(std::make_unique<ComparisonCell>(
                     name, documentsWithSharedFraction(4, static_cast<int>(n), shared, seed), n));
             }
             return cells;
         }},
    };
    return all;
}

std::vector<Kind> mainKinds() {
    std::vector<Kind> kinds = {
        treeKind<AVLTree>("AVLTree"),
        treeKind<SplayTree>("SplayTree"),
        hybridKind(1, 1),
        hybridKind(101, 40),
        peerKind<StdMapOf>("std::map"),
#ifdef TWINSCAN_HAVE_BOOST
        peerKind<BoostAvlSetOf>("boost::avl_set"),
        peerKind<BoostSplaySetOf>("boost::splay_set"),
#endif
#ifdef TWINSCAN_HAVE_ABSL
        peerKind<AbslBtreeOf>("absl::btree_map"),
#endif
    };
    return kinds;
}

const std::vector<int> sweepCounts = {1, 4, 16, 64, 256, 1024};
const std::vector<int> sweepRatios = {2, 3, 4, 6, 10, 40};

std::vector<Kind> sweepKinds() {
    std::vector<Kind> kinds = {treeKind<AVLTree>("AVLTree"), treeKind<SplayTree>("SplayTree")};
    for (int maxCount : sweepCounts)
        for (int maxRatio : sweepRatios) kinds.push_back(hybridKind(maxCount, maxRatio));
    return kinds;
}

// What the study found for one kind in one cell.
struct Measure {
    std::string status = "ok";  // ok, or stopped (over the comparison limit)
    double nsPerCall = NAN;
    double comparisonsPerCall = NAN;
    int height = 0;
    double foundFraction = NAN;
};

using Stopped = std::set<std::pair<std::string, std::string>>;  // (workload, kind)

// A line on standard error with the processor time so far, so that a long run shows how far it is.
template <typename... Arguments>
void progress(const char* format, Arguments... arguments) {
    static const double begun = processorSeconds();
    std::fprintf(stderr, "treelab [%5.0f s]: ", processorSeconds() - begun);
    std::fprintf(stderr, format, arguments...);
    std::fprintf(stderr, "\n");
}

[[noreturn]] void failCell(const Cell& cell, const std::string& kind, const std::string& why) {
    std::fprintf(stderr, "treelab: %s differs from std::map on \"%s\", n = %ld: %s\n", kind.c_str(),
                 cell.workload().c_str(), cell.size(), why.c_str());
    std::exit(1);
}

// Checks every kind on the cell against std::map, then (unless only checking) times the kinds
// that passed, interleaved.
std::vector<Measure> runCell(const Cell& cell, const std::vector<Kind>& kinds,
                             const Options& options, Stopped& stopped) {
    std::vector<Measure> measures(kinds.size());
    std::vector<CheckedRun> checked(kinds.size());
    CheckedRun reference = cell.checkedRun(peerKind<StdMapOf>("std::map"), 0);
    const long limit = comparisonLimit(cell);
    std::vector<size_t> timed;
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (stopped.count({cell.workload(), kinds[k].name})) {
            measures[k].status = "stopped";
            continue;
        }
        try {
            checked[k] = kinds[k].name == "std::map" ? reference : cell.checkedRun(kinds[k], limit);
        } catch (const ComparisonLimitReached&) {
            stopped.insert({cell.workload(), kinds[k].name});
            measures[k].status = "stopped";
            continue;
        }
        std::string difference = firstDifference(
            reference, checked[k], [&cell](size_t i) { return cell.describeCall(i); });
        if (!difference.empty()) failCell(cell, kinds[k].name, difference);
        const CheckedRun& run = checked[k];
        measures[k].comparisonsPerCall = static_cast<double>(run.comparisons) /
                                         static_cast<double>(std::max(1L, run.operations));
        measures[k].height = run.height;
        measures[k].foundFraction =
            static_cast<double>(run.found) / static_cast<double>(std::max(1L, run.searches));
        timed.push_back(k);
    }
    if (options.mode == Options::check) return measures;

    // The kinds in a new random order each time round, so that a burst of load from elsewhere
    // on the machine falls on different kinds each time and the median leaves it out.
    std::vector<std::vector<double>> seconds(kinds.size());
    corpus::Random shuffler(seed);
    for (int repetition = 0; repetition < options.repetitions; ++repetition) {
        for (size_t t = timed.size(); t > 1; --t) std::swap(timed[t - 1], timed[shuffler.below(t)]);
        for (size_t k : timed) {
            Stopwatch watch;
            if (cell.timedRun(kinds[k], watch) != checked[k].checksum)
                failCell(cell, kinds[k].name, "its timed run gave another checksum");
            seconds[k].push_back(watch.elapsed());
        }
    }
    for (size_t k : timed)
        measures[k].nsPerCall =
            1e9 * median(seconds[k]) / static_cast<double>(std::max(1L, checked[k].operations));
    return measures;
}

// Creates a directory and every missing one above it.
bool makeDirectories(const std::string& path) {
    for (size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/') continue;
        if (mkdir(path.substr(0, end).c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

FILE* openOutput(const Options& options, const std::string& name) {
    std::string path = options.out + "/" + name;
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        std::fprintf(stderr, "treelab: cannot write %s: %s\n", path.c_str(), std::strerror(errno));
        std::exit(1);
    }
    return file;
}

void closeOutput(FILE* file, const std::string& name) {
    if (std::fclose(file) != 0) {
        std::fprintf(stderr, "treelab: could not write %s\n", name.c_str());
        std::exit(1);
    }
}

std::string figure(double value, const char* format) {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Per workload of a family: a row per map, and per size the time per call with its ratio to
// AVLTree, the key comparisons per call and the final height.
void printWorkload(const std::string& workload, const std::vector<long>& sizes,
                   const std::vector<Kind>& kinds,
                   const std::map<long, std::vector<Measure>>& bySize) {
    std::printf("\n%s: ns per call (ratio to AVLTree) comparisons per call, final height\n",
                workload.c_str());
    std::printf("%-17s", "map");
    for (long n : sizes) std::printf(" %31s", ("n = " + std::to_string(n)).c_str());
    std::printf("\n");
    for (size_t k = 0; k < kinds.size(); ++k) {
        std::printf("%-17s", kinds[k].name.c_str());
        for (long n : sizes) {
            const Measure& m = bySize.at(n)[k];
            const Measure& avl = bySize.at(n)[0];
            std::string cell;
            if (m.status != "ok") {
                cell = m.status;
            } else {
                cell = figure(m.nsPerCall, "%.1f") + " (" +
                       figure(m.nsPerCall / avl.nsPerCall, "%.2fx") + ") " +
                       figure(m.comparisonsPerCall, "%.1f") + " " +
                       (m.height > 0 ? "h" + std::to_string(m.height) : "-");
            }
            std::printf(" %31s", cell.c_str());
        }
        std::printf("\n");
    }
}

struct MainRow {
    int family;
    std::string workload;
    long n;
    std::vector<Measure> measures;
};

void runFamilies(const Options& options, const std::vector<Family>& all, FILE* table,
                 std::vector<MainRow>& mainRows) {
    std::vector<Kind> kinds = mainKinds();
    std::fprintf(
        table,
        "family\tworkload\tn\tmap\tstatus\tns_per_call\tcomparisons_per_call\theight\tfound\n");
    for (const Family& family : all) {
        std::vector<long> sizes = family.sizes;
        if (options.mode == Options::check) sizes.resize(1);
        if (options.mode == Options::quick) sizes.resize(2);
        std::printf("\n== Family %d: %s (n: %s)\n", family.number, family.title.c_str(),
                    family.sizeName.c_str());
        std::map<std::string, std::map<long, std::vector<Measure>>> results;
        std::vector<std::string> order;
        Stopped stopped;
        for (long n : sizes) {
            std::vector<std::unique_ptr<Cell>> cells = family.cells(n);
            for (const auto& cell : cells) {
                progress("family %d/9, %s, n = %ld", family.number, cell->workload().c_str(), n);
                std::vector<Measure> measures = runCell(*cell, kinds, options, stopped);
                if (!results.count(cell->workload())) order.push_back(cell->workload());
                results[cell->workload()][n] = measures;
                for (size_t k = 0; k < kinds.size(); ++k) {
                    const Measure& m = measures[k];
                    std::fprintf(table, "%d\t%s\t%ld\t%s\t%s\t%s\t%s\t%d\t%s\n", family.number,
                                 cell->workload().c_str(), n, kinds[k].name.c_str(),
                                 m.status.c_str(), figure(m.nsPerCall, "%.3f").c_str(),
                                 figure(m.comparisonsPerCall, "%.3f").c_str(), m.height,
                                 figure(m.foundFraction, "%.4f").c_str());
                }
                if (n == family.sweepSize || (options.mode != Options::full && n == sizes.back()))
                    mainRows.push_back({family.number, cell->workload(), n, measures});
            }
        }
        for (const std::string& workload : order)
            printWorkload(workload, sizes, kinds, results[workload]);
    }
}

void printMainTable(const std::vector<MainRow>& rows) {
    std::vector<Kind> kinds = mainKinds();
    std::printf("\n== Ratio of processor time per call to AVLTree's, at the size of the sweep\n");
    std::printf("%-2s %-30s %7s %9s", "", "workload", "n", "AVLTree");
    for (size_t k = 1; k < kinds.size(); ++k) std::printf(" %16s", kinds[k].name.c_str());
    std::printf("\n");
    for (const MainRow& row : rows) {
        std::printf("%-2d %-30s %7ld %7sns", row.family, row.workload.c_str(), row.n,
                    figure(row.measures[0].nsPerCall, "%.1f").c_str());
        for (size_t k = 1; k < kinds.size(); ++k) {
            const Measure& m = row.measures[k];
            std::printf(" %16s",
                        m.status != "ok"
                            ? m.status.c_str()
                            : figure(m.nsPerCall / row.measures[0].nsPerCall, "%.2fx").c_str());
        }
        std::printf("\n");
    }
}

// The hybrid's measuring interval and ratio limit over one workload of each family, at its sweep
// size: its time relative to the better of AVLTree and SplayTree.
void runSweep(const Options& options, const std::vector<Family>& all, FILE* table) {
    std::vector<Kind> kinds = sweepKinds();
    std::fprintf(
        table, "family\tworkload\tn\tmaxCount\tmaxRatio\tstatus\tns_per_call\tbest_fixed\tratio\n");
    std::printf(
        "\n== The hybrid's settings: time relative to the better of AVLTree and SplayTree\n");
    for (const Family& family : all) {
        long n = options.mode == Options::full    ? family.sweepSize
                 : options.mode == Options::quick ? family.sizes[1]
                                                  : family.sizes[0];
        for (const auto& cell : family.cells(n)) {
            if (cell->workload() != family.sweepWorkload) continue;
            progress("sweep, family %d/9, %s, n = %ld", family.number, cell->workload().c_str(), n);
            Stopped stopped;
            std::vector<Measure> measures = runCell(*cell, kinds, options, stopped);
            double avl = measures[0].nsPerCall, splay = measures[1].nsPerCall;
            double best = std::isnan(splay) ? avl : std::min(avl, splay);
            const char* winner = std::isnan(splay) || avl <= splay ? "AVLTree" : "SplayTree";
            std::printf("\n%d %s, n = %ld (best fixed map: %s, %s ns per call)\n", family.number,
                        cell->workload().c_str(), n, winner, figure(best, "%.1f").c_str());
            std::printf("%-16s", "maxCount\\maxRatio");
            for (int maxRatio : sweepRatios) std::printf(" %8d", maxRatio);
            std::printf("\n");
            size_t k = 2;
            for (int maxCount : sweepCounts) {
                std::printf("%-17d", maxCount);
                for (int maxRatio : sweepRatios) {
                    const Measure& m = measures[k++];
                    double ratio = m.nsPerCall / best;
                    std::printf(" %8s", m.status != "ok" ? m.status.c_str()
                                                         : figure(ratio, "%.2f").c_str());
                    std::fprintf(table, "%d\t%s\t%ld\t%d\t%d\t%s\t%s\t%s\t%s\n", family.number,
                                 cell->workload().c_str(), n, maxCount, maxRatio, m.status.c_str(),
                                 figure(m.nsPerCall, "%.3f").c_str(), figure(best, "%.3f").c_str(),
                                 figure(ratio, "%.4f").c_str());
                }
                std::printf("\n");
            }
        }
    }
}

// Heap bytes per entry of every map holding n integer entries, inserted in random order.
void measureMemory(long n, FILE* table) {
    std::fprintf(table, "map\tentries\theap_bytes_per_entry\tblocks_per_entry\n");
    std::printf("\n== Heap bytes per entry, %ld integer entries (int keys and values)\n", n);
    corpus::Random random(seed);
    std::vector<int> keys = workload::evenKeysShuffled(static_cast<int>(n), random);
    for (const Kind& kind : mainKinds()) {
        long long bytes = heapCounter::liveBytes(), blocks = heapCounter::liveBlocks();
        std::unique_ptr<BST<int, int>> map(kind.ints());
        for (size_t i = 0; i < keys.size(); ++i) map->insert(keys[i], valueFor(keys[i], i));
        double perEntry =
            static_cast<double>(heapCounter::liveBytes() - bytes) / static_cast<double>(n);
        double blocksPerEntry =
            static_cast<double>(heapCounter::liveBlocks() - blocks) / static_cast<double>(n);
        std::printf("%-17s %8.1f bytes %6.2f blocks\n", kind.name.c_str(), perEntry,
                    blocksPerEntry);
        std::fprintf(table, "%s\t%ld\t%.2f\t%.3f\n", kind.name.c_str(), n, perEntry,
                     blocksPerEntry);
    }
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--quick") {
            options.mode = Options::quick;
        } else if (argument == "--check") {
            options.mode = Options::check;
        } else if (argument == "--million") {
            options.million = true;
        } else if (argument == "--out" && i + 1 < argc) {
            options.out = argv[++i];
        } else if (argument == "--repetitions" && i + 1 < argc && std::atoi(argv[i + 1]) > 0) {
            options.repetitions = std::atoi(argv[++i]);
        } else {
            std::fprintf(
                stderr,
                "Usage: treelab [--quick | --check] [--million] [--out DIR] [--repetitions R]\n");
            std::exit(2);
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    double begun = processorSeconds();
    if (options.mode != Options::check && !makeDirectories(options.out)) {
        std::fprintf(stderr, "treelab: cannot create %s: %s\n", options.out.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::vector<Family> all = families(options);
    FILE* cells =
        options.mode == Options::check ? std::tmpfile() : openOutput(options, "cells.tsv");
    std::vector<MainRow> mainRows;
    runFamilies(options, all, cells, mainRows);
    closeOutput(cells, "cells.tsv");
    if (options.mode != Options::check) printMainTable(mainRows);
    FILE* sweep =
        options.mode == Options::check ? std::tmpfile() : openOutput(options, "sweep.tsv");
    runSweep(options, all, sweep);
    closeOutput(sweep, "sweep.tsv");
    if (options.mode != Options::check) {
        FILE* memory = openOutput(options, "memory.tsv");
        measureMemory(options.mode == Options::full ? 1000000 : 10000, memory);
        closeOutput(memory, "memory.tsv");
    }
    std::printf("\ntreelab: every cell agreed with std::map; %.0f s of processor time\n",
                processorSeconds() - begun);
    return 0;
}
