// Exception safety as std::map and std::set promise it: a single-element insertion that throws
// (from the comparator, a copy of the key or value, or the allocator) has no effect; a lookup or
// erasure whose comparator throws leaves the container as it was, even where lookups restructure;
// the operations on many elements leave a valid container and leak nothing. Every failure is
// tried at every step of the call.

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "conformance.h"
#include "faults.h"

namespace conformance {
namespace {

using faults::failAtEveryStep;
using faults::FaultyAllocator;
using faults::FragileKey;
using faults::FragileLess;
using faults::FragileValue;

// What a container holds, read without a step: numbers, element addresses, and the objects and
// blocks alive in the whole program.
struct State {
    // Key and mapped number of each element in iteration order; for a set the second number is 0.
    std::vector<std::pair<int, int>> numbers;
    // Catches an element that was rebuilt or replaced by an equal one, which the numbers alone
    // would not show.
    std::vector<const void*> addresses;
    // Copies of the program-wide counters, so a leak shows up even when the container itself looks
    // unchanged. Two states can therefore be equal only if nothing else counted was created or
    // destroyed in between.
    long objects, blocks;
    bool operator==(const State& o) const {
        return std::tie(numbers, addresses, objects, blocks) ==
               std::tie(o.numbers, o.addresses, o.objects, o.blocks);
    }
};
// Leaves the addresses out: two states that print alike but compare unequal differ in where their
// elements live.
std::ostream& operator<<(std::ostream& out, const State& state) {
    return out << testing::PrintToString(state.numbers) << ", " << state.objects << " objects, "
               << state.blocks << " blocks";
}

// Chosen over the template for a set's element, because a non-template overload wins when both
// match exactly; a map's pair falls to the template.
int numberOf(const FragileKey& key) {
    return key.n;
}
template <class Value>
int numberOf(const Value& entry) {
    return entry.first.n;
}
// A set has no mapped value, so a constant lets both kinds of container share State.
int mappedOf(const FragileKey&) {
    return 0;
}
template <class Value>
int mappedOf(const Value& entry) {
    return entry.second.n;
}

template <class Container>
State stateOf(const Container& c) {
    State state{{}, {}, faults::liveObjects, faults::liveBlocks};
    // The reference matters: with a copy, the address recorded would be that of the loop variable,
    // not of the element.
    for (const auto& element : c) {
        state.numbers.emplace_back(numberOf(element), mappedOf(element));
        state.addresses.push_back(&element);
    }
    return state;
}

// The container is whole: its keys rise strictly forward, fall backward, and number size().
template <class Container>
void expectWhole(const Container& c) {
    std::vector<int> forward, backward;
    for (auto it = c.begin(); it != c.end(); ++it) forward.push_back(numberOf(*it));
    // Steps back before reading, since end() has no element, and stops once begin() has been read.
    // An empty container gives no keys.
    for (auto it = c.end(); it != c.begin();) backward.push_back(numberOf(*--it));
    EXPECT_EQ(forward.size(), c.size());
    // With greater_equal, adjacent_find stops at the first neighbours that do not strictly rise,
    // so a duplicate counts as a fault as much as a descent: 10, 20, 20 is caught at the first 20.
    EXPECT_TRUE(std::adjacent_find(forward.begin(), forward.end(), std::greater_equal<>()) ==
                forward.end())
        << testing::PrintToString(forward);
    EXPECT_EQ(std::vector<int>(backward.rbegin(), backward.rend()), forward);
}

template <class F>
class ExceptionSafety : public ::testing::Test {
protected:
    using Map =
        typename F::template map<FragileKey, FragileValue, FragileLess,
                                 FaultyAllocator<std::pair<const FragileKey, FragileValue>>>;
    using Set = typename F::template set<FragileKey, FragileLess, FaultyAllocator<FragileKey>>;
    // Keys 0, 10, ... 190, each mapped to its key + 1.
    static Map twentyEntries() {
        Map map;
        for (int k = 0; k < 200; k += 10) map.emplace(k, k + 1);
        return map;
    }
    static Set twentyKeys() {
        Set set;
        for (int k = 0; k < 200; k += 10) set.emplace(k);
        return set;
    }
    // Runs call on c, failing it at every step in turn: after each failure, c is as it was.
    template <class Container, class Call, class Extra>
    static void expectNoEffectOnFailure(const char* name, Container& c, Call call, Extra extra) {
        SCOPED_TRACE(name);
        // Taken once, before the first attempt: a failed attempt must bring the container back to
        // this state, so every later attempt starts from it too.
        const State before = stateOf(c);
        // The check runs after each failure, not after the final attempt that completes, since an
        // insertion or erasure that succeeds does change the container.
        const long failures = failAtEveryStep([&] { call(c); },
                                              [&] {
                                                  EXPECT_EQ(stateOf(c), before);
                                                  expectWhole(c);
                                                  // For what the container's state does not cover,
                                                  // such as the node handle that an insertion was
                                                  // given.
                                                  extra();
                                              });
        // Without this, a call that never reached a failing step would pass with nothing tested.
        EXPECT_GT(failures, 0) << "the call met no step that could fail";
        expectWhole(c);
    }
    // Runs after the test body has returned and its local containers are gone, so anything still
    // counted was leaked.
    void TearDown() override {
        EXPECT_EQ(faults::liveObjects, 0) << "objects left alive";
        EXPECT_EQ(faults::liveBlocks, 0) << "blocks never freed";
    }
};
TYPED_TEST_SUITE(ExceptionSafety, Facades, FacadeNames);

TYPED_TEST(ExceptionSafety, MapCallsThatFailHaveNoEffect) {
    using Map = typename TestFixture::Map;
    using Value = typename Map::value_type;
    // 55 falls between the present keys 50 and 60, so it is missing; 50 is present and mapped to
    // 51. These objects outlive the calls and so weigh the same in the counts before and after.
    const FragileKey newKey(55), oldKey(50);
    const FragileValue value(7);
    const Value newEntry(55, 7), oldEntry(50, 7);
    using Call = std::function<void(Map&)>;
    // The text becomes the trace of a failure. Insertions, lookups and erasures share one table
    // because all must meet the same rule: a throw leaves no trace.
    const std::pair<const char*, Call> calls[] = {
        {"insert", [&](Map& m) { m.insert(newEntry); }},
        {"insert with hint", [&](Map& m) { m.insert(m.begin(), newEntry); }},
        {"insert at end", [&](Map& m) { m.insert(m.end(), Value(205, 1)); }},
        {"insert of a present key", [&](Map& m) { m.insert(oldEntry); }},
        {"emplace", [&](Map& m) { m.emplace(newKey, value); }},
        {"emplace piecewise",
         [&](Map& m) {
             // The empty second tuple default-constructs the mapped value in place.
             m.emplace(std::piecewise_construct, std::forward_as_tuple(newKey),
                       std::forward_as_tuple());
         }},
        {"emplace_hint", [&](Map& m) { m.emplace_hint(m.end(), newKey, value); }},
        {"try_emplace", [&](Map& m) { m.try_emplace(newKey, value); }},
        {"try_emplace with hint", [&](Map& m) { m.try_emplace(m.begin(), newKey, value); }},
        {"operator[]", [&](Map& m) { m[newKey]; }},
        {"insert_or_assign of a new key", [&](Map& m) { m.insert_or_assign(newKey, value); }},
        {"insert_or_assign of a present key", [&](Map& m) { m.insert_or_assign(oldKey, value); }},
        {"insert_or_assign with hint", [&](Map& m) { m.insert_or_assign(m.end(), newKey, value); }},
        {"at", [&](Map& m) { m.at(oldKey); }},
        {"find", [&](Map& m) { m.find(oldKey); }},
        {"find of a missing key", [&](Map& m) { m.find(newKey); }},
        {"count", [&](Map& m) { m.count(oldKey); }},
        {"lower_bound", [&](Map& m) { m.lower_bound(newKey); }},
        {"upper_bound", [&](Map& m) { m.upper_bound(oldKey); }},
        {"equal_range", [&](Map& m) { m.equal_range(oldKey); }},
        {"const find", [&](Map& m) { static_cast<const Map&>(m).find(oldKey); }},
        {"const equal_range", [&](Map& m) { static_cast<const Map&>(m).equal_range(newKey); }},
#if __cplusplus >= 202002L
        {"contains", [&](Map& m) { m.contains(oldKey); }},
#endif
        {"erase by key", [&](Map& m) { m.erase(oldKey); }},
        {"erase of a missing key", [&](Map& m) { m.erase(newKey); }},
        {"extract by key", [&](Map& m) { m.extract(oldKey); }},
    };
    for (const auto& [name, call] : calls) {
        // A fresh map for each call, because the last attempt of the previous one may have
        // inserted or erased an element.
        Map map = TestFixture::twentyEntries();
        TestFixture::expectNoEffectOnFailure(name, map, call, [] {});
    }

    // A node that fails to go in stays in its handle.
    Map map = TestFixture::twentyEntries();
    Map donor;
    donor.emplace(55, 56);
    // Extracts by iterator, so no key has to be searched for; the handle now owns the element 55
    // with its value 56.
    typename Map::node_type node = donor.extract(donor.begin());
    auto nodeKept = [&] {
        // Fatal, so that an empty handle ends the check before its key and value are read.
        ASSERT_FALSE(node.empty());
        EXPECT_EQ(node.key().n, 55);
        EXPECT_EQ(node.mapped().n, 56);
    };
    // std::move only casts: as long as a failed insertion leaves the handle filled, the same node
    // can be offered again at the next step.
    TestFixture::expectNoEffectOnFailure(
        "insert of a node", map, [&](Map& m) { m.insert(std::move(node)); }, nodeKept);
    // The attempt that met no failure put the node in, with its value intact.
    EXPECT_EQ(map.at(55).n, 56);
    // Takes the same node back out, which refills the handle for the hinted form.
    node = map.extract(55);
    TestFixture::expectNoEffectOnFailure(
        "insert of a node with hint", map, [&](Map& m) { m.insert(m.end(), std::move(node)); },
        nodeKept);
}

TYPED_TEST(ExceptionSafety, SetCallsThatFailHaveNoEffect) {
    using Set = typename TestFixture::Set;
    const FragileKey newKey(55), oldKey(50);
    using Call = std::function<void(Set&)>;
    // The set's counterpart of the map's table, with missing and present keys mixed among the
    // lookups.
    const std::pair<const char*, Call> calls[] = {
        {"insert", [&](Set& s) { s.insert(newKey); }},
        {"insert with hint", [&](Set& s) { s.insert(s.begin(), newKey); }},
        {"insert of a present key", [&](Set& s) { s.insert(oldKey); }},
        {"emplace", [&](Set& s) { s.emplace(newKey); }},
        {"emplace_hint", [&](Set& s) { s.emplace_hint(s.end(), newKey); }},
        {"find", [&](Set& s) { s.find(oldKey); }},
        {"count", [&](Set& s) { s.count(newKey); }},
        {"lower_bound", [&](Set& s) { s.lower_bound(newKey); }},
        {"upper_bound", [&](Set& s) { s.upper_bound(oldKey); }},
        {"equal_range", [&](Set& s) { s.equal_range(oldKey); }},
#if __cplusplus >= 202002L
        {"contains", [&](Set& s) { s.contains(newKey); }},
#endif
        {"erase by key", [&](Set& s) { s.erase(oldKey); }},
        {"extract by key", [&](Set& s) { s.extract(oldKey); }},
    };
    for (const auto& [name, call] : calls) {
        // Rebuilt for each call, as the last attempt may change it.
        Set set = TestFixture::twentyKeys();
        TestFixture::expectNoEffectOnFailure(name, set, call, [] {});
    }
}

TYPED_TEST(ExceptionSafety, CopiesThatFailLeakNothing) {
    using Map = typename TestFixture::Map;
    using Set = typename TestFixture::Set;
    const Map source = TestFixture::twentyEntries();
    const Set keys = TestFixture::twentyKeys();
    // Both containers already exist when the states are taken, so the counters in each state
    // include the other's elements.
    const State sourceBefore = stateOf(source), keysBefore = stateOf(keys);
    // A constructor that throws must destroy the elements it had already copied; any left over
    // would raise the counters in the state of the source. A copy that succeeds dies at the end of
    // the lambda.
    failAtEveryStep([&] { Map copy(source); }, [&] { EXPECT_EQ(stateOf(source), sourceBefore); });
    failAtEveryStep([&] { Set copy(keys); }, [&] { EXPECT_EQ(stateOf(keys), keysBefore); });
    failAtEveryStep([&] { Map copy(source.begin(), source.end()); },
                    [&] { EXPECT_EQ(stateOf(source), sourceBefore); });

    // Copy assignment may leave the target with any of its elements, but whole and leaking
    // nothing: every object alive is in one of the two maps.
    Map target;
    // Ten keys, 5 to 95, none of which the source has, so the assignment has old elements to
    // replace.
    for (int k = 5; k < 100; k += 10) target.emplace(k, k);
    const long elements = static_cast<long>(source.size() + target.size());
    // Each map element is two counted objects, a key and a value, in one block. Subtracting those
    // of the 20 + 10 elements leaves what lives outside the two maps, such as the keys of the set.
    const long objectsElsewhere = faults::liveObjects - 2 * elements;
    const long blocksElsewhere = faults::liveBlocks - elements;
    // Each attempt starts from whatever target the last failure left behind, which also tries
    // assignment onto a partly filled map.
    failAtEveryStep([&] { target = source; },
                    [&] {
                        expectWhole(target);
                        // Compares addresses and numbers but not the counters, which may rightly
                        // change with the size of the target.
                        EXPECT_EQ(stateOf(source).addresses, sourceBefore.addresses);
                        EXPECT_EQ(stateOf(source).numbers, sourceBefore.numbers);
                        const long now = static_cast<long>(source.size() + target.size());
                        // With 4 elements left in the target, for example, now is 24 and the maps
                        // must account for exactly 48 objects and 24 blocks.
                        EXPECT_EQ(faults::liveObjects, objectsElsewhere + 2 * now);
                        EXPECT_EQ(faults::liveBlocks, blocksElsewhere + now);
                    });
    // The last attempt ran to its end, so none of the old keys may remain.
    EXPECT_EQ(stateOf(target).numbers, sourceBefore.numbers);
}

TYPED_TEST(ExceptionSafety, ManyElementCallsThatFailLeaveAWholeContainer) {
    using Map = typename TestFixture::Map;
    using Value = typename Map::value_type;
    std::vector<Value> more;
    // Fifteen keys, 5, 25, ... 285, none of them among the map's multiples of 10.
    for (int k = 5; k < 300; k += 20) more.emplace_back(k, k);
    // A range insert that fails keeps what it had and any of the new elements.
    Map map = TestFixture::twentyEntries();
    const auto original = stateOf(map).numbers;
    // What lives outside the map, including the 30 objects in more.
    const long outside = faults::liveObjects - 2 * static_cast<long>(map.size());
    // Elements that went in before a failure stay, so the next attempt meets them as present keys
    // and gets further along the range.
    failAtEveryStep(
        [&] { map.insert(more.begin(), more.end()); },
        [&] {
            expectWhole(map);
            const auto now = stateOf(map).numbers;
            // std::includes needs both sequences sorted, which iteration order gives. It compares
            // keys and values, so an original entry that was lost or overwritten fails.
            EXPECT_TRUE(std::includes(now.begin(), now.end(), original.begin(), original.end()));
            EXPECT_EQ(faults::liveObjects, outside + 2 * static_cast<long>(map.size()));
        });
    // All 15 are new, so the map ends with 35 entries, however many attempts it took.
    EXPECT_EQ(map.size(), 20 + more.size());

    // A merge that fails loses no element: each is in one of the two maps. (libstdc++ declares
    // its merge noexcept, so that a comparator that throws there ends the program.)
#ifdef __GLIBCXX__
    if (TypeParam::isStd) return;
#endif
    Map target = TestFixture::twentyEntries();
    Map source;
    // Twenty keys from 0 to 285. The mapped values are the negated keys, unlike the key + 1 of the
    // target.
    for (int k = 0; k < 300; k += 15) source.emplace(k, -k);
    // Merging relinks nodes rather than copying elements, so both counts must stay exactly the
    // same, even halfway through.
    const long objects = faults::liveObjects, blocks = faults::liveBlocks;
    const size_t total = target.size() + source.size();
    // Works on the same two maps throughout, so a later attempt continues with the nodes not yet
    // moved.
    failAtEveryStep([&] { target.merge(source); },
                    [&] {
                        expectWhole(target);
                        expectWhole(source);
                        // Both maps are whole on their own, so a total other than 40 means an
                        // element was dropped between them or is held by both.
                        EXPECT_EQ(target.size() + source.size(), total);
                        EXPECT_EQ(faults::liveObjects, objects);
                        EXPECT_EQ(faults::liveBlocks, blocks);
                    });
    EXPECT_EQ(source.size(), 7u);  // 0, 30, ... 180: the keys both had
}

}  // namespace
}  // namespace conformance
