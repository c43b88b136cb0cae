#ifndef TWINSCAN_HEIGHTTOLOGRATIO_H
#define TWINSCAN_HEIGHTTOLOGRATIO_H

// The hybrid map's measure of its shape: how tall the tree is for its size. While the ratio exceeds
// the map's limit, the map repairs its paths as an AVL tree does.

#include <climits>
#include <cmath>
#include <utility>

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

// The hybrid's mode, kept alike by SPLAVL and by its standard container: every maxCount counted
// operations (insert and contains count once, find and update twice) it measures the height over
// the logarithm of the size; while that ratio exceeds maxRatio the map is in balance mode. A
// successful insert, find or update resets a ratio past the limit to 0, ending balance mode.
class SplavlMode {
public:
    SplavlMode(int interval, int limit) : maxCount(interval), maxRatio(limit) {}

    // Counts `operations` counted operations (find and update count two at once) and measures
    // whenever the count reaches the interval; `measure()` gives the height and the size, as the
    // map stood after the previous operation. Nothing changes either between operations counted
    // together, so one measurement gives what measuring for each would. An interval of 0 or less
    // measures on every counted operation.
    template <typename Measure>
    void count(int operations, Measure measure) {
        bool due = false;
        for (int counted = 0; counted < operations; ++counted) {
            if (++currentCount < maxCount) continue;
            currentCount = 0;
            due = true;
        }
        if (!due) return;
        auto [height, entries] = measure();
        currentRatio = heightOverLog(height, logOf(entries));
    }
    bool balancing() const { return currentRatio > maxRatio; }
    void resetRatio() {
        if (currentRatio > maxRatio) currentRatio = 0;
    }
    // The same settings with the count and the ratio begun afresh: what a map moved from keeps.
    SplavlMode restarted() const { return SplavlMode(maxCount, maxRatio); }

    int interval() const { return maxCount; }
    int limit() const { return maxRatio; }
    // The count so far is kept.
    void setInterval(int count) { maxCount = count; }
    void setLimit(int ratio) { maxRatio = ratio; }

private:
    int currentCount = 0;
    int maxCount;
    int currentRatio = 0;
    int maxRatio;
    // The size of the last measurement and its logarithm: a measurement takes the logarithm again
    // only when the size has changed since. A search changes no size, and with an interval of 1
    // twinscan's compare phase measures on every call; the logarithm is most of what a
    // measurement costs.
    int loggedSize = -1;
    float logOfLoggedSize = 0;

    float logOf(int entries) {
        if (entries != loggedSize) {
            logOfLoggedSize = logOfSize(entries);
            loggedSize = entries;
        }
        return logOfLoggedSize;
    }
};

}  // namespace twinscan::detail

#endif
