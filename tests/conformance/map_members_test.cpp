// std::map's interface, member by member, on every facade: what each call returns and what it
// leaves in the map.

#include <algorithm>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "conformance.h"

namespace conformance {
namespace {

using Entries = std::vector<std::pair<int, std::string>>;

// Checks a map facade against std::map's contract, instantiating the tests for the facade types in
// Facades. Tests mostly start from fiveEntries(), which is filled out of order, run one group of
// members, and compare the flattened contents from entries() with a sorted list of pairs. Return
// values, sizes and element addresses are checked beside the contents, so a call that leaves the
// right entries but reports the wrong position, or copies where it should relink, still fails.
// Helper types further down supply transparent, stateful and reversed orderings, and elements that
// cannot be copied or moved. Tests share no map, so they may run in any order.
template <class F>
class MapMembers : public ::testing::Test {
protected:
    using Map = typename F::template map<int, std::string>;
    // 10 -> "a", 20 -> "b", ... 50 -> "e"
    static Map fiveEntries() { return Map{{30, "c"}, {10, "a"}, {50, "e"}, {20, "b"}, {40, "d"}}; }
    // The same pairs as fiveEntries(), but in ascending key order. The two lists must be changed
    // together, since many tests compare one with the other.
    static Entries fiveExpected() {
        return {{10, "a"}, {20, "b"}, {30, "c"}, {40, "d"}, {50, "e"}};
    }
};
// Registers the suite for the type list, so a TYPED_TEST body below compiles separately for each
// facade. Inside a body, TypeParam is the facade and TestFixture is the fixture made from it.
TYPED_TEST_SUITE(MapMembers, Facades, FacadeNames);

// Nearly everything here is settled at compile time: a wrong member type stops the build instead
// of failing a test. Only the value_compare checks at the end run.
TYPED_TEST(MapMembers, MemberTypes) {
    using Map = typename TestFixture::Map;
    using Alloc = std::allocator<std::pair<const int, std::string>>;
    static_assert(std::is_same_v<typename Map::key_type, int>);
    static_assert(std::is_same_v<typename Map::mapped_type, std::string>);
    static_assert(std::is_same_v<typename Map::value_type, std::pair<const int, std::string>>);
    static_assert(std::is_same_v<typename Map::key_compare, std::less<int>>);
    static_assert(std::is_same_v<typename Map::allocator_type, Alloc>);
    static_assert(std::is_same_v<typename Map::reference, typename Map::value_type&>);
    static_assert(std::is_same_v<typename Map::const_reference, const typename Map::value_type&>);
    // The pointer types are taken from allocator_traits, not written as value_type*, because a
    // container's pointer type is whatever its allocator defines.
    static_assert(std::is_same_v<typename Map::pointer, std::allocator_traits<Alloc>::pointer>);
    static_assert(
        std::is_same_v<typename Map::const_pointer, std::allocator_traits<Alloc>::const_pointer>);
    static_assert(std::is_unsigned_v<typename Map::size_type>);
    static_assert(std::is_signed_v<typename Map::difference_type>);
    using It = typename Map::iterator;
    using CIt = typename Map::const_iterator;
    // Testing for a base class instead of an exact match also accepts a stronger category, while a
    // forward-only iterator is rejected because its tag does not derive from the bidirectional
    // one.
    static_assert(std::is_base_of_v<std::bidirectional_iterator_tag,
                                    typename std::iterator_traits<It>::iterator_category>);
    static_assert(std::is_base_of_v<std::bidirectional_iterator_tag,
                                    typename std::iterator_traits<CIt>::iterator_category>);
    static_assert(
        std::is_same_v<typename std::iterator_traits<It>::value_type, typename Map::value_type>);
    static_assert(std::is_same_v<decltype(*std::declval<It>()), typename Map::value_type&>);
    static_assert(std::is_same_v<decltype(*std::declval<CIt>()), const typename Map::value_type&>);
    // Conversion must go one way. If const_iterator also converted back to iterator, a const map's
    // lookups would hand out write access to its elements.
    static_assert(std::is_convertible_v<It, CIt>);
    static_assert(!std::is_convertible_v<CIt, It>);
    static_assert(std::is_same_v<typename Map::reverse_iterator, std::reverse_iterator<It>>);
    static_assert(std::is_same_v<typename Map::const_reverse_iterator, std::reverse_iterator<CIt>>);
    static_assert(std::is_same_v<typename Map::difference_type,
                                 typename std::iterator_traits<It>::difference_type>);
    using Node = typename Map::node_type;
    static_assert(std::is_same_v<typename Node::key_type, int>);
    static_assert(std::is_same_v<typename Node::mapped_type, std::string>);
    static_assert(std::is_same_v<typename Node::allocator_type, Alloc>);
    // A node handle owns its element, so it can be moved but not copied. The nothrow move lets a
    // handle be returned or stored without risking the element.
    static_assert(std::is_nothrow_move_constructible_v<Node> &&
                  !std::is_copy_constructible_v<Node>);
    using Result = typename Map::insert_return_type;
    // The names position, inserted and node are part of the interface, as callers read them from
    // the result of inserting a node.
    static_assert(std::is_same_v<decltype(Result::position), It>);
    static_assert(std::is_same_v<decltype(Result::inserted), bool>);
    static_assert(std::is_same_v<decltype(Result::node), Node>);
    // value_compare orders values by their keys, with the map's comparator.
    Map map;
    typename Map::value_compare byKey = map.value_comp();
    EXPECT_TRUE(byKey({1, "z"}, {2, "a"}));
    EXPECT_FALSE(byKey({2, "a"}, {1, "z"}));
    // Equal keys are not less than one another although "a" sorts before "b", which shows that the
    // mapped value takes no part in the order.
    EXPECT_FALSE(byKey({2, "a"}, {2, "b"}));
}

TYPED_TEST(MapMembers, Constructors) {
    using Map = typename TestFixture::Map;
    // Keys 1 and 3 occur twice with different values, so a constructor that let the later entry
    // overwrite the earlier one would give "second a" and "second c" and differ from firstOfEach.
    const Entries withRepeats{{3, "c"}, {1, "a"}, {3, "second c"}, {2, "b"}, {1, "second a"}};
    const Entries firstOfEach{{1, "a"}, {2, "b"}, {3, "c"}};
    const std::less<int> less;
    const typename Map::allocator_type alloc;

    EXPECT_TRUE(Map().empty());
    EXPECT_TRUE(Map(less).empty());
    EXPECT_TRUE(Map(alloc).empty());
    EXPECT_TRUE(Map(less, alloc).empty());
    // From a range and an initializer list, the first of equivalent keys is kept.
    EXPECT_EQ(entries(Map(withRepeats.begin(), withRepeats.end())), firstOfEach);
    EXPECT_EQ(entries(Map(withRepeats.begin(), withRepeats.end(), less)), firstOfEach);
    EXPECT_EQ(entries(Map(withRepeats.begin(), withRepeats.end(), alloc)), firstOfEach);
    EXPECT_EQ(entries(Map(withRepeats.begin(), withRepeats.end(), less, alloc)), firstOfEach);
    // Both ends are the same iterator, so the range is empty although the vector is not, and the
    // map must come out empty without reading an element.
    EXPECT_EQ(entries(Map(withRepeats.begin(), withRepeats.begin())), Entries{});
    EXPECT_EQ(entries(Map({{3, "c"}, {1, "a"}, {3, "x"}, {2, "b"}})), firstOfEach);
    EXPECT_EQ(entries(Map({{3, "c"}, {1, "a"}, {2, "b"}}, less)), firstOfEach);
    EXPECT_EQ(entries(Map({{3, "c"}, {1, "a"}, {2, "b"}}, alloc)), firstOfEach);
    EXPECT_EQ(entries(Map({{3, "c"}, {1, "a"}, {2, "b"}}, less, alloc)), firstOfEach);
    Map source = TestFixture::fiveEntries();
    Map copy(source);
    EXPECT_EQ(entries(copy), TestFixture::fiveExpected());
    // The source is compared again after the copy, because copying must leave it unchanged.
    EXPECT_EQ(entries(source), TestFixture::fiveExpected());
    Map copyWithAlloc(source, alloc);
    EXPECT_EQ(entries(copyWithAlloc), TestFixture::fiveExpected());
    Map moved(std::move(copy));
    EXPECT_EQ(entries(moved), TestFixture::fiveExpected());
    // Takes the contents on from a map that was itself move-constructed. The moved-from maps are
    // not read afterwards, since nothing is promised here about what they contain.
    Map movedWithAlloc(std::move(moved), alloc);
    EXPECT_EQ(entries(movedWithAlloc), TestFixture::fiveExpected());
    // A copy is independent of its source.
    copyWithAlloc[10] = "changed";
    // One value was changed and one key is erased in the copy. If the two maps shared nodes,
    // either change would show up in source.
    copyWithAlloc.erase(50);
    EXPECT_EQ(entries(source), TestFixture::fiveExpected());
}

TYPED_TEST(MapMembers, Assignment) {
    using Map = typename TestFixture::Map;
    Map source = TestFixture::fiveEntries();
    // The old keys 99 and 1 do not occur in source, so an assignment that merged instead of
    // replacing would leave them behind and fail the comparison.
    Map target{{99, "gone"}, {1, "gone"}};
    Map& copied = (target = source);
    EXPECT_EQ(&copied, &target);
    EXPECT_EQ(entries(target), TestFixture::fiveExpected());
    EXPECT_EQ(entries(source), TestFixture::fiveExpected());
    const Map& alias = target;
    // The alias refers to target itself, so this is a self-assignment. An operator= that cleared
    // its own elements before copying would end up with an empty map.
    target = alias;
    EXPECT_EQ(entries(target), TestFixture::fiveExpected());

    Map other{{7, "seven"}};
    Map& moved = (other = std::move(source));
    EXPECT_EQ(&moved, &other);
    EXPECT_EQ(entries(other), TestFixture::fiveExpected());
    source = other;  // a moved-from map can be assigned to and used again
    EXPECT_EQ(entries(source), TestFixture::fiveExpected());

    // The list replaces the old contents entirely, and the first entry for key 2 wins, as in
    // construction: "two" stays and "repeat" is dropped.
    Map& listed = (other = {{2, "two"}, {1, "one"}, {2, "repeat"}});
    EXPECT_EQ(&listed, &other);
    EXPECT_EQ(entries(other), (Entries{{1, "one"}, {2, "two"}}));
    other = Map();
    EXPECT_TRUE(other.empty());
}

TYPED_TEST(MapMembers, ElementAccess) {
    using Map = typename TestFixture::Map;
    Map map = TestFixture::fiveEntries();
    EXPECT_EQ(map.at(30), "c");
    map.at(30) = "C";
    EXPECT_EQ(map.at(30), "C");
    const Map& constMap = map;
    EXPECT_EQ(constMap.at(10), "a");
    static_assert(std::is_same_v<decltype(constMap.at(10)), const std::string&>);
    EXPECT_THROW(map.at(35), std::out_of_range);
    EXPECT_THROW(constMap.at(0), std::out_of_range);
    // The two failed at() calls must not have inserted anything. This is where at() differs from
    // operator[], which adds the missing key.
    EXPECT_EQ(map.size(), 5u);

    // operator[] gives the element, inserting a value-initialised one when the key is missing.
    EXPECT_EQ(map[20], "b");
    EXPECT_EQ(map.size(), 5u);
    // Reading a missing key through operator[] inserts it with an empty string, so the size goes
    // from 5 to 6 before anything is assigned.
    EXPECT_EQ(map[25], "");
    EXPECT_EQ(map.size(), 6u);
    map[25] = "new";
    int key = 60;
    // The std::move selects the overload that takes the key as an rvalue; map[20] and map[25]
    // above also use rvalue keys, but from literals.
    map[std::move(key)] = "rvalue key";
    EXPECT_EQ(entries(map), (Entries{{10, "a"},
                                     {20, "b"},
                                     {25, "new"},
                                     {30, "C"},
                                     {40, "d"},
                                     {50, "e"},
                                     {60, "rvalue key"}}));
    // The reference stays the element's own.
    std::string* element = &map[40];
    map[45] = "x";
    // Inserting 45 and looking 40 up again may both rearrange the tree, yet the element must keep
    // its address, or the pointer taken above would dangle.
    EXPECT_EQ(&map[40], element);

    // A key that is only movable goes into the map by operator[] without a copy.
    typename TypeParam::template map<std::unique_ptr<int>, int> owners;
    auto owned = std::make_unique<int>(5);
    int* raw = owned.get();
    owners[std::move(owned)] = 1;
    // A unique_ptr cannot be copied, so finding the same raw pointer inside the key proves that
    // ownership passed into the map.
    EXPECT_EQ(owners.begin()->first.get(), raw);
}

TYPED_TEST(MapMembers, Iterators) {
    using Map = typename TestFixture::Map;
    Map map = TestFixture::fiveEntries();
    const Map& constMap = map;
    const Entries expected = TestFixture::fiveExpected();
    // Built by reading the expected list from its back, so the reverse iterators are checked
    // against a sequence that does not depend on the map.
    Entries reversed(expected.rbegin(), expected.rend());

    EXPECT_EQ(Entries(map.begin(), map.end()), expected);
    EXPECT_EQ(Entries(constMap.begin(), constMap.end()), expected);
    EXPECT_EQ(Entries(map.cbegin(), map.cend()), expected);
    EXPECT_EQ(Entries(map.rbegin(), map.rend()), reversed);
    EXPECT_EQ(Entries(constMap.rbegin(), constMap.rend()), reversed);
    EXPECT_EQ(Entries(map.crbegin(), map.crend()), reversed);
    static_assert(std::is_same_v<decltype(constMap.begin()), typename Map::const_iterator>);
    static_assert(std::is_same_v<decltype(map.cbegin()), typename Map::const_iterator>);
    static_assert(std::is_same_v<decltype(map.crbegin()), typename Map::const_reverse_iterator>);
    static_assert(std::is_same_v<decltype(map.rbegin()), typename Map::reverse_iterator>);

    // Walking backward from end() and forward again, by pre- and post-increment.
    Entries backward;
    // The decrement comes before the dereference, so end() itself is not read. The loop stops once
    // it reaches begin(), after 10 has been pushed as the last of five entries.
    for (auto it = map.end(); it != map.begin();) backward.push_back(*--it);
    EXPECT_EQ(backward, reversed);
    auto it = map.begin();
    // Post-increment must return the old position: before stays on 10 while it moves to 20. The
    // decrement below mirrors this, leaving before on 20 and it on 10.
    auto before = it++;
    EXPECT_EQ(before->first, 10);
    EXPECT_EQ(it->first, 20);
    before = it--;
    EXPECT_EQ(before->first, 20);
    EXPECT_EQ(it->first, 10);
    EXPECT_EQ(std::prev(map.end())->first, 50);
    EXPECT_EQ(std::distance(map.begin(), map.end()), 5);

    // Through an iterator the mapped value is writable; iterator and const_iterator compare.
    map.begin()->second = "A";
    (*std::next(map.begin())).second += "B";
    EXPECT_EQ(map.at(10), "A");
    EXPECT_EQ(map.at(20), "bB");
    typename Map::const_iterator first = map.begin();
    EXPECT_TRUE(first == map.begin());
    EXPECT_TRUE(map.begin() == first);
    EXPECT_FALSE(first != map.cbegin());
    EXPECT_TRUE(map.cend() == map.end());
    typename Map::iterator defaulted1{}, defaulted2{};
    // Value-initialised iterators belong to no container, but the standard requires two of the
    // same type to compare equal, so comparing them must not follow a node pointer.
    EXPECT_TRUE(defaulted1 == defaulted2);

    Map empty;
    EXPECT_TRUE(empty.begin() == empty.end());
    EXPECT_TRUE(empty.rbegin() == empty.rend());
    EXPECT_TRUE(empty.cbegin() == empty.cend());
}

TYPED_TEST(MapMembers, Capacity) {
    using Map = typename TestFixture::Map;
    Map map;
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.size(), 0u);
    // Just a loose lower bound, because the exact maximum depends on the allocator and on the node
    // size.
    EXPECT_GT(map.max_size(), 1000u);
    map = TestFixture::fiveEntries();
    EXPECT_FALSE(map.empty());
    EXPECT_EQ(map.size(), 5u);
    EXPECT_GE(map.max_size(), map.size());
    map.clear();
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(map.begin(), map.end());
    // Clears a map that is already empty, then inserts into it. Both must work, so clear() has to
    // leave the map in the same usable state as a new one.
    map.clear();
    map[1] = "again";
    EXPECT_EQ(entries(map), (Entries{{1, "again"}}));
}

TYPED_TEST(MapMembers, InsertOneValue) {
    using Map = typename TestFixture::Map;
    Map map = TestFixture::fiveEntries();
    using Value = typename Map::value_type;

    const Value newValue{25, "x"};
    auto [at, inserted] = map.insert(newValue);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(at->first, 25);
    EXPECT_EQ(at->second, "x");
    const Value existing{25, "other"};
    // A refused insertion returns the position of the element already there, which must equal at
    // from the first insertion, and that element must keep "x".
    auto again = map.insert(existing);
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first, at);
    EXPECT_EQ(at->second, "x");

    // value_type&&, and P&& for a pair that converts to value_type.
    Value movable{35, std::string(100, 'm')};
    EXPECT_TRUE(map.insert(std::move(movable)).second);
    EXPECT_EQ(map.at(35), std::string(100, 'm'));
    // The argument is a pair of int and const char*, not the map's value_type, so the string is
    // built by conversion on the way in.
    auto converted = map.insert(std::pair<int, const char*>(45, "p"));
    EXPECT_TRUE(converted.second);
    EXPECT_EQ(converted.first->second, "p");
    EXPECT_FALSE(map.insert(std::make_pair(45, "q")).second);
    EXPECT_EQ(map.at(45), "p");
    // Five original entries plus 25, 35 and 45 make eight; the two refused insertions of 25 and 45
    // added nothing.
    EXPECT_EQ(map.size(), 8u);
}

TYPED_TEST(MapMembers, InsertWithHint) {
    using Map = typename TestFixture::Map;
    // Every hint: right before the place, right after, far away, begin and end; for a key that is
    // new and one that is present. The result is the element's position either way.
    for (int key : {5, 10, 25, 30, 55}) {
        // Five entries have six positions, and a hintAt of 5 gives end(). The keys cover one below
        // the smallest (5), two present (10 and 30), one in a gap (25) and one above the largest
        // (55).
        for (int hintAt = 0; hintAt <= 5; ++hintAt) {
            Map map = TestFixture::fiveEntries();
            const bool present = map.count(key) == 1;
            auto hint = std::next(map.cbegin(), hintAt);
            auto it = map.insert(hint, {key, "hinted"});
            EXPECT_EQ(it->first, key);
            EXPECT_EQ(it->second, present ? map.at(key) : "hinted");
            // A hint may affect the cost but not the result: the size stays 5 for a present key
            // and becomes 6 for a new one, wherever the hint points.
            EXPECT_EQ(map.size(), present ? 5u : 6u);
            EXPECT_TRUE(std::is_sorted(map.begin(), map.end(), map.value_comp()));

            Map byMove = TestFixture::fiveEntries();
            typename Map::value_type value{key, "moved"};
            auto moved = byMove.insert(std::next(byMove.begin(), hintAt), std::move(value));
            EXPECT_EQ(moved->first, key);
            // key + 1 gives 6, 11, 26, 31 or 56, none of which is in the map, so this always
            // inserts. The hint end() is right for 56 and wrong for the others, which must still
            // land in order.
            auto converted = byMove.insert(byMove.end(), std::pair<int, const char*>(key + 1, "c"));
            EXPECT_EQ(converted->first, key + 1);
            EXPECT_TRUE(std::is_sorted(byMove.begin(), byMove.end(), byMove.value_comp()));
        }
    }
}

TYPED_TEST(MapMembers, InsertRangeAndList) {
    using Map = typename TestFixture::Map;
    Map map = TestFixture::fiveEntries();
    // Mixes a new key, a key the map already has, a key repeated inside the range and a key beyond
    // the end. Only 15 "p" and 55 "q" may go in.
    const Entries more{{15, "p"}, {10, "not inserted"}, {15, "repeat"}, {55, "q"}};
    map.insert(more.begin(), more.end());
    map.insert({{5, "r"}, {50, "not inserted"}});
    // An empty range must change nothing, even though its iterators point at a real entry.
    map.insert(more.begin(), more.begin());
    EXPECT_EQ(entries(map), (Entries{{5, "r"},
                                     {10, "a"},
                                     {15, "p"},
                                     {20, "b"},
                                     {30, "c"},
                                     {40, "d"},
                                     {50, "e"},
                                     {55, "q"}}));
}

TYPED_TEST(MapMembers, InsertOrAssign) {
    using Map = typename TestFixture::Map;
    Map map = TestFixture::fiveEntries();
    // Named constants are lvalues, so they select the overloads taking the key by const reference.
    // Expressions such as 26 - 1 below are rvalues and select the others.
    const int newKey = 25, oldKey = 30;
    auto [at, inserted] = map.insert_or_assign(newKey, "new");
    EXPECT_TRUE(inserted);
    EXPECT_EQ(*at, (std::pair<const int, std::string>(25, "new")));
    auto assigned = map.insert_or_assign(oldKey, std::string("assigned"));
    EXPECT_FALSE(assigned.second);
    EXPECT_EQ(assigned.first->second, "assigned");
    // 26 - 1 is 25, inserted a moment ago, so the value is overwritten with "again" and the flag
    // is false. The flag tells whether an element was added, not whether the call had an effect.
    EXPECT_FALSE(map.insert_or_assign(26 - 1, "again").second);
    EXPECT_TRUE(map.insert_or_assign(27, "rvalue key").second);
    auto hinted = map.insert_or_assign(map.begin(), oldKey, "hinted");
    EXPECT_EQ(hinted->second, "hinted");
    // The hint is as wrong as it can be: 1 becomes the smallest key but end() is suggested. The
    // hinted form returns an iterator alone, without a flag.
    auto hintedNew = map.insert_or_assign(map.end(), 1, "first");
    EXPECT_EQ(hintedNew, map.begin());
    auto hintedMove = map.insert_or_assign(map.end(), 2 + 0, std::string("second"));
    EXPECT_EQ(hintedMove->first, 2);
    EXPECT_EQ(entries(map), (Entries{{1, "first"},
                                     {2, "second"},
                                     {10, "a"},
                                     {20, "b"},
                                     {25, "again"},
                                     {27, "rvalue key"},
                                     {30, "hinted"},
                                     {40, "d"},
                                     {50, "e"}}));
}

TYPED_TEST(MapMembers, EmplaceAndTryEmplace) {
    using Map = typename TestFixture::Map;
    Map map = TestFixture::fiveEntries();
    auto [at, inserted] = map.emplace(25, "e25");
    EXPECT_TRUE(inserted);
    EXPECT_EQ(at->second, "e25");
    auto repeated = map.emplace(25, "no");
    EXPECT_FALSE(repeated.second);
    EXPECT_EQ(repeated.first, at);
    EXPECT_EQ(at->second, "e25");
    // Piecewise construction passes separate arguments to key and value: the key is built from 26
    // and the string from (3, 'z'), which gives "zzz".
    EXPECT_TRUE(map.emplace(std::piecewise_construct, std::forward_as_tuple(26),
                            std::forward_as_tuple(3, 'z'))
                    .second);
    EXPECT_EQ(map.at(26), "zzz");
    EXPECT_TRUE(map.emplace(std::make_pair(27, "pair")).second);
    auto hinted = map.emplace_hint(map.end(), 60, "h60");
    EXPECT_EQ(hinted->first, 60);
    // With the key already present, emplace_hint returns the existing element's position and
    // discards the new value, even when the hint is far from it.
    auto hintedOld = map.emplace_hint(map.begin(), 60, "no");
    EXPECT_EQ(hintedOld, hinted);
    EXPECT_EQ(hinted->second, "h60");

    // The arguments after the key go to the string's constructor, so (2, 't') becomes "tt" without
    // piecewise_construct.
    auto tried = map.try_emplace(5, 2, 't');
    EXPECT_TRUE(tried.second);
    EXPECT_EQ(tried.first->second, "tt");
    const int oldKey = 5;
    EXPECT_FALSE(map.try_emplace(oldKey, "no").second);
    EXPECT_EQ(map.at(5), "tt");
    auto hintedTry = map.try_emplace(map.end(), 70, "h70");
    EXPECT_EQ(hintedTry->second, "h70");
    // Key 5 is the smallest at this point, so the existing element is also begin(). The next call
    // adds 4, which takes over that place, with an empty string because no value arguments were
    // given.
    EXPECT_EQ(map.try_emplace(map.begin(), oldKey, "no"), map.begin());
    auto four = map.try_emplace(map.begin(), 4);
    EXPECT_EQ(four, map.begin());
    EXPECT_EQ(map.at(4), "");
    // The five original entries plus 25, 26, 27, 60, 5, 70 and 4 make twelve.
    EXPECT_EQ(map.size(), 12u);
    EXPECT_TRUE(std::is_sorted(map.begin(), map.end(), map.value_comp()));

    // try_emplace leaves its arguments alone when the key is present; emplace builds the value.
    typename TypeParam::template map<std::string, std::unique_ptr<int>> owners;
    owners.try_emplace("k", std::make_unique<int>(1));
    auto keep = std::make_unique<int>(2);
    std::string key = "k";
    // std::move is just a cast, so key and keep lose their contents only if try_emplace really
    // moves from them. As "k" is present it must not, and both remain usable below.
    EXPECT_FALSE(owners.try_emplace(std::move(key), std::move(keep)).second);
    EXPECT_EQ(key, "k");
    ASSERT_TRUE(keep);
    EXPECT_EQ(*keep, 2);
    // The hinted overload must keep the same promise. It returns the existing element, whose key
    // is "k" and therefore not empty.
    EXPECT_FALSE(
        owners.try_emplace(owners.begin(), std::move(key), std::move(keep))->first.empty());
    EXPECT_EQ(key, "k");
    EXPECT_TRUE(keep);
}

TYPED_TEST(MapMembers, Erase) {
    using Map = typename TestFixture::Map;
    Map map = TestFixture::fiveEntries();
    EXPECT_EQ(map.erase(30), 1u);
    EXPECT_EQ(map.erase(30), 0u);
    EXPECT_EQ(map.erase(35), 0u);
    // Erasing by iterator returns the element that followed. As 30 is already gone, the successor
    // of 20 is 40.
    auto next = map.erase(map.find(20));
    EXPECT_EQ(next->first, 40);
    static_assert(std::is_same_v<decltype(next), typename Map::iterator>);
    typename Map::const_iterator last = std::prev(map.cend());
    EXPECT_EQ(map.erase(last), map.end());
    EXPECT_EQ(entries(map), (Entries{{10, "a"}, {40, "d"}}));

    map = TestFixture::fiveEntries();
    // The end of the range is excluded: from the second entry up to the last, 20, 30 and 40 go,
    // and the returned position is 50, which was not erased.
    auto afterRange = map.erase(std::next(map.cbegin()), std::prev(map.cend()));
    EXPECT_EQ(afterRange->first, 50);
    // An empty range erases nothing and returns its end, here begin().
    EXPECT_EQ(map.erase(map.cbegin(), map.cbegin()), map.begin());
    EXPECT_EQ(entries(map), (Entries{{10, "a"}, {50, "e"}}));
    EXPECT_EQ(map.erase(map.begin(), map.end()), map.end());
    EXPECT_TRUE(map.empty());
}

TYPED_TEST(MapMembers, Swap) {
    using Map = typename TestFixture::Map;
    Map a = TestFixture::fiveEntries();
    Map b{{1, "one"}};
    a.swap(b);
    EXPECT_EQ(entries(b), TestFixture::fiveExpected());
    EXPECT_EQ(entries(a), (Entries{{1, "one"}}));
    // An unqualified swap finds the library's own overload by argument-dependent lookup, if there
    // is one. Naming std::swap, as below, bypasses that lookup and must work as well.
    swap(a, b);
    EXPECT_EQ(entries(a), TestFixture::fiveExpected());
    std::swap(a, b);
    EXPECT_EQ(entries(b), TestFixture::fiveExpected());
    Map empty;
    // By now b holds the five entries again. Swapping with an empty map checks the case where one
    // side has no nodes at all.
    b.swap(empty);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(entries(empty), TestFixture::fiveExpected());
    static_assert(noexcept(a.swap(b)));
}

TYPED_TEST(MapMembers, ExtractAndNodeHandles) {
    using Map = typename TestFixture::Map;
    using Node = typename Map::node_type;
    Map map = TestFixture::fiveEntries();
    // Extracting a missing key is not an error: it gives an empty handle, which tests false and
    // must not be asked for a key.
    Node none = map.extract(35);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(none);

    Node node = map.extract(30);
    ASSERT_FALSE(node.empty());
    EXPECT_TRUE(static_cast<bool>(node));
    EXPECT_EQ(node.key(), 30);
    EXPECT_EQ(node.mapped(), "c");
    EXPECT_EQ(node.get_allocator(), map.get_allocator());
    EXPECT_EQ(map.size(), 4u);
    EXPECT_EQ(map.count(30), 0u);
    // Extraction by iterator takes the first entry, 10. With 30 already out, three entries remain,
    // and two handles each own one element outside the map.
    Node byIterator = map.extract(map.cbegin());
    EXPECT_EQ(byIterator.key(), 10);
    EXPECT_EQ(entries(map), (Entries{{20, "b"}, {40, "d"}, {50, "e"}}));

    // The key of a node may be changed before it goes back: the node moves, nothing is copied.
    const std::string* value = &node.mapped();
    // key() can be written while the node is out of the map, because no ordering depends on it
    // there. The node, formerly 30, goes back in as 45.
    node.key() = 45;
    node.mapped() += "!";
    auto result = map.insert(std::move(node));
    EXPECT_TRUE(result.inserted);
    EXPECT_TRUE(result.node.empty());
    EXPECT_TRUE(node.empty());
    EXPECT_EQ(result.position->first, 45);
    // The same address before and after proves that the node was relinked and its string was not
    // copied into a new one.
    EXPECT_EQ(&result.position->second, value);
    EXPECT_EQ(map.at(45), "c!");

    // A node whose key is present is handed back in the result, still owning its element.
    byIterator.key() = 20;
    auto refused = map.insert(std::move(byIterator));
    EXPECT_FALSE(refused.inserted);
    ASSERT_FALSE(refused.node.empty());
    EXPECT_EQ(refused.node.key(), 20);
    EXPECT_EQ(refused.node.mapped(), "a");
    EXPECT_EQ(refused.position, map.find(20));
    EXPECT_EQ(map.at(20), "b");

    // Inserting an empty handle is allowed and does nothing: the position is end() and nothing
    // comes back.
    auto emptyResult = map.insert(Node());
    EXPECT_FALSE(emptyResult.inserted);
    EXPECT_EQ(emptyResult.position, map.end());
    EXPECT_TRUE(emptyResult.node.empty());

    // With a hint: a fresh key goes in, a present one leaves the node as it was.
    Node hinted = std::move(refused.node);
    hinted.key() = 1;
    auto at = map.insert(map.end(), std::move(hinted));
    EXPECT_EQ(at, map.begin());
    EXPECT_EQ(at->second, "a");
    Node again = map.extract(50);
    again.key() = 40;
    // The hinted form returns just an iterator, so it has no result to hand a refused node back
    // in. The node must stay in again, which still owns "e" under its new key 40.
    EXPECT_EQ(map.insert(map.begin(), std::move(again)), map.find(40));
    ASSERT_FALSE(again.empty()) << "a node refused is handed back as it was";
    EXPECT_EQ(again.mapped(), "e");
    EXPECT_EQ(map.insert(map.begin(), Node()), map.end());
    // Key 50 left with the refused node, and 45 and 1 came from relabelled nodes, so four entries
    // remain.
    EXPECT_EQ(entries(map), (Entries{{1, "a"}, {20, "b"}, {40, "d"}, {45, "c!"}}));

    // Node handles move and swap; an empty one is harmless.
    Node moved(std::move(again));
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(moved.key(), 40);
    Node other = map.extract(1);
    // Handles are traced by key from here: moved has 40 and other has 1, the member swap exchanges
    // them, and the free swap puts them back.
    moved.swap(other);
    EXPECT_EQ(moved.key(), 1);
    EXPECT_EQ(other.key(), 40);
    swap(moved, other);
    EXPECT_EQ(moved.key(), 40);
    other = std::move(moved);
    EXPECT_EQ(other.key(), 40);
    EXPECT_TRUE(moved.empty());
    // Both handles are empty here, so swapping and destroying them must not touch or free a node.
    Node().swap(moved);
}

TYPED_TEST(MapMembers, MergeFromSameTypeAndOtherComparator) {
    using Map = typename TestFixture::Map;
    Map target{{10, "target"}, {30, "target"}};
    Map source{{10, "source"}, {20, "source"}, {40, "source"}};
    const std::string* moving = &source.at(20);
    // Keys 20 and 40 are new to target and move over. Key 10 exists in both, so it stays behind in
    // source and target keeps its own value.
    target.merge(source);
    EXPECT_EQ(entries(target),
              (Entries{{10, "target"}, {20, "source"}, {30, "target"}, {40, "source"}}));
    EXPECT_EQ(entries(source), (Entries{{10, "source"}}));
    EXPECT_EQ(&target.at(20), moving);  // the element itself moved, not a copy of it
    // A temporary can be merged too. Key 5 moves, while the refused 10 stays in the temporary and
    // is destroyed with it, giving five entries.
    target.merge(Map{{5, "rvalue"}, {10, "no"}});
    EXPECT_EQ(target.at(5), "rvalue");
    EXPECT_EQ(target.size(), 5u);

    typename TypeParam::template map<int, std::string, std::greater<int>> reversed{
        {1, "r"}, {10, "r"}, {60, "r"}};
    // The two maps order their keys in opposite directions, so nodes must be placed by target's
    // comparator. Keys 1 and 60 move and 10 stays, leaving seven entries in target.
    target.merge(reversed);
    EXPECT_EQ(entries(reversed), (Entries{{10, "r"}}));
    EXPECT_EQ(target.begin()->first, 1);
    EXPECT_EQ(std::prev(target.end())->first, 60);
    EXPECT_TRUE(std::is_sorted(target.begin(), target.end(), target.value_comp()));
    // The way back: reversed holds 10 and receives the six other keys, seven in total, with 60
    // first because its order is descending.
    reversed.merge(std::move(target));
    EXPECT_EQ(reversed.size(), 7u);
    EXPECT_EQ(reversed.begin()->first, 60);
}

TYPED_TEST(MapMembers, MergeBetweenFacades) {
    // The lambda's argument matters for its type alone: decltype recovers the other facade, and
    // the maps are then built from both kinds.
    forEachMergeableFacade<TypeParam>([](auto other) {
        using Other = decltype(other);
        typename TypeParam::template map<int, std::string> target{{1, "t"}, {3, "t"}};
        typename Other::template map<int, std::string, std::greater<int>> source{
            {1, "s"}, {2, "s"}, {4, "s"}};
        const std::string* moving = &source.at(2);
        target.merge(source);
        EXPECT_EQ(entries(target), (Entries{{1, "t"}, {2, "s"}, {3, "t"}, {4, "s"}}))
            << Other::name;
        EXPECT_EQ(entries(source), (Entries{{1, "s"}})) << Other::name;
        // The element keeps its address when it passes from one kind of tree to another, so the
        // two facades must be able to use the same node.
        EXPECT_EQ(&target.at(2), moving) << Other::name;
        // Source still holds 1 and now takes 2, 3 and 4 from target, whose own 1 is refused.
        source.merge(std::move(target));
        EXPECT_EQ(source.size(), 4u) << Other::name;
    });
}

// Keys that know their number; compared with numbers directly by a transparent comparator, and
// not constructible from them, so that a lookup by number cannot go through a key.
struct Id {
    explicit Id(int n) : number(n) {}
    int number;
};
struct ByNumber {
    using is_transparent = void;
    bool operator()(const Id& a, const Id& b) const { return a.number < b.number; }
    // Both argument orders are needed: a lower bound asks whether a key is less than the number,
    // an upper bound whether the number is less than a key.
    bool operator()(const Id& a, int b) const { return a.number < b; }
    bool operator()(int a, const Id& b) const { return a < b.number; }
};
// Compares a number with keys by its tens only: one number is equivalent to several keys.
struct Tens {
    int tens;
};
// The operators declared here would hide the inherited ones, so the using-declaration brings those
// back. is_transparent is inherited and enables lookups by number or by tens.
struct ByNumberOrTens : ByNumber {
    using ByNumber::operator();
    // Integer division drops the last digit: 29 / 10 is 2, which is neither below nor above
    // Tens{2}, so they are equivalent. Division keeps the order of the numbers, so equivalent keys
    // lie next to each other.
    bool operator()(const Id& a, Tens b) const { return a.number / 10 < b.tens; }
    bool operator()(Tens a, const Id& b) const { return a.tens < b.number / 10; }
};

// Two overloads under one name let expectLookups read the key from a map of int and from a map of
// Id alike.
inline int numberOf(int key) {
    return key;
}
inline int numberOf(const Id& key) {
    return key.number;
}

// A lookup and what it should find in {10, 20, 30, 40, 50}: the keys of lower_bound's and
// upper_bound's elements, 0 standing for end().
struct Lookup {
    int key;
    bool found;
    int lower, upper;
};
// For an absent key the two bounds coincide, as with 15, where both are 20. For a present key
// lower is the key itself and upper the next one, so 50 has 0. Zero can mark end() because no map
// under test has that key.
const Lookup lookups[] = {
    {5, false, 10, 10},  {10, true, 10, 20}, {15, false, 20, 20}, {30, true, 30, 40},
    {45, false, 50, 50}, {50, true, 50, 0},  {55, false, 0, 0},
};

// Map is deduced with its constness, so passing a const map makes the same body exercise the const
// overloads. Key is separate from the map's key type, which allows lookups by a foreign type.
template <class Map, class Key>
void expectLookups(Map& map, const Key& key, const Lookup& lookup) {
    auto keyOf = [&](auto it) { return it == map.end() ? 0 : numberOf(it->first); };
    SCOPED_TRACE(lookup.key);
    EXPECT_EQ(map.count(key), lookup.found ? 1u : 0u);
    auto found = map.find(key);
    EXPECT_EQ(found == map.end(), !lookup.found);
    // The found iterator may be read only when a match is expected; otherwise it should be end(),
    // which must not be dereferenced.
    if (lookup.found) {
        EXPECT_EQ(numberOf(found->first), lookup.key);
    }
    EXPECT_EQ(keyOf(map.lower_bound(key)), lookup.lower);
    EXPECT_EQ(keyOf(map.upper_bound(key)), lookup.upper);
    // equal_range must agree with lower_bound and upper_bound called separately, so it is compared
    // with the same two expected keys.
    auto [first, last] = map.equal_range(key);
    EXPECT_EQ(keyOf(first), lookup.lower);
    EXPECT_EQ(keyOf(last), lookup.upper);
#if __cplusplus >= 202002L
    EXPECT_EQ(map.contains(key), lookup.found);
#endif
}

TYPED_TEST(MapMembers, Lookups) {
    using Map = typename TestFixture::Map;
    Map map = TestFixture::fiveEntries();
    const Map& constMap = map;
    for (const Lookup& lookup : lookups) {
        expectLookups(map, lookup.key, lookup);
        expectLookups(constMap, lookup.key, lookup);
    }
    static_assert(std::is_same_v<decltype(map.find(1)), typename Map::iterator>);
    static_assert(std::is_same_v<decltype(constMap.find(1)), typename Map::const_iterator>);
    static_assert(std::is_same_v<decltype(constMap.lower_bound(1)), typename Map::const_iterator>);
    static_assert(
        std::is_same_v<decltype(constMap.equal_range(1)),
                       std::pair<typename Map::const_iterator, typename Map::const_iterator>>);
    // Non-const lookups may restructure a self-adjusting tree, but entries and their order must
    // come through unchanged.
    EXPECT_EQ(entries(map), TestFixture::fiveExpected());
    Map empty;
    EXPECT_EQ(empty.find(1), empty.end());
    EXPECT_EQ(empty.lower_bound(1), empty.end());
    EXPECT_EQ(empty.count(1), 0u);
}

TYPED_TEST(MapMembers, HeterogeneousLookups) {
    typename TypeParam::template map<std::string, int, std::less<>> byName{
        {"bravo", 2}, {"alpha", 1}, {"delta", 4}};
    const auto& constByName = byName;
    std::string_view charlie = "charlie";
    // std::string does not convert implicitly from string_view, so this compiles only if find
    // accepts a foreign type and passes it to the transparent std::less<>.
    EXPECT_EQ(byName.find(std::string_view("alpha"))->second, 1);
    EXPECT_EQ(constByName.find("delta")->second, 4);
    EXPECT_EQ(byName.find(charlie), byName.end());
    EXPECT_EQ(byName.count("bravo"), 1u);
    EXPECT_EQ(constByName.count(charlie), 0u);
    // "charlie" is absent and falls between "bravo" and "delta", so the lower bound is the next
    // name up.
    EXPECT_EQ(byName.lower_bound(charlie)->first, "delta");
    EXPECT_EQ(constByName.upper_bound("alpha")->first, "bravo");
    EXPECT_EQ(byName.equal_range("bravo").first->first, "bravo");
#if __cplusplus >= 202002L
    EXPECT_TRUE(byName.contains("alpha"));
    EXPECT_FALSE(constByName.contains(charlie));
#endif

    using IdMap = typename TypeParam::template map<Id, std::string, ByNumberOrTens>;
    IdMap ids;
    for (int n : {10, 20, 30, 40, 50}) ids.emplace(Id(n), std::to_string(n));
    for (const Lookup& lookup : lookups) {
        // Passes a plain int to a map keyed by Id, reusing the table of expectations that the int
        // map was checked with.
        expectLookups(ids, lookup.key, lookup);
        expectLookups(static_cast<const IdMap&>(ids), lookup.key, lookup);
    }
    // Several keys equivalent to one argument: count and equal_range see all of them.
    for (int n : {21, 25, 29}) ids.emplace(Id(n), std::to_string(n));
    // Keys 20, 21, 25 and 29 all match Tens{2}. A count that stopped at the first match, as is
    // enough for unique keys compared with a key, would return 1.
    EXPECT_EQ(ids.count(Tens{2}), 4u);
    EXPECT_EQ(ids.count(Tens{6}), 0u);
    auto [first, last] = ids.equal_range(Tens{2});
    std::vector<int> twenties;
    for (auto it = first; it != last; ++it) twenties.push_back(it->first.number);
    EXPECT_EQ(twenties, (std::vector<int>{20, 21, 25, 29}));
    EXPECT_EQ(ids.lower_bound(Tens{2})->first.number, 20);
    EXPECT_EQ(ids.upper_bound(Tens{2})->first.number, 30);
    // Just one key, 30, lies in the thirties, so the result is definite. With several matches,
    // find could return any of them.
    EXPECT_EQ(ids.find(Tens{3})->first.number, 30);
    const IdMap& constIds = ids;
    EXPECT_EQ(constIds.count(Tens{2}), 4u);
    // The two ends come from separate calls. On a const map they must still form one valid range,
    // here of four elements.
    EXPECT_EQ(
        std::distance(constIds.equal_range(Tens{2}).first, constIds.equal_range(Tens{2}).second),
        4);
}

// Orders numbers by their remainder modulo `modulus`, a comparator with state of its own.
struct ModuloLess {
    int modulus;
    // Numbers with the same remainder count as the same key, so 13 and 3 collide for a modulus of
    // 10. The modulus must not be zero, and two maps with different moduli order the same keys
    // differently.
    bool operator()(int a, int b) const { return a % modulus < b % modulus; }
};

TYPED_TEST(MapMembers, StatefulComparator) {
    using Map = typename TypeParam::template map<int, std::string, ModuloLess>;
    Map byTens(ModuloLess{10});
    EXPECT_EQ(byTens.key_comp().modulus, 10);
    EXPECT_EQ(Map(ModuloLess{7}, typename Map::allocator_type()).key_comp().modulus, 7);
    // The remainders are 3, 1, 3 and 7: the entry for 3 is refused because 13 came first, and the
    // order becomes 21, 13, 7.
    byTens.insert({{13, "a"}, {21, "b"}, {3, "same as 13"}, {7, "c"}});
    EXPECT_EQ(entries(byTens), (Entries{{21, "b"}, {13, "a"}, {7, "c"}}));
    EXPECT_EQ(byTens.find(33)->first, 13);
    EXPECT_TRUE(byTens.value_comp()({21, ""}, {13, ""}));
    Map copy(byTens);
    EXPECT_EQ(copy.key_comp().modulus, 10);
    Map byFives(ModuloLess{5});
    // Assignment must take over the comparator as well as the elements. Entries arranged by
    // remainder modulo 10 would be out of order under the old modulus of 5.
    byFives = copy;
    EXPECT_EQ(byFives.key_comp().modulus, 10);
    Map bySixes(ModuloLess{6});
    // Swapping exchanges the comparators along with the trees, so bySixes ends with 10 and byFives
    // with 6.
    bySixes.swap(byFives);
    EXPECT_EQ(bySixes.key_comp().modulus, 10);
    EXPECT_EQ(byFives.key_comp().modulus, 6);
    EXPECT_EQ(entries(bySixes), entries(byTens));
    // Modulo 3 the keys 21, 13 and 7 have remainders 0, 1 and 1, so 7 is refused and two entries
    // remain.
    Map fromRange(byTens.begin(), byTens.end(), ModuloLess{3});
    EXPECT_EQ(fromRange.size(), 2u);
    Map moved(std::move(copy));
    EXPECT_EQ(moved.key_comp().modulus, 10);
    // The moved comparator still works modulo 10: 11 leaves 1, the same as 21.
    EXPECT_EQ(moved.find(11)->first, 21);
}

// Pairs of maps and how they compare: -1, 0 or 1 for less, equal and greater.
struct Comparison {
    Entries left, right;
    int order;
};

TYPED_TEST(MapMembers, ComparisonOperators) {
    using Map = typename TestFixture::Map;
    // The comparison is lexicographic over key and value pairs. A shorter map that is a prefix is
    // less, keys decide before values ({2, "a"} is greater than {1, "z"}), and at the first
    // difference 2 against 3 settles the last case although "b" is above "a".
    const Comparison cases[] = {
        {{}, {}, 0},
        {{}, {{1, "a"}}, -1},
        {{{1, "a"}}, {{1, "a"}}, 0},
        {{{1, "a"}}, {{1, "b"}}, -1},
        {{{2, "a"}}, {{1, "z"}}, 1},
        {{{1, "a"}, {2, "b"}}, {{1, "a"}}, 1},
        {{{1, "a"}, {2, "b"}}, {{1, "a"}, {3, "a"}}, -1},
    };
    for (const Comparison& c : cases) {
        const Map left(c.left.begin(), c.left.end()), right(c.right.begin(), c.right.end());
        SCOPED_TRACE(testing::PrintToString(c.left) + " vs " + testing::PrintToString(c.right));
        EXPECT_EQ(left == right, c.order == 0);
        EXPECT_EQ(left != right, c.order != 0);
        EXPECT_EQ(left < right, c.order < 0);
        EXPECT_EQ(left > right, c.order > 0);
        EXPECT_EQ(left <= right, c.order <= 0);
        EXPECT_EQ(left >= right, c.order >= 0);
#if __cplusplus >= 202002L
        // In a template the branch not taken is not instantiated, so facades for which this is
        // false need no operator<=> to compile.
        if constexpr (hasThreeWayComparison<TypeParam>()) {
            auto three = left <=> right;
            // The order of the entries' <=>, or weak_ordering by their < where a standard library
            // gives them none (libc++ 14's std::pair): the standard's synth-three-way-result.
            using Entry = typename Map::value_type;
            using Expected = std::conditional_t<std::three_way_comparable<Entry>,
                                                std::compare_three_way_result<Entry>,
                                                std::type_identity<std::weak_ordering>>;
            // The conditional above picks a trait, and its ::type is read only here. Reading it
            // inside the conditional would fail to compile for entries that have no <=>.
            static_assert(std::is_same_v<decltype(three), typename Expected::type>);
            EXPECT_EQ(three < 0, c.order < 0);
            EXPECT_EQ(three == 0, c.order == 0);
            EXPECT_EQ(three > 0, c.order > 0);
        }
#endif
    }
}

TYPED_TEST(MapMembers, GetAllocator) {
    using Map = typename TestFixture::Map;
    Map map;
    static_assert(std::is_same_v<decltype(map.get_allocator()), typename Map::allocator_type>);
    // std::allocator has no state and its instances compare equal, so a default-constructed one
    // serves as the expected value.
    EXPECT_EQ(map.get_allocator(), typename Map::allocator_type());
}

// The element types that std::map takes without copying: a mapped type that can only be moved,
// and key and mapped types that cannot even be moved, built in place.
struct Pinned {
    Pinned(int n, std::string s) : number(n), text(std::move(s)) {}
    // Deleting the copy constructor also suppresses the implicit move constructor, so a Pinned has
    // to be built where it will stay, from its constructor arguments.
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;
    int number;
    std::string text;
};
struct PinnedLess {
    // The order looks at number alone, so two keys with different texts but the same number are
    // equivalent.
    bool operator()(const Pinned& a, const Pinned& b) const { return a.number < b.number; }
};

TYPED_TEST(MapMembers, MoveOnlyMappedType) {
    using Map = typename TypeParam::template map<int, std::unique_ptr<int>>;
    Map map;
    map.emplace(1, std::make_unique<int>(10));
    map.try_emplace(2, std::make_unique<int>(20));
    map.insert({3, std::make_unique<int>(30)});
    map.insert(std::make_pair(4, std::make_unique<int>(40)));
    map.insert_or_assign(5, std::make_unique<int>(50));
    map[6] = std::make_unique<int>(60);
    map.emplace_hint(map.end(), 7, std::make_unique<int>(70));
    map.insert(map.end(), std::make_pair(8, std::make_unique<int>(80)));
    // Key 5 exists with 50, so the pointer is replaced by move assignment. The size stays 8 and
    // the list below shows 55 in fifth place.
    map.insert_or_assign(5, std::make_unique<int>(55));
    ASSERT_EQ(map.size(), 8u);
    std::vector<int> values;
    for (const auto& [key, value] : map) values.push_back(*value);
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30, 40, 55, 60, 70, 80}));

    // The raw pointer identifies the mapped object without owning it. It must turn up again after
    // the move construction, move assignment, extraction, merge and swap below, while ownership
    // changes hands.
    int* three = map.at(3).get();
    Map moved(std::move(map));
    EXPECT_EQ(moved.at(3).get(), three);
    Map assigned;
    assigned = std::move(moved);
    EXPECT_EQ(assigned.at(3).get(), three);
    auto node = assigned.extract(3);
    EXPECT_EQ(node.mapped().get(), three);
    Map other;
    other.insert(std::move(node));
    // other already has key 3 from the node, and merging adds the seven remaining entries, which
    // leaves assigned empty.
    other.merge(assigned);
    EXPECT_EQ(other.size(), 8u);
    EXPECT_EQ(other.at(3).get(), three);
    assigned.swap(other);
    // After the swap the empty map is other, so erasing 3 finds nothing there and removes it once
    // from assigned.
    EXPECT_EQ(other.erase(3), 0u);
    EXPECT_EQ(assigned.erase(3), 1u);
    // Move iterators yield rvalue entries. Their keys are const and get copied, while the pointers
    // are moved out.
    Map listed(std::make_move_iterator(assigned.begin()), std::make_move_iterator(assigned.end()));
    EXPECT_EQ(*listed.at(1), 10);
    // The entries of assigned are still there after its values were moved away, and a moved-from
    // unique_ptr is null, so at(1) succeeds and gives nullptr.
    EXPECT_EQ(assigned.at(1), nullptr);
}

TYPED_TEST(MapMembers, EmplaceOnlyTypes) {
    typename TypeParam::template map<int, Pinned> byNumber;
    byNumber.emplace(std::piecewise_construct, std::forward_as_tuple(2),
                     std::forward_as_tuple(20, "twenty"));
    byNumber.try_emplace(1, 10, "ten");
    byNumber.try_emplace(byNumber.end(), 4, 40, "forty");
    // The hint is wrong, as 3 belongs between 2 and 4 and not at the front. The in-order texts
    // below confirm that it was placed by key.
    byNumber.emplace_hint(byNumber.begin(), std::piecewise_construct, std::forward_as_tuple(3),
                          std::forward_as_tuple(30, "thirty"));
    EXPECT_FALSE(byNumber.try_emplace(1, 11, "no").second);
    std::vector<std::string> texts;
    for (const auto& entry : byNumber) texts.push_back(entry.second.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"ten", "twenty", "thirty", "forty"}));
    EXPECT_EQ(byNumber.at(3).number, 30);
    Pinned* two = &byNumber.at(2);
    auto node = byNumber.extract(2);
    node.key() = 5;
    byNumber.insert(std::move(node));
    // The mapped Pinned can be neither copied nor moved, yet its key changes from 2 to 5. That
    // works only by relinking the node, so the address must be the same.
    EXPECT_EQ(&byNumber.at(5), two);
    EXPECT_EQ(byNumber.erase(1), 1u);

    typename TypeParam::template map<Pinned, Pinned, PinnedLess> pinnedKeys;
    pinnedKeys.emplace(std::piecewise_construct, std::forward_as_tuple(2, "key"),
                       std::forward_as_tuple(3, "value"));
    pinnedKeys.emplace(std::piecewise_construct, std::forward_as_tuple(1, "key"),
                       std::forward_as_tuple(4, "value"));
    // Equivalent to the key (1, "key") because the texts are not compared, so it is refused and
    // the size stays 2.
    EXPECT_FALSE(pinnedKeys
                     .emplace(std::piecewise_construct, std::forward_as_tuple(1, "same"),
                              std::forward_as_tuple(5, "value"))
                     .second);
    ASSERT_EQ(pinnedKeys.size(), 2u);
    EXPECT_EQ(pinnedKeys.begin()->second.number, 4);
    // PinnedLess is not transparent, so a lookup needs a whole Pinned. Its text can be empty
    // because the order ignores it.
    EXPECT_EQ(pinnedKeys.find(Pinned(2, ""))->second.number, 3);
}

}  // namespace
}  // namespace conformance
