// The standard-interface maps and sets as this library makes them: the shapes and results of the
// library's own maps for the same calls, iterators that survive restructuring, parent links and
// heights kept through every operation, and what a rule's settings and a stateful comparator do.
// (Conformance to std::map's and std::set's requirements is tests/conformance/.)

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standard/standardFacades.h"

using namespace standardFacades;

template <typename K>
class StandardFacades : public testing::Test {};
TYPED_TEST_SUITE(StandardFacades, Kinds);

// The library's map and the facade of its rule, given the same calls, end in the same shape after
// each one and answer alike; the facade's whole tree holds after each call.
TYPED_TEST(StandardFacades, TakeTheShapesOfTheirRulesMapForTheSameCalls) {
    typename TypeParam::template Map<int, int> facade;
    typename TypeParam::template Native<int, int> native;
    std::set<int> keys;  // what both hold, known without a lookup that would restructure either
    std::mt19937 random(7);
    std::uniform_int_distribution<int> key(0, 400);
    for (int call = 0; call < 6000; ++call) {
        int k = key(random);
        bool present = keys.count(k) == 1;
        switch (random() % 6) {
        case 0:
            if (!present) {
                native.insert(k, call);
                ASSERT_TRUE(facade.insert({k, call}).second);
                keys.insert(k);
            }
            break;
        case 1:
            ASSERT_EQ(facade.count(k), native.contains(k) ? 1u : 0u);
            break;
        case 2: {
            int* value = native.tryFind(k);
            auto found = facade.find(k);
            ASSERT_EQ(found != facade.end(), value != nullptr);
            if (value != nullptr) {
                ASSERT_EQ(found->second, *value);
            }
            break;
        }
        case 3:
            // The library's remove of a key absent throws, having done what its rule does then.
            try {
                native.remove(k);
            } catch (const std::runtime_error&) {
            }
            keys.erase(k);
            ASSERT_EQ(facade.erase(k), present ? 1u : 0u);
            break;
        case 4:
            if (present) {
                native.update(k, -call);
                ASSERT_FALSE(facade.insert_or_assign(k, -call).second);
            }
            break;
        default:
            if (!present) {
                native.insert(k, call);
                ASSERT_TRUE(facade.try_emplace(k, call).second);
                keys.insert(k);
            }
            break;
        }
        ASSERT_EQ(facade.verify(), "") << "after call " << call;
        std::vector<int> nativeShape;
        Queue<Pair<int, int>>* order = native.getPreOrder();
        while (!order->isEmpty()) nativeShape.push_back(order->dequeue().first);
        delete order;
        ASSERT_EQ(preOrderKeys(facade), nativeShape) << "after call " << call;
    }
}

// Against std::map and std::set: every result and the contents, through the calls that restructure
// and those that do not, with the whole tree checked after each.
TYPED_TEST(StandardFacades, AnswerAsTheStandardContainersDo) {
    typename TypeParam::template Map<int, int> map;
    typename TypeParam::template Set<int> set;
    std::map<int, int> expectedMap;
    std::set<int> expectedSet;
    std::mt19937 random(11);
    std::uniform_int_distribution<int> key(0, 300);
    for (int call = 0; call < 4000; ++call) {
        int k = key(random);
        switch (random() % 8) {
        case 0:
            ASSERT_EQ(map.emplace(k, call).second, expectedMap.emplace(k, call).second);
            ASSERT_EQ(set.insert(k).second, expectedSet.insert(k).second);
            break;
        case 1:
            ASSERT_EQ(map.erase(k), expectedMap.erase(k));
            ASSERT_EQ(set.erase(k), expectedSet.erase(k));
            break;
        case 2: {
            auto bound = map.lower_bound(k);
            auto expected = expectedMap.lower_bound(k);
            ASSERT_EQ(bound == map.end(), expected == expectedMap.end());
            if (expected != expectedMap.end()) {
                ASSERT_EQ(*bound, *expected);
            }
            auto setBound = set.upper_bound(k);
            auto setExpected = expectedSet.upper_bound(k);
            ASSERT_EQ(setBound == set.end(), setExpected == expectedSet.end());
            if (setExpected != expectedSet.end()) {
                ASSERT_EQ(*setBound, *setExpected);
            }
            break;
        }
        case 3: {
            auto range = map.equal_range(k);
            ASSERT_EQ(std::distance(range.first, range.second), expectedMap.count(k) ? 1 : 0);
            break;
        }
        case 4:
            map[k] += 1;
            expectedMap[k] += 1;
            break;
        case 5:
            if (!expectedMap.empty()) {
                // Erasure by iterator, at the entry after a key.
                auto at = map.upper_bound(k);
                auto expectedAt = expectedMap.upper_bound(k);
                if (expectedAt != expectedMap.end()) {
                    auto next = map.erase(at);
                    auto expectedNext = expectedMap.erase(expectedAt);
                    ASSERT_EQ(next == map.end(), expectedNext == expectedMap.end());
                    if (expectedNext != expectedMap.end()) {
                        ASSERT_EQ(*next, *expectedNext);
                    }
                }
            }
            break;
        case 6: {
            const auto& constant = map;
            auto found = constant.find(k);
            ASSERT_EQ(found != constant.end(), expectedMap.count(k) == 1);
            break;
        }
        default: {
            auto handle = set.extract(k);
            auto expectedHandle = expectedSet.extract(k);
            ASSERT_EQ(handle.empty(), expectedHandle.empty());
            if (!handle.empty() && k % 2 == 0) {
                handle.value() = k + 1000;
                expectedHandle.value() = k + 1000;
                ASSERT_EQ(set.insert(std::move(handle)).inserted,
                          expectedSet.insert(std::move(expectedHandle)).inserted);
            }
            break;
        }
        }
        ASSERT_EQ(map.verify(), "");
        ASSERT_EQ(set.verify(), "");
    }
    using Entries = std::vector<std::pair<const int, int>>;
    ASSERT_EQ(Entries(map.begin(), map.end()), Entries(expectedMap.begin(), expectedMap.end()));
    ASSERT_EQ(std::vector<int>(set.rbegin(), set.rend()),
              std::vector<int>(expectedSet.rbegin(), expectedSet.rend()));
}

// Iterators and references taken before lookups that restructure, insertions and erasures of
// other entries still reach their entries, and step through the whole container in order.
TYPED_TEST(StandardFacades, IteratorsAndReferencesSurviveRestructuring) {
    typename TypeParam::template Map<int, std::string> map;
    for (int k = 0; k < 200; ++k) map.emplace(k * 2, std::to_string(k * 2));
    std::vector<typename decltype(map)::iterator> held;
    std::vector<const std::string*> references;
    for (int k = 0; k < 400; k += 14) {
        held.push_back(map.find(k));
        references.push_back(&map.find(k)->second);
    }
    std::mt19937 random(3);
    for (int call = 0; call < 2000; ++call) {
        int k = static_cast<int>(random() % 500);
        switch (call % 4) {
        case 0:
            map.find(k);
            break;
        case 1:
            map.count(k);
            map.lower_bound(k);
            break;
        case 2:
            if (k % 14 != 0) map.emplace(k, std::to_string(k));
            break;
        default:
            if (k % 14 != 0) map.erase(k);
            break;
        }
    }
    ASSERT_EQ(map.verify(), "");
    for (std::size_t i = 0; i < held.size(); ++i) {
        int k = static_cast<int>(i) * 14;
        ASSERT_EQ(held[i]->first, k);
        ASSERT_EQ(*references[i], std::to_string(k));
        // From a held iterator, both ways, to each end.
        ASSERT_EQ(std::distance(held[i], map.end()),
                  std::distance(map.lower_bound(k), map.end()));
        ASSERT_EQ(std::distance(map.begin(), held[i]), std::distance(map.begin(), map.find(k)));
    }
    ASSERT_TRUE(std::is_sorted(map.begin(), map.end(),
                               [](const auto& a, const auto& b) { return a.first < b.first; }));
}

// A tree as deep as it has entries (ascending insertions leave the move-to-root and the other
// splaying trees one path) is iterated, copied, searched and destroyed without deep recursion.
TYPED_TEST(StandardFacades, OnePathTreesAreWalkedCopiedAndFreed) {
    typename TypeParam::template Set<int> set;
    const int entries = 100000;
    for (int k = 0; k < entries; ++k) set.insert(set.end(), k);
    auto copy = set;
    ASSERT_EQ(copy.size(), static_cast<std::size_t>(entries));
    ASSERT_TRUE(std::equal(set.begin(), set.end(), copy.begin()));
    ASSERT_EQ(*copy.find(0), 0);
    ASSERT_EQ(std::distance(copy.rbegin(), copy.rend()), entries);
    copy.erase(copy.begin());
    ASSERT_EQ(copy.verify(), "");
}

// Node handles and merge carry nodes between maps of other comparators, and of other rules.
TYPED_TEST(StandardFacades, NodesMoveBetweenComparatorsAndRules) {
    typename TypeParam::template Map<int, std::string> target{{1, "one"}, {3, "three"}};
    typename TypeParam::template Map<int, std::string, std::greater<int>> descending{
        {2, "two"}, {3, "drei"}, {4, "four"}};
    const std::string* four = &descending.find(4)->second;
    target.merge(descending);
    EXPECT_EQ(&target.find(4)->second, four);  // relinked, not copied
    EXPECT_EQ(std::vector<int>({3}), std::vector<int>({descending.begin()->first}));
    twinscan::avl_map<int, std::string> balanced{{5, "five"}};
    twinscan::top_down_splay_map<int, std::string> splayed{{6, "six"}, {5, "fünf"}};
    balanced.merge(splayed);
    target.merge(balanced);
    std::vector<int> keys;
    for (const auto& [k, v] : target) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(target.at(5), "five");
    EXPECT_EQ(splayed.size(), 1u);
    EXPECT_EQ(target.verify(), "");
    auto handle = target.extract(2);
    typename TypeParam::template Map<int, std::string, std::greater<int>> other;
    EXPECT_TRUE(other.insert(std::move(handle)).inserted);
    EXPECT_EQ(other.at(2), "two");
}

// A comparator with state of its own orders by its state, and key_comp() returns it; a function
// pointer orders as it says.
TYPED_TEST(StandardFacades, StatefulComparatorsOrderByTheirState) {
    struct ByDirection {
        bool descending;
        bool operator()(int a, int b) const { return descending ? b < a : a < b; }
    };
    typename TypeParam::template Map<int, int, ByDirection> down(ByDirection{true});
    typename TypeParam::template Map<int, int, ByDirection> up(ByDirection{false});
    for (int k : {3, 1, 2, 5, 4}) {
        down[k] = k;
        up[k] = k;
    }
    std::vector<int> downKeys, upKeys;
    for (auto& entry : down) downKeys.push_back(entry.first);
    for (auto& entry : up) upKeys.push_back(entry.first);
    EXPECT_EQ(downKeys, (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_EQ(upKeys, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(down.key_comp().descending);
    down.swap(up);
    EXPECT_EQ(down.begin()->first, 1);
    EXPECT_EQ(down.verify(), "");
    bool (*byLength)(const std::string&, const std::string&) =
        [](const std::string& a, const std::string& b) { return a.size() < b.size(); };
    typename TypeParam::template Set<std::string, decltype(byLength)> words(byLength);
    for (const char* word : {"three", "a", "to", "four"}) words.insert(word);
    EXPECT_EQ(std::vector<std::string>(words.begin(), words.end()),
              (std::vector<std::string>{"a", "to", "four", "three"}));
}

// Heterogeneous lookups with a transparent comparator take a view of a text key without a copy.
TYPED_TEST(StandardFacades, TransparentLookupsTakeOtherKeyTypes) {
    typename TypeParam::template Map<std::string, int, std::less<>> map{{"alpha", 1}, {"beta", 2}};
    std::string_view beta = "beta";
    EXPECT_EQ(map.find(beta)->second, 2);
    EXPECT_EQ(map.count(std::string_view("gamma")), 0u);
    EXPECT_EQ(map.lower_bound(std::string_view("b"))->first, "beta");
    const auto& constant = map;
    EXPECT_EQ(constant.at(std::string_view("alpha")), 1);
}

// The rules with settings take them without a change of type; the others have none.
TEST(StandardFacadeSettings, RulesTakeTheirSettingsWithoutAChangeOfType) {
    twinscan::intermittent_splay_map<int, int> every4(twinscan::intermittent_tuning{4});
    EXPECT_EQ(every4.tuning().interval, 4);
    every4.retune({1});
    EXPECT_EQ(every4.tuning().interval, 1);
    EXPECT_THROW(every4.retune({0}), std::runtime_error);
    EXPECT_EQ(every4.tuning().interval, 1);

    twinscan::splavl_set<int> hybrid;
    EXPECT_EQ(hybrid.tuning().max_count, 1);
    hybrid.retune({51, 40});
    EXPECT_EQ(hybrid.tuning().max_ratio, 40);

    twinscan::randomized_splay_map<int, int> never(twinscan::randomized_tuning{0.0, 1});
    twinscan::conditional_splay_map<int, int> deep(twinscan::conditional_tuning{1000});
    for (int k = 0; k < 100; ++k) {
        never[k] = k;
        deep[k] = k;
    }
    // Neither splays: ascending insertions leave a path to the right, the smallest key on top.
    EXPECT_EQ(keyOf(never.shape_root()), 0);
    EXPECT_EQ(keyOf(deep.shape_root()), 0);
}
