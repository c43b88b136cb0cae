#ifndef STUDYCELLS_H
#define STUDYCELLS_H

// One cell of the workload study: one workload at one size, run on any kind of map. A cell runs
// a kind in two ways. The checked run uses counting keys: it records the result of every call, the
// final contents, the key comparisons of the timed phase and the final height, so that the study
// can compare it with std::map's run call by call before anything is timed, and stops with
// ComparisonLimitReached when the kind needs more comparisons than the study allows. The timed run
// uses plain keys, the same calls in the same order, and measures the processor time of the timed
// phase only; its checksum must equal the checked run's.

#include <time.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "countingView.h"
#include "studyKinds.h"
#include "twinscan.h"
#include "workloads.h"

// Processor time of the whole process, in seconds.
inline double processorSeconds() {
    timespec now;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// Measures one stretch of a run.
class Stopwatch {
public:
    void start() { begun = processorSeconds(); }
    void stop() { seconds = processorSeconds() - begun; }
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

struct CheckedRun {
    std::vector<long> log;       // every call's result, build phase first
    std::vector<long> contents;  // the final entries in key order: key (or a hash of it), value
    long checksum = 0;           // sum of the timed phase's results
    long operations = 0;         // calls of the timed phase
    long comparisons = 0;        // key comparisons of the timed phase
    long searches = 0, found = 0;
    int height = 0;  // the final height (the largest of a cell's maps); 0 for a peer
};

class Cell {
public:
    virtual ~Cell() = default;
    virtual std::string workload() const = 0;
    // The size that the study reports: entries, words read, or words per document.
    virtual long size() const = 0;
    // All calls of a run, build phase included, for the comparison limit.
    virtual long calls() const = 0;
    // Counting keys; throws ComparisonLimitReached past `comparisonLimit` (0: none).
    virtual CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const = 0;
    // Plain keys; the watch measures the timed phase. Returns the checksum.
    virtual long timedRun(const Kind& kind, Stopwatch& watch) const = 0;
    // What call `i` of a run is, for a failure message.
    virtual std::string describeCall(size_t) const {
        return "one of twinscan's calls, counting from the first document's loading";
    }
};

// The most key comparisons that a kind may make on a cell: 30 log2(n) per call. A balanced tree
// needs about log2(n) per search; a kind that needs thirty times that is left out of the cell (and
// of the larger sizes), as its rules make the size impractical for a study of twenty minutes.
inline long comparisonLimit(const Cell& cell) {
    double perCall = 30 * std::log2(static_cast<double>(std::max(2L, cell.size())));
    return static_cast<long>(perCall * static_cast<double>(cell.calls()));
}

// Where a checked run first differs from the reference run, or empty when it does not.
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
inline void appendContents(BST<CountedInt, int>& map, std::vector<long>& contents) {
    ComparisonCounter::start();
    std::unique_ptr<Queue<Pair<CountedInt, int>>> inOrder(map.getInOrder());
    while (!inOrder->isEmpty()) {
        Pair<CountedInt, int> entry = inOrder->dequeue();
        contents.push_back(entry.first.number);
        contents.push_back(entry.second);
    }
}

inline void appendContents(BST<std::string, int>& map, std::vector<long>& contents) {
    ComparisonCounter::start();
    std::unique_ptr<Queue<Pair<std::string, int>>> inOrder(map.getInOrder());
    while (!inOrder->isEmpty()) {
        Pair<std::string, int> entry = inOrder->dequeue();
        contents.push_back(static_cast<long>(std::hash<std::string>()(entry.first)));
        contents.push_back(entry.second);
    }
}

// Runs integer steps, numbered from `firstIndex` for the values they insert; logs every result
// when given a log. Returns the sum of the results.
template <typename K>
long runSteps(BST<K, int>& map, const std::vector<Step>& steps, size_t firstIndex,
              std::vector<long>* log) {
    long checksum = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        long result = 0;
        try {
            switch (step.call) {
                case Call::insert:
                    map.insert(K{step.key}, valueFor(step.key, firstIndex + i));
                    break;
                case Call::remove:
                    map.remove(K{step.key});
                    break;
                case Call::contains:
                    result = map.contains(K{step.key});
                    break;
                case Call::find:
                    result = map.find(K{step.key});
                    break;
            }
        } catch (const std::runtime_error&) {
            result = failedCall;
        }
        if (log != nullptr) log->push_back(result);
        checksum += result == failedCall ? 0 : result;
    }
    return checksum;
}

// Families 1 to 7: integer keys, calls generated in advance.
class IntCell : public Cell {
public:
    IntCell(IntWorkload steps, long size) : steps(std::move(steps)), entries(size) {}

    std::string workload() const override { return steps.name; }
    long size() const override { return entries; }
    long calls() const override {
        return static_cast<long>(steps.build.size() + steps.operations.size());
    }

    CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const override {
        std::unique_ptr<BST<CountedInt, int>> map(kind.countedInts());
        CheckedRun run;
        ComparisonCounter::start(comparisonLimit);
        runSteps(*map, steps.build, 0, &run.log);
        long before = ComparisonCounter::count();
        run.checksum = runSteps(*map, steps.operations, steps.build.size(), &run.log);
        run.comparisons = ComparisonCounter::count() - before;
        run.operations = static_cast<long>(steps.operations.size());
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

    long timedRun(const Kind& kind, Stopwatch& watch) const override {
        std::unique_ptr<BST<int, int>> map(kind.ints());
        runSteps(*map, steps.build, 0, nullptr);
        watch.start();
        long checksum = runSteps(*map, steps.operations, steps.build.size(), nullptr);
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
    IntWorkload steps;
    long entries;
};

// Family 8: one map counts the phrases of one text, with twinscan's insert-or-increment calls.
class VocabularyCell : public Cell {
public:
    VocabularyCell(std::string name, std::string text, long wordsRead)
        : name(std::move(name)), text(std::move(text)), wordsRead(wordsRead) {}

    std::string workload() const override { return name; }
    long size() const override { return wordsRead; }
    long calls() const override { return 3 * wordsRead; }

    CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const override {
        CheckedRun run;
        SearchTally tally;
        CountingView map(kind.countedTexts(), &run.log, &tally);
        ComparisonCounter::start(comparisonLimit);
        std::istringstream words(text);
        countPhrases(words, &map, 1);
        run.comparisons = ComparisonCounter::count();
        run.operations = tally.searches + 1;  // a phrase: one contains, but the first
        run.searches = tally.searches;
        run.found = tally.found;
        run.checksum = map.getSize();
        run.height = map.getHeight();
        appendContents(map, run.contents);
        return run;
    }

    long timedRun(const Kind& kind, Stopwatch& watch) const override {
        std::unique_ptr<BST<std::string, int>> map(kind.texts());
        std::istringstream words(text);
        watch.start();
        countPhrases(words, map.get(), 1);
        watch.stop();
        return map->getSize();
    }

private:
    std::string name;
    std::string text;  // one token per phrase
    long wordsRead;
};

// Family 9: twinscan's comparison phase over documents loaded (untimed) with its own calls.
class ComparisonCell : public Cell {
public:
    static const int phraseSize = 3;

    ComparisonCell(std::string name, std::vector<std::string> texts, long wordsPerDocument)
        : name(std::move(name)), texts(std::move(texts)), words(wordsPerDocument) {}

    std::string workload() const override { return name; }
    long size() const override { return words; }
    long calls() const override {
        long all = static_cast<long>(texts.size()) * words;
        return 3 * all + 2 * all * static_cast<long>(texts.size());
    }

    CheckedRun checkedRun(const Kind& kind, long comparisonLimit) const override {
        CheckedRun run;
        SearchTally tally;
        std::unique_ptr<List<Document>, Release> docs(new CircularArrayList<Document>());
        ComparisonCounter::start(comparisonLimit);
        for (const std::string& document : texts) {
            docs->insertAtTail({"", new CountingView(kind.countedTexts(), &run.log, &tally)});
            std::istringstream text(document);
            countPhrases(text, docs->peekTail().second, phraseSize);
        }
        tally = SearchTally();
        long before = ComparisonCounter::count();
        bestCompare(docs.get());
        run.comparisons = ComparisonCounter::count() - before;
        run.operations = run.searches = tally.searches;
        run.found = tally.found;
        for (int i = 0; i < docs->getSize(); ++i) {
            PhraseMap* map = docs->get(i).second;
            run.height = std::max(run.height, map->getHeight());
            run.checksum += map->getSize();
            appendContents(*map, run.contents);
        }
        return run;
    }

    long timedRun(const Kind& kind, Stopwatch& watch) const override {
        std::unique_ptr<List<Document>, Release> docs(new CircularArrayList<Document>());
        for (const std::string& document : texts) {
            docs->insertAtTail({"", kind.texts()});
            std::istringstream text(document);
            countPhrases(text, docs->peekTail().second, phraseSize);
        }
        watch.start();
        bestCompare(docs.get());
        watch.stop();
        long checksum = 0;
        for (int i = 0; i < docs->getSize(); ++i) checksum += docs->get(i).second->getSize();
        return checksum;
    }

private:
    struct Release {
        void operator()(List<Document>* docs) const {
            cleanUp(docs);
            delete docs;
        }
    };
    std::string name;
    std::vector<std::string> texts;
    long words;
};

#endif
