#ifndef COUNTINGVIEW_H
#define COUNTINGVIEW_H

// A text map seen through a map of counting keys: twinscan's document operations, which take
// BST<std::string, int>, run unchanged on a map whose keys count their comparisons (or on a map of
// plain text keys, only logged). The view
// forwards every call, converting the keys, and keeps what the benchmarks ask of a run: how many
// searches (contains calls) there were, how many found their key and how many key comparisons
// they made, and, when given a log, the result of every call in order (contains: 0 or 1; find:
// the value; the others: 0), so that two maps' runs can be compared call by call.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BST.h"
#include "countedKeys.h"
#include "library/arrayQueue.h"

struct SearchTally {
    long searches = 0;
    long found = 0;
    long comparisons = 0;
};

// InnerKey is CountedText (the keys count their comparisons) or std::string (the map as the timed
// runs use it, logged so that the timed path of its text keys is checked call by call too). A
// call that throws std::runtime_error (find or update of an absent key, insert of a present one)
// is logged as `thrownResult` and thrown on.
template <typename InnerKey>
class LoggingView : public BST<std::string, int> {
public:
    using Inner = BST<InnerKey, int>;
    static constexpr long thrownResult = -0x7fffffffffffffffL - 1;

    // Owns `inner`; `log` and `tally`, when given, are shared with the caller and other views.
    LoggingView(Inner* inner, std::vector<long>* log, SearchTally* tally)
        : inner(inner), log(log), tally(tally) {}

    int getSize() override { return inner->getSize(); }
    bool isEmpty() override { return inner->isEmpty(); }
    int getHeight() override { return inner->getHeight(); }
    std::string getMax() override { return plainKey(inner->getMax()); }
    std::string getMin() override { return plainKey(inner->getMin()); }
    void insert(std::string key, int value) override {
        logged([&] { inner->insert(InnerKey{std::move(key)}, value); });
        record(0);
    }
    void update(std::string key, int value) override {
        logged([&] { inner->update(InnerKey{std::move(key)}, value); });
        record(0);
    }
    int find(std::string key) override {
        int value = 0;
        logged([&] { value = inner->find(InnerKey{std::move(key)}); });
        return static_cast<int>(record(value));
    }
    bool contains(std::string key) override {
        long before = ComparisonCounter::count();
        bool present = inner->contains(InnerKey{std::move(key)});
        if (tally != nullptr) {
            ++tally->searches;
            tally->found += present;
            tally->comparisons += ComparisonCounter::count() - before;
        }
        record(present);
        return present;
    }
    void remove(std::string key) override {
        logged([&] { inner->remove(InnerKey{std::move(key)}); });
        record(0);
    }
    Queue<Pair<std::string, int>>* getPreOrder() override { return plain(inner->getPreOrder()); }
    Queue<Pair<std::string, int>>* getInOrder() override { return plain(inner->getInOrder()); }
    Queue<Pair<std::string, int>>* getPostOrder() override { return plain(inner->getPostOrder()); }
    Queue<Pair<std::string, int>>* getLevelOrder() override {
        return plain(inner->getLevelOrder());
    }

private:
    std::unique_ptr<Inner> inner;
    std::vector<long>* log;
    SearchTally* tally;

    long record(long result) {
        if (log != nullptr) log->push_back(result);
        return result;
    }
    template <typename Call>
    void logged(Call call) {
        try {
            call();
        } catch (const std::runtime_error&) {
            record(thrownResult);
            throw;
        }
    }
    static Queue<Pair<std::string, int>>* plain(Queue<Pair<InnerKey, int>>* counted) {
        std::unique_ptr<Queue<Pair<InnerKey, int>>> owned(counted);
        auto texts = std::make_unique<ArrayQueue<Pair<std::string, int>>>();
        while (!owned->isEmpty()) {
            Pair<InnerKey, int> entry = owned->dequeue();
            texts->enqueue({plainKey(entry.first), entry.second});
        }
        return texts.release();
    }
};

using CountingView = LoggingView<CountedText>;
using PlainLoggingView = LoggingView<std::string>;

#endif
