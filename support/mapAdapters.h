#ifndef MAPADAPTERS_H
#define MAPADAPTERS_H

// Ordered maps from the standard library and other libraries, and this library's drop-in
// std::maps (map.h), behind this library's map interface, BST<K, int>, so that every kind in the
// benchmarks pays the same virtual calls. They offer what the workloads use; the shape traversals,
// which only a tree of this library defines, they do not offer, and they keep no height
// (getHeight reports 0).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <twinscan/map.h>

#include "BST.h"
#include "library/arrayQueue.h"

#ifdef TWINSCAN_HAVE_BOOST
#include <boost/container/map.hpp>
#include <boost/container/options.hpp>
#include <boost/intrusive/avl_set.hpp>
#include <boost/intrusive/splay_set.hpp>
#endif
#ifdef TWINSCAN_HAVE_ABSL
#include <absl/container/btree_map.h>
#endif

using TextMap = BST<std::string, int>;

// A map's own pool of equal slots, for the peers' pooled variants: the same layout this library's
// maps give their nodes (detail/core/nodePool.h), kept here apart from it so that building the library
// without its pool (TWINSCAN_NO_NODE_POOL) leaves the pooled peers pooled. The first block holds
// four slots and each further one twice as many, up to about 64 KiB; the first slot of a block
// sits on a cache-line boundary; a freed slot is the next one handed out (last freed, first
// reused); the blocks go back to the heap together when the pool is destroyed. `take` either
// returns a slot or throws std::bad_alloc with nothing changed.
class SlotPool {
public:
    explicit SlotPool(std::size_t slotBytes)
        : slotBytes((std::max(slotBytes, sizeof(void*)) + alignof(std::max_align_t) - 1) /
                    alignof(std::max_align_t) * alignof(std::max_align_t)) {}
    SlotPool(const SlotPool&) = delete;
    SlotPool& operator=(const SlotPool&) = delete;
    ~SlotPool() {
        while (newest != nullptr) {
            void* block = newest;
            newest = *static_cast<void**>(block);
            ::operator delete(block);
        }
    }

    std::size_t bytesPerSlot() const { return slotBytes; }
    std::size_t blockCount() const { return blocks; }

    void* take() {
        if (freeSlots != nullptr) {
            void* slot = freeSlots;
            freeSlots = *static_cast<void**>(slot);
            return slot;
        }
        if (unused == unusedEnd) addBlock();
        void* slot = unused;
        unused += slotBytes;
        return slot;
    }
    void giveBack(void* slot) noexcept {
        *static_cast<void**>(slot) = freeSlots;
        freeSlots = slot;
    }

private:
    static constexpr std::size_t cacheLine = 64, largestBlockBytes = 64 * 1024;
    std::size_t slotBytes;
    std::size_t nextBlockSlots = 4;
    std::size_t blocks = 0;
    void* newest = nullptr;  // each block starts with the link to the one obtained before it
    void* freeSlots = nullptr;
    unsigned char* unused = nullptr;
    unsigned char* unusedEnd = nullptr;

    void addBlock() {
        std::size_t bytes = cacheLine + cacheLine - 1 + nextBlockSlots * slotBytes;
        void* block = ::operator new(bytes);
        *static_cast<void**>(block) = newest;
        newest = block;
        auto start = (reinterpret_cast<std::uintptr_t>(block) + cacheLine + cacheLine - 1) /
                     cacheLine * cacheLine;
        unused = reinterpret_cast<unsigned char*>(start);
        unusedEnd = unused + nextBlockSlots * slotBytes;
        ++blocks;
        std::size_t largest = std::max<std::size_t>(4, largestBlockBytes / slotBytes);
        nextBlockSlots = std::min(nextBlockSlots * 2, largest);
    }
};

// One map's pools, one per size of request: std::map asks for one node at a time, a B-tree for
// nodes of two or three sizes. Requests of more than one cache line's alignment go to the heap.
class PoolResource {
public:
    void* allocate(std::size_t bytes, std::size_t alignment) {
        if (alignment > alignof(std::max_align_t)) return ::operator new(bytes);
        return poolFor(bytes).take();
    }
    void deallocate(void* memory, std::size_t bytes, std::size_t alignment) noexcept {
        if (alignment > alignof(std::max_align_t)) {
            ::operator delete(memory);
            return;
        }
        for (auto& pool : pools)
            if (pool->bytesPerSlot() == rounded(bytes)) return pool->giveBack(memory);
    }

private:
    std::vector<std::unique_ptr<SlotPool>> pools;
    static std::size_t rounded(std::size_t bytes) { return SlotPool(bytes).bytesPerSlot(); }
    SlotPool& poolFor(std::size_t bytes) {
        std::size_t size = rounded(bytes);
        for (auto& pool : pools)
            if (pool->bytesPerSlot() == size) return *pool;
        pools.reserve(pools.size() + 1);
        pools.push_back(std::make_unique<SlotPool>(size));
        return *pools.back();
    }
};

// A standard allocator over one map's PoolResource: a default-constructed allocator starts a
// resource of its own, and its copies (rebound ones too) share it.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;
    PoolAllocator() : resource(std::make_shared<PoolResource>()) {}
    template <typename U>
    PoolAllocator(const PoolAllocator<U>& other) noexcept : resource(other.resource) {}

    T* allocate(std::size_t n) {
        return static_cast<T*>(resource->allocate(n * sizeof(T), alignof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        resource->deallocate(p, n * sizeof(T), alignof(T));
    }
    template <typename U>
    bool operator==(const PoolAllocator<U>& other) const noexcept {
        return resource == other.resource;
    }
    template <typename U>
    bool operator!=(const PoolAllocator<U>& other) const noexcept {
        return resource != other.resource;
    }

private:
    template <typename U>
    friend class PoolAllocator;
    std::shared_ptr<PoolResource> resource;
};

// Everything an adapter has in common, over `Store`, which names its key type Key and offers
// lookup(key) giving a pointer to the value or null, add(key, value) and erase(key), and in-order
// iteration of (key, value).
template <typename Store>
class Adapter : public BST<typename Store::Key, int> {
public:
    using K = typename Store::Key;

    Adapter() = default;
    // A store made with settings of its map, such as a drop-in map's tuning.
    template <typename Settings,
              typename = std::enable_if_t<!std::is_base_of_v<Adapter, std::decay_t<Settings>>>>
    explicit Adapter(const Settings& settings) : store(settings) {}

    int getSize() override { return static_cast<int>(store.size()); }
    bool isEmpty() override { return store.size() == 0; }
    int getHeight() override { return 0; }
    K getMax() override { return store.empty() ? fail("getMax") : store.maxKey(); }
    K getMin() override { return store.empty() ? fail("getMin") : store.minKey(); }
    void insert(K key, int value) override {
        if (!store.add(std::move(key), value)) fail("insert");
    }
    void update(K key, int value) override { *valueOf(key, "update") = value; }
    int find(K key) override { return *valueOf(key, "find"); }
    bool contains(K key) override { return store.lookup(key) != nullptr; }
    void remove(K key) override {
        if (!store.erase(key)) fail("remove");
    }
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

// std::map, absl::btree_map, boost::container::map and this library's drop-in maps share their
// interface.
template <typename Map>
class StandardStore {
public:
    using Key = typename Map::key_type;

    StandardStore() = default;
    template <typename Settings, typename = std::enable_if_t<
                                     !std::is_base_of_v<StandardStore, std::decay_t<Settings>>>>
    explicit StandardStore(const Settings& settings) : entries(settings) {}

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    Key maxKey() const { return entries.rbegin()->first; }
    Key minKey() const { return entries.begin()->first; }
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
// The same with the nodes in a pool of the map's own.
template <typename K>
using PooledStdMapOf =
    Adapter<StandardStore<std::map<K, int, std::less<K>, PoolAllocator<std::pair<const K, int>>>>>;

// This library's drop-in std::maps (map.h), in the order of their own maps in mapList.h, each
// with its own map's default settings: X(Map, label), `label` the name the tables show for it
// default-constructed, its settings in brackets as its own map's label has them.
#define TWINSCAN_DROP_IN_MAPS(X)                                \
    X(avl_map, "avl_map")                                       \
    X(move_to_root_map, "move_to_root_map")                     \
    X(splavl_map, "splavl_map(1,1)")                            \
    X(bottom_up_splay_map, "bottom_up_splay_map")               \
    X(top_down_splay_map, "top_down_splay_map")                 \
    X(semi_splay_map, "semi_splay_map")                         \
    X(intermittent_splay_map, "intermittent_splay_map(2)")      \
    X(conditional_splay_map, "conditional_splay_map(16)")       \
    X(randomized_splay_map, "randomized_splay_map(0.5)")

// One map of the standard interface as a kind of the benchmarks: `Map<K, V>` the map itself,
// `Of<K>` it behind BST<K, int>.
template <template <typename...> class StandardMap>
struct StandardKind {
    template <typename K, typename V>
    using Map = StandardMap<K, V>;
    template <typename K>
    using Of = Adapter<StandardStore<StandardMap<K, int>>>;
};

// Calls `visit(StandardKind<twinscan::Map>{}, label)` for every drop-in map, in the list's order.
#define TWINSCAN_VISIT_DROP_IN(Map, label) visit(StandardKind<twinscan::Map>{}, label);
template <typename Visit>
void forEachDropInMap(Visit&& visit) {
    TWINSCAN_DROP_IN_MAPS(TWINSCAN_VISIT_DROP_IN)
}
#undef TWINSCAN_VISIT_DROP_IN

#ifdef TWINSCAN_HAVE_BOOST
// Boost.Container's map over one of its balanced trees (the red-black tree is its default):
// the AVL tree, labelled "boost::container::map<avl>", and the splay tree,
// "boost::container::map<splay>".
template <boost::container::tree_type_enum Tree>
struct BoostContainerTree {
    using Options =
        typename boost::container::tree_assoc_options<boost::container::tree_type<Tree>>::type;
    template <typename K, typename V>
    using Map = boost::container::map<K, V, std::less<K>, void, Options>;
};
template <typename K, typename V>
using BoostAvlMap = BoostContainerTree<boost::container::avl_tree>::Map<K, V>;
template <typename K, typename V>
using BoostSplayMap = BoostContainerTree<boost::container::splay_tree>::Map<K, V>;
template <typename K>
using BoostAvlMapOf = StandardKind<BoostAvlMap>::Of<K>;
template <typename K>
using BoostSplayMapOf = StandardKind<BoostSplayMap>::Of<K>;
#endif

#ifdef TWINSCAN_HAVE_ABSL
template <typename K>
using AbslBtreeOf = Adapter<StandardStore<absl::btree_map<K, int>>>;
using AbslBtreeAdapter = AbslBtreeOf<std::string>;
template <typename K>
using PooledAbslBtreeOf = Adapter<
    StandardStore<absl::btree_map<K, int, std::less<K>, PoolAllocator<std::pair<const K, int>>>>>;
#endif

// Where an intrusive set's entries live: each a heap block of its own, or with `Pooled` a slot of
// a SlotPool of the set's owner. `make` builds an entry (`Entry` an aggregate of a hook and the
// fields given) and, should that throw, gives its slot back; `dispose` destroys and frees one.
template <typename Entry, bool Pooled>
class EntrySlots {
public:
    template <typename... Fields>
    Entry* make(Fields&&... fields) {
        if constexpr (Pooled) {
            void* slot = pool.take();
            try {
                return ::new (slot) Entry{{}, std::forward<Fields>(fields)...};
            } catch (...) {
                pool.giveBack(slot);
                throw;
            }
        } else {
            return new Entry{{}, std::forward<Fields>(fields)...};
        }
    }
    void dispose(Entry* entry) noexcept {
        if constexpr (Pooled) {
            entry->~Entry();
            pool.giveBack(entry);
        } else {
            delete entry;
        }
    }

private:
    struct NoPool {};
    static auto makePool() {
        if constexpr (Pooled)
            return SlotPool(sizeof(Entry));
        else
            return NoPool{};
    }
    std::conditional_t<Pooled, SlotPool, NoPool> pool = makePool();
};

#ifdef TWINSCAN_HAVE_BOOST
// boost::intrusive sets of nodes that the store allocates and frees; `Hook` picks the tree. With
// `Pooled`, the nodes come from a SlotPool of the store's own instead of one heap block each.
template <typename K, typename Hook, template <typename...> class Set, bool Pooled = false>
class IntrusiveStore {
public:
    using Key = K;

    IntrusiveStore() = default;
    IntrusiveStore(const IntrusiveStore&) = delete;
    ~IntrusiveStore() {
        entries.clear_and_dispose([this](Entry* entry) { dispose(entry); });
    }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    Key maxKey() const { return entries.rbegin()->key; }
    Key minKey() const { return entries.begin()->key; }
    int* lookup(const Key& key) {
        auto found = entries.find(key, KeyOrder());
        return found == entries.end() ? nullptr : &found->value;
    }
    bool add(Key key, int value) {
        Entry* entry = make(std::move(key), value);
        bool added = false;
        try {
            added = entries.insert(*entry).second;
        } catch (...) {
            dispose(entry);
            throw;
        }
        if (!added) dispose(entry);
        return added;
    }
    bool erase(const Key& key) {
        auto found = entries.find(key, KeyOrder());
        if (found == entries.end()) return false;
        entries.erase_and_dispose(found, [this](Entry* entry) { dispose(entry); });
        return true;
    }
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const Entry& entry : entries) visit(entry.key, entry.value);
    }

private:
    struct Entry : Hook {
        Key key;
        int value;
        bool operator<(const Entry& other) const { return key < other.key; }
    };
    struct KeyOrder {
        bool operator()(const Key& key, const Entry& entry) const { return key < entry.key; }
        bool operator()(const Entry& entry, const Key& key) const { return entry.key < key; }
    };
    // Declared before the set, so that it outlives the nodes the set still links.
    EntrySlots<Entry, Pooled> slots;
    Set<Entry> entries;

    Entry* make(Key key, int value) { return slots.make(std::move(key), value); }
    void dispose(Entry* entry) noexcept { slots.dispose(entry); }
};

template <typename K>
using BoostAvlSetOf =
    Adapter<IntrusiveStore<K, boost::intrusive::avl_set_base_hook<>, boost::intrusive::avl_set>>;
template <typename K>
using BoostSplaySetOf =
    Adapter<IntrusiveStore<K, boost::intrusive::bs_set_base_hook<>, boost::intrusive::splay_set>>;
template <typename K>
using PooledBoostAvlSetOf = Adapter<
    IntrusiveStore<K, boost::intrusive::avl_set_base_hook<>, boost::intrusive::avl_set, true>>;
template <typename K>
using PooledBoostSplaySetOf = Adapter<
    IntrusiveStore<K, boost::intrusive::bs_set_base_hook<>, boost::intrusive::splay_set, true>>;
using BoostAvlSetAdapter = BoostAvlSetOf<std::string>;
using BoostSplaySetAdapter = BoostSplaySetOf<std::string>;
#endif

#endif
