// Counts the words of a line in the hybrid map, then reads the map in key order, by a range of keys
// and by lookups that may miss, and copies it into an AVL tree in the opposite order, which finds a
// word by a std::string_view. The program has a Queue and a Pair of its own: with
// TWINSCAN_NO_GLOBAL_NAMES defined, the library's names stay in namespace twinscan.

#define TWINSCAN_NO_GLOBAL_NAMES

#include <deque>
#include <functional>
#include <iostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <twinscan/AVLTree.h>
#include <twinscan/SPLAVL.h>
#include <twinscan/twinscanVersion.h>

// The program's own names, beside the library's.
struct Pair {
    std::string word;
    int count;
};

class Queue {
public:
    void push(std::string word) { words.push_back(std::move(word)); }
    std::string pop() {
        std::string word = std::move(words.front());
        words.pop_front();
        return word;
    }
    bool empty() const { return words.empty(); }

private:
    std::deque<std::string> words;
};

int main() {
    Queue line;
    for (const char* word : {"to", "be", "or", "not", "to", "be", "that", "is", "the", "question"})
        line.push(word);

    twinscan::SPLAVL<std::string, int> counts(51, 40);  // measures its shape every 51 operations
    while (!line.empty()) {
        std::string word = line.pop();
        if (int* count = counts.tryFind(word))  // null when the word is not there yet
            ++*count;
        else
            counts.insert(word, 1);
    }

    // In key order; the most frequent word kept in the program's own Pair.
    Pair mostFrequent{"", 0};
    for (const auto& [word, count] : counts) {
        std::cout << word << " " << count << "\n";
        if (count > mostFrequent.count) mostFrequent = {word, count};
    }
    std::cout << "most frequent: " << mostFrequent.word << "\n";

    // By order: the words from "o" up to, not including, "t", and the first word from "th" on.
    std::cout << "from o to t:";
    counts.visitRange("o", "t", [](const std::string& word, int) { std::cout << " " << word; });
    std::cout << "\nfirst from th: " << counts.lowerBound("th")->first << "\n";

    // A miss: tryFind gives null, without an exception.
    if (counts.tryFind("whether") == nullptr) std::cout << "whether: not counted\n";

    // Another order: std::greater<> puts the words last to first, and as it is transparent, the map
    // looks a word up by a std::string_view, without making a std::string of it.
    twinscan::AVLTree<std::string, int, std::greater<>> lastFirst;
    for (const auto& [word, count] : counts) lastFirst.insertOrAssign(word, count);
    std::cout << "last to first:";
    for (const auto& [word, count] : lastFirst) std::cout << " " << word;
    std::string_view sought = "to";
    if (const int* count = lastFirst.tryFind(sought)) std::cout << "\n" << sought << ": " << *count;
    std::cout << "\n";

    // The map's own errors are std::runtime_error with a fixed text, and the map stays as it was.
    try {
        counts.remove("whether");
    } catch (const std::runtime_error& error) {
        std::cout << error.what() << "\n";
    }
    std::cout << "twinscan " << TWINSCAN_VERSION << ": " << counts.getSize() << " words\n";
}
