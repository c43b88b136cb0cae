#ifndef DIFFERENTIAL_H
#define DIFFERENTIAL_H

// Drives a map through a sequence of operations and reports the first fault. After every
// operation it checks:
//  - results against std::map: found values, contains, size, extremes, the in-order contents,
//    and for a call that must fail, its exact text;
//  - that a failing call changed nothing (all four traversals equal before and after);
//  - getHeight against the real height of the shape, rebuilt from the pre-order sequence;
//  - where asked, the AVL invariant at every node;
//  - where a model of the map's rules is given, the same results, errors, size, height, root key
//    and pre-order entries (which fix the shape) as the model.
// Used by the randomized unit tests and by the fuzzers.

#include <algorithm>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "BST.h"
#include "mapReadings.h"

namespace differential {

// The texts with which a map's failing calls throw.
struct ErrorTexts {
    std::string insert, update, find, remove, getMax, getMin;
};

// Each map's texts, written out as its callers see them. A map missing here is a fault of the test,
// which says so rather than guess.
inline const std::map<std::string, ErrorTexts>& expectedTexts() {
    static const std::map<std::string, ErrorTexts> texts = {
        {"AVLTree",
         {"AVLTree::insertInSubtreecalled on key already in tree.",
          "Key not found in AVLTree::updateInSubtree.",
          "LinkedBS::findInSubtree called on an empty tree",
          "AVLTree::remove called on key not in tree.", "AVLTree::getMax called on an empty tree.",
          "AVLTree::getMin called on an empty tree."}},
        {"SplayTree",
         {"SplayTree::insertInSubtreecalled on key already in tree.",
          "SplayTree:update called on nonexistent node",
          "SplayTree:find called on nonexistent node",
          "SplayTree::remove called on key not in tree.",
          "SplayTree::getMax called on an empty tree.",
          "SplayTree::getMin called on an empty tree."}},
        {"SPLAVL",
         {"SPLAVL::insertInSubtreecalled on key already in tree.",
          "SPLAVL:update called on nonexistent node", "SPLAVL:find called on nonexistent node",
          "SPLAVL::remove called on key not in tree.", "SPLAVL::getMax called on an empty tree.",
          "SPLAVL::getMin called on an empty tree."}},
        {"BottomUpSplayTree",
         {"BottomUpSplayTree::insert called on key already in tree.",
          "BottomUpSplayTree::update called on key not in tree.",
          "BottomUpSplayTree::find called on key not in tree.",
          "BottomUpSplayTree::remove called on key not in tree.",
          "BottomUpSplayTree::getMax called on an empty tree.",
          "BottomUpSplayTree::getMin called on an empty tree."}},
        {"TopDownSplayTree",
         {"TopDownSplayTree::insert called on key already in tree.",
          "TopDownSplayTree::update called on key not in tree.",
          "TopDownSplayTree::find called on key not in tree.",
          "TopDownSplayTree::remove called on key not in tree.",
          "TopDownSplayTree::getMax called on an empty tree.",
          "TopDownSplayTree::getMin called on an empty tree."}},
        {"SemiSplayTree",
         {"SemiSplayTree::insert called on key already in tree.",
          "SemiSplayTree::update called on key not in tree.",
          "SemiSplayTree::find called on key not in tree.",
          "SemiSplayTree::remove called on key not in tree.",
          "SemiSplayTree::getMax called on an empty tree.",
          "SemiSplayTree::getMin called on an empty tree."}},
        {"IntermittentSplayTree",
         {"IntermittentSplayTree::insert called on key already in tree.",
          "IntermittentSplayTree::update called on key not in tree.",
          "IntermittentSplayTree::find called on key not in tree.",
          "IntermittentSplayTree::remove called on key not in tree.",
          "IntermittentSplayTree::getMax called on an empty tree.",
          "IntermittentSplayTree::getMin called on an empty tree."}},
        {"ConditionalSplayTree",
         {"ConditionalSplayTree::insert called on key already in tree.",
          "ConditionalSplayTree::update called on key not in tree.",
          "ConditionalSplayTree::find called on key not in tree.",
          "ConditionalSplayTree::remove called on key not in tree.",
          "ConditionalSplayTree::getMax called on an empty tree.",
          "ConditionalSplayTree::getMin called on an empty tree."}},
        {"RandomizedSplayTree",
         {"RandomizedSplayTree::insert called on key already in tree.",
          "RandomizedSplayTree::update called on key not in tree.",
          "RandomizedSplayTree::find called on key not in tree.",
          "RandomizedSplayTree::remove called on key not in tree.",
          "RandomizedSplayTree::getMax called on an empty tree.",
          "RandomizedSplayTree::getMin called on an empty tree."}},
    };
    return texts;
}

inline ErrorTexts textsOf(const std::string& className) {
    auto found = expectedTexts().find(className);
    if (found == expectedTexts().end())
        throw std::logic_error("differential: no expected error texts for " + className);
    return found->second;
}

struct Outcome {
    bool failed = false;
    std::string text;  // the error's text
    long result = 0;   // a found value, a key, or whether a key is present

    bool operator==(const Outcome& o) const {
        return failed == o.failed && text == o.text && result == o.result;
    }
};

template <typename Call>
Outcome outcomeOf(Call call) {
    Outcome outcome;
    try {
        outcome.result = call();
    } catch (const std::runtime_error& error) {
        outcome.failed = true;
        outcome.text = error.what();
    }
    return outcome;
}

inline Outcome failure(const std::string& text) {
    Outcome outcome;
    outcome.failed = true;
    outcome.text = text;
    return outcome;
}

inline Outcome success(long result = 0) {
    Outcome outcome;
    outcome.result = result;
    return outcome;
}

inline std::string describe(const Outcome& o) {
    if (o.failed) return "error \"" + o.text + "\"";
    return o.text.empty() ? "result " + std::to_string(o.result) : o.text;
}

enum Operation {
    Insert,
    Remove,
    Update,
    Find,
    Contains,
    Extremes,
    TryFind,
    InsertOrAssign,
    Bounds,
    OperationCount
};

inline const char* nameOf(int operation) {
    static const char* names[] = {"insert",   "remove",  "update",         "find",  "contains",
                                  "extremes", "tryFind", "insertOrAssign", "bounds"};
    return names[operation];
}

// Stands for "no model of the shape": only std::map and the shape's own facts are checked.
struct NoModel {};

// Map is a BST<int, int> implementation; Model is NoModel or offers the same operations (throwing
// the same texts), getHeight, getRootKey and preOrder.
template <typename Map, typename Model = NoModel>
class Runner {
public:
    static constexpr bool hasModel = !std::is_same_v<Model, NoModel>;

    Runner(Map& map, const std::string& className, Model* model = nullptr)
        : map(map), model(model), texts(textsOf(className)) {}

    // Whether every node must stay within the AVL limits.
    void requireAvlInvariant(bool required) { avlInvariant = required; }
    // Whether a call that fails by its own error (a key present or absent) may restructure, as the
    // top-down splay does before it knows: then only the entries must stay as they were.
    void allowErrorsToRestructure(bool allowed) { errorsRestructure = allowed; }

    // Applies one operation; returns "" or what went wrong.
    std::string step(int operation, int key, int value) {
        bool present = expected.count(key) > 0;
        // A call expected to fail must leave the map as it was. (One that fails unexpectedly shows
        // as a wrong outcome already.)
        bool mustFail =
            operation == Insert
                ? present
                : (operation == Remove || operation == Update || operation == Find) && !present;
        // These change nothing either: a miss of tryFind, and the bounds.
        bool mustKeep = mustFail || (operation == TryFind && !present) || operation == Bounds;
        if (mustKeep) before.read(map);
        Outcome got, want;
        switch (operation) {
            case Insert:
                got = outcomeOf([&] { return map.insert(key, value), 0L; });
                want = present ? failure(texts.insert) : success();
                if (!present) expected[key] = value;
                break;
            case Remove:
                got = outcomeOf([&] { return map.remove(key), 0L; });
                want = present ? success() : failure(texts.remove);
                expected.erase(key);
                break;
            case Update:
                got = outcomeOf([&] { return map.update(key, value), 0L; });
                want = present ? success() : failure(texts.update);
                if (present) expected[key] = value;
                break;
            case Find:
                got = outcomeOf([&] { return static_cast<long>(map.find(key)); });
                want = present ? success(expected[key]) : failure(texts.find);
                break;
            case Contains:
                got = outcomeOf([&] { return static_cast<long>(map.contains(key)); });
                want = success(present);
                break;
            case TryFind:
                got = outcomeOf([&] {
                    auto* value = map.tryFind(key);
                    return value != nullptr ? static_cast<long>(*value) : missing;
                });
                want = success(present ? expected[key] : missing);
                break;
            case InsertOrAssign:
                got = outcomeOf([&] { return static_cast<long>(map.insertOrAssign(key, value)); });
                want = success(!present);
                expected[key] = value;
                break;
            case Bounds:
                got = bounds(map, map.lowerBound(key), map.upperBound(key));
                want = bounds(expected, expected.lower_bound(key), expected.upper_bound(key));
                break;
            default:
                return checkExtremes();
        }
        if (!(got == want)) return differs(operation, key, value, got, want, "std::map");
        if constexpr (hasModel) {
            Outcome modelled = applyToModel(operation, key, value, present);
            if (!(got == modelled))
                return differs(operation, key, value, got, modelled, "the model");
        }
        if (mustKeep) {
            after.read(map);
            // A tryFind miss restructures where a failing call does: it searches as contains.
            bool restructures = errorsRestructure && (mustFail || operation == TryFind);
            bool unchanged = restructures ? after.inOrder == before.inOrder : after == before;
            if (!unchanged)
                return std::string(nameOf(operation)) +
                       (mustFail ? " failed but changed the map" : " changed the map");
        }
        return checkState();
    }

    // Everything the map shows against std::map, the shape's own facts and the model, after the
    // map's own check of its whole tree.
    std::string checkState() {
        std::string broken = map.verify();
        if (!broken.empty()) return "verify: " + broken;
        drainInto(map.getPreOrder(), preOrder);
        keys.clear();
        for (auto& entry : preOrder) keys.push_back(entry.first);
        ShapeFacts facts = shapes.read(keys);
        drainInto(map.getInOrder(), inOrder);
        std::ostringstream fault;
        std::string iterated = iterationFault();
        if (!iterated.empty()) return iterated;
        if (map.getSize() != static_cast<int>(expected.size()))
            fault << "size " << map.getSize() << ", expected " << expected.size();
        else if (!std::equal(inOrder.begin(), inOrder.end(), expected.begin(), expected.end(),
                             [](const std::pair<int, int>& a, const std::pair<const int, int>& b) {
                                 return a.first == b.first && a.second == b.second;
                             }))
            fault << "the in-order contents differ from std::map's";
        else if (map.getHeight() != facts.height)
            fault << "getHeight " << map.getHeight() << ", real height " << facts.height;
        else if (avlInvariant && !facts.avlBalanced)
            fault << "a node is out of the AVL balance limits";
        if constexpr (hasModel) {
            if (fault.str().empty()) {
                if (preOrder != model->preOrder())
                    fault << "the pre-order entries (the shape) differ from the model's";
                else if (map.getHeight() != model->getHeight())
                    fault << "height " << map.getHeight() << ", expected " << model->getHeight();
                else if (map.getSize() > 0 && map.getRootKey() != model->getRootKey())
                    fault << "root " << map.getRootKey() << ", expected " << model->getRootKey();
            }
        }
        return fault.str();
    }

private:
    Map& map;
    Model* model;
    ErrorTexts texts;
    std::map<int, int> expected;
    bool avlInvariant = false;
    bool errorsRestructure = false;
    // Working storage of the checks, kept between steps.
    Traversals<int, int> before, after;
    std::vector<std::pair<int, int>> preOrder, inOrder, extremesBefore;
    std::vector<int> keys;
    ShapeReader shapes;

    Outcome applyToModel(int operation, int key, int value, bool present) {
        if constexpr (hasModel) {
            switch (operation) {
                case Insert:
                    return outcomeOf([&] { return model->insert(key, value), 0L; });
                case Remove:
                    return outcomeOf([&] { return model->remove(key), 0L; });
                case Update:
                    return outcomeOf([&] { return model->update(key, value), 0L; });
                case Find:
                    return outcomeOf([&] { return static_cast<long>(model->find(key)); });
                case TryFind: {  // a hit as find, a miss as a failed find
                    Outcome found = outcomeOf([&] { return static_cast<long>(model->find(key)); });
                    return found.failed ? success(missing) : found;
                }
                case InsertOrAssign: {  // update for a present key, else insert
                    Outcome done = outcomeOf([&] {
                        return present ? model->update(key, value) : model->insert(key, value), 0L;
                    });
                    return done.failed ? done : success(!present);
                }
                case Bounds:
                    return bounds(expected, expected.lower_bound(key), expected.upper_bound(key));
                default:
                    return outcomeOf([&] { return static_cast<long>(model->contains(key)); });
            }
        }
        return Outcome();
    }

    // What tryFind gives for a key not in the map.
    static constexpr long missing = -1000000007L;

    // The entries at a lower and an upper bound, as a text: "lower k=v, upper k=v" ("end").
    template <typename Container, typename Iterator>
    static Outcome bounds(const Container& container, Iterator lower, Iterator upper) {
        auto describeAt = [&](Iterator it) {
            if (it == container.end()) return std::string("end");
            std::pair<int, int> entry = *it;
            return std::to_string(entry.first) + "=" + std::to_string(entry.second);
        };
        Outcome outcome;
        outcome.text = "lower " + describeAt(lower) + ", upper " + describeAt(upper);
        return outcome;
    }

    // Iterating forward and backward visits std::map's entries in order, and changes nothing.
    std::string iterationFault() {
        std::vector<std::pair<int, int>> forward, backward;
        for (auto it = map.begin(); it != map.end(); ++it) forward.push_back(*it);
        for (auto it = map.end(); it != map.begin();) backward.push_back(*--it);
        std::reverse(backward.begin(), backward.end());
        std::vector<std::pair<int, int>> wanted(expected.begin(), expected.end());
        if (forward != wanted) return "iterating forward differs from std::map's entries";
        if (backward != wanted) return "iterating backward differs from std::map's entries";
        return {};
    }

    static std::string differs(int operation, int key, int value, const Outcome& got,
                               const Outcome& want, const char* source) {
        std::ostringstream text;
        text << nameOf(operation) << "(" << key << ", " << value << ") gave " << describe(got)
             << ", " << source << " expects " << describe(want);
        return text.str();
    }

    std::string checkExtremes() {
        drainInto(map.getPreOrder(), extremesBefore);
        Outcome max = outcomeOf([&] { return static_cast<long>(map.getMax()); });
        Outcome min = outcomeOf([&] { return static_cast<long>(map.getMin()); });
        bool empty = expected.empty();
        Outcome wantMax = empty ? failure(texts.getMax) : success(expected.rbegin()->first);
        Outcome wantMin = empty ? failure(texts.getMin) : success(expected.begin()->first);
        if (!(max == wantMax) || !(min == wantMin))
            return "getMax and getMin gave " + describe(max) + " and " + describe(min);
        drainInto(map.getPreOrder(), preOrder);
        if (preOrder != extremesBefore) return "getMax or getMin changed the shape";
        return checkState();
    }
};

}  // namespace differential

#endif
