// std::set's interface, member by member, on every facade: what each call returns and what it
// leaves in the set.

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "conformance.h"

namespace conformance {
namespace {

using Keys = std::vector<int>;

// Typed fixture: the suite runs once per facade type in Facades, and F supplies the set template
// under test. The test bodies reach these members through TestFixture, because they belong to a
// dependent base class.
template <class F>
class SetMembers : public ::testing::Test {
protected:
    using Set = typename F::template set<int>;
    // The keys are listed out of order, so a match with fiveExpected() shows that the set did the
    // sorting.
    static Set five() { return Set{30, 10, 50, 20, 40}; }
    static Keys fiveExpected() { return {10, 20, 30, 40, 50}; }
};
TYPED_TEST_SUITE(SetMembers, Facades, FacadeNames);

TYPED_TEST(SetMembers, MemberTypes) {
    using Set = typename TestFixture::Set;
    using Alloc = std::allocator<int>;
    static_assert(std::is_same_v<typename Set::key_type, int>);
    static_assert(std::is_same_v<typename Set::value_type, int>);
    static_assert(std::is_same_v<typename Set::key_compare, std::less<int>>);
    static_assert(std::is_same_v<typename Set::value_compare, std::less<int>>);
    static_assert(std::is_same_v<typename Set::allocator_type, Alloc>);
    // reference stays a plain int& even though dereferencing an iterator gives const int&; the
    // write protection comes from the iterator, not from this typedef.
    static_assert(std::is_same_v<typename Set::reference, int&>);
    static_assert(std::is_same_v<typename Set::const_reference, const int&>);
    static_assert(std::is_same_v<typename Set::pointer, int*>);
    static_assert(std::is_same_v<typename Set::const_pointer, const int*>);
    static_assert(std::is_unsigned_v<typename Set::size_type>);
    static_assert(std::is_signed_v<typename Set::difference_type>);
    using It = typename Set::iterator;
    using CIt = typename Set::const_iterator;
    // Tests for a base tag rather than an exact match, so an iterator with a stronger category
    // passes too.
    static_assert(std::is_base_of_v<std::bidirectional_iterator_tag,
                                    typename std::iterator_traits<It>::iterator_category>);
    // A set's iterator is a constant iterator: its elements are never writable in place.
    static_assert(std::is_same_v<decltype(*std::declval<It>()), const int&>);
    static_assert(std::is_same_v<decltype(*std::declval<CIt>()), const int&>);
    static_assert(std::is_convertible_v<It, CIt>);
    static_assert(std::is_same_v<typename Set::reverse_iterator, std::reverse_iterator<It>>);
    static_assert(std::is_same_v<typename Set::const_reverse_iterator, std::reverse_iterator<CIt>>);
    using Node = typename Set::node_type;
    static_assert(std::is_same_v<typename Node::value_type, int>);
    static_assert(std::is_same_v<typename Node::allocator_type, Alloc>);
    using Result = typename Set::insert_return_type;
    static_assert(std::is_same_v<decltype(Result::position), It>);
    static_assert(std::is_same_v<decltype(Result::inserted), bool>);
    static_assert(std::is_same_v<decltype(Result::node), Node>);
    Set set;
    // A set's value is its key, so value_comp and key_comp must give the same ordering: 1 before
    // 2, and not 2 before 1.
    EXPECT_TRUE(set.value_comp()(1, 2));
    EXPECT_FALSE(set.key_comp()(2, 1));
}

TYPED_TEST(SetMembers, ConstructorsAndAssignment) {
    using Set = typename TestFixture::Set;
    // 1 and 3 each occur twice here, so the range constructors must drop duplicates as well as
    // sort to arrive at {1, 2, 3}.
    const Keys withRepeats{3, 1, 3, 2, 1};
    const Keys unique{1, 2, 3};
    const std::less<int> less;
    const std::allocator<int> alloc;
    EXPECT_TRUE(Set().empty());
    EXPECT_TRUE(Set(less).empty());
    EXPECT_TRUE(Set(alloc).empty());
    EXPECT_TRUE(Set(less, alloc).empty());
    EXPECT_EQ(keys(Set(withRepeats.begin(), withRepeats.end())), unique);
    EXPECT_EQ(keys(Set(withRepeats.begin(), withRepeats.end(), less)), unique);
    EXPECT_EQ(keys(Set(withRepeats.begin(), withRepeats.end(), alloc)), unique);
    EXPECT_EQ(keys(Set(withRepeats.begin(), withRepeats.end(), less, alloc)), unique);
    EXPECT_EQ(keys(Set({3, 1, 3, 2})), unique);
    EXPECT_EQ(keys(Set({3, 1, 2}, less)), unique);
    EXPECT_EQ(keys(Set({3, 1, 2}, alloc)), unique);
    EXPECT_EQ(keys(Set({3, 1, 2}, less, alloc)), unique);

    Set source = TestFixture::five();
    Set copy(source), copyWithAlloc(source, alloc);
    EXPECT_EQ(keys(copy), TestFixture::fiveExpected());
    EXPECT_EQ(keys(copyWithAlloc), TestFixture::fiveExpected());
    // The five keys travel from copy to moved to movedWithAlloc. Contents are compared at the end
    // of the chain, since a moved-from set promises no particular contents.
    Set moved(std::move(copy));
    Set movedWithAlloc(std::move(moved), alloc);
    EXPECT_EQ(keys(movedWithAlloc), TestFixture::fiveExpected());
    // Erasing from the copy must leave source with its five keys, which shows that the two share
    // no elements.
    copyWithAlloc.erase(10);
    EXPECT_EQ(keys(source), TestFixture::fiveExpected());

    Set target{99};
    // Comparing addresses proves that assignment returns the target itself, not a copy. The old
    // element 99 must be gone afterwards.
    EXPECT_EQ(&(target = source), &target);
    EXPECT_EQ(keys(target), TestFixture::fiveExpected());
    // Self-assignment through a reference: an operator that cleared the target before reading the
    // source would lose all five keys here.
    const Set& alias = target;
    target = alias;
    EXPECT_EQ(keys(target), TestFixture::fiveExpected());
    Set other{7};
    EXPECT_EQ(&(other = std::move(source)), &other);
    EXPECT_EQ(keys(other), TestFixture::fiveExpected());
    // source was moved from just above, so its contents are unspecified but it can still be
    // assigned. The list gives it a known state again, with the repeated 2 dropped.
    source = {2, 1, 2};
    EXPECT_EQ(keys(source), (Keys{1, 2}));
}

TYPED_TEST(SetMembers, IteratorsAndCapacity) {
    using Set = typename TestFixture::Set;
    Set set = TestFixture::five();
    const Set& constSet = set;
    const Keys expected = TestFixture::fiveExpected();
    const Keys reversed(expected.rbegin(), expected.rend());
    EXPECT_EQ(Keys(set.begin(), set.end()), expected);
    EXPECT_EQ(Keys(constSet.begin(), constSet.end()), expected);
    EXPECT_EQ(Keys(set.cbegin(), set.cend()), expected);
    EXPECT_EQ(Keys(set.rbegin(), set.rend()), reversed);
    EXPECT_EQ(Keys(set.crbegin(), set.crend()), reversed);
    EXPECT_EQ(Keys(constSet.rbegin(), constSet.rend()), reversed);
    Keys backward;
    // Decrements before reading, because end() can't be dereferenced. The loop visits 50, 40, 30,
    // 20, 10 and stops once it has reached begin().
    for (auto it = set.end(); it != set.begin();) backward.push_back(*--it);
    EXPECT_EQ(backward, reversed);
    EXPECT_EQ(*std::prev(set.end()), 50);
    EXPECT_FALSE(set.empty());
    EXPECT_EQ(set.size(), 5u);
    EXPECT_GE(set.max_size(), set.size());
    set.clear();
    EXPECT_TRUE(set.empty());
    EXPECT_TRUE(set.begin() == set.end());
    EXPECT_TRUE(set.rbegin() == set.rend());
}

TYPED_TEST(SetMembers, InsertAndEmplace) {
    using Set = typename TestFixture::Set;
    Set set = TestFixture::five();
    const int key = 25;
    auto [at, inserted] = set.insert(key);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(*at, 25);
    // Inserting a key that is present returns an iterator to the existing element. Comparing it
    // with at also relies on insertion leaving earlier iterators valid.
    auto again = set.insert(25);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first, at);
    EXPECT_EQ(*set.insert(set.begin(), 5), 5);
    // The hinted overloads return just an iterator, so a duplicate shows up as a position: 25 is
    // already in the set and its element is returned.
    EXPECT_EQ(*set.insert(set.end(), key), 25);
    EXPECT_EQ(*set.insert(set.end(), 55), 55);
    auto emplaced = set.emplace(35);
    EXPECT_TRUE(emplaced.second);
    EXPECT_FALSE(set.emplace(35).second);
    // begin() is a wrong hint for 45. A hint may affect the speed but not where the key lands, and
    // the second call finds the element made by the first.
    EXPECT_EQ(*set.emplace_hint(set.begin(), 45), 45);
    EXPECT_EQ(*set.emplace_hint(set.begin(), 45), 45);
    // Mixes new keys with a repeat inside the range (1) and a key already in the set (10). The
    // list that follows repeats 2, which this range has just added.
    const Keys more{1, 2, 1, 10};
    set.insert(more.begin(), more.end());
    set.insert({3, 2, 60});
    EXPECT_EQ(keys(set), (Keys{1, 2, 3, 5, 10, 20, 25, 30, 35, 40, 45, 50, 55, 60}));
    // Every hint gives a sorted set.
    for (int k : {0, 10, 15, 50, 70}) {
        // Offsets 0 to 5 cover every position in a five-element set, end() included. The keys
        // cover below the smallest, above the largest, between two elements, and two that are
        // already present.
        for (int hintAt = 0; hintAt <= 5; ++hintAt) {
            Set hinted = TestFixture::five();
            auto it = hinted.insert(std::next(hinted.cbegin(), hintAt), k);
            EXPECT_EQ(*it, k);
            EXPECT_TRUE(std::is_sorted(hinted.begin(), hinted.end()));
            // is_sorted accepts equal neighbours, so this second check is what catches a duplicate
            // let in by a bad hint.
            EXPECT_EQ(std::adjacent_find(hinted.begin(), hinted.end()), hinted.end());
        }
    }

    typename TypeParam::template set<std::string> words;
    std::string word = "moved";
    words.insert(std::move(word));
    words.insert(words.end(), std::string("hinted"));
    // Arguments are forwarded to the string constructor taking a count and a character, which
    // gives "xxx".
    words.emplace(3, 'x');
    EXPECT_EQ(keys(words), (std::vector<std::string>{"hinted", "moved", "xxx"}));
}

TYPED_TEST(SetMembers, EraseAndSwap) {
    using Set = typename TestFixture::Set;
    Set set = TestFixture::five();
    EXPECT_EQ(set.erase(30), 1u);
    EXPECT_EQ(set.erase(30), 0u);
    // The set is {10, 20, 40, 50} at this point, and erase returns the successor of what it
    // removed: 40 after 20. Erasing the last element next must therefore return end().
    EXPECT_EQ(*set.erase(set.find(20)), 40);
    EXPECT_EQ(set.erase(std::prev(set.cend())), set.end());
    EXPECT_EQ(keys(set), (Keys{10, 40}));
    set = TestFixture::five();
    // The range is half-open: it starts at 20 and stops before 50, so 20, 30 and 40 go and the
    // returned iterator is at 50.
    EXPECT_EQ(*set.erase(std::next(set.cbegin()), std::prev(set.cend())), 50);
    EXPECT_EQ(keys(set), (Keys{10, 50}));
    Set other{1};
    set.swap(other);
    EXPECT_EQ(keys(set), Keys{1});
    EXPECT_EQ(keys(other), (Keys{10, 50}));
    // The unqualified call finds the non-member swap by argument-dependent lookup, and undoes the
    // member swap above.
    swap(set, other);
    EXPECT_EQ(keys(set), (Keys{10, 50}));
    EXPECT_EQ(set.erase(set.begin(), set.end()), set.end());
    EXPECT_TRUE(set.empty());
}

TYPED_TEST(SetMembers, ExtractInsertNodesAndMerge) {
    using Set = typename TestFixture::Set;
    using Node = typename Set::node_type;
    Set set = TestFixture::five();
    // Extracting an absent key gives an empty handle and leaves the set as it was.
    EXPECT_TRUE(set.extract(35).empty());
    Node node = set.extract(30);
    ASSERT_FALSE(node.empty());
    EXPECT_EQ(node.value(), 30);
    EXPECT_EQ(node.get_allocator(), set.get_allocator());
    // Keeps the element's address, to show below that inserting the node relinks the same object
    // instead of making a new one.
    const int* element = &node.value();
    node.value() = 35;  // a node's value is writable while no set owns it
    auto result = set.insert(std::move(node));
    EXPECT_TRUE(result.inserted);
    EXPECT_EQ(&*result.position, element);
    EXPECT_TRUE(result.node.empty());
    // Takes out 10 and renames it to 20, which is still in the set. The insert is refused:
    // position points at the resident 20, and the node comes back in the result.
    Node first = set.extract(set.begin());
    first.value() = 20;
    auto refused = set.insert(std::move(first));
    EXPECT_FALSE(refused.inserted);
    EXPECT_EQ(refused.position, set.find(20));
    ASSERT_FALSE(refused.node.empty());
    EXPECT_EQ(refused.node.value(), 20);
    refused.node.value() = 1;
    // end() is a wrong hint for 1, yet the node must still become the first element.
    auto at = set.insert(set.end(), std::move(refused.node));
    EXPECT_EQ(at, set.begin());
    // An empty handle inserts nothing: inserted is false and position is end(). The hinted
    // overload below returns end() too.
    auto none = set.insert(Node());
    EXPECT_FALSE(none.inserted);
    EXPECT_EQ(none.position, set.end());
    EXPECT_EQ(set.insert(set.begin(), Node()), set.end());
    // With a hint, a node whose value is present stays in its handle.
    Node again = set.extract(50);
    again.value() = 40;
    EXPECT_EQ(set.insert(set.begin(), std::move(again)), set.find(40));
    ASSERT_FALSE(again.empty()) << "a node refused is handed back as it was";
    EXPECT_EQ(again.value(), 40);
    // The refused handle still owns its node, so it can be given a free key and used again.
    // Success then shows as an empty handle.
    again.value() = 50;
    EXPECT_EQ(*set.insert(set.end(), std::move(again)), 50);
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(keys(set), (Keys{1, 20, 35, 40, 50}));

    Set source{1, 2, 3};
    const int* moving = &*source.find(2);
    // merge moves over the elements whose keys the target lacks. 1 is present already and stays in
    // source, while 2 and 3 change owner at the same addresses.
    set.merge(source);
    EXPECT_EQ(keys(source), Keys{1});
    EXPECT_EQ(&*set.find(2), moving);
    // The source may order its elements differently: 0 and 99 move across from a descending set,
    // and 1 stays behind as a duplicate.
    typename TypeParam::template set<int, std::greater<int>> reversed{0, 1, 99};
    set.merge(reversed);
    EXPECT_EQ(keys(reversed), Keys{1});
    set.merge(Set{-1});
    EXPECT_EQ(keys(set), (Keys{-1, 0, 1, 2, 3, 20, 35, 40, 50, 99}));
    // The facade object passed in is used for its type, which names the set to merge from. The
    // captured set is copied for each facade, so every round starts from the same ten keys.
    forEachMergeableFacade<TypeParam>([&](auto other) {
        using Other = decltype(other);
        typename Other::template set<int, std::greater<int>> from{-1, 100, 101};
        const int* moving = &*from.find(100);
        Set into = set;
        into.merge(from);
        EXPECT_EQ(keys(from), Keys{-1}) << Other::name;
        EXPECT_EQ(&*into.find(100), moving) << Other::name << ": the element itself moves";
        EXPECT_EQ(into.size(), set.size() + 2) << Other::name;
        // Merges back the other way from a temporary. from holds -1 and into holds twelve keys
        // including -1, so eleven move and from ends with twelve.
        from.merge(std::move(into));
        EXPECT_EQ(from.size(), set.size() + 2) << Other::name;
    });
}

// One row of expected results for a key looked up in {10, 20, 30, 40, 50}.
struct Lookup {
    int key;
    bool found;
    int lower, upper;  // 0 stands for end()
};
// For a present key such as 10, lower is the key and upper is the next one, 20. For an absent key
// such as 15, both are the next larger key, 20.
const Lookup lookups[] = {
    {5, false, 10, 10},  {10, true, 10, 20}, {15, false, 20, 20}, {30, true, 30, 40},
    {45, false, 50, 50}, {50, true, 50, 0},  {55, false, 0, 0},
};

// Set is deduced as const when the caller passes a const reference, so the same body exercises
// both the const and non-const overloads. number turns an element into an int for comparison with
// the table.
template <class Set, class Key>
void expectLookups(Set& set, const Key& key, const Lookup& lookup,
                   int (*number)(const typename Set::key_type&)) {
    // Maps end() to 0, the table's marker for it; this works because 0 is not a key in the sets
    // looked up here.
    auto keyOf = [&](auto it) { return it == set.end() ? 0 : number(*it); };
    SCOPED_TRACE(lookup.key);
    EXPECT_EQ(set.count(key), lookup.found ? 1u : 0u);
    EXPECT_EQ(keyOf(set.find(key)), lookup.found ? lookup.key : 0);
    EXPECT_EQ(keyOf(set.lower_bound(key)), lookup.lower);
    EXPECT_EQ(keyOf(set.upper_bound(key)), lookup.upper);
    auto [first, last] = set.equal_range(key);
    EXPECT_EQ(keyOf(first), lookup.lower);
    EXPECT_EQ(keyOf(last), lookup.upper);
#if __cplusplus >= 202002L
    EXPECT_EQ(set.contains(key), lookup.found);
#endif
}

struct Id {
    // Being explicit, this rules out an implicit conversion from int, so a lookup by int has to go
    // through the comparator's mixed overloads.
    explicit Id(int n) : number(n) {}
    int number;
};
// is_transparent switches on the lookup templates that take other key types. Both argument orders
// are needed, since a search asks whether the element precedes the key and also whether the key
// precedes the element.
struct ByNumber {
    using is_transparent = void;
    bool operator()(const Id& a, const Id& b) const { return a.number < b.number; }
    bool operator()(const Id& a, int b) const { return a.number < b; }
    bool operator()(int a, const Id& b) const { return a < b.number; }
};
struct Tens {
    int tens;
};
// The using-declaration keeps the inherited overloads visible, which the operators declared here
// would otherwise hide. Integer division puts 20 to 29 in the same group, so one Tens can match
// several Ids.
struct ByNumberOrTens : ByNumber {
    using ByNumber::operator();
    bool operator()(const Id& a, Tens b) const { return a.number / 10 < b.tens; }
    bool operator()(Tens a, const Id& b) const { return a.tens < b.number / 10; }
};
int plainNumber(const int& n) {
    return n;
}
int idNumber(const Id& id) {
    return id.number;
}

TYPED_TEST(SetMembers, Lookups) {
    using Set = typename TestFixture::Set;
    Set set = TestFixture::five();
    using IdSet = typename TypeParam::template set<Id, ByNumber>;
    IdSet ids;
    // Elements are built in place from the int, as Id has no implicit conversion from it.
    for (int n : {40, 10, 30, 50, 20}) ids.emplace(n);
    for (const Lookup& lookup : lookups) {
        expectLookups(set, lookup.key, lookup, plainNumber);
        expectLookups(static_cast<const Set&>(set), lookup.key, lookup, plainNumber);
        expectLookups(ids, lookup.key, lookup, idNumber);
        expectLookups(static_cast<const IdSet&>(ids), lookup.key, lookup, idNumber);
    }
    EXPECT_EQ(keys(set), TestFixture::fiveExpected());

    // Several keys equivalent to one argument: count and the bounds see all of them.
    using TensSet = typename TypeParam::template set<Id, ByNumberOrTens>;
    TensSet tens;
    for (int n : {10, 20, 21, 25, 29, 30}) tens.emplace(n);
    // Tens{2} matches 20, 21, 25 and 29. The lower bound is the first of these, 20, and the upper
    // bound is the first element past the group, 30.
    EXPECT_EQ(tens.count(Tens{2}), 4u);
    EXPECT_EQ(tens.lower_bound(Tens{2})->number, 20);
    EXPECT_EQ(tens.upper_bound(Tens{2})->number, 30);
    EXPECT_EQ(std::distance(tens.equal_range(Tens{2}).first, tens.equal_range(Tens{2}).second), 4);
    const TensSet& constTens = tens;
    EXPECT_EQ(constTens.count(Tens{2}), 4u);
    EXPECT_EQ(constTens.lower_bound(Tens{2})->number, 20);

    // std::less<> is transparent, so a string_view can be looked up directly. "aa" sorts after "a"
    // and before "b", hence the lower bound "b".
    typename TypeParam::template set<std::string, std::less<>> names{"b", "a"};
    EXPECT_EQ(*names.find(std::string_view("a")), "a");
    EXPECT_EQ(names.count("c"), 0u);
    EXPECT_EQ(*names.lower_bound("aa"), "b");
}

// Keys with the same remainder are equivalent, so a set keeps one of them. modulus must be
// nonzero, and it is state that the set has to carry along with its elements.
struct ModuloLess {
    int modulus;
    bool operator()(int a, int b) const { return a % modulus < b % modulus; }
};

TYPED_TEST(SetMembers, StatefulComparator) {
    using Set = typename TypeParam::template set<int, ModuloLess>;
    // The remainders are 3, 1, 3 and 7. 13 goes in first, so 3 is refused as its equivalent, and
    // sorting by remainder gives 21, 13, 7.
    Set byTens({13, 21, 3, 7}, ModuloLess{10});
    EXPECT_EQ(byTens.key_comp().modulus, 10);
    EXPECT_EQ(byTens.value_comp().modulus, 10);
    EXPECT_EQ(keys(byTens), (Keys{21, 13, 7}));
    Set byThrees(ModuloLess{3});
    // Copy assignment must bring the comparator along; keeping modulus 3 would leave the copied
    // elements ordered by the wrong rule.
    byThrees = byTens;
    EXPECT_EQ(byThrees.key_comp().modulus, 10);
    Set byFours(ModuloLess{4});
    // swap exchanges comparators together with elements, so modulus 10 goes to byFours and 4 to
    // byThrees.
    byFours.swap(byThrees);
    EXPECT_EQ(byFours.key_comp().modulus, 10);
    EXPECT_EQ(byThrees.key_comp().modulus, 4);
}

TYPED_TEST(SetMembers, ComparisonOperators) {
    using Set = typename TestFixture::Set;
    struct Case {
        Keys left, right;
        // Sign of the expected comparison: negative when left is smaller, 0 when equal, positive
        // when left is greater.
        int order;
    };
    // The first differing key decides before length does: {2} is greater than {1, 3}. When one set
    // is a prefix of the other, as {1} is of {1, 2}, the shorter is smaller.
    const Case cases[] = {
        {{}, {}, 0},
        {{}, {1}, -1},
        {{1}, {1}, 0},
        {{2}, {1, 3}, 1},
        {{1, 2}, {1}, 1},
        {{1, 2}, {1, 3}, -1},
        {{1, 2, 3}, {1, 2, 3}, 0},
    };
    for (const Case& c : cases) {
        const Set left(c.left.begin(), c.left.end()), right(c.right.begin(), c.right.end());
        SCOPED_TRACE(testing::PrintToString(c.left) + " vs " + testing::PrintToString(c.right));
        EXPECT_EQ(left == right, c.order == 0);
        EXPECT_EQ(left != right, c.order != 0);
        EXPECT_EQ(left < right, c.order < 0);
        EXPECT_EQ(left > right, c.order > 0);
        EXPECT_EQ(left <= right, c.order <= 0);
        EXPECT_EQ(left >= right, c.order >= 0);
#if __cplusplus >= 202002L
        // The condition depends on TypeParam, so for a facade without the operator this branch is
        // discarded and its <=> is never instantiated.
        if constexpr (hasThreeWayComparison<TypeParam>()) {
            auto three = left <=> right;
            static_assert(std::is_same_v<decltype(three), std::strong_ordering>);
            EXPECT_EQ(three < 0, c.order < 0);
            EXPECT_EQ(three == 0, c.order == 0);
        }
#endif
    }
}

// An element that can be neither copied nor moved, built in place by emplace.
struct Pinned {
    Pinned(int n, std::string s) : number(n), text(std::move(s)) {}
    // Declaring the copy constructor, even as deleted, also suppresses the implicit move
    // constructor, so a container can't relocate a Pinned.
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;
    bool operator<(const Pinned& other) const { return number < other.number; }
    int number;
    std::string text;
};

TYPED_TEST(SetMembers, MoveOnlyAndEmplaceOnlyElements) {
    typename TypeParam::template set<std::unique_ptr<int>> owners;
    auto first = std::make_unique<int>(1);
    owners.insert(std::move(first));
    owners.emplace(std::make_unique<int>(2));
    owners.insert(owners.end(), std::make_unique<int>(3));
    EXPECT_EQ(owners.size(), 3u);
    // These pointers are ordered by address, not by the ints they own. A null pointer equals none
    // of the three, so its count is 0.
    EXPECT_EQ(owners.count(std::unique_ptr<int>()), 0u);
    auto node = owners.extract(owners.begin());
    std::unique_ptr<int> taken = std::move(node.value());  // a node gives its element up
    // begin() may be any of the three owners, depending on their addresses, so the test checks
    // that a pointer came out and not which int it holds.
    EXPECT_TRUE(taken);
    EXPECT_EQ(owners.size(), 2u);
    decltype(owners) moved(std::move(owners));
    EXPECT_EQ(moved.size(), 2u);

    typename TypeParam::template set<Pinned> pinned;
    pinned.emplace(2, "two");
    pinned.emplace_hint(pinned.begin(), 1, "one");
    // Key 2 is present, so this is refused, and the check on text below confirms that the first
    // element kept "two".
    EXPECT_FALSE(pinned.emplace(2, "again").second);
    ASSERT_EQ(pinned.size(), 2u);
    EXPECT_EQ(pinned.begin()->text, "one");
    EXPECT_EQ(std::next(pinned.begin())->text, "two");
    const Pinned* one = &*pinned.begin();
    auto pinnedNode = pinned.extract(pinned.begin());
    decltype(pinned) other;
    // Passing a Pinned between sets works because the node changes owner while the element stays
    // where it was built; the equal addresses show it.
    EXPECT_EQ(&*other.insert(std::move(pinnedNode)).position, one);
}

}  // namespace
}  // namespace conformance
