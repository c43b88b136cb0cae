/*
 * Holds a binary search tree in which an inserted or found key ends at the root. The search, the
 * climb to the root and the traversals are loops, so depth costs no call stack. find and update go
 * through contains and then use the root's entry, relying on that move. Every change of shape
 * outside a plain insertion or removal is a single rotation that keeps child links, parent links
 * and root in agreement. A call that throws for a present or absent key does so before it changes
 * a link.
 */
#ifndef SPLAYTREEMODEL_H
#define SPLAYTREEMODEL_H

// An independent, deliberately plain model of the splay tree's rules, for differential tests:
// nodes with parent pointers, classic bottom-up splaying of a new entry, rotate-above-parent until
// root for a found entry, plain removal with the successor. It throws the same texts as the map.

#include <stdexcept>
#include <utility>
#include <vector>

template <typename K, typename V>
class SplayTreeModel {
public:
    SplayTreeModel() = default;
    SplayTreeModel(const SplayTreeModel&) = delete;
    SplayTreeModel& operator=(const SplayTreeModel&) = delete;
    ~SplayTreeModel() {
        std::vector<Node*> pending;
        if (root) pending.push_back(root);
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            if (node->left) pending.push_back(node->left);
            if (node->right) pending.push_back(node->right);
            delete node;
        }
    }

    void insert(const K& key, const V& value) {
        Node* parent = nullptr;
        for (Node* node = root; node;) {
            // Checked on the way down, before the node is allocated, so a duplicate leaves the
            // tree as it was.
            if (key == node->key)
                throw std::runtime_error(
                    "SplayTree::insertInSubtreecalled on key already in tree.");
            parent = node;
            node = key < node->key ? node->left : node->right;
        }
        Node* added = new Node{key, value, nullptr, nullptr, parent};
        if (!parent)
            root = added;
        else if (key < parent->key)
            parent->left = added;
        else
            parent->right = added;
        // Each pass lifts the new node one or two levels. The order of rotations decides the
        // shape: after 3, 2, 1, inserting 4 gives the pre-order 4 1 3 2, while lifting 4 alone
        // each time would give 4 1 2 3.
        while (added->parent) {
            Node* p = added->parent;
            Node* g = p->parent;
            if (!g) {
                rotateAboveParent(added);
            } else if ((g->left == p) == (p->left == added)) {
                rotateAboveParent(p);  // zig-zig: the parent first
                rotateAboveParent(added);
            } else {
                rotateAboveParent(added);  // zig-zag
                rotateAboveParent(added);
            }
        }
    }

    // A hit restructures by lifting the found node alone, without insertion's zig-zig step; a miss
    // changes nothing.
    bool contains(const K& key) {
        Node* found = lookup(key);
        if (!found) return false;
        while (found->parent) rotateAboveParent(found);
        return true;
    }

    V find(const K& key) {
        if (!contains(key)) throw std::runtime_error("SplayTree:find called on nonexistent node");
        return root->value;
    }

    void update(const K& key, const V& value) {
        if (!contains(key)) throw std::runtime_error("SplayTree:update called on nonexistent node");
        root->value = value;
    }

    void remove(const K& key) {
        Node* node = lookup(key);
        if (!node) throw std::runtime_error("SplayTree::remove called on key not in tree.");
        if (node->left && node->right) {
            // The successor has no left child, so the node unlinked below has at most one child.
            Node* successor = node->right;
            while (successor->left) successor = successor->left;
            node->key = successor->key;
            node->value = successor->value;
            node = successor;
        }
        Node* child = node->left ? node->left : node->right;
        // A leaf has no child to relink; removing the last entry then sets root to null.
        if (child) child->parent = node->parent;
        replaceChild(node->parent, node, child);
        delete node;
    }

    // The entries in pre-order, which fix the shape of the tree.
    std::vector<std::pair<K, V>> preOrder() const {
        std::vector<std::pair<K, V>> entries;
        std::vector<Node*> pending;
        if (root) pending.push_back(root);
        while (!pending.empty()) {
            Node* node = pending.back();
            pending.pop_back();
            entries.push_back({node->key, node->value});
            // Pushed first so that the left subtree is popped, and listed, before it.
            if (node->right) pending.push_back(node->right);
            if (node->left) pending.push_back(node->left);
        }
        return entries;
    }

    int getHeight() const {
        // An empty tree has height -1, a single node 0.
        int height = -1;
        std::vector<std::pair<Node*, int>> pending;
        if (root) pending.push_back({root, 0});
        while (!pending.empty()) {
            auto [node, depth] = pending.back();
            pending.pop_back();
            if (depth > height) height = depth;
            if (node->left) pending.push_back({node->left, depth + 1});
            if (node->right) pending.push_back({node->right, depth + 1});
        }
        return height;
    }

    // Needs a non-empty tree, since root is dereferenced unchecked.
    K getRootKey() const { return root->key; }

private:
    struct Node {
        K key;
        V value;
        Node* left;
        Node* right;
        Node* parent;
    };

    Node* root = nullptr;

    Node* lookup(const K& key) const {
        Node* node = root;
        while (node && !(node->key == key)) node = key < node->key ? node->left : node->right;
        return node;
    }

    // Sets only the downward link or root; callers set the new child's parent themselves.
    void replaceChild(Node* parent, Node* oldChild, Node* newChild) {
        if (!parent)
            root = newChild;
        else if (parent->left == oldChild)
            parent->left = newChild;
        else
            parent->right = newChild;
    }

    // Rotates x above its parent, keeping the order.
    void rotateAboveParent(Node* x) {
        // x must have a parent. With p = 5, x = 3 and 4 right of 3, the 4 moves to the left of 5,
        // which keeps the order.
        Node* p = x->parent;
        Node* g = p->parent;
        if (p->left == x) {
            p->left = x->right;
            if (x->right) x->right->parent = p;
            x->right = p;
        } else {
            p->right = x->left;
            if (x->left) x->left->parent = p;
            x->left = p;
        }
        p->parent = x;
        x->parent = g;
        replaceChild(g, p, x);
    }
};

#endif
