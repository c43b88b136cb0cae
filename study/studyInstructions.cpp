// The timed phases that callgrind counts: treelab --instructions and --instruction-cells, run
// under `valgrind --tool=callgrind --collect-atstart=no`, switch collection on only around each
// timed phase, so that the counts are those phases' alone.

#include "studyInstructions.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define TREELAB_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#define TREELAB_DUMP_STATS(label) CALLGRIND_DUMP_STATS_AT(label)
#else
#define TREELAB_TOGGLE_COLLECT() ((void)0)
#define TREELAB_DUMP_STATS(label) ((void)(label))
#endif

#include <climits>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "studyCells.h"
#include "studyFamilies.h"
#include "studyKinds.h"
#include "studyOptions.h"
#include "studyTables.h"

namespace {

const Cell* cellNamed(const std::vector<std::unique_ptr<Cell>>& cells, const std::string& name) {
    for (const auto& cell : cells)
        if (cell->workload() == name) return cell.get();
    return nullptr;
}

const Kind* kindNamed(const std::vector<Kind>& kinds, const std::string& name) {
    for (const Kind& kind : kinds)
        if (kind.name == name) return &kind;
    return nullptr;
}

// One timed phase with callgrind's collection on only around it.
long timedUnderCallgrind(const Cell& cell, const Kind& kind) {
    Stopwatch watch;
    watch.onStart = [] { TREELAB_TOGGLE_COLLECT(); };
    watch.onStop = [] { TREELAB_TOGGLE_COLLECT(); };
    return cell.timedRun(kind, watch);
}

// A cell that callgrind counts: a line of family, workload, n, map.
struct Wanted {
    int family;
    std::string workload;
    long n;
    std::string map;
};

std::vector<Wanted> wantedCells(std::ifstream& in, const std::string& list) {
    std::vector<Wanted> wanted;
    for (std::string line; std::getline(in, line);) {
        std::stringstream fields(line);
        Wanted w;
        std::string family, n;
        if (!std::getline(fields, family, '\t') || !std::getline(fields, w.workload, '\t') ||
            !std::getline(fields, n, '\t') || !std::getline(fields, w.map, '\t'))
            continue;
        const std::string what = "a cell of " + list;
        w.family = static_cast<int>(wholeArgument(what.c_str(), family.c_str(), 1, INT_MAX));
        w.n = wholeArgument(what.c_str(), n.c_str(), 1, INT_MAX);
        wanted.push_back(w);
    }
    return wanted;
}

}  // namespace

// One kind's timed phase of one cell, once, with callgrind's collection on only around it: run
// under `valgrind --tool=callgrind --collect-atstart=no`, its totals are that phase's alone.
int runInstructions(int familyNumber, const std::string& name, long n, const std::string& kindName,
                    const std::string& tracesDirectory) {
    PageTraces traces(tracesDirectory, n);
    const std::vector<Family> all = families(traces);
    const Family* family = familyNumbered(all, familyNumber);
    std::vector<Kind> kinds = studyKinds();
    const Kind* kind = kindNamed(kinds, kindName);
    if (family != nullptr && kind != nullptr) {
        std::vector<std::unique_ptr<Cell>> cells = family->cells(n);
        if (const Cell* cell = cellNamed(cells, name)) {
            long checksum = timedUnderCallgrind(*cell, *kind);
            std::printf("%s\t%d\t%s\t%ld\t%ld\n", kindName.c_str(), familyNumber, name.c_str(), n,
                        checksum);
            return table::standardOutputWritten() ? 0 : 1;
        }
    }
    std::fprintf(stderr, "treelab: no cell \"%s\" of family %d at n = %ld with a map \"%s\"\n",
                 name.c_str(), familyNumber, n, kindName.c_str());
    return 2;
}

// Many timed phases in one process under callgrind, each once: the cells listed in `list` (lines
// of family, workload, n, map), each family's cells made once. Collection is on only around each
// timed phase, and each phase's counts are dumped as a part of their own (callgrind numbers the
// parts 1, 2, ... in the order of the dumps); standard output says which part is which, as
// "part, map, family, workload, n" lines.
int runInstructionCells(const std::string& list, const std::string& tracesDirectory) {
    std::ifstream in(list);
    if (!in) {
        std::fprintf(stderr, "treelab: cannot read %s\n", list.c_str());
        return 2;
    }
    const std::vector<Wanted> wanted = wantedCells(in, list);
    PageTraces traces(tracesDirectory, 1);
    for (const Wanted& w : wanted) traces.lengthen(w.n);
    const std::vector<Family> all = families(traces);
    std::vector<Kind> kinds = studyKinds();
    std::map<std::pair<int, long>, std::vector<std::unique_ptr<Cell>>> made;
    int part = 0;
    for (const Wanted& w : wanted) {
        const Family* family = familyNumbered(all, w.family);
        if (family == nullptr) continue;
        auto& cells = made[{w.family, w.n}];
        if (cells.empty()) cells = family->cells(w.n);
        const Cell* cell = cellNamed(cells, w.workload);
        const Kind* kind = kindNamed(kinds, w.map);
        if (cell == nullptr || kind == nullptr) {
            std::fprintf(stderr,
                         "treelab: no cell \"%s\" of family %d at n = %ld with a map \"%s\"\n",
                         w.workload.c_str(), w.family, w.n, w.map.c_str());
            return 2;
        }
        timedUnderCallgrind(*cell, *kind);
        TREELAB_DUMP_STATS(w.map.c_str());
        std::printf("%d\t%s\t%d\t%s\t%ld\n", ++part, w.map.c_str(), w.family, w.workload.c_str(),
                    w.n);
    }
    return table::standardOutputWritten() ? 0 : 1;
}
