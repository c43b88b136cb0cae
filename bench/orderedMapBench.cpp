// The ordered-map operations beyond the BST interface, every map of this library, each drop-in
// std::map of this library (map.h) and Boost.Container's AVL and splay maps against std::map:
//  - a full pass in key order over 10^6 entries, with integer keys and with text keys;
//  - a full pass in descending key order over the same integer keys (rbegin() to rend());
//  - 100 range queries [a, a + 200) over 10^6 integer keys (about 100 entries each), by visitRange
//    (the maps of the standard interface: lower_bound, then iteration up to the bound).
// Every map is built once per kind of key, from the same keys in the same pseudo-random order,
// outside the timed loop, and kept for every repetition: iteration, lowerBound and visitRange
// change no shape, so every repetition meets the same tree. Each timed pass folds what it reads
// into an order-dependent sum, checked against the sum that the sorted keys give, so that nothing
// is optimised away and a map that reads wrong entries fails the run. After the runs, the medians
// are printed as ratios to std::map.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "mapAdapters.h"
#include "mapList.h"

namespace {

constexpr int entries = 1000000;
constexpr int queries = 100;
constexpr int queryWidth = 200;

// The integer keys: the even numbers below 2 * entries, shuffled by a fixed seed.
std::vector<int> integerKeys() {
    std::vector<int> keys;
    keys.reserve(entries);
    for (int i = 0; i < entries; ++i) keys.push_back(2 * i);
    std::mt19937 random(20261220);
    for (std::size_t i = keys.size() - 1; i > 0; --i) std::swap(keys[i], keys[random() % (i + 1)]);
    return keys;
}

// The text keys: distinct numerals of up to ten digits behind a short prefix, in a pseudo-random
// order (multiplying by an odd constant modulo 2^32 permutes).
std::vector<std::string> textKeys() {
    std::vector<std::string> keys;
    keys.reserve(entries);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(entries); ++i)
        keys.push_back("key-" + std::to_string(i * 2654435761u));
    return keys;
}

// The value stored with the i-th key inserted.
int valueAt(std::size_t i) {
    return static_cast<int>(i % 1000);
}

// Folds one entry into an order-dependent sum.
std::uint64_t fold(std::uint64_t sum, int key, int value) {
    return sum * 1000003u + static_cast<std::uint64_t>(key) * 31u +
           static_cast<std::uint64_t>(value);
}
std::uint64_t fold(std::uint64_t sum, const std::string& key, int value) {
    return sum * 1000003u + key.size() * 257u + static_cast<unsigned char>(key.back()) +
           static_cast<std::uint64_t>(value);
}

// The lower ends of the range queries: spread over the key range, the same for every map.
std::vector<int> queryStarts() {
    std::vector<int> starts;
    for (int q = 0; q < queries; ++q)
        starts.push_back(
            static_cast<int>((static_cast<std::int64_t>(q) * 7919 * 2003) % (2 * entries)));
    return starts;
}

// What the sorted keys give: the sum of a full pass, and of the range queries.
template <typename K>
std::vector<std::pair<K, int>> sortedEntries(const std::vector<K>& keys) {
    std::vector<std::pair<K, int>> sorted;
    sorted.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) sorted.emplace_back(keys[i], valueAt(i));
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
template <typename K>
std::uint64_t expectedPass(const std::vector<K>& keys) {
    std::uint64_t sum = 0;
    for (const auto& [key, value] : sortedEntries(keys)) sum = fold(sum, key, value);
    return sum;
}
std::uint64_t expectedRanges() {
    auto sorted = sortedEntries(integerKeys());
    std::uint64_t sum = 0;
    for (int low : queryStarts()) {
        auto it = std::lower_bound(sorted.begin(), sorted.end(), std::make_pair(low, -1));
        for (; it != sorted.end() && it->first < low + queryWidth; ++it)
            sum = fold(sum, it->first, it->second);
    }
    return sum;
}

template <typename K>
const std::vector<K>& keysOf();
template <>
const std::vector<int>& keysOf<int>() {
    static const std::vector<int> keys = integerKeys();
    return keys;
}
template <>
const std::vector<std::string>& keysOf<std::string>() {
    static const std::vector<std::string> keys = textKeys();
    return keys;
}

template <typename K>
std::uint64_t expectedPassOf() {
    static const std::uint64_t sum = expectedPass(keysOf<K>());
    return sum;
}
std::uint64_t expectedReversePass() {
    auto sorted = sortedEntries(integerKeys());
    std::uint64_t sum = 0;
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) sum = fold(sum, it->first, it->second);
    return sum;
}

// Whether a map has the standard interface (std::map's members) rather than this library's own.
template <typename Map, typename = void>
struct StandardInterface : std::false_type {};
template <typename Map>
struct StandardInterface<Map, std::void_t<decltype(std::declval<const Map&>().lower_bound(
                                  std::declval<const typename Map::key_type&>()))>>
    : std::true_type {};

// How each kind is filled and read: this library's maps through insert, iteration and visitRange,
// the maps of the standard interface through their own members.
template <typename Map, typename K>
void fill(Map& map, const std::vector<K>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if constexpr (StandardInterface<Map>::value)
            map.emplace(keys[i], valueAt(i));
        else
            map.insert(keys[i], valueAt(i));
    }
}

// The maps of the standard interface do not say their height (std::map's red-black tree's is
// below 2 log2(n + 1)).
template <typename Map>
int heightOf(Map& map) {
    if constexpr (StandardInterface<Map>::value)
        return -1;
    else
        return map.getHeight();
}

template <typename Map>
std::uint64_t rangeSum(const Map& map, const std::vector<int>& starts) {
    std::uint64_t sum = 0;
    for (int low : starts) {
        if constexpr (StandardInterface<Map>::value) {
            for (auto it = map.lower_bound(low); it != map.end() && it->first < low + queryWidth;
                 ++it)
                sum = fold(sum, it->first, it->second);
        } else {
            map.visitRange(low, low + queryWidth, [&sum](const int& key, const int& value) {
                sum = fold(sum, key, value);
            });
        }
    }
    return sum;
}

// The map of one kind over the keys of type K, built on first use and kept, with its height (in
// edges), the machine-independent figure beside the times: a range query descends that far at most.
template <typename Map>
struct Built {
    std::unique_ptr<Map> map;
    int height;
};
template <typename Map, typename K>
const Built<Map>& builtMap() {
    static const Built<Map> built = [] {
        auto map = std::make_unique<Map>();
        fill(*map, keysOf<K>());
        int height = heightOf(*map);
        return Built<Map>{std::move(map), height};
    }();
    return built;
}

template <typename Map, typename K>
void fullPass(benchmark::State& state) {
    const Built<Map>& built = builtMap<Map, K>();
    const Map& map = *built.map;
    std::uint64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (const auto& entry : map) sum = fold(sum, entry.first, entry.second);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != expectedPassOf<K>())
        state.SkipWithError("the pass read other entries than the keys");
    state.SetItemsProcessed(state.iterations() * entries);
    if (built.height >= 0) state.counters["height"] = built.height;
}

// The pass from the largest key down, written as code ported from std::map writes it: the loop
// test against rend() and a dereference at every step.
template <typename Map>
void reversePass(benchmark::State& state) {
    const Built<Map>& built = builtMap<Map, int>();
    const Map& map = *built.map;
    static const std::uint64_t expected = expectedReversePass();
    std::uint64_t sum = 0;
    for (auto _ : state) {
        sum = 0;
        for (auto it = map.rbegin(); it != map.rend(); ++it) sum = fold(sum, it->first, it->second);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != expected) state.SkipWithError("the reverse pass read other entries than the keys");
    state.SetItemsProcessed(state.iterations() * entries);
    if (built.height >= 0) state.counters["height"] = built.height;
}

template <typename Map>
void rangeQueries(benchmark::State& state) {
    const Built<Map>& built = builtMap<Map, int>();
    const Map& map = *built.map;
    static const std::vector<int> starts = queryStarts();
    static const std::uint64_t expected = expectedRanges();
    std::uint64_t sum = 0;
    for (auto _ : state) {
        sum = rangeSum(map, starts);
        benchmark::DoNotOptimize(sum);
    }
    if (sum != expected) state.SkipWithError("the range queries read other entries than the keys");
    state.SetItemsProcessed(state.iterations() * queries);
    if (built.height >= 0) state.counters["height"] = built.height;
}

// The four workloads of one kind, named "workload/kind" (each map in its default order).
template <template <typename...> class Map>
void registerKind(const std::string& kind) {
    benchmark::RegisterBenchmark(("iterate_int/" + kind).c_str(), fullPass<Map<int, int>, int>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("reverse_int/" + kind).c_str(), reversePass<Map<int, int>>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("iterate_text/" + kind).c_str(),
                                 fullPass<Map<std::string, int>, std::string>)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("range_int/" + kind).c_str(), rangeQueries<Map<int, int>>)
        ->Unit(benchmark::kMicrosecond);
}

// The console report, and after it each kind's median processor time as a ratio to std::map's in
// the same workload, and its reverse pass's as a ratio to its own forward pass over the same map
// (without repetitions, the one run stands for the median).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `order`: the kinds as the table lists them. In colour only on a terminal.
    explicit RatioReporter(std::vector<std::string> order)
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular),
          kinds(std::move(order)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) {
                failed = true;
                continue;
            }
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                record(run.run_name.function_name, run.GetAdjustedCPUTime(), median);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::FILE* out = stdout;
        std::fprintf(out, "\nMedian processor time, ratio to std::map in the same workload\n");
        std::fprintf(out, "%-30s %14s %14s %14s %14s %16s\n", "kind", "iterate_int", "reverse_int",
                     "iterate_text", "range_int", "reverse/forward");
        for (const std::string& kind : kinds) {
            std::fprintf(out, "%-30s", kind.c_str());
            for (const char* workload : {"iterate_int", "reverse_int", "iterate_text", "range_int"})
                printRatio(std::string(workload) + "/" + kind, std::string(workload) + "/std::map",
                           14);
            printRatio("reverse_int/" + kind, "iterate_int/" + kind, 16);
            std::fprintf(out, "\n");
        }
        std::fflush(out);
    }

    bool failed = false;  // a run stopped with an error (a sum that differs)

private:
    struct Time {
        double time = 0;
        bool median = false;
    };
    std::map<std::string, Time> times;
    std::vector<std::string> kinds;

    // The time of `name` as a ratio to that of `reference`, in a column `width` wide.
    void printRatio(const std::string& name, const std::string& reference, int width) const {
        auto own = times.find(name);
        auto peer = times.find(reference);
        if (own == times.end() || peer == times.end() || peer->second.time <= 0)
            std::fprintf(stdout, " %*s", width, "-");
        else
            std::fprintf(stdout, " %*.2fx", width - 1, own->second.time / peer->second.time);
    }

    void record(const std::string& name, double time, bool median) {
        Time& kept = times[name];
        if (kept.median && !median) return;  // a median, once there, stands
        kept = {time, median};
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> kinds;
    auto add = [&kinds](auto registerIt, const char* kind) {
        registerIt(kind);
        kinds.emplace_back(kind);
    };
    add(registerKind<std::map>, "std::map");
    // Every map of the project's list (support/mapList.h), then the drop-in std::maps of the
    // same rules (support/mapAdapters.h) and Boost.Container's maps.
    mapList::forEachMap([&add](auto kind, const char* name, const char*) {
        add(registerKind<decltype(kind)::template Of>, name);
    });
    forEachDropInMap([&add](auto kind, const char* label) {
        add(registerKind<decltype(kind)::template Map>, label);
    });
#ifdef TWINSCAN_HAVE_BOOST
    add(registerKind<BoostAvlMap>, "boost::container::map<avl>");
    add(registerKind<BoostSplayMap>, "boost::container::map<splay>");
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(kinds);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
