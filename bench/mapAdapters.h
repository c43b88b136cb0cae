/*
 * Puts foreign ordered containers behind the BST interface in two layers. An Adapter holds one
 * store by value and turns each map call into a call on it; a store reports a missing or duplicate
 * key by a null pointer or false, and the adapter turns that into an exception, except in
 * contains. One store wraps a container with the std::map interface, the other allocates and frees
 * the nodes that an intrusive set links. The aliases pair a store with a container, those for
 * Abseil and Boost only when their macros are defined.
 */
#ifndef MAPADAPTERS_H
#define MAPADAPTERS_H

// Ordered maps from the standard library and other libraries behind this library's map interface,
// BST<K, int>, so that every kind in the benchmarks pays the same virtual calls. They offer what
// the workloads use; the shape traversals, which only a tree of this library defines, they do not
// offer, and they keep no height (getHeight reports 0).

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "BST.h"
#include "library/arrayQueue.h"

#ifdef TWINSCAN_HAVE_BOOST
#include <boost/intrusive/avl_set.hpp>
#include <boost/intrusive/splay_set.hpp>
#endif
#ifdef TWINSCAN_HAVE_ABSL
#include <absl/container/btree_map.h>
#endif

using TextMap = BST<std::string, int>;

// Everything an adapter has in common, over `Store`, which names its key type Key and offers
// lookup(key) giving a pointer to the value or null, add(key, value) and erase(key), and in-order
// iteration of (key, value).
template <typename Store>
class Adapter : public BST<typename Store::Key, int> {
public:
    using K = typename Store::Key;

    int getSize() override { return static_cast<int>(store.size()); }
    bool isEmpty() override { return store.size() == 0; }
    int getHeight() override { return 0; }
    // The emptiness test must come first, since the stores dereference rbegin() or begin()
    // unchecked. fail never returns, but its return type K lets it stand as a branch of the
    // conditional.
    K getMax() override { return store.empty() ? fail("getMax") : store.maxKey(); }
    K getMin() override { return store.empty() ? fail("getMin") : store.minKey(); }
    void insert(K key, int value) override {
        // A key already present keeps its old value: after insert(5, 1), insert(5, 2) throws and
        // find(5) still gives 1.
        if (!store.add(std::move(key), value)) fail("insert");
    }
    // valueOf throws for an absent key, so the pointer dereferenced here and in find is never
    // null.
    void update(K key, int value) override { *valueOf(key, "update") = value; }
    int find(K key) override { return *valueOf(key, "find"); }
    bool contains(K key) override { return store.lookup(key) != nullptr; }
    void remove(K key) override {
        if (!store.erase(key)) fail("remove");
    }
    // The caller owns the returned queue. Copying a key or growing the queue can throw, so the
    // queue is deleted before the exception passes on.
    Queue<Pair<K, int>>* getInOrder() override {
        auto* it = new ArrayQueue<Pair<K, int>>();
        try {
            store.forEach([it](const K& key, int value) { it->enqueue({key, value}); });
        } catch (...) {
            delete it;
            throw;
        }
        return it;
    }
    Queue<Pair<K, int>>* getPreOrder() override { return notOffered(); }
    Queue<Pair<K, int>>* getPostOrder() override { return notOffered(); }
    Queue<Pair<K, int>>* getLevelOrder() override { return notOffered(); }

private:
    Store store;

    [[noreturn]] static K fail(const char* operation) {
        throw std::runtime_error(std::string("adapter: ") + operation + " failed");
    }
    int* valueOf(const K& key, const char* operation) {
        int* value = store.lookup(key);
        if (value == nullptr) fail(operation);
        return value;
    }
    [[noreturn]] static Queue<Pair<K, int>>* notOffered() {
        throw std::logic_error("adapter: only the in-order traversal is offered");
    }
};

// std::map and absl::btree_map share their interface.
template <typename Map>
class StandardStore {
public:
    using Key = typename Map::key_type;

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    Key maxKey() const { return entries.rbegin()->first; }
    Key minKey() const { return entries.begin()->first; }
    // The pointer is for immediate use: a btree_map may move its entries on a later insertion or
    // removal.
    int* lookup(const Key& key) {
        auto found = entries.find(key);
        return found == entries.end() ? nullptr : &found->second;
    }
    bool add(Key key, int value) { return entries.emplace(std::move(key), value).second; }
    bool erase(const Key& key) { return entries.erase(key) > 0; }
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const auto& [key, value] : entries) visit(key, value);
    }

private:
    Map entries;
};

template <typename K>
using StdMapOf = Adapter<StandardStore<std::map<K, int>>>;
using StdMapAdapter = StdMapOf<std::string>;
#ifdef TWINSCAN_HAVE_ABSL
template <typename K>
using AbslBtreeOf = Adapter<StandardStore<absl::btree_map<K, int>>>;
using AbslBtreeAdapter = AbslBtreeOf<std::string>;
#endif

#ifdef TWINSCAN_HAVE_BOOST
// boost::intrusive sets of nodes that the store allocates and frees; `Hook` picks the tree.
template <typename K, typename Hook, template <typename...> class Set>
class IntrusiveStore {
public:
    using Key = K;

    IntrusiveStore() = default;
    IntrusiveStore(const IntrusiveStore&) = delete;
    // An intrusive set links nodes without owning them, so they must be freed here, each unlinked
    // before it is deleted. Copying is deleted because two stores would free the same nodes.
    ~IntrusiveStore() {
        entries.clear_and_dispose([](Entry* entry) { delete entry; });
    }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    Key maxKey() const { return entries.rbegin()->key; }
    Key minKey() const { return entries.begin()->key; }
    int* lookup(const Key& key) {
        // Searching by the bare key avoids building an Entry. As this member is not const, a
        // splay_set runs its non-const find, which restructures the tree.
        auto found = entries.find(key, KeyOrder());
        return found == entries.end() ? nullptr : &found->value;
    }
    bool add(Key key, int value) {
        auto* entry = new Entry{{}, std::move(key), value};
        bool added = false;
        try {
            // The comparison may throw, and a duplicate is not linked; in both cases the set has
            // not taken the node, so it is deleted here.
            added = entries.insert(*entry).second;
        } catch (...) {
            delete entry;
            throw;
        }
        if (!added) delete entry;
        return added;
    }
    bool erase(const Key& key) {
        auto found = entries.find(key, KeyOrder());
        if (found == entries.end()) return false;
        entries.erase_and_dispose(found, [](Entry* entry) { delete entry; });
        return true;
    }
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const Entry& entry : entries) visit(entry.key, entry.value);
    }

private:
    // Deriving from Hook places the tree links inside the entry itself, so linking allocates
    // nothing.
    struct Entry : Hook {
        Key key;
        int value;
        bool operator<(const Entry& other) const { return key < other.key; }
    };
    // Must order keys exactly as Entry's operator< does, because that operator decides where
    // insert places a node.
    struct KeyOrder {
        bool operator()(const Key& key, const Entry& entry) const { return key < entry.key; }
        bool operator()(const Entry& entry, const Key& key) const { return entry.key < key; }
    };
    Set<Entry> entries;
};

template <typename K>
using BoostAvlSetOf =
    Adapter<IntrusiveStore<K, boost::intrusive::avl_set_base_hook<>, boost::intrusive::avl_set>>;
template <typename K>
using BoostSplaySetOf =
    Adapter<IntrusiveStore<K, boost::intrusive::bs_set_base_hook<>, boost::intrusive::splay_set>>;
using BoostAvlSetAdapter = BoostAvlSetOf<std::string>;
using BoostSplaySetAdapter = BoostSplaySetOf<std::string>;
#endif

#endif
