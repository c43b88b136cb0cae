#ifndef SEARCHDEPTHS_H
#define SEARCHDEPTHS_H

// How deep the searches of the compare phase go, per kind of splay-based map. The cost of a search
// is the number of keys it compares on its way down; for this library's splay-based maps, which
// lift a found key by one single rotation per level, a search that finds its key at depth d also
// makes d rotations. The keys here are texts that count their comparisons, so the same workload
// (twinscan's loading and comparing calls) runs on the same shapes as in the timed benchmark.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "BST.h"
#include "twinscan.h"

#ifdef TWINSCAN_HAVE_BOOST
#include <boost/intrusive/splay_set.hpp>
#endif

// A text key that counts every comparison made with it.
struct CountedText {
    std::string text;
    static long comparisons;
};
inline long CountedText::comparisons = 0;

inline int compareKeys(const CountedText& a, const CountedText& b) {
    ++CountedText::comparisons;
    return twinscan::detail::compareKeys(a.text, b.text);
}
inline bool operator==(const CountedText& a, const CountedText& b) {
    return compareKeys(a, b) == 0;
}
inline bool operator!=(const CountedText& a, const CountedText& b) {
    return compareKeys(a, b) != 0;
}
inline bool operator<(const CountedText& a, const CountedText& b) {
    return compareKeys(a, b) < 0;
}
inline bool operator>(const CountedText& a, const CountedText& b) {
    return compareKeys(a, b) > 0;
}

using CountedMap = BST<CountedText, int>;

struct SearchDepths {
    long searches = 0;     // contains calls of the compare phase
    long found = 0;        // of which found their key
    long comparisons = 0;  // key comparisons made by those contains calls
};

// twinscan's loading calls and compare phase, on maps with counting keys.
inline SearchDepths searchDepthsOf(const std::vector<std::string>& texts, int phraseSize,
                                   const std::function<CountedMap*()>& make) {
    std::vector<CountedMap*> docs;
    for (const std::string& document : texts) {
        std::istringstream text(document);
        CountedMap* map = make();
        forEachPhrase(text, phraseSize, [map](const std::string& phrase, bool first) {
            CountedText key{phrase};
            if (first) {
                map->insert(key, 1);
            } else if (map->contains(key)) {
                map->update(key, map->find(key) + 1);
            } else {
                map->insert(key, 1);
            }
        });
        docs.push_back(map);
    }
    SearchDepths depths;
    int n = static_cast<int>(docs.size());
    for (int i = 0; i < n; ++i) {
        if (docs[i]->getSize() == 0) continue;
        for (int j = 1; j < n; ++j) {
            CountedMap* doc2 = docs[(i + j) % n];
            Queue<Pair<CountedText, int>>* phrases = docs[i]->getInOrder();
            while (!phrases->isEmpty()) {
                CountedText key = phrases->dequeue().first;
                long before = CountedText::comparisons;
                bool present = doc2->contains(key);
                depths.comparisons += CountedText::comparisons - before;
                ++depths.searches;
                if (present) {
                    ++depths.found;
                    doc2->find(key);
                }
            }
            delete phrases;
        }
    }
    for (CountedMap* doc : docs) delete doc;
    return depths;
}

#ifdef TWINSCAN_HAVE_BOOST
// boost::intrusive::splay_set with counting keys, behind the same interface for the calls used.
class CountedSplaySet : public CountedMap {
public:
    ~CountedSplaySet() override {
        entries.clear_and_dispose([](Entry* e) { delete e; });
    }
    int getSize() override { return static_cast<int>(entries.size()); }
    bool isEmpty() override { return entries.empty(); }
    int getHeight() override { return 0; }
    CountedText getMax() override { return entries.rbegin()->key; }
    CountedText getMin() override { return entries.begin()->key; }
    void insert(CountedText key, int value) override { entries.insert(*new Entry{{}, key, value}); }
    void update(CountedText key, int value) override { entries.find(key, Order())->value = value; }
    int find(CountedText key) override { return entries.find(key, Order())->value; }
    bool contains(CountedText key) override { return entries.find(key, Order()) != entries.end(); }
    void remove(CountedText key) override {
        entries.erase_and_dispose(entries.find(key, Order()), [](Entry* e) { delete e; });
    }
    Queue<Pair<CountedText, int>>* getInOrder() override {
        auto* it = new ArrayQueue<Pair<CountedText, int>>();
        for (const Entry& e : entries) it->enqueue({e.key, e.value});
        return it;
    }
    Queue<Pair<CountedText, int>>* getPreOrder() override { return getInOrder(); }
    Queue<Pair<CountedText, int>>* getPostOrder() override { return getInOrder(); }
    Queue<Pair<CountedText, int>>* getLevelOrder() override { return getInOrder(); }

private:
    struct Entry : boost::intrusive::bs_set_base_hook<> {
        CountedText key;
        int value;
        bool operator<(const Entry& other) const { return key < other.key; }
    };
    struct Order {
        bool operator()(const CountedText& k, const Entry& e) const { return k < e.key; }
        bool operator()(const Entry& e, const CountedText& k) const { return e.key < k; }
    };
    boost::intrusive::splay_set<Entry> entries;
};
#endif

inline void printSearchDepths(const std::vector<std::string>& texts, int phraseSize) {
    struct Row {
        const char* name;
        std::function<CountedMap*()> make;
    };
    std::vector<Row> rows = {
        {"SplayTree", [] { return new SplayTree<CountedText, int>(); }},
        {"SPLAVL(1,40)", [] { return new SPLAVL<CountedText, int>(1, 40); }},
        {"SPLAVL(251,40)", [] { return new SPLAVL<CountedText, int>(251, 40); }},
        {"AVLTree", [] { return new AVLTree<CountedText, int>(); }},
#ifdef TWINSCAN_HAVE_BOOST
        {"boost::splay_set", [] { return new CountedSplaySet(); }},
#endif
    };
    std::printf("\nCompare phase of the sample corpus: how deep the searches go\n");
    std::printf("%-18s %12s %12s %22s\n", "kind", "searches", "found", "comparisons per search");
    for (const Row& row : rows) {
        SearchDepths d = searchDepthsOf(texts, phraseSize, row.make);
        std::printf("%-18s %12ld %12ld %22.1f\n", row.name, d.searches, d.found,
                    static_cast<double>(d.comparisons) / static_cast<double>(d.searches));
    }
    std::printf(
        "(A splay-based map of this library also makes one rotation per level above a key it "
        "finds.)\n");
}

#endif
