#ifndef TWINSCAN_BST_H
#define TWINSCAN_BST_H

#include "library/queue.h"
#include "pair.h"

namespace twinscan {

// An ordered map from unique keys to values, kept as a binary search tree.
//
// Every map of the library takes its order as a third template parameter, std::less<K> by default
// (see detail/core/keyOrder.h: an empty comparator type; a transparent one, such as std::less<>,
// also lets lookups take other types than K). In the default order, keys need < and > and nothing
// else of an order (no ==), or instead a three-way
// `int compareKeys(const Key&, const Key&)` beside the key type (found by argument-dependent
// lookup, and then used by every descent), and must be totally ordered:
// for any two keys exactly one of a < b, a > b or neither holds, "neither" meaning the same key.
// A key neither less nor greater than any other (a floating-point NaN) equals every key: a map
// holding one takes no further key, and a search for it finds whatever entry it meets first.
// Keys and values both need a default constructor (a traversal queue's slots are made with it),
// copy construction and copy assignment, and a destructor that does not throw; moves are used
// where they exist. Text keys (std::string) compare byte by byte as unsigned bytes.
// Keys and values are taken by value and every read returns a copy. The traversals return a new
// queue that the caller owns and deletes; it shares nothing with the map.
// A map's own errors are std::runtime_error with fixed texts; memory running out is
// std::bad_alloc, and a key's or value's own exception passes through. A call that throws leaves
// the map as it was (the top-down splay tree's failing lookups and removals excepted: they splay
// before they know the key is absent, and change the shape but no entry).
// Every map moves, by construction and by assignment, without throwing: the moved-from map is
// empty and usable, and keeps its own settings (limits, a rule's parameters and state; SPLAVL's
// counters start again at 0); a map moved onto itself stays as it is.
//
// Costs, for n entries and a height h: AVLTree keeps h within 1.45 log2(n + 2), and its
// insert, remove and lookups take O(log n) in the worst case. SplayTree and SPLAVL take O(h) for
// each, and nothing bounds h: ascending insertions make a single path (h = n - 1); only a run of
// SplayTree insertions alone is O(log n) amortized. getHeight is O(1) in AVLTree and SPLAVL, and
// walks the whole tree in SplayTree; getSize and isEmpty are O(1); a traversal is O(n).
//
// Threads: no map takes a lock. In SplayTree and SPLAVL a lookup is a change (contains, find and
// update restructure the tree), so two threads calling contains on one map at once corrupt it.
// AVLTree's contains, find, getMin, getMax, getHeight and traversals change nothing, and may run
// in many threads at once while no thread changes the map.
template <typename K, typename V>
class BST {
public:
    virtual ~BST() {}

    virtual int getSize() = 0;
    virtual bool isEmpty() = 0;
    // In edges from the root to the deepest leaf: -1 for an empty map, 0 for a single entry.
    virtual int getHeight() = 0;
    virtual K getMax() = 0;
    virtual K getMin() = 0;
    virtual void insert(K key, V value) = 0;
    virtual void update(K key, V value) = 0;
    virtual V find(K key) = 0;
    virtual bool contains(K key) = 0;
    virtual void remove(K key) = 0;
    virtual Queue<Pair<K, V>>* getPreOrder() = 0;
    virtual Queue<Pair<K, V>>* getInOrder() = 0;
    virtual Queue<Pair<K, V>>* getPostOrder() = 0;
    virtual Queue<Pair<K, V>>* getLevelOrder() = 0;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::BST;
#endif

#endif
