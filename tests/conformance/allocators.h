#ifndef CONFORMANCE_ALLOCATORS_H
#define CONFORMANCE_ALLOCATORS_H

// Allocators that keep books, for the tests of allocator-awareness: which allocator made each
// block, that every block is freed once and by an allocator equal to the one that made it, and
// that nothing is left when the container is gone. One Ledger serves all the allocators of a test,
// whatever type they are rebound to.

#include <gtest/gtest.h>

#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace conformance {

class Ledger {
public:
    Ledger() = default;
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;
    ~Ledger() { EXPECT_EQ(live(), 0) << "blocks never freed"; }

    void allocated(const void* block, std::size_t bytes, int owner) {
        ++allocations_;
        owners_[block] = owner;
        if (smallestBlock_ == 0 || bytes < smallestBlock_) smallestBlock_ = bytes;
    }
    // Elements made and unmade through the allocator's construct and destroy.
    void constructed() { ++constructed_; }
    void destroyed() { ++destroyed_; }
    void deallocated(const void* block, int by) {
        auto found = owners_.find(block);
        if (found == owners_.end()) {
            ADD_FAILURE() << "a block freed that is not live";
            return;
        }
        EXPECT_EQ(found->second, by) << "a block freed by an allocator unequal to its maker";
        owners_.erase(found);
    }
    long live() const { return static_cast<long>(owners_.size()); }
    long liveOf(int owner) const {
        long n = 0;
        for (const auto& entry : owners_) n += entry.second == owner;
        return n;
    }
    long allocations() const { return allocations_; }
    // The smallest block allocated since the last forgetBlockSizes().
    std::size_t smallestBlock() const { return smallestBlock_; }
    void forgetBlockSizes() { smallestBlock_ = 0; }
    long constructedObjects() const { return constructed_; }
    long destroyedObjects() const { return destroyed_; }

private:
    std::map<const void*, int> owners_;
    long allocations_ = 0;
    std::size_t smallestBlock_ = 0;
    long constructed_ = 0, destroyed_ = 0;
};

template <bool OnCopy, bool OnMove, bool OnSwap>
struct Propagate {
    static constexpr bool copy = OnCopy, move = OnMove, swap = OnSwap;
};
using PropagateNone = Propagate<false, false, false>;
using PropagateAll = Propagate<true, true, true>;

// What select_on_container_copy_construction adds to an allocator's id, so that a test can see
// that a copy of a container asked for it.
inline constexpr int copiedIdOffset = 1000;

// A stateful allocator: equal to another when their ids are equal. Propagation says which of the
// propagate_on_container_* traits are true.
template <class T, class Propagation = PropagateNone>
class TrackingAllocator {
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::bool_constant<Propagation::copy>;
    using propagate_on_container_move_assignment = std::bool_constant<Propagation::move>;
    using propagate_on_container_swap = std::bool_constant<Propagation::swap>;
    using is_always_equal = std::false_type;

    TrackingAllocator(Ledger& ledger, int id) : ledger_(&ledger), id_(id) {}
    template <class U>
    TrackingAllocator(const TrackingAllocator<U, Propagation>& other)
        : ledger_(other.ledger()), id_(other.id()) {}

    T* allocate(std::size_t n) {
        T* block = std::allocator<T>().allocate(n);
        ledger_->allocated(block, n * sizeof(T), id_);
        return block;
    }
    void deallocate(T* block, std::size_t n) {
        ledger_->deallocated(block, id_);
        std::allocator<T>().deallocate(block, n);
    }
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        ledger_->constructed();
    }
    template <class U>
    void destroy(U* at) {
        at->~U();
        ledger_->destroyed();
    }
    TrackingAllocator select_on_container_copy_construction() const {
        return TrackingAllocator(*ledger_, id_ + copiedIdOffset);
    }

    Ledger* ledger() const { return ledger_; }
    int id() const { return id_; }

    template <class U>
    bool operator==(const TrackingAllocator<U, Propagation>& other) const {
        return id_ == other.id();
    }
    template <class U>
    bool operator!=(const TrackingAllocator<U, Propagation>& other) const {
        return id_ != other.id();
    }

private:
    Ledger* ledger_;
    int id_;
};

// A pointer that is a class, not a raw pointer: what an allocator for shared memory or a
// persistent heap hands out. It is a random-access iterator and a nullable pointer, converts as
// raw pointers do (implicitly where they do, by static_cast where only that works), and has
// pointer_to for std::pointer_traits.
template <class T>
class FancyPtr {
    template <class From, class To, class = void>
    struct castable : std::false_type {};
    template <class From, class To>
    struct castable<From, To, std::void_t<decltype(static_cast<To*>(std::declval<From*>()))>>
        : std::true_type {};

public:
    using element_type = T;
    using value_type = std::remove_cv_t<T>;
    using difference_type = std::ptrdiff_t;
    using reference = std::add_lvalue_reference_t<T>;
    using pointer = FancyPtr;
    using iterator_category = std::random_access_iterator_tag;
    template <class U>
    using rebind = FancyPtr<U>;

    FancyPtr() = default;
    FancyPtr(std::nullptr_t) {}
    explicit FancyPtr(T* raw) : raw_(raw) {}
    template <class U, std::enable_if_t<std::is_convertible_v<U*, T*>, int> = 0>
    FancyPtr(const FancyPtr<U>& other) : raw_(other.get()) {}
    template <class U,
              std::enable_if_t<!std::is_convertible_v<U*, T*> && castable<U, T>::value, int> = 0>
    explicit FancyPtr(const FancyPtr<U>& other) : raw_(static_cast<T*>(other.get())) {}

    template <class U = T, std::enable_if_t<!std::is_void_v<U>, int> = 0>
    static FancyPtr pointer_to(U& r) {
        return FancyPtr(std::addressof(r));
    }

    T* get() const { return raw_; }
    reference operator*() const { return *raw_; }
    T* operator->() const { return raw_; }
    reference operator[](difference_type n) const { return raw_[n]; }
    explicit operator bool() const { return raw_ != nullptr; }

    FancyPtr& operator++() { return ++raw_, *this; }
    FancyPtr operator++(int) { return FancyPtr(raw_++); }
    FancyPtr& operator--() { return --raw_, *this; }
    FancyPtr operator--(int) { return FancyPtr(raw_--); }
    FancyPtr& operator+=(difference_type n) { return raw_ += n, *this; }
    FancyPtr& operator-=(difference_type n) { return raw_ -= n, *this; }
    friend FancyPtr operator+(FancyPtr p, difference_type n) { return p += n; }
    friend FancyPtr operator+(difference_type n, FancyPtr p) { return p += n; }
    friend FancyPtr operator-(FancyPtr p, difference_type n) { return p -= n; }
    friend difference_type operator-(FancyPtr a, FancyPtr b) { return a.raw_ - b.raw_; }

    template <class U>
    bool operator==(const FancyPtr<U>& other) const {
        return raw_ == other.get();
    }
    template <class U>
    bool operator!=(const FancyPtr<U>& other) const {
        return raw_ != other.get();
    }
    template <class U>
    bool operator<(const FancyPtr<U>& other) const {
        return raw_ < other.get();
    }
    template <class U>
    bool operator>(const FancyPtr<U>& other) const {
        return raw_ > other.get();
    }
    template <class U>
    bool operator<=(const FancyPtr<U>& other) const {
        return raw_ <= other.get();
    }
    template <class U>
    bool operator>=(const FancyPtr<U>& other) const {
        return raw_ >= other.get();
    }
    friend bool operator==(FancyPtr p, std::nullptr_t) { return !p.raw_; }
    friend bool operator==(std::nullptr_t, FancyPtr p) { return !p.raw_; }
    friend bool operator!=(FancyPtr p, std::nullptr_t) { return p.raw_ != nullptr; }
    friend bool operator!=(std::nullptr_t, FancyPtr p) { return p.raw_ != nullptr; }

private:
    T* raw_ = nullptr;
};

// An allocator whose pointer types are FancyPtr, keeping the same books as TrackingAllocator.
template <class T>
class FancyAllocator {
public:
    using value_type = T;
    using pointer = FancyPtr<T>;
    using const_pointer = FancyPtr<const T>;
    using void_pointer = FancyPtr<void>;
    using const_void_pointer = FancyPtr<const void>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;

    FancyAllocator(Ledger& ledger, int id) : ledger_(&ledger), id_(id) {}
    template <class U>
    FancyAllocator(const FancyAllocator<U>& other) : ledger_(other.ledger()), id_(other.id()) {}

    pointer allocate(std::size_t n) {
        T* block = std::allocator<T>().allocate(n);
        ledger_->allocated(block, n * sizeof(T), id_);
        return pointer(block);
    }
    void deallocate(pointer block, std::size_t n) {
        ledger_->deallocated(block.get(), id_);
        std::allocator<T>().deallocate(block.get(), n);
    }

    Ledger* ledger() const { return ledger_; }
    int id() const { return id_; }
    template <class U>
    bool operator==(const FancyAllocator<U>& other) const {
        return id_ == other.id();
    }
    template <class U>
    bool operator!=(const FancyAllocator<U>& other) const {
        return id_ != other.id();
    }

private:
    Ledger* ledger_;
    int id_;
};

}  // namespace conformance

#endif
