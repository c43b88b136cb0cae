#ifndef CONTAINERTESTSUPPORT_H
#define CONTAINERTESTSUPPORT_H

// What the container tests share: a view of a list's private slots, the elements of a list or a
// queue in order, and the errors that every read of an empty list or queue gives.

#include <vector>

#include "library/arrayQueue.h"
#include "library/circularArrayList.h"
#include "treeTestSupport.h"

// Shows the private slots and capacity of a list, so the tests can see where elements live. (In the
// library's namespace, where the list names it as its friend.)
namespace twinscan {
template <typename T>
class CircularArrayListInspector {
public:
    explicit CircularArrayListInspector(CircularArrayList<T>& list) : list(list) {}
    int capacity() const { return list.capacity; }
    int headPos() const { return list.headPos; }
    const T& slot(int i) const { return list.values[i]; }

private:
    CircularArrayList<T>& list;
};
}  // namespace twinscan
using twinscan::CircularArrayListInspector;

template <typename T>
std::vector<T> contentsOf(CircularArrayList<T>& list) {
    std::vector<T> all;
    for (int i = 0; i < list.getSize(); ++i) all.push_back(list.get(i));
    return all;
}

template <typename T>
std::vector<T> dequeueAll(ArrayQueue<T>& queue) {
    std::vector<T> all;
    while (!queue.isEmpty()) all.push_back(queue.dequeue());
    return all;
}

template <typename T>
void expectEveryReadOfAnEmptyListFails(CircularArrayList<T>& list) {
    expectError([&] { list.peekHead(); }, "Attempted to peekHead on an empty list.");
    expectError([&] { list.peekTail(); }, "Attempted to peekTail on an empty list.");
    expectError([&] { list.removeHead(); }, "Attempted to removeHead on an empty list.");
    expectError([&] { list.removeTail(); }, "Attempted to removeTail on an empty list.");
    expectError([&] { list.get(0); }, "Attempted to get out of bounds.");
}

// A queue's errors are its list's.
template <typename T>
void expectEveryReadOfAnEmptyQueueFails(ArrayQueue<T>& queue) {
    expectError([&] { queue.dequeue(); }, "Attempted to removeHead on an empty list.");
    expectError([&] { queue.getFront(); }, "Attempted to peekHead on an empty list.");
}

#endif
