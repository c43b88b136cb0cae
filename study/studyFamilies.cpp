// The families of workloads: 1 uniform hits and misses; 2 skewed hits (Zipf); 3 a drifting hot
// set; 4 runs of repeated lookups; 5 sequential passes (built shuffled, built in key order); 6
// sorted insertion (memory in key order, memory shuffled); 7 a dynamic mix of insertions,
// removals and lookups; 8 vocabulary of a fixed text (the package fortunes), with twinscan's
// counting and with an upsert; 9 twinscan's comparison phase on documents with a controlled
// shared fraction; 10 page traces of real programs (valgrind's lackey); 11 temporal locality by
// LRU stack distance; 12 churn that removes hot keys; 13 the identifiers of the installed C++
// standard library's headers; 14 the file paths of packages' file lists.

#include "studyFamilies.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "studyTables.h"
#include "textWorkloads.h"
#include "workloads.h"

namespace {

const uint64_t seed = 20261220;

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

// The programs whose page traces family 10 looks up, each run on fixed inputs from Debian
// packages: xz compressing the two compilers' binaries (cc1plus and cc1, some 66 MiB) with its
// largest preset's dictionary and match finder (64 MiB, a hash table of 64 MiB) and its fast
// parser, sort sorting the lines of the same binaries, and the compiler proper (cc1plus, run as
// g++ runs it) compiling googletest's whole library (gtest-all.cc) with optimisation. xz's and
// sort's traces start at the program's entry point, after the dynamic loader's start-up; the
// compiler's at its parser (c_parse_file), after its own start-up (the built-in declarations
// and tables, some 2.3 million page changes whatever it compiles). Within 10^7 page changes
// (the full run's traces) sort's trace reaches 19,221 distinct pages, xz's 15,476 and the
// compiler's 877; within 10^6, 13,591, 5,416 and 292: a compressor and a compiler touch few new
// pages per page change (xz at most one of its hash table per byte of input, which takes it some
// 150 to 200 page changes; the compiler's parse one as its allocations fill it). Each is looked
// up with the repeats of the page just before dropped and, as a variant, kept.
struct TracedProgram {
    std::string name, executable, arguments;
    std::string startFunction;  // where its trace starts ("" for the entry point)
    std::string packages;       // what it runs and reads, whose versions the tables give
};

// cc1plus's command line as g++ gives it for compiling with `gxxArguments` (g++ -###): its path,
// and its arguments as a shell command line; empty when g++ cannot say.
std::pair<std::string, std::string> compilerProper(const std::string& gxxArguments) {
    FILE* plan = popen(("g++ -### " + gxxArguments + " 2>&1").c_str(), "r");
    if (plan == nullptr) return {};
    char line[4096];
    std::string command;
    while (std::fgets(line, sizeof line, plan) != nullptr)
        if (std::strstr(line, "cc1plus") != nullptr && command.empty()) command = line;
    pclose(plan);
    size_t start = command.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    size_t end = command.find(' ', start);
    if (end == std::string::npos) return {};
    std::string arguments = command.substr(end + 1);
    while (!arguments.empty() && (arguments.back() == '\n' || arguments.back() == ' '))
        arguments.pop_back();
    return {command.substr(start, end - start), arguments};
}

// googletest's sources (the package googletest), whose gtest-all.cc includes every other.
const char* const googletest = "/usr/src/googletest/googletest";

// The path of the program that g++ runs as `name` (g++ -print-prog-name), or "" when it gives
// no full path.
std::string compilerProgram(const char* name) {
    FILE* answer =
        popen(("g++ -print-prog-name=" + std::string(name) + " 2>/dev/null").c_str(), "r");
    if (answer == nullptr) return {};
    char line[4096] = {};
    std::string path = std::fgets(line, sizeof line, answer) != nullptr ? line : "";
    pclose(answer);
    while (!path.empty() && (path.back() == '\n' || path.back() == ' ')) path.pop_back();
    return path.rfind('/', 0) == 0 ? path : std::string();
}

const std::vector<TracedProgram>& tracedPrograms() {
    static const std::vector<TracedProgram> programs = [] {
        // Compiled to nowhere (-S -o /dev/null: g++ would otherwise name a temporary file of a
        // name of its own choosing, which the compiler's command line and so its trace would
        // hold); no command when googletest's sources are missing.
        const std::string source = std::string(googletest) + "/src/gtest-all.cc";
        std::ifstream present(source);
        auto compiler = !present ? std::pair<std::string, std::string>()
                                 : compilerProper(std::string("-std=c++17 -O2 -S -I") + googletest +
                                                  " " + source + " -o /dev/null");
        // What would make a trace differ from one machine or run to the next is pinned: xz's
        // threads (one: several would interleave differently from run to run), and that it
        // stops rather than compress otherwise under a memory limit; sort's threads and its
        // buffer (by default as many threads as processors, whose interleaving under valgrind
        // varies, and a buffer sized by the memory free); and the compiler's collector (whose
        // thresholds follow the machine's memory).
        if (!compiler.second.empty())
            compiler.second += " --param ggc-min-expand=100 --param ggc-min-heapsize=131072";
        // The two compilers proper, cc1plus and cc1 (some 66 MiB of machine code and its
        // tables): xz compresses them, sort holds them whole and sorts their "lines".
        const std::string cc1plus = compilerProgram("cc1plus"), cc1 = compilerProgram("cc1");
        const std::string compilers =
            cc1plus.empty() || cc1.empty() ? std::string() : cc1plus + " " + cc1;
        // Without them, neither is run (rather than read its standard input).
        const std::string xz = compilers.empty() ? "" : "/usr/bin/xz";
        const std::string sort = compilers.empty() ? "" : "/usr/bin/sort";
        return std::vector<TracedProgram>{
            {"pages of xz", xz, "--lzma2=preset=9,mode=fast -T1 --no-adjust -c -k " + compilers, "",
             "xz-utils g++-12 cpp-12"},
            {"pages of sort", sort, "--parallel=1 -S 256M " + compilers, "",
             "coreutils g++-12 cpp-12"},
            {"pages of g++", compiler.first, compiler.second, "_Z12c_parse_filev",
             "g++-12 googletest"}};
    }();
    return programs;
}

const char* const repeatsKept = ", repeats kept";

// Vocabulary cells of a list of tokens, in their order and shuffled.
std::vector<std::unique_ptr<Cell>> tokenCells(const std::vector<std::string>& tokens, long n,
                                              const char* inOrder, const char* shuffledName) {
    std::vector<std::unique_ptr<Cell>> cells;
    long read = std::min<long>(n, static_cast<long>(tokens.size()));
    for (bool shuffled : {false, true})
        cells.push_back(std::make_unique<VocabularyCell>(
            shuffled ? shuffledName : inOrder, workload::tokenText(tokens, read, shuffled, seed),
            read));
    return cells;
}

std::vector<std::unique_ptr<Cell>> fixedTextCells(long n) {
    std::vector<std::unique_ptr<Cell>> cells;
    long read = std::min<long>(n, static_cast<long>(fixedText().size()));
    for (bool pairs : {false, true})
        for (bool shuffled : {false, true})
            cells.push_back(std::make_unique<VocabularyCell>(
                std::string(pairs ? "two-word phrases" : "words") +
                    (shuffled ? " shuffled" : " in text order"),
                workload::vocabularyText(fixedText(), read, pairs, shuffled, seed), read));
    cells.push_back(std::make_unique<VocabularyCell>(
        "words upserted", workload::vocabularyText(fixedText(), read, false, false, seed), read,
        Counting::upsert));
    return cells;
}

std::vector<std::unique_ptr<Cell>> comparisonCells(long n) {
    std::vector<std::unique_ptr<Cell>> cells;
    for (double shared : {0.01, 0.05, 0.2, 0.5}) {
        char name[32];
        std::snprintf(name, sizeof name, "shared %g", shared);
        cells.push_back(std::make_unique<ComparisonCell>(
            name, workload::documentsWithSharedFraction(4, static_cast<int>(n), shared, seed), n));
    }
    return cells;
}

const std::vector<long> toMillion = {1000, 10000, 100000, 1000000};
const std::vector<long> toHundredThousand = {1000, 10000, 100000};

// Families 1 to 4: lookups of integer keys that skew differently, made by workloads.h.
std::vector<Family> lookupFamilies() {
    using namespace workload;
    return {
        {1,
         "uniform lookups",
         "entries",
         toMillion,
         100000,
         "uniform hits",
         {"uniform hits", "uniform misses"},
         [](long n) { return intCells(n, uniformHits(n, seed), uniformMisses(n, seed)); }},
        {2,
         "skewed hits",
         "entries",
         toMillion,
         100000,
         "zipf 1.0",
         {"zipf 1.0"},
         [](long n) {
             return intCells(n, zipfHits(n, 0.8, seed), zipfHits(n, 1.0, seed),
                             zipfHits(n, 1.2, seed));
         }},
        {3,
         "a drifting hot set",
         "entries",
         toHundredThousand,
         100000,
         "hot set 64",
         {"hot set 64"},
         [](long n) {
             return intCells(n, driftingHotSet(n, 64, seed), driftingHotSet(n, 1024, seed));
         }},
        {4,
         "runs of one key",
         "entries",
         toHundredThousand,
         100000,
         "runs of 4",
         {"runs of 8"},
         [](long n) {
             return intCells(n, repeatedRuns(n, 2, seed), repeatedRuns(n, 4, seed),
                             repeatedRuns(n, 8, seed));
         }},
    };
}

// Families 5 to 7, 11 and 12: integer keys in key order, mixed with changes, or reused, made by
// workloads.h.
std::vector<Family> orderAndChangeFamilies() {
    using namespace workload;
    return {
        {5,
         "sequential passes",
         "entries",
         toMillion,
         100000,
         "sequential passes",
         {"sequential passes", "sequential, built in key order"},
         [](long n) {
             return intCells(n, sequentialPasses(n, seed, false), sequentialPasses(n, seed, true));
         }},
        {6,
         "sorted insertion",
         "entries",
         toHundredThousand,
         100000,
         "sorted then misses",
         {"sorted, memory shuffled"},
         [](long n) {
             return intCells(n, sortedThenMisses(n, seed, false), sortedThenMisses(n, seed, true));
         }},
        {7,
         "a dynamic mix",
         "entries",
         toHundredThousand,
         100000,
         "mix of rising keys",
         {"mix of random keys"},
         [](long n) { return intCells(n, dynamicMix(n, false, seed), dynamicMix(n, true, seed)); }},
        {11,
         "temporal locality (LRU stack distance)",
         "entries",
         toHundredThousand,
         100000,
         "LRU distance 1.2",
         {"LRU distance 2.0"},
         [](long n) {
             return intCells(n, lruStackDistance(n, 1.2, seed), lruStackDistance(n, 2.0, seed));
         }},
        {12,
         "churn that removes hot keys",
         "entries",
         toHundredThousand,
         100000,
         "churn of hot keys",
         {"churn of hot keys"},
         [](long n) { return intCells(n, churnOfHotKeys(n, seed)); }},
    };
}

// Family 10: integer keys, the pages of real programs' traces.
Family pageTraceFamily(PageTraces& traces) {
    Family family{10,
                  "page traces of real programs",
                  "page lookups",
                  pageTraceSizes(traces.lookups()),
                  100000,
                  "pages of xz",
                  {"pages of xz"},
                  [&traces](long n) {
                      std::vector<std::unique_ptr<Cell>> cells;
                      for (bool keepRepeats : {false, true})
                          for (const TracedProgram& program : tracedPrograms()) {
                              const std::string name =
                                  program.name + (keepRepeats ? repeatsKept : "");
                              cells.push_back(std::make_unique<IntCell>(
                                  workload::pageLookups(
                                      name,
                                      traces.of(program.name, program.executable, program.arguments,
                                                program.startFunction, keepRepeats),
                                      n),
                                  n));
                          }
                      return cells;
                  }};
    family.pageTraces = true;
    return family;
}

// Families 8, 9, 13 and 14: text keys, from what packages install or from generated documents.
std::vector<Family> textFamilies() {
    std::vector<Family> all = {
        {8,
         "vocabulary of a fixed text (fortunes)",
         "words read",
         toMillion,
         100000,
         "words in text order",
         {"words in text order"},
         fixedTextCells},
        {9,
         "twinscan's comparison of 4 documents",
         "words per document",
         {1000, 4000, 16000},
         16000,
         "shared 0.2",
         {"shared 0.2"},
         comparisonCells},
        {13,
         "identifiers of the C++ standard library's headers",
         "identifiers read",
         toMillion,
         100000,
         "identifiers in text order",
         {"identifiers in text order"},
         [](long n) {
             return tokenCells(identifiers(), n, "identifiers in text order",
                               "identifiers shuffled");
         }},
        {14,
         "file paths of package lists",
         "paths read",
         toHundredThousand,
         10000,
         "paths in listing order",
         {"paths in listing order"},
         [](long n) { return tokenCells(paths(), n, "paths in listing order", "paths shuffled"); }},
    };
    for (Family& family : all) family.textKeys = true;
    all[0].source = "the fixed text (the package fortunes)";
    all[0].sourcePresent = [] { return !fixedText().empty(); };
    all[2].source = "the C++ standard library's headers";
    all[2].sourcePresent = [] { return !identifiers().empty(); };
    all[3].source = "the package lists of libboost1.74-dev, libstdc++-12-dev or libabsl-dev";
    all[3].sourcePresent = [] { return !paths().empty(); };
    return all;
}

}  // namespace

// A kept trace's first line says how it was made; a file made otherwise (another program's
// command line, repeats kept or not, or an older way of tracing) is not this trace.
std::string PageTraces::madeBy(const std::string& executable, const std::string& arguments,
                               const std::string& startFunction, bool keepRepeats) {
    return "# lackey from " +
           (startFunction.empty() ? std::string("the entry point")
                                  : "the first call of " + startFunction) +
           ", PATH alone, signals at their default" +
           std::string(keepRepeats ? ", repeats kept: " : ": ") + executable + " " + arguments;
}

std::vector<std::uint64_t> PageTraces::kept(const std::string& file,
                                            const std::string& header) const {
    std::vector<std::uint64_t> pages;
    std::ifstream in(file);
    // The header is read no further than its expected length and a newline, so that a file
    // without one (or a device) is refused at once.
    std::string first(header.size() + 1, '\0');
    if (!in.read(&first[0], static_cast<std::streamsize>(first.size())) ||
        first != header + "\n")
        return pages;
    // No more than the run looks up: a kept trace may be longer than this run's.
    for (std::uint64_t page; pages.size() < static_cast<size_t>(length) && in >> page;)
        pages.push_back(page);
    return pages;
}

// Written to a file of its own and renamed into place once whole, so that a trace cut short by a
// full disk or a stopped run is never read as a shorter one.
void PageTraces::keep(const std::string& file, const std::string& header,
                      const std::vector<std::uint64_t>& pages) const {
    const std::string partial = file + ".partial";
    table::OutputFile out(partial);
    std::string text = header + "\n";
    for (std::uint64_t page : pages) text += std::to_string(page) + '\n';
    out.write(text);
    out.close();
    if (std::rename(partial.c_str(), file.c_str()) != 0) {
        std::fprintf(stderr, "treelab: could not write %s: %s\n", file.c_str(),
                     std::strerror(errno));
        std::exit(1);
    }
}

// Both ways of a trace come from one run of the program: made for one, the other is kept too.
const std::vector<std::uint64_t>& PageTraces::of(const std::string& program,
                                                 const std::string& executable,
                                                 const std::string& arguments,
                                                 const std::string& startFunction,
                                                 bool keepRepeats) {
    const std::string names[2] = {program, program + repeatsKept};
    auto found = traces.find(names[keepRepeats]);
    if (found != traces.end()) return found->second;
    std::string files[2], headers[2];
    std::vector<std::uint64_t> pages[2];
    bool whole = true;
    for (int way : {0, 1}) {
        headers[way] = madeBy(executable, arguments, startFunction, way == 1);
        if (!directory.empty()) {
            files[way] = directory + "/" + fileNameOf(names[way]) + ".pages";
            pages[way] = kept(files[way], headers[way]);
        }
        whole = whole && pages[way].size() >= static_cast<size_t>(length);
    }
    if (!whole && !executable.empty()) {
        workload::PageTrace made = workload::pageTraceOf(
            executable, arguments, static_cast<size_t>(length), startFunction);
        pages[0] = std::move(made.changes);
        pages[1] = std::move(made.accesses);
        for (int way : {0, 1})
            if (!files[way].empty() && !pages[way].empty())
                keep(files[way], headers[way], pages[way]);
    }
    if (pages[keepRepeats].empty()) {
        std::fprintf(stderr,
                     "treelab: no page trace of \"%s %s\" (is valgrind installed, and does the "
                     "program's entry point, or the function its trace starts at, run under "
                     "it?)\n",
                     executable.empty() ? "(no command: are g++ and googletest installed?)"
                                        : executable.c_str(),
                     arguments.substr(0, 200).c_str());
        std::exit(1);
    }
    if (!pages[!keepRepeats].empty()) traces[names[!keepRepeats]] = std::move(pages[!keepRepeats]);
    return traces[names[keepRepeats]] = std::move(pages[keepRepeats]);
}

std::string PageTraces::fileNameOf(const std::string& name) {
    std::string file;
    for (char c : name.substr(name.rfind("pages of ", 0) == 0 ? 9 : 0))
        file += std::isalnum(static_cast<unsigned char>(c)) || c == '+' ? c : '-';
    return file;
}

std::vector<PageTraces::Source> PageTraces::sources() {
    std::vector<Source> all;
    for (bool keepRepeats : {false, true})
        for (const TracedProgram& program : tracedPrograms()) {
            const std::string name = program.name + (keepRepeats ? repeatsKept : "");
            const std::vector<std::uint64_t>& pages =
                of(program.name, program.executable, program.arguments, program.startFunction,
                   keepRepeats);
            std::vector<std::uint64_t> distinct(pages);
            std::sort(distinct.begin(), distinct.end());
            distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
            all.push_back({name, program.packages, pages.size(), distinct.size(),
                           workload::checksumOf(pages)});
        }
    return all;
}

namespace {

// The version of an installed Debian package, or "not installed"; of several (separated by
// spaces), each one's, separated by spaces.
std::string packageVersion(const std::string& packages) {
    if (packages.find(' ') != std::string::npos) {
        std::istringstream names(packages);
        std::string versions;
        for (std::string name; names >> name;)
            versions += (versions.empty() ? "" : " ") + packageVersion(name);
        return versions;
    }
    const std::string& package = packages;
    FILE* query =
        popen(("dpkg-query -W -f='${Version}' " + package + " 2>/dev/null").c_str(), "r");
    if (query == nullptr) return "unknown";
    char text[256] = {};
    std::string version = std::fgets(text, sizeof text, query) != nullptr ? text : "";
    pclose(query);
    return version.empty() ? "not installed" : version;
}

}  // namespace

void listSources(PageTraces& traces, bool withTraces) {
    std::printf("source\tpackage\tversion\titems\tdistinct\tchecksum\n");
    auto line = [](const std::string& source, const std::string& package, size_t items,
                   size_t distinct, std::uint64_t checksum) {
        std::printf("%s\t%s\t%s\t%zu\t%zu\t%016llx\n", source.c_str(), package.c_str(),
                    packageVersion(package).c_str(), items, distinct,
                    static_cast<unsigned long long>(checksum));
    };
    auto distinctOf = [](std::vector<std::string> words) {
        std::sort(words.begin(), words.end());
        return static_cast<size_t>(std::unique(words.begin(), words.end()) - words.begin());
    };
    line("the fixed text (words read)", "fortunes", fixedText().size(), distinctOf(fixedText()),
         workload::checksumOf(fixedText()));
    line("identifiers of the standard library's headers", "libstdc++-12-dev",
         identifiers().size(), distinctOf(identifiers()), workload::checksumOf(identifiers()));
    line("paths of the package lists", "libboost1.74-dev libstdc++-12-dev libabsl-dev",
         paths().size(), distinctOf(paths()), workload::checksumOf(paths()));
    if (!withTraces) return;
    for (const PageTraces::Source& trace : traces.sources())
        line(trace.name, trace.packages, trace.pages, trace.distinct, trace.checksum);
}

std::vector<Family> families(PageTraces& traces) {
    std::vector<Family> all = lookupFamilies();
    for (Family& family : orderAndChangeFamilies()) all.push_back(std::move(family));
    all.push_back(pageTraceFamily(traces));
    for (Family& family : textFamilies()) all.push_back(std::move(family));
    std::sort(all.begin(), all.end(),
              [](const Family& a, const Family& b) { return a.number < b.number; });
    return all;
}

const Family* familyNumbered(const std::vector<Family>& all, int number) {
    for (const Family& family : all)
        if (family.number == number) return &family;
    return nullptr;
}
