// twinscan's document reading on arbitrary bytes, against a plain count of the phrases.
//
// The first bytes choose the phrase size (1 to 4), the kind of map and where the rest splits into
// a document and a file list. Both are written to files in a folder of their own, named d and l;
// the document is then loaded alone, and the list loaded as twinscan loads it, its names taken
// from that folder: d, l, names of nothing, directories (. and ..), names holding a NUL. A slash
// in the list becomes an underscore, which keeps every name inside the folder.
//
// Then the hybrid series: the six runs that share their inputs, with the list coming through a
// pipe (as from a process substitution) and the name p naming another pipe that holds the
// document. Each of them can be read only once, and every run must load the same documents, with
// the same messages, as the list and the document give when read as files.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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
#include "mapReadings.h"
#include "twinscan.h"

namespace {

using Counts = std::map<std::string, int>;

// Words as twinscan reads them: runs of bytes other than the six white-space bytes.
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
    for (auto& [phrase, count] : drain(map->getInOrder())) counts[phrase] = count;
    return counts;
}

void write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The name p in the folder leads to this descriptor, which holds a pipe only during the series.
constexpr int documentPipe = 200;

// The folder the documents live in, made once and removed at exit; the process works in it
// only while it loads the list.
struct Folder {
    std::string path = (std::filesystem::temp_directory_path() / "fuzz-twinscan-XXXXXX").string();
    Folder() {
        if (mkdtemp(path.data()) == nullptr) std::abort();
        std::string leads = "/dev/fd/" + std::to_string(documentPipe);
        if (symlink(leads.c_str(), (path + "/p").c_str()) != 0) std::abort();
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

Loaded loadInFolder(int useAVL, int maxR, int maxC, int phraseSize, const std::string& list = "l",
                    SeriesInputs* inputs = nullptr) {
    std::string home = std::filesystem::current_path().string();
    std::ostringstream messages;
    std::streambuf* standardError = std::cerr.rdbuf(messages.rdbuf());
    if (chdir(folder().c_str()) != 0) std::abort();
    Loaded loaded;
    loaded.docs = loadDocs(list, useAVL, maxR, maxC, phraseSize, inputs);
    if (chdir(home.c_str()) != 0) std::abort();
    std::cerr.rdbuf(standardError);
    loaded.messages = messages.str();
    return loaded;
}

// A pipe holding `bytes`, with nobody to write more: its reading end, or -1 when the bytes do not
// fit in it.
int pipeHolding(const std::string& bytes) {
    int ends[2];
    if (pipe(ends) != 0) std::abort();
    bool fits = bytes.size() <= static_cast<size_t>(fcntl(ends[1], F_GETPIPE_SZ)) &&
                ::write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    close(ends[1]);
    if (fits) return ends[0];
    close(ends[0]);
    return -1;
}

// The six runs of the series on the list and the document through pipes; `names` and `counts`
// are what every run must load, `messages` what every run must say.
std::string checkSeries(const std::string& document, const std::string& list, int phraseSize,
                        const std::vector<std::string>& names, const std::vector<Counts>& counts,
                        const std::string& messages) {
    int listPipe = pipeHolding(list);
    int held = pipeHolding(document);
    std::string fault;
    if (listPipe >= 0 && held >= 0 && dup2(held, documentPipe) == documentPipe) {
        SeriesInputs inputs;
        for (int maxC = 1; maxC < 300 && fault.empty(); maxC += 50) {
            std::string run = "run " + std::to_string(maxC) + ": ";
            Loaded loaded = loadInFolder(0, 40, maxC, phraseSize,
                                         "/dev/fd/" + std::to_string(listPipe), &inputs);
            OwnedDocuments<PhraseMap> docs(loaded.docs);
            if (loaded.messages != messages) fault = run + "loading wrote: " + loaded.messages;
            if (docs->getSize() != static_cast<int>(names.size()) && fault.empty())
                fault = run + std::to_string(docs->getSize()) + " documents were loaded";
            for (int i = 0; i < docs->getSize() && fault.empty(); ++i)
                if (docs->get(i).first != names[i] || countsOf(docs->get(i).second) != counts[i])
                    fault = run + "document " + std::to_string(i) + " (" + names[i] + ") differs";
            for (int i = 0; i < docs->getSize() && i < 3 && fault.empty(); ++i)
                for (int j = 0; j < docs->getSize() && j < 3; ++j)
                    if (compare(docs->get(i).second, docs->get(j).second) !=
                        overlapOf(counts[i], counts[j]))
                        fault = run + "an overlap differs";
        }
    }
    close(documentPipe);  // p leads nowhere again
    if (held >= 0) close(held);
    if (listPipe >= 0) close(listPipe);
    return fault;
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

    // In the series, p is the document through a pipe.
    std::string seriesMessages;
    for (size_t i = 0; i < names.size(); ++i) {
        bool known = names[i] == "d" || names[i] == "l" || names[i] == "p";
        if (!known) seriesMessages += "Specific file did not open.\n";
        if (names[i] == "p") counts[i] = expected[0];
    }
    return checkSeries(document, list, phraseSize, names, counts, seriesMessages);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return stopOnFault(check(data, size));
}
