#ifndef TWINSCAN_ATTACHANDREMOVE_H
#define TWINSCAN_ATTACHANDREMOVE_H

// The two changes of membership that every map makes the same way: a new leaf hung where its key
// belongs, and the search-tree removal splice. Both keep the rule of every descent (treePath.h):
// nothing changes until the comparisons and the allocation are done.

#include <utility>

#include "nodePool.h"
#include "restructureCounts.h"
#include "treePath.h"

namespace twinscan::detail {

// Hangs the node `added`, a leaf, in the empty `link`, a link of `parent` (what the nodes keep
// above the top, for the top's link), and counts it.
template <typename Node, typename Parent, typename Size>
void hangNode(Node** link, Node* added, Parent* parent, Size& size) {
    *link = added;
    adopt(parent, added);
    countLinkWrites(1);
    ++size;
}

// Hangs a new leaf, made in `nodes`, in the empty `link`, counts it and returns it. The allocation
// and the copies come before the link changes.
template <typename Node, typename K, typename V>
Node* hangLeaf(Node** link, K&& key, V&& value, int& size, NodePool<Node>& nodes) {
    Node* added = nodes.create(std::forward<K>(key), std::forward<V>(value));
    hangNode(link, added, static_cast<Node*>(nullptr), size);
    return added;
}

// Hangs a new leaf, made in `nodes`, where the key belongs and returns it, leaving in `path` the
// steps from the top down to the leaf's parent, for the map to repair. Returns null, with nothing
// changed, when the key is present already.
template <typename Node, typename K, typename V>
Node* attachLeaf(Node** top, K&& key, V&& value, TreePath<Node>& path, int& size,
                 NodePool<Node>& nodes) {
    Node** link = descend(top, key, path);
    if (*link != nullptr) return nullptr;
    return hangLeaf(link, std::forward<K>(key), std::forward<V>(value), size, nodes);
}

// Search-tree removal. A node with two children is replaced by its in-order successor's node
// (never the predecessor's), which takes over its links and, through the upkeep, its data; the
// successor's own place goes to its right child. Any other node is replaced by its only child, or
// by nothing. The child that moves up is replaced by `replaceChild(child)`. Afterwards `path` holds
// the steps down to the parent of the place that changed, for the map to repair. Keys and values
// never move, so nothing here can throw once the node is found. Returns false, with nothing
// changed, when the key is absent.
/*
          removed                     s             The successor s is the leftmost node of the
          /     \                   /   \           removed node's right subtree: it has no left
         a       r        ==>       a     r         child, its right subtree o takes its place,
                / \                     / \         and s takes the removed node's place and
              ...  z                  ...  z        links. (r itself is s when r has no left
              /                       /             child: then o becomes s's right child.)
             s                       o
              \
               o
*/
// The splice of removeNode (below) for the node in `link`, which the steps of `path` lead to; returns the
// node, out of the tree and otherwise untouched.
template <typename Node, typename Upkeep, typename ReplaceChild>
Node* unlinkNode(Node** link, TreePath<Node>& path, Upkeep upkeep, ReplaceChild replaceChild) {
    Node* removed = *link;
    Node** vacated = link;  // the link whose node leaves the tree
    if (removed->left != nullptr && removed->right != nullptr) {
        int removedDepth = path.depth();
        vacated = descendToSuccessor(link, path);
        Node* successor = *vacated;
        Node* orphan = successor->right;
        Node* heir = orphan != nullptr ? replaceChild(orphan) : nullptr;
        *vacated = heir;
        if (heir != nullptr) takePlaceOf(heir, successor);
        successor->left = removed->left;
        successor->right = removed->right;
        takePlaceOf(successor, removed);
        adopt(successor, successor->left);
        adopt(successor, successor->right);
        upkeep.inherit(successor, removed);
        *link = successor;
        countLinkWrites(4);
        // The step below the removed node's level went through its right link, now the
        // successor's.
        if (path.depth() > removedDepth + 1)
            path.at(removedDepth + 1).link = &successor->right;
        else
            path.setStop(&successor->right);
    } else {
        Node* child = removed->left != nullptr ? removed->left : removed->right;
        Node* heir = child != nullptr ? replaceChild(child) : nullptr;
        *vacated = heir;
        if (heir != nullptr) takePlaceOf(heir, removed);
        countLinkWrites(1);
    }
    return removed;
}

template <typename Node, typename K, typename Upkeep, typename ReplaceChild>
bool removeNode(Node** top, const K& key, TreePath<Node>& path, int& size, NodePool<Node>& nodes,
                Upkeep upkeep, ReplaceChild replaceChild) {
    Node** link = descend(top, key, path);
    if (*link == nullptr) return false;
    nodes.destroy(unlinkNode(link, path, upkeep, replaceChild));
    --size;
    return true;
}

}  // namespace twinscan::detail

#endif
