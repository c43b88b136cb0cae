#ifndef TREEPATHS_H
#define TREEPATHS_H

// The search-path machinery that the three maps share, over any node type with the fields key,
// value, left and right. A descent records the links it passes through (the root pointer, or a
// parent's left or right field); the map then repairs the path bottom-up by storing, in each
// recorded link, what its own restructuring step makes of the node there. That is the order in
// which a recursive descent would unwind, without a stack frame per level: the maps can be a
// single path as long as they have entries.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Three-way key order: negative, zero or positive as a is before, equal to or after b. Other keys
// compare by their < and >; texts byte by byte (as unsigned bytes, a proper prefix first), in one
// pass.
template <typename K>
int compareKeys(const K& a, const K& b) {
    if (a < b) return -1;
    if (a > b) return 1;
    return 0;
}

// Texts compare eight bytes at a time, each chunk as one big-endian number, which orders them as
// byte by byte does; then the bytes left over, then the lengths (a proper prefix comes first).
// Most texts that a search meets differ within their first chunk, so a level of a descent costs
// a load and a compare rather than a library call.
inline int compareKeys(const std::string& a, const std::string& b) {
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a.data());
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b.data());
    size_t common = a.size() < b.size() ? a.size() : b.size();
    size_t i = 0;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (; i + 8 <= common; i += 8) {
        std::uint64_t u, v;
        std::memcpy(&u, x + i, 8);
        std::memcpy(&v, y + i, 8);
        if (u != v) return __builtin_bswap64(u) < __builtin_bswap64(v) ? -1 : 1;
    }
#endif
    for (; i < common; ++i)
        if (x[i] != y[i]) return x[i] < y[i] ? -1 : 1;
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// Single rotations that change links only. `rotateRight` lifts the left child of `b` into its
// place and returns it; `rotateLeft` is the mirror image.
template <typename Node>
Node* rotateRight(Node* b) {
    Node* d = b->left;
    b->left = d->right;
    d->right = b;
    return d;
}

template <typename Node>
Node* rotateLeft(Node* b) {
    Node* d = b->right;
    b->right = d->left;
    d->left = b;
    return d;
}

// The links from the top of a tree down to the node a search stopped at, that node's own link
// excluded. A map keeps one and reuses it, so a search allocates only when the tree is deeper
// than any it has seen.
template <typename Node>
class TreePath {
public:
    void clear() { links.clear(); }
    void push(Node** link) { links.push_back(link); }

    // Stores in every recorded link, deepest first, what `step` makes of the node there.
    template <typename Step>
    void repairBottomUp(Step step) {
        for (auto link = links.rbegin(); link != links.rend(); ++link) **link = step(**link);
    }

    // As repairBottomUp, but stops once `step(node, settled)` sets `settled`: the subtree it
    // repaired looks to its ancestors as it did before, so they need nothing.
    template <typename Step>
    void repairBottomUpUntilSettled(Step step) {
        bool settled = false;
        for (auto link = links.rbegin(); link != links.rend() && !settled; ++link)
            **link = step(**link, settled);
    }

    int depth() const { return static_cast<int>(links.size()); }
    Node** at(int depth) const { return links[depth]; }

private:
    std::vector<Node**> links;
};

// Walks down from `*top` toward `key`, recording every link passed, and returns the link that
// holds the key's node, or the empty link where the key would be.
template <typename Node, typename K>
Node** descend(Node** top, const K& key, TreePath<Node>& path) {
    path.clear();
    Node** link = top;
    while (*link != nullptr) {
        int order = compareKeys(key, (*link)->key);
        if (order == 0) break;
        path.push(link);
        link = order < 0 ? &(*link)->left : &(*link)->right;
    }
    return link;
}

// The node holding `key` in the subtree under `current`, or null. Changes nothing.
template <typename Node, typename K>
Node* findNode(Node* current, const K& key) {
    while (current != nullptr) {
        int order = compareKeys(key, current->key);
        if (order == 0) return current;
        current = order < 0 ? current->left : current->right;
    }
    return nullptr;
}

// Hangs a new leaf where the key belongs and returns it, leaving in `path` the links from the top
// down to the leaf's parent, for the map to repair. If the key is present it throws
// `duplicateText` before anything has changed.
template <typename Node, typename K, typename V>
Node* attachLeaf(Node** top, K&& key, V&& value, TreePath<Node>& path, int& size,
                 const char* duplicateText) {
    Node** link = descend(top, key, path);
    if (*link != nullptr) throw std::runtime_error(duplicateText);
    Node* added = new Node(std::forward<K>(key), std::forward<V>(value));
    *link = added;
    ++size;
    return added;
}

// Finds the node holding `key` and, when there is one, stores `step(ancestor, found)` in the link
// of every ancestor, the key's parent first and the top last. Returns the node, or null when the
// key is absent, in which case nothing has changed.
template <typename Node, typename K, typename Step>
Node* findAndRepairPath(Node** top, const K& key, TreePath<Node>& path, Step step) {
    Node* found = *descend(top, key, path);
    if (found != nullptr)
        path.repairBottomUp([&](Node* ancestor) { return step(ancestor, found); });
    return found;
}

// Search-tree removal. A node with two children takes the key and value of its in-order successor
// (never the predecessor), whose node is removed instead. The node removed is replaced by
// `replace(child)` for its only child, or by nothing; then `repairPath(path)` repairs the path up
// from there. If the key is absent it throws `missingText` before anything has changed.
template <typename Node, typename K, typename RepairPath, typename Replace>
void removeNode(Node** top, const K& key, TreePath<Node>& path, int& size, const char* missingText,
                RepairPath repairPath, Replace replace) {
    Node** link = descend(top, key, path);
    Node* current = *link;
    if (current == nullptr) throw std::runtime_error(missingText);
    if (current->left != nullptr && current->right != nullptr) {
        path.push(link);
        link = &current->right;
        while ((*link)->left != nullptr) {
            path.push(link);
            link = &(*link)->left;
        }
        Node* successor = *link;
        current->key = std::move(successor->key);
        current->value = std::move(successor->value);
    }
    Node* removed = *link;
    Node* child = removed->left != nullptr ? removed->left : removed->right;
    delete removed;
    --size;
    *link = child != nullptr ? replace(child) : nullptr;
    repairPath(path);
}

#endif
