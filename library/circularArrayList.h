#ifndef TWINSCAN_LIBRARY_CIRCULARARRAYLIST_H
#define TWINSCAN_LIBRARY_CIRCULARARRAYLIST_H

#include "list.h"

namespace twinscan {

// A growable ring buffer over one array. The element at position k (0 is the head) lives in slot
// (headPos + k) mod capacity. The capacity starts at 10 and only ever doubles, up to 2^30 slots;
// a list never shrinks. Slots outside the occupied range are never read.
// Moving a list hands its slots over without touching an element: the list moved from is left
// empty and usable, without slots until its next insertion gives it 10 again. Copying is not
// offered.
template <typename T>
class CircularArrayList : public List<T> {
public:
    CircularArrayList();
    ~CircularArrayList() override;
    CircularArrayList(const CircularArrayList&) = delete;
    CircularArrayList& operator=(const CircularArrayList&) = delete;
    CircularArrayList(CircularArrayList&& other) noexcept;
    CircularArrayList& operator=(CircularArrayList&& other) noexcept;

    int getSize() override;
    bool isEmpty() override;
    T peekHead() override;
    T peekTail() override;
    T get(int i) override;
    // Both insertions grow a full list first; if that fails (std::bad_alloc, also when the
    // capacity would pass 2^30 slots, or an element's assignment) the list is left exactly as it
    // was. If the new element's own assignment fails, the list keeps its elements, in slots that
    // may have grown.
    void insertAtHead(T value) override;
    void insertAtTail(T value) override;
    T removeHead() override;
    T removeTail() override;
    // Makes room for `count` elements in all, so that insertions up to that many grow nothing.
    // The capacity becomes the first of its doubling steps (10, 20, 40, ...) that holds `count`:
    // the one that insertions alone would reach, in one allocation instead of several. A failure
    // (std::bad_alloc, also beyond 2^30 slots) leaves the list as it was.
    void reserve(int count);

private:
    static constexpr int initialCapacity = 10;
    static constexpr int largestCapacity = 1 << 30;

    int headPos;
    int size;
    int capacity;
    T* values;

    int slotOf(int position) const { return (headPos + position) % capacity; }
    void expandCapacity();
    void moveToSlots(int newCapacity);
    void takeSlotsOf(CircularArrayList& other) noexcept;

    template <typename>
    friend class CircularArrayListInspector;  // lets tests see slots and capacity
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::CircularArrayList;
#endif

#include "circularArrayList-inl.h"

#endif
