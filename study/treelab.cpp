// treelab: when do self-adjusting trees pay off? Families of workloads over every kind of map,
// each cell checked call by call against std::map before it is timed.
//
//   treelab [--quick | --check] [--out DIR] [--rounds R] [--process P] [--traces DIR]
//           [--trace-length N] [--families LIST] [--workloads 'W1;W2;...'] [--smallest N]
//           [--largest N] [--no-sweep | --sweep-only] [--checked COUNTS [--time-only]]
//           [--trace-cell TRACE ...]
//   treelab --write-trace DIR [--quick | --check] [--families LIST] [--workloads ...] ...
//   treelab --merge OUT DIR ...
//   treelab --instructions FAMILY WORKLOAD N KIND [TRACES]
//   treelab --instruction-cells LIST [TRACES]
//   treelab --list-kinds
//   treelab --list-families
//   treelab --coverage-check
//   treelab --sources [TRACES LENGTH]
//
// The families of workloads are those of studyFamilies.cpp; then the hybrid's two settings swept
// on one workload of each family, and the memory that each map takes per entry. How a cell is
// checked and timed: studyRunner.cpp.
//
// Output in DIR: rounds.tsv (every timed run), counts.tsv (every cell's machine-independent
// counts), sweep.tsv and memory.tsv (their columns: studyTables.h), and last the mark `finished`,
// once every table is written whole; progress on standard error. --merge reads the rounds and
// counts of several finished processes (and builds) and writes the tables with medians and
// bootstrap intervals (studyMerge.cpp). --check runs the smallest size of every family, the sweep
// included, without timing (the CI test); --quick the two smallest sizes. --instructions runs one
// kind's timed phase once, with callgrind's collection switched on only around it;
// --instruction-cells runs many, each family's cells made once, each phase's counts dumped apart
// (see scripts/study). --list-families gives the families as a table, for scripts/study.
// --write-trace writes every selected cell that works on one map as a trace (docs/traces.md) in
// DIR, its build phase the trace's set-up, and times nothing; --trace-cell runs a trace as a cell
// of one more family, beside the families that --families names (if any), with the same checks
// and timing as every cell (studyTraces.h). --coverage-check draws runs of P processes of R rounds with process-level effects
// (studyCoverage.h) and says how often each interval method holds the true ratio. --sources
// gives the study's inputs with their packages' versions and checksums (with TRACES and LENGTH,
// the page traces of that length too, made under lackey where TRACES does not keep them).
//
// A run that cannot write its tables, or its standard output, ends with a message and status 1;
// a command line that is not understood, or that selects no cell, with one and status 2.

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "studyCoverage.h"
#include "studyFamilies.h"
#include "studyInstructions.h"
#include "studyMerge.h"
#include "studyOptions.h"
#include "studyRunner.h"
#include "studyTables.h"

namespace {

// The real coverage of the stated 95% intervals, for the study's numbers of processes.
int coverageCheck() {
    const coverage::Spread spread;
    std::printf("# %d runs each, drawn with a process effect of standard deviation %.2f and a "
                "round noise of %.2f (logs of the ratio)\n",
                1000, spread.process, spread.round);
    std::printf("processes\trounds\tbootstrap_coverage\tprocess_t_coverage\n");
    for (int processes : {2, 3, 5, 8, 12}) {
        coverage::Coverage c = coverage::coverageOf(processes, 5, 1000, 20270102u + processes,
                                                    spread, 1000);
        std::printf("%d\t%d\t%.3f\t%.3f\n", c.processes, c.rounds, c.bootstrap,
                    c.overProcesses);
    }
    return table::standardOutputWritten() ? 0 : 1;
}

int run(int argc, char** argv) {
    const std::string command = argc >= 2 ? argv[1] : "";
    if (command == "--merge") {
        if (argc < 4) usage();
        return mergeResults(argv[2], std::vector<std::string>(argv + 3, argv + argc), studyMaps());
    }
    if ((argc == 6 || argc == 7) && command == "--instructions")
        return runInstructions(static_cast<int>(wholeArgument("FAMILY", argv[2], 1, INT_MAX)),
                               argv[3], wholeArgument("N", argv[4], 1, INT_MAX), argv[5],
                               argc == 7 ? argv[6] : "");
    if ((argc == 3 || argc == 4) && command == "--instruction-cells")
        return runInstructionCells(argv[2], argc == 4 ? argv[3] : "");
    if (argc == 2 && command == "--list-kinds") {
        for (const std::string& name : kindNames()) std::printf("%s\n", name.c_str());
        return table::standardOutputWritten() ? 0 : 1;
    }
    if (argc == 2 && command == "--coverage-check") return coverageCheck();
    if ((argc == 2 || argc == 4) && command == "--sources") {
        PageTraces traces(argc == 4 ? argv[2] : "",
                          argc == 4 ? wholeArgument("LENGTH", argv[3], 1, 100000000) : 0);
        listSources(traces, argc == 4);
        return table::standardOutputWritten() ? 0 : 1;
    }
    if (argc == 2 && command == "--list-families") {
        listFamilies();
        return table::standardOutputWritten() ? 0 : 1;
    }
    return runStudy(parseOptions(argc, argv));
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const table::Error& error) {
        std::fprintf(stderr, "treelab: %s\n", error.what());
        return 1;
    }
}
