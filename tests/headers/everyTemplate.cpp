// Every class template of the library, instantiated whole, so that strict warnings inside member
// functions show (a template's body is only checked once it is instantiated): for the types the
// programs use, and for key and value types that have only what the README says they need.
//
// The headers are named as a user's project names them, under twinscan/, which a user's header of
// the same bare name cannot take the place of.

#include <string>

#include <twinscan/AVLTree.h>
#include <twinscan/BottomUpSplayTree.h>
#include <twinscan/ConditionalSplayTree.h>
#include <twinscan/IntermittentSplayTree.h>
#include <twinscan/RandomizedSplayTree.h>
#include <twinscan/SPLAVL.h>
#include <twinscan/SemiSplayTree.h>
#include <twinscan/SplayTree.h>
#include <twinscan/TopDownSplayTree.h>
#include <twinscan/library/arrayQueue.h>
#include <twinscan/library/circularArrayList.h>
#include <twinscan/pair.h>

// A key type with only < and >, default construction and copying: no ==, no hash, no printing.
class OrderedKey {
public:
    OrderedKey() = default;
    explicit OrderedKey(int r) : rank(r) {}
    friend bool operator<(const OrderedKey& a, const OrderedKey& b) { return a.rank < b.rank; }
    friend bool operator>(const OrderedKey& a, const OrderedKey& b) { return a.rank > b.rank; }

private:
    int rank = 0;
};

// A value type with only default construction and copying.
class PlainValue {
public:
    PlainValue() = default;
    explicit PlainValue(double w) : weight(w) {}
    double getWeight() const { return weight; }

private:
    double weight = 0;
};

template class Pair<std::string, int>;
template class Pair<OrderedKey, PlainValue>;

template class CircularArrayList<int>;
template class CircularArrayList<std::string>;
template class CircularArrayList<Pair<std::string, BST<std::string, int>*>>;
template class CircularArrayList<PlainValue>;
template class ArrayQueue<Pair<std::string, int>>;
template class ArrayQueue<Pair<int, char>>;
template class ArrayQueue<PlainValue>;

template class AVLTree<std::string, int>;
template class AVLTree<int, int>;
template class AVLTree<OrderedKey, PlainValue>;
template class SplayTree<std::string, int>;
template class SplayTree<int, char>;
template class SplayTree<OrderedKey, PlainValue>;
template class SPLAVL<std::string, int>;
template class SPLAVL<int, int>;
template class SPLAVL<OrderedKey, PlainValue>;
template class BottomUpSplayTree<std::string, int>;
template class BottomUpSplayTree<int, int>;
template class BottomUpSplayTree<OrderedKey, PlainValue>;
template class TopDownSplayTree<std::string, int>;
template class TopDownSplayTree<int, int>;
template class TopDownSplayTree<OrderedKey, PlainValue>;
template class SemiSplayTree<std::string, int>;
template class SemiSplayTree<int, int>;
template class SemiSplayTree<OrderedKey, PlainValue>;
template class IntermittentSplayTree<std::string, int>;
template class IntermittentSplayTree<int, int>;
template class IntermittentSplayTree<OrderedKey, PlainValue>;
template class ConditionalSplayTree<std::string, int>;
template class ConditionalSplayTree<int, int>;
template class ConditionalSplayTree<OrderedKey, PlainValue>;
template class RandomizedSplayTree<std::string, int>;
template class RandomizedSplayTree<int, int>;
template class RandomizedSplayTree<OrderedKey, PlainValue>;
