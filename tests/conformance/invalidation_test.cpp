// Iterators, pointers and references stay valid through every operation except the erasure of
// their own element: lookups of every kind (which may restructure a self-adjusting tree),
// insertions and erasures of other elements, extract and insert of other nodes, swap, move and
// merge. A held iterator must still reach its element, at the same address, and step to its
// neighbours in the container that now holds it.

#include <iterator>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "conformance.h"

namespace conformance {
namespace {

template <class Container>
constexpr bool isMap =
    !std::is_same_v<typename Container::key_type, typename Container::value_type>;

template <class Container>
int keyOf(const typename Container::value_type& value) {
    if constexpr (isMap<Container>) {
        return value.first;
    } else {
        return value;
    }
}

// An element for key k, whichever kind of container.
template <class Container>
typename Container::value_type elementFor(int k) {
    if constexpr (isMap<Container>) {
        return {k, "v" + std::to_string(k)};
    } else {
        return k;
    }
}

// Holds an iterator to each element of a container, with the element's address and key.
template <class Container>
class Witness {
public:
    explicit Witness(Container& c) {
        for (auto it = c.begin(); it != c.end(); ++it)
            held_.push_back({it, &*it, keyOf<Container>(*it), false});
    }

    // The element of key k is gone: its iterator is no longer held.
    void forget(int k) {
        held_.erase(
            std::remove_if(held_.begin(), held_.end(), [&](const Held& h) { return h.key == k; }),
            held_.end());
    }
    // The element of key k is extracted: its iterator is invalid until the element goes back.
    void park(int k) {
        for (Held& h : held_) h.parked |= h.key == k;
    }
    // The element of key k went back into a container after an extract: its address stays valid,
    // and a fresh iterator stands for the one that the extract invalidated.
    void renew(Container& c, int k) {
        for (Held& h : held_) {
            if (h.key != k) continue;
            h.parked = false;
            h.it = c.find(k);
            ASSERT_NE(h.it, c.end());
            EXPECT_EQ(&*h.it, h.address) << "the element reinserted is not the one extracted";
        }
    }

    // Every held iterator reaches its element, which is where it was and has its neighbours in
    // `within`. The checks use only the const lookups, which restructure nothing.
    void expectValid(const Container& within, const char* after) const {
        SCOPED_TRACE(after);
        ASSERT_FALSE(held_.empty());
        for (const Held& h : held_) {
            if (h.parked) continue;
            typename Container::const_iterator it = h.it;
            ASSERT_EQ(&*it, h.address) << "key " << h.key;
            ASSERT_EQ(keyOf<Container>(*it), h.key);
            ASSERT_TRUE(it == within.find(h.key)) << "key " << h.key;
            ASSERT_TRUE(std::next(it) == within.upper_bound(h.key)) << "key " << h.key;
            if (it != within.begin()) {
                ASSERT_LT(keyOf<Container>(*std::prev(it)), h.key);
            }
        }
        EXPECT_EQ(static_cast<std::size_t>(std::distance(within.begin(), within.end())),
                  within.size());
    }
    std::size_t size() const { return held_.size(); }

private:
    struct Held {
        typename Container::iterator it;
        const typename Container::value_type* address;
        int key;
        bool parked = false;
    };
    std::vector<Held> held_;
};

// Lookups of every kind for every key from below the smallest to above the largest, present or not.
template <class Container>
void lookEverywhere(Container& c, const char* kind) {
    for (int k = -1; k <= 201; ++k) {
        if (kind == std::string("find")) c.find(k);
        if (kind == std::string("count")) c.count(k);
        if (kind == std::string("lower_bound")) c.lower_bound(k);
        if (kind == std::string("upper_bound")) c.upper_bound(k);
        if (kind == std::string("equal_range")) c.equal_range(k);
#if __cplusplus >= 202002L
        if (kind == std::string("contains")) c.contains(k);
#endif
        if constexpr (isMap<Container>) {
            if (kind == std::string("at") && c.count(k) == 1) c.at(k);
            if (kind == std::string("operator[]") && k % 2 == 0 && k >= 0 && k < 200) c[k];
        }
    }
}

template <class Container>
void heldIteratorsSurviveEverything() {
    Container c;
    for (int k = 0; k < 200; k += 2) c.insert(elementFor<Container>(k));  // the even keys
    Witness<Container> witness(c);
    witness.expectValid(c, "filling");

    for (const char* kind : {"find", "count", "lower_bound", "upper_bound", "equal_range",
                             "contains", "at", "operator[]"}) {
        lookEverywhere(c, kind);
        witness.expectValid(c, kind);
    }

    // Insertions of other elements, in every form.
    for (int k = 1; k < 200; k += 10) c.insert(elementFor<Container>(k));
    for (int k = 3; k < 200; k += 10) c.insert(c.begin(), elementFor<Container>(k));
    for (int k = 5; k < 200; k += 10) c.insert(c.lower_bound(k), elementFor<Container>(k));
    if constexpr (isMap<Container>) {
        for (int k = 7; k < 200; k += 10) c.emplace(k, "e");
        for (int k = 9; k < 200; k += 10) c.try_emplace(k, "t");
        c[-5] = "operator[]";
        c.insert_or_assign(-3, "insert_or_assign");
        c.emplace_hint(c.end(), 301, "h");
    } else {
        for (int k = 7; k < 200; k += 10) c.emplace(k);
        c.emplace_hint(c.end(), 301);
    }
    witness.expectValid(c, "insertions");
    const std::vector<typename Container::value_type> range{elementFor<Container>(401),
                                                            elementFor<Container>(403)};
    c.insert(range.begin(), range.end());
    witness.expectValid(c, "range insertion");

    // Erasures of other elements: by key, by iterator, a range.
    for (int k = 1; k < 200; k += 10) c.erase(k);
    for (int k = 3; k < 200; k += 10) c.erase(c.find(k));
    c.erase(c.find(401), c.end());
    witness.expectValid(c, "erasures of other elements");
    // Erasure of held elements: only theirs go.
    for (int k = 0; k < 20; k += 2) {
        c.erase(k);
        witness.forget(k);
    }
    c.erase(c.find(20), c.find(30));
    for (int k = 20; k < 30; k += 2) witness.forget(k);
    witness.expectValid(c, "erasures of held elements");

    // Extract and insert of other nodes, then of a held one, which keeps its address.
    auto other = c.extract(5);
    c.insert(std::move(other));
    auto held = c.extract(100);
    witness.park(100);
    witness.expectValid(c, "extract");
    c.insert(std::move(held));
    witness.renew(c, 100);
    witness.expectValid(c, "reinsertion");

    // Swap, move construction, move assignment, merge: the elements change containers.
    Container swapped;
    swapped.swap(c);
    witness.expectValid(swapped, "swap");
    Container moved(std::move(swapped));
    witness.expectValid(moved, "move construction");
    Container assigned;
    assigned.insert(elementFor<Container>(1000));
    assigned = std::move(moved);
    witness.expectValid(assigned, "move assignment");
    Container target;
    for (int k = 1; k < 200; k += 4) target.insert(elementFor<Container>(k));
    target.merge(assigned);
    witness.expectValid(target, "merge");
    for (const char* kind : {"find", "lower_bound", "equal_range", "operator[]"}) {
        lookEverywhere(target, kind);
        witness.expectValid(target, kind);
    }
}

template <class F>
class Invalidation : public ::testing::Test {};
TYPED_TEST_SUITE(Invalidation, Facades, FacadeNames);

TYPED_TEST(Invalidation, MapIteratorsSurviveAllButTheirOwnErasure) {
    heldIteratorsSurviveEverything<typename TypeParam::template map<int, std::string>>();
}

TYPED_TEST(Invalidation, SetIteratorsSurviveAllButTheirOwnErasure) {
    heldIteratorsSurviveEverything<typename TypeParam::template set<int>>();
}

TYPED_TEST(Invalidation, ReferencesToMappedValuesStayTheElements) {
    typename TypeParam::template map<int, std::string> map;
    for (int k = 0; k < 64; ++k) map[k] = std::to_string(k);
    std::vector<std::string*> values;
    for (int k = 0; k < 64; ++k) values.push_back(&map.at(k));
    // Lookups from every side, each of which may bring its element to the root of a splay tree.
    for (int round = 0; round < 3; ++round) {
        for (int k = 63; k >= 0; k -= 3) EXPECT_EQ(&map[k], values[k]);
        for (int k = 0; k < 64; k += 5) EXPECT_EQ(&map.find(k)->second, values[k]);
        for (int k = 0; k < 64; k += 7) EXPECT_EQ(&map.lower_bound(k)->second, values[k]);
    }
    for (int k = 0; k < 64; ++k) {
        *values[k] += "!";
        EXPECT_EQ(map.at(k), std::to_string(k) + "!");
    }
}

// Counts its comparisons, so that a test can see the shape of a tree through the cost of lookups.
struct CountingLess {
    long* comparisons;
    bool operator()(int a, int b) const {
        ++*comparisons;
        return a < b;
    }
};

TYPED_TEST(Invalidation, ConstLookupsAndIterationLeaveTheShapeAlone) {
    long comparisons = 0;
    using Map = typename TypeParam::template map<int, int, CountingLess>;
    Map map(CountingLess{&comparisons});
    for (int i = 0; i < 211; ++i) map.emplace((i * 37) % 211, i);
    for (int k = 0; k < 211; k += 13) map.find(k);  // the shape that non-const lookups leave
    const Map& view = map;
    // The comparisons that a const find of each key makes: the same from one round to the next
    // only if nothing in between changed the shape.
    auto costs = [&] {
        std::vector<long> found;
        for (int k = -1; k <= 211; k += 3) {
            comparisons = 0;
            view.find(k);
            found.push_back(comparisons);
        }
        return found;
    };
    const std::vector<long> before = costs();
    for (int k = -1; k <= 211; ++k) {
        view.count(k);
        view.lower_bound(k);
        view.upper_bound(k);
        view.equal_range(k);
#if __cplusplus >= 202002L
        view.contains(k);
#endif
        if (k >= 0 && k < 211) view.at(k);
    }
    EXPECT_EQ(costs(), before) << "a const lookup restructured";
    long sum = 0;
    for (auto it = map.begin(); it != map.end(); ++it) sum += it->second;
    for (auto it = map.rbegin(); it != map.rend(); ++it) sum -= it->second;
    for (const auto& entry : view) sum += entry.first;
    EXPECT_EQ(sum, 210 * 211 / 2);
    EXPECT_EQ(costs(), before) << "iteration restructured";
}

}  // namespace
}  // namespace conformance
