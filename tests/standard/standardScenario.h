/*
 * Turns a byte string into a sequence of map calls and stops at the first disagreement with
 * std::map, returning its description, or an empty string if there is none. A chooser byte picks
 * the map type, and the same template then runs for it. Two bytes make one call, the first
 * choosing the operation and the second the key. Both maps must receive each change, since later
 * comparisons rest on their equal contents.
 */
#ifndef TWINSCAN_TESTS_STANDARDSCENARIO_H
#define TWINSCAN_TESTS_STANDARDSCENARIO_H

// One scenario of calls through the std::map interface, read from bytes, on one of the
// standard-interface maps and on std::map alike: every result compared, the whole tree checked
// after every call, and iterators held from the start checked at the end (they must still reach
// their entries, unless the entry was erased). For the fuzzer.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <twinscan/map.h>

namespace standardScenario {

// Needs keys above zero, as it is a divisor. Keys fall in 0 to keys - 1, and a byte cannot give
// more than 255.
template <typename Map>
std::string run(const std::uint8_t* data, std::size_t size, int keys) {
    Map map;
    std::map<int, int> expected;
    struct Held {
        typename Map::iterator at;
        int key;
    };
    std::vector<Held> held;
    auto fault = [](const std::string& what, std::size_t call) {
        return what + " at call " + std::to_string(call);
    };
    // The bound drops an unpaired last byte: with size 5, calls start at offsets 0 and 2. Messages
    // therefore give a byte offset, not a running number.
    for (std::size_t call = 0; call + 1 < size; call += 2) {
        int key = data[call + 1] % keys;
        switch (data[call] % 9) {
        case 0:
            if (map.emplace(key, static_cast<int>(call)).second !=
                expected.emplace(key, static_cast<int>(call)).second)
                return fault("emplace differs", call);
            break;
        case 1:
            if (map.find(key) == map.end() && expected.count(key) == 1)
                return fault("find misses a key present", call);
            break;
        case 2:
            // Iterators to the key must go before the erase ends their entry. One key may be held
            // repeatedly, so the scan continues after a match. Stepping i back rechecks the slot
            // that was filled; at 0 the unsigned value wraps and the loop's increment restores 0.
            for (std::size_t i = 0; i < held.size(); ++i)
                if (held[i].key == key) held.erase(held.begin() + static_cast<std::ptrdiff_t>(i--));
            if (map.erase(key) != expected.erase(key)) return fault("erase differs", call);
            break;
        case 3: {
            auto bound = map.lower_bound(key);
            auto want = expected.lower_bound(key);
            // Once the end tests agree and want is not at its end, bound is not either, so both
            // can be dereferenced.
            if ((bound == map.end()) != (want == expected.end()) ||
                (want != expected.end() && bound->first != want->first))
                return fault("lower_bound differs", call);
            break;
        }
        case 4:
            // An absent key starts from 0 and becomes 1 in both maps. Values are compared only
            // after the last call.
            map[key] += 1;
            expected[key] += 1;
            break;
        case 5:
            if (map.count(key) != expected.count(key)) return fault("count differs", call);
            break;
        case 6: {
            auto at = map.find(key);
            if (at != map.end()) held.push_back({at, key});
            break;
        }
        case 7: {
            auto handle = map.extract(key);
            auto want = expected.extract(key);
            if (handle.empty() != want.empty()) return fault("extract differs", call);
            if (!handle.empty()) {
                for (std::size_t i = 0; i < held.size(); ++i)
                    if (held[i].key == key)
                        held.erase(held.begin() + static_cast<std::ptrdiff_t>(i--));
                // Putting the entry back leaves the key set as it was, while still exercising
                // removal and insertion by node handle.
                map.insert(std::move(handle));
                expected.insert(std::move(want));
            }
            break;
        }
        default:
            if (map.insert_or_assign(key, -1).second !=
                expected.insert_or_assign(key, -1).second)
                return fault("insert_or_assign differs", call);
            break;
        }
        std::string broken = map.verify();
        if (!broken.empty()) return fault(broken, call);
        if (map.size() != expected.size()) return fault("the sizes differ", call);
    }
    if (!std::equal(map.begin(), map.end(), expected.begin(), expected.end()))
        return "the contents differ";
    // The value is looked up now because later calls may have changed it since the iterator was
    // taken. The key is still present, as erase and extract drop its iterators.
    for (const Held& h : held)
        if (h.at->first != h.key || h.at->second != expected.at(h.key))
            return "a held iterator lost its entry";
    return {};
}

// The nine maps, by the input's choice.
inline std::string runChosen(unsigned char choice, const std::uint8_t* data, std::size_t size,
                             int keys) {
    // Choices wrap, so 9 selects the first map again and 17 the last.
    switch (choice % 9) {
    case 0: return run<twinscan::avl_map<int, int>>(data, size, keys);
    case 1: return run<twinscan::move_to_root_map<int, int>>(data, size, keys);
    case 2: return run<twinscan::splavl_map<int, int>>(data, size, keys);
    case 3: return run<twinscan::bottom_up_splay_map<int, int>>(data, size, keys);
    case 4: return run<twinscan::top_down_splay_map<int, int>>(data, size, keys);
    case 5: return run<twinscan::semi_splay_map<int, int>>(data, size, keys);
    case 6: return run<twinscan::intermittent_splay_map<int, int>>(data, size, keys);
    case 7: return run<twinscan::conditional_splay_map<int, int>>(data, size, keys);
    default: return run<twinscan::randomized_splay_map<int, int>>(data, size, keys);
    }
}

}  // namespace standardScenario

#endif
