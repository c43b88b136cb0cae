#ifndef SCENARIOS_H
#define SCENARIOS_H

// Scenarios for the differential checks: a byte string decodes into a sequence of operations on
// a small key range, so that keys collide and every error path is reached. The randomized unit
// tests feed them random bytes; the fuzzers feed them whatever they find. Each returns "" or the
// first fault, prefixed by the number of the operation that showed it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <deque>
#include <stdexcept>

#include "SplavlModel.h"
#include "SplayTreeModel.h"
#include "differential.h"
#include "library/arrayQueue.h"
#include "library/circularArrayList.h"
#include "mapList.h"

namespace scenarios {

// Reads operations off a byte string, three bytes each: what, key, value.
class OperationReader {
public:
    OperationReader(const uint8_t* data, size_t size, int keyRange)
        : data(data), size(size), keyRange(keyRange) {}

    struct Op {
        int what;  // a differential::Operation, or Configure
        int key;
        int value;
    };
    static constexpr int Configure = differential::OperationCount;

    bool next(Op& op) {
        if (at + 3 > size) return false;
        // Insertions come most often, so that trees grow before removals thin them.
        static const int mix[] = {differential::Insert,   differential::Insert,
                                  differential::Insert,   differential::Remove,
                                  differential::Update,   differential::Find,
                                  differential::Contains, differential::Contains,
                                  differential::Extremes, Configure,
                                  differential::TryFind,  differential::InsertOrAssign,
                                  differential::Bounds};
        op.what = mix[data[at] % (sizeof mix / sizeof mix[0])];
        op.key = data[at + 1] % keyRange;
        op.value = data[at + 2];
        at += 3;
        return true;
    }
    int index() const { return static_cast<int>(at / 3); }

private:
    const uint8_t* data;
    size_t size;
    int keyRange;
    size_t at = 0;
};

inline std::string atOperation(int index, const std::string& fault) {
    return fault.empty() ? fault : "operation " + std::to_string(index) + ": " + fault;
}

template <typename Runner>
std::string runPlain(Runner& runner, OperationReader& reader) {
    OperationReader::Op op;
    while (reader.next(op)) {
        if (op.what == OperationReader::Configure) op.what = differential::Contains;
        std::string fault = runner.step(op.what, op.key, op.value);
        if (!fault.empty()) return atOperation(reader.index(), fault);
    }
    return "";
}

inline std::string runAVLTree(const uint8_t* data, size_t size, int keyRange) {
    AVLTree<int, int> map;
    differential::Runner<AVLTree<int, int>> runner(map, "AVLTree");
    runner.requireAvlInvariant(true);
    OperationReader reader(data, size, keyRange);
    return runPlain(runner, reader);
}

inline std::string runSplayTree(const uint8_t* data, size_t size, int keyRange) {
    SplayTree<int, int> map;
    SplayTreeModel<int, int> model;
    differential::Runner<SplayTree<int, int>, SplayTreeModel<int, int>> runner(map, "SplayTree",
                                                                               &model);
    OperationReader reader(data, size, keyRange);
    return runPlain(runner, reader);
}

// A splaying map against std::map, with the whole-tree check after every operation. Only the
// top-down map restructures before the error of a key present or absent.
template <typename Map>
std::string runSplayingMap(Map& map, const std::string& className, const uint8_t* data, size_t size,
                           int keyRange) {
    differential::Runner<Map> runner(map, className);
    runner.allowErrorsToRestructure(className == "TopDownSplayTree");
    OperationReader reader(data, size, keyRange);
    return runPlain(runner, reader);
}

// A splaying map of int keys and values for a parameter (a fuzzer's input byte, or a unit test's
// table): default-constructed, but for the maps that take a parameter, which it chooses.
template <typename Map>
Map splayingMapFor(int parameter) {
    (void)parameter;
    return Map();
}
template <>
inline IntermittentSplayTree<int, int> splayingMapFor(int parameter) {
    return IntermittentSplayTree<int, int>(1 + parameter % 5);
}
template <>
inline ConditionalSplayTree<int, int> splayingMapFor(int parameter) {
    return ConditionalSplayTree<int, int>(parameter % 6);
}
template <>
inline RandomizedSplayTree<int, int> splayingMapFor(int parameter) {
    return RandomizedSplayTree<int, int>((parameter % 5) / 4.0,
                                         static_cast<std::uint64_t>(parameter));
}

// Every splaying map of the list (support/mapList.h) by its name.
inline const std::vector<std::string>& splayingMapNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        mapList::forEachSplayingMap(
            [&all](auto, const char* name, const char*) { all.push_back(name); });
        return all;
    }();
    return names;
}

inline std::string runSplayingMapNamed(const std::string& name, int parameter, const uint8_t* data,
                                       size_t size, int keyRange) {
    std::string fault = "no splaying map is named " + name;
    mapList::forEachSplayingMap([&](auto kind, const char* mapName, const char*) {
        using Map = typename decltype(kind)::template Of<int, int>;
        if (name != mapName) return;
        Map map = splayingMapFor<Map>(parameter);
        fault = runSplayingMap(map, name, data, size, keyRange);
    });
    return fault;
}

// The hybrid map under an interval and a limit. With `reconfigure`, the Configure operations
// change them on the way (setMaxCount with a value from -2 to 9, setMaxRatio with one from -3 to
// 6); without, they are searches. A map that measures every operation under a negative limit runs
// in balance mode from its first entry on, and must keep the AVL invariant until its settings
// change.
inline std::string runSplavl(const uint8_t* data, size_t size, int keyRange, int maxCount,
                             int maxRatio, bool reconfigure) {
    SPLAVL<int, int> map(maxCount, maxRatio);
    SplavlModel<int, int> model(maxCount, maxRatio);
    differential::Runner<SPLAVL<int, int>, SplavlModel<int, int>> runner(map, "SPLAVL", &model);
    runner.requireAvlInvariant(maxCount <= 1 && maxRatio < 0);
    OperationReader reader(data, size, keyRange);
    OperationReader::Op op;
    while (reader.next(op)) {
        std::string fault;
        if (op.what == OperationReader::Configure && !reconfigure) op.what = differential::Contains;
        if (op.what != OperationReader::Configure) {
            fault = runner.step(op.what, op.key, op.value);
        } else if (op.key % 2 == 0) {
            int maxC = op.value % 12 - 2;
            auto got = differential::outcomeOf([&] { return map.setMaxCount(maxC), 0L; });
            auto want = differential::outcomeOf([&] { return model.setMaxCount(maxC), 0L; });
            if (!(got == want) || (maxC <= 0 && got.text != "maxCount needs to be larger than 0"))
                fault =
                    "setMaxCount(" + std::to_string(maxC) + ") gave " + differential::describe(got);
            runner.requireAvlInvariant(false);
        } else {
            int maxR = op.value % 10 - 3;
            map.setMaxRatio(maxR);
            model.setMaxRatio(maxR);
            runner.requireAvlInvariant(false);
        }
        // What isBalanced must say, from the shape alone: whether the root's subtrees differ by
        // at most one level.
        if (fault.empty() && map.isBalanced() != shapeOf(map).rootBalanced)
            fault = "isBalanced is wrong";
        if (!fault.empty()) return atOperation(reader.index(), fault);
    }
    return "";
}

// The ring-buffer list and the queue against std::deque: every result, every error text, and
// that a failing call changes nothing. Each operation takes two bytes: what, and an argument.
inline std::string runContainers(const uint8_t* data, size_t size) {
    CircularArrayList<std::string> list;
    ArrayQueue<std::string> queue;
    std::deque<std::string> listModel, queueModel;
    auto contentsOf = [&list] {
        std::deque<std::string> contents;
        for (int i = 0; i < list.getSize(); ++i) contents.push_back(list.get(i));
        return contents;
    };
    auto expectError = [](auto call, const std::string& text) {
        try {
            call();
        } catch (const std::runtime_error& error) {
            return error.what() == text ? std::string()
                                        : "threw \"" + std::string(error.what()) + "\"";
        }
        return "no error, expected \"" + text + "\"";
    };
    for (size_t at = 0; at + 2 <= size; at += 2) {
        int argument = data[at + 1];
        std::string value = std::to_string(argument) + std::string(argument % 7, '*');
        bool empty = listModel.empty();
        std::string fault, got, want;
        switch (data[at] % 11) {
            case 0:
            case 1:
                list.insertAtHead(value);
                listModel.push_front(value);
                break;
            case 2:
            case 3:
                list.insertAtTail(value);
                listModel.push_back(value);
                break;
            case 4:
                if (empty) {
                    fault = expectError([&] { list.removeHead(); },
                                        "Attempted to removeHead on an empty list.");
                } else {
                    got = list.removeHead(), want = listModel.front();
                    listModel.pop_front();
                }
                break;
            case 5:
                if (empty) {
                    fault = expectError([&] { list.removeTail(); },
                                        "Attempted to removeTail on an empty list.");
                } else {
                    got = list.removeTail(), want = listModel.back();
                    listModel.pop_back();
                }
                break;
            case 6:
                if (empty)
                    fault = expectError([&] { list.peekHead(); },
                                        "Attempted to peekHead on an empty list.") +
                            expectError([&] { list.peekTail(); },
                                        "Attempted to peekTail on an empty list.");
                else
                    got = list.peekHead() + "|" + list.peekTail(),
                    want = listModel.front() + "|" + listModel.back();
                break;
            case 7: {
                int i = argument % (static_cast<int>(listModel.size()) + 3) - 1;  // -1 to size + 1
                if (i < 0 || i >= static_cast<int>(listModel.size()))
                    fault = expectError([&] { list.get(i); }, "Attempted to get out of bounds.");
                else
                    got = list.get(i), want = listModel[i];
                break;
            }
            case 8:
                queue.enqueue(value);
                queueModel.push_back(value);
                break;
            case 9:
                if (queueModel.empty()) {
                    fault = expectError([&] { queue.dequeue(); },
                                        "Attempted to removeHead on an empty list.") +
                            expectError([&] { queue.getFront(); },
                                        "Attempted to peekHead on an empty list.");
                } else {
                    std::string front = queue.getFront();
                    got = front + "|" + queue.dequeue(),
                    want = queueModel.front() + "|" + queueModel.front();
                    queueModel.pop_front();
                }
                break;
            default:
                if (list.isEmpty() != empty || queue.isEmpty() != queueModel.empty())
                    fault = "isEmpty is wrong";
        }
        if (fault.empty() && got != want) fault = "read \"" + got + "\", expected \"" + want + "\"";
        if (fault.empty() && list.getSize() != static_cast<int>(listModel.size()))
            fault = "list size is wrong";
        if (fault.empty() && queue.getSize() != static_cast<int>(queueModel.size()))
            fault = "queue size is wrong";
        if (fault.empty() && contentsOf() != listModel)
            fault = "list contents differ from std::deque's";
        if (!fault.empty()) return atOperation(static_cast<int>(at / 2 + 1), fault);
    }
    return "";
}

}  // namespace scenarios

#endif
