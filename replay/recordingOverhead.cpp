// What recording costs a program, and what reading a trace back costs: 10^6 calls on a
// std::map<int, int> and on a std::map<std::string, int>, plain and through recording_map, each
// timed in five runs (the median is printed), and the trace each recording wrote read back with
// the replayer's reader.
//
//   recordingOverhead [FOLDER] [CALLS]    (the traces go to FOLDER, /tmp by default)
//
// The calls: counts of random keys from 2^17 (++map[key]) half the time, lookups a quarter,
// insertions and removals the rest; the text keys are the integer keys' decimal digits after a
// fixed prefix of eight letters. Times, not checks: this program asserts nothing about them.

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <twinscan/recording.h>

#include "traceReader.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Step {
    int kind;  // 0: ++map[key], 1: find, 2: insert, 3: erase
    int key;
};

std::vector<Step> makeSteps(long calls) {
    std::vector<Step> steps;
    std::uint64_t state = 12345;
    for (long i = 0; i < calls; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        int draw = static_cast<int>((state >> 33) % 100);
        int key = static_cast<int>((state >> 13) % (1 << 17));
        steps.push_back({draw < 50 ? 0 : draw < 75 ? 1 : draw < 90 ? 2 : 3, key});
    }
    return steps;
}

std::string textOf(int key) {
    return "wordlike" + std::to_string(key);
}

template <typename Map, typename MakeKey>
long long run(Map& map, const std::vector<Step>& steps, MakeKey makeKey) {
    long long checksum = 0;
    for (const Step& step : steps) {
        auto key = makeKey(step.key);
        switch (step.kind) {
            case 0:
                checksum += ++map[key];
                break;
            case 1:
                checksum += map.find(key) != map.end();
                break;
            case 2:
                checksum += map.insert({key, 1}).second;
                break;
            default:
                checksum += static_cast<long long>(map.erase(key));
                break;
        }
    }
    return checksum;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template <typename Plain, typename MakeKey>
void measure(const char* label, const std::string& trace, const std::vector<Step>& steps,
             MakeKey makeKey) {
    std::vector<double> plain, recorded;
    long long plainSum = 0, recordedSum = 0;
    for (int run_ = 0; run_ < 5; ++run_) {
        {
            std::map<Plain, int> map;
            auto started = Clock::now();
            plainSum = run(map, steps, makeKey);
            plain.push_back(std::chrono::duration<double>(Clock::now() - started).count());
        }
        {
            auto started = Clock::now();
            twinscan::recording_map<std::map<Plain, int>> map(trace);
            recordedSum = run(map, steps, makeKey);
            map.close();
            recorded.push_back(std::chrono::duration<double>(Clock::now() - started).count());
        }
    }
    struct stat about {};
    stat(trace.c_str(), &about);
    double n = static_cast<double>(steps.size());
    std::printf(
        "%s: plain %.1f ns/call, recording %.1f ns/call (%+.1f ns, %.2f times), trace %.1f MB%s\n",
        label, median(plain) / n * 1e9, median(recorded) / n * 1e9,
        (median(recorded) - median(plain)) / n * 1e9, median(recorded) / median(plain),
        static_cast<double>(about.st_size) / 1e6,
        plainSum == recordedSum ? "" : " (THE RESULTS DIFFER)");

    std::vector<double> reading;
    std::uint64_t lines = 0;
    for (int run_ = 0; run_ < 5; ++run_) {
        auto started = Clock::now();
        replay::TraceReader reader(trace);
        std::vector<
            replay::Call<std::conditional_t<std::is_same_v<Plain, int>, std::int64_t, std::string>>>
            chunk;
        while (reader.next(chunk)) {
        }
        lines = reader.calls();
        reading.push_back(std::chrono::duration<double>(Clock::now() - started).count());
    }
    std::printf("%s: reading the trace back: %.1f ns/call, %.0f MB/s (%llu calls)\n", label,
                median(reading) / static_cast<double>(lines) * 1e9,
                static_cast<double>(about.st_size) / median(reading) / 1e6,
                static_cast<unsigned long long>(lines));
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "/tmp";
    long calls = argc > 2 ? std::atol(argv[2]) : 1000000;
    if (calls <= 0) {
        std::fprintf(stderr, "usage: recordingOverhead [FOLDER] [CALLS]\n");
        return 2;
    }
    std::vector<Step> steps = makeSteps(calls);
    try {
        measure<int>("std::map<int, int>", folder + "/overhead-int.trace", steps,
                     [](int k) { return k; });
        measure<std::string>("std::map<std::string, int>", folder + "/overhead-text.trace", steps,
                             textOf);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "recordingOverhead: %s\n", error.what());
        return 1;
    } catch (const replay::TraceError& error) {
        std::fprintf(stderr, "recordingOverhead: line %llu: %s\n",
                     static_cast<unsigned long long>(error.line), error.message.c_str());
        return 1;
    }
}
