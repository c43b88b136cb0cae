#ifndef STUDYFAMILIES_H
#define STUDYFAMILIES_H

// The study's families of workloads: each one's sizes, its cells at a size, and what the study
// makes of it (the workload its hybrid sweep runs, the ones the ablation builds time, what it
// needs installed). A new family is one entry of families() in studyFamilies.cpp.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "studyCells.h"

// The page traces of real programs that a family looks up: read from a directory that keeps
// them when it holds one long enough, made with valgrind's lackey (and kept there) otherwise.
class PageTraces {
public:
    PageTraces(std::string directory, long length)
        : directory(std::move(directory)), length(length) {}
    // The first `length` pages of the trace of `executable` run with `arguments`, from its entry
    // point or from the first call of `startFunction` (a name in its dynamic symbol table),
    // repeats of the page before kept or dropped, kept by the name of the `program` (with
    // ", repeats kept" for the repeats kept; a run ends with a message when it cannot have it).
    const std::vector<std::uint64_t>& of(const std::string& program, const std::string& executable,
                                         const std::string& arguments,
                                         const std::string& startFunction, bool keepRepeats);
    void lengthen(long atLeast) { length = std::max(length, atLeast); }
    long lookups() const { return length; }
    // Every trace of the study (made or read as `of` does), with its length, its distinct pages
    // and its checksum, for the tables: another machine that gives the same checksums has the
    // same traces.
    struct Source {
        std::string name, packages;
        size_t pages, distinct;
        std::uint64_t checksum;
    };
    std::vector<Source> sources();

private:
    static std::string fileNameOf(const std::string& name);
    static std::string madeBy(const std::string& executable, const std::string& arguments,
                              const std::string& startFunction, bool keepRepeats);
    std::vector<std::uint64_t> kept(const std::string& file, const std::string& header) const;
    void keep(const std::string& file, const std::string& header,
              const std::vector<std::uint64_t>& pages) const;
    std::string directory;
    long length;
    std::map<std::string, std::vector<std::uint64_t>> traces;
};

struct Family {
    using Cells = std::function<std::vector<std::unique_ptr<Cell>>(long n)>;
    Family(int number, std::string title, std::string sizeName, std::vector<long> sizes,
           long sweepSize, std::string sweepWorkload, std::vector<std::string> ablationWorkloads,
           Cells cells)
        : number(number),
          title(std::move(title)),
          sizeName(std::move(sizeName)),
          sizes(std::move(sizes)),
          sweepSize(sweepSize),
          sweepWorkload(std::move(sweepWorkload)),
          ablationWorkloads(std::move(ablationWorkloads)),
          cells(std::move(cells)) {}

    int number;
    std::string title;
    std::string sizeName;  // what n counts
    std::vector<long> sizes;
    long sweepSize;
    std::string sweepWorkload;  // the one the hybrid's settings are swept on
    // The workloads the ablation builds time in the full study: those where a technique of the
    // engine could matter most (misses and hits, reuse, key order, layout, text keys).
    std::vector<std::string> ablationWorkloads;
    Cells cells;
    bool textKeys = false;    // its keys are texts (the build without key prefixes runs these)
    bool pageTraces = false;  // it looks up page traces (made once, before the study)
    bool fromTraces = false;  // its cells are traces named on the command line, at one size
    // What it reads that a package installs ("" for nothing), and whether it is there.
    std::string source;
    std::function<bool()> sourcePresent;
};

// The sizes of a family of page traces `length` lookups long: the powers of ten from 10^3 below
// the length, then the length itself, so that no cell is named for more lookups than its trace
// holds.
inline std::vector<long> pageTraceSizes(long length) {
    std::vector<long> sizes;
    for (long n = 1000; n < length; n *= 10) sizes.push_back(n);
    sizes.push_back(length);
    return sizes;
}

// Every family, in the order of their numbers; `traces` serves the ones that look up page traces
// and must outlive them.
std::vector<Family> families(PageTraces& traces);

// The study's inputs as a table on standard output: per source (the fixed text, the
// identifiers, the paths and, withTraces, every page trace) its package and version, its items,
// its distinct items and a checksum, so that another machine can tell whether it has the same.
void listSources(PageTraces& traces, bool withTraces);

// The family numbered `number`, or null.
const Family* familyNumbered(const std::vector<Family>& all, int number);

#endif
