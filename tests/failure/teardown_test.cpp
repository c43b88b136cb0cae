// Freeing allocates nothing. It runs when memory has run out (twinscan frees a run's documents
// before it reports that), and inside destructors, which cannot report a failure: a teardown that
// asked for memory then would end the program. So every allocation of the program is refused while
// the containers, the maps, their traversal queues and twinscan's document list are torn down; none
// may be asked for, none may fail, and nothing stays allocated.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "failureInjection.h"
#include "library/arrayQueue.h"
#include "library/circularArrayList.h"
#include "twinscan.h"

namespace {

using failureInjection::liveAllocations;
using failureInjection::refusedAllocations;
using failureInjection::RefusingHeap;

// A text long enough to live on the heap rather than inside the string.
std::string longText(int i) {
    return "a-phrase-too-long-for-a-short-string-" + std::to_string(i);
}

// Something to tear down: `build` makes it, with the heap working, and returns its teardown.
struct Subject {
    const char* name;
    std::function<std::function<void()>()> build;
};

template <typename Map>
Map* filledMap(int entries) {
    auto map = std::make_unique<Map>();
    for (int i = 0; i < entries; ++i) map->insert(longText(i * 7919 % entries), i);
    return map.release();
}

// A list of 23 long strings whose head has wrapped round to the last slots of its 40.
CircularArrayList<std::string>* wrappedList() {
    auto list = std::make_unique<CircularArrayList<std::string>>();
    for (int i = 0; i < 30; ++i) list->insertAtTail(longText(i));
    for (int i = 0; i < 15; ++i) list->removeHead();
    for (int i = 0; i < 8; ++i) list->insertAtHead(longText(100 + i));
    return list.release();
}

// A document list as loading leaves it: long names, and maps of every kind with long phrases.
List<Document>* documents() {
    OwnedDocuments<PhraseMap> docs(new CircularArrayList<Document>());
    for (int d = 0; d < 12; ++d) {
        std::unique_ptr<PhraseMap> map(newPhraseMap(d % 3, 40, 51));
        for (int i = 0; i < 50; ++i) map->insert(longText(i * 31 % 50), i);
        docs->insertAtTail(
            Document("documents/a-name-of-some-length-" + std::to_string(d), map.get()));
        map.release();
    }
    docs->insertAtTail(Document("documents/one-whose-map-is-null", nullptr));
    return docs.release();
}

const Subject subjects[] = {
    {"a ring-buffer list of long strings", [] { return [list = wrappedList()] { delete list; }; }},
    {"a list moved from",
     [] {
         auto* list = wrappedList();
         auto* taken = new CircularArrayList<std::string>(std::move(*list));
         return [list, taken] {
             delete list;
             delete taken;
         };
     }},
    {"a queue of long strings",
     [] {
         auto* queue = new ArrayQueue<std::string>();
         for (int i = 0; i < 25; ++i) queue->enqueue(longText(i));
         queue->dequeue();
         return [queue] { delete queue; };
     }},
    {"an AVL tree",
     [] { return [map = filledMap<AVLTree<std::string, int>>(300)] { delete map; }; }},
    {"a splay tree",
     [] { return [map = filledMap<SplayTree<std::string, int>>(300)] { delete map; }; }},
    {"a hybrid map",
     [] { return [map = filledMap<SPLAVL<std::string, int>>(300)] { delete map; }; }},
    {"a splay tree that is a single path",
     [] {
         auto* map = new SplayTree<std::string, int>();
         for (int i = 0; i < 300; ++i) map->insert(longText(1000 + i), i);  // ascending
         return [map] { delete map; };
     }},
    {"a traversal queue",
     [] {
         std::unique_ptr<BST<std::string, int>> map(filledMap<AVLTree<std::string, int>>(100));
         Queue<Pair<std::string, int>>* inOrder = map->getInOrder();
         return [inOrder] { delete inOrder; };
     }},
    {"a document list, cleaned up and deleted",
     [] {
         return [docs = documents()] {
             cleanUp(docs);
             delete docs;
         };
     }},
    {"a document list freed by its owner",
     [] {
         auto* owner = new OwnedDocuments<PhraseMap>(documents());
         return [owner] {
             owner->reset();
             delete owner;
         };
     }},
};

TEST(Teardown, FreesEverythingWithoutAskingForMemory) {
    for (const Subject& subject : subjects) {
        SCOPED_TRACE(subject.name);
        long allocationsBefore = liveAllocations;
        std::function<void()> tearDown = subject.build();
        bool threw = false;
        long refused;
        {
            RefusingHeap heapFails;
            try {
                tearDown();
            } catch (...) {
                threw = true;
            }
            refused = refusedAllocations;
        }
        tearDown = nullptr;  // the teardown's own captures, freed with the heap working again
        EXPECT_FALSE(threw) << "the teardown failed for want of memory";
        EXPECT_EQ(refused, 0) << "allocations asked for while freeing";
        EXPECT_EQ(liveAllocations, allocationsBefore) << "something was not freed";
    }
}

}  // namespace
