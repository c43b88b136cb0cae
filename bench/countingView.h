#ifndef COUNTINGVIEW_H
#define COUNTINGVIEW_H

// A text map seen through a map of counting keys: twinscan's document operations, which take
// BST<std::string, int>, run unchanged on a map whose keys count their comparisons. The view
// forwards every call, converting the keys, and keeps what the benchmarks ask of a run: how many
// searches (contains calls) there were, how many found their key and how many key comparisons
// they made, and, when given a log, the result of every call in order (contains: 0 or 1; find:
// the value; the others: 0), so that two maps' runs can be compared call by call.

#include <memory>
#include <string>
#include <vector>

#include "BST.h"
#include "library/arrayQueue.h"
#include "countedKeys.h"

struct SearchTally {
    long searches = 0;
    long found = 0;
    long comparisons = 0;
};

class CountingView : public BST<std::string, int> {
public:
    using Inner = BST<CountedText, int>;

    // Owns `inner`; `log` and `tally`, when given, are shared with the caller and other views.
    CountingView(Inner* inner, std::vector<long>* log, SearchTally* tally)
        : inner(inner), log(log), tally(tally) {}

    int getSize() override { return inner->getSize(); }
    bool isEmpty() override { return inner->isEmpty(); }
    int getHeight() override { return inner->getHeight(); }
    std::string getMax() override { return inner->getMax().text; }
    std::string getMin() override { return inner->getMin().text; }
    void insert(std::string key, int value) override {
        inner->insert({std::move(key)}, value);
        record(0);
    }
    void update(std::string key, int value) override {
        inner->update({std::move(key)}, value);
        record(0);
    }
    int find(std::string key) override { return record(inner->find({std::move(key)})); }
    bool contains(std::string key) override {
        long before = ComparisonCounter::count();
        bool present = inner->contains({std::move(key)});
        if (tally != nullptr) {
            ++tally->searches;
            tally->found += present;
            tally->comparisons += ComparisonCounter::count() - before;
        }
        record(present);
        return present;
    }
    void remove(std::string key) override {
        inner->remove({std::move(key)});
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
    static Queue<Pair<std::string, int>>* plain(Queue<Pair<CountedText, int>>* counted) {
        std::unique_ptr<Queue<Pair<CountedText, int>>> owned(counted);
        auto texts = std::make_unique<ArrayQueue<Pair<std::string, int>>>();
        while (!owned->isEmpty()) {
            Pair<CountedText, int> entry = owned->dequeue();
            texts->enqueue({std::move(entry.first.text), entry.second});
        }
        return texts.release();
    }
};

#endif
