// twinscan's document reading on arbitrary bytes, against a plain count of the phrases.
//
// The first bytes choose the phrase size (1 to 4), the kind of map and where the rest splits into
// a document and a file list. Both are written to files in a folder of their own, named d and l;
// the document is then loaded alone, and the list loaded as twinscan loads it, its names taken
// from that folder: d, l, names of nothing, directories (. and ..), names holding a NUL. A slash
// in the list becomes an underscore, which keeps every name inside the folder.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fuzzTarget.h"
#include "twinscan.h"

namespace {

using Counts = std::map<std::string, int>;

// Words as the design defines them: runs of bytes other than the six white-space bytes.
std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        bool space = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
        if (!space) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    return words;
}

// Every window of phraseSize consecutive words, each word followed by one space.
Counts phrasesOf(const std::string& text, int phraseSize) {
    std::vector<std::string> words = wordsOf(text);
    Counts counts;
    for (size_t start = 0; start + phraseSize <= words.size(); ++start) {
        std::string phrase;
        for (size_t i = start; i < start + phraseSize; ++i) phrase += words[i] + " ";
        ++counts[phrase];
    }
    return counts;
}

int overlapOf(const Counts& a, const Counts& b) {
    int sum = 0;
    for (auto& [phrase, count] : a) {
        auto other = b.find(phrase);
        if (other != b.end()) sum += std::min(count, other->second);
    }
    return sum;
}

Counts countsOf(PhraseMap* map) {
    Counts counts;
    Queue<Pair<std::string, int>>* phrases = map->getInOrder();
    while (!phrases->isEmpty()) {
        Pair<std::string, int> entry = phrases->dequeue();
        counts[entry.first] = entry.second;
    }
    delete phrases;
    return counts;
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The folder the documents live in, made once and removed at exit; the process works in it
// only while it loads the list.
struct Folder {
    std::string path = (std::filesystem::temp_directory_path() / "fuzz-twinscan-XXXXXX").string();
    Folder() {
        if (mkdtemp(path.data()) == nullptr) std::abort();
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

const std::string& folder() {
    static const Folder made;
    return made.path;
}

// What loading wrote on standard error, and the document list it gave.
struct Loaded {
    std::string messages;
    List<Document>* docs = nullptr;
};

Loaded loadInFolder(int useAVL, int maxR, int maxC, int phraseSize) {
    std::string home = std::filesystem::current_path().string();
    std::ostringstream messages;
    std::streambuf* standardError = std::cerr.rdbuf(messages.rdbuf());
    if (chdir(folder().c_str()) != 0) std::abort();
    Loaded loaded;
    loaded.docs = loadDocs("l", useAVL, maxR, maxC, phraseSize);
    if (chdir(home.c_str()) != 0) std::abort();
    std::cerr.rdbuf(standardError);
    loaded.messages = messages.str();
    return loaded;
}

std::string check(const uint8_t* data, size_t size) {
    if (size < 3) return "";
    int phraseSize = 1 + data[0] % 4;
    int useAVL = data[1] % 3;
    int maxC = 1 + data[1] / 3 % 8;
    int maxR = 1 + data[1] / 24 % 4;
    std::string rest(reinterpret_cast<const char*>(data) + 3, size - 3);
    size_t split = rest.size() * data[2] / 256;
    std::string document = rest.substr(0, split), list = rest.substr(split);
    for (char& c : list)
        if (c == '/') c = '_';
    write(folder() + "/d", document);
    write(folder() + "/l", list);
    const Counts expected[] = {phrasesOf(document, phraseSize), phrasesOf(list, phraseSize)};

    std::unique_ptr<PhraseMap> alone(storeDoc(folder() + "/d", useAVL, maxR, maxC, phraseSize));
    if (countsOf(alone.get()) != expected[0]) return "the counts of the document differ";

    Loaded loaded = loadInFolder(useAVL, maxR, maxC, phraseSize);
    OwnedDocuments<PhraseMap> docs(loaded.docs);
    std::vector<std::string> names = wordsOf(list);
    if (docs->getSize() != static_cast<int>(names.size()))
        return "the list names " + std::to_string(names.size()) + " documents, " +
               std::to_string(docs->getSize()) + " were loaded";
    std::string messages;
    std::vector<Counts> counts;
    for (int i = 0; i < docs->getSize(); ++i) {
        Document doc = docs->get(i);
        if (doc.first != names[i]) return "document " + std::to_string(i) + " has another name";
        bool known = names[i] == "d" || names[i] == "l";
        if (!known) messages += "Specific file did not open.\n";
        counts.push_back(known ? expected[names[i] == "l"] : Counts{});
        if (countsOf(doc.second) != counts.back())
            return "the counts of document " + std::to_string(i) + " (" + names[i] + ") differ";
    }
    if (loaded.messages != messages) return "loading wrote: " + loaded.messages;
    for (int i = 0; i < docs->getSize() && i < 3; ++i)
        for (int j = 0; j < docs->getSize() && j < 3; ++j)
            if (compare(docs->get(i).second, docs->get(j).second) !=
                overlapOf(counts[i], counts[j]))
                return "the overlap of documents " + std::to_string(i) + " and " +
                       std::to_string(j) + " differs";
    bestCompare(docs.get());
    for (int i = 0; i < docs->getSize(); ++i)
        if (countsOf(docs->get(i).second) != counts[i])
            return "comparing changed the counts of document " + std::to_string(i);
    return "";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return stopOnFault(check(data, size));
}
