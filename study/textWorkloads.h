#ifndef TEXTWORKLOADS_H
#define TEXTWORKLOADS_H

// The text workloads of the study, run through twinscan's own document operations
// (programs/twinscan.h): vocabulary accumulation over the licence and copyright texts that every
// Debian system carries, and the comparison of generated documents whose shared fraction of
// phrases is controlled.

#include <glob.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corpusGenerator.h"

namespace workload {

// Every word of /usr/share/common-licenses/* and /usr/share/doc/*/copyright, files in name order.
inline std::vector<std::string> systemTextWords() {
    std::vector<std::string> words;
    for (const char* pattern : {"/usr/share/common-licenses/*", "/usr/share/doc/*/copyright"}) {
        glob_t found;
        if (glob(pattern, 0, nullptr, &found) == 0) {
            for (size_t i = 0; i < found.gl_pathc; ++i) {
                std::ifstream file(found.gl_pathv[i]);
                std::string word;
                while (file >> word) words.push_back(word);
            }
        }
        globfree(&found);
    }
    return words;
}

// The first `count` words (or all there are) as one text, in text order or shuffled. With
// `pairs`, every token of the text is a two-word phrase of the original text, the words joined by
// a unit separator (a byte that is no white space and orders like the space); counted with phrase
// size 1, the keys are then the text's two-word phrases in whatever order the tokens are put.
inline std::string vocabularyText(const std::vector<std::string>& words, size_t count, bool pairs,
                                  bool shuffled, uint64_t seed) {
    count = std::min(count, words.size());
    std::vector<std::string> tokens;
    if (!pairs) {
        tokens.assign(words.begin(), words.begin() + count);
    } else {
        for (size_t i = 0; i + 1 < count; ++i) tokens.push_back(words[i] + '\x1f' + words[i + 1]);
    }
    if (shuffled) {
        corpus::Random random(seed);
        for (size_t i = tokens.size(); i > 1; --i)
            std::swap(tokens[i - 1], tokens[random.below(i)]);
    }
    std::string text;
    for (const std::string& token : tokens) {
        text += token;
        text += '\n';
    }
    return text;
}

// `docs` documents of `words` words each. A fraction `shared` of every document is the same
// common text, in 40-word passages placed in random order among passages of fresh text; the fresh
// words are drawn uniformly from a vocabulary of 20,000, so that fresh three-word phrases almost
// never meet in two documents. About `shared` of each document's phrases are therefore in every
// other document (fewer by the phrases that span a passage boundary).
inline std::vector<std::string> documentsWithSharedFraction(int docs, int words, double shared,
                                                            uint64_t seed) {
    const int passage = 40;
    static const std::vector<std::string> vocabulary = [] {
        corpus::Random random(1);
        return corpus::makeVocabulary(20000, random);
    }();
    corpus::Random random(seed);
    auto freshWords = [&](int count) {
        std::vector<std::string> text;
        for (int i = 0; i < count; ++i) text.push_back(vocabulary[random.below(vocabulary.size())]);
        return text;
    };
    int passages = std::max(1, words / passage);
    int sharedPassages = static_cast<int>(shared * passages + 0.5);
    std::vector<std::vector<std::string>> common;
    for (int p = 0; p < sharedPassages; ++p) common.push_back(freshWords(passage));
    std::vector<std::string> texts;
    for (int d = 0; d < docs; ++d) {
        std::vector<std::vector<std::string>> parts = common;
        while (static_cast<int>(parts.size()) < passages) parts.push_back(freshWords(passage));
        for (size_t i = parts.size(); i > 1; --i) std::swap(parts[i - 1], parts[random.below(i)]);
        std::string text;
        for (const auto& part : parts)
            for (const std::string& word : part) text += word + ' ';
        texts.push_back(text + '\n');
    }
    return texts;
}

}  // namespace workload

#endif
