// treelab: when do self-adjusting trees pay off? Families of workloads over every kind of map,
// each cell checked call by call against std::map before it is timed.
//
//   treelab [--quick | --check] [--out DIR] [--rounds R] [--process P] [--traces DIR]
//           [--trace-length N] [--families LIST] [--workloads 'W1;W2;...'] [--smallest N]
//           [--largest N] [--no-sweep | --sweep-only] [--checked COUNTS [--time-only]]
//   treelab --merge OUT DIR ...
//   treelab --instructions FAMILY WORKLOAD N KIND [TRACES]
//   treelab --instruction-cells LIST [TRACES]
//   treelab --list-kinds
//
// Families: 1 uniform hits and misses; 2 skewed hits (Zipf); 3 a drifting hot set; 4 runs of
// repeated lookups; 5 sequential passes (built shuffled, built in key order); 6 sorted insertion
// (memory in key order, memory shuffled); 7 a dynamic mix of insertions, removals and lookups; 8
// vocabulary of a fixed text (the package fortunes), with twinscan's counting and with an upsert;
// 9 twinscan's comparison phase on documents with a controlled shared fraction; 10 page traces of
// real programs (valgrind's lackey); 11 temporal locality by LRU stack distance; 12 churn that
// removes hot keys; 13 the identifiers of the installed C++ standard library's headers; 14 the
// file paths of packages' file lists. Then the hybrid's two settings swept on one workload of
// each family, and the memory that each map takes per entry.
//
// Every cell is first run by every map with counting keys and with plain keys, and both runs are
// compared with std::map's (the result of every call, the final contents); a difference ends the
// study with status 1, naming the map, the workload and the first differing call. A map whose
// timed phase needs more than 30 log2(n) key comparisons per timed call is stopped and shown as
// "stopped" with how far it went (and so at every larger size). The kinds are then timed in a new
// random order each round, `rounds` rounds (processor time of the timed phase only), and every
// round's time is written out; text cells also time a null map in each round. Past 10^5 entries
// each map is built once (once for the cells of a family that build the same map) and each round
// runs in a child process on a copy of the built maps (childRounds.h).
//
// The counting build (treelab-counts) makes the counting keys' run of every cell and counts, and
// times nothing. With --checked COUNTS (its counts.tsv), a timing build takes each cell's status
// and checksum from there instead of making the counting keys' run again (that run and its counts
// are the same in every build), and still checks its own plain keys' run call by call against
// std::map's; --time-only leaves that to the build's first process, as it too is the same in each.
//
// Output in DIR: rounds.tsv (every timed run), counts.tsv (every cell's machine-independent
// counts), sweep.tsv and memory.tsv; progress on standard error. --merge reads the rounds and
// counts of several processes (and builds) and writes the tables with medians and bootstrap
// intervals. --check runs the smallest size of every family, the sweep included, without timing
// (the CI test); --quick the two smallest sizes. --instructions runs one kind's timed phase once,
// with callgrind's collection switched on only around it; --instruction-cells runs many, each
// family's cells made once, each phase's counts dumped apart (see scripts/study).

#include <sys/resource.h>
#include <sys/stat.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TREELAB_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#define TREELAB_DUMP_STATS(label) CALLGRIND_DUMP_STATS_AT(label)
#else
#define TREELAB_TOGGLE_COLLECT() ((void)0)
#define TREELAB_DUMP_STATS(label) ((void)(label))
#endif

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "childRounds.h"
#include "heapCounter.h"
#include "studyCells.h"
#include "studyKinds.h"
#include "studyStats.h"
#include "textWorkloads.h"
#include "workloads.h"

#ifndef TREELAB_BUILD
#define TREELAB_BUILD "full"
#endif

namespace {

// Which build this is: "full", the engine technique that it was built without, or "counts".
const std::string build = TREELAB_BUILD;
bool ablationBuild() {
    return build != "full";
}

// The counting build (built with TWINSCAN_COUNT_RESTRUCTURING): the engine counts its rotations
// and link writes, which costs time, so this build checks and counts every cell and times none.
constexpr bool countingBuild() {
    return twinscan::detail::countsRestructuring;
}

struct Options {
    enum Mode { full, quick, check } mode = full;
    std::string out = "build/study";
    std::string traces;  // where the page traces are kept; empty: made afresh, small
    int rounds = 5;
    int process = 0;
    long largest = 0;        // the largest size run (0: every size of a family)
    long smallest = 0;       // the smallest size run
    std::set<int> families;  // empty: all
    // The workloads run, by name (empty: all): the ablation builds time a chosen few per family.
    std::set<std::string> workloads;
    bool sweep = true;       // the hybrid's sweep and the memory table (the full build's process 0)
    bool sweepOnly = false;  // only those
    long traceLength = 0;    // page lookups per trace (0: as the mode has it)
    // The counting build's counts.tsv: every cell's status and checksum per map, so that this
    // process need not run the counting keys' check again (the check and the counts are the same
    // in every build). The plain keys' run, which checks this build's own timed path, is still
    // made, unless timeOnly: for the second and later processes of a build, whose first process
    // makes it.
    std::string checked;
    bool timeOnly = false;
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

const std::vector<std::string>& fixedText() {
    static const std::vector<std::string> words = workload::fixedTextWords();
    return words;
}
const std::vector<std::string>& identifiers() {
    static const std::vector<std::string> words = workload::standardHeaderIdentifiers();
    return words;
}
const std::vector<std::string>& paths() {
    static const std::vector<std::string> words = workload::packagePaths();
    return words;
}

// The programs whose page traces family 10 looks up, as shell commands over fixed inputs from
// Debian packages: compressing and sorting the largest file of the fixed text, and compiling the
// standard library's <map> header.
struct TracedProgram {
    std::string name, command;
};
std::vector<TracedProgram> tracedPrograms() {
    std::string text = std::string(workload::fixedTextDirectory) + "/cookie";
    return {{"pages of gzip", "gzip -c -9 < " + text},
            {"pages of sort", "sort " + text},
            {"pages of g++", "g++ -std=c++17 -fsyntax-only -x c++ " +
                                 workload::standardHeadersDirectory() + "/map"}};
}

Options* currentOptions = nullptr;
long traceLength = 1000000;

// A program's page trace: read from the traces directory when it holds one long enough, made with
// lackey (and kept there) otherwise.
const std::vector<std::uint64_t>& pageTrace(const TracedProgram& program) {
    static std::map<std::string, std::vector<std::uint64_t>> traces;
    auto found = traces.find(program.name);
    if (found != traces.end()) return found->second;
    std::vector<std::uint64_t> pages;
    std::string file;
    if (currentOptions != nullptr && !currentOptions->traces.empty()) {
        file = currentOptions->traces + "/" + program.name.substr(9) + ".pages";
        std::ifstream in(file);
        // No more than the run looks up: a kept trace may be longer than this run's.
        for (std::uint64_t page; pages.size() < static_cast<size_t>(traceLength) && in >> page;)
            pages.push_back(page);
    }
    if (pages.size() < static_cast<size_t>(traceLength)) {
        pages = workload::pageTraceOf(program.command, traceLength);
        if (!file.empty()) {
            std::ofstream outFile(file);
            for (std::uint64_t page : pages) outFile << page << '\n';
        }
    }
    if (pages.empty()) {
        std::fprintf(stderr, "treelab: no page trace of \"%s\" (is valgrind installed?)\n",
                     program.command.c_str());
        std::exit(1);
    }
    return traces[program.name] = std::move(pages);
}

std::vector<Family> families() {
    using namespace workload;
    const std::vector<long> toMillion = {1000, 10000, 100000, 1000000};
    const std::vector<long> toHundredThousand = {1000, 10000, 100000};
    std::vector<Family> all = {
        {1, "uniform lookups", "entries", toMillion, 100000, "uniform hits",
         [](long n) { return intCells(n, uniformHits(n, seed), uniformMisses(n, seed)); }},
        {2, "skewed hits", "entries", toMillion, 100000, "zipf 1.0",
         [](long n) {
             return intCells(n, zipfHits(n, 0.8, seed), zipfHits(n, 1.0, seed),
                             zipfHits(n, 1.2, seed));
         }},
        {3, "a drifting hot set", "entries", toHundredThousand, 100000, "hot set 64",
         [](long n) {
             return intCells(n, driftingHotSet(n, 64, seed), driftingHotSet(n, 1024, seed));
         }},
        {4, "runs of one key", "entries", toHundredThousand, 100000, "runs of 4",
         [](long n) {
             return intCells(n, repeatedRuns(n, 2, seed), repeatedRuns(n, 4, seed),
                             repeatedRuns(n, 8, seed));
         }},
        {5, "sequential passes", "entries", toMillion, 100000, "sequential passes",
         [](long n) {
             return intCells(n, sequentialPasses(n, seed, false), sequentialPasses(n, seed, true));
         }},
        {6, "sorted insertion", "entries", toHundredThousand, 100000, "sorted then misses",
         [](long n) {
             return intCells(n, sortedThenMisses(n, seed, false), sortedThenMisses(n, seed, true));
         }},
        {7, "a dynamic mix", "entries", toHundredThousand, 100000, "mix of rising keys",
         [](long n) { return intCells(n, dynamicMix(n, false, seed), dynamicMix(n, true, seed)); }},
        {8,
         "vocabulary of a fixed text (fortunes)",
         "words read",
         {1000, 10000, 100000, 1000000},
         100000,
         "words in text order",
         [](long n) {
             std::vector<std::unique_ptr<Cell>> cells;
             long read = std::min<long>(n, static_cast<long>(fixedText().size()));
             for (bool pairs : {false, true})
                 for (bool shuffled : {false, true})
                     cells.push_back(std::make_unique<VocabularyCell>(
                         std::string(pairs ? "two-word phrases" : "words") +
                             (shuffled ? " shuffled" : " in text order"),
                         vocabularyText(fixedText(), read, pairs, shuffled, seed), read));
             cells.push_back(std::make_unique<VocabularyCell>(
                 "words upserted", vocabularyText(fixedText(), read, false, false, seed), read,
                 Counting::upsert));
             return cells;
         }},
        {9,
         "twinscan's comparison of 4 documents",
         "words per document",
         {1000, 4000, 16000},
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
        {10, "page traces of real programs", "page lookups", toMillion, 100000, "pages of gzip",
         [](long n) {
             std::vector<std::unique_ptr<Cell>> cells;
             for (const TracedProgram& program : tracedPrograms())
                 cells.push_back(std::make_unique<IntCell>(
                     pageLookups(program.name, pageTrace(program), n), n));
             return cells;
         }},
        {11, "temporal locality (LRU stack distance)", "entries", toHundredThousand, 100000,
         "LRU distance 1.2",
         [](long n) {
             return intCells(n, lruStackDistance(n, 1.2, seed), lruStackDistance(n, 2.0, seed));
         }},
        {12, "churn that removes hot keys", "entries", toHundredThousand, 100000,
         "churn of hot keys", [](long n) { return intCells(n, churnOfHotKeys(n, seed)); }},
        {13, "identifiers of the C++ standard library's headers", "identifiers read", toMillion,
         100000, "identifiers in text order",
         [](long n) {
             std::vector<std::unique_ptr<Cell>> cells;
             long read = std::min<long>(n, static_cast<long>(identifiers().size()));
             for (bool shuffled : {false, true})
                 cells.push_back(std::make_unique<VocabularyCell>(
                     shuffled ? "identifiers shuffled" : "identifiers in text order",
                     tokenText(identifiers(), read, shuffled, seed), read));
             return cells;
         }},
        {14,
         "file paths of package lists",
         "paths read",
         {1000, 10000, 100000},
         10000,
         "paths in listing order",
         [](long n) {
             std::vector<std::unique_ptr<Cell>> cells;
             long read = std::min<long>(n, static_cast<long>(paths().size()));
             for (bool shuffled : {false, true})
                 cells.push_back(std::make_unique<VocabularyCell>(
                     shuffled ? "paths shuffled" : "paths in listing order",
                     tokenText(paths(), read, shuffled, seed), read));
             return cells;
         }},
    };
    return all;
}

// The maps an ablation build times: every map of this library, and the reference peer, which
// no switch changes.
bool ablated(const Kind& kind) {
    return kind.library || kind.name == referencePeer();
}

// The kinds this build runs: every kind in the full build and the counting build; in an ablation
// build, those above.
std::vector<Kind> mainKinds() {
    std::vector<Kind> kinds;
    for (Kind& kind : studyKinds())
        if (!ablationBuild() || countingBuild() || ablated(kind)) kinds.push_back(std::move(kind));
    return kinds;
}

// The sweep runs at a family's sweep size or 10^4, whichever is smaller: 38 maps a cell.
const long sweepLargest = 10000;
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
    std::string status = "ok";    // ok, or stopped (over the comparison limit)
    double stoppedAfter = NAN;    // for a stopped kind: the fraction of the timed calls it made
    std::vector<double> seconds;  // the timed phase, one per round
    double comparisonsPerCall = NAN;
    // Per timed call, in the counting build and for this library's maps only: a peer has no
    // such counters, so its figures stay "not counted", never zero.
    double rotationsPerCall = NAN, linkWritesPerCall = NAN;
    int height = 0;
    double foundFraction = NAN;
};

// (workload, kind) pairs stopped at a smaller size, with how far they went there.
using Stopped = std::map<std::pair<std::string, std::string>, double>;

// What the counting build found of one kind in one cell: its status, how far a stopped kind
// went, the timed calls and the checksum that the timed run must give.
struct CheckedCell {
    std::string status;
    double stoppedAfter = NAN;
    long calls = 0;
    long checksum = 0;
};
using CheckedKey = std::tuple<int, std::string, long, std::string>;  // family, workload, n, map
std::map<CheckedKey, CheckedCell> checkedCells;

// Reads the counting build's counts.tsv (with its checksums); false when it has none.
bool readCheckedCells(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);  // the header
    while (std::getline(file, line)) {
        std::vector<std::string> f;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) f.push_back(field);
        if (f.size() < 14 || f[0] != "counts") continue;
        CheckedCell c;
        c.status = f[5];
        c.stoppedAfter = f[6] == "-" ? NAN : std::atof(f[6].c_str());
        c.calls = std::atol(f[7].c_str());
        c.checksum = std::atol(f[13].c_str());
        checkedCells[{std::atoi(f[1].c_str()), f[2], std::atol(f[3].c_str()), f[4]}] = c;
    }
    return !checkedCells.empty();
}

// Processor time of this process and of the rounds' child processes it has waited for.
double processorSecondsWithRounds() {
    rusage children;
    getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    return processorSeconds() + seconds(children.ru_utime) + seconds(children.ru_stime);
}

// A line on standard error with the processor time so far, so that a long run shows how far it is.
template <typename... Arguments>
void progress(const char* format, Arguments... arguments) {
    static const double begun = processorSecondsWithRounds();
    std::fprintf(stderr, "treelab %s/%d [%5.0f s]: ", build.c_str(),
                 currentOptions ? currentOptions->process : 0,
                 processorSecondsWithRounds() - begun);
    std::fprintf(stderr, format, arguments...);
    std::fprintf(stderr, "\n");
}

[[noreturn]] void failCell(const Cell& cell, const std::string& kind, const std::string& why) {
    std::fprintf(stderr, "treelab: %s differs from std::map on \"%s\", n = %ld: %s\n", kind.c_str(),
                 cell.workload().c_str(), cell.size(), why.c_str());
    std::exit(1);
}

// A checked run, or the study's end when the map throws what std::map did not.
template <typename Run>
CheckedRun guarded(const Cell& cell, const std::string& kind, Run run) {
    try {
        return run();
    } catch (const std::exception& error) {
        failCell(cell, kind,
                 std::string("it threw an exception that std::map did not: ") + error.what());
    }
}

// The largest size at which every round builds each map anew (see childRounds.h for the sizes
// past it).
const long largestBuiltEachRound = 100000;

// The maps a cell built for its rounds in child processes, kept for the next cell if it
// prepares the same maps.
struct BuiltMaps {
    const Cell* cell = nullptr;                         // the cell that built them
    std::vector<std::unique_ptr<Cell::Prepared>> maps;  // per kind; null where not built
};

// Builds each kind's maps for the rounds in child processes, unless `built` holds them from an
// earlier cell that prepares the same maps. The kinds in `plainChecks` build with their plain
// keys' build phase logged and compared with std::map's (so that the check need not build again).
void prepareOnce(const Cell& cell, const std::vector<Kind>& kinds, const std::vector<size_t>& timed,
                 const CheckedRun& reference, const std::vector<size_t>& plainChecks,
                 BuiltMaps& built) {
    if (built.cell == nullptr || !cell.preparesAsDoes(*built.cell)) built.maps.clear();
    built.cell = &cell;
    built.maps.resize(kinds.size());
    for (size_t k : timed) {
        if (k >= kinds.size() || built.maps[k] != nullptr) continue;
        const bool checked =
            cell.plainRunGoesOn() &&
            std::find(plainChecks.begin(), plainChecks.end(), k) != plainChecks.end();
        std::vector<long> buildLog;
        built.maps[k] = cell.prepare(kinds[k], checked ? &buildLog : nullptr);
        if (!checked) continue;
        if (buildLog.size() != reference.buildCalls)
            failCell(cell, kinds[k].name + " (plain keys)",
                     "its build made " + std::to_string(buildLog.size()) + " calls, std::map's " +
                         std::to_string(reference.buildCalls));
        for (size_t i = 0; i < buildLog.size(); ++i)
            if (buildLog[i] != reference.log[i])
                failCell(cell, kinds[k].name + " (plain keys)",
                         "build call " + std::to_string(i) + " (" + cell.describeCall(i) +
                             ") gave another result than std::map's");
    }
}

// The plain keys' check of the kinds in `plainChecks`, in a child process on a copy of the maps
// built for the rounds: each run goes on from the built map where the cell can (its build phase
// already compared), else is made afresh. A difference ends the study from the child, with its
// message; the parent ends it too.
void checkPlainOnBuiltMaps(const Cell& cell, const std::vector<Kind>& kinds,
                           const CheckedRun& reference, const std::vector<size_t>& plainChecks,
                           BuiltMaps& built, const std::function<void(size_t)>& checkPlain) {
    if (plainChecks.empty()) return;
    std::vector<TimedPhase> reported;
    std::string error;
    bool ran = roundInChild(
        [&](const std::function<void(const TimedPhase&)>& report) {
            for (size_t k : plainChecks) {
                if (!cell.plainRunGoesOn()) {
                    checkPlain(k);
                    report({k, 0, 0});
                    continue;
                }
                CheckedRun plain;
                plain.log.assign(reference.log.begin(),
                                 reference.log.begin() + static_cast<long>(reference.buildCalls));
                plain.buildCalls = reference.buildCalls;
                guarded(cell, kinds[k].name + " (plain keys)", [&] {
                    cell.plainRunOfPrepared(*built.maps[k], plain);
                    return plain;
                });
                auto describe = [&cell](size_t i) { return cell.describeCall(i); };
                std::string difference = firstDifference(reference, plain, describe);
                if (!difference.empty())
                    failCell(cell, kinds[k].name + " (plain keys)", difference);
                report({k, 0, 0});
            }
        },
        reported, error);
    if (!ran || reported.size() != plainChecks.size()) {
        std::fprintf(stderr, "treelab: the plain keys' check of \"%s\", n = %ld: %s\n",
                     cell.workload().c_str(), cell.size(),
                     ran ? "its child process reported too few maps" : error.c_str());
        std::exit(1);
    }
}

// Checks every kind on the cell against std::map, with counting keys and with plain ones (or
// takes the counting keys' results from the counting build, see Options::checked), then (unless
// only checking) times the kinds that passed, interleaved, and the null map where the cell has
// one (its seconds in `nullSeconds`). `family` and `n` name the cell as the tables do (n what the
// cell holds: a text cell may hold less than its family's size).
std::vector<Measure> runCell(int family, long n, const Cell& cell, const std::vector<Kind>& kinds,
                             const Options& options, Stopped& stopped,
                             std::vector<double>& nullSeconds, long* timedCalls = nullptr,
                             std::vector<long>* checksumsOut = nullptr,
                             BuiltMaps* builtBefore = nullptr) {
    std::vector<Measure> measures(kinds.size());
    std::vector<long> checksums(kinds.size(), 0);
    const bool given = !options.checked.empty();
    // std::map's run is the reference of every check, and the record a null map replays.
    CheckedRun reference;
    if (!given || !options.timeOnly || cell.hasNullRun())
        reference = cell.checkedRun(peerKind<StdMapOf>("std::map"), 0);
    const long limit = comparisonLimit(cell, reference);
    auto describe = [&cell](size_t i) { return cell.describeCall(i); };
    // Up to largestBuiltEachRound, every round builds each map anew just before its timed phase;
    // past it, each map is built once, and each round runs in a child process on a copy of them.
    // There the plain keys' check too runs on the maps built for the rounds (`plainChecks`).
    const bool inChildren =
        n > largestBuiltEachRound && options.mode != Options::check && !countingBuild();
    auto checkPlain = [&](size_t k) {
        CheckedRun plain =
            guarded(cell, kinds[k].name + " (plain keys)", [&] { return cell.plainRun(kinds[k]); });
        std::string difference = firstDifference(reference, plain, describe);
        if (!difference.empty()) failCell(cell, kinds[k].name + " (plain keys)", difference);
    };
    std::vector<size_t> timed, plainChecks;
    long calls = reference.operations;
    for (size_t k = 0; k < kinds.size(); ++k) {
        auto earlier = stopped.find({cell.workload(), kinds[k].name});
        if (earlier != stopped.end()) {
            measures[k].status = "stopped";
            continue;
        }
        if (given) {
            auto found = checkedCells.find({family, cell.workload(), n, kinds[k].name});
            if (found == checkedCells.end()) {
                std::fprintf(stderr,
                             "treelab: %s has no count of %s on \"%s\", n = %ld (family %d)\n",
                             options.checked.c_str(), kinds[k].name.c_str(),
                             cell.workload().c_str(), n, family);
                std::exit(1);
            }
            const CheckedCell& c = found->second;
            calls = c.calls;
            if (c.status != "ok") {
                measures[k].status = "stopped";
                measures[k].stoppedAfter = c.stoppedAfter;
                stopped[{cell.workload(), kinds[k].name}] = c.stoppedAfter;
                continue;
            }
            if (!options.timeOnly && inChildren)
                plainChecks.push_back(k);
            else if (!options.timeOnly)
                checkPlain(k);
            checksums[k] = c.checksum;
            timed.push_back(k);
            continue;
        }
        CheckedRun run =
            guarded(cell, kinds[k].name, [&] { return cell.checkedRun(kinds[k], limit); });
        std::string difference = firstDifference(reference, run, describe);
        if (!difference.empty()) failCell(cell, kinds[k].name, difference);
        if (run.stopped) {
            double done = static_cast<double>(run.log.size() - run.buildCalls) /
                          static_cast<double>(std::max(1L, reference.operations));
            stopped[{cell.workload(), kinds[k].name}] = done;
            measures[k].status = "stopped";
            measures[k].stoppedAfter = done;
            continue;
        }
        // The counting build times nothing, so the plain keys' run, which checks what the timed
        // run does, is the other builds' to make.
        if (inChildren)
            plainChecks.push_back(k);
        else if (!countingBuild())
            checkPlain(k);
        checksums[k] = run.checksum;
        const double perCall = static_cast<double>(std::max(1L, run.operations));
        measures[k].comparisonsPerCall = static_cast<double>(run.comparisons) / perCall;
        if (countingBuild() && kinds[k].library) {
            measures[k].rotationsPerCall = static_cast<double>(run.rotations) / perCall;
            measures[k].linkWritesPerCall = static_cast<double>(run.linkWrites) / perCall;
        }
        measures[k].height = run.height;
        measures[k].foundFraction =
            static_cast<double>(run.found) / static_cast<double>(std::max(1L, run.searches));
        timed.push_back(k);
    }
    if (timedCalls != nullptr) *timedCalls = calls;
    if (checksumsOut != nullptr) *checksumsOut = checksums;
    const size_t nullKind = kinds.size();  // stands for the null map in the order of a round
    if (cell.hasNullRun()) timed.push_back(nullKind);
    if (options.mode == Options::check || countingBuild()) {
        Stopwatch watch;
        if (cell.hasNullRun()) cell.nullRun(reference, watch);
        return measures;
    }

    BuiltMaps ownMaps;
    BuiltMaps& built = builtBefore != nullptr ? *builtBefore : ownMaps;
    if (inChildren) {
        prepareOnce(cell, kinds, timed, reference, plainChecks, built);
        checkPlainOnBuiltMaps(cell, kinds, reference, plainChecks, built, checkPlain);
    }
    auto timePhase = [&](size_t k) {
        Stopwatch watch;
        if (k == nullKind) {
            cell.nullRun(reference, watch);
            return TimedPhase{k, watch.elapsed(), 0};
        }
        long checksum =
            inChildren ? cell.timePrepared(*built.maps[k], watch) : cell.timedRun(kinds[k], watch);
        return TimedPhase{k, watch.elapsed(), checksum};
    };
    auto record = [&](const TimedPhase& phase) {
        if (phase.kind == nullKind) {
            nullSeconds.push_back(phase.seconds);
            return;
        }
        if (phase.checksum != checksums[phase.kind])
            failCell(cell, kinds[phase.kind].name, "its timed run gave another checksum");
        measures[phase.kind].seconds.push_back(phase.seconds);
    };

    // The kinds in a new random order each time round, so that a burst of load from elsewhere
    // on the machine falls on different kinds each time.
    corpus::Random shuffler(seed + 7919 * static_cast<uint64_t>(options.process));
    for (int round = 0; round < options.rounds; ++round) {
        for (size_t t = timed.size(); t > 1; --t) std::swap(timed[t - 1], timed[shuffler.below(t)]);
        if (!inChildren) {
            for (size_t k : timed) record(timePhase(k));
            continue;
        }
        std::vector<TimedPhase> phases;
        std::string error;
        bool ran = roundInChild(
            [&](const std::function<void(const TimedPhase&)>& report) {
                for (size_t k : timed) report(timePhase(k));
            },
            phases, error);
        if (ran && phases.size() != timed.size()) {
            ran = false;
            error = "its child process reported too few phases";
        }
        if (!ran) {
            std::fprintf(stderr, "treelab: round %d of \"%s\", n = %ld: %s\n", round,
                         cell.workload().c_str(), cell.size(), error.c_str());
            std::exit(1);
        }
        for (const TimedPhase& phase : phases) record(phase);
    }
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

FILE* openOutput(const std::string& directory, const std::string& name) {
    std::string path = directory + "/" + name;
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
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::vector<long> sizesToRun(const Family& family, const Options& options) {
    std::vector<long> sizes;
    for (long n : family.sizes)
        if ((options.largest == 0 || n <= options.largest) && n >= options.smallest)
            sizes.push_back(n);
    if (options.mode == Options::check) sizes.resize(std::min<size_t>(sizes.size(), 1));
    if (options.mode == Options::quick) sizes.resize(std::min<size_t>(sizes.size(), 2));
    return sizes;
}

bool selected(const Family& family, const Options& options) {
    return options.families.empty() || options.families.count(family.number);
}

// Every family's cells, checked and timed; every timed run a line of rounds.tsv, every cell's
// counts a line of counts.tsv per kind.
void runFamilies(const Options& options, const std::vector<Family>& all, FILE* rounds,
                 FILE* counts) {
    const std::vector<Kind> kinds = mainKinds();
    std::fprintf(rounds, "build\tprocess\tfamily\tworkload\tn\tmap\tround\tseconds\tcalls\n");
    std::fprintf(counts,
                 "build\tfamily\tworkload\tn\tmap\tstatus\tstopped_after\tcalls\t"
                 "comparisons_per_call\theight\tfound\trotations_per_call\t"
                 "link_writes_per_call\tchecksum\n");
    int cellsRun = 0;
    for (const Family& family : all) {
        if (!selected(family, options)) continue;
        Stopped stopped;
        for (long size : sizesToRun(family, options)) {
            std::vector<std::unique_ptr<Cell>> cells = family.cells(size);
            BuiltMaps built;  // after `cells`, so that it goes first
            for (const auto& cell : cells) {
                if (!options.workloads.empty() && !options.workloads.count(cell->workload()))
                    continue;
                ++cellsRun;
                // What the cell really holds: a text family past its text's end reads all of it.
                const long n = cell->size();
                progress("family %d, %s, n = %ld", family.number, cell->workload().c_str(), n);
                std::vector<double> nullSeconds;
                long timedCalls = 0;
                std::vector<long> checksums;
                std::vector<Measure> measures =
                    runCell(family.number, n, *cell, kinds, options, stopped, nullSeconds,
                            &timedCalls, &checksums, &built);
                auto line = [&](const std::string& name, const std::vector<double>& seconds) {
                    for (size_t r = 0; r < seconds.size(); ++r)
                        std::fprintf(rounds, "%s\t%d\t%d\t%s\t%ld\t%s\t%zu\t%.9f\t%ld\n",
                                     build.c_str(), options.process, family.number,
                                     cell->workload().c_str(), n, name.c_str(), r, seconds[r],
                                     timedCalls);
                };
                for (size_t k = 0; k < kinds.size(); ++k) {
                    const Measure& m = measures[k];
                    line(kinds[k].name, m.seconds);
                    std::fprintf(counts,
                                 "%s\t%d\t%s\t%ld\t%s\t%s\t%s\t%ld\t%s\t%d\t%s\t%s\t%s\t%ld\n",
                                 build.c_str(), family.number, cell->workload().c_str(), n,
                                 kinds[k].name.c_str(), m.status.c_str(),
                                 figure(m.stoppedAfter, "%.4f").c_str(), timedCalls,
                                 figure(m.comparisonsPerCall, "%.3f").c_str(), m.height,
                                 figure(m.foundFraction, "%.4f").c_str(),
                                 figure(m.rotationsPerCall, "%.3f").c_str(),
                                 figure(m.linkWritesPerCall, "%.3f").c_str(), checksums[k]);
                }
                line("null map", nullSeconds);
            }
            // Both tables up to date after every size, so that a run stopped later keeps them.
            std::fflush(rounds);
            std::fflush(counts);
        }
    }
    if (cellsRun == 0 && !options.workloads.empty()) {
        std::fprintf(stderr, "treelab: no cell of the families run is named in --workloads\n");
        std::exit(2);
    }
}

// The hybrid's measuring interval and ratio limit over one workload of each family: its time
// relative to the better of AVLTree and SplayTree (medians of the rounds).
void runSweep(const Options& options, const std::vector<Family>& all, FILE* table) {
    std::vector<Kind> kinds = sweepKinds();
    std::fprintf(
        table, "family\tworkload\tn\tmaxCount\tmaxRatio\tstatus\tns_per_call\tbest_fixed\tratio\n");
    for (const Family& family : all) {
        if (!selected(family, options)) continue;
        std::vector<long> sizes = sizesToRun(family, options);
        if (sizes.empty()) continue;
        long n = options.mode == Options::quick ? sizes.front() : sizes.back();
        if (options.mode == Options::full)
            for (long size : sizes)
                if (size <= std::min(family.sweepSize, sweepLargest)) n = size;
        for (const auto& cell : family.cells(n)) {
            if (cell->workload() != family.sweepWorkload) continue;
            const long held = cell->size();  // what the cell holds, as in the tables
            progress("sweep, family %d, %s, n = %ld", family.number, cell->workload().c_str(),
                     held);
            Stopped stopped;
            std::vector<double> nullSeconds;
            long timedCalls = 0;
            std::vector<Measure> measures = runCell(family.number, held, *cell, kinds, options,
                                                    stopped, nullSeconds, &timedCalls);
            auto ns = [&](const Measure& m) {
                return 1e9 * median(m.seconds) / static_cast<double>(std::max(1L, timedCalls));
            };
            double avl = ns(measures[0]),
                   splay = measures[1].status == "ok" ? ns(measures[1]) : NAN;
            double best = std::isnan(splay) ? avl : std::min(avl, splay);
            size_t k = 2;
            for (int maxCount : sweepCounts)
                for (int maxRatio : sweepRatios) {
                    const Measure& m = measures[k++];
                    double time = m.status == "ok" ? ns(m) : NAN;
                    std::fprintf(table, "%d\t%s\t%ld\t%d\t%d\t%s\t%s\t%s\t%s\n", family.number,
                                 cell->workload().c_str(), held, maxCount, maxRatio,
                                 m.status.c_str(), figure(time, "%.3f").c_str(),
                                 figure(best, "%.3f").c_str(), figure(time / best, "%.4f").c_str());
                }
        }
    }
}

// Heap bytes per entry of every map holding n integer entries, inserted in random order.
void measureMemory(long n, FILE* table) {
    std::fprintf(table, "map\tentries\theap_bytes_per_entry\tblocks_per_entry\n");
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
        std::fprintf(table, "%s\t%ld\t%.2f\t%.3f\n", kind.name.c_str(), n, perEntry,
                     blocksPerEntry);
    }
}

// One kind's timed phase of one cell, once, with callgrind's collection on only around it: run
// under `valgrind --tool=callgrind --collect-atstart=no`, its totals are that phase's alone.
int runInstructions(const std::vector<Family>& all, int familyNumber, const std::string& name,
                    long n, const std::string& kindName) {
    for (const Family& family : all) {
        if (family.number != familyNumber) continue;
        for (const auto& cell : family.cells(n)) {
            if (cell->workload() != name) continue;
            for (const Kind& kind : studyKinds()) {
                if (kind.name != kindName) continue;
                Stopwatch watch;
                watch.onStart = [] { TREELAB_TOGGLE_COLLECT(); };
                watch.onStop = [] { TREELAB_TOGGLE_COLLECT(); };
                long checksum = cell->timedRun(kind, watch);
                std::printf("%s\t%d\t%s\t%ld\t%ld\n", kindName.c_str(), familyNumber, name.c_str(),
                            n, checksum);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "treelab: no cell \"%s\" of family %d at n = %ld with a map \"%s\"\n",
                 name.c_str(), familyNumber, n, kindName.c_str());
    return 2;
}

long number(const char* text, long least);

// Many timed phases in one process under callgrind, each once: the cells listed in `list` (lines
// of family, workload, n, map), each family's cells made once. Collection is on only around each
// timed phase, and each phase's counts are dumped as a part of their own (callgrind numbers the
// parts 1, 2, ... in the order of the dumps); standard output says which part is which, as
// "part, map, family, workload, n" lines.
int runInstructionCells(const std::vector<Family>& all, const std::string& list) {
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "treelab: cannot read %s\n", list.c_str());
        return 2;
    }
    struct Wanted {
        int family;
        std::string workload;
        long n;
        std::string map;
    };
    std::vector<Wanted> wanted;
    for (std::string line; std::getline(in, line);) {
        std::stringstream fields(line);
        Wanted w;
        std::string family, n;
        if (!std::getline(fields, family, '\t') || !std::getline(fields, w.workload, '\t') ||
            !std::getline(fields, n, '\t') || !std::getline(fields, w.map, '\t'))
            continue;
        w.family = static_cast<int>(number(family.c_str(), 1));
        w.n = number(n.c_str(), 1);
        traceLength = std::max(traceLength, w.n);
        wanted.push_back(w);
    }
    std::vector<Kind> kinds = studyKinds();
    std::map<std::pair<int, long>, std::vector<std::unique_ptr<Cell>>> made;
    int part = 0;
    for (const Wanted& w : wanted) {
        if (w.family < 1 || w.family > static_cast<int>(all.size())) continue;
        auto& cells = made[{w.family, w.n}];
        if (cells.empty()) cells = all[w.family - 1].cells(w.n);
        const Cell* cell = nullptr;
        for (const auto& c : cells)
            if (c->workload() == w.workload) cell = c.get();
        const Kind* kind = nullptr;
        for (const Kind& k : kinds)
            if (k.name == w.map) kind = &k;
        if (cell == nullptr || kind == nullptr) {
            std::fprintf(stderr,
                         "treelab: no cell \"%s\" of family %d at n = %ld with a map \"%s\"\n",
                         w.workload.c_str(), w.family, w.n, w.map.c_str());
            return 2;
        }
        Stopwatch watch;
        watch.onStart = [] { TREELAB_TOGGLE_COLLECT(); };
        watch.onStop = [] { TREELAB_TOGGLE_COLLECT(); };
        cell->timedRun(*kind, watch);
        TREELAB_DUMP_STATS(w.map.c_str());
        std::printf("%d\t%s\t%d\t%s\t%ld\n", ++part, w.map.c_str(), w.family, w.workload.c_str(),
                    w.n);
    }
    return 0;
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "Usage: treelab [--quick | --check] [--out DIR] [--rounds R] [--process P] "
                 "[--traces DIR] [--trace-length N] [--families LIST] [--workloads 'W1;W2;...'] "
                 "[--smallest N] [--largest N] [--no-sweep | --sweep-only] "
                 "[--checked COUNTS [--time-only]]\n"
                 "       treelab --merge OUT DIR ...\n"
                 "       treelab --instructions FAMILY WORKLOAD N KIND [TRACES]\n"
                 "       treelab --instruction-cells LIST [TRACES]\n"
                 "       treelab --list-kinds\n");
    std::exit(2);
}

// A whole number from an argument, or the usage message.
long number(const char* text, long least) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < least) usage();
    return value;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool more = i + 1 < argc;
        if (argument == "--quick") {
            options.mode = Options::quick;
        } else if (argument == "--check") {
            options.mode = Options::check;
        } else if (argument == "--no-sweep") {
            options.sweep = false;
        } else if (argument == "--sweep-only") {
            options.sweepOnly = true;
        } else if (argument == "--trace-length" && more) {
            options.traceLength = number(argv[++i], 1);
        } else if (argument == "--out" && more) {
            options.out = argv[++i];
        } else if (argument == "--checked" && more) {
            options.checked = argv[++i];
        } else if (argument == "--time-only") {
            options.timeOnly = true;
        } else if (argument == "--traces" && more) {
            options.traces = argv[++i];
        } else if (argument == "--rounds" && more) {
            options.rounds = static_cast<int>(number(argv[++i], 1));
        } else if (argument == "--process" && more) {
            options.process = static_cast<int>(number(argv[++i], 0));
        } else if (argument == "--smallest" && more) {
            options.smallest = number(argv[++i], 1);
        } else if (argument == "--largest" && more) {
            options.largest = number(argv[++i], 1);
        } else if (argument == "--families" && more) {
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');)
                options.families.insert(static_cast<int>(number(item.c_str(), 1)));
        } else if (argument == "--workloads" && more) {
            // Separated by semicolons: some workloads' names hold commas.
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ';');)
                if (!item.empty()) options.workloads.insert(item);
        } else {
            usage();
        }
    }
    return options;
}

}  // namespace

int mergeResults(int argc, char** argv);

int main(int argc, char** argv) {
    if (argc >= 2 && std::string(argv[1]) == "--merge") {
        if (argc < 4) usage();
        return mergeResults(argc - 2, argv + 2);
    }
    if ((argc == 6 || argc == 7) && std::string(argv[1]) == "--instructions") {
        static Options options;
        if (argc == 7) options.traces = argv[6];
        currentOptions = &options;
        traceLength = number(argv[4], 1);
        return runInstructions(families(), static_cast<int>(number(argv[2], 1)), argv[3],
                               number(argv[4], 1), argv[5]);
    }
    if ((argc == 3 || argc == 4) && std::string(argv[1]) == "--instruction-cells") {
        static Options options;
        if (argc == 4) options.traces = argv[3];
        currentOptions = &options;
        traceLength = 1;
        return runInstructionCells(families(), argv[2]);
    }
    if (argc == 2 && std::string(argv[1]) == "--list-kinds") {
        for (const Kind& kind : mainKinds()) std::printf("%s\n", kind.name.c_str());
        return 0;
    }
    Options options = parse(argc, argv);
    currentOptions = &options;
    if (!options.checked.empty() && (countingBuild() || !readCheckedCells(options.checked))) {
        std::fprintf(stderr, "treelab: %s holds no counts of the counting build\n",
                     options.checked.c_str());
        return 1;
    }
    if (options.mode == Options::check) traceLength = 1000;
    if (options.mode == Options::quick) traceLength = 10000;
    if (options.traceLength > 0) traceLength = options.traceLength;
    double begun = processorSecondsWithRounds();
    if (options.mode != Options::check && !makeDirectories(options.out)) {
        std::fprintf(stderr, "treelab: cannot create %s: %s\n", options.out.c_str(),
                     std::strerror(errno));
        return 1;
    }
    if (!options.traces.empty() && !makeDirectories(options.traces)) {
        std::fprintf(stderr, "treelab: cannot create %s: %s\n", options.traces.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::vector<Family> all = families();
    // The sources of the text families come from packages: scripts/study installs them. A study
    // that would time a family without its text stops here; the CI check leaves the family out
    // and says so, as scripts/check does not install the study's packages.
    struct Source {
        int family;
        bool present;
        const char* what;
    };
    for (const Source& source :
         {Source{8, !fixedText().empty(), "the fixed text (the package fortunes)"},
          Source{13, !identifiers().empty(), "the C++ standard library's headers"},
          Source{14, !paths().empty(),
                 "the package lists of libboost1.74-dev, libstdc++-12-dev "
                 "or libabsl-dev"}}) {
        if (source.present || !selected(all[source.family - 1], options)) continue;
        if (options.mode != Options::check) {
            std::fprintf(stderr, "treelab: family %d needs %s, which is not installed\n",
                         source.family, source.what);
            return 1;
        }
        std::fprintf(stderr, "treelab: family %d left out: %s is not installed\n", source.family,
                     source.what);
        if (options.families.empty())
            for (const Family& family : all) options.families.insert(family.number);
        options.families.erase(source.family);
    }
    bool check = options.mode == Options::check;
    FILE* rounds = check ? std::tmpfile() : openOutput(options.out, "rounds.tsv");
    FILE* counts = check ? std::tmpfile() : openOutput(options.out, "counts.tsv");
    if (!options.sweepOnly) runFamilies(options, all, rounds, counts);
    closeOutput(rounds, "rounds.tsv");
    closeOutput(counts, "counts.tsv");
    // The sweep and the memory table once per study: by the full build's first process.
    if ((options.sweep || options.sweepOnly) && !ablationBuild() && options.process == 0) {
        FILE* sweep = check ? std::tmpfile() : openOutput(options.out, "sweep.tsv");
        Options sweepOptions = options;
        sweepOptions.rounds = std::min(options.rounds, 3);
        runSweep(sweepOptions, all, sweep);
        closeOutput(sweep, "sweep.tsv");
        if (!check) {
            FILE* memory = openOutput(options.out, "memory.tsv");
            measureMemory(options.mode == Options::full ? 1000000 : 10000, memory);
            closeOutput(memory, "memory.tsv");
        }
    }
    std::printf(
        "treelab (%s build, process %d): every cell agreed with std::map; %.0f s of "
        "processor time\n",
        build.c_str(), options.process, processorSecondsWithRounds() - begun);
    return 0;
}

// ---- Merging: the tables of several processes and builds, with intervals.

namespace {

using Row = std::vector<std::string>;

std::vector<Row> readTable(const std::string& path) {
    std::vector<Row> rows;
    std::ifstream file(path);
    std::string line;
    bool header = true;
    while (std::getline(file, line)) {
        if (header) {
            header = false;
            continue;
        }
        Row row;
        std::stringstream fields(line);
        for (std::string field; std::getline(fields, field, '\t');) row.push_back(field);
        rows.push_back(row);
    }
    return rows;
}

std::string slurp(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct CellKey {
    int family;
    std::string workload;
    long n;
    bool operator<(const CellKey& o) const {
        return std::tie(family, n, workload) < std::tie(o.family, o.n, o.workload);
    }
};

// seconds[build][cell][map][process][round]
using Times =
    std::map<std::string,
             std::map<CellKey, std::map<std::string, std::map<int, std::map<int, double>>>>>;

// Per process, the ratio of `map` to `base` round by round (rounds where both ran); with
// `null`, each time less the null map's of the same round.
stats::Grouped pairedRatios(const std::map<std::string, std::map<int, std::map<int, double>>>& cell,
                            const std::string& map, const std::string& base, bool null) {
    stats::Grouped grouped;
    auto m = cell.find(map), b = cell.find(base), z = cell.find("null map");
    if (m == cell.end() || b == cell.end() || (null && z == cell.end())) return grouped;
    for (const auto& [process, rounds] : m->second) {
        std::vector<double> ratios;
        for (const auto& [round, seconds] : rounds) {
            auto bp = b->second.find(process);
            if (bp == b->second.end() || !bp->second.count(round)) continue;
            double numerator = seconds, denominator = bp->second.at(round);
            if (null) {
                auto zp = z->second.find(process);
                if (zp == z->second.end() || !zp->second.count(round)) continue;
                numerator -= zp->second.at(round);
                denominator -= zp->second.at(round);
            }
            if (denominator > 0) ratios.push_back(numerator / denominator);
        }
        if (!ratios.empty()) grouped.push_back(ratios);
    }
    return grouped;
}

std::string interval(const stats::Estimate& e) {
    if (std::isnan(e.value)) return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.2fx [%.2f, %.2f]", e.value, e.low, e.high);
    return text;
}

uint64_t seedOf(const std::string& text) {
    return std::hash<std::string>()(text);
}

}  // namespace

// treelab --merge OUT DIR ...: every DIR/rounds.tsv and DIR/counts.tsv (the full build's counts
// are taken from the first DIR that has them), OUT/instructions.tsv when present; writes
// OUT/ratios.tsv, OUT/ablation.tsv and OUT/tables.md.
int mergeResults(int argc, char** argv) {
    std::string out = argv[0];
    Times times;
    std::map<CellKey, std::map<std::string, Row>> counts;  // see countsBuild below
    // The counting build's rotations and link writes per call, by cell and map.
    std::map<CellKey, std::map<std::string, std::pair<std::string, std::string>>> restructuring;
    std::vector<std::string> mapOrder;
    std::map<std::string, std::map<CellKey, std::map<std::string, Row>>> countsOf;  // by build
    std::map<std::string, std::vector<std::string>> mapOrderOf;
    for (int i = 1; i < argc; ++i) {
        std::string dir = argv[i];
        for (const Row& row : readTable(dir + "/rounds.tsv")) {
            if (row.size() < 9) continue;
            CellKey key{std::atoi(row[2].c_str()), row[3], std::atol(row[4].c_str())};
            double perCall = std::atof(row[7].c_str());
            times[row[0]][key][row[5]][std::atoi(row[1].c_str())][std::atoi(row[6].c_str())] =
                perCall;
        }
        for (const Row& row : readTable(dir + "/counts.tsv")) {
            if (row.size() < 11) continue;
            CellKey key{std::atoi(row[1].c_str()), row[2], std::atol(row[3].c_str())};
            if (row[0] == "counts" && row.size() >= 13 && row[5] == "ok")
                restructuring[key][row[4]] = {row[11], row[12]};
            if (row[0] != "full" && row[0] != "counts") continue;
            auto& byMap = countsOf[row[0]][key];
            if (!byMap.count(row[4])) byMap[row[4]] = row;
            auto& order = mapOrderOf[row[0]];
            if (std::find(order.begin(), order.end(), row[4]) == order.end())
                order.push_back(row[4]);
        }
    }
    // The counts (status, comparisons, height) are the counting build's where it ran, as the
    // timing builds then take them from it; otherwise the full build's own.
    const std::string countsBuild = countsOf.count("counts") ? "counts" : "full";
    counts = countsOf[countsBuild];
    mapOrder = mapOrderOf[countsBuild];
    if (counts.empty()) {
        std::fprintf(stderr,
                     "treelab: no counts.tsv of the full or the counting build in the directories "
                     "given\n");
        return 1;
    }
    // Instructions per call: map, family, workload, n, then Ir, Dw, D1mr, DLmr per call.
    std::map<CellKey, std::map<std::string, Row>> instructions;
    for (const Row& row : readTable(out + "/instructions.tsv"))
        if (row.size() >= 8)
            instructions[{std::atoi(row[1].c_str()), row[2], std::atol(row[3].c_str())}][row[0]] =
                row;

    FILE* ratios = std::fopen((out + "/ratios.tsv").c_str(), "w");
    FILE* ablation = std::fopen((out + "/ablation.tsv").c_str(), "w");
    FILE* tables = std::fopen((out + "/tables.md").c_str(), "w");
    if (ratios == nullptr || ablation == nullptr || tables == nullptr) {
        std::fprintf(stderr, "treelab: cannot write the merged tables in %s\n", out.c_str());
        return 1;
    }
    std::fprintf(ratios,
                 "family\tworkload\tn\tmap\tstatus\tstopped_after\tns_per_call\tratio\tlow\thigh\t"
                 "map_only_ratio\tmap_only_low\tmap_only_high\tcomparisons_per_call\theight\t"
                 "instructions_per_call\twrites_per_call\tl1_misses_per_call\tll_misses_per_call\t"
                 "samples\trotations_per_call\tlink_writes_per_call\n");
    std::fprintf(ablation, "family\tworkload\tn\tmap\tswitched_off\tfactor\tlow\thigh\n");

    // Which maps are this library's (they have the engine's counters; the peers have none).
    std::set<std::string> libraryMaps;
    for (const Kind& kind : studyKinds())
        if (kind.library) libraryMaps.insert(kind.name);
    const auto& full = times["full"];
    std::fprintf(tables, "# The workload study's full tables\n\n");
    std::string machine = slurp(out + "/machine.txt"), versions = slurp(out + "/versions.txt");
    if (!machine.empty()) std::fprintf(tables, "## Machine\n\n```\n%s```\n\n", machine.c_str());
    if (!versions.empty())
        std::fprintf(tables, "## Package versions\n\n```\n%s```\n\n", versions.c_str());
    std::fprintf(tables,
                 "Each cell: the median over every round of every process of the map's time "
                 "relative to AVLTree's in the same round, and its bootstrap 95%% interval "
                 "(processes, then rounds, drawn with replacement). Then key comparisons per "
                 "timed call, and the rotations and link writes per timed call that this library's "
                 "maps count in the counting build (`treelab-counts`, built with "
                 "TWINSCAN_COUNT_RESTRUCTURING; a double rotation counts two; a link write is a "
                 "store to a node's child link or to the root); \"—\" for a peer, which has no "
                 "such counters: not counted, not zero. Where measured, callgrind's instructions "
                 "per call (Ir) and simulated last-level misses per call. Text families also give "
                 "the ratio of the map-only times (each time less the null map's of the same "
                 "round).\n");
    int family = -1;
    for (const auto& [key, byMap] : counts) {
        if (key.family != family) {
            family = key.family;
            std::fprintf(tables, "\n## Family %d\n", family);
        }
        std::fprintf(tables, "\n### %s, n = %ld\n\n", key.workload.c_str(), key.n);
        std::fprintf(tables,
                     "| map | ns per call | ratio to AVLTree | map-only ratio | "
                     "comparisons per call | rotations per call | link writes per call | height "
                     "| instructions per call | LL misses per call "
                     "|\n|---|---|---|---|---|---|---|---|---|---|\n");
        auto cellTimes = full.find(key);
        for (const std::string& map : mapOrder) {
            auto found = byMap.find(map);
            if (found == byMap.end()) continue;
            const Row& c = found->second;
            stats::Estimate ratio, mapOnly;
            double ns = NAN;
            size_t samples = 0;
            if (cellTimes != full.end() && c[5] == "ok") {
                stats::Grouped g = pairedRatios(cellTimes->second, map, "AVLTree", false);
                samples = stats::flatten(g).size();
                ratio = stats::medianWithInterval(g, seedOf(map + key.workload));
                stats::Grouped g2 = pairedRatios(cellTimes->second, map, "AVLTree", true);
                if (!g2.empty()) mapOnly = stats::medianWithInterval(g2, seedOf(map + "null"));
                std::vector<double> seconds;
                auto m = cellTimes->second.find(map);
                if (m != cellTimes->second.end())
                    for (const auto& [p, rounds] : m->second)
                        for (const auto& [r, t] : rounds) seconds.push_back(t);
                ns = 1e9 * stats::median(seconds) / std::max(1.0, std::atof(c[7].c_str()));
            }
            // Rotations and link writes: counted for this library's maps in the counting build;
            // a peer has no counters ("—" in the table, "-" in the TSV).
            std::string rotations = "-", linkWrites = "-";
            const bool library = libraryMaps.count(map) > 0;
            auto rc = restructuring.find(key);
            if (library && rc != restructuring.end() && rc->second.count(map))
                std::tie(rotations, linkWrites) = rc->second.at(map);
            Row ins(8, "-");
            auto ic = instructions.find(key);
            if (ic != instructions.end() && ic->second.count(map)) ins = ic->second.at(map);
            std::string status = c[5] == "ok"  ? "ok"
                                 : c[6] == "-" ? "stopped at a smaller size"
                                               : "stopped after " +
                                                     figure(100 * std::atof(c[6].c_str()), "%.1f") +
                                                     "% of the calls";
            std::fprintf(
                ratios,
                "%d\t%s\t%ld\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%"
                "s\t%zu\t%s\t%s\n",
                key.family, key.workload.c_str(), key.n, map.c_str(), c[5].c_str(), c[6].c_str(),
                figure(ns, "%.2f").c_str(), figure(ratio.value, "%.4f").c_str(),
                figure(ratio.low, "%.4f").c_str(), figure(ratio.high, "%.4f").c_str(),
                figure(mapOnly.value, "%.4f").c_str(), figure(mapOnly.low, "%.4f").c_str(),
                figure(mapOnly.high, "%.4f").c_str(), c[8].c_str(), c[9].c_str(), ins[4].c_str(),
                ins[5].c_str(), ins[6].c_str(), ins[7].c_str(), samples, rotations.c_str(),
                linkWrites.c_str());
            std::fprintf(tables, "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n",
                         map.c_str(), c[5] == "ok" ? figure(ns, "%.1f").c_str() : status.c_str(),
                         map == "AVLTree" ? "1" : interval(ratio).c_str(),
                         interval(mapOnly).c_str(), c[8].c_str(), library ? rotations.c_str() : "—",
                         library ? linkWrites.c_str() : "—", c[9] == "0" ? "-" : c[9].c_str(),
                         ins[4].c_str(), ins[7].c_str());
        }
    }

    // What each technique of the engine contributes: per map of this library, its time relative
    // to the common reference peer, without the technique over with it.
    std::fprintf(tables,
                 "\n## What each engine technique contributes\n\nPer map of this library: its time "
                 "with the technique switched off at build time relative to its time with it, each "
                 "measured as a ratio to `%s` (which no switch changes) within the rounds of its "
                 "own build's processes; above 1, the technique saves time.\n",
                 referencePeer());
    // cell and map -> switch -> factor, for the table.
    std::map<std::pair<CellKey, std::string>, std::map<std::string, stats::Estimate>> factors;
    std::set<std::string> switches;
    for (const auto& [buildName, cells] : times) {
        if (buildName == "full") continue;
        for (const auto& [key, byMap] : cells) {
            auto fullCell = full.find(key);
            if (fullCell == full.end()) continue;
            for (const auto& [map, unused] : byMap) {
                (void)unused;
                if (map == referencePeer() || map == "null map") continue;
                stats::Grouped off = pairedRatios(byMap, map, referencePeer(), false);
                stats::Grouped on = pairedRatios(fullCell->second, map, referencePeer(), false);
                if (off.empty() || on.empty()) continue;
                stats::Estimate e =
                    stats::ratioOfMedians(off, on, seedOf(buildName + map + key.workload));
                std::fprintf(ablation, "%d\t%s\t%ld\t%s\t%s\t%.4f\t%.4f\t%.4f\n", key.family,
                             key.workload.c_str(), key.n, map.c_str(), buildName.c_str(), e.value,
                             e.low, e.high);
                factors[{key, map}][buildName] = e;
                switches.insert(buildName);
            }
        }
    }
    if (!factors.empty()) {
        std::fprintf(tables, "\n| family | workload | n | map |");
        for (const std::string& name : switches) std::fprintf(tables, " %s |", name.c_str());
        std::fprintf(tables, "\n|---|---|---|---|");
        for (size_t i = 0; i < switches.size(); ++i) std::fprintf(tables, "---|");
        std::fprintf(tables, "\n");
        for (const auto& [cellAndMap, bySwitch] : factors) {
            const CellKey& key = cellAndMap.first;
            std::fprintf(tables, "| %d | %s | %ld | %s |", key.family, key.workload.c_str(), key.n,
                         cellAndMap.second.c_str());
            for (const std::string& name : switches) {
                auto found = bySwitch.find(name);
                std::fprintf(tables, " %s |",
                             found == bySwitch.end() ? "not run" : interval(found->second).c_str());
            }
            std::fprintf(tables, "\n");
        }
    }
    std::fclose(ablation);
    std::fclose(ratios);
    std::fclose(tables);
    return 0;
}
