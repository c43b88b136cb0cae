#ifndef STUDYTRACES_H
#define STUDYTRACES_H

// The study's cells as traces (docs/traces.md), and traces as cells of the study, so that a
// program's own recorded workload and the study's workloads are measured by one method.
//
// Writing (treelab --write-trace DIR): a cell's calls are those its plain keys' run makes on
// std::map, each written as the trace line of the call a std::map program would make, with the
// result std::map gave; the cell's untimed build phase is the trace's set-up, before its `timed`
// line. A cell that works on more than one map (twinscan's comparison of documents) has no trace,
// since a trace is one map's calls; it is listed as left out.
//
// Reading (treelab --trace-cell FILE): a trace becomes a cell whose calls are the ones of the
// study's map interface (BST.h) that make the same descents: `insert K V new` an insert, `find`
// and `at` a find (a miss throws, as the study's find does), `count` a contains, `erase` a
// remove, `put K V old` and a `set` an update, `size` and `empty` themselves; an `index` or an
// `insert` of a key present a find, and a `set` right after the call that reached its entry
// (`++counts[word]`) is written through that call (an `index` of a new key inserts the value set;
// one of a key present updates it). A trace written from a cell so becomes the cell's very calls.
// Bounds, walks and clear have no call in that interface: a trace holding them is refused with
// its line (mapreplay replays it). Every recorded result is checked against std::map's run of
// the cell's calls before the study runs it, and the study then checks every map against
// std::map's run, as for any cell.

#include <memory>
#include <string>
#include <vector>

#include "studyCells.h"

// What the study's interface can be asked, one call of a traced cell.
enum class TracedCall : std::uint8_t { insert, update, find, contains, remove, size, empty };

template <typename Key>
struct TracedStep {
    TracedCall call;
    int value;  // what insert and update store
    Key key;
};

// A trace's calls through the study's map interface, as the cell above runs them: Key is int or
// std::string.
template <typename Key>
class TraceCell : public Cell {
public:
    // The trace's calls, its first `setUp` ones the build phase; `lines` are their trace lines.
    TraceCell(std::string name, std::vector<TracedStep<Key>> steps, size_t setUp,
              std::vector<std::uint64_t> lines, long entries)
        : name(std::move(name)),
          steps(std::move(steps)),
          setUp(setUp),
          lines(std::move(lines)),
          entries(entries) {}

    std::string workload() const override { return name; }
    long size() const override { return entries; }

    CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const override {
        std::unique_ptr<BST<Counted, int>> map(stopping(countedMap(kind)));
        CheckedRun run;
        ComparisonCounter::start();
        runCalls(*map, 0, setUp, &run.log);
        run.buildCalls = setUp;
        run.operations = static_cast<long>(steps.size() - setUp);
        ComparisonCounter::start(comparisonLimit);
        RestructureTally restructuring;
        try {
            run.checksum = runCalls(*map, setUp, steps.size(), &run.log);
        } catch (const ComparisonLimitReached&) {
            run.stopped = true;
            return run;
        }
        run.comparisons = ComparisonCounter::count();
        restructuring.finish(run);
        for (size_t i = setUp; i < steps.size(); ++i) {
            TracedCall call = steps[i].call;
            if (call != TracedCall::find && call != TracedCall::contains) continue;
            ++run.searches;
            long result = run.log[i];
            run.found += call == TracedCall::find ? result != failedCall : result == 1;
        }
        run.height = map->getHeight();
        appendContents(*map, run.contents);
        return run;
    }

    CheckedRun plainRun(const Kind& kind) const override {
        std::unique_ptr<BST<Key, int>> map(plainMap(kind));
        CheckedRun run;
        runCalls(*map, 0, setUp, &run.log);
        run.buildCalls = setUp;
        run.checksum = runCalls(*map, setUp, steps.size(), &run.log);
        appendContents(*map, run.contents);
        return run;
    }

    std::unique_ptr<Prepared> prepare(const Kind& kind, std::vector<long>* log) const override {
        auto built = std::make_unique<Built>();
        built->map.reset(plainMap(kind));
        runCalls(*built->map, 0, setUp, log);
        return built;
    }
    bool plainRunGoesOn() const override { return true; }
    void plainRunOfPrepared(Prepared& prepared, CheckedRun& run) const override {
        BST<Key, int>& map = *static_cast<Built&>(prepared).map;
        run.checksum = runCalls(map, setUp, steps.size(), &run.log);
        appendContents(map, run.contents);
    }
    long timePrepared(Prepared& prepared, Stopwatch& watch) const override {
        BST<Key, int>& map = *static_cast<Built&>(prepared).map;
        watch.start();
        long checksum = runCalls(map, setUp, steps.size(), nullptr);
        watch.stop();
        return checksum;
    }

    std::string describeCall(size_t i) const override {
        static const char* names[] = {"insert", "update", "find", "contains",
                                      "remove", "getSize", "isEmpty"};
        return std::string(i < setUp ? "set-up " : "") +
               names[static_cast<int>(steps[i].call)] + ", the trace's line " +
               std::to_string(lines[i]);
    }

private:
    using Counted = std::conditional_t<std::is_same_v<Key, int>, CountedInt, CountedText>;
    struct Built : Prepared {
        std::unique_ptr<BST<Key, int>> map;
    };
    std::string name;
    std::vector<TracedStep<Key>> steps;
    size_t setUp;
    std::vector<std::uint64_t> lines;
    long entries;

    static BST<Key, int>* plainMap(const Kind& kind) {
        if constexpr (std::is_same_v<Key, int>)
            return kind.ints();
        else
            return kind.texts();
    }
    static BST<Counted, int>* countedMap(const Kind& kind) {
        if constexpr (std::is_same_v<Key, int>)
            return kind.countedInts();
        else
            return kind.countedTexts();
    }

    // Calls [from, to) on `map`, each logged as runSteps logs it (logCall); the sum of the
    // results.
    template <typename MapKey>
    long runCalls(BST<MapKey, int>& map, size_t from, size_t to, std::vector<long>* log) const {
        long checksum = 0;
        for (size_t i = from; i < to; ++i) {
            const TracedStep<Key>& step = steps[i];
            logCall(
                [&]() -> long {
                    switch (step.call) {
                        case TracedCall::insert:
                            map.insert(MapKey{step.key}, step.value);
                            return 0;
                        case TracedCall::update:
                            map.update(MapKey{step.key}, step.value);
                            return 0;
                        case TracedCall::find:
                            return map.find(MapKey{step.key});
                        case TracedCall::contains:
                            return map.contains(MapKey{step.key});
                        case TracedCall::remove:
                            map.remove(MapKey{step.key});
                            return 0;
                        case TracedCall::size:
                            return map.getSize();
                        case TracedCall::empty:
                            return map.isEmpty();
                    }
                    return 0;
                },
                log, checksum);
        }
        return checksum;
    }
};

// The cells of the traces named, in their order, each named by its file's name without the
// folder and the ".trace"; a trace that cannot be a cell ends the program with its file and line
// (status 2).
std::vector<std::unique_ptr<Cell>> traceCells(const std::vector<std::string>& paths);

// Writes every cell of `cells` that works on one map as DIR/FAMILY-WORKLOAD-N.trace (written
// whole or not at all), and says on standard output which it wrote and which it left out, and
// why. Returns the files it wrote.
std::vector<std::string> writeCellTraces(const std::string& directory, int family,
                    const std::vector<std::unique_ptr<Cell>>& cells);

#endif
