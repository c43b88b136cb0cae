#ifndef TWINSCAN_BST_H
#define TWINSCAN_BST_H

#include "library/queue.h"
#include "pair.h"

namespace twinscan {

// An ordered map from unique keys to values, kept as a binary search tree: the interface that
// every map of the library implements (AVLTree, SplayTree, SPLAVL and the six splaying maps in
// splaying/). Beyond it each map has iteration in key order both ways, lowerBound, upperBound,
// visitRange, tryFind, insertOrAssign, clear, shrink and verify (detail/core/treeMap.h).
//
// Order: every map takes its order as a third template parameter, Compare, std::less<K> by
// default: an empty type whose Compare{}(a, b) is a strict weak order, keys equivalent under it
// being the same key (detail/core/keyOrder.h). Every comparison is Compare's, a std::less that a
// program specialises for its own key type included. Where that order is known to be a three-way
// comparison, a descent makes one a level: for arithmetic keys, std::string and std::string_view
// under std::less<K>, for every key under std::less<>, and for a key type that brings its own
// `int compareKeys(const Key&, const Key&)` beside it (found by argument-dependent lookup), which
// is then its order under both, ahead of its < and of std::less<K>. Text keys compare byte by
// byte as unsigned bytes, and their nodes keep the first eight bytes. A transparent order (one that
// names `is_transparent`, such as std::less<>) lets tryFind, lowerBound, upperBound, visitRange
// and AVLTree's const contains take another type than K (a std::string_view for std::string keys)
// and compare it with the keys without a copy. A key equivalent to every key (a floating-point NaN
// under <) leaves a map holding it unable to take any other key, and a search for it finds
// whatever entry it meets first. An order whose call is not declared noexcept may throw, as far
// as the maps know (std::less<K>'s call is not, so this is every key type but the arithmetic and
// text ones that has no noexcept compareKeys): TopDownSplayTree then searches first and relinks
// afterwards, where it otherwise relinks as it compares, and SplayTree records its lookups' paths,
// where it otherwise lifts a node found in a second pass from the top.
//
// Keys need copy construction (the interface takes them by value; getMin and getMax return copies)
// and a destructor that does not throw. Values need move construction, move assignment and a
// destructor that does not throw, and a copy only for find, which returns one (for a value that
// cannot be copied, such as a std::unique_ptr, find throws: use tryFind or an iterator). Moves are
// used where they exist. Neither needs a default constructor, except in the four traversals, whose
// queue's slots are made with it and then filled with copies: for keys or values that cannot be
// default-constructed and copied they throw a std::runtime_error. A traversal returns a new queue
// that the caller owns and deletes; it shares nothing with the map.
//
// Reading an entry: find returns a copy of the value; tryFind a pointer to the value in its node,
// or null on a miss, valid until the entry is removed or the map cleared (nodes never move); an
// iterator dereferences to a view of the entry (detail/core/treeIterator.h), its `first` the key,
// read only, and its `second` the value, by reference. A structured binding of it names the map's
// own key and value however it is declared: after `auto [key, value] = *it`, `value = v` writes
// into the map (std::map's `auto` would copy the pair), through a constant iterator the value is
// const, and `std::pair<K, V> entry = *it` makes copies. insertOrAssign stores a value for a key,
// new or present, in one descent (two in TopDownSplayTree), and says whether the key was new.
//
// A map's own errors are std::runtime_error with fixed texts (detail/core/errorTexts.h); memory
// running out is std::bad_alloc, and a key's or value's own exception passes through. A call that
// throws leaves the map as it was and leaks nothing, with one exception: TopDownSplayTree splays
// the key first, so that its insert of a key present and its find, update and remove of a key
// absent keep every entry but not the shape.
// Every map moves, by construction and by assignment, without throwing, and is never copied: the
// moved-from map is empty and usable, and keeps its own settings (limits, a rule's parameters and
// state; SPLAVL's counters start again at 0); a map moved onto itself stays as it is.
//
// Costs, for n entries and a height h in edges: AVLTree keeps h within 1.45 log2(n + 2), and its
// insert, remove and lookups take O(log n) in the worst case. Every other map takes O(h) a call,
// and nothing bounds h: ascending insertions make a single path (h = n - 1), so one call can cost
// O(n). Amortized over a sequence of calls, an access costs O(log n) in BottomUpSplayTree,
// TopDownSplayTree and SemiSplayTree, O(log n + b) in ConditionalSplayTree with depth bound b,
// and O(log(n) / p) expected in RandomizedSplayTree with chance p, for calls fixed in advance;
// SplayTree is O(log n) amortized for a run of insertions alone, and neither it, SPLAVL nor
// IntermittentSplayTree has a bound once lookups mix in. getHeight is O(1) in AVLTree and SPLAVL,
// and walks the whole tree, O(n), in the others; getSize and isEmpty are O(1); a traversal, and a
// pass of iteration either way, O(n).
//
// Threads: no map takes a lock. Reads that change nothing may run in any number of threads at once
// while no thread changes the map: in every map iteration, lowerBound, upperBound, visitRange,
// getMin, getMax, getSize, isEmpty, getHeight, the traversals and verify, and in AVLTree also
// contains, find and tryFind. In every other map contains, find, update and tryFind are changes,
// hit or miss: a hit is lifted (SplayTree, SPLAVL; in SPLAVL's balance mode its path is repaired
// instead) or splayed as the map's rule decides (the splaying maps, which also splay the last node
// a miss of contains reached, and TopDownSplayTree every miss), and every such lookup may record
// its path or count toward the rule. So two threads calling contains on one of these maps at once
// corrupt it, and each such lookup invalidates every iterator of the map.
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
