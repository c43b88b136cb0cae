// Heap memory per entry of every map, for a million text keys: what a map holds once filled,
// counted allocation by allocation (heapCounter.h).
//
// The figure is the bytes the heap holds for the map's live allocations: each block's usable
// size plus the heap's own header of one word, as glibc keeps it, divided by the entries. It
// includes the key texts too long to sit inside the string itself, which every map holds alike.
// Keys are three made-up words, as twinscan's phrases are, inserted in a shuffled order through
// the BST interface.
//
// Usage: memory_per_entry [entries]     (a million by default)

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "AVLTree.h"
#include "splaying/BottomUpSplayTree.h"
#include "splaying/ConditionalSplayTree.h"
#include "splaying/IntermittentSplayTree.h"
#include "splaying/RandomizedSplayTree.h"
#include "SPLAVL.h"
#include "splaying/SemiSplayTree.h"
#include "SplayTree.h"
#include "splaying/TopDownSplayTree.h"
#include "corpusGenerator.h"
#include "heapCounter.h"
#include "mapAdapters.h"

namespace {

// Distinct three-word phrases over a generated vocabulary, in a shuffled order.
std::vector<std::string> phrases(int count) {
    corpus::Random random(14);
    int words = 2;
    while (words * words * words < count) ++words;
    std::vector<std::string> vocabulary = corpus::makeVocabulary(words, random);
    std::vector<std::string> keys;
    keys.reserve(count);
    for (int i = 0; i < count; ++i)
        keys.push_back(vocabulary[i % words] + ' ' + vocabulary[i / words % words] + ' ' +
                       vocabulary[i / words / words] + ' ');
    for (int i = count - 1; i > 0; --i) std::swap(keys[i], keys[random.below(i + 1)]);
    return keys;
}

// A whole decimal number from 1 to 10^8, or false.
bool readCount(const char* text, long& count) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 1 || value > 100000000) return false;
    count = value;
    return true;
}

struct Kind {
    const char* name;
    std::function<BST<std::string, int>*()> make;
};

}  // namespace

int main(int argc, char** argv) {
    long count = 1000000;
    if (argc > 2 || (argc == 2 && !readCount(argv[1], count))) {
        std::fprintf(stderr, "Usage: memory_per_entry [entries]   (entries: 1 to 100000000)\n");
        return 1;
    }
    const std::vector<std::string> keys = phrases(static_cast<int>(count));
    const Kind kinds[] = {
        {"AVLTree", [] { return new AVLTree<std::string, int>(); }},
        {"SplayTree", [] { return new SplayTree<std::string, int>(); }},
        {"SPLAVL(251,40)", [] { return new SPLAVL<std::string, int>(251, 40); }},
        {"BottomUpSplay", [] { return new BottomUpSplayTree<std::string, int>(); }},
        {"TopDownSplay", [] { return new TopDownSplayTree<std::string, int>(); }},
        {"SemiSplay", [] { return new SemiSplayTree<std::string, int>(); }},
        {"Intermittent(2)", [] { return new IntermittentSplayTree<std::string, int>(2); }},
        {"Conditional(16)", [] { return new ConditionalSplayTree<std::string, int>(16); }},
        {"Randomized(.5)", [] { return new RandomizedSplayTree<std::string, int>(0.5); }},
        {"std::map", [] { return new StdMapAdapter(); }},
    };
    std::printf("Heap memory per entry, %ld text keys (three words, %.1f bytes on average)\n",
                count, [&keys] {
                    double total = 0;
                    for (const std::string& key : keys) total += key.size();
                    return total / keys.size();
                }());
    std::printf("%-16s %16s %16s %16s\n", "kind", "bytes per entry", "ratio to std::map",
                "allocations");
    double mapBytes = 0;
    std::vector<std::pair<const char*, std::pair<double, long long>>> rows;
    for (const Kind& kind : kinds) {
        long long bytesBefore = heapCounter::liveBytes(),
                  allocationsBefore = heapCounter::liveBlocks();
        BST<std::string, int>* map = kind.make();
        for (const std::string& key : keys) map->insert(key, 1);
        double perEntry = static_cast<double>(heapCounter::liveBytes() - bytesBefore) / count;
        rows.push_back({kind.name, {perEntry, heapCounter::liveBlocks() - allocationsBefore}});
        if (std::string(kind.name) == "std::map") mapBytes = perEntry;
        delete map;
    }
    for (const auto& [name, figures] : rows)
        std::printf("%-16s %16.1f %15.2fx %16lld\n", name, figures.first, figures.first / mapBytes,
                    figures.second);
    return 0;
}
