// The AVL tree: the shared walks on its shapes, the shapes its rules give, its errors, and a
// randomized comparison with std::map that checks the balance invariant after every step.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "AVLTree.h"
#include "models/randomBytes.h"
#include "models/scenarios.h"
#include "treeTestSupport.h"

using IntMap = AVLTree<int, int>;
using Keys = std::vector<int>;

// Each value is ten times its key, so a test can tell from the value alone which entry it belongs
// to. Keys go in one by one in the given order, which decides the shape. They must be distinct,
// because inserting a key already present is an error.
static void insertAll(BST<int, int>& map, const Keys& keys) {
    for (int key : keys) map.insert(key, key * 10);
}

TEST(AVLTreeWalks, EmptyMap) {
    IntMap map;
    EXPECT_EQ(map.getSize(), 0);
    EXPECT_TRUE(map.isEmpty());
    // Height counts edges on the longest path down: a single node has height 0, so the empty map
    // has -1.
    EXPECT_EQ(map.getHeight(), -1);
    EXPECT_TRUE(keysOf(map.getPreOrder()).empty());
    EXPECT_TRUE(keysOf(map.getInOrder()).empty());
    EXPECT_TRUE(keysOf(map.getPostOrder()).empty());
    EXPECT_TRUE(keysOf(map.getLevelOrder()).empty());
    expectError([&] { map.getMax(); }, "AVLTree::getMax called on an empty tree.");
    expectError([&] { map.getMin(); }, "AVLTree::getMin called on an empty tree.");
    // Of the lookups, only contains answers for an absent key; find and update raise an error,
    // each with its own text.
    EXPECT_FALSE(map.contains(1));
    expectError([&] { map.find(1); }, "LinkedBS::findInSubtree called on an empty tree");
    expectError([&] { map.update(1, 1); }, "Key not found in AVLTree::updateInSubtree.");
    expectError([&] { map.remove(1); }, "AVLTree::remove called on key not in tree.");
    // The failed update and remove must not have touched the count, for instance by taking it
    // below zero.
    EXPECT_EQ(map.getSize(), 0);
}

TEST(AVLTreeWalks, SingleEntry) {
    AVLTree<std::string, int> map;
    map.insert("k", 7);
    EXPECT_EQ(map.getHeight(), 0);
    using Entries = std::vector<std::pair<std::string, int>>;
    Entries one = {{"k", 7}};
    EXPECT_EQ(drain(map.getPreOrder()), one);
    EXPECT_EQ(drain(map.getInOrder()), one);
    EXPECT_EQ(drain(map.getPostOrder()), one);
    EXPECT_EQ(drain(map.getLevelOrder()), one);
    EXPECT_EQ(map.getMax(), "k");
    EXPECT_EQ(map.getMin(), "k");
}

TEST(AVLTreeWalks, FourOrdersOfTheExampleTree) {
    IntMap map;
    insertAll(map, {4, 2, 6, 1, 3, 7});  // needs no rotation
    EXPECT_EQ(keysOf(map.getPreOrder()), (Keys{4, 2, 1, 3, 6, 7}));
    EXPECT_EQ(keysOf(map.getInOrder()), (Keys{1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(keysOf(map.getPostOrder()), (Keys{1, 3, 2, 7, 6, 4}));
    EXPECT_EQ(keysOf(map.getLevelOrder()), (Keys{4, 2, 6, 1, 3, 7}));
    EXPECT_EQ(valuesOf(map.getInOrder()), (Keys{10, 20, 30, 40, 60, 70}));
}

TEST(AVLTreeWalks, ExtremesAreKeysNotValues) {
    AVLTree<std::string, int> map;
    // The largest key carries the smaller value, so picking an extreme by value would swap the two
    // answers.
    map.insert("a", 9);
    map.insert("z", 1);
    EXPECT_EQ(map.getMax(), "z");
    EXPECT_EQ(map.getMin(), "a");
}

TEST(AVLTreeWalks, TextKeysFollowByteOrder) {
    AVLTree<std::string, int> map;
    // Upper case sorts before lower case in bytes ('Z' is 0x5A, 'a' is 0x61), so "Zebra" comes
    // first; "ab" precedes "abc" because it is a prefix of it.
    for (const char* key : {"apple", "abc", "Zebra", "ab", "b"}) map.insert(key, 0);
    EXPECT_EQ(keysOf(map.getInOrder()),
              (std::vector<std::string>{"Zebra", "ab", "abc", "apple", "b"}));
}

TEST(AVLTreeWalks, QueuesOutliveTheirMap) {
    auto* map = new IntMap();
    insertAll(*map, {1, 2, 3, 4, 5});
    Queue<Pair<int, int>>* inOrder = map->getInOrder();
    Queue<Pair<int, int>>* levelOrder = map->getLevelOrder();
    // Both queues were filled before these changes, so they must still show 3 and must not show 9.
    map->remove(3);
    map->insert(9, 9);
    // Deleting through the base class relies on BST having a virtual destructor.
    delete static_cast<BST<int, int>*>(map);
    EXPECT_EQ(keysOf(inOrder), (Keys{1, 2, 3, 4, 5}));
    EXPECT_EQ(keysOf(levelOrder), (Keys{2, 1, 4, 3, 5}));
}

// Keys are inserted, then removed, in the order listed; levelOrder and height describe the tree
// after the last removal.
struct ShapeCase {
    Keys inserted;
    Keys removed;
    Keys levelOrder;
    int height;
};

// How the test log names a case.
static void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << "insert " << testing::PrintToString(c.inserted) << ", remove "
         << testing::PrintToString(c.removed);
}

class AVLTreeShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(AVLTreeShapes, LevelOrderAndHeight) {
    const ShapeCase& c = GetParam();
    IntMap map;
    insertAll(map, c.inserted);
    for (int key : c.removed) map.remove(key);
    // The level order of a search tree determines its shape, so this one comparison checks every
    // link; the height below checks what getHeight reports for that shape.
    EXPECT_EQ(keysOf(map.getLevelOrder()), c.levelOrder);
    EXPECT_EQ(map.getHeight(), c.height);
    // Holds only when a case inserts distinct keys and removes keys that are present.
    EXPECT_EQ(map.getSize(), static_cast<int>(c.inserted.size() - c.removed.size()));
    EXPECT_TRUE(map.isBalanced());
}

// The first four cases are the four ways three keys can lean, two needing a single rotation and
// two a double one, and all end with 2 on top. In the last case, removing 9 leaves 8 with only the
// left chain 7, 6, so a right rotation lifts 7 above 6 and 8.
INSTANTIATE_TEST_SUITE_P(
    Examples, AVLTreeShapes,
    testing::Values(ShapeCase{{1, 2, 3}, {}, {2, 1, 3}, 1}, ShapeCase{{3, 2, 1}, {}, {2, 1, 3}, 1},
                    ShapeCase{{1, 3, 2}, {}, {2, 1, 3}, 1}, ShapeCase{{3, 1, 2}, {}, {2, 1, 3}, 1},
                    ShapeCase{{1, 2, 3, 4, 5, 6, 7}, {}, {4, 2, 6, 1, 3, 5, 7}, 2},
                    ShapeCase{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
                              {},
                              {8, 4, 12, 2, 6, 10, 14, 1, 3, 5, 7, 9, 11, 13, 15},
                              3},
                    ShapeCase{{4, 2, 6, 1, 3, 7}, {}, {4, 2, 6, 1, 3, 7}, 2},
                    // Equal subtree heights under the taller child: a single rotation.
                    ShapeCase{{2, 1, 4, 3, 5}, {1}, {4, 2, 5, 3}, 2},
                    ShapeCase{{4, 2, 5, 1, 3}, {5}, {2, 1, 4, 3}, 2},
                    // Two children: the successor moves up.
                    ShapeCase{{2, 1, 3}, {2}, {3, 1}, 1},
                    ShapeCase{{5, 3, 8, 2, 4, 7, 9, 6}, {5}, {6, 3, 8, 2, 4, 7, 9}, 2},
                    ShapeCase{{5, 3, 8, 2, 4, 7, 9, 6}, {9}, {5, 3, 7, 2, 4, 6, 8}, 2}));

TEST(AVLTree, SuccessorTakesTheRemovedRootsValueSlot) {
    IntMap map;
    insertAll(map, {2, 1, 3});
    map.remove(2);
    // The successor 3 reaches the top with its own value 30, not the 20 that belonged to the
    // removed key.
    EXPECT_EQ(drain(map.getLevelOrder()), (std::vector<std::pair<int, int>>{{3, 30}, {1, 10}}));
}

TEST(AVLTree, ErrorsChangeNothing) {
    IntMap map;
    insertAll(map, {5, 3, 8, 2, 4, 7, 9, 6});
    expectErrorChangesNothing<int, int>(
        map, [&] { map.insert(4, 0); }, "AVLTree::insertInSubtreecalled on key already in tree.");
    // The search for 10 goes 5, 8, 9 and then into the empty subtree right of 9, hence a message
    // about an empty tree although the map holds eight entries.
    expectErrorChangesNothing<int, int>(
        map, [&] { map.find(10); }, "LinkedBS::findInSubtree called on an empty tree");
    expectErrorChangesNothing<int, int>(
        map, [&] { map.update(1, 0); }, "Key not found in AVLTree::updateInSubtree.");
    expectErrorChangesNothing<int, int>(
        map, [&] { map.remove(0); }, "AVLTree::remove called on key not in tree.");
    EXPECT_FALSE(map.contains(10));
}

TEST(AVLTree, UpdateChangesOnlyTheValue) {
    IntMap map;
    insertAll(map, {5, 3, 8, 2, 4});
    Keys levelBefore = keysOf(map.getLevelOrder());
    map.update(3, -3);
    EXPECT_EQ(keysOf(map.getLevelOrder()), levelBefore);
    // Key 3 is second in level order, so only the second value differs from ten times its key.
    EXPECT_EQ(valuesOf(map.getLevelOrder()), (Keys{50, -3, 80, 20, 40}));
    EXPECT_EQ(map.find(3), -3);
}

TEST(AVLTree, EmptiedMapIsReusable) {
    IntMap map;
    insertAll(map, {4, 1, 6, 2, 7, 3, 5});
    // The order takes in several kinds of removal: 6 and 4 have two children when they go, 1 is a
    // leaf, and removing 7 leaves 5 above 2 and 3, which takes a double rotation to put 3 on top.
    // The last removal takes the only node left.
    for (int key : {6, 1, 4, 7, 2, 5, 3}) map.remove(key);
    EXPECT_EQ(map.getSize(), 0);
    EXPECT_TRUE(map.isEmpty());
    EXPECT_EQ(map.getHeight(), -1);
    map.insert(1, 1);
    EXPECT_EQ(map.getSize(), 1);
    EXPECT_EQ(map.find(1), 1);
}

// Random mixed operations over small key ranges, so that keys collide and every error path runs:
// results and errors against std::map, the AVL invariant and the exact height after each step.
TEST(AVLTree, MatchesStdMapAndStaysBalancedUnderRandomOperations) {
    // A narrow range makes repeated inserts and hits on present keys frequent, while a wide one
    // leaves room for larger trees.
    for (int keyRange : {8, 64, 1000}) {
        std::vector<uint8_t> bytes = randomBytes(keyRange, 3 * 5000);
        EXPECT_EQ(scenarios::runAVLTree(bytes.data(), bytes.size(), keyRange), "")
            << "key range " << keyRange;
    }
}
