#ifndef TWINSCAN_SPLAYTREE_H
#define TWINSCAN_SPLAYTREE_H

#include <functional>
#include <utility>

#include "BST.h"
#include "detail/core/errorTexts.h"
#include "detail/core/keyOrder.h"
#include "detail/core/treeMap.h"
#include "detail/rules/moveToRoot.h"

namespace twinscan {

// One entry of a SplayTree: keys, values and links, no other field (the node every map that keeps
// only links shares, detail/core/nodeLinks.h). Nodes never leave their map.
template <typename K, typename V, typename KeyOrdering = twinscan::detail::KeyOrder<K>>
using SplayTreeNode = twinscan::detail::LinkNode<K, V, KeyOrdering>;

// The self-adjusting map. Two rules decide its shape, and both are part of its contract:
//  - insert splays the new entry to the root with the classic bottom-up steps (zig, zig-zig,
//    zig-zag);
//  - a successful contains, and so find and update, rotates the found entry to the root by single
//    rotations, one level at a time, never by a zig-zig step.
// remove is plain search-tree removal with the successor, and nothing else moves an entry.
// No rule bounds the height: ascending insertions build a single path.
template <typename K, typename V, typename Compare = std::less<K>>
class SplayTree
    : public twinscan::detail::TreeMap<
          K, V, SplayTreeNode<K, V, twinscan::detail::KeyOrder<K, Compare>>,
          twinscan::detail::errorText::splayGetMax, twinscan::detail::errorText::splayGetMin> {
public:
    SplayTree() = default;
    // The moved-from map is empty and usable.
    SplayTree(SplayTree&& other) noexcept = default;
    SplayTree& operator=(SplayTree&& other) noexcept = default;

    // Walks the whole tree on every call.
    int getHeight() override;
    void insert(K key, V value) override;
    void update(K key, V value) override;
    V find(K key) override;
    bool contains(K key) override;
    void remove(K key) override;

    // The key that the last successful insertion or search moved to the top. Throws on an empty
    // map.
    K getRootKey();

private:
    using Node = SplayTreeNode<K, V, twinscan::detail::KeyOrder<K, Compare>>;
    using Side = twinscan::detail::Side;
    using Sought = twinscan::detail::SearchKey<K, twinscan::detail::KeyOrder<K, Compare>>;
    using SearchEnd = twinscan::detail::SearchEnd<Node>;

    // Whether find, update and contains search without recording their path, noting only the
    // side of each level, and then lift a found node in a pass of their own from the top
    // (moveToRootFromTop) that takes the levels' sides from those notes: for keys whose comparison
    // cannot throw, as past 64 levels that pass compares the path's keys a second time.
    // Otherwise they record the path and lift along it, comparing once.
    static constexpr bool liftsFromTheTop = Sought::neverThrows;

    void insertInSubtree(K&& key, V&& value);
    // The lookup of find, update and contains: where `key` is (a null node when it is absent), and
    // how deep, with nothing moved yet, so that the caller can read or replace the value before
    // the shape changes; liftFound then lifts it to the top. A miss changes nothing. Always
    // inlined into them, as its descent is (detail/core/treePath.h).
    [[gnu::always_inline]] inline SearchEnd lookUp(const K& key);
    void liftFound(const K& key, const SearchEnd& found);
    // Rotates `found`, the node that the last search's path leads to, up to the top.
    void liftToTop(const Node* found);
    void removeFromSubtree(const K& key);
    // Lifts `target`, the child of `parent` on `side` (zig), or the grandchild reached by `side`
    // and then `next` (zig-zig or zig-zag), to the top of parent's subtree, and returns it.
    Node* splay(Node* parent, const Node* target, Side side);
    Node* splay(Node* parent, const Node* target, Side side, Side next);
    Node* rightRotate(Node* current);
    Node* leftRotate(Node* current);
    Node* rightRightRotate(Node* current);
    Node* leftLeftRotate(Node* current);
    Node* leftRightRotate(Node* current);
    Node* rightLeftRotate(Node* current);
    int getHeightOfSubtree(Node* current);

    // The rule's hooks for the operations the maps share (treeMap.h): a hit moves to the root, an
    // insertion splays.
    void afterAccess(const Node* found) override { liftToTop(found); }
    void afterAttach(const Node* added) override;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::SplayTree;
using twinscan::SplayTreeNode;
#endif

#include "SplayTree-inl.h"

#endif
