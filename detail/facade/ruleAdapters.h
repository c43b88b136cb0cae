#ifndef TWINSCAN_FACADE_RULEADAPTERS_H
#define TWINSCAN_FACADE_RULEADAPTERS_H

// Each map's rule as the standard-interface containers apply it (standardTree.h): what a lookup,
// an insertion and a removal do to the shape, made of the same engine steps, in the same order, as
// the map's own interface makes them, so that the same calls give the same shapes, comparisons and
// rotations. Which call of the maps' own interface each operation is:
//
//   find, at, operator[] of a key present    find (a miss: as tryFind's miss)
//   count, contains, lower_bound,            contains (of the key asked for; the bound is then
//   upper_bound, equal_range                 read without restructuring)
//   insert, emplace, try_emplace of a key    insert
//   absent; insert_or_assign of one absent
//   insert, emplace, try_emplace,            update (insertOrAssign's path for a key present)
//   insert_or_assign of a key present
//   erase                                    remove
//
// The const forms of the lookups restructure nothing, in any map.
//
// An adapter works on a TreeState: the header (whose left link is the root), the count, and the
// recorded path that every restructuring descent leaves.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "../core/attachAndRemove.h"
#include "../core/errorTexts.h"
#include "../core/keyOrder.h"
#include "../core/nodeLinks.h"
#include "../core/treePath.h"
#include "../core/treeWalks.h"
#include "../rules/bottomUpSplaying.h"
#include "../rules/conditionalSplaying.h"
#include "../rules/heightBalance.h"
#include "../rules/heightToLogRatio.h"
#include "../rules/intermittentSplaying.h"
#include "../rules/moveToRoot.h"
#include "../rules/randomizedSplaying.h"
#include "../rules/semiSplaying.h"
#include "../rules/topDownSplaying.h"
#include "entryNode.h"

namespace twinscan {

// The settings of the rules that have some, for the standard-interface containers' `retune` and
// `tuning()`: the same parameters, defaults and checks as the maps' own constructors.
struct no_tuning {};
// SPLAVL's measuring interval and ratio limit.
struct splavl_tuning {
    int max_count = 1;
    int max_ratio = 1;
};
// IntermittentSplayTree's interval: every interval-th successful call splays.
struct intermittent_tuning {
    int interval = 2;
};
// ConditionalSplayTree's depth bound: an access deeper than it splays.
struct conditional_tuning {
    int depth_bound = 16;
};
// RandomizedSplayTree's chance that a call splays, and its generator's seed.
struct randomized_tuning {
    double probability = 0.5;
    std::uint64_t seed = detail::SplayCoin::defaultSeed;
};

}  // namespace twinscan

namespace twinscan::detail {

template <typename NodeType, typename OrderType>
struct TreeState {
    using Node = NodeType;
    using Order = OrderType;  // how the container orders its keys (storedOrder.h)

    NodeLinks<Node> header;  // header.left is the root; the root's parent is the header
    std::size_t count = 0;
    TreePath<Node> path;

    Node*& root() { return header.left; }
    Node* root() const { return header.left; }
    Node** top() { return &header.left; }
    // The node whose link the last descent stopped at (the header, at the top).
    NodeLinks<Node>* parentAtStop() {
        int depth = path.depth();
        if (depth == 0) return &header;
        return *path.at(depth - 1).link;
    }
    // Hangs `made` where the last descent stopped.
    void hangAtStop(Node* made) {
        made->resetAsLeaf();
        hangNode(path.stop(), made, parentAtStop(), count);
    }

    // The engine's descents, by the container's order.
    template <typename Q>
    Node** descendTo(const Q& key) {
        return descend<Node, Q, Order>(top(), key, path);
    }
    template <typename Q>
    Node* locateKey(const Q& key) {
        return *descendTo(key);
    }
    template <typename Q>
    Node* nodeOf(const Q& key) const {
        return findNode<Node, Q, Order>(root(), key);
    }
};

// Where an insertion of a key goes, found before any node is made: the node holding the key, or
// none and, for the top-down tree, the key's side of the top (`order`); the others leave the
// empty link in the path's stop.
template <typename Node>
struct Spot {
    Node* found;
    int order;
};

// What the rules over a recorded path share: the descent of an insertion, and a removal's place.
struct RecordedDescent {
    template <typename Tree, typename Q>
    static Spot<typename Tree::Node> spotFor(Tree& tree, const Q& key) {
        return {tree.locateKey(key), 0};
    }
    template <typename Tree, typename Q, typename Unlink>
    static typename Tree::Node* removeKey(Tree& tree, const Q& key, Unlink unlinkFound) {
        auto** link = tree.descendTo(key);
        return *link != nullptr ? unlinkFound(link) : nullptr;
    }
};

// AVLTree: lookups change nothing; an insertion and a removal repair their path.
class AvlAdapter : public RecordedDescent {
public:
    static constexpr bool keepsHeight = true;
    using Tuning = no_tuning;
    AvlAdapter() = default;
    explicit AvlAdapter(Tuning) {}
    Tuning tuning() const { return {}; }

    template <typename Tree, typename Q>
    typename Tree::Node* find(Tree& tree, const Q& key) {
        return tree.nodeOf(key);
    }
    template <typename Tree, typename Q>
    typename Tree::Node* contains(Tree& tree, const Q& key) {
        return tree.nodeOf(key);
    }
    template <typename Tree, typename Node>
    void present(Tree&, Node*) {}
    template <typename Tree, typename Node>
    void attach(Tree& tree, const Spot<Node>&, Node* made) {
        tree.hangAtStop(made);
        tree.path.repairBottomUp(balanceUntilSettled<Node>);
    }
    template <typename Tree, typename Node>
    Node* unlinkFound(Tree& tree, Node** link) {
        Node* removed = unlinkNode(link, tree.path, KeepHeights{},
                                   [](Node* child) { return balanceNode(child); });
        tree.path.repairBottomUp(balanceUntilSettled<Node>);
        return removed;
    }
    template <typename Tree, typename Q>
    typename Tree::Node* removeKey(Tree& tree, const Q& key) {
        return RecordedDescent::removeKey(tree, key,
                                          [&](auto** link) { return unlinkFound(tree, link); });
    }
};

// The bottom-up splaying maps (BottomUp, Semi, Intermittent, Conditional, Randomized): after each
// successful access the rule says whether to restructure the recorded path, and how
// (../core/splayingMap.h).
template <typename Rule, typename TuningType = no_tuning>
class SplayingAdapter : public RecordedDescent {
public:
    static constexpr bool keepsHeight = false;
    using Tuning = TuningType;
    SplayingAdapter() : SplayingAdapter(Tuning{}) {}
    explicit SplayingAdapter(const Tuning& wanted) : rule(make(wanted)), settings(wanted) {}
    Tuning tuning() const { return settings; }

    template <typename Tree, typename Q>
    typename Tree::Node* find(Tree& tree, const Q& key) {
        auto* found = tree.locateKey(key);
        if (found != nullptr) restructureFrom(tree, tree.path.depth());
        return found;
    }
    template <typename Tree, typename Q>
    typename Tree::Node* contains(Tree& tree, const Q& key) {
        auto* found = tree.locateKey(key);
        int depth = tree.path.depth();
        restructureFrom(tree, found != nullptr || depth == 0 ? depth : depth - 1);
        return found;
    }
    template <typename Tree, typename Node>
    void present(Tree& tree, Node*) {
        restructureFrom(tree, tree.path.depth());
    }
    template <typename Tree, typename Node>
    void attach(Tree& tree, const Spot<Node>&, Node* made) {
        tree.hangAtStop(made);
        restructureFrom(tree, tree.path.depth());
    }
    template <typename Tree, typename Node>
    Node* unlinkFound(Tree& tree, Node** link) {
        Node* removed = unlinkNode(link, tree.path, LinksOnly{}, [](Node* child) { return child; });
        int depth = tree.path.depth();
        restructureFrom(tree, depth == 0 ? 0 : depth - 1);
        return removed;
    }
    template <typename Tree, typename Q>
    typename Tree::Node* removeKey(Tree& tree, const Q& key) {
        return RecordedDescent::removeKey(tree, key,
                                          [&](auto** link) { return unlinkFound(tree, link); });
    }

private:
    template <typename Tree>
    void restructureFrom(Tree& tree, int depth) {
        if (rule.splaysAt(depth)) Rule::Restructure::from(tree.path, depth);
    }

    static Rule make(no_tuning) { return Rule(); }
    static Rule make(const intermittent_tuning& t) { return Rule(t.interval); }
    static Rule make(const conditional_tuning& t) { return Rule(t.depth_bound); }
    static Rule make(const randomized_tuning& t) { return Rule(t.probability, t.seed); }
    Rule rule;
    Tuning settings;
};

// SplayTree: an insertion splays its leaf to the top, a successful search lifts its node to the top
// by single rotations, a removal is a plain search-tree removal. Lookups whose comparison cannot
// throw search without recording the path and lift from the top, as SplayTree's do.
class MoveToRootAdapter : public RecordedDescent {
public:
    static constexpr bool keepsHeight = false;
    using Tuning = no_tuning;
    MoveToRootAdapter() = default;
    explicit MoveToRootAdapter(Tuning) {}
    Tuning tuning() const { return {}; }

    template <typename Tree, typename Q>
    typename Tree::Node* find(Tree& tree, const Q& key) {
        using Node = typename Tree::Node;
        using Sought = SearchKey<Q, typename Tree::Order>;
        if constexpr (Sought::neverThrows) {
            SearchEnd<Node> end = searchToEnd<Node, Q, typename Tree::Order>(tree.root(), key);
            if (end.found != nullptr) {
                Node*& top = tree.root();
                passSides(end.depth, end.sides, Sought(key),
                          [&](auto sides) { moveToRootFromTop(top, end.found, end.depth, sides); });
            }
            return end.found;
        } else {
            auto* found = tree.locateKey(key);
            if (found != nullptr) moveToRoot(tree.path, found, LinksOnly{});
            return found;
        }
    }
    template <typename Tree, typename Q>
    typename Tree::Node* contains(Tree& tree, const Q& key) {
        return find(tree, key);
    }
    template <typename Tree, typename Node>
    void present(Tree& tree, Node* found) {
        moveToRoot(tree.path, found, LinksOnly{});
    }
    // The new leaf splays to the top by the steps SplayTree's insertion names: zig-zig, zig-zag
    // and zig, one call each.
    template <typename Tree, typename Node>
    void attach(Tree& tree, const Spot<Node>&, Node* made) {
        tree.hangAtStop(made);
        splayToTop(
            tree.path,
            [](Node* top, Side side, Side next) {
                return side == next ? zigZig(top, side, LinksOnly{})
                                    : rotateGrandchildUp(top, side, LinksOnly{});
            },
            [](Node* top, Side side) { return rotateUp(top, side, LinksOnly{}); });
    }
    template <typename Tree, typename Node>
    Node* unlinkFound(Tree& tree, Node** link) {
        return unlinkNode(link, tree.path, LinksOnly{}, [](Node* child) { return child; });
    }
    template <typename Tree, typename Q>
    typename Tree::Node* removeKey(Tree& tree, const Q& key) {
        return RecordedDescent::removeKey(tree, key,
                                          [&](auto** link) { return unlinkFound(tree, link); });
    }
};

// TopDownSplayTree: every lookup, insertion and removal splays its key to the top first, a miss
// included, in one pass that compares as it relinks where the comparison cannot throw, and
// otherwise along a search recorded beforehand.
class TopDownAdapter {
public:
    static constexpr bool keepsHeight = false;
    using Tuning = no_tuning;
    TopDownAdapter() = default;
    explicit TopDownAdapter(Tuning) {}
    Tuning tuning() const { return {}; }

    template <typename Tree, typename Q>
    typename Tree::Node* find(Tree& tree, const Q& key) {
        if (tree.root() == nullptr) return nullptr;
        return splayBy(tree, key) == 0 ? tree.root() : nullptr;
    }
    template <typename Tree, typename Q>
    typename Tree::Node* contains(Tree& tree, const Q& key) {
        return find(tree, key);
    }
    template <typename Tree, typename Q>
    Spot<typename Tree::Node> spotFor(Tree& tree, const Q& key) {
        if (tree.root() == nullptr) return {nullptr, 0};
        int order = splayBy(tree, key);
        return {order == 0 ? tree.root() : nullptr, order};
    }
    template <typename Tree, typename Node>
    void present(Tree&, Node*) {}
    template <typename Tree, typename Node>
    void attach(Tree& tree, const Spot<Node>& spot, Node* made) {
        made->resetAsLeaf();
        if (tree.root() == nullptr) {
            hangNode(tree.top(), made, &tree.header, tree.count);
        } else {
            hangAboveTop(tree.root(), made, spot.order);
            ++tree.count;
        }
    }
    template <typename Tree, typename Node>
    Node* unlinkFound(Tree& tree, Node**) {
        topDownSplay(tree.root(), RecordedOrder<Node>(tree.path));
        return unlinkTop(tree.root());
    }
    template <typename Tree, typename Q>
    typename Tree::Node* removeKey(Tree& tree, const Q& key) {
        if (tree.root() == nullptr || splayBy(tree, key) != 0) return nullptr;
        return unlinkTop(tree.root());
    }

private:
    template <typename Tree, typename Q>
    int splayBy(Tree& tree, const Q& key) {
        using Sought = SearchKey<Q, typename Tree::Order>;
        if constexpr (Sought::neverThrows) {
            Sought sought(key);
            return topDownSplay(tree.root(), [&sought](const typename Tree::Node* node, int) {
                return sought.orderAt(node);
            });
        } else {
            tree.locateKey(key);
            return topDownSplay(tree.root(), RecordedOrder<typename Tree::Node>(tree.path));
        }
    }
};

// SPLAVL: move-to-root in splay mode, AVL repair in balance mode; the mode is measured every
// max_count counted calls (SPLAVL.h). The counts are SPLAVL's: contains and insert count once,
// find and update twice.
class SplavlAdapter : public RecordedDescent {
public:
    static constexpr bool keepsHeight = true;
    using Tuning = splavl_tuning;
    SplavlAdapter() = default;
    explicit SplavlAdapter(const Tuning& settings) : mode(settings.max_count, settings.max_ratio) {
        if (settings.max_count <= 0) throw std::runtime_error(errorText::splavlMaxCount);
    }
    Tuning tuning() const { return {mode.interval(), mode.limit()}; }

    template <typename Tree, typename Q>
    typename Tree::Node* find(Tree& tree, const Q& key) {
        countAndMeasure(tree, 2);
        auto* found = tree.locateKey(key);
        if (found != nullptr) {
            restructureSearchPath(tree, found);
            resetRatio();
        }
        return found;
    }
    template <typename Tree, typename Q>
    typename Tree::Node* contains(Tree& tree, const Q& key) {
        countAndMeasure(tree, 1);
        auto* found = tree.locateKey(key);
        if (found != nullptr) restructureSearchPath(tree, found);
        return found;
    }
    template <typename Tree, typename Node>
    void present(Tree& tree, Node* found) {
        countAndMeasure(tree, 2);
        restructureSearchPath(tree, found);
        resetRatio();
    }
    template <typename Tree, typename Node>
    void attach(Tree& tree, const Spot<Node>&, Node* made) {
        countAndMeasure(tree, 1);
        tree.hangAtStop(made);
        restructureSearchPath(tree, made);
        resetRatio();
    }
    template <typename Tree, typename Node>
    Node* unlinkFound(Tree& tree, Node** link) {
        bool balancing = inBalanceMode();
        Node* removed = unlinkNode(link, tree.path, KeepHeights{}, [balancing](Node* child) {
            return balancing ? balanceNode(child) : child;
        });
        if (balancing)
            tree.path.repairBottomUp(balanceEvery<Node>);
        else
            tree.path.repairBottomUp(refreshHeight<Node>);
        return removed;
    }
    template <typename Tree, typename Q>
    typename Tree::Node* removeKey(Tree& tree, const Q& key) {
        return RecordedDescent::removeKey(tree, key,
                                          [&](auto** link) { return unlinkFound(tree, link); });
    }

private:
    bool inBalanceMode() const { return mode.balancing(); }
    void resetRatio() { mode.resetRatio(); }
    template <typename Tree>
    void countAndMeasure(Tree& tree, int operations) {
        mode.count(operations, [&tree] {
            return std::pair<int, int>(storedHeight(tree.root()), static_cast<int>(tree.count));
        });
    }
    template <typename Tree, typename Node>
    void restructureSearchPath(Tree& tree, const Node* found) {
        if (inBalanceMode())
            tree.path.repairBottomUp(balanceEvery<Node>);
        else
            moveToRoot(tree.path, found, KeepHeights{});
    }

    SplavlMode mode{1, 1};
};

// The rules of the splaying maps of the literature, by their maps' names.
using BottomUpAdapter = SplayingAdapter<EveryAccess<FullSplay>>;
using SemiSplayAdapter = SplayingAdapter<EveryAccess<SemiSplay>>;
using IntermittentAdapter = SplayingAdapter<EveryKthAccess, intermittent_tuning>;
using ConditionalAdapter = SplayingAdapter<DeeperThan, conditional_tuning>;
using RandomizedAdapter = SplayingAdapter<SplayCoin, randomized_tuning>;

}  // namespace twinscan::detail

#endif
