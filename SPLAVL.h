#ifndef TWINSCAN_SPLAVL_H
#define TWINSCAN_SPLAVL_H

#include "BST.h"
#include "detail/heightBalance.h"
#include "detail/treePaths.h"

// One entry of a SPLAVL, with the height of its subtree in edges (0 for a leaf), kept exact in
// both modes: the node that every height-keeping map shares. Nodes never leave their map.
template <typename K, typename V>
using SPLAVLNode = twinscan::detail::HeightNode<K, V>;

namespace twinscan::detail {
// The ratio of a tree's height to the natural logarithm of its size, truncated toward zero, in
// single precision. A quotient that is not a number (a one-entry tree: 0 / 0) or lies outside the
// range of int gives the smallest int; an empty tree gives 0 (-1 / -infinity).
inline int heightToLogRatio(int height, int size);
// The same ratio in two steps: the logarithm of the size, and the height divided by it.
inline float logOfSize(int size);
inline int heightOverLog(int height, float logOfSize);
}  // namespace twinscan::detail

// The hybrid map. In splay mode every successful insertion and search moves its key to the root,
// one single rotation per level (move-to-root). Every maxCount counted operations (insert and
// contains count once, find and update twice) it measures heightToLogRatio; while that ratio
// exceeds maxRatio it is in balance mode, where the same operations pass every node on their path
// through the AVL balance step instead and leave the key where that puts it. A successful insert,
// find or update ends balance mode again by resetting the ratio to 0.
template <typename K, typename V>
class SPLAVL : public BST<K, V> {
public:
    // maxCount 1 and maxRatio 1.
    SPLAVL();
    // The interval first, then the limit. twinscan's functions take them the other way round
    // (maxR before maxC); both signatures are fixed, so mind the order when passing them on.
    // Taken without any check: an interval of 0 or less measures on every counted operation.
    SPLAVL(int maxC, int maxR);
    ~SPLAVL() override;
    SPLAVL(const SPLAVL&) = delete;
    SPLAVL& operator=(const SPLAVL&) = delete;
    // The map, with its counters and limits, moves; the moved-from map is empty and usable, with
    // its limits as they were and its counters back at 0.
    SPLAVL(SPLAVL&& other) noexcept;
    SPLAVL& operator=(SPLAVL&& other) noexcept;

    int getSize() override;
    bool isEmpty() override;
    int getHeight() override;
    K getMax() override;
    K getMin() override;
    void insert(K key, V value) override;
    void update(K key, V value) override;
    V find(K key) override;
    bool contains(K key) override;
    void remove(K key) override;
    Queue<Pair<K, V>>* getPreOrder() override;
    Queue<Pair<K, V>>* getInOrder() override;
    Queue<Pair<K, V>>* getPostOrder() override;
    Queue<Pair<K, V>>* getLevelOrder() override;

    // Throws on an empty map.
    K getRootKey();
    // Throws for an interval of 0 or less. The count so far is kept.
    void setMaxCount(int maxC);
    void setMaxRatio(int maxR);
    // Whether the root's two subtrees differ in height by at most one; deeper nodes are not looked
    // at.
    bool isBalanced();

private:
    using Node = SPLAVLNode<K, V>;

    int size;
    Node* root;
    twinscan::detail::NodePool<Node> nodes;  // where every node of the map lives
    int currentCount;
    int maxCount;
    int currentRatio;
    int maxRatio;
    twinscan::detail::TreePath<Node> path;  // scratch space of the lookups, insert and remove
    using Side = twinscan::detail::Side;

    // The size of the last measurement and its logarithm: a measurement takes the logarithm again
    // only when the size has changed since. A search changes no size, and with an interval of 1
    // twinscan's compare phase measures millions of times; the logarithm (about 7 ns here) is
    // most of what a measurement costs.
    int loggedSize = -1;
    float logOfLoggedSize = 0;

    void countAndMeasure();
    float logOfCurrentSize(int entries);
    void resetRatio();
    bool inBalanceMode() const { return currentRatio > maxRatio; }

    Node* insertInSubtree(Node* current, K&& key, V&& value);
    Node* removeFromSubtree(Node* current, const K& key);
    // The counted search of contains: the node holding the key, restructured as a successful
    // search does; null, with nothing changed, when absent.
    Node* containsInSubtree(Node** top, const K& key);
    // The restructuring of a successful search, along the path that the last descent recorded.
    void restructureSearchPath(const Node* found);
    bool isBalancedInSubtree(Node* current);
    Node* balance(Node* current);
    // Lifts `target`, the child of `current` on `side`, into current's place with one single
    // rotation. Throws when target is not where the side says.
    Node* splay(Node* current, const Node* target, Side side);
    K getMaxInSubtree(Node* current);
    K getMinInSubtree(Node* current);
    void buildPreOrder(Node* current, Queue<Pair<K, V>>* it);
    void buildInOrder(Node* current, Queue<Pair<K, V>>* it);
    void buildPostOrder(Node* current, Queue<Pair<K, V>>* it);
    void traverseAndDelete(Node* current);
};

#include "SPLAVL-inl.h"

#endif
