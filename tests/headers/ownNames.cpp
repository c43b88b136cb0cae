// A user's project with its own global Queue, Pair and List, which the library's names must not
// meet: with TWINSCAN_NO_GLOBAL_NAMES the library puts nothing in the global namespace, and its
// maps work through twinscan:: alone.

#include <string>

template <typename T>
class Queue {
public:
    T front;
};
struct Pair {
    int a, b;
};
template <typename T>
struct List {};

#include <twinscan/AVLTree.h>
#include <twinscan/SplayTree.h>
#include <twinscan/TopDownSplayTree.h>

int ownNamesStillWork() {
    Queue<int> mine{1};
    Pair pair{2, 3};
    twinscan::AVLTree<std::string, int> map;
    map.insert("one", mine.front + pair.a);
    twinscan::TopDownSplayTree<int, int> splay;
    splay.insert(1, 1);
    twinscan::Queue<twinscan::Pair<std::string, int>>* inOrder = map.getInOrder();
    int found = inOrder->dequeue().second;
    delete inOrder;
    return found + *splay.tryFind(1);
}
