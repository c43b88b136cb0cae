// mapreplay: replays a trace of ordered-map calls (recording.h writes them; docs/traces.md) on
// every map of this library and every peer built in, checks every result against the trace call
// by call, times the maps and says which one to pick.
//
//   mapreplay [--quick] [--processes P] [--rounds R] [--chart FILE] TRACE
//
// Exit status: 0 with the report; 1 when a map's result differs from the trace's (the message
// names the map, the line and both results), or when the chart cannot be written or a timing
// process fails; 2 for a trace that cannot be read as one (the message gives its line) and for
// a command line that cannot be used. The report goes out only whole, at the end.
//
// The method is the workload study's: every map checked first, in this process; then P worker
// processes, each pinned to a core of its own and started at once, each replaying the trace on
// every map R times, the maps in a new random order each round, reporting each round's time
// through a pipe. A ratio of two maps is taken within each round; each process counts once, by
// its median round, and the figure is the geometric mean of the processes' medians with a 95%
// interval over processes (Student's t on their logs, study/studyStats.h), as the study's tables
// give it. A trace's set-up, the calls before its `timed` line, is made but not timed. The
// comparisons, rotations and link writes come from the counting build, mapreplay-counts, run
// beside this program with --counts (it prints one line per map); a build without it reports
// none.

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "childRounds.h"
#include "replayPass.h"
#include "studyStats.h"

namespace {

using replay::KeyKind;
using replay::PassResult;
using replay::ReplayKind;
using replay::TraceError;

const char* const usage =
    "usage: mapreplay [--quick] [--processes P] [--rounds R] [--chart FILE] TRACE";

struct Options {
    std::string trace, chart;
    int processes = 8, rounds = 3;  // the workload study's
    bool quick = false;
    bool countsOnly = false;  // the counting build's one mode
};

[[noreturn]] void exitWith(int status, const std::string& message) {
    std::fprintf(stderr, "mapreplay: %s\n", message.c_str());
    std::exit(status);
}

bool parsePositive(const char* text, int& value) {
    char* end = nullptr;
    long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < 1 || parsed > 64) return false;
    value = static_cast<int>(parsed);
    return true;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    bool processesGiven = false, roundsGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) exitWith(2, argument + " needs a value\n" + usage);
            return argv[++i];
        };
        if (argument == "--quick") {
            options.quick = true;
        } else if (argument == "--counts") {
            options.countsOnly = true;
        } else if (argument == "--processes") {
            if (!parsePositive(value(), options.processes))
                exitWith(2, "--processes takes a number from 1 to 64");
            processesGiven = true;
        } else if (argument == "--rounds") {
            if (!parsePositive(value(), options.rounds))
                exitWith(2, "--rounds takes a number from 1 to 64");
            roundsGiven = true;
        } else if (argument == "--chart") {
            options.chart = value();
        } else if (argument == "--help") {
            std::printf("%s\n", usage);
            std::exit(0);
        } else if (!argument.empty() && argument[0] == '-') {
            exitWith(2, "unknown option " + argument + "\n" + usage);
        } else if (options.trace.empty()) {
            options.trace = argument;
        } else {
            exitWith(2, std::string("one trace at a time\n") + usage);
        }
    }
    if (options.trace.empty()) exitWith(2, std::string("no trace named\n") + usage);
    if (options.quick) {
        if (!processesGiven) options.processes = 4;
        if (!roundsGiven) options.rounds = 2;
    }
    return options;
}

// Progress on standard error, at most one line every few seconds, so that a long run says where
// it is and a short one says nothing.
class Progress {
public:
    template <typename... Arguments>
    void say(const char* format, Arguments... arguments) {
        auto now = std::chrono::steady_clock::now();
        if (now - last < std::chrono::seconds(5)) return;
        last = now;
        std::fprintf(stderr, "mapreplay: ");
        std::fprintf(stderr, format, arguments...);
        std::fprintf(stderr, "\n");
    }

private:
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};

std::string readFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The machine the times were taken on: processor, caches, kernel, transparent huge pages, load.
std::string machineNote() {
    std::string model = "unknown";
    std::ifstream cpuinfo("/proc/cpuinfo");
    for (std::string line; std::getline(cpuinfo, line);)
        if (line.rfind("model name", 0) == 0) {
            model = line.substr(line.find(':') + 2);
            break;
        }
    std::string caches;
    for (int index = 0; index < 8; ++index) {
        std::string base = "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/";
        std::string level = readFirstLine(base + "level"), type = readFirstLine(base + "type"),
                    size = readFirstLine(base + "size");
        if (level.empty()) break;
        if (type == "Instruction") continue;
        caches += (caches.empty() ? "L" : ", L") + level + (type == "Data" ? "d " : " ") + size;
    }
    utsname system{};
    uname(&system);
    std::string note = "machine: " + model + "; " + std::to_string(sysconf(_SC_NPROCESSORS_ONLN)) +
                       " cores; caches " + (caches.empty() ? "unknown" : caches) + "\n";
    note += std::string("kernel: ") + system.sysname + " " + system.release +
            "; transparent huge pages: " +
            readFirstLine("/sys/kernel/mm/transparent_hugepage/enabled") +
            "; load average: " + readFirstLine("/proc/loadavg") + "\n";
    return note;
}

// The cores the workers are pinned to: those this process may run on, the first left out when
// there are enough without it (it takes the machine's interrupts and housekeeping).
std::vector<int> workerCores(int wanted) {
    cpu_set_t allowed;
    std::vector<int> cores;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        for (int core = 0; core < CPU_SETSIZE; ++core)
            if (CPU_ISSET(core, &allowed)) cores.push_back(core);
    if (static_cast<int>(cores.size()) > wanted) cores.erase(cores.begin());
    if (static_cast<int>(cores.size()) > wanted) cores.resize(static_cast<std::size_t>(wanted));
    return cores;
}

// The chart's place, looked at before anything is timed: its folder must exist and take files.
void checkChartPlace(const std::string& chart) {
    std::string folder = ".";
    std::size_t slash = chart.rfind('/');
    if (slash != std::string::npos) folder = slash == 0 ? "/" : chart.substr(0, slash);
    struct stat about {};
    if (stat(folder.c_str(), &about) != 0 || !S_ISDIR(about.st_mode))
        exitWith(1, "--chart " + chart + ": the folder " + folder + " does not exist");
    if (access(folder.c_str(), W_OK) != 0)
        exitWith(1, "--chart " + chart + ": the folder " + folder + " cannot be written to");
    if (stat(chart.c_str(), &about) == 0 && S_ISDIR(about.st_mode))
        exitWith(1, "--chart " + chart + ": is a folder");
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0)
        exitWith(1, "--chart needs gnuplot (Debian package gnuplot-nox), which is not installed");
}

// What reading the whole trace once tells: its key kind, its calls, and how many of them are the
// set-up before its `timed` line (0 without one).
struct TraceFacts {
    KeyKind keys = KeyKind::integer;
    std::uint64_t calls = 0, untimed = 0;
};

// Reads the whole trace once, for its faults, before any map runs. Exits with status 2 for a
// fault.
TraceFacts validate(const std::string& path) {
    try {
        KeyKind keys;
        {
            replay::TraceReader header(path);
            keys = header.keyKind();
        }
        replay::TraceReader reader(path);
        if (keys == KeyKind::integer) {
            std::vector<replay::Call<std::int64_t>> chunk;
            while (reader.next(chunk, 1 << 14)) {
            }
        } else {
            std::vector<replay::Call<std::string>> chunk;
            while (reader.next(chunk, 1 << 14)) {
            }
        }
        return {keys, reader.calls(), reader.untimedCalls()};
    } catch (const TraceError& error) {
        std::string where = error.line == 0 ? path : path + ":" + std::to_string(error.line);
        exitWith(2, where + ": " + error.message);
    }
}

PassResult runKind(const ReplayKind& kind, const std::string& path, const TraceFacts& trace) {
    try {
        return kind.run(path, trace.keys, trace.untimed);
    } catch (const TraceError& error) {  // read once already; changed since?
        exitWith(2, path + ":" + std::to_string(error.line) + ": " + error.message);
    } catch (const std::exception& error) {
        exitWith(1, kind.name + ": " + error.what());
    }
}

void reportMismatch(const ReplayKind& kind, const std::string& path, const PassResult& result) {
    std::string message = kind.name + ": " + path + ":" + std::to_string(result.line) +
                          ": the trace has `" + result.recorded + "`, the map gives `" +
                          result.got + "`";
    if (kind.name == "std::map")
        message +=
            " (std::map is what a recording of a std::map must match: the trace was "
            "edited, or recorded from a map that differs from std::map)";
    exitWith(1, message);
}

// The counting build's mode: one line per map, "name calls comparisons rotations linkWrites",
// of the timed calls.
[[maybe_unused]] int printCounts(const Options& options) {
    const TraceFacts trace = validate(options.trace);
    for (const ReplayKind& kind : replay::replayKinds()) {
        PassResult result = runKind(kind, options.trace, trace);
        if (!result.matched) reportMismatch(kind, options.trace, result);
        std::printf("%s\t%llu\t%llu\t%llu\t%llu\n", kind.name.c_str(),
                    static_cast<unsigned long long>(result.timedCalls), result.comparisons,
                    result.rotations, result.linkWrites);
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

struct Counts {
    double comparisons = NAN, rotations = NAN, linkWrites = NAN;
};

// The counting build's figures per call, by map name, if it is beside this program.
std::map<std::string, Counts> countsFromCountingBuild(const std::string& trace, bool& found) {
    std::map<std::string, Counts> counts;
    char self[4096];
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    found = false;
    if (length <= 0) return counts;
    std::string program(self, static_cast<std::size_t>(length));
    program = program.substr(0, program.rfind('/') + 1) + "mapreplay-counts";
    if (access(program.c_str(), X_OK) != 0) return counts;
    found = true;
    int ends[2];
    if (pipe(ends) != 0) exitWith(1, "cannot make a pipe for mapreplay-counts");
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) exitWith(1, "cannot start mapreplay-counts");
    if (child == 0) {
        dup2(ends[1], 1);
        close(ends[0]);
        close(ends[1]);
        execl(program.c_str(), program.c_str(), "--counts", trace.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[1]);
    std::string output;
    char block[4096];
    for (;;) {
        ssize_t got = read(ends[0], block, sizeof block);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        output.append(block, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        exitWith(1, "the counting build, mapreplay-counts, failed (its message is above)");
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string name;
        double calls = 0, comparisons = 0, rotations = 0, links = 0;
        if (!std::getline(fields, name, '\t') ||
            !(fields >> calls >> comparisons >> rotations >> links) || calls <= 0)
            continue;
        counts[name] = {comparisons / calls, rotations / calls, links / calls};
    }
    return counts;
}

// One worker: pinned to `core`, `rounds` rounds of every map in a new order each, each round's
// time of each map written to `out` as a TimedPhase (kind: the map's index; checksum: the round).
void runWorker(int core, int process, const Options& options, const TraceFacts& trace,
               const std::vector<ReplayKind>& kinds, int out) {
    cpu_set_t only;
    CPU_ZERO(&only);
    CPU_SET(core, &only);
    sched_setaffinity(0, sizeof only, &only);  // unpinned, the times are still right, only noisier
    corpus::Random random(0x5eed0000u + static_cast<std::uint64_t>(process));
    std::vector<std::size_t> order(kinds.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (int round = 0; round < options.rounds; ++round) {
        for (std::size_t i = order.size(); i > 1; --i)
            std::swap(order[i - 1], order[random.below(i)]);
        for (std::size_t index : order) {
            PassResult result = kinds[index].run(options.trace, trace.keys, trace.untimed);
            if (!result.matched) _exit(3);
            TimedPhase phase{index, result.seconds, round};
            if (write(out, &phase, sizeof phase) != static_cast<ssize_t>(sizeof phase)) _exit(4);
        }
    }
}

// samples[map][process][round]: seconds.
using Samples = std::vector<std::vector<std::vector<double>>>;

Samples timeAll(const Options& options, const TraceFacts& trace,
                const std::vector<ReplayKind>& kinds,
                const std::vector<int>& cores) {
    int processes = static_cast<int>(cores.size());
    Samples samples(kinds.size(),
                    std::vector<std::vector<double>>(
                        static_cast<std::size_t>(processes),
                        std::vector<double>(static_cast<std::size_t>(options.rounds), NAN)));
    std::vector<pid_t> children;
    std::vector<pollfd> pipes;
    std::fflush(nullptr);
    for (int p = 0; p < processes; ++p) {
        int ends[2];
        if (pipe(ends) != 0) exitWith(1, "cannot make a pipe for a timing process");
        pid_t child = fork();
        if (child < 0) exitWith(1, "cannot start a timing process");
        if (child == 0) {
            close(ends[0]);
            int status = 0;
            try {
                runWorker(cores[static_cast<std::size_t>(p)], p, options, trace, kinds, ends[1]);
            } catch (const std::exception& error) {
                std::fprintf(stderr, "mapreplay: a timing process failed: %s\n", error.what());
                status = 1;
            } catch (const TraceError& error) {
                std::fprintf(stderr, "mapreplay: a timing process failed at line %llu: %s\n",
                             static_cast<unsigned long long>(error.line), error.message.c_str());
                status = 1;
            }
            close(ends[1]);
            _exit(status);
        }
        close(ends[1]);
        children.push_back(child);
        pipes.push_back({ends[0], POLLIN, 0});
    }
    std::vector<std::string> pending(pipes.size());
    std::size_t total = kinds.size() * static_cast<std::size_t>(processes * options.rounds),
                done = 0;
    std::size_t open = pipes.size();
    Progress progress;
    while (open > 0) {
        if (poll(pipes.data(), pipes.size(), 1000) < 0 && errno != EINTR) break;
        for (std::size_t p = 0; p < pipes.size(); ++p) {
            if (pipes[p].fd < 0 || pipes[p].revents == 0) continue;
            char block[4096];
            ssize_t got = read(pipes[p].fd, block, sizeof block);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) {
                close(pipes[p].fd);
                pipes[p].fd = -1;
                --open;
                continue;
            }
            pending[p].append(block, static_cast<std::size_t>(got));
            while (pending[p].size() >= sizeof(TimedPhase)) {
                TimedPhase phase;
                std::memcpy(&phase, pending[p].data(), sizeof phase);
                pending[p].erase(0, sizeof phase);
                if (phase.kind < kinds.size() && phase.checksum >= 0 &&
                    phase.checksum < options.rounds)
                    samples[phase.kind][p][static_cast<std::size_t>(phase.checksum)] =
                        phase.seconds;
                ++done;
            }
        }
        progress.say("timing: %zu of %zu replays done", done, total);
    }
    bool failed = false;
    for (pid_t child : children) {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        failed = failed || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    }
    if (failed || done != total)
        exitWith(1, "a timing process failed (its message, if any, is above)");
    return samples;
}

// Per process, the ratio of map a's time to map b's in each round.
stats::Grouped ratiosWithinRounds(const Samples& samples, std::size_t a, std::size_t b) {
    stats::Grouped ratios(samples[a].size());
    for (std::size_t p = 0; p < samples[a].size(); ++p)
        for (std::size_t r = 0; r < samples[a][p].size(); ++r)
            ratios[p].push_back(samples[a][p][r] / samples[b][p][r]);
    return ratios;
}

// A ratio with its interval over processes (the study's, studyStats.h), "narrow" where an end
// lies within 2% of 1; with one process there is no interval, and the ratio stands alone.
std::string interval(const stats::Estimate& estimate) {
    char text[64];
    if (std::isnan(estimate.low))
        std::snprintf(text, sizeof text, "%.2f", estimate.value);
    else
        std::snprintf(text, sizeof text, "%.2f [%.2f, %.2f]%s", estimate.value, estimate.low,
                      estimate.high, stats::narrow(estimate) ? " narrow" : "");
    return text;
}

std::string perCall(double value) {
    if (std::isnan(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Draws the chart: every map's time relative to the fastest, with its interval. Written to a
// file beside the chart and renamed onto it, so that a chart is never half-written.
void drawChart(const std::string& chart, const std::vector<std::string>& names,
               const std::vector<stats::Estimate>& relative, const std::string& title) {
    std::string data = chart + ".data", script = chart + ".gnuplot", partial = chart + ".partial";
    {
        std::ofstream out(data);
        for (std::size_t i = 0; i < names.size(); ++i)
            out << '"' << names[i] << "\" " << relative[i].value << ' ' << relative[i].low << ' '
                << relative[i].high << '\n';
        std::ofstream plot(script);
        plot << "set terminal pngcairo size 1000,520 font \",10\" noenhanced\n"
             << "set output '" << partial << "'\n"
             << "set title '" << title << "'\n"
             << "set ylabel 'time relative to the fastest (95% interval)'\n"
             << "set style fill solid 0.5\nset boxwidth 0.6\nset grid ytics\n"
             << "set xtics rotate by -40 left\nset rmargin 14\nset bmargin 9\nset yrange [0:*]\n"
             << "set key off\n"
             << "plot '" << data
             << "' using 0:2:xtic(1) with boxes, '' using 0:2:3:4 with yerrorbars lc rgb 'black' "
                "pt 0\n";
        if (!out || !plot) exitWith(1, "--chart " + chart + ": cannot write the chart's data");
    }
    std::string command = "gnuplot '" + script + "' 2>&1";
    int status = std::system(command.c_str());
    std::remove(data.c_str());
    std::remove(script.c_str());
    if (status != 0 || std::rename(partial.c_str(), chart.c_str()) != 0) {
        std::remove(partial.c_str());
        exitWith(1, "--chart " + chart + ": gnuplot could not draw the chart");
    }
}

std::string baseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[maybe_unused]] int replayAndReport(const Options& options) {
    if (!options.chart.empty()) checkChartPlace(options.chart);
    const TraceFacts trace = validate(options.trace);
    std::vector<ReplayKind> kinds = replay::replayKinds();

    // Every map checked call by call, and its memory measured, before anything is timed.
    Progress progress;
    std::vector<PassResult> checked;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        progress.say("checking %s (%zu of %zu)", kinds[i].name.c_str(), i + 1, kinds.size());
        PassResult result = runKind(kinds[i], options.trace, trace);
        if (!result.matched) reportMismatch(kinds[i], options.trace, result);
        checked.push_back(result);
    }
    bool countingBuild = false;
    std::map<std::string, Counts> counts = countsFromCountingBuild(options.trace, countingBuild);

    std::vector<int> cores = workerCores(options.processes);
    if (cores.empty()) cores.push_back(0);
    Samples samples = timeAll(options, trace, kinds, cores);
    const bool oneProcess = cores.size() < 2;

    // The fastest by median time, then every ratio within rounds.
    std::vector<double> medians;
    for (const auto& grouped : samples) medians.push_back(stats::median(stats::flatten(grouped)));
    std::vector<std::size_t> bySpeed(kinds.size());
    for (std::size_t i = 0; i < bySpeed.size(); ++i) bySpeed[i] = i;
    std::sort(bySpeed.begin(), bySpeed.end(),
              [&](std::size_t a, std::size_t b) { return medians[a] < medians[b]; });
    std::size_t fastest = bySpeed[0], reference = 0;  // std::map is first in the list
    std::vector<stats::Estimate> toFastest(kinds.size()), toStdMap(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        toFastest[i] = stats::processInterval(ratiosWithinRounds(samples, i, fastest));
        toStdMap[i] = stats::processInterval(ratiosWithinRounds(samples, i, reference));
    }

    std::string report;
    char line[512];
    const std::uint64_t timedCalls = trace.calls - trace.untimed;
    std::string setUp;
    if (trace.untimed > 0)
        setUp = " (the first " + std::to_string(trace.untimed) +
                " the set-up before its `timed` line, made untimed: " +
                std::to_string(timedCalls) + " timed)";
    std::snprintf(line, sizeof line,
                  "mapreplay: %s: %llu calls%s on %s keys, %lld entries at the end\n",
                  options.trace.c_str(), static_cast<unsigned long long>(trace.calls),
                  setUp.c_str(), trace.keys == KeyKind::integer ? "integer" : "text",
                  checked[0].entries);
    report += machineNote() + line;
    std::string coreList;
    for (int core : cores) coreList += (coreList.empty() ? "" : " ") + std::to_string(core);
    std::snprintf(line, sizeof line,
                  "method: every map checked call by call against the trace; then %zu processes "
                  "(pinned to cores %s), %d rounds each, the maps in random order; ratios within "
                  "rounds, each process's median, their geometric mean with its 95%% interval "
                  "over processes (t on the logs)%s\n",
                  cores.size(), coreList.c_str(), options.rounds,
                  options.quick ? " (--quick)" : "");
    report += line;
    if (!countingBuild)
        report += "counts: none (mapreplay-counts, the counting build, is not beside mapreplay)\n";
    report += "\n";
    std::snprintf(line, sizeof line, "%-26s %9s  %-20s %-20s %9s %9s %9s %11s\n", "map", "ns/call",
                  "vs fastest", "vs std::map", "cmp/call", "rot/call", "links/call", "bytes/entry");
    report += line;
    for (std::size_t i : bySpeed) {
        Counts c = counts.count(kinds[i].name) ? counts[kinds[i].name] : Counts{};
        bool library = kinds[i].library;
        double perEntry = checked[i].entries > 0 ? static_cast<double>(checked[i].heapBytes) /
                                                       static_cast<double>(checked[i].entries)
                                                 : NAN;
        std::snprintf(line, sizeof line, "%-26s %9.1f  %-20s %-20s %9s %9s %9s %11s\n",
                      kinds[i].name.c_str(), medians[i] / static_cast<double>(timedCalls) * 1e9,
                      i == fastest ? "1" : interval(toFastest[i]).c_str(),
                      i == reference ? "1" : interval(toStdMap[i]).c_str(),
                      perCall(c.comparisons).c_str(), library ? perCall(c.rotations).c_str() : "-",
                      library ? perCall(c.linkWrites).c_str() : "-", perCall(perEntry).c_str());
        report += line;
    }
    report += "\n";

    // The pick: the fastest, and by how much over the runner-up (their ratio within rounds).
    std::size_t runnerUp = bySpeed.size() > 1 ? bySpeed[1] : fastest;
    stats::Estimate margin = stats::processInterval(ratiosWithinRounds(samples, runnerUp, fastest));
    std::string pick;
    if (oneProcess)
        pick = "pick: " + kinds[fastest].name + ", the fastest in one process, ahead of " +
               kinds[runnerUp].name + " by " + interval(margin) +
               " times (one process has no interval: whether it is a tie needs more processes)";
    else if (margin.low <= 1)
        pick = "pick: tie " + kinds[fastest].name + " and " + kinds[runnerUp].name +
               " (the runner-up's time over the fastest's: " + interval(margin) + ")";
    else
        pick = "pick: " + kinds[fastest].name + ", faster than the runner-up " +
               kinds[runnerUp].name + " by " + interval(margin) + " times";
    if (!kinds[fastest].library) {
        for (std::size_t i : bySpeed)
            if (kinds[i].library) {
                pick += "; this library's fastest: " + kinds[i].name + " at " +
                        interval(toFastest[i]) + " times the pick's time";
                break;
            }
    }
    report += pick + "\n";

    if (!options.chart.empty()) {
        std::vector<std::string> names;
        std::vector<stats::Estimate> relative;
        for (std::size_t i : bySpeed) {
            names.push_back(kinds[i].name);
            relative.push_back(toFastest[i]);
        }
        drawChart(options.chart, names, relative, "mapreplay " + baseName(options.trace));
    }
    if (std::fputs(report.c_str(), stdout) < 0 || std::fflush(stdout) != 0)
        exitWith(1, "could not write the report");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
#ifdef TWINSCAN_COUNT_RESTRUCTURING
    if (!options.countsOnly)
        exitWith(2, "this is the counting build: it runs only as mapreplay-counts --counts TRACE");
    return printCounts(options);
#else
    if (options.countsOnly) exitWith(2, "--counts is the counting build's (mapreplay-counts)");
    return replayAndReport(options);
#endif
}
