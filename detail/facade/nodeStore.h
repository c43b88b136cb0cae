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
// (The maps' own interface pools its nodes, NodePool in ../core/nodePool.h. These containers do not:
// a node handle may carry a node out of its container into any other with an equal allocator, and
// outlive both, which a pool that gives its blocks back with its map cannot allow.)

#include <cassert>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace twinscan::detail {

template <typename Node, typename Allocator>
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

private:
    static Node* addressOf(typename Traits::pointer memory) {
        if constexpr (std::is_pointer_v<typename Traits::pointer>)
            return memory;
        else
            return std::addressof(*memory);
    }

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
public:
    using allocator_type = Allocator;

    constexpr NodeHandle() noexcept = default;
    NodeHandle(NodeHandle&& other) noexcept
        : node(std::exchange(other.node, nullptr)), store(std::move(other.store)) {
        other.store.reset();
    }
    NodeHandle& operator=(NodeHandle&& other) noexcept {
        release();
        node = std::exchange(other.node, nullptr);
        if (other.store) {
            if (!store || std::allocator_traits<
                              Allocator>::propagate_on_container_move_assignment::value)
                store.emplace(std::move(other.store->allocator()));
        } else {
            store.reset();
        }
        other.store.reset();
        return *this;
    }
    ~NodeHandle() { release(); }

    [[nodiscard]] bool empty() const noexcept { return node == nullptr; }
    explicit operator bool() const noexcept { return node != nullptr; }
    allocator_type get_allocator() const { return allocator_type(store->allocator()); }

    void swap(NodeHandle& other) noexcept {
        std::swap(node, other.node);
        if (std::allocator_traits<Allocator>::propagate_on_container_swap::value || !store ||
            !other.store)
            std::swap(store, other.store);
    }
    friend void swap(NodeHandle& a, NodeHandle& b) noexcept { a.swap(b); }

private:
    template <typename, typename>
    friend class HandleAccess;
    template <typename, typename, typename, typename>
    friend class StandardTree;

    NodeHandle(Node* held, const typename NodeStore<Node, Allocator>::NodeAllocator& allocator)
        : node(held), store(std::in_place, allocator) {}

    typename Node::Entry& entry() const { return node->entry; }
    // Gives the node to a tree: the handle is empty afterwards.
    Node* take() noexcept {
        store.reset();
        return std::exchange(node, nullptr);
    }
    void release() noexcept {
        if (node != nullptr) store->free(std::exchange(node, nullptr));
        store.reset();
    }

    Node* node = nullptr;
    std::optional<NodeStore<Node, Allocator>> store;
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
