#ifndef CORPUSGENERATOR_H
#define CORPUSGENERATOR_H

// A deterministic corpus made from nothing but a seed, imitating what document comparison meets:
// words drawn from a generated vocabulary with the skew of natural text (the word of rank r is
// drawn with weight 1 / r^1.1, the short words most often), cut into sentences that begin with a
// capital and end with a full stop; shared passages that several documents quote word for word;
// and near-duplicates, where one document is a lightly edited copy of the one before. The same
// shape gives the same words on every platform: the random numbers come from a fixed generator,
// not from the standard library's distributions.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace corpus {

struct Shape {
    int docs = 30;
    int words = 3000;  // per document; a near-duplicate differs a little
    int vocabulary = 5000;
    uint64_t seed = 1;
};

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

// Pronounceable made-up words of one to four syllables; distinct, so ranks mean something. The
// syllables allow only so many short words, so once 50000 words are drawn a repeat is accepted
// rather than drawn again (every corpus ever written depends on this exact rule).
inline std::vector<std::string> makeVocabulary(int count, Random& random) {
    const size_t distinctWords = 50000;
    static const char* onsets[] = {"b",  "c",  "d",  "f",  "g",  "h",  "l", "m",
                                   "n",  "p",  "r",  "s",  "t",  "v",  "w", "br",
                                   "st", "tr", "pl", "ch", "sh", "th", ""};
    static const char* vowels[] = {"a", "e", "i", "o", "u", "ea", "ou", "ai", "io"};
    static const char* codas[] = {"", "", "n", "r", "s", "t", "l", "nd", "st", "m"};
    std::vector<std::string> words;
    std::unordered_set<std::string> seen;  // the words drawn so far, while repeats are refused
    while (static_cast<int>(words.size()) < count) {
        std::string word;
        int syllables = 1 + static_cast<int>(random.below(4));
        for (int s = 0; s < syllables; ++s) {
            word += onsets[random.below(sizeof onsets / sizeof *onsets)];
            word += vowels[random.below(sizeof vowels / sizeof *vowels)];
            word += codas[random.below(sizeof codas / sizeof *codas)];
        }
        if (words.size() < distinctWords && !seen.insert(word).second) continue;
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
inline std::vector<std::string> sentences(int count, const ZipfWords& words, Random& random) {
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
inline std::vector<std::string> document(int wordCount, const ZipfWords& words,
                                         const std::vector<std::vector<std::string>>& passages,
                                         Random& random) {
    std::vector<std::string> text;
    text.reserve(static_cast<size_t>(wordCount) + 400);  // the last passage or run may overshoot
    while (static_cast<int>(text.size()) < wordCount) {
        if (random.below(4) == 0) {
            const auto& passage = passages[random.below(passages.size())];
            text.insert(text.end(), passage.begin(), passage.end());
        } else {
            auto fresh = sentences(100 + static_cast<int>(random.below(300)), words, random);
            text.insert(text.end(), fresh.begin(), fresh.end());
        }
    }
    text.resize(wordCount);
    return text;
}

// A near-duplicate: the original with about one word in twenty replaced and a few sentences
// dropped or added.
inline std::vector<std::string> editedCopy(const std::vector<std::string>& original,
                                           const ZipfWords& words, Random& random) {
    std::vector<std::string> text;
    text.reserve(original.size());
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

// Makes the documents of a corpus one at a time, in order, so that a corpus of any size needs
// the memory of the vocabulary, the shared passages and one document; two while a near-duplicate
// is made from the one before. The documents are those of generate().
class Generator {
public:
    explicit Generator(const Shape& shape)
        : shape(shape),
          random(shape.seed),
          vocabulary(makeVocabulary(shape.vocabulary, random)),
          words(vocabulary) {
        for (int i = 0; i < 12; ++i)
            passages.push_back(sentences(50 + static_cast<int>(random.below(250)), words, random));
    }
    Generator(const Generator&) = delete;  // `words` refers to this generator's vocabulary
    Generator& operator=(const Generator&) = delete;

    // Whether a document is still to come.
    bool more() const { return made < shape.docs; }

    // The next document's words, held until the call after. Call only while more().
    const std::vector<std::string>& next() {
        // About one document in five is a near-duplicate of the one before it.
        bool copy = made > 0 && random.below(5) == 0;
        if (!copy) std::vector<std::string>().swap(last);  // only a copy needs the one before
        std::vector<std::string> text =
            copy ? editedCopy(last, words, random) : document(shape.words, words, passages, random);
        last = std::move(text);
        ++made;
        return last;
    }

private:
    Shape shape;
    Random random;
    std::vector<std::string> vocabulary;
    ZipfWords words;
    std::vector<std::vector<std::string>> passages;
    std::vector<std::string> last;
    int made = 0;
};

// The documents of a corpus, each as its words, all at once.
inline std::vector<std::vector<std::string>> generate(const Shape& shape) {
    Generator generator(shape);
    std::vector<std::vector<std::string>> docs;
    while (generator.more()) docs.push_back(generator.next());
    return docs;
}

// A document's text as written to a file: twelve words a line, and a newline at the end.
inline void writeText(std::ostream& out, const std::vector<std::string>& words) {
    for (size_t i = 0; i < words.size(); ++i) {
        out << words[i];
        out << ((i + 1) % 12 == 0 ? '\n' : ' ');
    }
    out << '\n';
}

// The same text as a string.
inline std::string asText(const std::vector<std::string>& words) {
    std::ostringstream text;
    writeText(text, words);
    return text.str();
}

}  // namespace corpus

#endif
