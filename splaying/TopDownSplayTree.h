#ifndef TWINSCAN_SPLAYING_TOPDOWNSPLAYTREE_H
#define TWINSCAN_SPLAYING_TOPDOWNSPLAYTREE_H

#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "../BST.h"
#include "../detail/core/errorTexts.h"
#include "../detail/core/keyOrder.h"
#include "../detail/core/splayingMap.h"
#include "../detail/core/treeMap.h"
#include "../detail/rules/topDownSplaying.h"

namespace twinscan {

// One entry of a TopDownSplayTree: keys, values and links, no other field. Nodes never leave their
// map.
template <typename K, typename V, typename Compare = std::less<K>>
using TopDownSplayTreeNode =
    twinscan::detail::LinkNode<K, V, twinscan::detail::KeyOrder<K, Compare>>;

// Top-down splaying on every access (Sleator and Tarjan 1985, the simplified one-pass top-down
// splay, detail/rules/topDownSplaying.h): every operation but the reading ones begins by splaying its key
// top-down, which leaves at the root the key's node or, when the key is absent, the last node the
// walk reached. Then:
//  - insert: a new node for the key becomes the root, the old root and one of its subtrees on one
//    side of it, its other subtree on the other;
//  - contains, find, update: the answer is the root;
//  - remove: the root's two subtrees are joined by splaying the largest key of the left one to its
//    top (it then has no right child) and hanging the right one there (Sleator and Tarjan's
//    top-down deletion).
// getMin, getMax, getSize, getHeight and the traversals change nothing.
//
// Errors restructure, as the textbook's operations do: insert of a key present, and find, update
// or remove of a key absent (on a non-empty map), splay first and throw afterwards. Their error
// leaves every entry and value as it was, and the shape as that splay left it. A comparison, copy,
// assignment or allocation that throws leaves the map exactly as it was, its shape included:
//  - when the key's comparison cannot throw (noexcept: ints, texts, and any key type whose
//    compareKeys is declared so) and the value's copy and move assignment cannot either, the splay
//    is the published one-pass walk, which compares as it relinks; a new node is made before it
//    starts;
//  - otherwise a search first records the sides of the path, comparing and allocating before
//    anything changes, and reads or replaces the value; then the same walk relinks the path by
//    those sides, comparing nothing. Both give the same shapes.
// O(log n) amortized per access, as bottom-up splaying, with the same sequential access and
// working-set behaviour; a single call can be O(n). getHeight walks the whole tree, O(n): the walk
// reassembles two trees whose heights it would have to recompute node by node.
template <typename K, typename V, typename Compare = std::less<K>>
class TopDownSplayTree
    : public twinscan::detail::TreeMap<K, V, TopDownSplayTreeNode<K, V, Compare>,
                                       twinscan::detail::errorText::topDownSplayGetMax,
                                       twinscan::detail::errorText::topDownSplayGetMin> {
public:
    TopDownSplayTree() = default;
    // The moved-from map is empty and usable.
    TopDownSplayTree(TopDownSplayTree&& other) noexcept = default;
    TopDownSplayTree& operator=(TopDownSplayTree&& other) noexcept = default;

    int getHeight() override;
    void insert(K key, V value) override;
    void update(K key, V value) override;
    V find(K key) override;
    bool contains(K key) override;
    void remove(K key) override;

    // The key at the top: the one the last splay lifted there. Throws on an empty map.
    K getRootKey();

    // Whether this key and value type get the one-pass walk, which compares as it relinks.
    static constexpr bool splaysInOnePass =
        twinscan::detail::SearchKey<K, twinscan::detail::KeyOrder<K, Compare>>::neverThrows &&
        std::is_nothrow_copy_constructible_v<V> && std::is_nothrow_move_assignable_v<V>;

private:
    using Node = TopDownSplayTreeNode<K, V, Compare>;

    // The lookup of update, find and remove: the node holding `key`. On an empty map, or when the
    // key is absent, throws `absentText`, a non-empty map's splay done first. In one pass the node
    // comes back at the top; by the recorded path nothing has moved yet, so that the caller can
    // read or replace the value before the shape changes, and finishLookUp splays it afterwards.
    Node* lookUp(const K& key, const char* absentText);
    // The splay that lookUp leaves for later: along the recorded path; in one pass, nothing.
    void finishLookUp();
    // By the recorded path: splays along it and throws `text`, made before the walk.
    [[noreturn]] void splayAndThrow(const char* text);
    // The one-pass splay of `key` to the top of the non-empty tree; its order against the new top.
    int splayComparing(const K& key);
    // The splay by the sides of the search that the path recorded last; its order likewise.
    int splayAlongRecordedPath();
    // Hangs `added`, whose key lies on the side `order` of the root, above the root.
    void attachAboveRoot(Node* added, int order);
    // Removes the root, joining its subtrees.
    void removeRoot();

    // The hooks of the operations every map shares (treeMap.h): tryFind splays as contains does,
    // a miss included; insertOrAssign asks whether the key is present without restructuring, then
    // inserts or updates as those do (two descents: the one-pass splay cannot tell before it
    // relinks).
    void afterAccess(const Node*) override { splayAlongRecordedPath(); }
    void afterMiss() override {
        if (this->top() != nullptr) splayAlongRecordedPath();
    }
    bool insertOrAssignEntry(K&& key, V&& value) override;
};

template <typename K, typename V, typename Compare>
int TopDownSplayTree<K, V, Compare>::getHeight() {
    return twinscan::detail::measureHeight(this->top());
}

// By the recorded path, an error's exception is made before the walk, so that memory running out
// for its text changes nothing either. (In one pass the walk comes first; should the text then find
// no memory, std::bad_alloc comes instead of the error, with the map as the error leaves it.)

// One pass: the new node is made first (an allocation or copy that throws changes nothing), then
// the key is splayed by the node's own copy of it. By the recorded path: the search comes first,
// and the node is made only for a key absent, before the walk.
template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::insert(K key, V value) {
    using namespace twinscan::detail;
    if (this->top() == nullptr) {
        this->rootForChange() = this->nodes.create(std::move(key), std::move(value));
        twinscan::detail::countLinkWrites(1);
        ++this->size;
        return;
    }
    if constexpr (splaysInOnePass) {
        Node* added = this->nodes.create(std::move(key), std::move(value));
        int order = splayComparing(added->key);
        if (order == 0) {
            this->nodes.destroy(added);
            throw std::runtime_error(errorText::topDownSplayInsert);
        }
        attachAboveRoot(added, order);
    } else {
        if (locate(&this->rootForChange(), key, this->path) != nullptr)
            splayAndThrow(errorText::topDownSplayInsert);
        Node* added = this->nodes.create(std::move(key), std::move(value));
        attachAboveRoot(added, splayAlongRecordedPath());
    }
}

template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::update(K key, V value) {
    Node* found = lookUp(key, twinscan::detail::errorText::topDownSplayUpdate);
    found->value = std::move(value);
    finishLookUp();
}

// The copy is made once, into the result (one named result, returned by name), and by the recorded
// path before the splay, so that a copy that throws leaves the shape as it was.
template <typename K, typename V, typename Compare>
V TopDownSplayTree<K, V, Compare>::find(K key) {
    Node* found = lookUp(key, twinscan::detail::errorText::topDownSplayFind);
    V value = twinscan::detail::copyOfValue(found->value);
    finishLookUp();
    return value;
}

template <typename K, typename V, typename Compare>
bool TopDownSplayTree<K, V, Compare>::contains(K key) {
    if (this->top() == nullptr) return false;
    if constexpr (splaysInOnePass) {
        return splayComparing(key) == 0;
    } else {
        twinscan::detail::locate(&this->rootForChange(), key, this->path);
        return splayAlongRecordedPath() == 0;
    }
}

template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::remove(K key) {
    lookUp(key, twinscan::detail::errorText::topDownSplayRemove);
    finishLookUp();
    removeRoot();
    this->nodes.shrinkIfSparse();
    this->path.trimFor(this->size);
}

template <typename K, typename V, typename Compare>
K TopDownSplayTree<K, V, Compare>::getRootKey() {
    return this->rootKeyOrThrow(twinscan::detail::errorText::topDownSplayRootKey);
}

template <typename K, typename V, typename Compare>
typename TopDownSplayTree<K, V, Compare>::Node* TopDownSplayTree<K, V, Compare>::lookUp(
    const K& key, const char* absentText) {
    if (this->top() == nullptr) throw std::runtime_error(absentText);
    if constexpr (splaysInOnePass) {
        if (splayComparing(key) != 0) throw std::runtime_error(absentText);
        return this->top();
    } else {
        Node* found = twinscan::detail::locate(&this->rootForChange(), key, this->path);
        if (found == nullptr) splayAndThrow(absentText);
        return found;
    }
}

template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::finishLookUp() {
    if constexpr (!splaysInOnePass) splayAlongRecordedPath();
}

template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::splayAndThrow(const char* text) {
    std::runtime_error error(text);
    splayAlongRecordedPath();
    throw error;
}

template <typename K, typename V, typename Compare>
int TopDownSplayTree<K, V, Compare>::splayComparing(const K& key) {
    twinscan::detail::SearchKey<K, typename Node::Order> sought(key);
    return twinscan::detail::topDownSplay(
        this->rootForChange(), [&sought](const Node* node, int) { return sought.orderAt(node); });
}

template <typename K, typename V, typename Compare>
int TopDownSplayTree<K, V, Compare>::splayAlongRecordedPath() {
    return twinscan::detail::topDownSplay(this->rootForChange(),
                                          twinscan::detail::RecordedOrder<Node>(this->path));
}

// The new node takes the root's place, the old root below it (topDownSplaying.h).
template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::attachAboveRoot(Node* added, int order) {
    twinscan::detail::hangAboveTop(this->rootForChange(), added, order);
    ++this->size;
}

// The largest key of the left subtree comes to its top by a splay that compares nothing, and takes
// the right subtree (topDownSplaying.h).
template <typename K, typename V, typename Compare>
void TopDownSplayTree<K, V, Compare>::removeRoot() {
    this->nodes.destroy(twinscan::detail::unlinkTop(this->rootForChange()));
    --this->size;
}

template <typename K, typename V, typename Compare>
bool TopDownSplayTree<K, V, Compare>::insertOrAssignEntry(K&& key, V&& value) {
    if (twinscan::detail::findNode(this->top(), key) != nullptr) {
        update(std::move(key), std::move(value));
        return false;
    }
    insert(std::move(key), std::move(value));
    return true;
}

}  // namespace twinscan

#ifndef TWINSCAN_NO_GLOBAL_NAMES
using twinscan::TopDownSplayTree;
using twinscan::TopDownSplayTreeNode;
#endif

#endif
