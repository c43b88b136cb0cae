#ifndef TWINSCAN_HEIGHTTOLOGRATIO_H
#define TWINSCAN_HEIGHTTOLOGRATIO_H

// The hybrid map's measure of its shape: how tall the tree is for its size. While the ratio exceeds
// the map's limit, the map repairs its paths as an AVL tree does.

#include <climits>
#include <cmath>

namespace twinscan::detail {

// The ratio in two steps, for a map that keeps the logarithm of a size it has seen: the logarithm
// of the size, and the height divided by it.
inline float logOfSize(int size) {
    return static_cast<float>(std::log(static_cast<double>(static_cast<float>(size))));
}

inline int heightOverLog(int height, float logOfSize) {
    float quotient = static_cast<float>(height) / logOfSize;
    // The range test also fails for a quotient that is not a number. 2^31 is exact in float.
    if (!(quotient >= -2147483648.0f && quotient < 2147483648.0f)) return INT_MIN;
    return static_cast<int>(quotient);
}

// The ratio of a tree's height to the natural logarithm of its size, truncated toward zero, in
// single precision. A quotient that is not a number (a one-entry tree: 0 / 0) or lies outside the
// range of int gives the smallest int; an empty tree gives 0 (-1 / -infinity).
inline int heightToLogRatio(int height, int size) {
    return heightOverLog(height, logOfSize(size));
}

}  // namespace twinscan::detail

#endif
