// A seeded random run of a few thousand calls across the whole interface, on each facade and on
// std::map or std::set side by side: every result agrees, and so do the full contents after each
// call. The keys come from a small range, so that calls meet present and missing keys alike.

#include <iterator>
#include <map>
#include <random>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "conformance.h"

namespace conformance {
namespace {

// Keys run from 0 to 299, never negative, which is what lets at() use -1 for end(). With 4000
// calls, each key comes up about 13 times on average, so a call often meets a key that an earlier
// one inserted or erased.
constexpr int keyRange = 300;
// Spread over the 24 kinds of the map test this gives each kind about 167 calls; over the 14 kinds
// of the set test, about 286.
constexpr int calls = 4000;

template <class F>
class Differential : public ::testing::Test {};
// The list starts with std itself, so the script also runs std against std, which shows that its
// expectations hold for the reference.
TYPED_TEST_SUITE(Differential, Facades, FacadeNames);

// The key an iterator stands at, or -1 for end().
template <class Container, class Iterator>
int at(const Container& c, Iterator it) {
    // Tested before any dereference, since end() has no element. Reducing a position to its key
    // makes iterators of unrelated container types comparable.
    if (it == c.end()) return -1;
    // A set's element is its key, a map's is a pair. The branch not taken must be discarded at
    // compile time, as it would not compile for the other kind of container.
    if constexpr (std::is_same_v<typename Container::key_type, typename Container::value_type>) {
        return *it;
    } else {
        return it->first;
    }
}

// Takes size, forward walk and backward walk separately, because a tree can have sound successor
// links and broken predecessor links, or a stale count. The four-iterator std::equal also fails on
// a difference in length. The function returns void because the ASSERT macros need it.
template <class Tested, class Model>
void expectSame(const Tested& tested, const Model& model) {
    ASSERT_EQ(tested.size(), model.size());
    ASSERT_TRUE(std::equal(tested.begin(), tested.end(), model.begin(), model.end()));
    ASSERT_TRUE(std::equal(tested.rbegin(), tested.rend(), model.rbegin(), model.rend()));
}

// Each round draws a key, a value and a kind of call, makes that call on both maps, compares what
// it returns, and then compares the full contents. A second pair of maps takes part in the node,
// merge, swap and assignment calls.
TYPED_TEST(Differential, MapAgreesWithStdMap) {
    using Map = typename TypeParam::template map<int, int>;
    using Model = std::map<int, int>;
    // A fixed seed makes a failure repeatable. The standard fixes the output of mt19937, and
    // taking remainders avoids the distributions, whose results differ between standard libraries.
    std::mt19937 random(20270102);
    auto key = [&] { return static_cast<int>(random() % keyRange); };
    Map tested, testedOther;
    Model model, modelOther;
    for (int call = 0; call < calls; ++call) {
        // Key, value and kind are drawn in this order on every round, before the switch; a case
        // that needs more randomness draws it once and applies it to both maps.
        const int k = key(), v = static_cast<int>(random() % 1000);
        const unsigned kind = random() % 24;
        // Adds the round, kind and key to any failure message below, enough to find the call that
        // diverged.
        SCOPED_TRACE(testing::Message() << "call " << call << ", kind " << kind << ", key " << k);
        const Map& constTested = tested;
        switch (kind) {
            case 0: {
                // For a present key both must report false and point at the element already there,
                // with its old value kept.
                auto [it, inserted] = tested.insert({k, v});
                auto [mit, minserted] = model.insert({k, v});
                ASSERT_EQ(inserted, minserted);
                ASSERT_EQ(at(tested, it), at(model, mit));
                break;
            }
            case 1: {  // a hint that is right, the start, or the end
                // Drawn once for both maps. A hint may change the cost of an insertion but not its
                // outcome, so the wrong hints must end at the same key as the right one.
                const unsigned where = random() % 3;
                auto hint = where == 0   ? tested.lower_bound(k)
                            : where == 1 ? tested.begin()
                                         : tested.end();
                auto mhint = where == 0   ? model.lower_bound(k)
                             : where == 1 ? model.begin()
                                          : model.end();
                ASSERT_EQ(at(tested, tested.insert(hint, {k, v})),
                          at(model, model.insert(mhint, {k, v})));
                break;
            }
            case 2:
                ASSERT_EQ(tested.emplace(k, v).second, model.emplace(k, v).second);
                break;
            case 3:
                ASSERT_EQ(tested.try_emplace(k, v).second, model.try_emplace(k, v).second);
                break;
            case 4:
                // The flag only says whether the key was new; that a present key got the new value
                // is checked by the comparison after the switch.
                ASSERT_EQ(tested.insert_or_assign(k, v).second,
                          model.insert_or_assign(k, v).second);
                break;
            case 5:
                // A missing key starts at 0, so the result is v; a present one accumulates. Even
                // if every call added the largest value, the sum would be 4000 * 999 = 3,996,000,
                // well within int.
                ASSERT_EQ(tested[k] += v, model[k] += v);
                break;
            case 6: {
                // The model decides which outcome to expect: a value, or std::out_of_range with
                // the map left as it was.
                const bool present = model.count(k) == 1;
                if (present) {
                    ASSERT_EQ(tested.at(k), model.at(k));
                } else {
                    ASSERT_THROW(tested.at(k), std::out_of_range);
                }
                break;
            }
            case 7:
            case 8:
                ASSERT_EQ(tested.erase(k), model.erase(k));
                break;
            case 9: {
                auto it = tested.find(k);
                auto mit = model.find(k);
                ASSERT_EQ(at(tested, it), at(model, mit));
                // The positions were just found equal, so a key present in the model is present in
                // the tested map too and the iterator may be erased. The result is the next key,
                // or -1 after the last.
                if (mit != model.end()) {
                    ASSERT_EQ(at(tested, tested.erase(it)), at(model, model.erase(mit)));
                }
                break;
            }
            case 10: {  // a short range
                // The range is half-open and spans up to 7 keys: k = 10 and last = 13 removes 10,
                // 11 and 12. A draw of 0 gives an empty range, which must remove nothing, and a
                // last beyond 299 runs to end().
                const int last = k + static_cast<int>(random() % 8);
                ASSERT_EQ(at(tested, tested.erase(tested.lower_bound(k), tested.lower_bound(last))),
                          at(model, model.erase(model.lower_bound(k), model.lower_bound(last))));
                break;
            }
            case 11: {
                auto it = tested.find(k);
                ASSERT_EQ(at(tested, it), at(model, model.find(k)));
                if (it != tested.end()) {
                    // Reached only when both found the key, so model.at cannot throw here.
                    ASSERT_EQ(it->second, model.at(k));
                }
                break;
            }
            case 12:
                ASSERT_EQ(tested.count(k), model.count(k));
                break;
            case 13:
                ASSERT_EQ(at(tested, tested.lower_bound(k)), at(model, model.lower_bound(k)));
                ASSERT_EQ(at(tested, tested.upper_bound(k)), at(model, model.upper_bound(k)));
                break;
            case 14: {
                auto [first, last] = tested.equal_range(k);
                auto [mfirst, mlast] = model.equal_range(k);
                ASSERT_EQ(at(tested, first), at(model, mfirst));
                ASSERT_EQ(at(tested, last), at(model, mlast));
                break;
            }
            case 15:  // the const lookups
                // Goes through the const overloads, which return const_iterators and may be a
                // separate path from the lookups above.
                ASSERT_EQ(at(tested, constTested.find(k)), at(model, model.find(k)));
                ASSERT_EQ(at(tested, constTested.lower_bound(k)), at(model, model.lower_bound(k)));
                ASSERT_EQ(at(tested, constTested.upper_bound(k)), at(model, model.upper_bound(k)));
                ASSERT_EQ(constTested.count(k), model.count(k));
                break;
            case 16: {  // a node moves to the other map
                // A missing key yields an empty handle and changes nothing.
                auto node = tested.extract(k);
                auto mnode = model.extract(k);
                ASSERT_EQ(node.empty(), mnode.empty());
                if (!mnode.empty()) {
                    ASSERT_EQ(node.mapped(), mnode.mapped());
                    // If the other map already has the key, inserted is false and the node comes
                    // back inside the returned temporary, which then destroys it. The element is
                    // gone from both maps of that side, equally for tested and model.
                    ASSERT_EQ(testedOther.insert(std::move(node)).inserted,
                              modelOther.insert(std::move(mnode)).inserted);
                }
                break;
            }
            case 17:
                ASSERT_EQ(at(tested, tested.emplace_hint(tested.lower_bound(k), k, v)),
                          at(model, model.emplace_hint(model.lower_bound(k), k, v)));
                break;
            case 18:
#if __cplusplus >= 202002L
                ASSERT_EQ(tested.contains(k), model.contains(k));
#endif
                // end() is the right hint only when k is greater than every key; otherwise the map
                // has to find the place itself.
                ASSERT_EQ(at(tested, tested.try_emplace(tested.end(), k, v)),
                          at(model, model.try_emplace(model.end(), k, v)));
                break;
            case 19:
                // Merging on one draw in eight, about 21 times a run, gives the second map time to
                // collect nodes in between. The keys that both maps hold stay behind in it, so it
                // is compared here as well.
                if (random() % 8 == 0) {
                    tested.merge(testedOther);
                    model.merge(modelOther);
                    expectSame(testedOther, modelOther);
                }
                break;
            case 20:
                // Afterwards the comparison below sees what the second maps had gathered.
                if (random() % 8 == 0) {
                    tested.swap(testedOther);
                    model.swap(modelOther);
                }
                break;
            case 21:
                if (random() % 16 == 0) {
                    // Copy construction, move assignment and copy assignment in one round. The
                    // trip through copy must leave tested unchanged, so the model only has to
                    // mirror the last assignment.
                    Map copy(tested);
                    tested = std::move(copy);
                    testedOther = tested;
                    modelOther = model;
                }
                break;
            case 22:
                // Kept rare, about 5 times in a run, so that the map can grow between clears.
                if (random() % 32 == 0) {
                    tested.clear();
                    model.clear();
                }
                break;
            // Kind 23, the one value without a case label, with a hint that is right only for a
            // key at the front.
            default:
                ASSERT_EQ(at(tested, tested.insert_or_assign(tested.begin(), k, v)),
                          at(model, model.insert_or_assign(model.begin(), k, v)));
                break;
        }
        // Comparing after every call ties a divergence to the call that caused it, instead of to a
        // later one that trips over it.
        expectSame(tested, model);
    }
    // The second maps are otherwise compared only at merges, so whatever later rounds put into
    // them is checked here.
    expectSame(testedOther, modelOther);
}

// The same scheme as the map test, with the calls that a set offers and some of them in another
// form: hinted node insertion, the free swap, and a range erase that includes its last key.
TYPED_TEST(Differential, SetAgreesWithStdSet) {
    using Set = typename TypeParam::template set<int>;
    using Model = std::set<int>;
    std::mt19937 random(20270103);
    Set tested, testedOther;
    Model model, modelOther;
    for (int call = 0; call < calls; ++call) {
        const int k = static_cast<int>(random() % keyRange);
        const unsigned kind = random() % 14;
        SCOPED_TRACE(testing::Message() << "call " << call << ", kind " << kind << ", key " << k);
        switch (kind) {
            // Two of the 14 kinds insert plainly.
            case 0:
            case 1: {
                auto [it, inserted] = tested.insert(k);
                auto [mit, minserted] = model.insert(k);
                ASSERT_EQ(inserted, minserted);
                ASSERT_EQ(at(tested, it), at(model, mit));
                break;
            }
            case 2:
                // For a missing key upper_bound is exactly where it belongs; for a present one it
                // is the position just after, and the call must return the existing element.
                ASSERT_EQ(at(tested, tested.insert(tested.upper_bound(k), k)),
                          at(model, model.insert(model.upper_bound(k), k)));
                break;
            case 3:
                ASSERT_EQ(tested.emplace(k).second, model.emplace(k).second);
                break;
            case 4:
                ASSERT_EQ(tested.erase(k), model.erase(k));
                break;
            case 5: {
                auto it = tested.find(k);
                auto mit = model.find(k);
                ASSERT_EQ(at(tested, it), at(model, mit));
                if (mit != model.end()) {
                    ASSERT_EQ(at(tested, tested.erase(it)), at(model, model.erase(mit)));
                }
                break;
            }
            case 6: {
                const int last = k + static_cast<int>(random() % 8);
                // Ends at upper_bound, so last itself goes too: k = 10 and last = 12 removes 10,
                // 11 and 12, and last equal to k still removes k if present.
                ASSERT_EQ(at(tested, tested.erase(tested.lower_bound(k), tested.upper_bound(last))),
                          at(model, model.erase(model.lower_bound(k), model.upper_bound(last))));
                break;
            }
            case 7:
                ASSERT_EQ(tested.count(k), model.count(k));
                ASSERT_EQ(at(tested, tested.find(k)), at(model, model.find(k)));
                break;
            case 8:
                ASSERT_EQ(at(tested, tested.lower_bound(k)), at(model, model.lower_bound(k)));
                ASSERT_EQ(at(tested, tested.upper_bound(k)), at(model, model.upper_bound(k)));
                break;
            case 9: {
                // std::as_const selects the const overload on the tested set.
                auto [first, last] = std::as_const(tested).equal_range(k);
                auto [mfirst, mlast] = model.equal_range(k);
                ASSERT_EQ(at(tested, first), at(model, mfirst));
                ASSERT_EQ(at(tested, last), at(model, mlast));
                break;
            }
            case 10: {
                auto node = tested.extract(k);
                auto mnode = model.extract(k);
                ASSERT_EQ(node.empty(), mnode.empty());
                if (!mnode.empty()) {
                    // The hinted form returns an iterator rather than a result struct. If the key
                    // is already there, the iterator points at it and the node stays in its
                    // handle, to be freed at the end of this block.
                    ASSERT_EQ(
                        at(testedOther, testedOther.insert(testedOther.end(), std::move(node))),
                        at(modelOther, modelOther.insert(modelOther.end(), std::move(mnode))));
                }
                break;
            }
            case 11:
                if (random() % 8 == 0) {
                    tested.merge(testedOther);
                    model.merge(modelOther);
                }
                break;
            case 12:
                if (random() % 8 == 0) {
                    // Unqualified, so that argument-dependent lookup finds the free function of
                    // each container type; the map test uses the member.
                    swap(tested, testedOther);
                    swap(model, modelOther);
                }
                break;
            default:
                ASSERT_EQ(at(tested, tested.emplace_hint(tested.begin(), k)),
                          at(model, model.emplace_hint(model.begin(), k)));
                break;
        }
        expectSame(tested, model);
    }
    expectSame(testedOther, modelOther);
}

}  // namespace
}  // namespace conformance
