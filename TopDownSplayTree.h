#ifndef TWINSCAN_TOPDOWNSPLAYTREE_H
#define TWINSCAN_TOPDOWNSPLAYTREE_H

#include <functional>
#include <string>
#include <type_traits>

#include "BST.h"
#include "detail/errorTexts.h"
#include "detail/keyOrder.h"
#include "detail/splayingMap.h"
#include "detail/treeMap.h"

namespace twinscan {

// One entry of a TopDownSplayTree: keys, values and links, no other field. Nodes never leave their
// map.
template <typename K, typename V, typename Compare = std::less<K>>
using TopDownSplayTreeNode =
    twinscan::detail::LinkNode<K, V, twinscan::detail::KeyOrder<K, Compare>>;

// Top-down splaying on every access (Sleator and Tarjan 1985, the simplified one-pass top-down
// splay, detail/topDownSplaying.h): every operation but the reading ones begins by splaying its key
// top-down, which leaves at the root the key's node or, when the key is absent, the last node the
// walk reached. Then:
//  - insert: a new node for the key becomes the root, the old root and one of its subtrees on one
//    side of it, its other subtree on the other;
//  - contains, find, update: the answer is the root;
//  - remove: the root's two subtrees are joined by splaying the largest key of the left one to its
//    top (it then has no right child) and hanging the right one there (Sleator and Tarjan's
//    top-down deletion).
// getMin, getMax, getSize, getHeight and the traversals change nothing.
//
// Errors restructure, as the textbook's operations do: insert of a key present, and find, update
// or remove of a key absent (on a non-empty map), splay first and throw afterwards. Their error
// leaves every entry and value as it was, and the shape as that splay left it. A comparison, copy,
// assignment or allocation that throws leaves the map exactly as it was, its shape included:
//  - when the key's comparison cannot throw (noexcept: ints, texts, and any key type whose
//    compareKeys is declared so) and the value's copy and move assignment cannot either, the splay
//    is the published one-pass walk, which compares as it relinks; a new node is made before it
//    starts;
//  - otherwise a search first records the sides of the path, comparing and allocating before
//    anything changes, and reads or replaces the value; then the same walk relinks the path by
//    those sides, comparing nothing. Both give the same shapes.
// O(log n) amortized per access, as bottom-up splaying, with the same sequential access and
// working-set behaviour; a single call can be O(n). getHeight walks the whole tree, O(n): the walk
// reassembles two trees whose heights it would have to recompute node by node.
template <typename K, typename V, typename Compare = std::less<K>>
class TopDownSplayTree
    : public twinscan::detail::TreeMap<K, V, TopDownSplayTreeNode<K, V, Compare>,
                                       twinscan::detail::errorText::topDownSplayGetMax,
                                       twinscan::detail::errorText::topDownSplayGetMin> {
public:
    TopDownSplayTree() = default;
    // The moved-from map is empty and usable.
    TopDownSplayTree(TopDownSplayTree&& other) noexcept = default;
    TopDownSplayTree& operator=(TopDownSplayTree&& other) noexcept = default;

    int getHeight() override;
    void insert(K key, V value) override;
    void update(K key, V value) override;
    V find(K key) override;
    bool contains(K key) override;
    void remove(K key) override;

    // The key at the top: the one the last splay lifted there. Throws on an empty map.
    K getRootKey();
    // The first invariant of the whole tree that does not hold (search order, size, every node
    // reached once), or an empty text.
    std::string verify() const;

    // Whether this key and value type get the one-pass walk, which compares as it relinks.
    static constexpr bool splaysInOnePass =
        twinscan::detail::SearchKey<K, twinscan::detail::KeyOrder<K, Compare>>::neverThrows &&
        std::is_nothrow_copy_constructible_v<V> && std::is_nothrow_move_assignable_v<V>;

private:
    using Node = TopDownSplayTreeNode<K, V, Compare>;

    // The one-pass splay of `key` to the top of the non-empty tree; its order against the new top.
    int splayComparing(const K& key);
    // The splay by the sides of the search that the path recorded last; its order likewise.
    int splayAlongRecordedPath();
    // Hangs `added`, whose key lies on the side `order` of the root, above the root.
    void attachAboveRoot(Node* added, int order);
    // Removes the root, joining its subtrees.
    void removeRoot();

    // The hooks of the operations every map shares (treeMap.h): tryFind splays as contains does,
    // a miss included; insertOrAssign asks whether the key is present without restructuring, then
    // inserts or updates as those do (two descents: the one-pass splay cannot tell before it
    // relinks).
    void afterAccess(const Node*) override { splayAlongRecordedPath(); }
    void afterMiss() override {
        if (this->root != nullptr) splayAlongRecordedPath();
    }
    bool insertOrAssignEntry(K&& key, V&& value) override;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::TopDownSplayTree;
using twinscan::TopDownSplayTreeNode;
#endif

#include "TopDownSplayTree-inl.h"

#endif
