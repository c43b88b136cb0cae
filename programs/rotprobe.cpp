// rotprobe: drives SplayTree<int, int> and SplayTree<int, char> through the behaviours that make a
// splay tree of this library: insertion splaying (zig, zig-zig, zig-zag), searches that rotate to
// the root by single rotations only, updates, removals without splaying, heights, extremes and the
// error texts. Stops at the first unmet expectation; prints one line when all hold.

#include <string>
#include <utility>
#include <vector>

#include "SplayTree.h"
#include "expectations.h"
#include "moveToRootCases.h"

using namespace expectations;
using IntTree = SplayTree<int, int>;
using LetterTree = SplayTree<int, char>;

namespace {

// A miss shows in two ways: contains returns false, while find, update, remove and the key getters
// throw. Height -1 for no entries lets a single entry have height 0.
void emptyMap() {
    IntTree tree;
    expectEqual(tree.getSize(), 0, "an empty map has size 0");
    expectEqual(tree.getHeight(), -1, "an empty map has height -1");
    expect(!tree.contains(1), "an empty map contains nothing");
    expectError([&] { tree.find(1); }, "SplayTree:find called on nonexistent node",
                "find on an empty map");
    expectError([&] { tree.update(5, 10); }, "SplayTree:update called on nonexistent node",
                "update on an empty map");
    expectError([&] { tree.remove(1); }, "SplayTree::remove called on key not in tree.",
                "remove on an empty map");
    expectError([&] { tree.getMax(); }, "SplayTree::getMax called on an empty tree.",
                "getMax on an empty map");
    expectError([&] { tree.getMin(); }, "SplayTree::getMin called on an empty tree.",
                "getMin on an empty map");
    expectError([&] { tree.getRootKey(); }, "SplayTree::getRootKey called on an empty tree.",
                "getRootKey on an empty map");
    expectEqual(tree.getSize(), 0, "a failed call leaves an empty map empty");
    // The same tree is used after all the failed calls, to show that they left it fit for use.
    tree.insert(8, 80);
    expectEqual(tree.getRootKey(), 8, "one insertion makes its entry the root");
    expectEqual(tree.getSize(), 1, "one insertion gives size 1");
    expectEqual(tree.getHeight(), 0, "one insertion gives height 0");
}

// The steps build on each other: the path check needs the untouched result of the ascending
// insertions, the searches then reshape it, and the negative insertions rely on the 100 odd keys
// being present.
void ascendingInsertionsAndSearches() {
    IntTree tree;
    insertOddKeysEachToTheRoot(tree);
    Keys path;
    for (int key = 199; key >= 1; key -= 2) path.push_back(key);
    expectEqual(keysOf(tree.getPreOrder()), path, "ascending insertion builds a left path");
    expectEqual(tree.getHeight(), 99, "the path of 100 keys has height 99");
    expectOddKeysEachFoundToTheRoot(tree);
    insertNegativeOddKeys(tree);
    for (int key = -1; key >= -199; key -= 2) {
        expect(tree.contains(key), "contains finds negative key " + str(key));
        expectEqual(tree.getRootKey(), key, "contains moves a negative key to the root");
    }
    // The shape is recorded after the last search, so a failed insertion that splayed the key it
    // met would show up as a difference.
    Keys before = keysOf(tree.getPreOrder());
    for (int key = 1; key <= 199; key += 2)
        expectError([&] { tree.insert(key, 0); },
                    "SplayTree::insertInSubtreecalled on key already in tree.",
                    "inserting present key " + str(key));
    expectEqual(tree.getSize(), 200, "failed insertions leave the size at 200");
    expectEqual(keysOf(tree.getPreOrder()), before, "failed insertions leave the shape alone");
}

// In-order is the same for each row and is written into the check itself, so the rows list only
// what depends on the insertion order.
void threeKeyInsertionOrders() {
    struct Row {
        Keys order;
        int root;
        Keys pre, post, level;
    };
    // Order 2 1 3 is a zig-zig: 3 arrives right of 2, which is right of root 1. First 2 rotates
    // over 1, then 3 over 2, giving the path 3 2 1. Order 3 1 2 is a zig-zag: 2 arrives left of 3,
    // which is right of root 1, and rises above both.
    const Row rows[] = {{{1, 2, 3}, 3, {3, 2, 1}, {1, 2, 3}, {3, 2, 1}},
                        {{3, 2, 1}, 1, {1, 2, 3}, {3, 2, 1}, {1, 2, 3}},
                        {{2, 1, 3}, 3, {3, 2, 1}, {1, 2, 3}, {3, 2, 1}},
                        {{3, 1, 2}, 2, {2, 1, 3}, {1, 3, 2}, {2, 1, 3}},
                        {{1, 3, 2}, 2, {2, 1, 3}, {1, 3, 2}, {2, 1, 3}},
                        {{2, 3, 1}, 1, {1, 2, 3}, {3, 2, 1}, {1, 2, 3}}};
    for (const Row& row : rows) {
        IntTree tree;
        for (int key : row.order) tree.insert(key, key);
        std::string what = "insertion order " + show(row.order);
        expectEqual(tree.getRootKey(), row.root, what + ": root");
        expectShape(tree, row.pre, {1, 2, 3}, row.post, row.level, what);
    }
}

// In both trees 10, 20 and 30 first form the left path 30 20 10, and the fourth key decides which
// rotations follow.
void insertionSplays() {
    IntTree zigZag;
    // Key 15 lands right of 10, which is left of 20. A zig-zag puts it above 10 and 20, then a
    // single rotation takes it over 30, which keeps 20 as its left child.
    for (int key : {10, 20, 30, 15}) zigZag.insert(key, 0);
    expectEqual(keysOf(zigZag.getPreOrder()), Keys{15, 10, 30, 20},
                "inserting 10 20 30 15 splays 15 up");
    IntTree zigZig;
    // Key 25 lands right of 20, which is left of root 30, so one zig-zag takes it to the top with
    // 20 and 30 as children and 10 still below 20.
    for (int key : {10, 20, 30, 25}) zigZig.insert(key, 0);
    expectEqual(keysOf(zigZig.getPreOrder()), Keys{25, 20, 10, 30},
                "inserting 10 20 30 25 splays 25 up");
}

// A path searched for its lowest key tells the two ways of climbing apart. Single rotations leave
// the other six keys as a path 7 to 2 below 1, still of height 6. Zig-zig steps would give
// pre-order 1 6 4 2 3 5 7 and height 4.
void searchNeverZigZigs() {
    IntTree tree;
    insertAscending(tree, 1, 7);
    expectEqual(tree.getHeight(), 6, "1 to 7 ascending is a path of height 6");
    expect(tree.contains(1), "contains finds the deepest key 1");
    expectEqual(keysOf(tree.getPreOrder()), Keys{1, 7, 6, 5, 4, 3, 2},
                "a search rotates to the root by single rotations, never zig-zig");
    expectEqual(tree.getHeight(), 6, "the height stays 6 after the search");
}

void findAndUpdateOddKeys() {
    IntTree tree;
    expectFindAndUpdateOfOddKeys(tree, "SplayTree:find called on nonexistent node");
}

// The last find comes after the last key is removed, so the error text is also checked on a tree
// that was emptied rather than never filled.
void findsAndRemovalsWithLetters() {
    LetterTree tree;
    expectLettersFoundAndRemoved(tree, "SplayTree:find called on nonexistent node");
}

// Each key is already at the root from its insertion when contains and update reach it, so this
// covers an update that has nothing to rotate.
void updatesOneAtATime() {
    IntTree tree;
    for (int i = 0; i < 100; ++i) {
        int key = 2 * i + 1;
        tree.insert(key, i);
        expect(tree.contains(key), "contains finds the key just inserted");
        tree.update(key, 2 * i);
        expectEqual(tree.getSize(), i + 1, "update leaves the size alone");
        expectEqual(tree.getRootKey(), key, "update leaves its key at the root");
    }
    // Key 200 is larger than any key inserted, so the search runs off the right end of the tree.
    expectError([&] { tree.update(200, 100); }, "SplayTree:update called on nonexistent node",
                "update(200, 100)");
}

// Updates climb like searches, by single rotations, while the insertions before them splay. The
// starting shapes therefore come from splaying and the final ones from single rotations.
void updatesMoveToTheRoot() {
    struct Row {
        Keys inserted;
        std::vector<std::pair<int, char>> updates;
        int root;
        Keys post;
        Letters values;
    };
    // Keys and values are listed in the same post-order, so position n of one belongs to position
    // n of the other. In the third row 3 is already at the root above the path 2 1, so the update
    // changes its letter and no position: 1, 2, 3 with A, B, F.
    const Row rows[] = {
        {{1, 2, 3}, {{2, 'D'}}, 2, {1, 3, 2}, {'A', 'C', 'D'}},
        {{3, 2, 1}, {{1, 'E'}, {2, 'B'}}, 2, {1, 3, 2}, {'E', 'C', 'B'}},
        {{2, 1, 3}, {{3, 'F'}}, 3, {1, 2, 3}, {'A', 'B', 'F'}},
        {{3, 1, 2}, {{3, 'D'}, {1, 'E'}, {2, 'F'}}, 2, {1, 3, 2}, {'E', 'D', 'F'}},
        {{1, 3, 2}, {{2, 'G'}, {2, 'E'}, {3, 'F'}, {2, 'M'}}, 2, {1, 3, 2}, {'A', 'F', 'M'}}};
    for (const Row& row : rows) {
        LetterTree tree;
        insertLettered(tree, row.inserted);
        for (auto [key, letter] : row.updates) tree.update(key, letter);
        std::string what = "updates after inserting " + show(row.inserted);
        expectEqual(tree.getRootKey(), row.root, what + ": root");
        expectEqual(keysOf(tree.getPostOrder()), row.post, what + ": post-order keys");
        expectEqual(valuesOf(tree.getPostOrder()), row.values, what + ": post-order values");
    }
}

// Removals go through a node with one child, leaves, a root with one child and a last entry. After
// each of them the other keys must stand where they stood.
void removalDoesNotSplay() {
    IntTree tree;
    // Key 5 arrives by a zig-zig that leaves 5 2 1, then 3 and 4 each arrive by a zig-zag, so 4
    // ends above 3 and 5, with 2 and 1 in a line below 3.
    for (int key : {2, 1, 5, 3, 4}) tree.insert(key, key);
    expectEqual(tree.getSize(), 5, "five insertions give size 5");
    expectShape(tree, {4, 3, 2, 1, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 5, 4}, {4, 3, 5, 2, 1},
                "after 2 1 5 3 4");
    for (int key : {6, 0})
        expectError([&] { tree.remove(key); }, "SplayTree::remove called on key not in tree.",
                    "remove(" + str(key) + ")");
    expectShape(tree, {4, 3, 2, 1, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 5, 4}, {4, 3, 5, 2, 1},
                "after failed removals");
    // Key 2 has the single child 1, which moves up into its place below 3. The root stays 4.
    tree.remove(2);
    expectEqual(tree.getSize(), 4, "remove(2) leaves size 4");
    expectShape(tree, {4, 3, 1, 5}, {1, 3, 4, 5}, {1, 3, 5, 4}, {4, 3, 5, 1}, "after remove(2)");
    tree.remove(5);
    expectEqual(tree.getSize(), 3, "remove(5) leaves size 3");
    expectShape(tree, {4, 3, 1}, {1, 3, 4}, {1, 3, 4}, {4, 3, 1}, "after remove(5)");
    tree.remove(1);
    expectEqual(tree.getSize(), 2, "remove(1) leaves size 2");
    expectShape(tree, {4, 3}, {3, 4}, {3, 4}, {4, 3}, "after remove(1)");
    // The root has just a left child here, so 3 becomes the new root.
    tree.remove(4);
    expectEqual(tree.getSize(), 1, "remove(4) leaves size 1");
    expectShape(tree, {3}, {3}, {3}, {3}, "after remove(4)");
    tree.remove(3);
    expectEqual(tree.getSize(), 0, "remove(3) empties the map");
    expectShape(tree, {}, {}, {}, {}, "after remove(3)");
}

// Before the removal 6 has children 2 and 8, and 8 has children 7 and 9. The smallest key of the
// right subtree, 7, replaces 6, and 8 keeps 9. Taking the predecessor instead would put 5 at the
// root.
void removingARootWithTwoChildren() {
    IntTree tree;
    for (int key : {5, 3, 8, 1, 4, 7, 9, 2, 6}) tree.insert(key, key);
    expectEqual(keysOf(tree.getPreOrder()), Keys{6, 2, 1, 4, 3, 5, 8, 7, 9},
                "after 5 3 8 1 4 7 9 2 6");
    tree.remove(6);
    expectEqual(keysOf(tree.getPreOrder()), Keys{7, 2, 1, 4, 3, 5, 8, 9},
                "the successor takes the root's place");
    expectEqual(tree.getRootKey(), 7, "the successor's key is at the root");
    expectEqual(tree.getSize(), 8, "removing the root leaves size 8");
}

// The insertions leave 7 6 5 4 3 1 as a left path, with 2 to the right of 1. Seven entries in one
// line have height 6.
void heights() {
    IntTree tree;
    for (int key : {4, 2, 1, 3, 6, 5, 7}) tree.insert(key, key);
    expectEqual(keysOf(tree.getPreOrder()), Keys{7, 6, 5, 4, 3, 1, 2}, "after 4 2 1 3 6 5 7");
    expectEqual(tree.getHeight(), 6, "that shape has height 6");
    // Removing 1 moves 2 up into its place, and each later key is the lowest entry of the path, so
    // the height falls by one each time: 6 before removing 1, 0 before removing 7.
    for (int key = 1; key <= 7; ++key) {
        expectEqual(tree.getHeight(), 7 - key, "height before removing " + str(key));
        tree.remove(key);
    }
    expectEqual(tree.getHeight(), -1, "height after the last removal");
}

void extremes() {
    IntTree tree;
    expectError([&] { tree.getMax(); }, "SplayTree::getMax called on an empty tree.",
                "getMax when empty");
    expectError([&] { tree.getMin(); }, "SplayTree::getMin called on an empty tree.",
                "getMin when empty");
    tree.insert(6, 6);
    expectEqual(tree.getMax(), 6, "getMax of the single key 6");
    expectEqual(tree.getMin(), 6, "getMin of the single key 6");
    // With the 6 inserted above, these ten keys complete 1 to 11.
    for (int key : {1, 5, 2, 4, 3, 11, 7, 10, 8, 9}) tree.insert(key, key);
    // The root is read before the extremes are asked for, because a getter that moved its key up
    // would put 11 or 1 there.
    int root = tree.getRootKey();
    expectEqual(tree.getMax(), 11, "getMax of 1 to 11");
    expectEqual(tree.getMin(), 1, "getMin of 1 to 11");
    expectEqual(tree.getRootKey(), root, "getMax and getMin move nothing");
    int high = 11, low = 1;
    // Each round removes the present extremes and steps the bounds inward, so the first round
    // leaves 10 and 2. From 11 keys, five rounds leave 6 alone as both maximum and minimum; with
    // an even number of keys the last round would empty the tree and getMax would throw.
    while (high > low) {
        tree.remove(high--);
        tree.remove(low++);
        expectEqual(tree.getMax(), high, "getMax after removing the extremes");
        expectEqual(tree.getMin(), low, "getMin after removing the extremes");
    }
}

}  // namespace

// An unmet expectation ends the program inside its case with status 1, so reaching the last line
// means that each case held. The status is still 1 if the closing line cannot be written.
int main() {
    programName() = "rotprobe";
    emptyMap();
    ascendingInsertionsAndSearches();
    threeKeyInsertionOrders();
    insertionSplays();
    searchNeverZigZigs();
    findAndUpdateOddKeys();
    findsAndRemovalsWithLetters();
    updatesOneAtATime();
    updatesMoveToTheRoot();
    removalDoesNotSplay();
    removingARootWithTwoChildren();
    heights();
    extremes();
    return allHold("every splay tree expectation holds");
}
