// Every class template of the library, instantiated whole, so that strict warnings inside member
// functions show (a template's body is only checked once it is instantiated): for the types the
// programs use, and for key and value types that have only what the README says they need.
//
// The headers are named as a user's project names them, under twinscan/, which a user's header of
// the same bare name cannot take the place of.

#include <string>

#include <twinscan/library/arrayQueue.h>
#include <twinscan/library/circularArrayList.h>
#include <twinscan/pair.h>

// The maps, from the project's one list of them (which names them as a user does, <twinscan/...>).
#include "../../support/mapList.h"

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

// Every map of the list, for three pairs of types; and SplayTree for a small value too.
#define TWINSCAN_INSTANTIATE(Map, label)            \
    template class twinscan::Map<std::string, int>; \
    template class twinscan::Map<int, int>;         \
    template class twinscan::Map<OrderedKey, PlainValue>;
TWINSCAN_EVERY_MAP(TWINSCAN_INSTANTIATE)
#undef TWINSCAN_INSTANTIATE
template class twinscan::SplayTree<int, char>;
