// Class template argument deduction through std::map's and std::set's deduction guides, and what
// C++20 adds: erase_if (found by argument-dependent lookup, as std::erase_if is for std's
// containers) and, with the library's C++23 feature macro, heterogeneous erase and extract.

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "conformance.h"

namespace conformance {
namespace {

// Lets the compiler deduce the arguments of containers declared by bare template name. Each
// static_assert pins the exact type that a guide yields, so a wrong guide stops the build, while
// the EXPECTs at the end of each function check at run time that the deduced containers order and
// count their elements. The two templates come in through Facade::with, and nothing here is
// checked for a facade until a test calls mapGuides or setGuides on that instantiation.
template <template <class...> class Map, template <class...> class Set>
struct DeductionGuides {
    static void mapGuides() {
        using Pair = std::pair<int, char>;
        using Alloc = std::allocator<std::pair<const int, char>>;
        // The two vectors differ only in the const on the key: both must deduce Map<int, char>, so
        // the guide has to strip it. Key 2 comes first in each, so that begin() tells sorted order
        // from input order.
        const std::vector<Pair> pairs{{2, 'b'}, {1, 'a'}};
        const std::vector<std::pair<const int, char>> values{{2, 'b'}, {1, 'a'}};

        Map fromRange(pairs.begin(), pairs.end());
        static_assert(std::is_same_v<decltype(fromRange), Map<int, char>>);
        Map fromValues(values.begin(), values.end());
        static_assert(std::is_same_v<decltype(fromValues), Map<int, char>>);
        Map withCompare(pairs.begin(), pairs.end(), std::greater<int>());
        static_assert(std::is_same_v<decltype(withCompare), Map<int, char, std::greater<int>>>);
        Map withBoth(pairs.begin(), pairs.end(), std::greater<int>(), Alloc());
        static_assert(std::is_same_v<decltype(withBoth), Map<int, char, std::greater<int>, Alloc>>);
        // The third argument is an allocator here and a comparator in withCompare. The guides must
        // tell them apart, and with an allocator the comparator falls back to std::less<int>.
        Map withAlloc(pairs.begin(), pairs.end(), Alloc());
        static_assert(std::is_same_v<decltype(withAlloc), Map<int, char, std::less<int>, Alloc>>);

        // Pair is spelled out because a nested {3, 'c'} has no type from which Key and T could be
        // deduced.
        Map listed{Pair{3, 'c'}, Pair{1, 'a'}};
        static_assert(std::is_same_v<decltype(listed), Map<int, char>>);
        Map listedCompare({Pair{3, 'c'}, Pair{1, 'a'}}, std::greater<int>());
        static_assert(std::is_same_v<decltype(listedCompare), Map<int, char, std::greater<int>>>);
        Map listedBoth({Pair{3, 'c'}}, std::greater<int>(), Alloc());
        static_assert(
            std::is_same_v<decltype(listedBoth), Map<int, char, std::greater<int>, Alloc>>);
        Map listedAlloc({Pair{3, 'c'}}, Alloc());
        static_assert(std::is_same_v<decltype(listedAlloc), Map<int, char, std::less<int>, Alloc>>);
        // Copied from the map with std::greater, so that a guide that lost the comparator would
        // show in the type.
        Map copied(listedCompare);
        static_assert(std::is_same_v<decltype(copied), decltype(listedCompare)>);
        // Moves from copied rather than from listedCompare, whose first key is still read below.
        Map moved(std::move(copied));
        static_assert(std::is_same_v<decltype(moved), decltype(listedCompare)>);

        // Ascending order puts key 1, hence 'a', first; std::greater puts key 2, hence 'b', first.
        EXPECT_EQ(fromRange.begin()->second, 'a');
        EXPECT_EQ(withCompare.begin()->second, 'b');
        EXPECT_EQ(listed.size(), 2u);
        EXPECT_EQ(listedCompare.begin()->first, 3);
        EXPECT_EQ(moved.size(), 2u);
    }

    static void setGuides() {
        using Alloc = std::allocator<int>;
        // The 1 appears twice, so four numbers must make a set of three.
        const std::vector<int> numbers{3, 1, 2, 1};
        Set fromRange(numbers.begin(), numbers.end());
        static_assert(std::is_same_v<decltype(fromRange), Set<int>>);
        Set withCompare(numbers.begin(), numbers.end(), std::greater<int>());
        static_assert(std::is_same_v<decltype(withCompare), Set<int, std::greater<int>>>);
        Set withBoth(numbers.begin(), numbers.end(), std::greater<int>(), Alloc());
        static_assert(std::is_same_v<decltype(withBoth), Set<int, std::greater<int>, Alloc>>);
        Set withAlloc(numbers.begin(), numbers.end(), Alloc());
        static_assert(std::is_same_v<decltype(withAlloc), Set<int, std::less<int>, Alloc>>);
        Set listed{3, 1, 2};
        static_assert(std::is_same_v<decltype(listed), Set<int>>);
        Set listedCompare({3, 1, 2}, std::greater<int>());
        static_assert(std::is_same_v<decltype(listedCompare), Set<int, std::greater<int>>>);
        Set listedBoth({3, 1}, std::greater<int>(), Alloc());
        static_assert(std::is_same_v<decltype(listedBoth), Set<int, std::greater<int>, Alloc>>);
        Set listedAlloc({3, 1}, Alloc());
        static_assert(std::is_same_v<decltype(listedAlloc), Set<int, std::less<int>, Alloc>>);
        // A single argument that is itself a set must give Set<int> again, not a set of sets.
        Set copied(listed);
        static_assert(std::is_same_v<decltype(copied), Set<int>>);
        EXPECT_EQ(fromRange.size(), 3u);
        EXPECT_EQ(*withCompare.begin(), 3);
        EXPECT_EQ(*listed.begin(), 1);
        EXPECT_EQ(*listedCompare.begin(), 3);
    }
};

template <class F>
class DeductionAndCxx20 : public ::testing::Test {};
TYPED_TEST_SUITE(DeductionAndCxx20, Facades, FacadeNames);

TYPED_TEST(DeductionAndCxx20, MapDeductionGuides) {
    // Names DeductionGuides<Map, Set> for this facade; the call is what instantiates the function
    // body and so its static_asserts.
    TypeParam::template with<DeductionGuides>::mapGuides();
}

TYPED_TEST(DeductionAndCxx20, SetDeductionGuides) {
    TypeParam::template with<DeductionGuides>::setGuides();
}

#if __cplusplus >= 202002L
TYPED_TEST(DeductionAndCxx20, EraseIf) {
    using std::erase_if;
    typename TypeParam::template map<int, std::string> map{
        {1, "a"}, {2, "bb"}, {3, "c"}, {4, "dd"}};
    // Called unqualified, so that argument-dependent lookup can add the overload from the
    // container's own namespace to the std one. Keys 2 and 4 have two-letter values and go; 1 and
    // 3 stay.
    auto removed = erase_if(map, [](const auto& entry) { return entry.second.size() == 2; });
    static_assert(std::is_same_v<decltype(removed), typename decltype(map)::size_type>);
    EXPECT_EQ(removed, 2u);
    EXPECT_EQ(entries(map), (std::vector<std::pair<int, std::string>>{{1, "a"}, {3, "c"}}));
    // The two extremes: a predicate that matches nothing returns 0 and must keep both entries,
    // which the next call then counts as it removes them.
    EXPECT_EQ(erase_if(map, [](const auto&) { return false; }), 0u);
    EXPECT_EQ(erase_if(map, [](const auto&) { return true; }), 2u);
    EXPECT_TRUE(map.empty());

    typename TypeParam::template set<int> set{1, 2, 3, 4, 5, 6};
    // 3 and 6 are the multiples of 3.
    EXPECT_EQ(erase_if(set, [](int k) { return k % 3 == 0; }), 2u);
    EXPECT_EQ(keys(set), (std::vector<int>{1, 2, 4, 5}));
}

TYPED_TEST(DeductionAndCxx20, ThreeWayComparisonOfWeaklyOrderedKeys) {
    // Keys with only operator<: the comparison is synthesised from it, a weak ordering.
    struct Loose {
        int n;
        bool operator<(const Loose& o) const { return n < o.n; }
    };
    struct LooseLess {
        bool operator()(const Loose& a, const Loose& b) const { return a < b; }
    };
    using Set = typename TypeParam::template set<Loose, LooseLess>;
    // The comparison sits in a discarded branch where std::set has no operator<=>, so the test
    // still compiles there and reports a skip instead of a pass.
    if constexpr (hasThreeWayComparison<TypeParam>()) {
        // The first keys are equivalent, so the second pair decides: 2 is less than 3, and a
        // orders before b.
        Set a{{1}, {2}}, b{{1}, {3}};
        auto order = a <=> b;
        static_assert(std::is_same_v<decltype(order), std::weak_ordering>);
        EXPECT_TRUE(order < 0);
        EXPECT_TRUE((a <=> a) == 0);
        EXPECT_TRUE((b <=> a) > 0);
    } else {
        GTEST_SKIP() << "this standard library has no operator<=> for std::set";
    }
}
#endif

#if defined(__cpp_lib_associative_heterogeneous_erasure)
TYPED_TEST(DeductionAndCxx20, HeterogeneousEraseAndExtract) {
    // std::less<> is transparent, which lets erase and extract take a string_view without first
    // making a std::string key.
    typename TypeParam::template map<std::string, int, std::less<>> map{
        {"a", 1}, {"b", 2}, {"c", 3}};
    EXPECT_EQ(map.erase(std::string_view("a")), 1u);
    // The handle is a temporary that owns the node until the end of the full expression, long
    // enough for mapped() to be compared. With "a" erased and "b" extracted, only "c" remains.
    EXPECT_EQ(map.extract(std::string_view("b")).mapped(), 2);
    EXPECT_EQ(map.size(), 1u);
    typename TypeParam::template set<std::string, std::less<>> set{"a", "b"};
    EXPECT_EQ(set.erase(std::string_view("b")), 1u);
    EXPECT_EQ(set.extract(std::string_view("a")).value(), "a");
    EXPECT_TRUE(set.empty());
}
#endif

}  // namespace
}  // namespace conformance
