// Counts the words of a line in the hybrid map and prints them in key order.

#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

#include <twinscan/SPLAVL.h>
#include <twinscan/twinscanVersion.h>

int main() {
    SPLAVL<std::string, int> counts(51, 40);  // measures its shape every 51 operations; limit 40
    for (std::string word : {"to", "be", "or", "not", "to", "be"}) {
        if (counts.contains(word))
            counts.update(word, counts.find(word) + 1);
        else
            counts.insert(word, 1);
    }

    // A traversal is a new queue, and the caller owns it.
    std::unique_ptr<Queue<Pair<std::string, int>>> inOrder(counts.getInOrder());
    while (!inOrder->isEmpty()) {
        Pair<std::string, int> entry = inOrder->dequeue();
        std::cout << entry.first << " " << entry.second << "\n";
    }

    // Every error is a std::runtime_error, and the map stays as it was.
    try {
        counts.remove("question");
    } catch (const std::runtime_error& error) {
        std::cout << error.what() << "\n";
    }
    std::cout << "twinscan " << TWINSCAN_VERSION << ": " << counts.getSize() << " words\n";
}
