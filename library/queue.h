#ifndef TWINSCAN_LIBRARY_QUEUE_H
#define TWINSCAN_LIBRARY_QUEUE_H

namespace twinscan {

// A first-in, first-out queue. Elements are copied in and copied out.
template <typename T>
class Queue {
public:
    virtual ~Queue() {}

    virtual void enqueue(T item) = 0;
    virtual T dequeue() = 0;
    virtual int getSize() = 0;
    virtual bool isEmpty() = 0;
    virtual T getFront() = 0;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::Queue;
#endif

#endif
