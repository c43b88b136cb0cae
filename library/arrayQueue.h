#ifndef TWINSCAN_LIBRARY_ARRAYQUEUE_H
#define TWINSCAN_LIBRARY_ARRAYQUEUE_H

#include "circularArrayList.h"
#include "queue.h"

namespace twinscan {

// A queue over a ring-buffer list: the front at the list's head, the back at its tail. Capacity,
// growth and errors are the list's own, so a queue emptied as fast as it is filled never grows.
// Moving a queue moves its list, and leaves the queue moved from empty and usable; copying is not
// offered.
template <typename T>
class ArrayQueue : public Queue<T> {
public:
    ArrayQueue();
    ~ArrayQueue() override;
    ArrayQueue(const ArrayQueue&) = delete;
    ArrayQueue& operator=(const ArrayQueue&) = delete;
    ArrayQueue(ArrayQueue&&) noexcept = default;
    ArrayQueue& operator=(ArrayQueue&&) noexcept = default;

    void enqueue(T item) override;
    T dequeue() override;
    int getSize() override;
    bool isEmpty() override;
    T getFront() override;
    // Room for `count` items in all, as the list's reserve gives it.
    void reserve(int count);

private:
    CircularArrayList<T> items;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::ArrayQueue;
#endif

#include "arrayQueue-inl.h"

#endif
