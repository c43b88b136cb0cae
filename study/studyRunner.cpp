// Every cell is first run by every map with counting keys and with plain keys, and both runs are
// compared with std::map's (the result of every call, the final contents); a difference ends the
// study with status 1, naming the map, the workload and the first differing call. A map whose
// timed phase needs more than 30 log2(n) key comparisons per timed call is stopped and shown as
// "stopped" with how far it went, in each cell where it is so (a kind stopped at one size runs
// the next size too, and is stopped there by the same rule). The kinds are then timed in a new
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

#include "studyRunner.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "childRounds.h"
#include "heapCounter.h"
#include "studyCells.h"
#include "studyFamilies.h"
#include "studyKinds.h"
#include "studySplaySweep.h"
#include "studyTables.h"
#include "studyTraces.h"
#include "workloads.h"

#ifndef TREELAB_BUILD
#define TREELAB_BUILD "full"
#endif

namespace {

using table::figure;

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

const uint64_t seed = 20261220;

// The maps an ablation build times: every map of this library but the drop-in ones (whose engine
// is their own maps'), and the reference peer, which no switch changes.
bool ablated(const Kind& kind) {
    return (kind.library && !kind.dropIn) || kind.name == referencePeer();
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

// What the study found of one cell: per kind, and the null map's times where the cell has one.
struct CellResult {
    std::vector<Measure> measures;
    std::vector<double> nullSeconds;
    long timedCalls = 0;
    std::vector<long> checksums;  // per kind: what its timed run must give
};

// (workload, kind) pairs stopped in a cell of this run, with how far they went there (a record:
// each cell measures its own stops).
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
using CheckedCells = std::map<CheckedKey, CheckedCell>;

// The counting build's rows of its counts.tsv (with their checksums); a table that is not whole
// is an error (table::Error).
CheckedCells readCheckedCells(const std::string& path) {
    using table::Counts;
    CheckedCells cells;
    for (const auto& row : table::readTable<Counts>(path)) {
        if (row[Counts::build] != "counts") continue;
        CheckedCell c;
        c.status = row[Counts::status];
        c.stoppedAfter = row.real(Counts::stopped_after);
        c.calls = static_cast<long>(row.whole(Counts::calls));
        c.checksum = static_cast<long>(row.whole(Counts::checksum));
        cells[{static_cast<int>(row.whole(Counts::family)), row[Counts::workload],
               static_cast<long>(row.whole(Counts::n)), row[Counts::map]}] = c;
    }
    return cells;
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

// What a run works with, handed to each of its parts: its options, the counting build's results
// that it takes (see Options::checked), and when it began (for its progress lines).
struct StudyContext {
    const Options& options;
    const CheckedCells& checked;
    double begun;

    // A line on standard error with the processor time so far, so that a long run shows how far
    // it is.
    template <typename... Arguments>
    void progress(const char* format, Arguments... arguments) const {
        std::fprintf(stderr, "treelab %s/%d [%5.0f s]: ", build.c_str(), options.process,
                     processorSecondsWithRounds() - begun);
        std::fprintf(stderr, format, arguments...);
        std::fprintf(stderr, "\n");
    }
};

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

// Compares the build phase that a kind logged with std::map's.
void compareBuildLog(const Cell& cell, const Kind& kind, const std::vector<long>& buildLog,
                     const CheckedRun& reference) {
    if (buildLog.size() != reference.buildCalls)
        failCell(cell, kind.name + " (plain keys)",
                 "its build made " + std::to_string(buildLog.size()) + " calls, std::map's " +
                     std::to_string(reference.buildCalls));
    for (size_t i = 0; i < buildLog.size(); ++i)
        if (buildLog[i] != reference.log[i])
            failCell(cell, kind.name + " (plain keys)",
                     "build call " + std::to_string(i) + " (" + cell.describeCall(i) +
                         ") gave another result than std::map's");
}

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
        if (checked) compareBuildLog(cell, kinds[k], buildLog, reference);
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

// One cell of the study: checks every kind on it against std::map, with counting keys and with
// plain ones (or takes the counting keys' results from the counting build, see
// Options::checked), then (unless only checking) times the kinds that passed, interleaved, and
// the null map where the cell has one. `family` and `n` name the cell as the tables do (n what
// the cell holds: a text cell may hold less than its family's size).
class CellStudy {
public:
    CellStudy(const StudyContext& context, int family, long n, const Cell& cell,
              const std::vector<Kind>& kinds);
    CellResult run(Stopped& stopped, BuiltMaps& built);

private:
    void takeChecked(size_t k, Stopped& stopped);
    void checkOwn(size_t k, Stopped& stopped);
    void checkPlain(size_t k) const;
    void timeRounds(BuiltMaps& built);
    void roundInChildren(int round, const BuiltMaps& built);
    TimedPhase timePhase(size_t k, const BuiltMaps& built) const;
    void record(const TimedPhase& phase);

    const StudyContext& context;
    const Options& options;
    const int family;
    const long n;
    const Cell& cell;
    const std::vector<Kind>& kinds;
    const bool given;  // the counting keys' results come from the counting build
    // Up to largestBuiltEachRound, every round builds each map anew just before its timed phase;
    // past it, each map is built once, and each round runs in a child process on a copy of them.
    // There the plain keys' check too runs on the maps built for the rounds (`plainChecks`).
    const bool inChildren;
    const size_t nullKind;  // stands for the null map in the order of a round
    CheckedRun reference;   // std::map's run: the reference of every check, replayed by a null map
    long limit = 0;
    CellResult result;
    std::vector<size_t> timed, plainChecks;
};

CellStudy::CellStudy(const StudyContext& context, int family, long n, const Cell& cell,
                     const std::vector<Kind>& kinds)
    : context(context),
      options(context.options),
      family(family),
      n(n),
      cell(cell),
      kinds(kinds),
      given(!context.options.checked.empty()),
      inChildren(n > largestBuiltEachRound && context.options.mode != Options::check &&
                 !countingBuild()),
      nullKind(kinds.size()) {
    if (!given || !options.timeOnly || cell.hasNullRun())
        reference = cell.checkedRun(peerKind<StdMapOf>("std::map"), 0);
    limit = comparisonLimit(cell, reference);
    result.measures.resize(kinds.size());
    result.checksums.assign(kinds.size(), 0);
    result.timedCalls = reference.operations;
}

CellResult CellStudy::run(Stopped& stopped, BuiltMaps& built) {
    // Every kind runs every cell, one stopped at a smaller size too: its stop is measured on the
    // cell itself (how far it goes there), never carried over from another cell.
    for (size_t k = 0; k < kinds.size(); ++k) {
        if (given)
            takeChecked(k, stopped);
        else
            checkOwn(k, stopped);
    }
    if (cell.hasNullRun()) timed.push_back(nullKind);
    if (options.mode == Options::check || countingBuild()) {
        Stopwatch watch;
        if (cell.hasNullRun()) cell.nullRun(reference, watch);
        return std::move(result);
    }
    timeRounds(built);
    return std::move(result);
}

// A kind's status and checksum as the counting build found them.
void CellStudy::takeChecked(size_t k, Stopped& stopped) {
    auto found = context.checked.find({family, cell.workload(), n, kinds[k].name});
    if (found == context.checked.end()) {
        std::fprintf(stderr, "treelab: %s has no count of %s on \"%s\", n = %ld (family %d)\n",
                     options.checked.c_str(), kinds[k].name.c_str(), cell.workload().c_str(), n,
                     family);
        std::exit(1);
    }
    const CheckedCell& c = found->second;
    result.timedCalls = c.calls;
    if (c.status != "ok") {
        result.measures[k].status = "stopped";
        result.measures[k].stoppedAfter = c.stoppedAfter;
        stopped[{cell.workload(), kinds[k].name}] = c.stoppedAfter;
        return;
    }
    if (!options.timeOnly && inChildren)
        plainChecks.push_back(k);
    else if (!options.timeOnly)
        checkPlain(k);
    result.checksums[k] = c.checksum;
    timed.push_back(k);
}

// A kind's counting keys' run, compared with std::map's and counted.
void CellStudy::checkOwn(size_t k, Stopped& stopped) {
    CheckedRun run = guarded(cell, kinds[k].name, [&] { return cell.checkedRun(kinds[k], limit); });
    auto describe = [this](size_t i) { return cell.describeCall(i); };
    std::string difference = firstDifference(reference, run, describe);
    if (!difference.empty()) failCell(cell, kinds[k].name, difference);
    Measure& measure = result.measures[k];
    if (run.stopped) {
        double done = static_cast<double>(run.log.size() - run.buildCalls) /
                      static_cast<double>(std::max(1L, reference.operations));
        stopped[{cell.workload(), kinds[k].name}] = done;
        measure.status = "stopped";
        measure.stoppedAfter = done;
        return;
    }
    // The counting build times nothing, so the plain keys' run, which checks what the timed
    // run does, is the other builds' to make.
    if (inChildren)
        plainChecks.push_back(k);
    else if (!countingBuild())
        checkPlain(k);
    result.checksums[k] = run.checksum;
    const double perCall = static_cast<double>(std::max(1L, run.operations));
    measure.comparisonsPerCall = static_cast<double>(run.comparisons) / perCall;
    if (countingBuild() && kinds[k].library) {
        measure.rotationsPerCall = static_cast<double>(run.rotations) / perCall;
        measure.linkWritesPerCall = static_cast<double>(run.linkWrites) / perCall;
    }
    measure.height = run.height;
    measure.foundFraction =
        static_cast<double>(run.found) / static_cast<double>(std::max(1L, run.searches));
    timed.push_back(k);
}

// A kind's plain keys' run, made afresh and compared with std::map's.
void CellStudy::checkPlain(size_t k) const {
    CheckedRun plain =
        guarded(cell, kinds[k].name + " (plain keys)", [&] { return cell.plainRun(kinds[k]); });
    auto describe = [this](size_t i) { return cell.describeCall(i); };
    std::string difference = firstDifference(reference, plain, describe);
    if (!difference.empty()) failCell(cell, kinds[k].name + " (plain keys)", difference);
}

// The kinds in a new random order each time round, so that a burst of load from elsewhere on
// the machine falls on different kinds each time.
void CellStudy::timeRounds(BuiltMaps& built) {
    if (inChildren) {
        prepareOnce(cell, kinds, timed, reference, plainChecks, built);
        checkPlainOnBuiltMaps(cell, kinds, reference, plainChecks, built,
                              [this](size_t k) { checkPlain(k); });
    }
    corpus::Random shuffler(seed + 7919 * static_cast<uint64_t>(options.process));
    for (int round = 0; round < options.rounds; ++round) {
        for (size_t t = timed.size(); t > 1; --t) std::swap(timed[t - 1], timed[shuffler.below(t)]);
        if (inChildren)
            roundInChildren(round, built);
        else
            for (size_t k : timed) record(timePhase(k, built));
    }
}

void CellStudy::roundInChildren(int round, const BuiltMaps& built) {
    std::vector<TimedPhase> phases;
    std::string error;
    bool ran = roundInChild(
        [&](const std::function<void(const TimedPhase&)>& report) {
            for (size_t k : timed) report(timePhase(k, built));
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

TimedPhase CellStudy::timePhase(size_t k, const BuiltMaps& built) const {
    Stopwatch watch;
    if (k == nullKind) {
        cell.nullRun(reference, watch);
        return TimedPhase{k, watch.elapsed(), 0};
    }
    long checksum =
        inChildren ? cell.timePrepared(*built.maps[k], watch) : cell.timedRun(kinds[k], watch);
    return TimedPhase{k, watch.elapsed(), checksum};
}

void CellStudy::record(const TimedPhase& phase) {
    if (phase.kind == nullKind) {
        result.nullSeconds.push_back(phase.seconds);
        return;
    }
    if (phase.checksum != result.checksums[phase.kind])
        failCell(cell, kinds[phase.kind].name, "its timed run gave another checksum");
    result.measures[phase.kind].seconds.push_back(phase.seconds);
}

// Creates a directory and every missing one above it.
bool makeDirectories(const std::string& path) {
    for (size_t end = 1; end <= path.size(); ++end) {
        if (end < path.size() && path[end] != '/') continue;
        if (mkdir(path.substr(0, end).c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

std::vector<long> sizesToRun(const Family& family, const Options& options) {
    if (family.fromTraces) return family.sizes;  // each trace is as large as it is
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

// The two tables of the cells, as a run writes them.
struct CellTables {
    table::Writer<table::Rounds> rounds;
    table::Writer<table::Counts> counts;
};

// A cell's lines: every timed run in rounds.tsv, every kind's counts in counts.tsv.
void writeCell(CellTables& tables, const Options& options, int family, const Cell& cell,
               const std::vector<Kind>& kinds, const CellResult& result) {
    using table::Counts;
    using table::Rounds;
    auto timedRuns = [&](const std::string& name, const std::vector<double>& seconds) {
        table::Row<Rounds> row;
        row[Rounds::build] = build;
        row[Rounds::process] = std::to_string(options.process);
        row[Rounds::family] = std::to_string(family);
        row[Rounds::workload] = cell.workload();
        row[Rounds::n] = std::to_string(cell.size());
        row[Rounds::map] = name;
        row[Rounds::calls] = std::to_string(result.timedCalls);
        for (size_t r = 0; r < seconds.size(); ++r) {
            row[Rounds::round] = std::to_string(r);
            row[Rounds::seconds] = figure(seconds[r], "%.9f");
            tables.rounds.write(row);
        }
    };
    for (size_t k = 0; k < kinds.size(); ++k) {
        const Measure& m = result.measures[k];
        timedRuns(kinds[k].name, m.seconds);
        table::Row<Counts> row;
        row[Counts::build] = build;
        row[Counts::family] = std::to_string(family);
        row[Counts::workload] = cell.workload();
        row[Counts::n] = std::to_string(cell.size());
        row[Counts::map] = kinds[k].name;
        row[Counts::status] = m.status;
        row[Counts::stopped_after] = figure(m.stoppedAfter, "%.4f");
        row[Counts::calls] = std::to_string(result.timedCalls);
        row[Counts::comparisons_per_call] = figure(m.comparisonsPerCall, "%.3f");
        row[Counts::height] = std::to_string(m.height);
        row[Counts::found] = figure(m.foundFraction, "%.4f");
        row[Counts::rotations_per_call] = figure(m.rotationsPerCall, "%.3f");
        row[Counts::link_writes_per_call] = figure(m.linkWritesPerCall, "%.3f");
        row[Counts::checksum] = std::to_string(result.checksums[k]);
        tables.counts.write(row);
    }
    timedRuns("null map", result.nullSeconds);
}

// Every family's cells, checked and timed; every timed run a line of rounds.tsv, every cell's
// counts a line of counts.tsv per kind. Both files are flushed after every size, so that what a
// run stopped later leaves is whole up to there (but only the finished mark says it is all).
void runFamilies(const StudyContext& context, const std::vector<Family>& all,
                 table::OutputFile& roundsFile, table::OutputFile& countsFile) {
    const Options& options = context.options;
    const std::vector<Kind> kinds = mainKinds();
    CellTables tables{table::Writer<table::Rounds>(roundsFile),
                      table::Writer<table::Counts>(countsFile)};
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
                context.progress("family %d, %s, n = %ld", family.number, cell->workload().c_str(),
                                 n);
                CellResult result =
                    CellStudy(context, family.number, n, *cell, kinds).run(stopped, built);
                writeCell(tables, options, family.number, *cell, kinds, result);
            }
            roundsFile.flush();
            countsFile.flush();
        }
    }
    if (cellsRun == 0)
        refuse(options.workloads.empty() ? "the options select no cell to run"
                                         : "no cell of the families run is named in --workloads");
}

// The cell of a family that its sweep runs, and the size it runs at.
long sweepSizeOf(const Family& family, const Options& options) {
    std::vector<long> sizes = sizesToRun(family, options);
    if (sizes.empty()) return 0;
    long n = options.mode == Options::quick ? sizes.front() : sizes.back();
    if (options.mode == Options::full)
        for (long size : sizes)
            if (size <= std::min(family.sweepSize, sweepLargest)) n = size;
    return n;
}

// The sweep's lines of one cell: every setting's time relative to the better of AVLTree and
// SplayTree.
void writeSweepCell(table::Writer<table::Sweep>& sweep, int family, const Cell& cell,
                    const CellResult& result) {
    using table::Sweep;
    auto ns = [&](const Measure& m) {
        return 1e9 * median(m.seconds) / static_cast<double>(std::max(1L, result.timedCalls));
    };
    const std::vector<Measure>& measures = result.measures;
    double avl = ns(measures[0]), splay = measures[1].status == "ok" ? ns(measures[1]) : NAN;
    double best = std::isnan(splay) ? avl : std::min(avl, splay);
    size_t k = 2;
    for (int maxCount : sweepCounts)
        for (int maxRatio : sweepRatios) {
            const Measure& m = measures[k++];
            double time = m.status == "ok" ? ns(m) : NAN;
            table::Row<Sweep> row;
            row[Sweep::family] = std::to_string(family);
            row[Sweep::workload] = cell.workload();
            row[Sweep::n] = std::to_string(cell.size());
            row[Sweep::maxCount] = std::to_string(maxCount);
            row[Sweep::maxRatio] = std::to_string(maxRatio);
            row[Sweep::status] = m.status;
            row[Sweep::ns_per_call] = figure(time, "%.3f");
            row[Sweep::best_fixed] = figure(best, "%.3f");
            row[Sweep::ratio] = figure(time / best, "%.4f");
            sweep.write(row);
        }
}

// The hybrid's measuring interval and ratio limit over one workload of each family: its time
// relative to the better of AVLTree and SplayTree (medians of the rounds).
void runSweep(const StudyContext& context, const std::vector<Family>& all,
              table::OutputFile& file) {
    const Options& options = context.options;
    std::vector<Kind> kinds = sweepKinds();
    table::Writer<table::Sweep> sweep(file);
    for (const Family& family : all) {
        if (!selected(family, options)) continue;
        long n = sweepSizeOf(family, options);
        if (n == 0) continue;
        for (const auto& cell : family.cells(n)) {
            if (cell->workload() != family.sweepWorkload) continue;
            const long held = cell->size();  // what the cell holds, as in the tables
            context.progress("sweep, family %d, %s, n = %ld", family.number,
                             cell->workload().c_str(), held);
            Stopped stopped;
            BuiltMaps built;
            CellResult result =
                CellStudy(context, family.number, held, *cell, kinds).run(stopped, built);
            writeSweepCell(sweep, family.number, *cell, result);
        }
    }
}

// Heap bytes per entry of every map holding n integer entries, inserted in random order.
void measureMemory(long n, table::OutputFile& file) {
    using table::Memory;
    table::Writer<Memory> memory(file);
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
        table::Row<Memory> row;
        row[Memory::map] = kind.name;
        row[Memory::entries] = std::to_string(n);
        row[Memory::heap_bytes_per_entry] = figure(perEntry, "%.2f");
        row[Memory::blocks_per_entry] = figure(blocksPerEntry, "%.3f");
        memory.write(row);
    }
}

// The sources of the text families come from packages: scripts/study installs them. A study
// that would time a family without its text stops here (status 1); the CI check leaves the
// family out and says so, as scripts/check does not install the study's packages.
void leaveOutMissingSources(Options& options, const std::vector<Family>& all) {
    for (const Family& family : all) {
        if (family.source.empty() || !selected(family, options) || family.sourcePresent()) continue;
        if (options.mode != Options::check) {
            std::fprintf(stderr, "treelab: family %d needs %s, which is not installed\n",
                         family.number, family.source.c_str());
            std::exit(1);
        }
        std::fprintf(stderr, "treelab: family %d left out: %s is not installed\n", family.number,
                     family.source.c_str());
        if (options.families.empty())
            for (const Family& each : all) options.families.insert(each.number);
        options.families.erase(family.number);
        if (options.families.empty()) refuse("the options select no cell to run");
    }
}

// Refuses a run whose families or sizes select no cell at all.
void refuseAnEmptySelection(const Options& options, const std::vector<Family>& all) {
    for (int number : options.families)
        if (familyNumbered(all, number) == nullptr)
            refuse("there is no family " + std::to_string(number) + " (the families are " +
                   std::to_string(all.front().number) + " to " + std::to_string(all.back().number) +
                   ")");
    for (const Family& family : all)
        if (selected(family, options) && !sizesToRun(family, options).empty()) return;
    refuse(
        "the options select no cell to run: no size of the families chosen lies between "
        "--smallest and --largest");
}

// Page lookups per trace in a full run: enough that the traces of a compressor and of sort reach
// some 10^4 distinct pages (a compiler's parse does not).
const long fullTraceLength = 10000000;

// Page lookups per trace: as the mode has it, unless asked.
long traceLengthOf(const Options& options) {
    if (options.traceLength > 0) return options.traceLength;
    if (options.mode == Options::check) return 1000;
    if (options.mode == Options::quick) return 10000;
    return fullTraceLength;
}

bool makeDirectoryOf(const std::string& path) {
    if (makeDirectories(path)) return true;
    std::fprintf(stderr, "treelab: cannot create %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
}

// The tables of the cells, then the sweep and the memory table once per study (by the full
// build's first process); --check writes them to temporary files only.
void runTables(const StudyContext& context, const std::vector<Family>& all) {
    const Options& options = context.options;
    const bool check = options.mode == Options::check;
    auto output = [&](const char* name) { return check ? "" : options.out + "/" + name; };
    table::OutputFile rounds(output(table::Rounds::file)), counts(output(table::Counts::file));
    if (options.splaySweep) {
        // The reduced-splaying rules alone (studySplaySweep.h): no family's cells.
        runSplaySweep(options, rounds, counts);
        rounds.close();
        counts.close();
        return;
    }
    if (!options.sweepOnly) runFamilies(context, all, rounds, counts);
    rounds.close();
    counts.close();
    if ((!options.sweep && !options.sweepOnly) || ablationBuild() || options.process != 0) return;
    Options sweepOptions = options;
    sweepOptions.rounds = std::min(options.rounds, 3);
    StudyContext sweepContext{sweepOptions, context.checked, context.begun};
    table::OutputFile sweep(output(table::Sweep::file));
    runSweep(sweepContext, all, sweep);
    sweep.close();
    if (check) return;
    table::OutputFile memory(output(table::Memory::file));
    measureMemory(options.mode == Options::full ? 1000000 : 10000, memory);
    memory.close();
}

// The family of the traces named with --trace-cell, numbered after the last of the study's: one
// size, each trace a cell of its own (studyTraces.h). The run is of it alone unless --families
// names others too, which then run beside it in the same processes. No sweep runs with it.
void addTraceFamily(Options& options, std::vector<Family>& all) {
    if (options.traceCells.empty()) return;
    const int number = all.back().number + 1;
    const std::vector<std::string> paths = options.traceCells;
    Family family{number,
                  "traces replayed as cells",
                  "entries (the most the trace's map holds)",
                  {1},
                  1,
                  "",
                  {},
                  [paths](long) { return traceCells(paths); }};
    family.fromTraces = true;
    all.push_back(std::move(family));
    options.families.insert(number);
    options.sweep = false;
}

// --write-trace: every selected cell that works on one map written as a trace, nothing timed.
int writeTraces(const Options& options, const std::vector<Family>& all) {
    if (!makeDirectoryOf(options.writeTrace)) return 1;
    size_t written = 0;
    for (const Family& family : all) {
        if (!selected(family, options)) continue;
        for (long size : sizesToRun(family, options)) {
            std::vector<std::unique_ptr<Cell>> cells = family.cells(size), chosen;
            for (auto& cell : cells)
                if (options.workloads.empty() || options.workloads.count(cell->workload()))
                    chosen.push_back(std::move(cell));
            written += writeCellTraces(options.writeTrace, family.number, chosen).size();
        }
    }
    if (written == 0) refuse("the options select no cell that a trace can hold");
    return table::standardOutputWritten() ? 0 : 1;
}

}  // namespace

int runStudy(const Options& given) {
    Options options = given;
    CheckedCells checked;
    if (!options.checked.empty()) {
        if (!countingBuild()) checked = readCheckedCells(options.checked);
        if (checked.empty()) {
            std::fprintf(stderr, "treelab: %s holds no counts of the counting build\n",
                         options.checked.c_str());
            return 1;
        }
    }
    PageTraces traces(options.traces, traceLengthOf(options));
    StudyContext context{options, checked, processorSecondsWithRounds()};
    if (options.mode != Options::check && !makeDirectoryOf(options.out)) return 1;
    if (!options.traces.empty() && !makeDirectoryOf(options.traces)) return 1;
    std::vector<Family> all = families(traces);
    refuseAnEmptySelection(options, all);
    leaveOutMissingSources(options, all);
    if (!options.writeTrace.empty()) return writeTraces(options, all);
    addTraceFamily(options, all);
    if (options.mode != Options::check) table::clearFinished(options.out);
    runTables(context, all);
    if (options.mode != Options::check)
        table::markFinished(options.out, "treelab " + build + " build, process " +
                                             std::to_string(options.process) + ": finished");
    std::printf(
        "treelab (%s build, process %d): every cell agreed with std::map; %.0f s of "
        "processor time\n",
        build.c_str(), options.process, processorSecondsWithRounds() - context.begun);
    return table::standardOutputWritten() ? 0 : 1;
}

std::vector<std::string> kindNames() {
    std::vector<std::string> names;
    for (const Kind& kind : mainKinds()) names.push_back(kind.name);
    return names;
}

StudyMaps studyMaps() {
    StudyMaps maps;
    for (const Kind& kind : studyKinds())
        if (kind.library) maps.library.insert(kind.name);
    maps.referencePeer = referencePeer();
    return maps;
}

void listFamilies() {
    using table::Families;
    PageTraces traces("", fullTraceLength);  // no family's cells are made
    std::string text = table::headerOf(Families::columns, Families::columnCount) + "\n";
    for (const Family& family : families(traces)) {
        table::Row<Families> row;
        row[Families::family] = std::to_string(family.number);
        row[Families::keys] = family.textKeys ? "texts" : "integers";
        row[Families::largest] = std::to_string(family.sizes.back());
        row[Families::page_traces] = family.pageTraces ? "yes" : "no";
        for (const std::string& workload : family.ablationWorkloads)
            row[Families::ablation_workloads] +=
                (row[Families::ablation_workloads].empty() ? "" : ";") + workload;
        row[Families::title] = family.title;
        text += table::joinFields(row.fields) + "\n";
    }
    std::fputs(text.c_str(), stdout);
}
