#ifndef TWINSCAN_SPLAYING_BOTTOMUPSPLAYTREE_H
#define TWINSCAN_SPLAYING_BOTTOMUPSPLAYTREE_H

#include <functional>

#include "../BST.h"
#include "../detail/core/errorTexts.h"
#include "../detail/core/splayingMap.h"
#include "../detail/rules/bottomUpSplaying.h"

namespace twinscan {

// One entry of a BottomUpSplayTree: keys, values and links, no other field (nodeLinks.h). Nodes
// never leave their map.
template <typename K, typename V, typename Compare = std::less<K>>
using BottomUpSplayTreeNode = detail::LinkNode<K, V, detail::KeyOrder<K, Compare>>;

// Bottom-up splaying on every access (Sleator and Tarjan 1985): the node an access reaches climbs
// to the root by zig, zig-zig and zig-zag steps, two levels at a time from below
// (detail/rules/bottomUpSplaying.h). A hit splays the node found; a miss of contains splays the
// last node the search reached; an insertion splays the new node; a removal unlinks the node as a
// plain search tree does (its in-order successor taking its place when it has two children) and
// then splays the parent of the node that left its place: the bottom-up deletion of Sleator and
// Tarjan's section 4. Every access costs O(log n) amortized; n accesses in ascending order cost
// O(n) rotations in all (the sequential access theorem), and an access to one of k keys in use
// costs O(log k) amortized (the working-set theorem). A single access can still be O(n): ascending
// insertions build a path.
// What every splaying map shares is in detail/core/splayingMap.h.
template <typename K, typename V, typename Compare = std::less<K>>
class BottomUpSplayTree
    : public detail::SplayingMap<K, V, detail::EveryAccess<detail::FullSplay>,
                                 detail::errorText::bottomUpSplayTexts, Compare> {
public:
    BottomUpSplayTree() = default;
    BottomUpSplayTree(BottomUpSplayTree&& other) noexcept = default;
    BottomUpSplayTree& operator=(BottomUpSplayTree&& other) noexcept = default;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::BottomUpSplayTree;
using twinscan::BottomUpSplayTreeNode;
#endif

#endif
