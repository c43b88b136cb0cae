#ifndef SHAPECHECKS_H
#define SHAPECHECKS_H

// Facts about a binary search tree read off its pre-order key sequence, which fixes its shape:
// its real height, and whether the root, and every node, is within the AVL balance limits. Both are
// iterative, so they serve paths of any length.

#include <algorithm>
#include <utility>
#include <vector>

struct ShapeFacts {
    int height = -1;
    bool avlBalanced = true;
    bool rootBalanced = true;
};

// Reads the facts off a pre-order sequence; keeps its working storage between calls, so that a
// checker calling it after every operation does not allocate each time.
class ShapeReader {
public:
    template <typename K>
    ShapeFacts read(const std::vector<K>& preOrder) {
        const int n = static_cast<int>(preOrder.size());
        left.assign(n, -1);
        right.assign(n, -1);
        depth.assign(n, 0);
        height.assign(n, 0);
        spine.clear();  // nodes that may still take a right child, deepest on top
        for (int i = 0; i < n; ++i) {
            int parent = -1;
            bool asRight = false;
            while (!spine.empty() && preOrder[spine.back()] < preOrder[i]) {
                parent = spine.back();
                asRight = true;
                spine.pop_back();
            }
            if (!asRight && !spine.empty()) parent = spine.back();
            if (parent >= 0) {
                (asRight ? right : left)[parent] = i;
                depth[i] = depth[parent] + 1;
            }
            spine.push_back(i);
        }
        ShapeFacts facts;
        // In pre-order every child comes after its parent, so the reverse order sees children
        // first.
        for (int i = n - 1; i >= 0; --i) {
            int l = left[i] >= 0 ? height[left[i]] : -1;
            int r = right[i] >= 0 ? height[right[i]] : -1;
            height[i] = std::max(l, r) + 1;
            bool withinLimits = l - r <= 1 && r - l <= 1;
            if (!withinLimits) facts.avlBalanced = false;
            if (i == 0) facts.rootBalanced = withinLimits;
            facts.height = std::max(facts.height, depth[i]);
        }
        return facts;
    }

private:
    std::vector<int> left, right, depth, height, spine;
};

template <typename K>
ShapeFacts shapeFromPreOrder(const std::vector<K>& preOrder) {
    return ShapeReader().read(preOrder);
}

#endif
