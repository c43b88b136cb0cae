// The ring-buffer list and the queue over it: slots, growth, wrap-around, copies, errors.

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "containerTestSupport.h"
#include "models/randomBytes.h"
#include "models/scenarios.h"

// The size is read again after the failing calls because a removal that counted down before
// checking for emptiness would leave -1. The starting capacity of 10 matters beyond this test: the
// slot numbers and growth points in the tests below are worked out from it.
TEST(CircularArrayList, NewListIsEmptyAndEveryReadFails) {
    CircularArrayList<int> list;
    EXPECT_EQ(list.getSize(), 0);
    EXPECT_TRUE(list.isEmpty());
    expectEveryReadOfAnEmptyListFails(list);
    EXPECT_EQ(list.getSize(), 0);
    EXPECT_EQ(CircularArrayListInspector<int>(list).capacity(), 10);
}

// The head starts in slot 0, so the slot before it wraps to 9, the last of 10. The tail insertion
// then lands in slot (9 + 1) % 10 = 0, physically before the head though second in order.
TEST(CircularArrayList, HeadInsertionTakesTheSlotBeforeTheHead) {
    CircularArrayList<std::string> list;
    CircularArrayListInspector<std::string> inside(list);
    list.insertAtHead("a");
    EXPECT_EQ(inside.headPos(), 9);
    EXPECT_EQ(inside.slot(9), "a");
    list.insertAtTail("b");
    EXPECT_EQ(inside.slot(0), "b");
    EXPECT_EQ(list.get(0), "a");
    EXPECT_EQ(list.get(1), "b");
    EXPECT_EQ(list.peekHead(), "a");
    EXPECT_EQ(list.peekTail(), "b");
}

TEST(CircularArrayList, GetChecksBothBounds) {
    CircularArrayList<int> list;
    for (int i = 0; i < 5; ++i) list.insertAtTail(i * 10);
    expectError([&] { list.get(-1); }, "Attempted to get out of bounds.");
    // Index 5 has a slot, as the capacity is 10, but no element: the upper bound is the size.
    expectError([&] { list.get(5); }, "Attempted to get out of bounds.");
    EXPECT_EQ(list.get(4), 40);
    EXPECT_EQ(list.getSize(), 5);
}

TEST(CircularArrayList, RemovalsReturnTheEndsTheyRemove) {
    CircularArrayList<int> list;
    for (int i = 1; i <= 3; ++i) list.insertAtTail(i);
    EXPECT_EQ(list.removeTail(), 3);
    EXPECT_EQ(list.removeHead(), 1);
    EXPECT_EQ(list.getSize(), 1);
    EXPECT_EQ(list.peekHead(), 2);
    EXPECT_EQ(list.peekTail(), 2);
}

TEST(CircularArrayList, GrowsByDoublingWhenFullAndKeepsOrder) {
    CircularArrayList<int> list;
    CircularArrayListInspector<int> inside(list);
    for (int i = 0; i < 10; ++i) list.insertAtTail(i);
    EXPECT_EQ(inside.capacity(), 10);
    list.insertAtTail(10);
    EXPECT_EQ(inside.capacity(), 20);
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(list.get(i), i);
    // Ten more elements make 21, one more than 20 slots hold, so the last of them causes the
    // second doubling.
    for (int i = 11; i < 21; ++i) list.insertAtTail(i);
    EXPECT_EQ(inside.capacity(), 40);
    while (!list.isEmpty()) list.removeHead();
    EXPECT_EQ(inside.capacity(), 40) << "a list never shrinks";
}

TEST(CircularArrayList, GrowthFromAWrappedHeadPutsTheHeadInSlotZero) {
    CircularArrayList<int> list;
    CircularArrayListInspector<int> inside(list);
    // The first insertion, 9, goes to slot 9 and the last, 0, to slot 0, so removing the tail
    // frees exactly the slot that the next head insertion needs.
    for (int i = 9; i >= 0; --i) list.insertAtHead(i);  // head ends in slot 0 after wrapping
    list.removeTail();
    list.insertAtHead(-1);  // head now in slot 9, list full
    EXPECT_EQ(inside.headPos(), 9);
    list.insertAtTail(9);  // grows
    EXPECT_EQ(inside.capacity(), 20);
    EXPECT_EQ(inside.headPos(), 0);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(list.get(i), i - 1);
    // A growth triggered by a head insertion leaves the new head in the last slot.
    CircularArrayList<int> other;
    CircularArrayListInspector<int> otherInside(other);
    for (int i = 0; i < 10; ++i) other.insertAtTail(i);
    // The growth moves the ten elements to slots 0 to 9 of 20, and the slot before slot 0 is then
    // 19.
    other.insertAtHead(-1);
    EXPECT_EQ(otherInside.headPos(), 19);
    EXPECT_EQ(other.peekHead(), -1);
    EXPECT_EQ(other.peekTail(), 9);
}

TEST(CircularArrayList, RemovingAtOneEndAndInsertingAtTheOtherWrapsWithoutGrowing) {
    CircularArrayList<int> list;
    CircularArrayListInspector<int> inside(list);
    for (int i = 0; i < 10; ++i) list.insertAtTail(i);
    for (int i = 10; i < 1000; ++i) {
        // Removing first keeps the list at nine elements when the next one arrives. In the other
        // order the full list would double to 20. The 990 rounds take the head 99 times round the
        // ten slots.
        EXPECT_EQ(list.removeHead(), i - 10);
        list.insertAtTail(i);
        ASSERT_EQ(list.getSize(), 10);
    }
    EXPECT_EQ(inside.capacity(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list.get(i), 990 + i);
}

// Changing the caller's string after the insertion, or the string that get returned, must not
// reach the stored element.
TEST(CircularArrayList, ReadsAreCopies) {
    CircularArrayList<std::string> list;
    std::string word = "alpha";
    list.insertAtTail(word);
    word[0] = 'A';
    std::string read = list.get(0);
    read += "!";
    EXPECT_EQ(list.peekHead(), "alpha");
}

TEST(CircularArrayList, ListOfPointersLeavesThePointeesAlone) {
    auto owned = std::make_unique<int>(7);
    {
        auto* list = new CircularArrayList<int*>();
        for (int i = 0; i < 25; ++i) list->insertAtTail(owned.get());
        // Deleting through the base type needs a virtual destructor in List. The 25 entries, which
        // outgrow 10 and then 20 slots, all point to one int that `owned` frees, so a list that
        // deleted its pointees would free it repeatedly.
        delete static_cast<List<int*>*>(list);
    }
    EXPECT_EQ(*owned, 7);
}

// Random mixed use of a list and a queue against std::deque, errors included.
TEST(CircularArrayList, MatchesADequeUnderRandomUse) {
    for (unsigned seed : {1u, 2u, 3u}) {
        std::vector<uint8_t> bytes = randomBytes(seed, 2 * 20000);
        EXPECT_EQ(scenarios::runContainers(bytes.data(), bytes.size()), "") << "seed " << seed;
    }
}

// Capacities run 10, 20, 40, ...: the largest at most 2^30 is 10 * 2^26, and the doubling after it
// would pass 2^30 slots, so it must fail cleanly (and without overflowing an int).
TEST(CircularArrayList, GrowthPastTwoToTheThirtySlotsFailsAndKeepsTheList) {
    // One-byte elements keep the largest array at 671,088,640 bytes.
    auto list = std::make_unique<CircularArrayList<char>>();
    CircularArrayListInspector<char> inside(*list);
    const int largest = 10 << 26;
    list->insertAtHead('h');
    for (int i = 1; i < largest; ++i) list->insertAtTail('x');
    // Swapping the last 'x' for 't' gives both ends values of their own, so a failed insertion
    // that shifted either end would show.
    list->removeTail();
    list->insertAtTail('t');
    ASSERT_EQ(inside.capacity(), largest);
    EXPECT_THROW(list->insertAtTail('y'), std::bad_alloc);
    EXPECT_THROW(list->insertAtHead('y'), std::bad_alloc);
    EXPECT_EQ(list->getSize(), largest);
    EXPECT_EQ(inside.capacity(), largest);
    EXPECT_EQ(list->peekHead(), 'h');
    EXPECT_EQ(list->peekTail(), 't');
    EXPECT_EQ(list->removeHead(), 'h');
    // The tail wraps into the slot that the removed head left.
    list->insertAtTail('z');  // room again, no growth
    EXPECT_EQ(list->peekTail(), 'z');
}

TEST(ArrayQueue, NewQueueIsEmptyAndReadsFailWithTheListTexts) {
    ArrayQueue<int> queue;
    EXPECT_EQ(queue.getSize(), 0);
    EXPECT_TRUE(queue.isEmpty());
    expectEveryReadOfAnEmptyQueueFails(queue);
}

TEST(ArrayQueue, FirstInFirstOut) {
    ArrayQueue<int> queue;
    for (int i = 1; i <= 3; ++i) queue.enqueue(i);
    // Reading the front twice shows that getFront removes nothing.
    EXPECT_EQ(queue.getFront(), 1);
    EXPECT_EQ(queue.getFront(), 1);
    EXPECT_EQ(queue.getSize(), 3);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(queue.dequeue(), i);
    EXPECT_TRUE(queue.isEmpty());

    // The queue is used and deleted through its base type, with enough strings to make its list
    // grow twice.
    Queue<std::string>* texts = new ArrayQueue<std::string>();
    for (int i = 0; i < 25; ++i) texts->enqueue(std::to_string(i));
    for (int i = 0; i < 25; ++i) EXPECT_EQ(texts->dequeue(), std::to_string(i));
    delete texts;
}
