#ifndef STUDYOPTIONS_H
#define STUDYOPTIONS_H

// What a treelab run is asked to do, read from its command line. Every number is read whole and
// checked against its range, and a selection that cannot hold any cell is refused, so that a
// mistyped option never runs something else than asked, or nothing, as if it were done.

#include <set>
#include <string>
#include <vector>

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
    bool splaySweep = false;  // only the reduced-splaying rules' sweep (studySplaySweep.h)
    long traceLength = 0;    // page lookups per trace (0: as the mode has it)
    // The counting build's counts.tsv: every cell's status and checksum per map, so that this
    // process need not run the counting keys' check again (the check and the counts are the same
    // in every build). The plain keys' run, which checks this build's own timed path, is still
    // made, unless timeOnly: for the second and later processes of a build, whose first process
    // makes it.
    std::string checked;
    bool timeOnly = false;
    // --write-trace: the folder the selected cells are written to as traces, instead of a run.
    std::string writeTrace;
    // --trace-cell, once per trace: traces run as the cells of one more family (studyTraces.h).
    std::vector<std::string> traceCells;
};

// The usage message on standard error, and status 2.
[[noreturn]] void usage();
// A refusal of the command line: the message on standard error, and status 2.
[[noreturn]] void refuse(const std::string& why);

// A whole number from an argument, in [least, most]; else the refusal, naming the option.
long wholeArgument(const char* option, const char* text, long least, long most);

Options parseOptions(int argc, char** argv);

#endif
