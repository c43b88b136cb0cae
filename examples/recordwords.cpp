// Counts the words of text files in a std::map, recording every call on the map to a trace for
// mapreplay, which replays it on every map of the library and says which one to pick for this
// program (docs/traces.md). The one change to a program that counts in a std::map is the alias.
//
//   recordwords TRACE FILE...

#include <exception>
#include <fstream>
#include <iostream>
#include <map>
#include <string>

#include <twinscan/recording.h>

// Was: using Counts = std::map<std::string, int>;
using Counts = twinscan::recording_map<std::map<std::string, int>>;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: recordwords TRACE FILE...\n";
        return 2;
    }
    try {
        Counts counts(argv[1]);
        for (int i = 2; i < argc; ++i) {
            std::ifstream in(argv[i]);
            if (!in) {
                std::cerr << "recordwords: cannot read " << argv[i] << "\n";
                return 1;
            }
            for (std::string word; in >> word;) ++counts[word];
        }

        // The most frequent word, by a walk over the whole map.
        std::string mostFrequent;
        int most = 0;
        for (const auto& [word, count] : counts)
            if (count > most) {
                most = count;
                mostFrequent = word;
            }
        std::cout << counts.size() << " words; the most frequent: " << mostFrequent << " (" << most
                  << ")\n";
        counts.close();  // the end marker; throws if any of the trace could not be written
        std::cout << "trace: " << argv[1] << "\n";
    } catch (const std::exception& error) {
        std::cerr << "recordwords: " << error.what() << "\n";
        return 1;
    }
}
