#ifndef TWINSCAN_LIBRARY_LIST_H
#define TWINSCAN_LIBRARY_LIST_H

namespace twinscan {

// A double-ended sequence with indexed read access. Elements are copied in and copied out.
template <typename T>
class List {
public:
    virtual ~List() {}

    virtual int getSize() = 0;
    virtual bool isEmpty() = 0;
    virtual T peekHead() = 0;
    virtual T peekTail() = 0;
    virtual T get(int i) = 0;
    virtual void insertAtHead(T value) = 0;
    virtual void insertAtTail(T value) = 0;
    virtual T removeHead() = 0;
    virtual T removeTail() = 0;
};

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::List;
#endif

#endif
