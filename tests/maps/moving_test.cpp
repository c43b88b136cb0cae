// Moving the list and the queue: the elements go along without a copy, the object moved from is
// empty and usable, and nothing is freed twice or lost (the sanitizer build checks both). The
// elements are texts too long to live inside the string object, so each is memory of its own.

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "containerTestSupport.h"

namespace {

static_assert(std::is_nothrow_move_constructible_v<CircularArrayList<std::string>>);
static_assert(std::is_nothrow_move_assignable_v<CircularArrayList<std::string>>);
static_assert(!std::is_copy_constructible_v<CircularArrayList<std::string>>);
static_assert(!std::is_copy_assignable_v<CircularArrayList<std::string>>);
static_assert(std::is_nothrow_move_constructible_v<ArrayQueue<std::string>>);
static_assert(std::is_nothrow_move_assignable_v<ArrayQueue<std::string>>);
static_assert(!std::is_copy_constructible_v<ArrayQueue<std::string>>);
static_assert(!std::is_copy_assignable_v<ArrayQueue<std::string>>);

std::string text(int i) {
    return "element " + std::to_string(i) + " of a text longer than a short-string buffer";
}

std::vector<std::string> texts(int from, int to) {
    std::vector<std::string> all;
    for (int i = from; i < to; ++i) all.push_back(text(i));
    return all;
}

// 25 texts, 0 to 24, in order, after growth twice and with the head wrapped around to the end of
// the slots: texts 0 to 4 went in at the head.
CircularArrayList<std::string> grownAndWrappedList() {
    CircularArrayList<std::string> list;
    for (int i = 5; i < 25; ++i) list.insertAtTail(text(i));
    for (int i = 4; i >= 0; --i) list.insertAtHead(text(i));
    return list;
}

// A list moved from behaves as a new one: empty, every read fails with its message, and it takes
// and gives back any number of elements.
void expectEmptyAndUsable(CircularArrayList<std::string>& list) {
    EXPECT_EQ(list.getSize(), 0);
    EXPECT_TRUE(list.isEmpty());
    expectEveryReadOfAnEmptyListFails(list);
    for (int i = 101; i < 130; ++i) list.insertAtTail(text(i));
    list.insertAtHead(text(100));
    EXPECT_EQ(contentsOf(list), texts(100, 130));
    EXPECT_EQ(list.removeTail(), text(129));
    EXPECT_EQ(list.removeHead(), text(100));
    EXPECT_EQ(list.getSize(), 28);
}

void expectEmptyAndUsable(ArrayQueue<std::string>& queue) {
    EXPECT_EQ(queue.getSize(), 0);
    EXPECT_TRUE(queue.isEmpty());
    expectEveryReadOfAnEmptyQueueFails(queue);
    for (int i = 100; i < 125; ++i) queue.enqueue(text(i));
    EXPECT_EQ(queue.getFront(), text(100));
    EXPECT_EQ(dequeueAll(queue), texts(100, 125));
}

}  // namespace

TEST(MovingCircularArrayList, ConstructionTakesTheElementsInOrderAndEmptiesTheSource) {
    CircularArrayList<std::string> source = grownAndWrappedList();
    CircularArrayList<std::string> moved(std::move(source));
    EXPECT_EQ(contentsOf(moved), texts(0, 25));
    EXPECT_EQ(moved.peekHead(), text(0));
    EXPECT_EQ(moved.peekTail(), text(24));
    expectEmptyAndUsable(source);
    // The moved list goes on from where the source was: its ends still work both ways.
    moved.insertAtHead(text(-1));
    moved.insertAtTail(text(25));
    EXPECT_EQ(contentsOf(moved), texts(-1, 26));
}

TEST(MovingCircularArrayList, AssignmentFreesTheTargetsElementsAndTakesTheSources) {
    struct Case {
        const char* name;
        int targetSize;  // elements in the target before the assignment
    };
    for (Case c : {Case{"empty target", 0}, Case{"full target", 10}, Case{"grown target", 33}}) {
        SCOPED_TRACE(c.name);
        CircularArrayList<std::string> target;
        for (int i = 0; i < c.targetSize; ++i) target.insertAtHead(text(1000 + i));
        CircularArrayList<std::string> source = grownAndWrappedList();
        target = std::move(source);
        EXPECT_EQ(contentsOf(target), texts(0, 25));
        expectEmptyAndUsable(source);
    }
}

TEST(MovingCircularArrayList, ListsMovedFromCanBeMovedAndAssignedAgain) {
    CircularArrayList<std::string> first = grownAndWrappedList();
    CircularArrayList<std::string> second(std::move(first));
    CircularArrayList<std::string> third(std::move(first));  // a list without slots
    expectEmptyAndUsable(third);
    first = std::move(second);  // into a list without slots
    EXPECT_EQ(contentsOf(first), texts(0, 25));
    second = std::move(third);
    EXPECT_EQ(contentsOf(second), texts(101, 129));
    expectEmptyAndUsable(third);
}

TEST(MovingCircularArrayList, AssignmentToItselfKeepsTheElements) {
    CircularArrayList<std::string> list = grownAndWrappedList();
    CircularArrayList<std::string>& same = list;
    list = std::move(same);
    EXPECT_EQ(contentsOf(list), texts(0, 25));
}

TEST(MovingArrayQueue, ConstructionAndAssignmentKeepTheOrderAndEmptyTheSource) {
    ArrayQueue<std::string> source;
    for (int i = 0; i < 25; ++i) source.enqueue(text(i));
    for (int i = 0; i < 5; ++i) source.dequeue();  // the front is no longer in slot 0
    ArrayQueue<std::string> moved(std::move(source));
    expectEmptyAndUsable(source);
    ArrayQueue<std::string> target;
    for (int i = 0; i < 12; ++i) target.enqueue(text(1000 + i));
    target = std::move(moved);
    expectEmptyAndUsable(moved);
    EXPECT_EQ(target.getSize(), 20);
    EXPECT_EQ(dequeueAll(target), texts(5, 25));
}

namespace {

ArrayQueue<std::string> queueOf(int from, int to) {
    ArrayQueue<std::string> queue;
    for (int i = from; i < to; ++i) queue.enqueue(text(i));
    return queue;
}

}  // namespace

TEST(MovingArrayQueue, QueuesReturnedByNameAndKeptInAGrowingVector) {
    std::vector<ArrayQueue<std::string>> queues;
    for (int q = 0; q < 40; ++q) queues.push_back(queueOf(100 * q, 100 * q + q));
    for (int q = 0; q < 40; ++q) {
        SCOPED_TRACE(q);
        EXPECT_EQ(dequeueAll(queues[q]), texts(100 * q, 100 * q + q));
    }
}
