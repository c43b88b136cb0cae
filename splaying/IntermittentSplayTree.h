#ifndef TWINSCAN_SPLAYING_INTERMITTENTSPLAYTREE_H
#define TWINSCAN_SPLAYING_INTERMITTENTSPLAYTREE_H

#include <functional>

#include "../BST.h"
#include "../detail/core/errorTexts.h"
#include "../detail/core/splayingMap.h"
#include "../detail/rules/intermittentSplaying.h"

namespace twinscan {

// One entry of an IntermittentSplayTree: keys, values and links, no other field (nodeLinks.h).
// Nodes never leave their map.
template <typename K, typename V, typename Compare = std::less<K>>
using IntermittentSplayTreeNode = detail::LinkNode<K, V, detail::KeyOrder<K, Compare>>;

// Intermittent splaying (Williams, Zobel and Heinz 2001; Lee and Martel 2007): the k-th, 2k-th, ...
// successful call (insert, find, update, contains, remove; calls that throw are not counted)
// splays as BottomUpSplayTree does, from the same node; every other call is a plain search-tree
// operation that moves nothing (an insertion leaves its leaf where it hangs). The interval is the
// constructor's; the default, 2, is this library's choice. No amortized bound holds: the calls
// between two splays can each reach the bottom of a path, O(n) each.
// What every splaying map shares is in detail/core/splayingMap.h.
template <typename K, typename V, typename Compare = std::less<K>>
class IntermittentSplayTree
    : public detail::SplayingMap<K, V, detail::EveryKthAccess,
                                 detail::errorText::intermittentSplayTexts, Compare> {
public:
    // The number of calls from one splay to the next, 1 or more: 2 by default.
    // Throws a std::runtime_error for a value out of range.
    IntermittentSplayTree();
    explicit IntermittentSplayTree(int interval);
    IntermittentSplayTree(IntermittentSplayTree&& other) noexcept = default;
    IntermittentSplayTree& operator=(IntermittentSplayTree&& other) noexcept = default;

private:
    using Rule = detail::EveryKthAccess;
    using Base = detail::SplayingMap<K, V, detail::EveryKthAccess,
                                     detail::errorText::intermittentSplayTexts, Compare>;
};

template <typename K, typename V, typename Compare>
IntermittentSplayTree<K, V, Compare>::IntermittentSplayTree() : IntermittentSplayTree(2) {}

template <typename K, typename V, typename Compare>
IntermittentSplayTree<K, V, Compare>::IntermittentSplayTree(int interval) : Base(Rule(interval)) {}

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::IntermittentSplayTree;
using twinscan::IntermittentSplayTreeNode;
#endif

#endif
