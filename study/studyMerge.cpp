/*
 * Turns the tables of finished study runs into ratios.tsv, ablation.tsv and the Markdown report
 * tables.md. mergeResults gathers the run directories into one Runs, picks the build whose counts
 * to use, and hands both to the writers, which only read them. Relative times start in
 * pairedRatios, which divides two maps' times round by round within a process; the stats functions
 * then make one estimate with an interval out of the processes. A missing time or count becomes a
 * placeholder or a left-out row, while an unfinished run ends the merge with an exception.
 */
#include "studyMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

#include "studySplaySweep.h"
#include "studyStats.h"
#include "studyTables.h"

namespace {

using table::Ablation;
using table::Counts;
using table::figure;
using table::Instructions;
using table::Ratios;
using table::Rounds;
using CountsRow = table::ReadRow<Counts>;

// The map every ratio is to.
const std::string baseMap = "AVLTree";
// Must match the name in the rounds table exactly: pairedRatios looks it up to take its time off
// both sides of a map-only ratio, and ablationFactors passes over it.
const std::string nullMap = "null map";

// As printf's `format` has it, NaN too.
std::string printed(double value, const char* format) {
    char text[48];
    // snprintf cuts the text to the 47 characters that fit and ends it with a null, so a long
    // figure is shortened rather than overrunning the buffer.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A text without arguments is written as it is, not read as a format.
void print(table::OutputFile& out, const char* text) {
    // Overload resolution prefers this non-template to the variadic one when only a text is
    // passed. A single % is therefore written as it stands, while a text passed with arguments
    // needs %% for the same sign.
    out.write(text);
}
// Formats twice: the first call has no buffer and returns the length, the second fills a string of
// just that size, so a table row or a whole file passed as an argument has no length limit. The
// extra 1 lets snprintf put its closing null on the string's own terminator. A negative size,
// snprintf's sign of an error, becomes 0 and gives an empty text.
template <typename... Arguments>
void print(table::OutputFile& out, const char* format, Arguments... arguments) {
    int size = std::snprintf(nullptr, 0, format, arguments...);
    std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, arguments...);
    out.write(text);
}

// A file that cannot be opened gives an empty string rather than an error, just as an empty file
// does; writeIntroduction relies on this to leave out the sections it has no file for.
std::string slurp(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// One cell of the study: a workload of a family at one size. Containers keyed by it run through a
// family's cells together, smaller sizes before larger, and by workload name within a size, which
// is the order the report's sections and rows come out in.
struct CellKey {
    int family;
    std::string workload;
    long n;
    bool operator<(const CellKey& o) const {
        return std::tie(family, n, workload) < std::tie(o.family, o.n, o.workload);
    }
};

// Works for a row of any table with family, workload and n columns, since Row::Of names the table
// whose columns to use. Rounds, Counts and Instructions rows go through it, so that what they hold
// on the same cell meets under equal keys.
template <typename Row>
CellKey keyOf(const Row& row) {
    using Table = typename Row::Of;
    return {static_cast<int>(row.whole(Table::family)), row[Table::workload],
            static_cast<long>(row.whole(Table::n))};
}

// seconds[build][cell][map][process][round]
using CellTimes = std::map<std::string, std::map<int, std::map<int, double>>>;
using Times = std::map<std::string, std::map<CellKey, CellTimes>>;
// By cell and map, the first row of a build's counts.
using CountsByCell = std::map<CellKey, std::map<std::string, CountsRow>>;

// What the runs' tables hold, gathered.
struct Runs {
    Times times;
    std::map<std::string, CountsByCell> countsOf;  // by build: "full" and "counts"
    // By build, its maps in the order they first turn up in the counts tables. The report's rows
    // follow it, where the keys of a std::map would come out alphabetically.
    std::map<std::string, std::vector<std::string>> mapOrderOf;
    // The counting build's rotations and link writes per call, by cell and map.
    std::map<CellKey, std::map<std::string, std::pair<std::string, std::string>>> restructuring;
    // The reduced-splaying sweep's counts per word, by cell and map (studySplaySweep.h).
    std::map<CellKey, std::map<std::string, CountsRow>> sweepCounts;
};

// Adds one directory's times to runs.times. Runs complement each other where build, cell, map,
// process or round differ; where all five are equal, the row read later replaces the earlier one.
void readRounds(const std::string& dir, Runs& runs) {
    for (const auto& row : table::readTable<Rounds>(dir + "/" + Rounds::file)) {
        runs.times[row[Rounds::build]][keyOf(row)][row[Rounds::map]][static_cast<int>(
            row.whole(Rounds::process))][static_cast<int>(row.whole(Rounds::round))] =
            row.real(Rounds::seconds);
    }
}

// Sends each counts row to its uses by build; a finished row of the counting build goes both to
// restructuring and to countsOf. emplace ignores a second row for the same cell and map, so the
// order in which the directories are given decides which one stays.
void readCounts(const std::string& dir, Runs& runs) {
    for (const auto& row : table::readTable<Counts>(dir + "/" + Counts::file)) {
        const CellKey key = keyOf(row);
        const std::string& build = row[Counts::build];
        const std::string& map = row[Counts::map];
        if (build == "counts" && row[Counts::status] == "ok")
            runs.restructuring[key][map] = {row[Counts::rotations_per_call],
                                            row[Counts::link_writes_per_call]};
        if (build == splaySweepBuild) runs.sweepCounts[key].emplace(map, row);
        // Rows of other builds stop here, so that a map which only they ran gets no place in the
        // report's order and no row in its tables per cell.
        if (build != "full" && build != "counts") continue;
        runs.countsOf[build][key].emplace(map, row);
        auto& order = runs.mapOrderOf[build];
        if (std::find(order.begin(), order.end(), map) == order.end()) order.push_back(map);
    }
}

// Per process, the ratio of `map` to `base` round by round (rounds where both ran); with
// `null`, each time less the null map's of the same round.
stats::Grouped pairedRatios(const CellTimes& cell, const std::string& map, const std::string& base,
                            bool null) {
    stats::Grouped grouped;
    // Without `null`, z may be the end iterator; the code below looks at it only when `null` is
    // set. A map or base with no times in the cell gives an empty result, which callers treat as
    // not measured.
    auto m = cell.find(map), b = cell.find(base), z = cell.find(nullMap);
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
                // The null map's time is taken off both sides before dividing. With 30 ms for the
                // map, 20 ms for the base and 10 ms for the null map, the plain ratio is 1.5 and
                // the map-only ratio is 20 / 10 = 2.
                numerator -= zp->second.at(round);
                denominator -= zp->second.at(round);
            }
            // Less the null map's time, the base's can come to zero or below, and a ratio to that
            // would mean nothing, so the round is dropped.
            if (denominator > 0) ratios.push_back(numerator / denominator);
        }
        // A process without a usable round adds no group. Each group therefore holds at least one
        // ratio, and there are as many groups as processes that count towards the interval.
        if (!ratios.empty()) grouped.push_back(ratios);
    }
    return grouped;
}

// The report's form of an estimate: 0.9312 with ends 0.8961 and 0.9678 reads "0.93x [0.90, 0.97]".
// A NaN value means that nothing could be estimated and gives "-"; a NaN low end alone means a
// value without an interval.
std::string interval(const stats::Estimate& e) {
    if (std::isnan(e.value)) return "-";
    char text[64];
    if (std::isnan(e.low))
        std::snprintf(text, sizeof text, "%.2fx [no interval: one process]", e.value);
    else
        std::snprintf(text, sizeof text, "%.2fx [%.2f, %.2f]", e.value, e.low, e.high);
    return text;
}

// What the merge makes of one map in one cell.
struct MapResult {
    // mapOnly is set only where the cell timed the null map too and some round was left to use;
    // otherwise it keeps its default.
    stats::Estimate ratio, mapOnly;
    // Stays NaN for a map that was stopped or that the full build did not time.
    double ns = NAN;
    size_t samples = 0;
    // Counted for this library's maps in the counting build; a peer has no counters ("—" in the
    // table, "-" in the TSV).
    std::string rotations = "-", linkWrites = "-";
    // A placeholder for each column of the instructions table, so that the writers can index it by
    // those columns whether or not callgrind counted this map.
    std::vector<std::string> instructions =
        std::vector<std::string>(Instructions::columnCount, "-");
    std::string status;  // in words, for the table
};

// The merge's inputs beside the runs: the counts chosen and callgrind's counts.
struct Merged {
    // Held by reference, as `maps` is: both must outlive this struct. The counts and the map order
    // are copies of the one build chosen in mergeResults.
    const Runs& runs;
    CountsByCell counts;
    std::vector<std::string> mapOrder;
    std::map<CellKey, std::map<std::string, std::vector<std::string>>> instructions;
    const StudyMaps& maps;
};

// The ratio to AVLTree (and of the map-only times) and the median ns per call of a map that ran.
void timeOf(const CellTimes& cellTimes, const std::string& map, const CountsRow& c,
            MapResult& result) {
    // AVLTree needs no special case: against itself each usable round gives 1. samples counts the
    // rounds that gave a ratio, which can be fewer than the rounds the map ran.
    stats::Grouped g = pairedRatios(cellTimes, map, baseMap, false);
    result.samples = stats::flatten(g).size();
    result.ratio = stats::processInterval(g);
    stats::Grouped g2 = pairedRatios(cellTimes, map, baseMap, true);
    if (!g2.empty()) result.mapOnly = stats::processInterval(g2);
    std::vector<double> seconds;
    auto m = cellTimes.find(map);
    if (m != cellTimes.end())
        for (const auto& [p, rounds] : m->second)
            for (const auto& [r, t] : rounds) seconds.push_back(t);
    // The median is over the rounds of all processes together, unlike the ratio, which keeps
    // processes apart. A median of 0.05 s over 1,000,000 calls gives 1e9 * 0.05 / 1e6 = 50 ns. The
    // floor of one call avoids a division by zero.
    result.ns =
        1e9 * stats::median(seconds) / std::max(1.0, static_cast<double>(c.whole(Counts::calls)));
}

// Joins what three sources say of one map: the full build's times, the counting build's
// restructuring and callgrind's counts. Each may lack the cell or the map, and then MapResult's
// defaults stand. `c` must be the counts row of the same key and map.
MapResult resultOf(const Merged& merged, const CellKey& key, const std::string& map,
                   const CountsRow& c) {
    MapResult result;
    // The conditional yields a temporary, which the reference keeps alive to the end of this
    // function; iterators into it must not leave the function.
    const auto& full = merged.runs.times.count("full") ? merged.runs.times.at("full")
                                                       : std::map<CellKey, CellTimes>();
    auto cellTimes = full.find(key);
    // Rounds recorded for a map that did not finish are not used, so it gets neither a ratio nor a
    // time per call.
    if (cellTimes != full.end() && c[Counts::status] == "ok")
        timeOf(cellTimes->second, map, c, result);
    auto rc = merged.runs.restructuring.find(key);
    if (merged.maps.library.count(map) && rc != merged.runs.restructuring.end() &&
        rc->second.count(map))
        std::tie(result.rotations, result.linkWrites) = rc->second.at(map);
    auto ic = merged.instructions.find(key);
    if (ic != merged.instructions.end() && ic->second.count(map))
        result.instructions = ic->second.at(map);
    // A fraction of the calls, or "-" for a map given up at a smaller size: 0.25 reads "stopped
    // after 25.0% of the calls".
    const std::string& stoppedAfter = c[Counts::stopped_after];
    result.status = c[Counts::status] == "ok" ? "ok"
                    : stoppedAfter == "-"
                        ? "stopped at a smaller size"
                        : "stopped after " + figure(100 * c.real(Counts::stopped_after), "%.1f") +
                              "% of the calls";
    return result;
}

// Ratios and their ends have four decimals here against two in the report. The counts are copied
// over as text, without being parsed, so they keep the digits of their own tables.
void writeRatioRow(table::Writer<Ratios>& ratios, const CellKey& key, const std::string& map,
                   const CountsRow& c, const MapResult& r) {
    table::Row<Ratios> row;
    row[Ratios::family] = std::to_string(key.family);
    row[Ratios::workload] = key.workload;
    row[Ratios::n] = std::to_string(key.n);
    row[Ratios::map] = map;
    row[Ratios::status] = c[Counts::status];
    row[Ratios::stopped_after] = c[Counts::stopped_after];
    row[Ratios::ns_per_call] = figure(r.ns, "%.2f");
    row[Ratios::ratio] = figure(r.ratio.value, "%.4f");
    row[Ratios::low] = figure(r.ratio.low, "%.4f");
    row[Ratios::high] = figure(r.ratio.high, "%.4f");
    row[Ratios::map_only_ratio] = figure(r.mapOnly.value, "%.4f");
    row[Ratios::map_only_low] = figure(r.mapOnly.low, "%.4f");
    row[Ratios::map_only_high] = figure(r.mapOnly.high, "%.4f");
    row[Ratios::comparisons_per_call] = c[Counts::comparisons_per_call];
    row[Ratios::height] = c[Counts::height];
    row[Ratios::instructions_per_call] = r.instructions[Instructions::instructions_per_call];
    row[Ratios::writes_per_call] = r.instructions[Instructions::writes_per_call];
    row[Ratios::l1_misses_per_call] = r.instructions[Instructions::l1_misses_per_call];
    row[Ratios::ll_misses_per_call] = r.instructions[Instructions::ll_misses_per_call];
    row[Ratios::samples] = std::to_string(r.samples);
    row[Ratios::rotations_per_call] = r.rotations;
    row[Ratios::link_writes_per_call] = r.linkWrites;
    ratios.write(row);
}

// The ten values must stay in the order of the heading that writeCells prints. figure and interval
// return temporaries, which live until the whole print call is over, so the pointers taken from
// them hold for as long as they are needed. A map that did not finish has its status in words in
// place of its time.
void writeTableRow(table::OutputFile& tables, const std::string& map, const CountsRow& c,
                   const MapResult& r, bool library) {
    const std::string& height = c[Counts::height];
    print(tables, "| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |\n", map.c_str(),
          c[Counts::status] == "ok" ? figure(r.ns, "%.1f").c_str() : r.status.c_str(),
          map == baseMap ? "1" : interval(r.ratio).c_str(), interval(r.mapOnly).c_str(),
          c[Counts::comparisons_per_call].c_str(), library ? r.rotations.c_str() : "—",
          library ? r.linkWrites.c_str() : "—", height == "0" ? "-" : height.c_str(),
          r.instructions[Instructions::instructions_per_call].c_str(),
          r.instructions[Instructions::ll_misses_per_call].c_str());
}

void writeIntroduction(table::OutputFile& tables, const std::string& out) {
    print(tables, "# The workload study's full tables\n\n");
    // These files are read from the output directory, not from the runs', and each is optional.
    // Their contents are passed as arguments to a %s, so that a per cent sign in them is not taken
    // for a format.
    std::string machine = slurp(out + "/machine.txt"), versions = slurp(out + "/versions.txt");
    if (!machine.empty()) print(tables, "## Machine\n\n```\n%s```\n\n", machine.c_str());
    if (!versions.empty()) print(tables, "## Package versions\n\n```\n%s```\n\n", versions.c_str());
    std::string sources = slurp(out + "/sources.tsv"), check = slurp(out + "/sources-check.txt");
    if (!sources.empty())
        print(tables,
              "## Inputs\n\nEvery input with its package's version, its items (words, "
              "identifiers, paths, page lookups), its distinct items and a checksum (FNV-1a of "
              "the sequence), and whether this machine's are those the committed study was made "
              "with:\n\n```\n%s```\n\n```\n%s```\n\n",
              sources.c_str(), check.c_str());
    std::string coverage = slurp(out + "/coverage.tsv");
    if (!coverage.empty())
        print(tables,
              "## How often the intervals hold\n\n`treelab --coverage-check`: runs drawn with "
              "a process effect that all of a process's rounds share, each given the percentile "
              "bootstrap over processes and rounds and the t interval over processes that the "
              "tables use; the share of runs whose stated 95%% interval holds the true "
              "ratio:\n\n```\n%s```\n\n",
              coverage.c_str());
    print(tables,
          "Each cell: the map's time relative to AVLTree's in the same round, the geometric "
          "mean over processes of each process's median round, and its 95% interval over "
          "processes (Student's t over the logs of the processes' medians: a process counts "
          "once, as its rounds share its placement and neighbours; `treelab --coverage-check` "
          "measures how often such an interval holds the true ratio). Then key comparisons per "
          "timed call, and the rotations and link writes per timed call that this library's "
          "maps count in the counting build (`treelab-counts`, built with "
          "TWINSCAN_COUNT_RESTRUCTURING; a double rotation counts two; a link write is a "
          "store to a node's child link or to the root); \"—\" for a peer, which has no "
          "such counters: not counted, not zero. Where measured, callgrind's instructions "
          "per call (Ir) and simulated last-level misses per call. Text families also give "
          "the ratio of the map-only times (each time less the null map's of the same "
          "round).\n");
}

// A table per cell, a row per map, and the same rows in ratios.tsv.
void writeCells(const Merged& merged, table::OutputFile& ratiosFile, table::OutputFile& tables) {
    table::Writer<Ratios> ratios(ratiosFile);
    // Stands for no family yet, so that the first cell prints a heading. Later headings appear
    // where the family changes, which gives one per family only because CellKey orders by family
    // first.
    int family = -1;
    for (const auto& [key, byMap] : merged.counts) {
        if (key.family != family) {
            family = key.family;
            print(tables, "\n## Family %d\n", family);
        }
        print(tables, "\n### %s, n = %ld\n\n", key.workload.c_str(), key.n);
        print(tables,
              "| map | ns per call | ratio to AVLTree | map-only ratio | "
              "comparisons per call | rotations per call | link writes per call | height "
              "| instructions per call | LL misses per call "
              "|\n|---|---|---|---|---|---|---|---|---|---|\n");
        // Goes by mapOrder and looks each map up, as byMap itself is alphabetical. A map without a
        // counts row for this cell gets no row in either output.
        for (const std::string& map : merged.mapOrder) {
            auto found = byMap.find(map);
            if (found == byMap.end()) continue;
            const CountsRow& c = found->second;
            MapResult result = resultOf(merged, key, map, c);
            writeRatioRow(ratios, key, map, c, result);
            writeTableRow(tables, map, c, result, merged.maps.library.count(map) > 0);
        }
    }
}

// cell and map -> switch -> factor
using Factors = std::map<std::pair<CellKey, std::string>, std::map<std::string, stats::Estimate>>;

// Must equal the build's name in the rounds table: ablationFactors adds the second prefetch factor
// for it, and libraryAgainstPeers takes the library's times without the prefetch from it.
const std::string noPrefetchBuild = "no-prefetch";

// The prefetch's factors once more, against TopDownSplayTree instead of the reference peer: a map
// of this library with the same pool and key prefix whose one-pass splay never prefetches, so that
// whatever else differs between the two builds' code (where the peer's code and data land) divides
// out. Its column in the ablation's tables.
const std::string prefetchControl = "TopDownSplayTree";
// Shares the column names of the ablation with the builds' own names, so no build may be called
// this: the two would fall into one column.
const std::string noPrefetchAgainstControl = "no-prefetch-vs-top-down";

// Per map of this library, its time relative to the common reference peer, without the
// technique over with it (and, for the prefetch, relative to prefetchControl too); every factor a
// line of ablation.tsv.
Factors ablationFactors(const Times& times, const std::string& referencePeer,
                        table::OutputFile& ablationFile) {
    table::Writer<Ablation> ablation(ablationFile);
    Factors factors;
    auto fullTimes = times.find("full");
    // The full build is the side with every technique on; without it there is nothing to divide
    // by, and no factor is made.
    if (fullTimes == times.end()) return factors;
    const auto& full = fullTimes->second;
    // Writes one factor, a ratio of ratios. If the map takes 0.60 of the reference's time in the
    // build without the technique and 0.50 in the full build, the factor is 0.60 / 0.50 = 1.20.
    // Times of different builds are never divided directly: each is first set against the
    // reference of its own rounds. Where either side has no paired rounds, neither a row nor an
    // entry is made.
    auto addFactor = [&](const CellKey& key, const std::string& map, const std::string& column,
                         const CellTimes& off, const CellTimes& on, const std::string& reference) {
        stats::Grouped without = pairedRatios(off, map, reference, false);
        stats::Grouped with = pairedRatios(on, map, reference, false);
        if (without.empty() || with.empty()) return;
        stats::Estimate e = stats::processRatioInterval(without, with);
        table::Row<Ablation> row;
        row[Ablation::family] = std::to_string(key.family);
        row[Ablation::workload] = key.workload;
        row[Ablation::n] = std::to_string(key.n);
        row[Ablation::map] = map;
        row[Ablation::switched_off] = column;
        row[Ablation::factor] = printed(e.value, "%.4f");
        row[Ablation::low] = printed(e.low, "%.4f");
        row[Ablation::high] = printed(e.high, "%.4f");
        ablation.write(row);
        factors[{key, map}][column] = e;
    };
    for (const auto& [buildName, cells] : times) {
        // Any build but these two is taken as one with a technique switched off, so a new switch's
        // build gets a column of its own without a change here.
        if (buildName == "full" || buildName == splaySweepBuild) continue;
        for (const auto& [key, byMap] : cells) {
            auto fullCell = full.find(key);
            if (fullCell == full.end()) continue;
            for (const auto& entry : byMap) {
                const std::string& map = entry.first;
                // The reference against itself would only give 1, and the null map has no
                // technique to switch off.
                if (map == referencePeer || map == nullMap) continue;
                addFactor(key, map, buildName, byMap, fullCell->second, referencePeer);
                // The control is left out here for the same reason: it would be measured against
                // itself.
                if (buildName == noPrefetchBuild && map != prefetchControl)
                    addFactor(key, map, noPrefetchAgainstControl, byMap, fullCell->second,
                              prefetchControl);
            }
        }
    }
    return factors;
}

// What each technique of the engine contributes, as a table of the factors.
void writeAblationTable(const Factors& factors, const std::string& referencePeer,
                        table::OutputFile& tables) {
    print(tables,
          "\n## What each engine technique contributes\n\nPer map of this library: its time "
          "with the technique switched off at build time relative to its time with it, each "
          "measured as a ratio to `%s` (which no switch changes) within the rounds of its "
          "own build's processes; above 1, the technique saves time. The column %s measures the "
          "prefetch against `%s` instead, whose one-pass splay never prefetches: what else "
          "differs between the two builds' code divides out.\n",
          referencePeer.c_str(), noPrefetchAgainstControl.c_str(), prefetchControl.c_str());
    if (factors.empty()) return;
    // The switches seen for any map, in name order. The heading, the rule under it and each row
    // walk this same set, which keeps the columns aligned; a map without a factor for a switch
    // gets "not run" there.
    std::set<std::string> switches;
    for (const auto& entry : factors)
        for (const auto& bySwitch : entry.second) switches.insert(bySwitch.first);
    print(tables, "\n| family | workload | n | map |");
    for (const std::string& name : switches) print(tables, " %s |", name.c_str());
    print(tables, "\n|---|---|---|---|");
    for (size_t i = 0; i < switches.size(); ++i) print(tables, "---|");
    print(tables, "\n");
    for (const auto& [cellAndMap, bySwitch] : factors) {
        const CellKey& key = cellAndMap.first;
        print(tables, "| %d | %s | %ld | %s |", key.family, key.workload.c_str(), key.n,
              cellAndMap.second.c_str());
        for (const std::string& name : switches) {
            auto found = bySwitch.find(name);
            print(tables, " %s |",
                  found == bySwitch.end() ? "not run" : interval(found->second).c_str());
        }
        print(tables, "\n");
    }
}

// The decision table: per cell, the fastest map of all against its runner-up, the fastest of
// this library against its own runner-up, each with the interval of their ratio measured round
// by round; the library's pick against the fastest peer with the engine as built and without its
// prefetch (the no-prefetch build, where it ran the cell); and the maps stopped in the cell.

// A map's place in one cell: its ratio to AVLTree (1 for AVLTree itself).
struct Placed {
    std::string map;
    double ratio;
};

std::string quoted(const std::string& map) {
    return "`" + map + "`";
}

// An interval as the decision table gives it, "narrow" where an end lies within 2% of 1.
std::string decided(const stats::Estimate& e) {
    std::string text = interval(e);
    // Only an estimate that has ends is asked whether one of them is close to 1.
    if (!std::isnan(e.low) && stats::narrow(e)) text += " (narrow)";
    return text;
}

// The maps that finished the cell and were timed, fastest first.
std::vector<Placed> placedMaps(const Merged& merged, const CellKey& key, const CellTimes& times,
                               bool libraryOnly) {
    std::vector<Placed> placed;
    for (const std::string& map : merged.mapOrder) {
        // at() throws for a cell without counts, so `key` must come from merged.counts, as those
        // of decisionCells do.
        auto counts = merged.counts.at(key).find(map);
        if (counts == merged.counts.at(key).end() || counts->second[Counts::status] != "ok")
            continue;
        if (libraryOnly && !merged.maps.library.count(map)) continue;
        if (!times.count(map)) continue;
        double ratio = map == baseMap
                           ? 1.0
                           : stats::processInterval(pairedRatios(times, map, baseMap, false)).value;
        // NaN compares false with everything and would break the ordering that the sort below
        // requires, so a map without a ratio is left out.
        if (!std::isnan(ratio)) placed.push_back({map, ratio});
    }
    // Stable, so that maps with equal ratios stay in the report's order and the pick is the same
    // from run to run of the merge.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.ratio < b.ratio; });
    return placed;
}

// "`A` 0.48x; against `B`: 0.93x [0.90, 0.97]", or, when their interval holds 1, a tie naming
// every map whose interval against the fastest holds 1 (or that no interval separates).
std::string pickAgainstRunnerUp(const std::vector<Placed>& placed, const CellTimes& times) {
    if (placed.empty()) return "none finished";
    const Placed& best = placed.front();
    std::string text = quoted(best.map) + " " + printed(best.ratio, "%.2fx");
    if (placed.size() < 2) return text + "; no other finished";
    // The ranking goes by each map's ratio to AVLTree, but the verdict comes from the two maps'
    // ratio to each other, paired by round, so that AVLTree's own variation does not enter it.
    // Below 1, the first map is the faster.
    stats::Estimate e = stats::processInterval(pairedRatios(times, best.map, placed[1].map, false));
    text += "; against " + quoted(placed[1].map) + ": " + decided(e);
    if (std::isnan(e.low) || e.containsOne()) {
        std::vector<std::string> tied;
        // Starts at the runner-up, which has just met the same test, so the list has at least one
        // name. It goes on past a map that is separated from the fastest, since a slower one with
        // a wider interval may still hold 1.
        for (size_t i = 1; i < placed.size(); ++i) {
            stats::Estimate t =
                stats::processInterval(pairedRatios(times, best.map, placed[i].map, false));
            if (std::isnan(t.low) || t.containsOne()) tied.push_back(quoted(placed[i].map));
        }
        text += ", a tie with ";
        for (size_t i = 0; i < tied.size(); ++i) text += (i ? ", " : "") + tied[i];
    } else {
        text += ", ahead";
    }
    return text;
}

// The library's pick against the fastest peer: round by round in the full build, and, without
// the prefetch, across builds through the reference peer that both time.
std::string libraryAgainstPeers(const Merged& merged, const CellKey& key, const CellTimes& full,
                                const std::vector<Placed>& all, const std::vector<Placed>& own) {
    // `all` is sorted fastest first, so the first map that is not the library's is the fastest
    // peer.
    auto peer = std::find_if(all.begin(), all.end(),
                             [&](const Placed& p) { return !merged.maps.library.count(p.map); });
    if (peer == all.end() || own.empty()) return "-";
    std::string text = quoted(own.front().map) + " against " + quoted(peer->map) + ": " +
                       decided(stats::processInterval(
                           pairedRatios(full, own.front().map, peer->map, false)));
    auto build = merged.runs.times.find(noPrefetchBuild);
    if (build == merged.runs.times.end()) return text;
    auto cell = build->second.find(key);
    if (cell == build->second.end()) return text + "; without prefetch: not run";
    const std::string& reference = merged.maps.referencePeer;
    stats::Estimate bestOff;
    std::string bestMap;
    // Without the prefetch another map of the library may lead, so the pick is made afresh by the
    // ratios to the reference peer in that build. The candidates are still those that finished in
    // the full build. An empty bestMap means that none has been found yet.
    for (const Placed& p : own) {
        stats::Estimate e = stats::processInterval(pairedRatios(cell->second, p.map, reference, false));
        if (!std::isnan(e.value) && (bestMap.empty() || e.value < bestOff.value)) {
            bestOff = e;
            bestMap = p.map;
        }
    }
    if (bestMap.empty()) return text + "; without prefetch: not run";
    // The peer's side comes from the full build, and the reference links the two. If the library's
    // map takes 0.60 of the reference's time without the prefetch and the peer 0.80 of it in the
    // full build, the result is 0.60 / 0.80 = 0.75.
    stats::Estimate across = stats::processRatioInterval(
        pairedRatios(cell->second, bestMap, reference, false),
        pairedRatios(full, peer->map, reference, false));
    return text + "; without prefetch " + quoted(bestMap) + " against " + quoted(peer->map) +
           ": " + decided(across);
}

std::string stopsOf(const Merged& merged, const CellKey& key) {
    std::string text;
    for (const std::string& map : merged.mapOrder) {
        auto c = merged.counts.at(key).find(map);
        if (c == merged.counts.at(key).end() || c->second[Counts::status] == "ok") continue;
        const std::string& after = c->second[Counts::stopped_after];
        text += (text.empty() ? "" : ", ") + quoted(map) +
                (after == "-" ? "" : " after " + figure(100 * c->second.real(Counts::stopped_after), "%.1f") + "%");
    }
    return text.empty() ? "none" : text;
}

// The cells the decision table takes: each workload at its largest size, and at 10^5 where it
// goes further.
std::set<CellKey> decisionCells(const Merged& merged) {
    // The sizes of each workload, ascending, so the last is the largest. A workload run at 10^3,
    // 10^5 and 10^6 gives the cells at 10^6 and 10^5, and one that ends at 10^4 gives only that.
    // Where 10^5 is itself the largest, the set takes the second insertion as a duplicate.
    std::map<std::pair<int, std::string>, std::set<long>> sizes;
    for (const auto& entry : merged.counts)
        sizes[{entry.first.family, entry.first.workload}].insert(entry.first.n);
    std::set<CellKey> cells;
    for (const auto& [cell, ns] : sizes) {
        cells.insert({cell.first, cell.second, *ns.rbegin()});
        if (ns.count(100000)) cells.insert({cell.first, cell.second, 100000});
    }
    return cells;
}

void writeDecisionTable(const Merged& merged, table::OutputFile& tables) {
    print(tables,
          "\n## Decision table\n\nPer cell (each workload at its largest size, and at 10^5 where "
          "it goes further): the fastest map of all, the B-tree included, with its time relative "
          "to AVLTree's, against its runner-up; the fastest of this library against its own "
          "runner-up; each pair's interval is that of their ratio measured round by round "
          "(95%%, over processes). Where it holds 1 the row says a tie and names every map whose "
          "interval against the fastest holds 1; an interval with an end within 2%% of 1 is "
          "marked narrow. Then the library's pick against the fastest peer, as built and "
          "without the engine's prefetch (the no-prefetch build, across builds through `%s`), "
          "and the maps stopped in the cell itself.\n\n"
          "| family | workload | n | fastest of all | fastest of this library | this library "
          "against the fastest peer | stopped here |\n|---|---|---|---|---|---|---|\n",
          merged.maps.referencePeer.c_str());
    const auto fullBuild = merged.runs.times.find("full");
    // Gathered and printed after the table, as a line of prose between its rows would break the
    // Markdown table.
    std::vector<std::string> leftOut;
    const std::set<CellKey> chosen = decisionCells(merged);
    for (const CellKey& key : chosen) {
        std::string where = "family " + std::to_string(key.family) + ", " + key.workload +
                            ", n = " + std::to_string(key.n);
        // Points into merged.runs, which does not change while the report is written; null where
        // the full build has no times for the cell.
        const CellTimes* times = nullptr;
        if (fullBuild != merged.runs.times.end()) {
            auto found = fullBuild->second.find(key);
            if (found != fullBuild->second.end()) times = &found->second;
        }
        // AVLTree's own times are needed because placedMaps ranks every other map by its ratio to
        // them.
        if (times == nullptr || !times->count(baseMap)) {
            leftOut.push_back(where + ": not timed in this run");
            continue;
        }
        std::vector<Placed> all = placedMaps(merged, key, *times, false);
        std::vector<Placed> own = placedMaps(merged, key, *times, true);
        // With fewer than two maps there is no pair to compare. `own` may still be shorter, even
        // empty, and pickAgainstRunnerUp has words for both cases.
        if (all.size() < 2) {
            leftOut.push_back(where + ": fewer than two maps finished it");
            continue;
        }
        print(tables, "| %d | %s | %ld | %s | %s | %s | %s |\n", key.family, key.workload.c_str(),
              key.n, pickAgainstRunnerUp(all, *times).c_str(),
              pickAgainstRunnerUp(own, *times).c_str(),
              libraryAgainstPeers(merged, key, *times, all, own).c_str(),
              stopsOf(merged, key).c_str());
    }
    // By size, the number of cells that have counts but were not chosen, for the one line that
    // accounts for them all.
    std::map<long, int> smaller;
    for (const auto& entry : merged.counts)
        if (!chosen.count(entry.first)) ++smaller[entry.first.n];
    if (!smaller.empty()) {
        std::string sizes;
        for (const auto& [n, count] : smaller)
            sizes += (sizes.empty() ? "" : ", ") + std::to_string(count) + " at n = " + std::to_string(n);
        leftOut.push_back("the cells at a workload's smaller sizes (" + sizes +
                          "): a pick is made where the workload is largest (and at 10^5); "
                          "every size is in the tables below");
    }
    if (!leftOut.empty()) {
        print(tables, "\nLeft out:\n\n");
        for (const std::string& why : leftOut) print(tables, "- %s\n", why.c_str());
    }
}

// The reduced-splaying rules swept: per size, every rule's time relative to bottom-up and to
// top-down splaying and to the AVL tree, each round by round, with its interval over processes;
// beside them, where the counting build ran the sweep, what each rule does per word.
void writeSplaySweepTable(const Runs& runs, table::OutputFile& tables) {
    auto build = runs.times.find(splaySweepBuild);
    // Most merges need no sweep: without its build the section is left out whole, heading
    // included.
    if (build == runs.times.end()) return;
    print(tables,
          "\n## The reduced-splaying rules swept\n\nVocabulary accumulation over a generated "
          "text with a Zipf vocabulary (rank r drawn with weight 1 / r^1.1; no installed text has "
          "10^6 words), n words read, every word counted twinscan's way (countPhrases: contains, "
          "then find and update, or insert: three searches of a word seen before) and, \"one "
          "search each\", with one search per word (find, and insert what it misses). "
          "Each rule's time relative to `BottomUpSplayTree`, `TopDownSplayTree` and `AVLTree` in "
          "the same round, with the 95% interval over processes; every map's count checked "
          "against std::map's. Then, from the counting build (one run of each map, counting "
          "keys), key comparisons, rotations and link writes per word read, and the tree's "
          "height at the end.\n");
    const std::vector<std::string> bases = {"BottomUpSplayTree", "TopDownSplayTree", baseMap};
    for (const auto& [key, cell] : build->second) {
        print(tables, "\n### %s, n = %ld\n\n| map | ns per word | to BottomUpSplayTree | to "
                      "TopDownSplayTree | to AVLTree | comparisons | rotations | link writes | "
                      "height |\n|---|---|---|---|---|---|---|---|---|\n",
              key.workload.c_str(), key.n);
        std::vector<std::string> order;
        // The cell's keys come out alphabetically, which would put a parameter of 1/16 before 1/2;
        // the sort below puts them in numerical order.
        for (const auto& entry : cell) order.push_back(entry.first);
        auto rank = [](const std::string& name) {
            // The full rules and the AVL tree first, then each rule by its parameter.
            static const std::vector<std::string> first = {"AVLTree", "BottomUpSplayTree",
                                                           "TopDownSplayTree"};
            auto at = std::find(first.begin(), first.end(), name);
            // These three get equal ranks, so the stable sort leaves them first and in the
            // alphabetical order they arrived in.
            if (at != first.end()) return std::make_tuple(0, std::string(), 0.0);
            // Any other name must have the form rule(number) or rule(1/number), as std::stod
            // throws on a parameter that is no number. For "Rule(1/8)", open is 4 and the
            // parameter is the 9 - 4 - 2 = 3 characters "1/8", which ranks as 8 among that rule's
            // rows.
            size_t open = name.find('(');
            std::string parameter = name.substr(open + 1, name.size() - open - 2);
            // Randomized splaying by the inverse of its probability: 1/2 first.
            double value = parameter.rfind("1/", 0) == 0 ? std::stod(parameter.substr(2))
                                                         : std::stod(parameter);
            return std::make_tuple(1, name.substr(0, open), value);
        };
        std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
            auto ra = rank(a), rb = rank(b);
            if (std::get<0>(ra) == 0 && std::get<0>(rb) == 0) return false;
            return ra < rb;
        });
        auto counted = runs.sweepCounts.find(key);
        for (const std::string& map : order) {
            std::vector<double> seconds;
            for (const auto& [p, rounds] : cell.at(map))
                for (const auto& [r, t] : rounds) seconds.push_back(t);
            // Here n is the number of words read, so dividing by it gives the time per word
            // without looking up a count of calls.
            print(tables, "| %s | %.1f |", map.c_str(),
                  1e9 * stats::median(seconds) / static_cast<double>(key.n));
            for (const std::string& base : bases)
                print(tables, " %s |",
                      map == base ? "1"
                                  : decided(stats::processInterval(
                                               pairedRatios(cell, map, base, false)))
                                        .c_str());
            // Null where the sweep has times but no counts for this map; the four columns then
            // hold a dash and the row keeps its times.
            const CountsRow* c = nullptr;
            if (counted != runs.sweepCounts.end() && counted->second.count(map))
                c = &counted->second.at(map);
            print(tables, " %s | %s | %s | %s |\n",
                  c ? (*c)[Counts::comparisons_per_call].c_str() : "—",
                  c ? (*c)[Counts::rotations_per_call].c_str() : "—",
                  c ? (*c)[Counts::link_writes_per_call].c_str() : "—",
                  c ? (*c)[Counts::height].c_str() : "—");
        }
    }
}

// Every run's tables, each run checked to have finished.
Runs readRuns(const std::vector<std::string>& dirs) {
    Runs runs;
    for (const std::string& dir : dirs) {
        // Checked before either table of the directory is read. The exception leaves mergeResults
        // before it opens an output file.
        if (!table::finished(dir))
            throw table::Error(dir + " holds no finished run (it has no " + dir + "/" +
                               table::finishedMark +
                               "): a run stopped midway leaves its tables cut short");
        readRounds(dir, runs);
        readCounts(dir, runs);
    }
    return runs;
}

}  // namespace

int mergeResults(const std::string& out, const std::vector<std::string>& dirs,
                 const StudyMaps& maps) {
    const Runs runs = readRuns(dirs);
    // The counts (status, comparisons, height) are the counting build's where it ran, as the
    // timing builds then take them from it; otherwise the full build's own.
    const std::string countsBuild = runs.countsOf.count("counts") ? "counts" : "full";
    // Keeps references to `runs` and `maps`, so `runs` has to stay in scope until the last table
    // is written.
    Merged merged{runs, {}, {}, {}, maps};
    if (runs.countsOf.count(countsBuild)) {
        merged.counts = runs.countsOf.at(countsBuild);
        merged.mapOrder = runs.mapOrderOf.at(countsBuild);
    }
    // Every table per cell is built from the counts, so without them the merge gives up here,
    // before the output files are opened.
    if (merged.counts.empty()) {
        std::fprintf(stderr,
                     "treelab: no counts.tsv of the full or the counting build in the directories "
                     "given\n");
        return 1;
    }
    // Read from the output directory, not from the runs'. The table may be absent, and then the
    // placeholders of MapResult fill its columns. The whole row is kept, since MapResult's
    // instructions are indexed by the columns of this same table.
    for (const auto& row :
         table::readTable<Instructions>(out + "/" + Instructions::file, /*optional=*/true))
        merged.instructions[keyOf(row)][row[Instructions::map]] = row.fields;

    table::OutputFile ratios(out + "/" + Ratios::file);
    table::OutputFile ablation(out + "/" + Ablation::file);
    table::OutputFile tables(out + "/tables.md");
    writeIntroduction(tables, out);
    // Comes before writeCells because its closing note sends the reader to "the tables below" for
    // the other sizes.
    writeDecisionTable(merged, tables);
    writeCells(merged, ratios, tables);
    // The factors are an argument of the call, so ablation.tsv's rows are written before this
    // section of the report begins.
    writeAblationTable(ablationFactors(runs.times, maps.referencePeer, ablation),
                       maps.referencePeer, tables);
    writeSplaySweepTable(runs, tables);
    ablation.close();
    ratios.close();
    tables.close();
    return 0;
}
