#ifndef SPLAVLMODEL_H
#define SPLAVLMODEL_H

// An independent, deliberately plain model of the hybrid map's rules, for differential tests.
// Insertion and a successful search apply the restructuring step at every ancestor of the key's
// node on the way back up, deepest first: in splay mode one single rotation that lifts the key
// (so it ends at the root), in balance mode the AVL balance step. Removal is search-tree removal
// by the successor, balanced or only height-kept by the mode. The counters, the measurement and
// the ratio reset are as the map's contract states them. Its recursion depth is the height, so it
// serves the small trees of the differential tests only. It throws the same texts as the map.

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>
#include <utility>
#include <vector>

template <typename K, typename V>
class SplavlModel {
public:
    SplavlModel(int maxC, int maxR) : maxCount(maxC), maxRatio(maxR) {}
    SplavlModel(const SplavlModel&) = delete;
    SplavlModel& operator=(const SplavlModel&) = delete;
    ~SplavlModel() { destroy(root); }

    int getHeight() const { return heightOf(root); }
    K getRootKey() const { return root->key; }
    void setMaxCount(int maxC) {
        if (maxC <= 0) throw std::runtime_error("maxCount needs to be larger than 0");
        maxCount = maxC;
    }
    void setMaxRatio(int maxR) { maxRatio = maxR; }

    void insert(const K& key, const V& value) {
        measure();
        root = insertIn(root, key, value);
        reset();
    }

    bool contains(const K& key) {
        measure();
        return containsIn(root, key);
    }

    V find(const K& key) {
        measure();
        if (!contains(key)) throw std::runtime_error("SPLAVL:find called on nonexistent node");
        reset();
        return nodeOf(key)->value;
    }

    void update(const K& key, const V& value) {
        measure();
        if (!contains(key)) throw std::runtime_error("SPLAVL:update called on nonexistent node");
        nodeOf(key)->value = value;
        reset();
    }

    void remove(const K& key) { root = removeIn(root, key); }

    std::vector<std::pair<K, V>> preOrder() const {
        std::vector<std::pair<K, V>> entries;
        collect(root, entries);
        return entries;
    }

private:
    struct Node {
        K key;
        V value;
        int height;
        Node* left;
        Node* right;
    };

    Node* root = nullptr;
    int size = 0;
    int currentCount = 0;
    int maxCount;
    int currentRatio = 0;
    int maxRatio;

    static int heightOf(const Node* n) { return n ? n->height : -1; }
    static void fix(Node* n) { n->height = std::max(heightOf(n->left), heightOf(n->right)) + 1; }
    static void destroy(Node* n) {
        if (!n) return;
        destroy(n->left);
        destroy(n->right);
        delete n;
    }
    static void collect(const Node* n, std::vector<std::pair<K, V>>& out) {
        if (!n) return;
        out.push_back({n->key, n->value});
        collect(n->left, out);
        collect(n->right, out);
    }

    void measure() {
        ++currentCount;
        if (currentCount < maxCount) return;
        float denominator =
            static_cast<float>(std::log(static_cast<double>(static_cast<float>(size))));
        float quotient = static_cast<float>(getHeight()) / denominator;
        if (std::isnan(quotient) || std::fabs(quotient) >= 2147483648.0f)
            currentRatio = INT_MIN;
        else
            currentRatio = static_cast<int>(std::trunc(quotient));
        currentCount = 0;
    }
    void reset() {
        if (currentRatio > maxRatio) currentRatio = 0;
    }
    bool balanceMode() const { return currentRatio > maxRatio; }

    // The two single rotations, each the other's mirror image: the child d of b takes b's place,
    // and the heights are redone from the lower node up.
    static Node* rotateRight(Node* b) {
        Node* d = b->left;
        b->left = d->right;
        d->right = b;
        fix(b);
        fix(d);
        return d;
    }
    static Node* rotateLeft(Node* b) {
        Node* d = b->right;
        b->right = d->left;
        d->left = b;
        fix(b);
        fix(d);
        return d;
    }
    static Node* balance(Node* c) {
        if (!c) return nullptr;
        fix(c);
        int factor = heightOf(c->left) - heightOf(c->right);
        if (factor > 1) {
            if (heightOf(c->left->left) < heightOf(c->left->right)) c->left = rotateLeft(c->left);
            return rotateRight(c);
        }
        if (factor < -1) {
            if (heightOf(c->right->right) < heightOf(c->right->left))
                c->right = rotateRight(c->right);
            return rotateLeft(c);
        }
        return c;
    }
    // One single rotation that lifts the child holding `k`.
    static Node* splay(Node* c, const K& k) {
        if (c->left && c->left->key == k) return rotateRight(c);
        if (c->right && c->right->key == k) return rotateLeft(c);
        throw std::runtime_error("Splay function failure in SPLAVL::splay.");
    }
    Node* step(Node* n, const K& k) { return balanceMode() ? balance(n) : splay(n, k); }

    Node* insertIn(Node* c, const K& key, const V& value) {
        if (!c) {
            ++size;
            return new Node{key, value, 0, nullptr, nullptr};
        }
        if (key == c->key)
            throw std::runtime_error("SPLAVL::insertInSubtreecalled on key already in tree.");
        if (key < c->key)
            c->left = insertIn(c->left, key, value);
        else
            c->right = insertIn(c->right, key, value);
        return step(c, key);
    }

    // Whether `key` is in the subtree that `link` heads. If it is, every ancestor of its node there
    // passes through the restructuring step, deepest first, as in insertion; a miss changes
    // nothing, and so does a key found at the top.
    bool containsIn(Node*& link, const K& key) {
        if (!link) return false;
        if (link->key == key) return true;
        if (!containsIn(key < link->key ? link->left : link->right, key)) return false;
        link = step(link, key);
        return true;
    }

    Node* nodeOf(const K& key) const {
        Node* n = root;
        while (n && !(n->key == key)) n = key < n->key ? n->left : n->right;
        return n;
    }

    Node* removeIn(Node* c, const K& key) {
        if (!c) throw std::runtime_error("SPLAVL::remove called on key not in tree.");
        if (key == c->key) {
            if (!c->left || !c->right) {
                Node* child = c->left ? c->left : c->right;
                delete c;
                --size;
                return balanceMode() ? balance(child) : child;
            }
            Node* minimum = c->right;
            while (minimum->left) minimum = minimum->left;
            c->key = minimum->key;
            c->value = minimum->value;
            c->right = removeIn(c->right, c->key);
        } else if (key < c->key) {
            c->left = removeIn(c->left, key);
        } else {
            c->right = removeIn(c->right, key);
        }
        if (balanceMode()) return balance(c);
        fix(c);
        return c;
    }
};

#endif
