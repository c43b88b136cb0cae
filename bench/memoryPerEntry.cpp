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

#include "corpusGenerator.h"
#include "heapCounter.h"
#include "mapAdapters.h"
#include "mapList.h"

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
    // Every map of the project's list (support/mapList.h), each with its default parameters but
    // the hybrid, with the interval and limit of the benchmark; then std::map.
    std::vector<Kind> kinds;
    mapList::forEachMap([&kinds](auto kind, const char*, const char* label) {
        using Map = typename decltype(kind)::template Of<std::string, int>;
        if constexpr (mapList::isKind<decltype(kind), SPLAVL>)
            kinds.push_back({"SPLAVL(251,40)", [] { return new Map(251, 40); }});
        else
            kinds.push_back({label, [] { return new Map(); }});
    });
    kinds.push_back({"std::map", [] { return new StdMapAdapter(); }});
    std::printf("Heap memory per entry, %ld text keys (three words, %.1f bytes on average)\n",
                count, [&keys] {
                    double total = 0;
                    for (const std::string& key : keys) total += key.size();
                    return total / keys.size();
                }());
    std::printf("%-24s %16s %16s %16s\n", "kind", "bytes per entry", "ratio to std::map",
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
        std::printf("%-24s %16.1f %15.2fx %16lld\n", name, figures.first, figures.first / mapBytes,
                    figures.second);
    return 0;
}
