// Reserving room in a list or a queue: insertions up to the count reserved allocate nothing, the
// capacity is the one that insertions alone would reach, and a reserve that fails changes nothing.

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <utility>

#include "failureInjection.h"
#include "library/arrayQueue.h"
#include "library/circularArrayList.h"

namespace {

// How many ints can be added to `list` before it has to grow, found by a heap that fails at once:
// every insertion that fits succeeds, and the first that needs room throws and changes nothing.
int roomLeftIn(CircularArrayList<int>& list) {
    int added = 0;
    failureInjection::RefusingHeap heapFails;
    for (;;) {
        int sizeBefore = list.getSize();
        try {
            list.insertAtTail(added);
        } catch (const std::bad_alloc&) {
            EXPECT_EQ(list.getSize(), sizeBefore);
            break;
        }
        ++added;
    }
    for (int i = 0; i < added; ++i) list.removeTail();
    return added;
}

struct ReserveCase {
    int present;   // elements in the list before the reserve
    int reserved;  // the count asked for
    int capacity;  // the capacity after it: the first of 10, 20, 40, ... that holds it
};

TEST(Reserve, GivesTheCapacityThatInsertionsAloneWouldReach) {
    const ReserveCase cases[] = {
        {0, 0, 10},  {0, 1, 10},   {0, 10, 10},  {0, 11, 20},     {0, 25, 40},
        {5, 41, 80}, {15, 15, 20}, {15, 12, 20}, {3, 1000, 1280}, {30, 640, 640},
    };
    for (const ReserveCase& c : cases) {
        CircularArrayList<int> list;
        for (int i = 0; i < c.present; ++i) list.insertAtTail(i);
        list.reserve(c.reserved);
        EXPECT_EQ(list.getSize(), c.present);
        for (int i = 0; i < c.present; ++i) EXPECT_EQ(list.get(i), i);
        EXPECT_EQ(roomLeftIn(list), c.capacity - c.present)
            << c.present << " present, " << c.reserved << " reserved";
    }
}

// A list whose head has wrapped round its array keeps its order through the move to new slots.
TEST(Reserve, KeepsTheOrderOfAWrappedList) {
    CircularArrayList<std::string> list;
    for (int i = 0; i < 8; ++i) list.insertAtTail("t" + std::to_string(i));
    for (int i = 0; i < 6; ++i) list.removeHead();
    for (int i = 8; i < 14; ++i) list.insertAtTail("t" + std::to_string(i));
    list.insertAtHead("t5");
    list.reserve(500);
    ASSERT_EQ(list.getSize(), 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(list.get(i), "t" + std::to_string(i + 5));
}

TEST(Reserve, AFailedReserveLeavesTheListAsItWas) {
    CircularArrayList<int> list;
    for (int i = 0; i < 12; ++i) list.insertAtTail(i);
    {
        failureInjection::RefusingHeap heapFails;
        EXPECT_THROW(list.reserve(100), std::bad_alloc);
    }
    EXPECT_THROW(list.reserve(1 << 30 | 1), std::bad_alloc);  // beyond the largest capacity
    ASSERT_EQ(list.getSize(), 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(list.get(i), i);
    EXPECT_EQ(roomLeftIn(list), 20 - 12);
}

// A queue reserves through its list, and a queue moved from can reserve again.
TEST(Reserve, AQueueFilledToItsReserveAllocatesNothing) {
    ArrayQueue<int> queue;
    queue.reserve(300);
    {
        failureInjection::RefusingHeap heapFails;
        for (int i = 0; i < 300; ++i) queue.enqueue(i);
    }
    for (int i = 0; i < 300; ++i) EXPECT_EQ(queue.dequeue(), i);
    ArrayQueue<int> moved(std::move(queue));
    queue.reserve(15);
    {
        failureInjection::RefusingHeap heapFails;
        for (int i = 0; i < 20; ++i) queue.enqueue(i);
    }
    EXPECT_EQ(queue.getSize(), 20);
}

}  // namespace
