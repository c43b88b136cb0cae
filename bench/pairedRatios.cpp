// The statistics of scripts/bench --against: how much time a change costs, from interleaved runs
// of two builds of twinscan_bench (the old revision's and the current tree's) on one core.
//
// Input, one measurement a line, tab-separated (scripts/bench writes it from the JSON reports):
//
//     build   pair   benchmark name             processor time
//     old     1      load/sample/AVLTree        27.03
//
// build is "old" or "new"; pair numbers the alternating runs (old, new, old, new ...), so the
// two runs of a pair are neighbours in time and their ratio cancels most of the machine's drift.
// For every benchmark that both builds ran, in order of phase, corpus and kind, it prints
//
//   - new/old: the median of the paired ratios new time / old time, with a distribution-free
//     interval for that median: the k-th smallest and k-th largest ratio, for the largest k whose
//     coverage, by the sign test's binomial distribution, is at least 95 percent (with fewer than
//     six pairs no such k exists, and the interval is the smallest to the largest ratio, with its
//     lower coverage printed);
//   - each build's ratio to std::map: the median, over its runs, of the kind's time divided by
//     std::map's time in the same run, phase and corpus.
//
// Benchmarks that only one build ran are named on the error stream, and the exit status is 3;
// input that cannot be read is an error with status 2.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A benchmark's name split into its three parts: phase/corpus/kind.
struct Name {
    std::string phase, corpus, kind;
};

bool splitName(const std::string& full, Name& name) {
    size_t first = full.find('/');
    if (first == std::string::npos) return false;
    size_t second = full.find('/', first + 1);
    if (second == std::string::npos) return false;
    name = {full.substr(0, first), full.substr(first + 1, second - first - 1),
            full.substr(second + 1)};
    return !name.phase.empty() && !name.corpus.empty() && !name.kind.empty();
}

// Every build's processor time per run, by benchmark name: times[name][build][pair].
using Times = std::map<std::string, std::map<std::string, std::map<int, double>>>;

struct Input {
    Times times;
    std::vector<std::string> order;  // the names in order of first appearance
};

bool fail(const std::string& where, const std::string& why) {
    std::cerr << "paired_ratios: " << where << ": " << why << std::endl;
    return false;
}

bool readInput(std::istream& in, const std::string& source, Input& input) {
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty()) continue;
        std::string where = source + ":" + std::to_string(number);
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
        if (fields.size() != 4)
            return fail(where, "expected build, pair, name and time separated by tabs");
        const std::string &build = fields[0], &name = fields[2];
        if (build != "old" && build != "new") return fail(where, "the build must be old or new");
        Name parts;
        if (!splitName(name, parts)) return fail(where, "the name must be phase/corpus/kind");
        int pair = 0;
        double time = 0;
        size_t used = 0;
        try {
            pair = std::stoi(fields[1], &used);
            if (used != fields[1].size() || pair < 1) throw std::invalid_argument("pair");
            time = std::stod(fields[3], &used);
            if (used != fields[3].size() || !(time > 0) || !std::isfinite(time))
                throw std::invalid_argument("time");
        } catch (const std::exception&) {
            return fail(where,
                        "the pair must be a positive whole number and the time a positive "
                        "number");
        }
        if (input.times.count(name) == 0) input.order.push_back(name);
        auto& runs = input.times[name][build];
        if (runs.count(pair)) return fail(where, "a second time for the same build and pair");
        runs[pair] = time;
    }
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// P(B <= k) for B binomial with n trials of one half.
double binomialAtMost(int n, int k) {
    double term = std::pow(0.5, n), sum = 0;  // term = C(n, i) / 2^n
    for (int i = 0; i <= k; ++i) {
        sum += term;
        term = term * (n - i) / (i + 1);
    }
    return sum;
}

struct Interval {
    double low, high, coverage;
};

// The sign test's interval for the median: the k-th smallest to the k-th largest value covers
// the median with probability 1 - 2 P(B <= k - 1); the largest k reaching 95 percent, or k = 1.
Interval medianInterval(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    int n = static_cast<int>(values.size()), k = 1;
    while (k + 1 <= (n + 1) / 2 && 1 - 2 * binomialAtMost(n, k) >= 0.95) ++k;
    double coverage = n == 1 ? 0 : 1 - 2 * binomialAtMost(n, k - 1);
    return {values[k - 1], values[n - k], coverage};
}

// The kind's time over std::map's, run by run, in one build; empty without std::map's times.
std::vector<double> ratiosToStdMap(const Times& times, const Name& name, const std::string& build) {
    std::vector<double> ratios;
    auto base = times.find(name.phase + "/" + name.corpus + "/std::map");
    if (base == times.end() || base->second.count(build) == 0) return ratios;
    const auto& baseRuns = base->second.at(build);
    const auto& runs = times.at(name.phase + "/" + name.corpus + "/" + name.kind).at(build);
    for (const auto& [pair, time] : runs) {
        auto baseTime = baseRuns.find(pair);
        if (baseTime != baseRuns.end()) ratios.push_back(time / baseTime->second);
    }
    return ratios;
}

std::string fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string times(double ratio) {
    return fixed(ratio) + "x";
}

std::string medianOrDash(const std::vector<double>& values) {
    return values.empty() ? "-" : times(median(values));
}

// The names both builds ran, grouped by phase (in order of first appearance), then in the order
// of the input (corpus by corpus, kinds in the benchmark's order).
std::vector<std::string> comparedInOrder(const Input& input) {
    std::vector<std::string> phases, names;
    for (const std::string& full : input.order) {
        Name name;
        splitName(full, name);
        if (std::find(phases.begin(), phases.end(), name.phase) == phases.end())
            phases.push_back(name.phase);
    }
    for (const std::string& phase : phases)
        for (const std::string& full : input.order) {
            Name name;
            splitName(full, name);
            if (name.phase == phase && input.times.at(full).size() == 2) names.push_back(full);
        }
    return names;
}

// Prints a row for every benchmark both builds ran, and how sure the intervals are.
void printTable(const Input& input) {
    std::printf("%-9s %-10s %-22s %7s %-18s %7s %12s %12s\n", "phase", "corpus", "kind", "new/old",
                " interval", "pairs", "old/std::map", "new/std::map");
    std::vector<double> coverages;
    for (const std::string& full : comparedInOrder(input)) {
        Name name;
        splitName(full, name);
        const auto& builds = input.times.at(full);
        std::vector<double> ratios;
        for (const auto& [pair, newTime] : builds.at("new")) {
            auto oldTime = builds.at("old").find(pair);
            if (oldTime != builds.at("old").end()) ratios.push_back(newTime / oldTime->second);
        }
        std::string interval = "-";
        if (!ratios.empty()) {
            Interval in = medianInterval(ratios);
            interval = "[" + fixed(in.low) + ", " + fixed(in.high) + "]";
            coverages.push_back(in.coverage);
        }
        std::printf("%-9s %-10s %-22s %7s %-18s %7zu %12s %12s\n", name.phase.c_str(),
                    name.corpus.c_str(), name.kind.c_str(), medianOrDash(ratios).c_str(),
                    (" " + interval).c_str(), ratios.size(),
                    medianOrDash(ratiosToStdMap(input.times, name, "old")).c_str(),
                    medianOrDash(ratiosToStdMap(input.times, name, "new")).c_str());
    }
    if (!coverages.empty()) {
        auto [least, most] = std::minmax_element(coverages.begin(), coverages.end());
        if (*least == *most)
            std::printf("\nIntervals: sign test for the median, coverage %.1f%%.\n", 100 * *least);
        else
            std::printf("\nIntervals: sign test for the median, coverage %.1f%% to %.1f%%.\n",
                        100 * *least, 100 * *most);
        if (*least < 0.95)
            std::printf("Fewer than six pairs: no interval reaches 95%%; run more pairs.\n");
    }
}

// Names the benchmarks only one build ran; returns whether there were any.
bool reportMissing(const Input& input) {
    std::vector<std::string> onlyOld, onlyNew;
    for (const std::string& full : input.order) {
        const auto& builds = input.times.at(full);
        if (builds.size() == 2) continue;
        (builds.count("old") ? onlyOld : onlyNew).push_back(full);
    }
    for (const auto& [names, build] : {std::pair(&onlyOld, "new"), std::pair(&onlyNew, "old")})
        for (const std::string& name : *names)
            std::cerr << "paired_ratios: missing in the " << build << " build: " << name
                      << std::endl;
    return !onlyOld.empty() || !onlyNew.empty();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: paired_ratios FILE   (lines of build, pair, name, time; - for stdin)"
                  << std::endl;
        return 2;
    }
    std::string source = argv[1];
    Input input;
    std::ifstream file;
    if (source != "-") {
        file.open(source);
        if (!file) {
            std::cerr << "paired_ratios: cannot read " << source << std::endl;
            return 2;
        }
    }
    if (!readInput(source == "-" ? std::cin : file, source, input)) return 2;
    if (input.order.empty()) {
        std::cerr << "paired_ratios: no measurements in " << source << std::endl;
        return 2;
    }
    printTable(input);
    return reportMissing(input) ? 3 : 0;
}
