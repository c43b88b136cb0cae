#ifndef TWINSCAN_SPLAVL_H
#define TWINSCAN_SPLAVL_H

#include <functional>

#include "BST.h"
#include "detail/core/errorTexts.h"
#include "detail/rules/heightBalance.h"
#include "detail/rules/heightToLogRatio.h"
#include "detail/core/treeMap.h"

namespace twinscan {

// One entry of a SPLAVL, with the height of its subtree in edges (0 for a leaf), kept exact in
// both modes: the node that every height-keeping map shares. Nodes never leave their map.
template <typename K, typename V, typename Compare = std::less<K>>
using SPLAVLNode = detail::HeightNode<K, V, detail::KeyOrder<K, Compare>>;

// The hybrid map. In splay mode every successful insertion and search moves its key to the root,
// one single rotation per level (move-to-root). Every maxCount counted operations (insert and
// contains count once, find and update twice) it measures heightToLogRatio; while that ratio
// exceeds maxRatio it is in balance mode, where the same operations pass every node on their path
// through the AVL balance step instead and leave the key where that puts it. A successful insert,
// find or update ends balance mode again by resetting the ratio to 0.
template <typename K, typename V, typename Compare = std::less<K>>
class SPLAVL
    : public detail::TreeMap<K, V, SPLAVLNode<K, V, Compare>, detail::errorText::splavlGetMax,
                             detail::errorText::splavlGetMin> {
public:
    // maxCount 1 and maxRatio 1.
    SPLAVL();
    // The interval first, then the limit. twinscan's functions take them the other way round
    // (maxR before maxC); both signatures are fixed, so mind the order when passing them on.
    // Taken without any check: an interval of 0 or less measures on every counted operation.
    SPLAVL(int maxC, int maxR);
    SPLAVL(SPLAVL&& other) noexcept;
    SPLAVL& operator=(SPLAVL&& other) noexcept;

    int getHeight() override;
    void insert(K key, V value) override;
    void update(K key, V value) override;
    V find(K key) override;
    bool contains(K key) override;
    void remove(K key) override;

    // Throws on an empty map.
    K getRootKey();
    // Throws for an interval of 0 or less. The count so far is kept.
    void setMaxCount(int maxC);
    void setMaxRatio(int maxR);
    // Whether the root's two subtrees differ in height by at most one; deeper nodes are not looked
    // at.
    bool isBalanced();

private:
    using Node = SPLAVLNode<K, V, Compare>;
    using Base = detail::TreeMap<K, V, Node, detail::errorText::splavlGetMax,
                                 detail::errorText::splavlGetMin>;
    using Side = detail::Side;

    detail::SplavlMode mode;

    // Counts `operations` counted operations (find and update count two at once) and measures
    // when the interval is reached (detail/rules/heightToLogRatio.h).
    void countAndMeasure(int operations = 1);
    void resetRatio() { mode.resetRatio(); }
    bool inBalanceMode() const { return mode.balancing(); }

    void insertInSubtree(K&& key, V&& value);
    void removeFromSubtree(const K& key);
    // The counted search of contains: the node holding the key, restructured as a successful
    // search does; null, with nothing changed, when absent.
    Node* containsInSubtree(const K& key);
    // The restructuring of a successful search, along the path that the last descent recorded.
    void restructureSearchPath(const Node* found);
    bool isBalancedInSubtree(Node* current);
    Node* balance(Node* current);

    // The rule's hooks for the operations the maps share (treeMap.h): tryFind counts as find
    // does, insertOrAssign as update does for a present key and as insert does for a new one
    // (the descent that tells them apart changes neither the height nor the size that a
    // measurement reads), and each restructures its path and resets the ratio as those do.
    void beforeLookup() override { countAndMeasure(2); }
    void afterAccess(const Node* found) override;
    void afterAttach(const Node* added) override;
    void beforeAssign() override { countAndMeasure(2); }
    void beforeAttach() override { countAndMeasure(); }
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::SPLAVL;
using twinscan::SPLAVLNode;
#endif

#include "SPLAVL-inl.h"

#endif
