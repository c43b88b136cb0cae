#ifndef TWINSCAN_SPLAYING_SEMISPLAYTREE_H
#define TWINSCAN_SPLAYING_SEMISPLAYTREE_H

#include <functional>

#include "../BST.h"
#include "../detail/core/errorTexts.h"
#include "../detail/core/splayingMap.h"
#include "../detail/rules/semiSplaying.h"

namespace twinscan {

// One entry of a SemiSplayTree: keys, values and links, no other field (nodeLinks.h). Nodes never
// leave their map.
template <typename K, typename V, typename Compare = std::less<K>>
using SemiSplayTreeNode = detail::LinkNode<K, V, detail::KeyOrder<K, Compare>>;

// Semi-splaying on every access (Sleator and Tarjan 1985, section 5; compared with full splaying by
// Brinkmann, Degraer and De Loof 2009): the same accesses restructure as in BottomUpSplayTree,
// from the same node (found, last reached on a miss of contains, new, or the parent of what a
// removal changed), but each zig-zig step makes one rotation at the grandparent and goes on from
// the parent, and the walk stops at the root's child (semiSplaying.h). So the accessed node need
// not end at the root: getRootKey says which key is there. O(log n) amortized per access, as
// splaying.
// What every splaying map shares is in detail/core/splayingMap.h.
template <typename K, typename V, typename Compare = std::less<K>>
class SemiSplayTree : public detail::SplayingMap<K, V, detail::EveryAccess<detail::SemiSplay>,
                                                 detail::errorText::semiSplayTexts, Compare> {
public:
    SemiSplayTree() = default;
    SemiSplayTree(SemiSplayTree&& other) noexcept = default;
    SemiSplayTree& operator=(SemiSplayTree&& other) noexcept = default;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::SemiSplayTree;
using twinscan::SemiSplayTreeNode;
#endif

#endif
