#include "studyMerge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>
#include <utility>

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
const std::string nullMap = "null map";

// As printf's `format` has it, NaN too.
std::string printed(double value, const char* format) {
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

template <typename... Arguments>
void print(table::OutputFile& out, const char* format, Arguments... arguments) {
    int size = std::snprintf(nullptr, 0, format, arguments...);
    std::string text(static_cast<size_t>(std::max(size, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, arguments...);
    out.write(text);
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
    std::map<std::string, std::vector<std::string>> mapOrderOf;
    // The counting build's rotations and link writes per call, by cell and map.
    std::map<CellKey, std::map<std::string, std::pair<std::string, std::string>>> restructuring;
};

void readRounds(const std::string& dir, Runs& runs) {
    for (const auto& row : table::readTable<Rounds>(dir + "/" + Rounds::file)) {
        runs.times[row[Rounds::build]][keyOf(row)][row[Rounds::map]][static_cast<int>(
            row.whole(Rounds::process))][static_cast<int>(row.whole(Rounds::round))] =
            row.real(Rounds::seconds);
    }
}

void readCounts(const std::string& dir, Runs& runs) {
    for (const auto& row : table::readTable<Counts>(dir + "/" + Counts::file)) {
        const CellKey key = keyOf(row);
        const std::string& build = row[Counts::build];
        const std::string& map = row[Counts::map];
        if (build == "counts" && row[Counts::status] == "ok")
            runs.restructuring[key][map] = {row[Counts::rotations_per_call],
                                            row[Counts::link_writes_per_call]};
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

// What the merge makes of one map in one cell.
struct MapResult {
    stats::Estimate ratio, mapOnly;
    double ns = NAN;
    size_t samples = 0;
    // Counted for this library's maps in the counting build; a peer has no counters ("—" in the
    // table, "-" in the TSV).
    std::string rotations = "-", linkWrites = "-";
    std::vector<std::string> instructions =
        std::vector<std::string>(Instructions::columnCount, "-");
    std::string status;  // in words, for the table
};

// The merge's inputs beside the runs: the counts chosen and callgrind's counts.
struct Merged {
    const Runs& runs;
    CountsByCell counts;
    std::vector<std::string> mapOrder;
    std::map<CellKey, std::map<std::string, std::vector<std::string>>> instructions;
    const StudyMaps& maps;
};

// The ratio to AVLTree (and of the map-only times) and the median ns per call of a map that ran.
void timeOf(const CellTimes& cellTimes, const std::string& map, const std::string& workload,
            const CountsRow& c, MapResult& result) {
    stats::Grouped g = pairedRatios(cellTimes, map, baseMap, false);
    result.samples = stats::flatten(g).size();
    result.ratio = stats::medianWithInterval(g, seedOf(map + workload));
    stats::Grouped g2 = pairedRatios(cellTimes, map, baseMap, true);
    if (!g2.empty()) result.mapOnly = stats::medianWithInterval(g2, seedOf(map + "null"));
    std::vector<double> seconds;
    auto m = cellTimes.find(map);
    if (m != cellTimes.end())
        for (const auto& [p, rounds] : m->second)
            for (const auto& [r, t] : rounds) seconds.push_back(t);
    result.ns =
        1e9 * stats::median(seconds) / std::max(1.0, static_cast<double>(c.whole(Counts::calls)));
}

MapResult resultOf(const Merged& merged, const CellKey& key, const std::string& map,
                   const CountsRow& c) {
    MapResult result;
    const auto& full = merged.runs.times.count("full") ? merged.runs.times.at("full")
                                                       : std::map<CellKey, CellTimes>();
    auto cellTimes = full.find(key);
    if (cellTimes != full.end() && c[Counts::status] == "ok")
        timeOf(cellTimes->second, map, key.workload, c, result);
    auto rc = merged.runs.restructuring.find(key);
    if (merged.maps.library.count(map) && rc != merged.runs.restructuring.end() &&
        rc->second.count(map))
        std::tie(result.rotations, result.linkWrites) = rc->second.at(map);
    auto ic = merged.instructions.find(key);
    if (ic != merged.instructions.end() && ic->second.count(map))
        result.instructions = ic->second.at(map);
    const std::string& stoppedAfter = c[Counts::stopped_after];
    result.status = c[Counts::status] == "ok" ? "ok"
                    : stoppedAfter == "-"
                        ? "stopped at a smaller size"
                        : "stopped after " + figure(100 * c.real(Counts::stopped_after), "%.1f") +
                              "% of the calls";
    return result;
}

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
    std::string machine = slurp(out + "/machine.txt"), versions = slurp(out + "/versions.txt");
    if (!machine.empty()) print(tables, "## Machine\n\n```\n%s```\n\n", machine.c_str());
    if (!versions.empty()) print(tables, "## Package versions\n\n```\n%s```\n\n", versions.c_str());
    print(tables,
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
}

// A table per cell, a row per map, and the same rows in ratios.tsv.
void writeCells(const Merged& merged, table::OutputFile& ratiosFile, table::OutputFile& tables) {
    table::Writer<Ratios> ratios(ratiosFile);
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

// Per map of this library, its time relative to the common reference peer, without the
// technique over with it; every factor a line of ablation.tsv.
Factors ablationFactors(const Times& times, const std::string& referencePeer,
                        table::OutputFile& ablationFile) {
    table::Writer<Ablation> ablation(ablationFile);
    Factors factors;
    auto fullTimes = times.find("full");
    if (fullTimes == times.end()) return factors;
    const auto& full = fullTimes->second;
    for (const auto& [buildName, cells] : times) {
        if (buildName == "full") continue;
        for (const auto& [key, byMap] : cells) {
            auto fullCell = full.find(key);
            if (fullCell == full.end()) continue;
            for (const auto& entry : byMap) {
                const std::string& map = entry.first;
                if (map == referencePeer || map == nullMap) continue;
                stats::Grouped off = pairedRatios(byMap, map, referencePeer, false);
                stats::Grouped on = pairedRatios(fullCell->second, map, referencePeer, false);
                if (off.empty() || on.empty()) continue;
                stats::Estimate e =
                    stats::ratioOfMedians(off, on, seedOf(buildName + map + key.workload));
                table::Row<Ablation> row;
                row[Ablation::family] = std::to_string(key.family);
                row[Ablation::workload] = key.workload;
                row[Ablation::n] = std::to_string(key.n);
                row[Ablation::map] = map;
                row[Ablation::switched_off] = buildName;
                row[Ablation::factor] = printed(e.value, "%.4f");
                row[Ablation::low] = printed(e.low, "%.4f");
                row[Ablation::high] = printed(e.high, "%.4f");
                ablation.write(row);
                factors[{key, map}][buildName] = e;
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
          "own build's processes; above 1, the technique saves time.\n",
          referencePeer.c_str());
    if (factors.empty()) return;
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

// Every run's tables, each run checked to have finished.
Runs readRuns(const std::vector<std::string>& dirs) {
    Runs runs;
    for (const std::string& dir : dirs) {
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
    Merged merged{runs, {}, {}, {}, maps};
    if (runs.countsOf.count(countsBuild)) {
        merged.counts = runs.countsOf.at(countsBuild);
        merged.mapOrder = runs.mapOrderOf.at(countsBuild);
    }
    if (merged.counts.empty()) {
        std::fprintf(stderr,
                     "treelab: no counts.tsv of the full or the counting build in the directories "
                     "given\n");
        return 1;
    }
    for (const auto& row :
         table::readTable<Instructions>(out + "/" + Instructions::file, /*optional=*/true))
        merged.instructions[keyOf(row)][row[Instructions::map]] = row.fields;

    table::OutputFile ratios(out + "/" + Ratios::file);
    table::OutputFile ablation(out + "/" + Ablation::file);
    table::OutputFile tables(out + "/tables.md");
    writeIntroduction(tables, out);
    writeCells(merged, ratios, tables);
    writeAblationTable(ablationFactors(runs.times, maps.referencePeer, ablation),
                       maps.referencePeer, tables);
    ablation.close();
    ratios.close();
    tables.close();
    return 0;
}
