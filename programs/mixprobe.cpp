// mixprobe: drives SPLAVL<int, int> and SPLAVL<int, char> through the behaviours that make the
// hybrid map of this library: move-to-root in splay mode, the measuring rule and the ratios it
// yields, balance mode and its lookups, the ratio reset, removals, isBalanced, setMaxCount and
// the error texts. Stops at the first unmet expectation; prints one line when all hold.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "SPLAVL.h"
#include "expectations.h"
#include "moveToRootCases.h"

using namespace expectations;
using IntMap = SPLAVL<int, int>;
using LetterMap = SPLAVL<int, char>;

namespace {

// Limits under which the cases below never measure: they run wholly in splay mode.
const int noMeasuring = 1000;

// The three helpers depend on their order: the searches need the 100 odd keys that the first one
// inserts, and the negative insertions expect sizes from 101 on. With the 200 searches below that
// makes 500 successful calls, well under the interval of 1000, so no measurement can switch the
// mode halfway.
void splayModeInsertionsAndSearches() {
    IntMap map(noMeasuring, 1);
    insertOddKeysEachToTheRoot(map);
    expectOddKeysEachFoundToTheRoot(map);
    insertNegativeOddKeys(map);
    for (int key = -199; key <= 199; key += 2)
        expect(map.contains(key), "all 200 keys are found, " + str(key) + " too");
    // Each odd key is present by now, so the insertion must throw rather than overwrite the value
    // with 0.
    for (int key = 1; key <= 199; key += 2)
        expectError([&] { map.insert(key, 0); },
                    "SPLAVL::insertInSubtreecalled on key already in tree.",
                    "inserting present key " + str(key));
    expectEqual(map.getSize(), 200, "failed insertions leave the size at 200");
}

void threeKeyInsertionOrders() {
    struct Row {
        Keys order, pre, post, level;
    };
    // Order 2 1 3 shows that an insertion climbs by single rotations. After 2 and 1 the root is 1
    // with right child 2, and 3 arrives below 2. Rotating 3 over 2 and then over 1 leaves 3, its
    // left child 1, and 2 to the right of 1: pre-order 3 1 2. A zig-zig step would give 3 2 1.
    const Row rows[] = {{{1, 2, 3}, {3, 2, 1}, {1, 2, 3}, {3, 2, 1}},
                        {{3, 2, 1}, {1, 2, 3}, {3, 2, 1}, {1, 2, 3}},
                        {{2, 1, 3}, {3, 1, 2}, {2, 1, 3}, {3, 1, 2}},
                        {{3, 1, 2}, {2, 1, 3}, {1, 3, 2}, {2, 1, 3}},
                        {{1, 3, 2}, {2, 1, 3}, {1, 3, 2}, {2, 1, 3}}};
    for (const Row& row : rows) {
        IntMap splaying(noMeasuring, 1);
        for (int key : row.order) splaying.insert(key, key);
        expectShape(splaying, row.pre, row.post, row.level, "splay mode, order " + show(row.order));
        // The expectShape overload without an in-order argument compares the other three
        // traversals, so in-order is read separately. It is ascending whatever the shape.
        expectEqual(keysOf(splaying.getInOrder()), Keys{1, 2, 3}, "in-order of three keys");
        // Measuring every operation with limit 0: the third insertion measures ratio 1 and
        // balances.
        IntMap measuring(1, 0);
        for (int key : row.order) measuring.insert(key, key);
        // Three keys fit into a single shape of height 1, so one expectation serves every
        // insertion order here.
        expectShape(measuring, {2, 1, 3}, {1, 3, 2}, {2, 1, 3},
                    "maxCount 1, maxRatio 0, order " + show(row.order));
    }
}

// Find and update count as two operations each, so the helper uses 100 + 100 * 6 + 2 * 2 = 704 of
// the 1000 operations before the first measurement. A longer key range would need a larger
// interval, or the map could leave splay mode and the root checks would fail.
void findAndUpdate() {
    IntMap map(noMeasuring, 1);
    expectFindAndUpdateOfOddKeys(map, "SPLAVL:find called on nonexistent node");
    expectError([&] { map.update(200, 100); }, "SPLAVL:update called on nonexistent node",
                "update(200, 100)");
    // A map with no root takes another path through a miss than one whose search runs off a leaf,
    // so update is tried on both.
    IntMap empty(noMeasuring, 1);
    expectError([&] { empty.update(5, 10); }, "SPLAVL:update called on nonexistent node",
                "update on an empty map");
    expectError([&] { empty.getRootKey(); }, "SPLAVL::getRootKey called on an empty tree.",
                "getRootKey when empty");
    expectError([&] { empty.getMax(); }, "SPLAVL::getMax called on an empty tree.",
                "getMax when empty");
    expectError([&] { empty.getMin(); }, "SPLAVL::getMin called on an empty tree.",
                "getMin when empty");
}

// Values of type char differ from the int keys, so this case also instantiates the map with two
// distinct types.
void lettersFoundAndRemoved() {
    LetterMap map(noMeasuring, 1);
    expectLettersFoundAndRemoved(map, "SPLAVL:find called on nonexistent node");
}

// Post-order ends with the root, so the last letter in each row must be the one written by the
// last update. That checks the new value and the move to the root in one sequence.
void updatesMoveToTheRoot() {
    struct Row {
        Keys inserted;
        std::vector<std::pair<int, char>> updates;
        Letters post;
    };
    // In the last row the insertions leave 2 above 1 and 3. Both updates of 2 keep it there, the
    // update of 3 lifts 3 to the root, and the final update brings 2 back over 1 and 3. Post-order
    // is then 1, 3, 2 with the letters A, F, M.
    const Row rows[] = {{{1, 2, 3}, {{2, 'D'}}, {'A', 'C', 'D'}},
                        {{3, 2, 1}, {{1, 'E'}, {2, 'B'}}, {'E', 'C', 'B'}},
                        {{2, 1, 3}, {{3, 'F'}}, {'B', 'A', 'F'}},
                        {{3, 1, 2}, {{3, 'D'}, {1, 'E'}, {2, 'F'}}, {'E', 'D', 'F'}},
                        {{1, 3, 2}, {{2, 'G'}, {2, 'E'}, {3, 'F'}, {2, 'M'}}, {'A', 'F', 'M'}}};
    for (const Row& row : rows) {
        LetterMap map(noMeasuring, 1);
        insertLettered(map, row.inserted);
        for (auto [key, letter] : row.updates) map.update(key, letter);
        expectEqual(valuesOf(map.getPostOrder()), row.post,
                    "post-order values after updates, order " + show(row.inserted));
    }
}

// After each removal the remaining keys must keep their places. Were the parent of a removed entry
// moved up, remove(2) would leave 1 at the root instead of 4.
void removalsMoveNothingUp() {
    IntMap map(noMeasuring, 1);
    expectError([&] { map.remove(1); }, "SPLAVL::remove called on key not in tree.",
                "remove on an empty map");
    // Just before 4 arrives the root is 3, with 1 (right child 2) on its left and 5 on its right.
    // Key 4 lands left of 5, rotates over 5 and then over 3, and ends above 3 and 5.
    for (int key : {2, 1, 5, 3, 4}) map.insert(key, key);
    expectShape(map, {4, 3, 1, 2, 5}, {2, 1, 3, 5, 4}, {4, 3, 5, 1, 2}, "after 2 1 5 3 4");
    // Keys 6 and 0 lie beyond the largest and the smallest key, so the two searches run off
    // opposite ends of the tree.
    for (int key : {6, 0})
        expectError([&] { map.remove(key); }, "SPLAVL::remove called on key not in tree.",
                    "remove(" + str(key) + ")");
    expectShape(map, {4, 3, 1, 2, 5}, {2, 1, 3, 5, 4}, {4, 3, 5, 1, 2}, "after failed removals");
    map.remove(2);
    expectEqual(map.getSize(), 4, "remove(2) leaves size 4");
    expectShape(map, {4, 3, 1, 5}, {1, 3, 5, 4}, {4, 3, 5, 1}, "after remove(2)");
    map.remove(5);
    expectShape(map, {4, 3, 1}, {1, 3, 4}, {4, 3, 1}, "after remove(5)");
    map.remove(1);
    expectShape(map, {4, 3}, {3, 4}, {4, 3}, "after remove(1)");
    // Here the root itself goes while it has one child, so 3 takes its place.
    map.remove(4);
    expectShape(map, {3}, {3}, {3}, "after remove(4)");
    map.remove(3);
    expectEqual(map.getSize(), 0, "remove(3) empties the map");
    expectShape(map, {}, {}, {}, "after remove(3)");
    expectEqual(keysOf(map.getInOrder()), Keys{}, "the emptied map has an empty in-order");
}

// Height counts edges, not entries: the left path 4 3 2 1 has height 3. Removing 1 and then 2
// takes the lowest entry each time, so each removal shortens the path by one.
void missesAndHeights() {
    IntMap map(noMeasuring, 1);
    insertAscending(map, 1, 4);
    expectEqual(keysOf(map.getLevelOrder()), Keys{4, 3, 2, 1}, "1 to 4 ascending");
    expect(!map.contains(5), "contains(5) misses");
    expectEqual(keysOf(map.getLevelOrder()), Keys{4, 3, 2, 1}, "a miss changes nothing");
    expectEqual(map.getHeight(), 3, "1 to 4 ascending has height 3");
    expect(!map.isBalanced(), "isBalanced is false for 1 to 4 ascending");
    map.remove(1);
    expectEqual(map.getHeight(), 2, "height after remove(1)");
    map.remove(2);
    expectEqual(map.getHeight(), 1, "height after remove(2)");
}

void isBalancedLooksAtTheRootOnly() {
    IntMap map(noMeasuring, 1);
    insertAscending(map, 1, 7);
    // Key 4 rotates over 5, 6 and 7, which gathers them as a left path 7 6 5 on its right, while 3
    // 2 1 stays on its left. Both sides have height 2, so the root is level, yet node 3 has a left
    // subtree of height 1 and an empty right one, a difference of 2.
    map.contains(4);
    expectEqual(keysOf(map.getLevelOrder()), Keys{4, 3, 7, 2, 6, 1, 5},
                "1 to 7 ascending, then contains(4)");
    expect(map.isBalanced(), "isBalanced is true although node 3 is out of balance");
    IntMap empty;
    expect(empty.isBalanced(), "an empty map is balanced");
}

// An operation measures the map as it stands before its own change. The fifth insertion therefore
// sees four entries of height 3, not five.
void measuringEveryFifthOperation() {
    IntMap map(5, 0);
    expectError([&] { map.setMaxCount(0); }, "maxCount needs to be larger than 0",
                "setMaxCount(0)");
    expectError([&] { map.setMaxCount(-5); }, "maxCount needs to be larger than 0",
                "setMaxCount(-5)");
    insertAscending(map, 1, 4);
    expectShape(
        map, {4, 3, 2, 1}, {1, 2, 3, 4}, {4, 3, 2, 1},
        "four insertions make no measurement, failed setMaxCount calls kept the interval 5");
    // Ratio 2 exceeds the limit 0. Key 5 goes to the right of root 4, whose left side has height 2
    // against 0 on the right, and one right rotation lifts 3 to the root.
    map.insert(5, 5);
    expectShape(map, {3, 2, 1, 4, 5}, {1, 2, 5, 4, 3}, {3, 2, 4, 1, 5},
                "the fifth insertion measures ratio 2 and balances");
    // In splay mode 6 climbs over 5, 4 and 3 to the root, though the result is far out of balance.
    map.insert(6, 6);
    expectShape(map, {6, 3, 2, 1, 4, 5}, {1, 2, 5, 4, 3, 6}, {6, 3, 2, 4, 1, 5},
                "the ratio was reset: splay mode again");
}

// Whether a measurement of the map that `build` makes, under `maxRatio`, selects splay mode: the
// measuring search moves `probe` to the root only in splay mode.
bool measuresSplayMode(const std::function<void(IntMap&)>& build, int maxRatio, int probe) {
    // Limits this wide keep `build` from measuring, unless it sets narrower ones itself.
    IntMap map(1000000, 1000000);
    build(map);
    // Both limits are set after `build`, because a builder may have left its own values behind.
    map.setMaxRatio(maxRatio);
    map.setMaxCount(1);  // the count so far is at least 1: the next operation measures
    map.contains(probe);
    // The answer means something only if `probe` is present and not already at the root after
    // `build`; otherwise the root would be the same in either mode.
    return map.getRootKey() == probe;
}

// Splay mode holds while the ratio is at most the limit. A map that splays under limit r and
// balances under r - 1 therefore has ratio r exactly, which is how each row pins its value through
// the public calls.
void measuredRatios() {
    struct Row {
        int entries, height, ratio;
        std::function<void(IntMap&)> build;
        int probe;
    };
    auto ascending = [](int n) { return [n](IntMap& map) { insertAscending(map, 1, n); }; };
    // Limit -1 with interval 1 builds the seven keys in balance mode, giving 4 over 2 and 6 with
    // height 2, where splay mode would give a path of height 6.
    auto perfectSeven = [](IntMap& map) {
        map.setMaxRatio(-1);
        map.setMaxCount(1);
        insertAscending(map, 1, 7);
    };
    // The ratios agree with height / ln(entries), cut to an integer: 3 / 1.39 = 2.16 gives 2, 221
    // / 5.40 = 40.9 gives 40, and 222 / 5.41 = 41.06 gives 41. A new row needs entries, height and
    // ratio that fit together, and a probe that the builder leaves below the root.
    const Row rows[] = {{2, 1, 1, ascending(2), 1},
                        {3, 1, 0,
                         [](IntMap& map) {
                             for (int key : {1, 3, 2}) map.insert(key, key);
                         },
                         1},
                        {4, 3, 2, ascending(4), 1},
                        {7, 2, 1, perfectSeven, 1},
                        {100, 99, 21, ascending(100), 1},
                        {222, 221, 40, ascending(222), 1},
                        {223, 222, 41, ascending(223), 1}};
    for (const Row& row : rows) {
        // The row's size and height are confirmed on a separate map first, so that a wrong builder
        // is not mistaken for a wrong ratio. Each row is thus built three times, once here and
        // once for each limit.
        IntMap shape(1000000, 1000000);
        row.build(shape);
        std::string what = str(row.entries) + " entries of height " + str(row.height);
        expectEqual(shape.getSize(), row.entries, what + ": size");
        expectEqual(shape.getHeight(), row.height, what + ": height");
        expect(measuresSplayMode(row.build, row.ratio, row.probe),
               what + " measure ratio " + str(row.ratio) + ", not more");
        expect(!measuresSplayMode(row.build, row.ratio - 1, row.probe),
               what + " measure ratio " + str(row.ratio) + ", not less");
    }
    // One entry measures the smallest int, which selects splay mode even under a negative limit;
    // the search after it runs in balance mode and leaves a root within the limits alone, whether
    // the root's only child is on its left or on its right.
    for (const Keys& order : {Keys{1, 2}, Keys{2, 1}}) {
        IntMap map(1, -1);
        for (int key : order) map.insert(key, key);
        // The second key ends on top with the first as its only child, so pre-order is the
        // insertion order reversed.
        const Keys splayed = {order[1], order[0]};
        expectEqual(keysOf(map.getPreOrder()), splayed,
                    "inserting " + show(order) + " measures one entry and splays");
        // Two entries of height 1 measure 1, which is above -1. The root's subtrees have heights 0
        // and -1, so nothing needs rotating; in splay mode the searched key would have become the
        // root.
        map.contains(order[0]);
        expectEqual(
            keysOf(map.getPreOrder()), splayed,
            "balance mode leaves a root within the limits alone, after inserting " + show(order));
    }
}

// The insertion of key 223 measures 222 entries of height 221, ratio 40, which the limit still
// allows. The next one finds ratio 41 and balances.
void zeroIntervalMeasuresEveryOperation() {
    IntMap map(0, 40);
    insertAscending(map, 1, 223);
    expectEqual(map.getRootKey(), 223,
                "223 ascending insertions stay in splay mode under limit 40");
    // Key 224 goes to the right of 223, whose left side is 221 high. A single right rotation at
    // the root lifts 222, so one balancing insertion repairs the path it walked and does not
    // rebuild the tree.
    map.insert(224, 224);
    expectEqual(map.getRootKey(), 222,
                "SPLAVL(0, 40) measures 223 entries of height 222 and balances");
    map.insert(225, 225);
    expectEqual(map.getRootKey(), 225, "after the reset the next insertion splays");
}

// Under limit -1 any map of two or more entries measures above the limit, and with interval 1 each
// insertion measures anew, so the reset of the ratio does not bring splay mode back.
void balanceModeBehavesAsAnAVLTree() {
    IntMap map(1, -1);
    int size = 0;
    for (int sign : {1, -1}) {
        for (int key = 1; key <= 199; key += 2) {
            map.insert(sign * key, key);
            expectEqual(map.getSize(), ++size, "size after inserting " + str(sign * key));
            expect(map.isBalanced(), "isBalanced after inserting " + str(sign * key));
            // isBalanced answers for the root alone, so the other nodes are checked through the
            // shape rebuilt from the pre-order keys.
            expect(shapeOf(map).avlBalanced,
                   "every node within the limits after inserting " + str(sign * key));
        }
    }
    // This is the least height possible: a tree of height 6 holds at most 127 entries, one of
    // height 7 up to 255.
    expectEqual(map.getHeight(), 7, "200 keys inserted in balance mode have height 7");
    for (int key = -199; key <= 199; key += 2)
        expect(map.contains(key), "balance mode finds " + str(key));
    for (int key = -199; key <= 199; key += 2)
        expectError([&] { map.insert(key, 0); },
                    "SPLAVL::insertInSubtreecalled on key already in tree.",
                    "inserting present key " + str(key));
    expect(shapeOf(map).avlBalanced, "failed insertions leave the map balanced");
    // `size` still holds 200 from the insertions and is lowered inside each check, so the two
    // removal loops together must bring it to 0.
    for (int key = -1; key >= -199; key -= 2) {
        map.remove(key);
        expectEqual(map.getSize(), --size, "size after removing " + str(key));
        expect(map.isBalanced(), "isBalanced after removing " + str(key));
    }
    for (int key = 199; key >= 1; key -= 2) {
        map.remove(key);
        expectEqual(map.getSize(), --size, "size after removing " + str(key));
        expect(map.isBalanced(), "isBalanced after removing " + str(key));
    }
}

void balanceModeLookupsLeaveKeysInPlace() {
    IntMap map(1, -1);
    // Each value is ten times its key, so a lookup that returned another entry's value, or the key
    // itself, would be noticed.
    for (int key = 1; key <= 7; ++key) map.insert(key, 10 * key);
    expectEqual(keysOf(map.getLevelOrder()), Keys{4, 2, 6, 1, 3, 5, 7},
                "1 to 7 in balance mode is perfect");
    expectEqual(map.find(1), 10, "find(1) returns its own value in balance mode");
    expectEqual(map.getRootKey(), 4, "find in balance mode leaves 4 at the root");
    map.update(7, 700);
    // The values are plain ints, so the Keys alias serves for them as well.
    expectEqual(valuesOf(map.getInOrder()), Keys{10, 20, 30, 40, 50, 60, 700},
                "update(7, 700) changes only 7");
    expectEqual(map.find(4), 40, "find(4) still returns 40");
}

// With an interval of 2, find and update measure inside their own contains; contains measures on
// every second call and never resets the ratio.
void findAndUpdateCountTwice() {
    for (bool useUpdate : {false, true}) {
        IntMap map(2, 1);
        insertAscending(map, 1, 4);  // the fourth insertion measures 3 entries of height 2: ratio 1
        expectEqual(keysOf(map.getPreOrder()), Keys{4, 3, 2, 1},
                    "1 to 4 ascending with interval 2");
        // The call itself counts once and its inner contains counts again, reaching the interval
        // of 2. Four entries of height 3 measure ratio 2, above the limit 1. On the way back from
        // 1, node 3 rotates right under 2, then 4 does the same, leaving 2 above 1 and 4, with 3
        // below 4.
        if (useUpdate)
            map.update(1, 100);
        else
            map.find(1);
        std::string name = useUpdate ? "update(1)" : "find(1)";
        expectEqual(keysOf(map.getPreOrder()), Keys{2, 1, 4, 3},
                    name + " counts twice and measures ratio 2");
    }
    IntMap map(2, 1);
    insertAscending(map, 1, 4);
    // Still in splay mode, 1 climbs over 2, 3 and 4 and becomes the root with the path 4 3 2 on
    // its right.
    map.contains(1);
    expectEqual(keysOf(map.getPreOrder()), Keys{1, 4, 3, 2}, "the first contains does not measure");
    // The search passes 1, 4, 3 and 2, and balancing works back up that path. Node 4 is two higher
    // on the left and rotates right under 3; then root 1 is two higher on the right and rotates
    // left, which puts 3 on top with 2 below 1.
    map.contains(2);
    expectEqual(keysOf(map.getPreOrder()), Keys{3, 1, 2, 4},
                "the second contains measures ratio 2 and balances");
    // This call does not reach the interval, so it goes by the ratio 2 kept from the call before.
    // In splay mode 4 would have moved to the root.
    map.contains(4);
    expectEqual(keysOf(map.getPreOrder()), Keys{3, 1, 2, 4},
                "contains does not reset: still balance mode");
}

}  // namespace

// The name is set first because a failing expectation prints it and exits at once. The cases build
// their own maps, so their order decides only which failure is reported first.
int main() {
    programName() = "mixprobe";
    splayModeInsertionsAndSearches();
    threeKeyInsertionOrders();
    findAndUpdate();
    lettersFoundAndRemoved();
    updatesMoveToTheRoot();
    removalsMoveNothingUp();
    missesAndHeights();
    isBalancedLooksAtTheRootOnly();
    measuringEveryFifthOperation();
    measuredRatios();
    zeroIntervalMeasuresEveryOperation();
    balanceModeBehavesAsAnAVLTree();
    balanceModeLookupsLeaveKeysInPlace();
    findAndUpdateCountTwice();
    return allHold("every hybrid map expectation holds");
}
