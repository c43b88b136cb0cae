#ifndef STUDYCELLS_H
#define STUDYCELLS_H

// One cell of the workload study: one workload at one size, run on any kind of map. A cell runs
// a kind in three ways. The checked run uses counting keys: it records the result of every call,
// the final contents, the key comparisons of the timed phase and the final height, so that the
// study can compare it with std::map's run call by call before anything is timed, and it stops
// (CheckedRun::stopped, with how many timed calls it made) when the kind's timed phase needs more
// comparisons than the study allows. The plain run uses the timed run's keys (plain integers and
// texts, so the maps' own text-key path too) and records every call's result and the final
// contents, for the same comparison. The timed run uses plain keys, the same calls in the same
// order, and measures the processor time of the timed phase only; its checksum must equal the
// checked run's. Text cells also time a null map: the same calls answered from std::map's record
// in constant time, which is what tokenising, the in-order copies and the calls themselves cost
// without any map.

#include <time.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "countingView.h"
#include "detail/core/restructureCounts.h"
#include "studyKinds.h"
#include "twinscan.h"
#include "workloads.h"

// Processor time of the whole process, in seconds.
inline double processorSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Measures one stretch of a run. `onStart` and `onStop`, when set, run just inside the stretch
// (the study's instruction counts switch callgrind's collection on and off with them).
class Stopwatch {
public:
    void (*onStart)() = nullptr;
    void (*onStop)() = nullptr;
    void start() {
        if (onStart != nullptr) onStart();
        begun = processorSeconds();
    }
    void stop() {
        seconds = processorSeconds() - begun;
        if (onStop != nullptr) onStop();
    }
    double elapsed() const { return seconds; }

private:
    double begun = 0, seconds = 0;
};

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n == 0 ? 0 : (n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// The result a call logs when the map threw instead of answering.
const long failedCall = LONG_MIN;
static_assert(failedCall == PlainLoggingView::thrownResult, "one mark for a call that threw");

struct CheckedRun {
    std::vector<long> log;       // every call's result, build phase first
    size_t buildCalls = 0;       // how many of the log's first entries are the build phase's
    std::vector<long> contents;  // the final entries in key order: key (or a hash of it), value
    long checksum = 0;           // sum of the timed phase's results
    long operations = 0;         // calls of the timed phase
    long comparisons = 0;        // key comparisons of the timed phase
    // Rotations and link writes of the timed phase, from the engine's counters: zero unless this
    // is the counting build (built with TWINSCAN_COUNT_RESTRUCTURING), and never counted for a
    // peer, which has no such counters.
    unsigned long long rotations = 0, linkWrites = 0;
    long searches = 0, found = 0;
    int height = 0;        // the final height (the largest of a cell's maps); 0 for a peer
    bool stopped = false;  // over the comparison limit: the log ends where it stopped
};

// The engine's rotations and link writes over one stretch of a run: the counters are
// process-wide, so a stretch reads them at its start and at its end.
class RestructureTally {
public:
    RestructureTally() : begun(twinscan::detail::restructureCounts) {}
    void finish(CheckedRun& run) const {
        const twinscan::detail::RestructureCounts& now = twinscan::detail::restructureCounts;
        run.rotations = now.rotations - begun.rotations;
        run.linkWrites = now.linkWrites - begun.linkWrites;
    }

private:
    twinscan::detail::RestructureCounts begun;
};

class Cell {
public:
    virtual ~Cell() = default;
    virtual std::string workload() const = 0;
    // The size that the study reports: entries, words read, or words per document.
    virtual long size() const = 0;
    // Counting keys; stops past `comparisonLimit` comparisons of the timed phase (0: no limit).
    virtual CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const = 0;
    // Plain keys, every call logged: what the timed run does, checked.
    virtual CheckedRun plainRun(const Kind& kind) const = 0;
    // What a timed run has made before its timed phase: the maps, built with plain keys.
    struct Prepared {
        virtual ~Prepared() = default;
    };
    // The timed run in two steps: everything before the timed phase, then the timed phase on
    // what the first step made (once: the phase changes it). The study's largest cells build
    // once and time each round in a child process of its own, on a copy of what was built.
    // With a log, prepare logs every call's result before the timed phase, as plainRun does
    // (where plainRunGoesOn).
    virtual std::unique_ptr<Prepared> prepare(const Kind& kind, std::vector<long>* log) const = 0;
    virtual long timePrepared(Prepared& prepared, Stopwatch& watch) const = 0;
    // Whether the plain keys' run can go on from what prepare made, as plainRunOfPrepared: `run`
    // comes with the log of the calls before the timed phase and ends as plainRun would give it.
    virtual bool plainRunGoesOn() const { return false; }
    virtual void plainRunOfPrepared(Prepared&, CheckedRun&) const {}
    // Whether `other`'s prepare makes exactly the maps this cell's does, so that what one made
    // can serve both (the cells of one family that look up the same built keys).
    virtual bool preparesAsDoes(const Cell&) const { return false; }
    // Plain keys; the watch measures the timed phase. Returns the checksum.
    long timedRun(const Kind& kind, Stopwatch& watch) const {
        std::unique_ptr<Prepared> prepared = prepare(kind, nullptr);
        return timePrepared(*prepared, watch);
    }
    // Whether the cell times a null map, and that run, given std::map's checked run.
    virtual bool hasNullRun() const { return false; }
    virtual void nullRun(const CheckedRun&, Stopwatch&) const {}
    // What call `i` of a run is, for a failure message.
    virtual std::string describeCall(size_t) const {
        return "one of twinscan's calls, counting from the first document's loading";
    }
};

// A map of counting keys that stops its run once the comparison tally is past its limit: it
// asks after every call (and before, so that a call after one that threw is not made), and throws
// ComparisonLimitReached between calls, never from inside the map. The counting keys' comparison
// cannot throw, as the plain keys' cannot, so the counted maps run the algorithm that is timed.
template <typename K>
class StoppingMap : public BST<K, int> {
public:
    explicit StoppingMap(BST<K, int>* inner) : inner(inner) {}

    int getSize() override { return inner->getSize(); }
    bool isEmpty() override { return inner->isEmpty(); }
    int getHeight() override { return inner->getHeight(); }
    K getMax() override { return checked([&] { return inner->getMax(); }); }
    K getMin() override { return checked([&] { return inner->getMin(); }); }
    void insert(K key, int value) override {
        checked([&] { inner->insert(std::move(key), value); });
    }
    void update(K key, int value) override {
        checked([&] { inner->update(std::move(key), value); });
    }
    int find(K key) override { return checked([&] { return inner->find(std::move(key)); }); }
    bool contains(K key) override {
        return checked([&] { return inner->contains(std::move(key)); });
    }
    void remove(K key) override { checked([&] { inner->remove(std::move(key)); }); }
    Queue<Pair<K, int>>* getPreOrder() override { return inner->getPreOrder(); }
    Queue<Pair<K, int>>* getInOrder() override { return inner->getInOrder(); }
    Queue<Pair<K, int>>* getPostOrder() override { return inner->getPostOrder(); }
    Queue<Pair<K, int>>* getLevelOrder() override { return inner->getLevelOrder(); }

private:
    std::unique_ptr<BST<K, int>> inner;

    static void stopIfOver() {
        if (ComparisonCounter::overLimit()) throw ComparisonLimitReached();
    }
    template <typename Call>
    static auto checked(Call call) -> decltype(call()) {
        stopIfOver();
        if constexpr (std::is_void_v<decltype(call())>) {
            call();
            stopIfOver();
        } else {
            auto result = call();
            stopIfOver();
            return result;
        }
    }
};

template <typename K>
BST<K, int>* stopping(BST<K, int>* map) {
    return new StoppingMap<K>(map);
}

// The most key comparisons that a kind may make in a cell's timed phase: 30 log2(n) per timed
// call, the calls that the tables count. A balanced tree needs about log2(n) per search; a kind
// that needs thirty times that is stopped in the cell (and at the larger sizes), as its rules make
// the size impractical for the study's time.
inline long comparisonLimit(const Cell& cell, const CheckedRun& reference) {
    double perCall = 30 * std::log2(static_cast<double>(std::max(2L, cell.size())));
    return static_cast<long>(perCall * static_cast<double>(std::max(1L, reference.operations)));
}

// Where a checked run first differs from the reference run, or empty when it does not. A stopped
// run is compared as far as it went.
inline std::string firstDifference(const CheckedRun& reference, const CheckedRun& run,
                                   const std::function<std::string(size_t)>& describeCall) {
    auto show = [](long result) {
        return result == failedCall ? std::string("an exception") : std::to_string(result);
    };
    size_t calls = std::min(reference.log.size(), run.log.size());
    for (size_t i = 0; i < calls; ++i)
        if (reference.log[i] != run.log[i])
            return "call " + std::to_string(i) + " (" + describeCall(i) + ") gave " +
                   show(run.log[i]) + ", std::map gave " + show(reference.log[i]);
    if (run.stopped) return run.log.size() <= reference.log.size() ? "" : "it made more calls";
    if (reference.log.size() != run.log.size())
        return "it made " + std::to_string(run.log.size()) + " calls, std::map " +
               std::to_string(reference.log.size());
    size_t entries = std::min(reference.contents.size(), run.contents.size());
    for (size_t i = 0; i < entries; ++i)
        if (reference.contents[i] != run.contents[i])
            return "its final contents differ at entry " + std::to_string(i / 2);
    if (reference.contents.size() != run.contents.size())
        return "it ends with " + std::to_string(run.contents.size() / 2) +
               " entries, std::map with " + std::to_string(reference.contents.size() / 2);
    return "";
}

// A map's entries in key order, appended as (key, value) numbers: integer keys as they are, texts
// by their hash. Reading them is not part of the run, so the comparison tally starts afresh.
inline long contentKey(int key) {
    return key;
}
inline long contentKey(const CountedInt& key) {
    return key.number;
}
inline long contentKey(const std::string& key) {
    return static_cast<long>(std::hash<std::string>()(key));
}
inline long contentKey(const CountedText& key) {
    return contentKey(key.text);
}

template <typename K>
void appendContents(BST<K, int>& map, std::vector<long>& contents) {
    ComparisonCounter::start();
    std::unique_ptr<Queue<Pair<K, int>>> inOrder(map.getInOrder());
    while (!inOrder->isEmpty()) {
        Pair<K, int> entry = inOrder->dequeue();
        contents.push_back(contentKey(entry.first));
        contents.push_back(entry.second);
    }
}

// One call of a run: its result (`call()`'s, or failedCall when the map threw), logged when given
// a log and added to the run's checksum.
template <typename MakeCall>
void logCall(MakeCall call, std::vector<long>* log, long& checksum) {
    long result;
    try {
        result = call();
    } catch (const std::runtime_error&) {
        result = failedCall;
    }
    if (log != nullptr) log->push_back(result);
    checksum += result == failedCall ? 0 : result;
}

// Runs integer steps, numbered from `firstIndex` for the values they insert; logs every result
// when given a log. Returns the sum of the results.
template <typename K>
long runSteps(BST<K, int>& map, const std::vector<Step>& steps, size_t firstIndex,
              std::vector<long>* log) {
    long checksum = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        logCall(
            [&]() -> long {
                switch (step.call) {
                    case Call::insert:
                        map.insert(K{step.key}, valueFor(step.key, firstIndex + i));
                        return 0;
                    case Call::remove:
                        map.remove(K{step.key});
                        return 0;
                    case Call::contains:
                        return map.contains(K{step.key});
                    case Call::find:
                        return map.find(K{step.key});
                }
                return 0;
            },
            log, checksum);
    }
    return checksum;
}

// The integer families: calls generated in advance.
class IntCell : public Cell {
public:
    IntCell(IntWorkload steps, long size) : steps(std::move(steps)), entries(size) {}

    std::string workload() const override { return steps.name; }
    long size() const override { return entries; }

    CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const override {
        std::unique_ptr<BST<CountedInt, int>> map(stopping(kind.countedInts()));
        CheckedRun run;
        ComparisonCounter::start();
        runSteps(*map, steps.build, 0, &run.log);
        run.buildCalls = run.log.size();
        run.operations = static_cast<long>(steps.operations.size());
        ComparisonCounter::start(comparisonLimit);
        RestructureTally restructuring;
        try {
            run.checksum = runSteps(*map, steps.operations, steps.build.size(), &run.log);
        } catch (const ComparisonLimitReached&) {
            run.stopped = true;
            return run;
        }
        run.comparisons = ComparisonCounter::count();
        restructuring.finish(run);
        for (size_t i = 0; i < steps.operations.size(); ++i) {
            long result = run.log[steps.build.size() + i];
            Call call = steps.operations[i].call;
            if (call != Call::contains && call != Call::find) continue;
            ++run.searches;
            run.found += call == Call::find ? result != failedCall : result == 1;
        }
        run.height = map->getHeight();
        appendContents(*map, run.contents);
        return run;
    }

    CheckedRun plainRun(const Kind& kind) const override {
        std::unique_ptr<BST<int, int>> map(kind.ints());
        CheckedRun run;
        runSteps(*map, steps.build, 0, &run.log);
        run.buildCalls = run.log.size();
        run.checksum = runSteps(*map, steps.operations, steps.build.size(), &run.log);
        appendContents(*map, run.contents);
        return run;
    }

    std::unique_ptr<Prepared> prepare(const Kind& kind, std::vector<long>* log) const override {
        auto built = std::make_unique<Built>();
        built->map.reset(kind.ints());
        runSteps(*built->map, steps.build, 0, log);
        return built;
    }

    bool plainRunGoesOn() const override { return true; }
    void plainRunOfPrepared(Prepared& prepared, CheckedRun& run) const override {
        BST<int, int>& map = *static_cast<Built&>(prepared).map;
        run.checksum = runSteps(map, steps.operations, steps.build.size(), &run.log);
        appendContents(map, run.contents);
    }

    bool preparesAsDoes(const Cell& other) const override {
        const IntCell* cell = dynamic_cast<const IntCell*>(&other);
        return cell != nullptr && cell->steps.build == steps.build;
    }

    long timePrepared(Prepared& prepared, Stopwatch& watch) const override {
        BST<int, int>& map = *static_cast<Built&>(prepared).map;
        watch.start();
        long checksum = runSteps(map, steps.operations, steps.build.size(), nullptr);
        watch.stop();
        return checksum;
    }

    std::string describeCall(size_t i) const override {
        bool built = i < steps.build.size();
        const Step& step = built ? steps.build[i] : steps.operations[i - steps.build.size()];
        static const char* names[] = {"insert", "remove", "contains", "find"};
        return std::string(built ? "build " : "") + names[static_cast<int>(step.call)] + "(" +
               std::to_string(step.key) + ")";
    }

private:
    struct Built : Prepared {
        std::unique_ptr<BST<int, int>> map;
    };
    IntWorkload steps;
    long entries;
};

// A map that answers a run's calls from another map's record of the same run, in constant time,
// and holds nothing: the null map whose time is what a text cell costs without a map. Calls that
// threw in the record throw here; an in-order walk gives a copy of the recorded entries. Every
// ReplayMap of a run shares one cursor into the record, as the run's maps share its calls.
class ReplayMap : public BST<std::string, int> {
public:
    ReplayMap(const std::vector<long>* log, size_t* cursor,
              std::vector<Pair<std::string, int>> entries = {})
        : log(log), cursor(cursor), entries(std::move(entries)) {}

    int getSize() override { return static_cast<int>(entries.size()); }
    bool isEmpty() override { return entries.empty(); }
    int getHeight() override { return 0; }
    std::string getMax() override { return notOffered(); }
    std::string getMin() override { return notOffered(); }
    void insert(std::string, int) override { next(); }
    void update(std::string, int) override { next(); }
    int find(std::string) override { return static_cast<int>(next()); }
    bool contains(std::string) override { return next() != 0; }
    void remove(std::string) override { next(); }
    Queue<Pair<std::string, int>>* getInOrder() override {
        auto queue = std::make_unique<ArrayQueue<Pair<std::string, int>>>();
        for (const auto& entry : entries) queue->enqueue(entry);
        return queue.release();
    }
    Queue<Pair<std::string, int>>* getPreOrder() override { return notOffered(), nullptr; }
    Queue<Pair<std::string, int>>* getPostOrder() override { return notOffered(), nullptr; }
    Queue<Pair<std::string, int>>* getLevelOrder() override { return notOffered(), nullptr; }

private:
    const std::vector<long>* log;
    size_t* cursor;
    std::vector<Pair<std::string, int>> entries;

    long next() {
        if (*cursor >= log->size()) throw std::logic_error("replay: more calls than recorded");
        long result = (*log)[(*cursor)++];
        if (result == failedCall) throw std::runtime_error("replay: the recorded call threw");
        return result;
    }
    [[noreturn]] static std::string notOffered() { throw std::logic_error("replay: not offered"); }
};

// How a vocabulary cell counts a text's tokens: with twinscan's countPhrases (contains, then find
// and update, or insert: three searches for a repeated token), or with an upsert of one search
// for a repeated token (find; when it throws, insert), the count kept beside the map, indexed by
// the value the map holds.
enum class Counting { twinscan, upsert };

template <typename Map>
long upsertCount(std::istream& text, Map* map) {
    std::vector<int> counts;
    std::string word;
    while (text >> word) {
        try {
            ++counts.at(static_cast<size_t>(map->find(word)));
        } catch (const std::runtime_error&) {
            map->insert(word, static_cast<int>(counts.size()));
            counts.push_back(1);
        }
    }
    return static_cast<long>(counts.size());
}

// The vocabulary families: one map counts the tokens of one text, all of it timed.
class VocabularyCell : public Cell {
public:
    VocabularyCell(std::string name, std::string text, long wordsRead,
                   Counting counting = Counting::twinscan)
        : name(std::move(name)), text(std::move(text)), wordsRead(wordsRead), counting(counting) {}

    std::string workload() const override { return name; }
    long size() const override { return wordsRead; }

    CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const override {
        CheckedRun run;
        SearchTally tally;
        CountingView map(stopping(kind.countedTexts()), &run.log, &tally);
        ComparisonCounter::start(comparisonLimit);
        RestructureTally restructuring;
        try {
            count(&map);
        } catch (const ComparisonLimitReached&) {
            run.stopped = true;
            return run;
        }
        run.comparisons = ComparisonCounter::count();
        restructuring.finish(run);
        run.operations = static_cast<long>(run.log.size());
        run.searches = tally.searches;
        run.found = tally.found;
        run.checksum = map.getSize();
        run.height = map.getHeight();
        appendContents<std::string>(map, run.contents);
        return run;
    }

    CheckedRun plainRun(const Kind& kind) const override {
        CheckedRun run;
        PlainLoggingView map(kind.texts(), &run.log, nullptr);
        count(&map);
        run.operations = static_cast<long>(run.log.size());
        run.checksum = map.getSize();
        appendContents<std::string>(map, run.contents);
        return run;
    }

    std::unique_ptr<Prepared> prepare(const Kind& kind, std::vector<long>*) const override {
        auto empty = std::make_unique<Empty>();
        empty->map.reset(kind.texts());
        return empty;
    }

    long timePrepared(Prepared& prepared, Stopwatch& watch) const override {
        BST<std::string, int>& map = *static_cast<Empty&>(prepared).map;
        watch.start();
        count(&map);
        watch.stop();
        return map.getSize();
    }

    bool hasNullRun() const override { return true; }
    void nullRun(const CheckedRun& reference, Stopwatch& watch) const override {
        size_t cursor = 0;
        ReplayMap map(&reference.log, &cursor);
        watch.start();
        count(&map);
        watch.stop();
    }

private:
    struct Empty : Prepared {
        std::unique_ptr<BST<std::string, int>> map;
    };
    std::string name;
    std::string text;  // one token per phrase
    long wordsRead;
    Counting counting;

    void count(BST<std::string, int>* map) const {
        std::istringstream words(text);
        if (counting == Counting::twinscan)
            countPhrases(words, map, 1);
        else
            upsertCount(words, map);
    }
};

// Family 9: twinscan's comparison phase over documents loaded (untimed) with its own calls.
class ComparisonCell : public Cell {
public:
    static const int phraseSize = 3;

    ComparisonCell(std::string name, std::vector<std::string> texts, long wordsPerDocument)
        : name(std::move(name)), texts(std::move(texts)), words(wordsPerDocument) {}

    std::string workload() const override { return name; }
    long size() const override { return words; }

    CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const override {
        CheckedRun run;
        SearchTally tally;
        Documents docs(new CircularArrayList<Document>());
        ComparisonCounter::start();
        for (const std::string& document : texts) {
            docs->insertAtTail({"", new CountingView(stopping(kind.countedTexts()), &run.log, &tally)});
            std::istringstream text(document);
            countPhrases(text, docs->peekTail().second, phraseSize);
        }
        run.buildCalls = run.log.size();
        tally = SearchTally();
        ComparisonCounter::start(comparisonLimit);
        RestructureTally restructuring;
        try {
            bestCompare(docs.get());
        } catch (const ComparisonLimitReached&) {
            run.stopped = true;
            return run;
        }
        run.comparisons = ComparisonCounter::count();
        restructuring.finish(run);
        run.operations = static_cast<long>(run.log.size() - run.buildCalls);
        run.searches = tally.searches;
        run.found = tally.found;
        for (int i = 0; i < docs->getSize(); ++i) {
            PhraseMap* map = docs->get(i).second;
            run.height = std::max(run.height, map->getHeight());
            run.checksum += map->getSize();
            appendContents<std::string>(*map, run.contents);
        }
        return run;
    }

    CheckedRun plainRun(const Kind& kind) const override {
        CheckedRun run;
        Documents docs(new CircularArrayList<Document>());
        for (const std::string& document : texts) {
            docs->insertAtTail({"", new PlainLoggingView(kind.texts(), &run.log, nullptr)});
            std::istringstream text(document);
            countPhrases(text, docs->peekTail().second, phraseSize);
        }
        run.buildCalls = run.log.size();
        bestCompare(docs.get());
        run.operations = static_cast<long>(run.log.size() - run.buildCalls);
        for (int i = 0; i < docs->getSize(); ++i) {
            run.checksum += docs->get(i).second->getSize();
            appendContents<std::string>(*docs->get(i).second, run.contents);
        }
        return run;
    }

    std::unique_ptr<Prepared> prepare(const Kind& kind, std::vector<long>*) const override {
        auto loaded = std::make_unique<Loaded>();
        for (const std::string& document : texts) {
            loaded->docs->insertAtTail({"", kind.texts()});
            std::istringstream text(document);
            countPhrases(text, loaded->docs->peekTail().second, phraseSize);
        }
        return loaded;
    }

    long timePrepared(Prepared& prepared, Stopwatch& watch) const override {
        List<Document>* docs = static_cast<Loaded&>(prepared).docs.get();
        watch.start();
        bestCompare(docs);
        watch.stop();
        long checksum = 0;
        for (int i = 0; i < docs->getSize(); ++i) checksum += docs->get(i).second->getSize();
        return checksum;
    }

    bool hasNullRun() const override { return true; }
    void nullRun(const CheckedRun& reference, Stopwatch& watch) const override {
        // Each document's entries as std::map holds them, then the comparison's calls replayed.
        size_t cursor = reference.buildCalls;
        Documents docs(new CircularArrayList<Document>());
        for (const std::string& document : texts) {
            StdMapOf<std::string> loaded;
            std::istringstream text(document);
            countPhrases(text, &loaded, phraseSize);
            std::vector<Pair<std::string, int>> entries;
            std::unique_ptr<Queue<Pair<std::string, int>>> inOrder(loaded.getInOrder());
            while (!inOrder->isEmpty()) entries.push_back(inOrder->dequeue());
            docs->insertAtTail({"", new ReplayMap(&reference.log, &cursor, std::move(entries))});
        }
        watch.start();
        bestCompare(docs.get());
        watch.stop();
    }

private:
    struct Release {
        void operator()(List<Document>* docs) const {
            cleanUp(docs);
            delete docs;
        }
    };
    using Documents = std::unique_ptr<List<Document>, Release>;
    struct Loaded : Prepared {
        Documents docs{new CircularArrayList<Document>()};
    };
    std::string name;
    std::vector<std::string> texts;
    long words;
};

#endif
