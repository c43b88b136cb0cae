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

template class twinscan::Pair<std::string, int>;
template class twinscan::Pair<OrderedKey, PlainValue>;

template class twinscan::CircularArrayList<int>;
template class twinscan::CircularArrayList<std::string>;
template class twinscan::CircularArrayList<Pair<std::string, BST<std::string, int>*>>;
template class twinscan::CircularArrayList<PlainValue>;
template class twinscan::ArrayQueue<Pair<std::string, int>>;
template class twinscan::ArrayQueue<Pair<int, char>>;
template class twinscan::ArrayQueue<PlainValue>;

template class twinscan::AVLTree<std::string, int>;
template class twinscan::AVLTree<int, int>;
template class twinscan::AVLTree<OrderedKey, PlainValue>;
template class twinscan::SplayTree<std::string, int>;
template class twinscan::SplayTree<int, char>;
template class twinscan::SplayTree<OrderedKey, PlainValue>;
template class twinscan::SPLAVL<std::string, int>;
template class twinscan::SPLAVL<int, int>;
template class twinscan::SPLAVL<OrderedKey, PlainValue>;
template class twinscan::BottomUpSplayTree<std::string, int>;
template class twinscan::BottomUpSplayTree<int, int>;
template class twinscan::BottomUpSplayTree<OrderedKey, PlainValue>;
template class twinscan::TopDownSplayTree<std::string, int>;
template class twinscan::TopDownSplayTree<int, int>;
template class twinscan::TopDownSplayTree<OrderedKey, PlainValue>;
template class twinscan::SemiSplayTree<std::string, int>;
template class twinscan::SemiSplayTree<int, int>;
template class twinscan::SemiSplayTree<OrderedKey, PlainValue>;
template class twinscan::IntermittentSplayTree<std::string, int>;
template class twinscan::IntermittentSplayTree<int, int>;
template class twinscan::IntermittentSplayTree<OrderedKey, PlainValue>;
template class twinscan::ConditionalSplayTree<std::string, int>;
template class twinscan::ConditionalSplayTree<int, int>;
template class twinscan::ConditionalSplayTree<OrderedKey, PlainValue>;
template class twinscan::RandomizedSplayTree<std::string, int>;
template class twinscan::RandomizedSplayTree<int, int>;
template class twinscan::RandomizedSplayTree<OrderedKey, PlainValue>;
