// A word count written for std::map and std::set, switched to one of the library's rules by one
// alias. Build it as it is for std::map; with -DWORD_MAP=twinscan::splavl_map and
// -DWORD_SET=twinscan::splavl_set (or any other rule's pair) it runs unchanged on that rule, and
// prints the same.

#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <twinscan/map.h>
#include <twinscan/set.h>

#ifndef WORD_MAP
#define WORD_MAP std::map
#define WORD_SET std::set
#endif

template <typename K, typename V>
using WordMap = WORD_MAP<K, V>;  // the one alias to change
template <typename K>
using WordSet = WORD_SET<K>;

int main() {
    std::istringstream text(
        "it was the best of times it was the worst of times it was the age of wisdom "
        "it was the age of foolishness");
    WordMap<std::string, int> counts;
    WordSet<std::string> seenTwice;
    for (std::string word; text >> word;)
        if (++counts[word] == 2) seenTwice.insert(word);

    for (const auto& [word, count] : counts) std::cout << word << ' ' << count << '\n';
    std::cout << "first from \"t\": " << counts.lower_bound("t")->first << '\n';
    std::cout << "times: " << counts.at("times") << ", wisdom: " << counts.count("wisdom")
              << ", folly: " << counts.count("folly") << '\n';

    counts.erase("it");
    auto [where, added] = counts.try_emplace("epoch", 1);
    std::cout << "epoch added: " << added << ", now " << where->second << '\n';
    auto node = counts.extract("epoch");
    node.key() = "season";
    counts.insert(std::move(node));

    std::cout << "seen twice:";
    for (const std::string& word : seenTwice) std::cout << ' ' << word;
    std::cout << "\nlast: " << counts.rbegin()->first << ", entries: " << counts.size() << '\n';
}
