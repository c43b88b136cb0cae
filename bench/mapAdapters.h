#ifndef MAPADAPTERS_H
#define MAPADAPTERS_H

// Ordered maps from the standard library and other libraries behind this library's map interface,
// so that every kind in the benchmark pays the same virtual calls. They offer what the workload
// uses; the shape traversals, which only a tree of this library defines, they do not offer, and
// they keep no height (getHeight reports 0).

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "BST.h"
#include "arrayQueue.h"

#ifdef TWINSCAN_HAVE_BOOST
#include <boost/intrusive/avl_set.hpp>
#include <boost/intrusive/splay_set.hpp>
#endif
#ifdef TWINSCAN_HAVE_ABSL
#include <absl/container/btree_map.h>
#endif

using TextMap = BST<std::string, int>;

// Everything an adapter has in common, over `Store`, which offers lookup(key) giving a pointer to
// the value or null, add(key, value) and erase(key), and in-order iteration of (key, value).
template <typename Store>
class Adapter : public TextMap {
public:
    int getSize() override { return static_cast<int>(store.size()); }
    bool isEmpty() override { return store.size() == 0; }
    int getHeight() override { return 0; }
    std::string getMax() override { return store.empty() ? fail("getMax") : store.maxKey(); }
    std::string getMin() override { return store.empty() ? fail("getMin") : store.minKey(); }
    void insert(std::string key, int value) override {
        if (!store.add(std::move(key), value)) fail("insert");
    }
    void update(std::string key, int value) override { *valueOf(key, "update") = value; }
    int find(std::string key) override { return *valueOf(key, "find"); }
    bool contains(std::string key) override { return store.lookup(key) != nullptr; }
    void remove(std::string key) override {
        if (!store.erase(key)) fail("remove");
    }
    Queue<Pair<std::string, int>>* getInOrder() override {
        auto* it = new ArrayQueue<Pair<std::string, int>>();
        store.forEach([it](const std::string& key, int value) { it->enqueue({key, value}); });
        return it;
    }
    Queue<Pair<std::string, int>>* getPreOrder() override { return notOffered(); }
    Queue<Pair<std::string, int>>* getPostOrder() override { return notOffered(); }
    Queue<Pair<std::string, int>>* getLevelOrder() override { return notOffered(); }

private:
    Store store;

    [[noreturn]] static std::string fail(const char* operation) {
        throw std::runtime_error(std::string("adapter: ") + operation + " failed");
    }
    int* valueOf(const std::string& key, const char* operation) {
        int* value = store.lookup(key);
        if (value == nullptr) fail(operation);
        return value;
    }
    [[noreturn]] static Queue<Pair<std::string, int>>* notOffered() {
        throw std::logic_error("adapter: only the in-order traversal is offered");
    }
};

// std::map and absl::btree_map share their interface.
template <typename Map>
class StandardStore {
public:
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    std::string maxKey() const { return entries.rbegin()->first; }
    std::string minKey() const { return entries.begin()->first; }
    int* lookup(const std::string& key) {
        auto found = entries.find(key);
        return found == entries.end() ? nullptr : &found->second;
    }
    bool add(std::string key, int value) { return entries.emplace(std::move(key), value).second; }
    bool erase(const std::string& key) { return entries.erase(key) > 0; }
    template <typename Visit>
    void forEach(Visit visit) const {
        for (const auto& [key, value] : entries) visit(key, value);
    }

private:
    Map entries;
};

using StdMapAdapter = Adapter<StandardStore<std::map<std::string, int>>>;
#ifdef TWINSCAN_HAVE_ABSL
using AbslBtreeAdapter = Adapter<StandardStore<absl::btree_map<std::string, int>>>;
#endif

#ifdef TWINSCAN_HAVE_BOOST
// boost::intrusive sets of nodes that the store allocates and frees; `Hook` picks the tree.
template <typename Hook, template <typename...> class Set>
class IntrusiveStore {
public:
    IntrusiveStore() = default;
    IntrusiveStore(const IntrusiveStore&) = delete;
    ~IntrusiveStore() {
        entries.clear_and_dispose([](Entry* entry) { delete entry; });
    }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    std::string maxKey() const { return entries.rbegin()->key; }
    std::string minKey() const { return entries.begin()->key; }
    int* lookup(const std::string& key) {
        auto found = entries.find(key, KeyOrder());
        return found == entries.end() ? nullptr : &found->value;
    }
    bool add(std::string key, int value) {
        auto* entry = new Entry{{}, std::move(key), value};
        if (entries.insert(*entry).second) return true;
        delete entry;
        return false;
    }
    bool erase(const std::string& key) {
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
    struct Entry : Hook {
        std::string key;
        int value;
        bool operator<(const Entry& other) const { return key < other.key; }
    };
    struct KeyOrder {
        bool operator()(const std::string& key, const Entry& entry) const {
            return key < entry.key;
        }
        bool operator()(const Entry& entry, const std::string& key) const {
            return entry.key < key;
        }
    };
    Set<Entry> entries;
};

using BoostAvlSetAdapter =
    Adapter<IntrusiveStore<boost::intrusive::avl_set_base_hook<>, boost::intrusive::avl_set>>;
using BoostSplaySetAdapter =
    Adapter<IntrusiveStore<boost::intrusive::bs_set_base_hook<>, boost::intrusive::splay_set>>;
#endif

#endif
