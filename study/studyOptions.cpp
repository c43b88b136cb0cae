/*
 * Turns the command line into one Options value. parseOptions walks argv once and offers each
 * argument first to flag() and then, together with its successor, to valued(); both write straight
 * into the same Options. Numbers and lists are checked as they are read, while the size limits are
 * compared after the walk because they may come in either order. Errors do not return to the
 * caller: they print to stderr and exit with status 2. The usage text also shows forms such as
 * --merge and --list-kinds that parseOptions does not match, so given one of those it ends in
 * usage().
 */
#include "studyOptions.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <sstream>

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "Usage: treelab [--quick | --check] [--out DIR] [--rounds R] [--process P] "
                 "[--traces DIR] [--trace-length N] [--families LIST] [--workloads 'W1;W2;...'] "
                 "[--smallest N] [--largest N] [--no-sweep | --sweep-only | --splay-sweep] "
                 "[--checked COUNTS [--time-only]] [--trace-cell TRACE ...]\n"
                 "       treelab --write-trace DIR [--quick | --check] [--families LIST] "
                 "[--workloads 'W1;W2;...'] [--smallest N] [--largest N] [--traces DIR] "
                 "[--trace-length N]\n"
                 "       treelab --merge OUT DIR ...\n"
                 "       treelab --instructions FAMILY WORKLOAD N KIND [TRACES]\n"
                 "       treelab --instruction-cells LIST [TRACES]\n"
                 "       treelab --list-kinds\n"
                 "       treelab --list-families\n"
                 "       treelab --coverage-check\n"
                 "       treelab --sources [TRACES LENGTH]\n");
    std::exit(2);
}

// For an option that was recognised but whose value will not do: one line naming the reason,
// instead of the whole usage text.
[[noreturn]] void refuse(const std::string& why) {
    std::fprintf(stderr, "treelab: %s\n", why.c_str());
    std::exit(2);
}

long wholeArgument(const char* option, const char* text, long least, long most) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale value would get a good number
    // refused.
    errno = 0;
    // strtol would skip leading white space and take a sign: a number here starts with a digit.
    long value = *text >= '0' && *text <= '9' ? std::strtol(text, &end, 10) : 0;
    // end is still null when the text did not start with a digit, so that test must come before
    // *end is read. "" and "-5" stop there, "12x" at the x left over, and a number too big for
    // long at errno.
    if (end == nullptr || *end != '\0' || errno != 0 || value < least || value > most)
        refuse(std::string(option) + " takes a whole number from " + std::to_string(least) +
               " to " + std::to_string(most) + ", not \"" + text + "\"");
    return value;
}

namespace {

// Separated by commas: numbers of families, each one named at least once.
std::set<int> familyList(const char* text) {
    std::set<int> families;
    std::stringstream list(text);
    // An empty item, as in "1,,2", reaches wholeArgument and is refused there; a repeated number
    // is stored once.
    for (std::string item; std::getline(list, item, ',');)
        families.insert(static_cast<int>(wholeArgument("--families", item.c_str(), 1, INT_MAX)));
    // getline yields no last empty item for "3,", hence the look at the final character. The empty
    // test goes first, since back() needs a string that is not empty.
    if (families.empty() || std::string(text).back() == ',')
        refuse(std::string("--families takes numbers separated by commas, not \"") + text + "\"");
    return families;
}

// Separated by semicolons: some workloads' names hold commas.
std::set<std::string> workloadList(const char* text) {
    std::set<std::string> workloads;
    std::stringstream list(text);
    // Empty items are skipped, so "W1;;W2;" gives two names and ";" gives none. Spaces around a
    // name are kept.
    for (std::string item; std::getline(list, item, ';');)
        if (!item.empty()) workloads.insert(item);
    if (workloads.empty()) refuse(std::string("--workloads names no workload: \"") + text + "\"");
    return workloads;
}

// An option that takes no value; false if `argument` is none of them.
bool flag(const std::string& argument, Options& options) {
    if (argument == "--quick") {
        // --quick and --check set the same field, so the later one wins.
        options.mode = Options::quick;
    } else if (argument == "--check") {
        options.mode = Options::check;
    } else if (argument == "--no-sweep") {
        options.sweep = false;
    } else if (argument == "--sweep-only") {
        options.sweepOnly = true;
    } else if (argument == "--splay-sweep") {
        options.splaySweep = true;
    } else if (argument == "--time-only") {
        options.timeOnly = true;
    } else {
        return false;
    }
    return true;
}

// An option with a value; false if `argument` is none of them.
bool valued(const std::string& argument, const char* value, Options& options) {
    const char* name = argument.c_str();
    if (argument == "--trace-length") {
        options.traceLength = wholeArgument(name, value, 1, INT_MAX);
    } else if (argument == "--out") {
        options.out = value;
    } else if (argument == "--checked") {
        options.checked = value;
    } else if (argument == "--traces") {
        options.traces = value;
    } else if (argument == "--rounds") {
        // The cast loses nothing, as wholeArgument has already held the value to INT_MAX.
        options.rounds = static_cast<int>(wholeArgument(name, value, 1, INT_MAX));
    } else if (argument == "--process") {
        options.process = static_cast<int>(wholeArgument(name, value, 0, INT_MAX));
    } else if (argument == "--smallest") {
        options.smallest = wholeArgument(name, value, 1, INT_MAX);
    } else if (argument == "--largest") {
        options.largest = wholeArgument(name, value, 1, INT_MAX);
    } else if (argument == "--families") {
        // A second --families replaces the first list, unlike --trace-cell, which adds to its list
        // each time.
        options.families = familyList(value);
    } else if (argument == "--workloads") {
        options.workloads = workloadList(value);
    } else if (argument == "--write-trace") {
        options.writeTrace = value;
    } else if (argument == "--trace-cell") {
        options.traceCells.push_back(value);
    } else {
        return false;
    }
    return true;
}

}  // namespace

Options parseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (flag(argument, options)) continue;
        // An option that needs a value but stands last fails the bound test and falls through to
        // usage().
        if (i + 1 < argc && valued(argument, argv[i + 1], options)) {
            ++i;
            continue;
        }
        usage();
    }
    // A largest of 0 means no upper limit was given, since --largest itself accepts nothing below
    // 1. Equal limits pass and leave one size.
    if (options.largest != 0 && options.smallest > options.largest)
        refuse("--smallest " + std::to_string(options.smallest) + " is past --largest " +
               std::to_string(options.largest) + ": no size lies between them");
    return options;
}
