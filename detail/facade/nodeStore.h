#ifndef TWINSCAN_FACADE_NODESTORE_H
#define TWINSCAN_FACADE_NODESTORE_H

// Where the nodes of a standard-interface container come from, and the node handle that carries a
// node between containers (extract, insert, merge).
//
// Every node is obtained through std::allocator_traits of the container's allocator rebound to the
// node type, and its entry is constructed and destroyed through the same allocator, as the
// standard asks of an allocator-aware container. Allocators with state, and those whose pointer
// is a class rather than a raw pointer, work: the tree itself links raw pointers, and a node's
// own pointer type is made again from its address when it is given back.
//
// With std::allocator, whose allocators are all equal, the nodes come from the container's own pool
// instead (entryPool.h), which keeps node handles free to carry nodes anywhere.

#include <cassert>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "entryPool.h"

namespace twinscan::detail {

template <typename Allocator>
struct IsStdAllocator : std::false_type {};
template <typename T>
struct IsStdAllocator<std::allocator<T>> : std::true_type {};

template <typename Node, typename Allocator,
          bool pooled = IsStdAllocator<Allocator>::value && pooledNode<Node>>
class NodeStore {
public:
    using NodeAllocator = typename std::allocator_traits<Allocator>::template rebind_alloc<Node>;
    using Traits = std::allocator_traits<NodeAllocator>;

    NodeStore() = default;
    explicit NodeStore(const Allocator& allocator) : nodes(allocator) {}
    explicit NodeStore(NodeAllocator allocator) : nodes(std::move(allocator)) {}

    // A node whose entry is made from `args`; throws, having taken nothing, when the memory or
    // the entry's construction does.
    template <typename... Args>
    Node* make(Args&&... args) {
        typename Traits::pointer memory = Traits::allocate(nodes, 1);
        Node* node = addressOf(memory);
        ::new (static_cast<void*>(node)) Node();
        try {
            Traits::construct(nodes, std::addressof(node->entry), std::forward<Args>(args)...);
        } catch (...) {
            node->~Node();
            Traits::deallocate(nodes, memory, 1);
            throw;
        }
        node->take(keyOf(node));
        return node;
    }

    // Destroys the node's entry and gives its memory back.
    void free(Node* node) noexcept {
        Traits::destroy(nodes, std::addressof(node->entry));
        node->~Node();
        Traits::deallocate(nodes, std::pointer_traits<typename Traits::pointer>::pointer_to(*node),
                           1);
    }

    NodeAllocator& allocator() noexcept { return nodes; }
    const NodeAllocator& allocator() const noexcept { return nodes; }

    // Frees a node that no container holds (a node handle's), with the handle's allocator.
    static void freeLoose(Node* node, NodeAllocator& allocator) noexcept {
        Traits::destroy(allocator, std::addressof(node->entry));
        node->~Node();
        Traits::deallocate(allocator,
                           std::pointer_traits<typename Traits::pointer>::pointer_to(*node), 1);
    }

    // What the pooled store (below) does as nodes leave and join its container, as one container
    // takes another's tree, and as a container empties: here, nothing.
    void sendAway(const Node*) noexcept {}
    void welcome(const Node*) noexcept {}
    void takePoolOf(NodeStore&) noexcept {}
    void swapPools(NodeStore&) noexcept {}
    void emptied() noexcept {}

private:
    static Node* addressOf(typename Traits::pointer memory) {
        if constexpr (std::is_pointer_v<typename Traits::pointer>)
            return memory;
        else
            return std::addressof(*memory);
    }

    NodeAllocator nodes;
};


// The nodes of a container with std::allocator, in the container's own pool (entryPool.h). The
// entries are still constructed and destroyed through std::allocator_traits of the allocator.
template <typename Node, typename Allocator>
class NodeStore<Node, Allocator, true> {
public:
    using NodeAllocator = typename std::allocator_traits<Allocator>::template rebind_alloc<Node>;
    using Traits = std::allocator_traits<NodeAllocator>;
    using Pool = EntryPool<Node>;

    NodeStore() = default;
    explicit NodeStore(const Allocator&) {}
    explicit NodeStore(NodeAllocator) {}
    NodeStore(const NodeStore&) = delete;
    NodeStore& operator=(const NodeStore&) = delete;
    ~NodeStore() {
        if (pool != nullptr) pool->release();
    }

    template <typename... Args>
    Node* make(Args&&... args) {
        if (pool == nullptr) pool = Pool::make();
        Node* node = ::new (pool->take()) Node();
        try {
            Traits::construct(nodes, std::addressof(node->entry), std::forward<Args>(args)...);
        } catch (...) {
            node->~Node();
            pool->give(node);
            throw;
        }
        node->take(keyOf(node));
        return node;
    }
    // A node of this container's pool goes back to its free list; any other (one that came from
    // another container, or a node handle's) lets its own pool go.
    void free(Node* node) noexcept {
        Traits::destroy(nodes, std::addressof(node->entry));
        node->~Node();
        Pool* home = Pool::of(node);
        if (home == pool)
            pool->give(node);
        else
            home->release();
    }

    // Frees a node that no container holds (a node handle's): it is away from its pool.
    static void freeLoose(Node* node, NodeAllocator& allocator) noexcept {
        Traits::destroy(allocator, std::addressof(node->entry));
        node->~Node();
        Pool::of(node)->release();
    }

    // A node leaves the container, for a node handle or another container; one joins it.
    void sendAway(const Node* node) noexcept {
        if (Pool::of(node) == pool) pool->sendAway();
    }
    void welcome(const Node* node) noexcept {
        if (Pool::of(node) == pool) pool->welcomeBack();
    }
    // The container takes another's whole tree, and the pool its nodes are in; or the two swap.
    void takePoolOf(NodeStore& other) noexcept {
        if (pool != nullptr) pool->release();
        pool = std::exchange(other.pool, nullptr);
    }
    void swapPools(NodeStore& other) noexcept { std::swap(pool, other.pool); }
    // The container holds no node now: its pool goes back to the heap, unless nodes of it are away.
    void emptied() noexcept {
        if (pool != nullptr && pool->ownedAlone()) {
            pool->release();
            pool = nullptr;
        }
    }

    NodeAllocator& allocator() noexcept { return nodes; }
    const NodeAllocator& allocator() const noexcept { return nodes; }

private:
    Pool* pool = nullptr;
    NodeAllocator nodes;
};

// What a node handle offers beside its node: value() for a set's, key() and mapped() for a map's.
template <typename Handle, typename K>
class HandleAccess {
public:
    using value_type = K;
    value_type& value() const {
        return const_cast<value_type&>(static_cast<const Handle*>(this)->entry());
    }
};

template <typename Handle, typename K, typename T>
class HandleAccess<Handle, std::pair<const K, T>> {
public:
    using key_type = K;
    using mapped_type = T;
    // The key may be changed before the node is inserted again, as with std::map's node handles:
    // the node is in no tree while a handle holds it.
    key_type& key() const {
        return const_cast<key_type&>(static_cast<const Handle*>(this)->entry().first);
    }
    mapped_type& mapped() const { return static_cast<const Handle*>(this)->entry().second; }
};


// A node out of any tree, with a copy of its container's allocator, which gives the node back if
// the handle is destroyed holding it.
template <typename Node, typename Allocator>
class NodeHandle : public HandleAccess<NodeHandle<Node, Allocator>, typename Node::Entry> {
    using Store = NodeStore<Node, Allocator>;
    using NodeAllocator = typename Store::NodeAllocator;
    using Propagation = std::allocator_traits<Allocator>;

public:
    using allocator_type = Allocator;

    constexpr NodeHandle() noexcept = default;
    NodeHandle(NodeHandle&& other) noexcept
        : node(std::exchange(other.node, nullptr)), allocator(std::move(other.allocator)) {
        other.allocator.reset();
    }
    NodeHandle& operator=(NodeHandle&& other) noexcept {
        release();
        node = std::exchange(other.node, nullptr);
        if (!other.allocator)
            allocator.reset();
        else if (!allocator || Propagation::propagate_on_container_move_assignment::value)
            allocator.emplace(std::move(*other.allocator));
        other.allocator.reset();
        return *this;
    }
    ~NodeHandle() { release(); }

    [[nodiscard]] bool empty() const noexcept { return node == nullptr; }
    explicit operator bool() const noexcept { return node != nullptr; }
    allocator_type get_allocator() const { return allocator_type(*allocator); }

    void swap(NodeHandle& other) noexcept {
        std::swap(node, other.node);
        if (Propagation::propagate_on_container_swap::value || !allocator || !other.allocator)
            std::swap(allocator, other.allocator);
    }
    friend void swap(NodeHandle& a, NodeHandle& b) noexcept { a.swap(b); }

private:
    template <typename, typename>
    friend class HandleAccess;
    template <typename, typename, typename, typename>
    friend class StandardTree;

    NodeHandle(Node* held, const NodeAllocator& from) : node(held), allocator(std::in_place, from) {}

    typename Node::Entry& entry() const { return node->entry; }
    // Gives the node to a tree: the handle is empty afterwards.
    Node* take() noexcept {
        allocator.reset();
        return std::exchange(node, nullptr);
    }
    void release() noexcept {
        if (node != nullptr) Store::freeLoose(std::exchange(node, nullptr), *allocator);
        allocator.reset();
    }

    Node* node = nullptr;
    std::optional<NodeAllocator> allocator;
};

// What insert(node_type&&) returns.
template <typename Iterator, typename Handle>
struct InsertReturn {
    Iterator position;
    bool inserted;
    Handle node;
};

}  // namespace twinscan::detail

#endif
