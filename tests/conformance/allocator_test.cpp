// Allocator-awareness: every node comes from the container's allocator, rebound to the node, and
// goes back to an allocator equal to the one that made it; copies ask
// select_on_container_copy_construction; assignment and swap follow the propagate_on_container_*
// traits; the allocator-extended constructors use the allocator given; node handles carry the
// allocator; an allocator whose pointers are classes works as well as one with raw pointers.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "allocators.h"
#include "conformance.h"

namespace conformance {
namespace {

template <class F>
class Allocators : public ::testing::Test {
protected:
    template <class P, class T = std::string>
    using Map = typename F::template map<int, T, std::less<int>,
                                         TrackingAllocator<std::pair<const int, T>, P>>;
    template <class P>
    using Set = typename F::template set<int, std::less<int>, TrackingAllocator<int, P>>;
    template <class P = PropagateNone, class T = std::string>
    static TrackingAllocator<std::pair<const int, T>, P> allocator(Ledger& ledger, int id) {
        return {ledger, id};
    }
    // Fills a map with keys first .. first + count - 1.
    template <class M>
    static void fill(M& map, int first, int count) {
        for (int k = first; k < first + count; ++k) map.emplace(k, std::to_string(k));
    }
    // The address of each element, in order, to see whether elements moved or were copied.
    template <class M>
    static std::vector<const void*> addresses(const M& map) {
        std::vector<const void*> found;
        for (const auto& value : map) found.push_back(&value);
        return found;
    }
    Ledger ledger;
};
TYPED_TEST_SUITE(Allocators, Facades, FacadeNames);

template <class Function>
void forEachPropagation(Function f) {
    f(Propagate<false, false, false>());
    f(Propagate<true, true, true>());
    f(Propagate<true, false, false>());
    f(Propagate<false, true, false>());
    f(Propagate<false, false, true>());
}

TYPED_TEST(Allocators, NodesComeFromTheContainersAllocator) {
    using Map = typename TestFixture::template Map<PropagateNone>;
    auto& ledger = this->ledger;
    {
        Map map(TestFixture::allocator(ledger, 1));
        EXPECT_EQ(map.get_allocator().id(), 1);
        const long empty = ledger.live();
        ledger.forgetBlockSizes();
        TestFixture::fill(map, 0, 100);
        EXPECT_GE(ledger.liveOf(1), empty + 100);
        EXPECT_EQ(ledger.live(), ledger.liveOf(1));
        // A node holds its element and links: the allocator is rebound to nodes, not elements.
        // (A block that an empty map holds, such as a header, is not one of these.)
        EXPECT_GT(ledger.smallestBlock(), sizeof(typename Map::value_type));
        // Elements are made and unmade through the allocator.
        EXPECT_GE(ledger.constructedObjects(), 100);
        map.clear();
        EXPECT_EQ(ledger.live(), empty);
        TestFixture::fill(map, 0, 10);
        map.erase(map.begin(), map.end());
        EXPECT_EQ(ledger.live(), empty);

        using Set = typename TestFixture::template Set<PropagateNone>;
        Set set({1, 2, 3}, std::less<int>(), TrackingAllocator<int>(ledger, 2));
        EXPECT_EQ(set.get_allocator().id(), 2);
        EXPECT_GE(ledger.liveOf(2), 3);
    }
    EXPECT_EQ(ledger.live(), 0);
    EXPECT_EQ(ledger.destroyedObjects(), ledger.constructedObjects());
}

TYPED_TEST(Allocators, CopiesAskSelectOnContainerCopyConstruction) {
    using Map = typename TestFixture::template Map<PropagateNone>;
    auto& ledger = this->ledger;
    Map source(TestFixture::allocator(ledger, 1));
    TestFixture::fill(source, 0, 20);
    Map copy(source);
    EXPECT_EQ(copy.get_allocator().id(), 1 + copiedIdOffset);
    EXPECT_GE(ledger.liveOf(1 + copiedIdOffset), 20);
    Map given(source, TestFixture::allocator(ledger, 5));
    EXPECT_EQ(given.get_allocator().id(), 5);
    EXPECT_GE(ledger.liveOf(5), 20);
    EXPECT_EQ(entries(given), entries(source));

    using Set = typename TestFixture::template Set<PropagateNone>;
    Set set({1, 2}, TrackingAllocator<int>(ledger, 3));
    Set setCopy(set);
    EXPECT_EQ(setCopy.get_allocator().id(), 3 + copiedIdOffset);
    Set setGiven(set, TrackingAllocator<int>(ledger, 6));
    EXPECT_EQ(setGiven.get_allocator().id(), 6);
}

TYPED_TEST(Allocators, CopyAssignmentFollowsItsTrait) {
    forEachPropagation([&](auto p) {
        using P = decltype(p);
        using Map = typename TestFixture::template Map<P>;
        Ledger ledger;
        Map source(TestFixture::template allocator<P>(ledger, 1));
        Map target(TestFixture::template allocator<P>(ledger, 2));
        TestFixture::fill(source, 0, 10);
        TestFixture::fill(target, 100, 5);
        target = source;
        const int expected = P::copy ? 1 : 2;
        EXPECT_EQ(target.get_allocator().id(), expected) << P::copy;
        EXPECT_EQ(entries(target), entries(source));
        EXPECT_GE(ledger.liveOf(expected), P::copy ? 20 : 10);
        for (const auto& value : target) EXPECT_EQ(source.count(value.first), 1u);
        target.emplace(50, "after");  // the allocator it kept or took still makes its nodes
    });
}

TYPED_TEST(Allocators, MoveAssignmentFollowsItsTrait) {
    forEachPropagation([&](auto p) {
        using P = decltype(p);
        using Map = typename TestFixture::template Map<P, std::unique_ptr<int>>;
        for (int targetId : {1, 2}) {  // an equal allocator, then an unequal one
            Ledger ledger;
            Map source(TestFixture::template allocator<P, std::unique_ptr<int>>(ledger, 1));
            Map target(TestFixture::template allocator<P, std::unique_ptr<int>>(ledger, targetId));
            for (int k = 0; k < 10; ++k) source.emplace(k, std::make_unique<int>(k));
            target.emplace(100, std::make_unique<int>(100));
            const int* three = source.at(3).get();
            const auto nodes = TestFixture::addresses(source);
            const long allocationsBefore = ledger.allocations();
            target = std::move(source);
            SCOPED_TRACE(testing::Message() << "propagate " << P::move << ", target " << targetId);
            ASSERT_EQ(target.size(), 10u);
            EXPECT_EQ(target.at(3).get(), three);
            EXPECT_EQ(target.count(100), 0u);
            if (P::move || targetId == 1) {
                // The nodes change hands: nothing allocated, the elements where they were.
                EXPECT_EQ(target.get_allocator().id(), P::move ? 1 : targetId);
                EXPECT_EQ(ledger.allocations(), allocationsBefore);
                EXPECT_EQ(TestFixture::addresses(target), nodes);
            } else {
                // Unequal allocators that stay: each element moves into a node of the target's.
                EXPECT_EQ(target.get_allocator().id(), 2);
                EXPECT_GE(ledger.liveOf(2), 10);
            }
            source = Map(TestFixture::template allocator<P, std::unique_ptr<int>>(ledger, 1));
            source.emplace(1, nullptr);  // a moved-from map is usable
        }
    });
}

TYPED_TEST(Allocators, SwapFollowsItsTrait) {
    forEachPropagation([&](auto p) {
        using P = decltype(p);
        using Map = typename TestFixture::template Map<P>;
        Ledger ledger;
        // Without propagation, swapping needs equal allocators.
        Map a(TestFixture::template allocator<P>(ledger, 1));
        Map b(TestFixture::template allocator<P>(ledger, P::swap ? 2 : 1));
        TestFixture::fill(a, 0, 5);
        TestFixture::fill(b, 10, 3);
        const auto aNodes = TestFixture::addresses(a), bNodes = TestFixture::addresses(b);
        const long allocationsBefore = ledger.allocations();
        a.swap(b);
        EXPECT_EQ(TestFixture::addresses(a), bNodes);
        EXPECT_EQ(TestFixture::addresses(b), aNodes);
        EXPECT_EQ(ledger.allocations(), allocationsBefore);
        EXPECT_EQ(a.get_allocator().id(), P::swap ? 2 : 1);
        EXPECT_EQ(b.get_allocator().id(), 1);
        swap(a, b);
        EXPECT_EQ(TestFixture::addresses(a), aNodes);
        EXPECT_EQ(a.get_allocator().id(), 1);
        a.clear();
        b.clear();
    });
}

TYPED_TEST(Allocators, AllocatorExtendedMoveConstruction) {
    using Map = typename TestFixture::template Map<PropagateNone, std::unique_ptr<int>>;
    auto& ledger = this->ledger;
    auto allocator = [&](int id) {
        return TestFixture::template allocator<PropagateNone, std::unique_ptr<int>>(ledger, id);
    };
    Map source(allocator(1));
    for (int k = 0; k < 10; ++k) source.emplace(k, std::make_unique<int>(k));
    const int* seven = source.at(7).get();
    const auto nodes = TestFixture::addresses(source);
    const long allocationsBefore = ledger.allocations();
    Map equal(std::move(source), allocator(1));
    EXPECT_EQ(equal.get_allocator().id(), 1);
    EXPECT_EQ(ledger.allocations(), allocationsBefore);
    EXPECT_EQ(TestFixture::addresses(equal), nodes);

    Map unequal(std::move(equal), allocator(3));
    EXPECT_EQ(unequal.get_allocator().id(), 3);
    ASSERT_EQ(unequal.size(), 10u);
    EXPECT_EQ(unequal.at(7).get(), seven);  // moved element by element, the values moved
    EXPECT_GE(ledger.liveOf(3), 10);
    Map plain(std::move(unequal));
    EXPECT_EQ(plain.get_allocator().id(), 3);
    EXPECT_EQ(plain.at(7).get(), seven);
}

TYPED_TEST(Allocators, NodeHandlesCarryTheAllocator) {
    using Map = typename TestFixture::template Map<PropagateNone>;
    auto& ledger = this->ledger;
    auto node = [&] {
        Map map(TestFixture::allocator(ledger, 4));
        TestFixture::fill(map, 0, 5);
        auto extracted = map.extract(2);
        EXPECT_EQ(extracted.get_allocator().id(), 4);
        Map other(TestFixture::allocator(ledger, 4));
        other.insert(map.extract(3));
        EXPECT_EQ(other.count(3), 1u);
        // merge moves nodes between maps whose allocators are equal
        other.merge(map);
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(other.size(), 4u);
        return extracted;
    }();
    // The node outlives its map and goes back to an allocator equal to its maker.
    ASSERT_FALSE(node.empty());
    EXPECT_EQ(node.key(), 2);
    EXPECT_EQ(ledger.live(), 1);
    node = typename Map::node_type();
    EXPECT_EQ(ledger.live(), 0);

    // Node handles assigned to each other keep the allocator with the element.
    Map a(TestFixture::allocator(ledger, 7));
    TestFixture::fill(a, 0, 3);
    auto first = a.extract(0), second = a.extract(1);
    first = std::move(second);
    EXPECT_EQ(first.key(), 1);
    EXPECT_EQ(first.get_allocator().id(), 7);
}

// std's containers on libstdc++ keep raw pointers in their nodes and cannot take an allocator
// whose pointer is a class; the library's and libc++'s can.
template <class F>
constexpr bool takesFancyPointers() {
#ifdef _LIBCPP_VERSION
    return true;
#else
    return !F::isStd;
#endif
}

TYPED_TEST(Allocators, FancyPointers) {
    if constexpr (takesFancyPointers<TypeParam>()) {
        using Alloc = FancyAllocator<std::pair<const int, std::string>>;
        using Map = typename TypeParam::template map<int, std::string, std::less<int>, Alloc>;
        static_assert(
            std::is_same_v<typename Map::pointer, FancyPtr<std::pair<const int, std::string>>>);
        auto& ledger = this->ledger;
        {
            Map map(Alloc(ledger, 1));
            TestFixture::fill(map, 0, 50);
            for (int k = 0; k < 50; k += 3) EXPECT_EQ(map.erase(k), 1u);
            EXPECT_EQ(map.find(4)->second, "4");
            EXPECT_EQ(map.lower_bound(3)->first, 4);
            EXPECT_EQ(map[60], "");
            Map copy(map);
            EXPECT_EQ(entries(copy), entries(map));
            Map moved(std::move(copy));
            auto node = moved.extract(4);
            node.key() = 3;
            EXPECT_TRUE(moved.insert(std::move(node)).inserted);
            EXPECT_EQ(moved.at(3), "4");
            std::vector<int> backward;
            // (*it).first: libc++ 14's reverse_iterator::operator-> cannot return a class pointer.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it)
                backward.push_back((*it).first);
            EXPECT_EQ(backward.size(), moved.size());
            EXPECT_TRUE(std::is_sorted(backward.rbegin(), backward.rend()));
            map.merge(moved);
            EXPECT_EQ(map.size(), 35u);
            map.swap(moved);
            map.clear();
            EXPECT_GT(ledger.live(), 0);

            using SetAlloc = FancyAllocator<int>;
            typename TypeParam::template set<int, std::less<int>, SetAlloc> set(
                {5, 1, 3}, SetAlloc(ledger, 2));
            EXPECT_EQ(keys(set), (std::vector<int>{1, 3, 5}));
            set.erase(3);
            EXPECT_EQ(set.extract(1).value(), 1);
        }
        EXPECT_EQ(ledger.live(), 0);
    } else {
        GTEST_SKIP() << "libstdc++'s std::map keeps raw pointers in its nodes";
    }
}

}  // namespace
}  // namespace conformance
