// makecorpus: writes a deterministic sample corpus for twinscan, made from nothing but a seed.
//
//   makecorpus DIR [--docs N] [--words W] [--vocabulary V] [--seed S]
//
// Writes DIR/doc01.txt, DIR/doc02.txt, ... and the file list DIR/files.txt, which names them as
// DIR/docNN.txt, so twinscan finds them from the working directory makecorpus ran in.
//
// The text imitates what document comparison meets: words drawn from a generated vocabulary with
// the skew of natural text (the word of rank r is drawn with weight 1 / r^1.1), cut into sentences
// that begin with a capital and end with a full stop; shared passages that several documents
// quote word for word; and pairs of near-duplicates, where one document is a lightly edited copy
// of another. The same arguments give the same files byte for byte on every platform: the random
// numbers come from a fixed generator, not from the standard library's distributions.

#include <sys/stat.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// splitmix64: small, fast and the same everywhere.
class Random {
public:
    explicit Random(uint64_t seed) : state(seed) {}
    uint64_t next() {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, n), n > 0.
    size_t below(size_t n) { return static_cast<size_t>((next() >> 11) % n); }
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

private:
    uint64_t state;
};

struct Options {
    std::string dir;
    int docs = 30;
    int words = 3000;
    int vocabulary = 5000;
    uint64_t seed = 1;
};

// Pronounceable made-up words of one to four syllables; distinct, so ranks mean something.
std::vector<std::string> makeVocabulary(int count, Random& random) {
    static const char* onsets[] = {"b",  "c",  "d",  "f",  "g",  "h",  "l", "m",
                                   "n",  "p",  "r",  "s",  "t",  "v",  "w", "br",
                                   "st", "tr", "pl", "ch", "sh", "th", ""};
    static const char* vowels[] = {"a", "e", "i", "o", "u", "ea", "ou", "ai", "io"};
    static const char* codas[] = {"", "", "n", "r", "s", "t", "l", "nd", "st", "m"};
    std::vector<std::string> words;
    std::vector<std::string> seen;
    while (static_cast<int>(words.size()) < count) {
        std::string word;
        int syllables = 1 + static_cast<int>(random.below(4));
        for (int s = 0; s < syllables; ++s) {
            word += onsets[random.below(sizeof onsets / sizeof *onsets)];
            word += vowels[random.below(sizeof vowels / sizeof *vowels)];
            word += codas[random.below(sizeof codas / sizeof *codas)];
        }
        bool duplicate = false;
        for (const std::string& other : seen) duplicate = duplicate || other == word;
        if (duplicate && seen.size() < 50000) continue;
        seen.push_back(word);
        words.push_back(word);
    }
    // As in natural text, the most frequent words are the short ones.
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return a.size() < b.size();
    });
    return words;
}

// Draws word ranks with weight 1 / rank^1.1.
class ZipfWords {
public:
    ZipfWords(const std::vector<std::string>& vocabulary) : vocabulary(vocabulary) {
        double total = 0;
        for (size_t rank = 1; rank <= vocabulary.size(); ++rank) {
            total += 1.0 / std::pow(static_cast<double>(rank), 1.1);
            cumulative.push_back(total);
        }
        for (double& c : cumulative) c /= total;
    }
    const std::string& draw(Random& random) const {
        double u = random.unit();
        size_t low = 0, high = cumulative.size() - 1;
        while (low < high) {
            size_t middle = (low + high) / 2;
            if (cumulative[middle] < u)
                low = middle + 1;
            else
                high = middle;
        }
        return vocabulary[low];
    }

private:
    const std::vector<std::string>& vocabulary;
    std::vector<double> cumulative;
};

// Fresh text of `count` words, in sentences of 5 to 20 words.
std::vector<std::string> sentences(int count, const ZipfWords& words, Random& random) {
    std::vector<std::string> text;
    while (static_cast<int>(text.size()) < count) {
        int length = 5 + static_cast<int>(random.below(16));
        for (int i = 0; i < length && static_cast<int>(text.size()) < count; ++i) {
            std::string word = words.draw(random);
            if (i == 0)
                word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
            if (i == length - 1) word += '.';
            text.push_back(word);
        }
    }
    return text;
}

// A document: fresh text with, now and then, a passage quoted from the shared pool.
std::vector<std::string> document(const Options& options, const ZipfWords& words,
                                  const std::vector<std::vector<std::string>>& passages,
                                  Random& random) {
    std::vector<std::string> text;
    while (static_cast<int>(text.size()) < options.words) {
        if (random.below(4) == 0) {
            const auto& passage = passages[random.below(passages.size())];
            text.insert(text.end(), passage.begin(), passage.end());
        } else {
            auto fresh = sentences(100 + static_cast<int>(random.below(300)), words, random);
            text.insert(text.end(), fresh.begin(), fresh.end());
        }
    }
    text.resize(options.words);
    return text;
}

// A near-duplicate: the original with about one word in twenty replaced and a few sentences
// dropped or added.
std::vector<std::string> editedCopy(const std::vector<std::string>& original,
                                    const ZipfWords& words, Random& random) {
    std::vector<std::string> text;
    for (const std::string& word : original) {
        int roll = static_cast<int>(random.below(200));
        if (roll < 10)
            text.push_back(words.draw(random));
        else if (roll == 10)
            continue;
        else
            text.push_back(word);
        if (roll == 11) {
            auto inserted = sentences(8, words, random);
            text.insert(text.end(), inserted.begin(), inserted.end());
        }
    }
    return text;
}

bool write(const std::string& path, const std::vector<std::string>& text) {
    std::ofstream out(path);
    for (size_t i = 0; i < text.size(); ++i) out << text[i] << ((i + 1) % 12 == 0 ? '\n' : ' ');
    out << '\n';
    return static_cast<bool>(out.flush());
}

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "makecorpus: " << problem << "\n"
              << "Usage: makecorpus DIR [--docs N] [--words W] [--vocabulary V] [--seed S]"
              << std::endl;
    std::exit(1);
}

long number(const char* text, const char* name, long low, long high) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        usage(std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
              std::to_string(high));
    return value;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--", 0) == 0) {
            if (i + 1 >= argc) usage(argument + " needs a value");
            const char* value = argv[++i];
            if (argument == "--docs")
                options.docs = static_cast<int>(number(value, "--docs", 1, 10000));
            else if (argument == "--words")
                options.words = static_cast<int>(number(value, "--words", 1, 10000000));
            else if (argument == "--vocabulary")
                options.vocabulary = static_cast<int>(number(value, "--vocabulary", 1, 1000000));
            else if (argument == "--seed")
                options.seed = static_cast<uint64_t>(number(value, "--seed", 0, 2147483647));
            else
                usage("unknown option " + argument);
        } else if (options.dir.empty()) {
            options.dir = argument;
        } else {
            usage("only one folder, please");
        }
    }
    if (options.dir.empty()) usage("name the folder to write");
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    if (mkdir(options.dir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::cerr << "makecorpus: cannot make " << options.dir << ": " << std::strerror(errno)
                  << std::endl;
        return 1;
    }
    Random random(options.seed);
    std::vector<std::string> vocabulary = makeVocabulary(options.vocabulary, random);
    ZipfWords words(vocabulary);
    std::vector<std::vector<std::string>> passages;
    for (int i = 0; i < 12; ++i)
        passages.push_back(sentences(50 + static_cast<int>(random.below(250)), words, random));

    std::vector<std::string> names;
    std::vector<std::string> previous;
    for (int d = 1; d <= options.docs; ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "doc%02d.txt", d);
        // About one document in five is a near-duplicate of the one before it.
        bool copy = !previous.empty() && random.below(5) == 0;
        std::vector<std::string> text =
            copy ? editedCopy(previous, words, random) : document(options, words, passages, random);
        std::string path = options.dir + "/" + name;
        if (!write(path, text)) {
            std::cerr << "makecorpus: cannot write " << path << std::endl;
            return 1;
        }
        names.push_back(path);
        previous = text;
    }
    std::ofstream list(options.dir + "/files.txt");
    for (const std::string& name : names) list << name << '\n';
    if (!list.flush()) {
        std::cerr << "makecorpus: cannot write " << options.dir << "/files.txt" << std::endl;
        return 1;
    }
    std::cout << "makecorpus: " << options.docs << " documents in " << options.dir << ", listed in "
              << options.dir << "/files.txt" << std::endl;
    return 0;
}
