#ifndef DIFFERENTIAL_H
#define DIFFERENTIAL_H

// Drives a map and a model of its rules through the same operations and reports the first
// difference: results, error texts, and afterwards size, height (also against the real height of
// the shape), root key and the pre-order entries, which fix the shape. A failing call must also
// leave every traversal as it was. Used by the randomized unit tests and by the fuzzers.

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "BST.h"
#include "shapeChecks.h"

namespace differential {

struct Outcome {
    bool failed = false;
    std::string text;  // the error's text
    long result = 0;   // a found value, or whether a key is present

    bool operator==(const Outcome& o) const {
        return failed == o.failed && text == o.text && result == o.result;
    }
};

inline Outcome outcomeOf(const std::function<long()>& call) {
    Outcome outcome;
    try {
        outcome.result = call();
    } catch (const std::runtime_error& error) {
        outcome.failed = true;
        outcome.text = error.what();
    }
    return outcome;
}

inline std::string describe(const Outcome& o) {
    return o.failed ? "error \"" + o.text + "\"" : "result " + std::to_string(o.result);
}

template <typename K, typename V>
std::vector<std::pair<K, V>> entries(Queue<Pair<K, V>>* queue) {
    std::vector<std::pair<K, V>> out;
    while (!queue->isEmpty()) {
        Pair<K, V> entry = queue->dequeue();
        out.push_back({entry.first, entry.second});
    }
    delete queue;
    return out;
}

// All four traversals, to see that a failing call changed nothing.
template <typename K, typename V>
std::vector<std::vector<std::pair<K, V>>> traversals(BST<K, V>& map) {
    return {entries(map.getPreOrder()), entries(map.getInOrder()), entries(map.getPostOrder()),
            entries(map.getLevelOrder())};
}

enum Operation { Insert, Remove, Update, Find, Contains, Extremes, OperationCount };

inline const char* nameOf(int operation) {
    static const char* names[] = {"insert", "remove", "update", "find", "contains", "extremes"};
    return names[operation];
}

// Map is SplayTree<int, int> or SPLAVL<int, int>; Model offers the same operations (throwing the
// same texts), getSize, getHeight, getRootKey and preOrder.
template <typename Map, typename Model>
class Runner {
public:
    Runner(Map& map, Model& model, std::string className)
        : map(map), model(model), className(std::move(className)) {}

    // Applies one operation to both; returns "" or what differed.
    std::string step(int operation, int key, int value) {
        auto before = traversals<int, int>(map);
        Outcome got, want;
        switch (operation) {
            case Insert:
                got = outcomeOf([&] { return map.insert(key, value), 0L; });
                want = outcomeOf([&] { return model.insert(key, value), 0L; });
                break;
            case Remove:
                got = outcomeOf([&] { return map.remove(key), 0L; });
                want = outcomeOf([&] { return model.remove(key), 0L; });
                break;
            case Update:
                got = outcomeOf([&] { return map.update(key, value), 0L; });
                want = outcomeOf([&] { return model.update(key, value), 0L; });
                break;
            case Find:
                got = outcomeOf([&] { return static_cast<long>(map.find(key)); });
                want = outcomeOf([&] { return static_cast<long>(model.find(key)); });
                break;
            case Contains:
                got = outcomeOf([&] { return static_cast<long>(map.contains(key)); });
                want = outcomeOf([&] { return static_cast<long>(model.contains(key)); });
                break;
            default:
                return checkExtremes();
        }
        std::ostringstream difference;
        if (!(got == want)) {
            difference << nameOf(operation) << "(" << key << ", " << value << ") gave "
                       << describe(got) << ", expected " << describe(want);
            return difference.str();
        }
        if (got.failed && traversals<int, int>(map) != before)
            return std::string(nameOf(operation)) + " failed but changed the map";
        return compareState();
    }

    // Size, height, real height, root key and pre-order entries against the model.
    std::string compareState() {
        auto preOrder = entries(map.getPreOrder());
        std::vector<int> keys;
        for (auto& entry : preOrder) keys.push_back(entry.first);
        ShapeFacts facts = shapeFromPreOrder(keys);
        std::ostringstream difference;
        if (map.getSize() != model.getSize())
            difference << "size " << map.getSize() << ", expected " << model.getSize();
        else if (preOrder != model.preOrder())
            difference << "the pre-order entries (the shape) differ from the model's";
        else if (map.getHeight() != facts.height)
            difference << "getHeight " << map.getHeight() << ", real height " << facts.height;
        else if (map.getHeight() != model.getHeight())
            difference << "height " << map.getHeight() << ", expected " << model.getHeight();
        else if (map.getSize() > 0 && map.getRootKey() != model.getRootKey())
            difference << "root " << map.getRootKey() << ", expected " << model.getRootKey();
        return difference.str();
    }

private:
    Map& map;
    Model& model;
    std::string className;

    std::string checkExtremes() {
        auto inOrder = entries(map.getInOrder());
        std::string maxText = className + "::getMax called on an empty tree.";
        std::string minText = className + "::getMin called on an empty tree.";
        Outcome max = outcomeOf([&] { return static_cast<long>(map.getMax()); });
        Outcome min = outcomeOf([&] { return static_cast<long>(map.getMin()); });
        bool right = inOrder.empty()
                         ? (max.failed && max.text == maxText && min.failed && min.text == minText)
                         : (!max.failed && max.result == inOrder.back().first && !min.failed &&
                            min.result == inOrder.front().first);
        if (!right) return "getMax or getMin gave " + describe(max) + " and " + describe(min);
        return compareState();
    }
};

}  // namespace differential

#endif
