#ifndef TWINSCAN_SPLAYING_CONDITIONALSPLAYTREE_H
#define TWINSCAN_SPLAYING_CONDITIONALSPLAYTREE_H

#include <functional>

#include "../BST.h"
#include "../detail/core/errorTexts.h"
#include "../detail/core/splayingMap.h"
#include "../detail/rules/conditionalSplaying.h"

namespace twinscan {

// One entry of a ConditionalSplayTree: keys, values and links, no other field (nodeLinks.h).
// Nodes never leave their map.
template <typename K, typename V, typename Compare = std::less<K>>
using ConditionalSplayTreeNode = detail::LinkNode<K, V, detail::KeyOrder<K, Compare>>;

// Conditional splaying (Williams, Zobel and Heinz 2001; Lee and Martel 2007): a successful call
// splays as BottomUpSplayTree does only when the node it would splay lies deeper than the bound (in
// levels below the root); any other call is a plain search-tree operation that moves nothing. So
// entries near the top stay where they are. The bound is the constructor's; the default, 16, is
// this library's choice (the depth of a balanced tree of 2^16 entries). An access costs O(log n +
// b) amortized for a bound b: one that does not splay costs at most b + 1 levels and leaves the
// shape as it was; one that splays costs what splaying does. A single call can be O(n).
// What every splaying map shares is in detail/core/splayingMap.h.
template <typename K, typename V, typename Compare = std::less<K>>
class ConditionalSplayTree
    : public detail::SplayingMap<K, V, detail::DeeperThan, detail::errorText::conditionalSplayTexts,
                                 Compare> {
public:
    // The depth from which an access splays, 0 or more: 16 by default.
    // Throws a std::runtime_error for a value out of range.
    ConditionalSplayTree();
    explicit ConditionalSplayTree(int depthBound);
    ConditionalSplayTree(ConditionalSplayTree&& other) noexcept = default;
    ConditionalSplayTree& operator=(ConditionalSplayTree&& other) noexcept = default;

private:
    using Rule = detail::DeeperThan;
    using Base = detail::SplayingMap<K, V, detail::DeeperThan,
                                     detail::errorText::conditionalSplayTexts, Compare>;
};

template <typename K, typename V, typename Compare>
ConditionalSplayTree<K, V, Compare>::ConditionalSplayTree() : ConditionalSplayTree(16) {}

template <typename K, typename V, typename Compare>
ConditionalSplayTree<K, V, Compare>::ConditionalSplayTree(int depthBound)
    : Base(Rule(depthBound)) {}

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::ConditionalSplayTree;
using twinscan::ConditionalSplayTreeNode;
#endif

#endif
