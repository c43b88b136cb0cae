// A call on the ring-buffer list or the queue over it that fails leaves it as it was and leaks
// nothing; a call that succeeds does all of its work. The elements' copies and assignments and the
// allocator are made to fail at every step of every call in turn, on lists and queues with room
// left, full ones (whose insertions grow, with the head wrapped around), empty ones and ones moved
// from (without slots).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "containerTestSupport.h"
#include "failureInjection.h"

namespace {

using namespace failureInjection;

using FragileList = CircularArrayList<Fragile>;
using FragileQueue = ArrayQueue<Fragile>;

// A queue shows its elements only by giving them up: they are taken out and put back, which keeps
// their order and the queue's size and capacity.
std::vector<Fragile> queueContents(FragileQueue& queue) {
    std::vector<Fragile> all = dequeueAll(queue);
    for (const Fragile& element : all) queue.enqueue(element);
    return all;
}

// A container in a state worth failing in, made the same way each time.
template <typename Container>
struct Fixture {
    const char* name;
    std::function<std::unique_ptr<Container>()> make;
};

template <typename Container>
void PrintTo(const Fixture<Container>& fixture, std::ostream* out) {
    *out << fixture.name;
}

// 100 + i at position i. `atHead` of them go in at the head, so the head wraps to the last slots.
std::unique_ptr<FragileList> listOf(int count, int atHead) {
    auto list = std::make_unique<FragileList>();
    for (int i = atHead; i < count; ++i) list->insertAtTail(100 + i);
    for (int i = atHead - 1; i >= 0; --i) list->insertAtHead(100 + i);
    return list;
}

template <typename Container>
std::unique_ptr<Container> movedFrom(std::unique_ptr<Container> container) {
    Container taken(std::move(*container));
    return container;
}

const Fixture<FragileList> listFixtures[] = {
    {"Empty", [] { return std::make_unique<FragileList>(); }},
    {"WithRoom", [] { return listOf(7, 3); }},
    {"Full", [] { return listOf(10, 4); }},
    {"MovedFrom", [] { return movedFrom(listOf(5, 2)); }},
};

using ListOperation = Operation<FragileList>;

const ListOperation listOperations[] = {
    {"insertAtHead", noResult<FragileList>([](FragileList& l) { l.insertAtHead(1); })},
    {"insertAtTail", noResult<FragileList>([](FragileList& l) { l.insertAtTail(1); })},
    {"removeHead", [](FragileList& l) { return l.removeHead().n; }},
    {"removeTail", [](FragileList& l) { return l.removeTail().n; }},
    {"peekHead", [](FragileList& l) { return l.peekHead().n; }},
    {"peekTail", [](FragileList& l) { return l.peekTail().n; }},
    {"getFirst", [](FragileList& l) { return l.get(0).n; }},
    {"getInside", [](FragileList& l) { return l.get(4).n; }},
    {"moveOut", [](FragileList& l) { return FragileList(std::move(l)).getSize(); }},
    {"moveOntoAnother",
     [](FragileList& l) {
         FragileList target;
         target.insertAtTail(1);
         target = std::move(l);
         return target.getSize();
     }},
    {"moveAnotherOnto", noResult<FragileList>([](FragileList& l) {
         FragileList source;
         source.insertAtTail(1);
         l = std::move(source);
     })},
};

// 100 + i at position i, after `turns` elements went through the queue: the front is no longer
// in the first slot.
std::unique_ptr<FragileQueue> queueOf(int count, int turns) {
    auto queue = std::make_unique<FragileQueue>();
    for (int i = 0; i < turns; ++i) queue->enqueue(0);
    for (int i = 0; i < turns; ++i) queue->dequeue();
    for (int i = 0; i < count; ++i) queue->enqueue(100 + i);
    return queue;
}

const Fixture<FragileQueue> queueFixtures[] = {
    {"Empty", [] { return std::make_unique<FragileQueue>(); }},
    {"WithRoom", [] { return queueOf(7, 6); }},
    {"Full", [] { return queueOf(10, 4); }},
    {"MovedFrom", [] { return movedFrom(queueOf(5, 2)); }},
};

using QueueOperation = Operation<FragileQueue>;

const QueueOperation queueOperations[] = {
    {"enqueue", noResult<FragileQueue>([](FragileQueue& q) { q.enqueue(1); })},
    {"dequeue", [](FragileQueue& q) { return q.dequeue().n; }},
    {"getFront", [](FragileQueue& q) { return q.getFront().n; }},
    {"moveOut", [](FragileQueue& q) { return FragileQueue(std::move(q)).getSize(); }},
};

template <typename Container>
std::string caseName(
    const testing::TestParamInfo<std::tuple<Fixture<Container>, HazardCase>>& info) {
    return std::string(std::get<0>(info.param).name) + std::get<1>(info.param).name;
}

class ListFailures : public testing::TestWithParam<std::tuple<Fixture<FragileList>, HazardCase>> {};

TEST_P(ListFailures, AFailedCallLeavesTheListAsItWasAndLeaksNothing) {
    const auto& [fixture, hazard] = GetParam();
    for (const ListOperation& operation : listOperations) {
        SCOPED_TRACE(operation.name);
        // What a list shows is its elements in order. (Its slots may have grown when only the
        // new element's own assignment failed: that is not for a caller to see.)
        expectFailuresChangeNothing(operation, hazard.hazards, fixture.make, contentsOf<Fragile>);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryState, ListFailures,
                         testing::Combine(testing::ValuesIn(listFixtures),
                                          testing::ValuesIn(hazardCases)),
                         caseName<FragileList>);

class QueueFailures : public testing::TestWithParam<std::tuple<Fixture<FragileQueue>, HazardCase>> {
};

TEST_P(QueueFailures, AFailedCallLeavesTheQueueAsItWasAndLeaksNothing) {
    const auto& [fixture, hazard] = GetParam();
    for (const QueueOperation& operation : queueOperations) {
        SCOPED_TRACE(operation.name);
        expectFailuresChangeNothing(operation, hazard.hazards, fixture.make, queueContents);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryState, QueueFailures,
                         testing::Combine(testing::ValuesIn(queueFixtures),
                                          testing::ValuesIn(hazardCases)),
                         caseName<FragileQueue>);

}  // namespace
