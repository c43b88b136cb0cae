#ifndef EXPECTATIONS_H
#define EXPECTATIONS_H

// What the self-check programs share: each expectation names the behaviour it checks, and the
// first one unmet stops the program with that name on standard error and exit status 1; when all
// hold, the program prints one line, and fails as well if that line cannot be written.

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "mapReadings.h"

namespace expectations {

inline const char*& programName() {
    static const char* name = "probe";
    return name;
}

[[noreturn]] inline void unmet(const std::string& what, const std::string& detail) {
    std::cerr << programName() << ": unmet expectation: " << what;
    if (!detail.empty()) std::cerr << " (" << detail << ")";
    std::cerr << std::endl;
    std::exit(1);
}

// Ends a program whose expectations all held: prints `summary` after the program's name. A line
// that could not be written (standard output full or closed) is no success: status 1.
inline int allHold(const std::string& summary) {
    std::cout << programName() << ": " << summary << std::endl;
    if (std::cout) return 0;
    std::cerr << programName() << ": could not write the result" << std::endl;
    return 1;
}

inline void expect(bool holds, const std::string& what) {
    if (!holds) unmet(what, "");
}

template <typename T>
std::string show(const std::vector<T>& items) {
    std::ostringstream text;
    for (size_t i = 0; i < items.size(); ++i) text << (i ? " " : "") << items[i];
    return text.str();
}

template <typename T>
void expectEqual(const T& got, const T& want, const std::string& what) {
    if (!(got == want)) {
        std::ostringstream detail;
        detail << "got " << got << ", expected " << want;
        unmet(what, detail.str());
    }
}

template <typename T>
void expectEqual(const std::vector<T>& got, const std::vector<T>& want, const std::string& what) {
    if (got != want) unmet(what, "got [" + show(got) + "], expected [" + show(want) + "]");
}

// Expects `call` to throw std::runtime_error with exactly `text`.
template <typename Call>
void expectError(Call call, const std::string& text, const std::string& what) {
    try {
        call();
    } catch (const std::runtime_error& error) {
        if (error.what() != text) unmet(what, std::string("threw \"") + error.what() + "\"");
        return;
    }
    unmet(what, "no error thrown");
}

// The cases' vocabulary: integer keys, letter values, and keys named in messages.
using Keys = std::vector<int>;
using Letters = std::vector<char>;

inline std::string str(int n) {
    return std::to_string(n);
}

// Key k carries the letter A + k - 1.
inline char letterOf(int key) {
    return static_cast<char>('A' + key - 1);
}

template <typename Map>
void insertLettered(Map& map, const Keys& keys) {
    for (int key : keys) map.insert(key, letterOf(key));
}

// Keys `from` to `to` in ascending order, each with itself as its value.
template <typename Map>
void insertAscending(Map& map, int from, int to) {
    for (int key = from; key <= to; ++key) map.insert(key, key);
}

// The key sequences of a map's traversals.
template <typename Map>
void expectShape(Map& map, const Keys& pre, const Keys& post, const Keys& level,
                 const std::string& what) {
    expectEqual(keysOf(map.getPreOrder()), pre, what + ": pre-order");
    expectEqual(keysOf(map.getPostOrder()), post, what + ": post-order");
    expectEqual(keysOf(map.getLevelOrder()), level, what + ": level order");
}

template <typename Map>
void expectShape(Map& map, const Keys& pre, const Keys& in, const Keys& post, const Keys& level,
                 const std::string& what) {
    expectEqual(keysOf(map.getInOrder()), in, what + ": in-order");
    expectShape(map, pre, post, level, what);
}

}  // namespace expectations

#endif
