// Heap memory per entry of every map, for a million text keys and a million integer keys: what a
// map holds once filled, counted allocation by allocation (heapCounter.h).
//
// The figure is the bytes the heap holds for the map's live allocations: each block's usable
// size plus the heap's own header of one word, as glibc keeps it, divided by the entries. It
// includes the key texts too long to sit inside the string itself, which every map holds alike.
// Text keys are three made-up words, as twinscan's phrases are, integer keys distinct numbers,
// each inserted in a shuffled order through the BST interface.
//
// Usage: memory_per_entry [entries]     (a million by default)

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <type_traits>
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

// Distinct integers in a pseudo-random order (multiplying by an odd constant modulo 2^32
// permutes).
std::vector<int> integers(int count) {
    std::vector<int> keys;
    keys.reserve(count);
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(count); ++i)
        keys.push_back(static_cast<int>(i * 2654435761u));
    return keys;
}

// One kind of map, made empty for text keys and for integer keys.
struct Kind {
    std::string name;
    std::function<BST<std::string, int>*()> texts;
    std::function<BST<int, int>*()> ints;
};

template <typename MapOf, typename... Settings>
Kind kindOf(std::string name, Settings... settings) {
    return {std::move(name),
            [=] { return new typename MapOf::template Of<std::string>(settings...); },
            [=] { return new typename MapOf::template Of<int>(settings...); }};
}

// A map of this library's list, as kindOf takes it.
template <typename ListKind>
struct OwnMap {
    template <typename K>
    using Of = typename ListKind::template Of<K, int>;
};
template <template <typename> class Adapted>
struct Peer {
    template <typename K>
    using Of = Adapted<K>;
};

// Every map of the project's list (support/mapList.h), each with its default parameters but the
// hybrid, with the interval and limit of the benchmark; then the drop-in std::maps of the same
// rules and settings (support/mapAdapters.h); then std::map and Boost.Container's maps.
std::vector<Kind> kinds() {
    std::vector<Kind> all;
    mapList::forEachMap([&all](auto kind, const char*, const char* label) {
        using Own = OwnMap<decltype(kind)>;
        if constexpr (mapList::isKind<decltype(kind), SPLAVL>)
            all.push_back(kindOf<Own>("SPLAVL(251,40)", 251, 40));
        else
            all.push_back(kindOf<Own>(label));
    });
    forEachDropInMap([&all](auto kind, const char* label) {
        using DropIn = decltype(kind);
        if constexpr (std::is_same_v<DropIn, StandardKind<twinscan::splavl_map>>)
            all.push_back(kindOf<DropIn>("splavl_map(251,40)", twinscan::splavl_tuning{251, 40}));
        else
            all.push_back(kindOf<DropIn>(label));
    });
    all.push_back(kindOf<Peer<StdMapOf>>("std::map"));
#ifdef TWINSCAN_HAVE_BOOST
    all.push_back(kindOf<Peer<BoostAvlMapOf>>("boost::container::map<avl>"));
    all.push_back(kindOf<Peer<BoostSplayMapOf>>("boost::container::map<splay>"));
#endif
    return all;
}

// The heap bytes per entry that a map of one kind holds once filled with `keys`, and its live
// allocations.
struct Held {
    double bytesPerEntry;
    long long allocations;
};
template <typename K, typename Make>
Held heldBy(const Make& make, const std::vector<K>& keys) {
    long long bytesBefore = heapCounter::liveBytes(), allocationsBefore = heapCounter::liveBlocks();
    BST<K, int>* map = make();
    for (const K& key : keys) map->insert(key, 1);
    Held held{static_cast<double>(heapCounter::liveBytes() - bytesBefore) /
                  static_cast<double>(keys.size()),
              heapCounter::liveBlocks() - allocationsBefore};
    delete map;
    return held;
}

// `measure()` run in a child process, so that every map starts from the same heap: a map that
// ran before would otherwise leave free blocks that the next one reuses, whose usable size is that
// of the earlier map's nodes and not of its own. False if the child failed.
template <typename Measure>
bool inChildProcess(const Measure& measure, Held& held) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    pid_t child = fork();
    if (child < 0) {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    if (child == 0) {
        close(ends[0]);
        Held measured = measure();
        bool written = write(ends[1], &measured, sizeof measured) == sizeof measured;
        _exit(written ? 0 : 1);
    }
    close(ends[1]);
    ssize_t got = read(ends[0], &held, sizeof held);
    close(ends[0]);
    int status = 0;
    bool exited =
        waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return exited && got == static_cast<ssize_t>(sizeof held);
}

}  // namespace

int main(int argc, char** argv) {
    long count = 1000000;
    if (argc > 2 || (argc == 2 && !readCount(argv[1], count))) {
        std::fprintf(stderr, "Usage: memory_per_entry [entries]   (entries: 1 to 100000000)\n");
        return 1;
    }
    const std::vector<std::string> keys = phrases(static_cast<int>(count));
    const std::vector<int> numbers = integers(static_cast<int>(count));
    std::printf(
        "Heap memory per entry, %ld text keys (three words, %.1f bytes on average) and %ld "
        "integer keys, each with an int\n",
        count,
        [&keys] {
            double total = 0;
            for (const std::string& key : keys) total += key.size();
            return total / keys.size();
        }(),
        count);
    std::printf("%-30s %16s %17s %12s %16s %17s %12s\n", "kind", "text bytes/entry",
                "ratio to std::map", "allocations", "int bytes/entry", "ratio to std::map",
                "allocations");
    std::vector<std::pair<std::string, std::pair<Held, Held>>> rows;
    Held mapTexts{0, 0}, mapInts{0, 0};
    for (const Kind& kind : kinds()) {
        Held texts{0, 0}, ints{0, 0};
        if (!inChildProcess([&] { return heldBy(kind.texts, keys); }, texts) ||
            !inChildProcess([&] { return heldBy(kind.ints, numbers); }, ints)) {
            std::fprintf(stderr,
                         "memory_per_entry: %s could not be measured in a process of its "
                         "own\n",
                         kind.name.c_str());
            return 1;
        }
        rows.push_back({kind.name, {texts, ints}});
        if (kind.name == "std::map") mapTexts = texts, mapInts = ints;
    }
    for (const auto& [name, held] : rows)
        std::printf("%-30s %16.1f %16.2fx %12lld %16.1f %16.2fx %12lld\n", name.c_str(),
                    held.first.bytesPerEntry, held.first.bytesPerEntry / mapTexts.bytesPerEntry,
                    held.first.allocations, held.second.bytesPerEntry,
                    held.second.bytesPerEntry / mapInts.bytesPerEntry, held.second.allocations);
    return 0;
}
