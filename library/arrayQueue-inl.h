/*
 * Carries out the queue's operations as single calls on its ring-buffer list, entering at the tail
 * and leaving at the head.
 */
#ifndef TWINSCAN_LIBRARY_ARRAYQUEUE_INL_H
#define TWINSCAN_LIBRARY_ARRAYQUEUE_INL_H

#include <utility>

#include "arrayQueue.h"

namespace twinscan {

template <typename T>
ArrayQueue<T>::ArrayQueue() {}

template <typename T>
ArrayQueue<T>::~ArrayQueue() {}

template <typename T>
void ArrayQueue<T>::enqueue(T item) {
    // The parameter is already the queue's own copy, so it is moved onward.
    items.insertAtTail(std::move(item));
}

template <typename T>
T ArrayQueue<T>::dequeue() {
    return items.removeHead();
}

template <typename T>
int ArrayQueue<T>::getSize() {
    return items.getSize();
}

template <typename T>
bool ArrayQueue<T>::isEmpty() {
    return items.isEmpty();
}

template <typename T>
void ArrayQueue<T>::reserve(int count) {
    items.reserve(count);
}

template <typename T>
T ArrayQueue<T>::getFront() {
    // Copies the item, which stays queued; an empty queue throws std::runtime_error.
    return items.peekHead();
}

}  // namespace twinscan

#endif
