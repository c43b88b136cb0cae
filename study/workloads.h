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
    for (long i = 0; i < 4L * n; ++i) w.operations.push_back({Call::find, keys[random.below(n)]});
    return w;
}

inline IntWorkload uniformMisses(int n, uint64_t seed) {
    Random random(seed);
    IntWorkload w{"uniform misses", insertions(evenKeysShuffled(n, random)), {}};
    for (long i = 0; i < 4L * n; ++i)
        w.operations.push_back({Call::contains, 2 * static_cast<int>(random.below(n)) - 1});
    return w;
}

// Ranks 1..n drawn with weight 1 / rank^exponent, each rank standing for a key through a random
// permutation (so the popular keys lie anywhere in key order).
inline IntWorkload zipfHits(int n, double exponent, uint64_t seed) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    std::vector<int> byRank = keys;
    shuffle(byRank, random);
    std::vector<double> cumulative(n);
    double total = 0;
    for (int rank = 1; rank <= n; ++rank) {
        total += 1.0 / std::pow(rank, exponent);
        cumulative[rank - 1] = total;
    }
    char label[48];
    std::snprintf(label, sizeof label, "zipf %.1f", exponent);
    IntWorkload w{label, insertions(keys), {}};
    for (long i = 0; i < 4L * n; ++i) {
        double u = random.unit() * total;
        size_t rank =
            std::lower_bound(cumulative.begin(), cumulative.end(), u) - cumulative.begin();
        w.operations.push_back({Call::find, byRank[std::min<size_t>(rank, n - 1)]});
    }
    return w;
}

// 90% of the lookups go to a hot set of k keys, redrawn every 16k lookups; the rest are uniform.
inline IntWorkload driftingHotSet(int n, int k, uint64_t seed) {
    Random random(seed);
    std::vector<int> keys = evenKeysShuffled(n, random);
    IntWorkload w{"hot set " + std::to_string(k), insertions(keys), {}};
    std::vector<int> hot(std::min(k, n));
    const long period = 16L * k;
    for (long i = 0; i < 4L * n; ++i) {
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
    while (w.operations.size() < 4 * static_cast<size_t>(n)) {
        int key = keys[random.below(n)];
        for (int r = 0; r < run; ++r) w.operations.push_back({Call::find, key});
    }
    return w;
}

// Every key in ascending order, three passes.
inline IntWorkload sequentialPasses(int n, uint64_t seed) {
    Random random(seed);
    IntWorkload w{"sequential passes", insertions(evenKeysShuffled(n, random)), {}};
    for (int pass = 0; pass < 3; ++pass)
        for (int i = 0; i < n; ++i) w.operations.push_back({Call::find, 2 * i});
    return w;
}

// Timed from the start: the keys inserted in ascending order, then uniform misses.
inline IntWorkload sortedThenMisses(int n, uint64_t seed) {
    Random random(seed);
    IntWorkload w{"sorted then misses", {}, {}};
    for (int i = 0; i < n; ++i) w.operations.push_back({Call::insert, 2 * i});
    for (long i = 0; i < 4L * n; ++i)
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
    const long total = 4L * n;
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

}  // namespace workload

#endif
