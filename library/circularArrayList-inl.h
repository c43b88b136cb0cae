#ifndef TWINSCAN_LIBRARY_CIRCULARARRAYLIST_INL_H
#define TWINSCAN_LIBRARY_CIRCULARARRAYLIST_INL_H

#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "circularArrayList.h"

namespace twinscan {

template <typename T>
CircularArrayList<T>::CircularArrayList()
    : headPos(0), size(0), capacity(initialCapacity), values(new T[initialCapacity]) {}

template <typename T>
CircularArrayList<T>::~CircularArrayList() {
    delete[] values;
}

template <typename T>
CircularArrayList<T>::CircularArrayList(CircularArrayList&& other) noexcept
    : headPos(0), size(0), capacity(0), values(nullptr) {
    takeSlotsOf(other);
}

template <typename T>
CircularArrayList<T>& CircularArrayList<T>::operator=(CircularArrayList&& other) noexcept {
    if (this != &other) {
        delete[] values;
        takeSlotsOf(other);
    }
    return *this;
}

// Takes the slots of `other`, whose own are already freed or handed over, and leaves it empty
// with none: its capacity of 0 makes the next insertion allocate.
template <typename T>
void CircularArrayList<T>::takeSlotsOf(CircularArrayList& other) noexcept {
    headPos = other.headPos;
    size = other.size;
    capacity = other.capacity;
    values = other.values;
    other.headPos = 0;
    other.size = 0;
    other.capacity = 0;
    other.values = nullptr;
}

template <typename T>
int CircularArrayList<T>::getSize() {
    return size;
}

template <typename T>
bool CircularArrayList<T>::isEmpty() {
    return size == 0;
}

template <typename T>
T CircularArrayList<T>::peekHead() {
    if (this->isEmpty()) throw std::runtime_error("Attempted to peekHead on an empty list.");
    return values[headPos];
}

template <typename T>
T CircularArrayList<T>::peekTail() {
    if (this->isEmpty()) throw std::runtime_error("Attempted to peekTail on an empty list.");
    return values[slotOf(size - 1)];
}

template <typename T>
T CircularArrayList<T>::get(int i) {
    if (i < 0 || i >= size) throw std::runtime_error("Attempted to get out of bounds.");
    return values[slotOf(i)];
}

template <typename T>
void CircularArrayList<T>::insertAtHead(T value) {
    if (size == capacity) expandCapacity();
    int newHead = (headPos + capacity - 1) % capacity;
    values[newHead] = std::move(value);  // may throw: the list has not changed yet
    headPos = newHead;
    ++size;
}

template <typename T>
void CircularArrayList<T>::insertAtTail(T value) {
    if (size == capacity) expandCapacity();
    values[slotOf(size)] = std::move(value);  // may throw: the list has not changed yet
    ++size;
}

// A removed slot is never read again, so its element is handed out rather than copied where that
// cannot throw. The result is taken before the list changes: a failing copy leaves it intact.
template <typename T>
T CircularArrayList<T>::removeHead() {
    if (this->isEmpty()) throw std::runtime_error("Attempted to removeHead on an empty list.");
    T removed(std::move_if_noexcept(values[headPos]));
    headPos = (headPos + 1) % capacity;
    --size;
    return removed;
}

template <typename T>
T CircularArrayList<T>::removeTail() {
    if (this->isEmpty()) throw std::runtime_error("Attempted to removeTail on an empty list.");
    T removed(std::move_if_noexcept(values[slotOf(size - 1)]));
    --size;
    return removed;
}

template <typename T>
void CircularArrayList<T>::reserve(int count) {
    if (count <= capacity) return;
    int newCapacity = capacity == 0 ? initialCapacity : capacity;
    while (newCapacity < count) {
        if (newCapacity > largestCapacity / 2) throw std::bad_alloc();
        newCapacity *= 2;
    }
    moveToSlots(newCapacity);
}

// Called only on a full list: an array twice as large. A list without slots (moved from) gets
// the 10 of a new list.
template <typename T>
void CircularArrayList<T>::expandCapacity() {
    if (capacity > largestCapacity / 2) throw std::bad_alloc();
    moveToSlots(capacity == 0 ? initialCapacity : 2 * capacity);
}

// The elements are assigned to slots 0 to size - 1 of a new array of `newCapacity` slots, in list
// order: by a move where the move assignment cannot throw (the old array is freed right after), by
// a copy otherwise, so that an assignment failing halfway has taken nothing from the old slots.
// Everything that can fail (the allocation, an element's assignment) happens before the list is
// touched, so a failure leaves it as it was.
template <typename T>
void CircularArrayList<T>::moveToSlots(int newCapacity) {
    std::unique_ptr<T[]> newArray(new T[static_cast<std::size_t>(newCapacity)]);
    T* slots = newArray.get();
    for (int i = 0; i < size; ++i) {
        T& element = values[slotOf(i)];
        if constexpr (std::is_nothrow_move_assignable_v<T>)
            slots[i] = std::move(element);
        else
            slots[i] = element;
    }
    delete[] values;
    values = newArray.release();
    headPos = 0;
    capacity = newCapacity;
}

}  // namespace twinscan

#endif
