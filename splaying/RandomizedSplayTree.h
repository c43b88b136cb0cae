#ifndef TWINSCAN_SPLAYING_RANDOMIZEDSPLAYTREE_H
#define TWINSCAN_SPLAYING_RANDOMIZEDSPLAYTREE_H

#include <cstdint>
#include <functional>

#include "../BST.h"
#include "../detail/core/errorTexts.h"
#include "../detail/core/splayingMap.h"
#include "../detail/rules/randomizedSplaying.h"

namespace twinscan {

// One entry of a RandomizedSplayTree: keys, values and links, no other field (nodeLinks.h). Nodes
// never leave their map.
template <typename K, typename V, typename Compare = std::less<K>>
using RandomizedSplayTreeNode = detail::LinkNode<K, V, detail::KeyOrder<K, Compare>>;

// Randomized splaying (Albers and Karpinski 2002): each successful call splays as BottomUpSplayTree
// does with probability p, and is otherwise a plain search-tree operation that moves nothing. The
// coin comes from the map's own generator, seeded by the constructor (a fixed seed by default), so
// the same calls give the same shapes on every run; it is drawn once per successful call, after its
// descent, so a call that throws leaves the generator as it was. p = 1 is BottomUpSplayTree, p = 0
// a plain search tree. The default p = 0.5 is this library's choice. For a sequence of calls fixed
// in advance, an access costs O(log(n) / p) expected amortized: a deep node is splayed within 1/p
// tries on average, and the splay pays for them. A single call can be O(n).
// What every splaying map shares is in detail/core/splayingMap.h.
template <typename K, typename V, typename Compare = std::less<K>>
class RandomizedSplayTree
    : public detail::SplayingMap<K, V, detail::SplayCoin, detail::errorText::randomizedSplayTexts,
                                 Compare> {
public:
    // The chance that a call splays, from 0 to 1, and the generator's seed: 0.5, a fixed seed by
    // default. Throws a std::runtime_error for a value out of range.
    RandomizedSplayTree();
    explicit RandomizedSplayTree(double probability,
                                 std::uint64_t seed = detail::SplayCoin::defaultSeed);
    RandomizedSplayTree(RandomizedSplayTree&& other) noexcept = default;
    RandomizedSplayTree& operator=(RandomizedSplayTree&& other) noexcept = default;

private:
    using Rule = detail::SplayCoin;
    using Base = detail::SplayingMap<K, V, detail::SplayCoin,
                                     detail::errorText::randomizedSplayTexts, Compare>;
};

template <typename K, typename V, typename Compare>
RandomizedSplayTree<K, V, Compare>::RandomizedSplayTree()
    : RandomizedSplayTree(0.5, detail::SplayCoin::defaultSeed) {}

template <typename K, typename V, typename Compare>
RandomizedSplayTree<K, V, Compare>::RandomizedSplayTree(double probability, std::uint64_t seed)
    : Base(Rule(probability, seed)) {}

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::RandomizedSplayTree;
using twinscan::RandomizedSplayTreeNode;
#endif

#endif
