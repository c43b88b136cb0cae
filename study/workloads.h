#ifndef WORKLOADS_H
#define WORKLOADS_H

// The integer workloads of the study: each is a list of map calls, an untimed build phase and a
// timed operation phase, generated once from a fixed seed so that every map runs the very same
// calls. A generator knows which keys are present at every step, so it asks `find` only for a key
// that is there, `insert` only for one that is not and `remove` only for one that is; lookups
// that may miss use `contains`.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "corpusGenerator.h"

enum class Call : std::uint8_t { insert, remove, contains, find };

struct Step {
    Call call;
    int key;
    bool operator==(const Step& other) const { return call == other.call && key == other.key; }
};

struct IntWorkload {
    std::string name;
    std::vector<Step> build;       // untimed
    std::vector<Step> operations;  // timed
};

// The value an insertion stores: a function of the key and of when it was inserted, so that a
// map that returns another entry's value, or an earlier value of a key inserted again, is caught.
inline int valueFor(int key, size_t stepIndex) {
    return static_cast<int>((static_cast<std::uint64_t>(key) * 2654435761u + stepIndex) % 1000003);
}

namespace workload {

using corpus::Random;

inline void shuffle(std::vector<int>& keys, Random& random) {
    for (size_t i = keys.size(); i > 1; --i) std::swap(keys[i - 1], keys[random.below(i)]);
}

// The even keys 0, 2, ..., 2n - 2 in random order; the odd numbers between them are the misses.
inline std::vector<int> evenKeysShuffled(int n, Random& random) {
    std::vector<int> keys(n);
    for (int i = 0; i < n; ++i) keys[i] = 2 * i;
    shuffle(keys, random);
    return keys;
}

// How many calls a lookup workload times: 4n below 10^5 entries, n at 10^5 and 10^5 from there
// on, where a cell's eighteen maps, each built anew for every one of fifteen rounds, would
// otherwise take most of the study's time; 10^5 calls past the cache still take a tenth of a
// second or more per map, a hundred of the scheduler's time slices.
inline long lookupCount(long n) {
    return n > 100000 ? 100000 : n == 100000 ? n : 4 * n;
}

inline std::vector<Step> insertions(const std::vector<int>& keys) {
    std::vector<Step> steps;
    steps.reserve(keys.size());
    for (int key : keys) steps.push_back({Call::insert, key});
    return steps;
}

inline IntWorkload uniformHits(int n, uint64_t seed) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    IntWorkload w{"uniform hits", insertions(keys), {}};
    for (long i = 0; i < lookupCount(n); ++i)
        w.operations.push_back({Call::find, keys[random.below(n)]});
    return w;
}

inline IntWorkload uniformMisses(int n, uint64_t seed) {
    Random random(seed);
    IntWorkload w{"uniform misses", insertions(evenKeysShuffled(n, random)), {}};
    for (long i = 0; i < lookupCount(n); ++i)
        w.operations.push_back({Call::contains, 2 * static_cast<int>(random.below(n)) - 1});
    return w;
}

// Ranks 0..n-1 drawn with Zipf weights 1 / (rank + 1)^exponent: one uniform draw each, found in
// the cumulative weights by binary search.
class ZipfRanks {
public:
    ZipfRanks(int n, double exponent) : cumulative(static_cast<size_t>(n)) {
        for (int rank = 1; rank <= n; ++rank) {
            total += 1.0 / std::pow(rank, exponent);
            cumulative[static_cast<size_t>(rank - 1)] = total;
        }
    }
    size_t draw(Random& random) const {
        double u = random.unit() * total;
        size_t rank =
            std::lower_bound(cumulative.begin(), cumulative.end(), u) - cumulative.begin();
        return std::min(rank, cumulative.size() - 1);
    }

private:
    std::vector<double> cumulative;
    double total = 0;
};

// Ranks 1..n drawn with weight 1 / rank^exponent, each rank standing for a key through a random
// permutation (so the popular keys lie anywhere in key order).
inline IntWorkload zipfHits(int n, double exponent, uint64_t seed) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    std::vector<int> byRank = keys;
    shuffle(byRank, random);
    ZipfRanks ranks(n, exponent);
    char label[48];
    std::snprintf(label, sizeof label, "zipf %.1f", exponent);
    IntWorkload w{label, insertions(keys), {}};
    for (long i = 0; i < lookupCount(n); ++i)
        w.operations.push_back({Call::find, byRank[ranks.draw(random)]});
    return w;
}

// 90% of the lookups go to a hot set of k keys, the rest are uniform over all keys. The hot set is
// drawn (k keys, uniformly, with repetition) before the first timed call and drawn anew before
// every 16k-th call after it, counting every timed call, hot and uniform alike.
inline IntWorkload driftingHotSet(int n, int k, uint64_t seed) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    IntWorkload w{"hot set " + std::to_string(k), insertions(keys), {}};
    std::vector<int> hot(std::min(k, n));
    const long period = 16L * k;
    for (long i = 0; i < lookupCount(n); ++i) {
        if (i % period == 0)
            for (int& key : hot) key = keys[random.below(n)];
        int key = random.below(10) < 9 ? hot[random.below(hot.size())] : keys[random.below(n)];
        w.operations.push_back({Call::find, key});
    }
    return w;
}

// Each chosen key is looked up `run` times in a row.
inline IntWorkload repeatedRuns(int n, int run, uint64_t seed) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    IntWorkload w{"runs of " + std::to_string(run), insertions(keys), {}};
    while (w.operations.size() < static_cast<size_t>(lookupCount(n))) {
        int key = keys[random.below(n)];
        for (int r = 0; r < run; ++r) w.operations.push_back({Call::find, key});
    }
    return w;
}

// Every key in ascending order, three passes (one past 10^5 entries, where three would be most of
// the study's time). The tree is built by inserting the keys in random order, or in key order
// (`builtInKeyOrder`), which also lays the nodes out in memory in key order, so that a pass walks
// memory forward and the hardware's prefetcher follows it.
inline IntWorkload sequentialPasses(int n, uint64_t seed, bool builtInKeyOrder = false) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    if (builtInKeyOrder) std::sort(keys.begin(), keys.end());
    IntWorkload w{builtInKeyOrder ? "sequential, built in key order" : "sequential passes",
                  insertions(keys),
                  {}};
    const int passes = n > 100000 ? 1 : 3;
    for (int pass = 0; pass < passes; ++pass)
        for (int i = 0; i < n; ++i) w.operations.push_back({Call::find, 2 * i});
    return w;
}

// Timed from the start: the keys inserted in ascending order, then uniform misses. Inserted so into
// a fresh map, the nodes lie in memory in key order. With `memoryShuffled`, the untimed build first
// inserts the same keys in random order and removes them all in another random order: a pool (or
// the heap) hands the freed slots back last freed first, so the sorted insertion that follows
// places its nodes in memory in random order.
inline IntWorkload sortedThenMisses(int n, uint64_t seed, bool memoryShuffled = false) {
    Random random(seed);
    IntWorkload w{memoryShuffled ? "sorted, memory shuffled" : "sorted then misses", {}, {}};
    if (memoryShuffled) {
        std::vector<int> keys = evenKeysShuffled(n, random);
        w.build = insertions(keys);
        shuffle(keys, random);
        for (int key : keys) w.build.push_back({Call::remove, key});
    }
    for (int i = 0; i < n; ++i) w.operations.push_back({Call::insert, 2 * i});
    for (long i = 0; i < lookupCount(n); ++i)
        w.operations.push_back({Call::contains, 2 * static_cast<int>(random.below(n)) - 1});
    return w;
}

// The keys present, with removal of any of them in constant time.
class KeySet {
public:
    explicit KeySet(size_t universe) : position(universe, -1) {}
    bool has(int key) const { return position[key] >= 0; }
    size_t size() const { return keys.size(); }
    int at(size_t i) const { return keys[i]; }
    void add(int key) {
        position[key] = static_cast<long>(keys.size());
        keys.push_back(key);
    }
    void drop(int key) {
        long i = position[key];
        keys[i] = keys.back();
        position[keys[i]] = i;
        keys.pop_back();
        position[key] = -1;
    }

private:
    std::vector<int> keys;
    std::vector<long> position;
};

// A quarter insertions, a quarter removals and half lookups (half of them of a present key, half
// of any key of the range, mostly misses), over a map that stays near n entries. Random: keys
// drawn from 0..8n, a random present key removed. Increasing: each insertion is the largest key
// so far and each removal takes the oldest, a sliding window.
inline IntWorkload dynamicMix(int n, bool increasing, uint64_t seed) {
    Random random(seed);
    const long total = lookupCount(n);
    const int universe = increasing ? static_cast<int>(n + total + 1) : 8 * n;
    KeySet present(universe);
    IntWorkload w{increasing ? "mix of rising keys" : "mix of random keys", {}, {}};
    int next = 0, oldest = 0;
    auto freshKey = [&] {
        if (increasing) return next++;
        int key;
        do key = static_cast<int>(random.below(universe));
        while (present.has(key));
        return key;
    };
    for (int i = 0; i < n; ++i) {
        int key = freshKey();
        present.add(key);
        w.build.push_back({Call::insert, key});
    }
    for (long i = 0; i < total; ++i) {
        size_t roll = random.below(4);
        if (roll == 0 || present.size() == 0) {
            int key = freshKey();
            present.add(key);
            w.operations.push_back({Call::insert, key});
        } else if (roll == 1) {
            int key = increasing ? oldest++ : present.at(random.below(present.size()));
            present.drop(key);
            w.operations.push_back({Call::remove, key});
        } else {
            int key = roll == 2 ? present.at(random.below(present.size()))
                                : static_cast<int>(random.below(universe));
            w.operations.push_back({Call::contains, key});
        }
    }
    return w;
}

// Temporal locality by LRU stack distance: every key sits in a stack of recency, and each lookup
// takes the key at distance d from the top (d = 1 is the key looked up last) and moves it to the
// top. d is drawn with P(d) proportional to d^-exponent on 1..n, so most lookups reuse a recent
// key and some reach far back, the way reuse distances of real programs are distributed. The stack
// starts in the order of insertion (random key order).
inline IntWorkload lruStackDistance(int n, double exponent, uint64_t seed) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    char label[48];
    std::snprintf(label, sizeof label, "LRU distance %.1f", exponent);
    IntWorkload w{label, insertions(keys), {}};
    const long lookups = lookupCount(n);
    // Times of last use: slot t of the Fenwick tree is 1 while the key used at time t has not been
    // used since. The key at distance d is the one at the d-th largest live time.
    const long times = n + lookups + 1;
    std::vector<int> tree(times + 1, 0), keyAt(times + 1, 0);
    std::vector<long> lastUse(2 * static_cast<size_t>(n), 0);
    auto add = [&](long t, int delta) {
        for (; t <= times; t += t & -t) tree[t] += delta;
    };
    long step = 1;
    for (int i = n - 1; i >= 0; --i) {  // the first inserted ends on top
        keyAt[step] = keys[i];
        lastUse[keys[i]] = step;
        add(step++, 1);
    }
    int top = 1;
    while (top * 2 <= times) top *= 2;
    // Inverse of the distribution P(d) ~ d^-exponent on [1, n + 1) as a continuous law.
    const double a = 1 - exponent, span = std::pow(n + 1.0, a) - 1;
    for (long i = 0; i < lookups; ++i) {
        double u = random.unit();
        long d = std::abs(a) < 1e-9 ? static_cast<long>(std::pow(n + 1.0, u))
                                    : static_cast<long>(std::pow(1 + u * span, 1 / a));
        d = std::max(1L, std::min<long>(d, n));
        // The time with exactly n - d + 1 live times up to it: the d-th most recent.
        long rank = n - d + 1, position = 0;
        for (int bit = top; bit > 0; bit /= 2)
            if (position + bit <= times && tree[position + bit] < rank) {
                position += bit;
                rank -= tree[position];
            }
        int key = keyAt[position + 1];
        add(lastUse[key], -1);
        keyAt[step] = key;
        lastUse[key] = step;
        add(step++, 1);
        w.operations.push_back({Call::find, key});
    }
    return w;
}

// Churn that removes hot keys: popularity follows ranks with Zipf weight 1 / rank, each rank held
// by one key. Of the timed calls, about four in five look up the key of a drawn rank; the rest come
// in pairs that remove the key of a drawn rank (so mostly a popular key) and give that rank to a
// fresh key, inserted at once. Popularity moves to keys the map has never seen.
inline IntWorkload churnOfHotKeys(int n, uint64_t seed) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    std::vector<int> byRank = keys;
    shuffle(byRank, random);
    ZipfRanks ranks(n, 1.0);
    IntWorkload w{"churn of hot keys", insertions(keys), {}};
    int fresh = 2 * n + 1;  // odd keys above the even ones: never present before
    while (w.operations.size() < static_cast<size_t>(lookupCount(n))) {
        size_t rank = ranks.draw(random);
        if (random.below(10) < 8) {
            w.operations.push_back({Call::find, byRank[rank]});
        } else {
            w.operations.push_back({Call::remove, byRank[rank]});
            byRank[rank] = fresh;
            fresh += 2;
            w.operations.push_back({Call::insert, byRank[rank]});
        }
    }
    return w;
}

// A page trace as a page table sees it: each page number in access order is looked up, and
// inserted the first time it is met (timed from the start: the map fills as the program touches
// memory). Page numbers are replaced by their rank among the trace's distinct pages, which keeps
// their order and fits them in an int.
inline IntWorkload pageLookups(const std::string& name, const std::vector<std::uint64_t>& pages,
                               size_t count) {
    count = std::min(count, pages.size());
    std::vector<std::uint64_t> distinct(pages.begin(), pages.begin() + count);
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    IntWorkload w{name, {}, {}};
    // Reserved whole: at 10^7 lookups a workload is some 80 MB, and growing it would hold up to
    // twice that for a while, in every timing process at once.
    w.operations.reserve(count);
    std::vector<bool> seen(distinct.size(), false);
    for (size_t i = 0; i < count; ++i) {
        int key = static_cast<int>(std::lower_bound(distinct.begin(), distinct.end(), pages[i]) -
                                   distinct.begin());
        w.operations.push_back({seen[key] ? Call::find : Call::insert, key});
        seen[key] = true;
    }
    return w;
}

}  // namespace workload

#endif
