#ifndef TEXTWORKLOADS_H
#define TEXTWORKLOADS_H

// The text workloads of the study, run through twinscan's own document operations
// (programs/twinscan.h): vocabulary accumulation over a fixed text that a Debian package ships, the
// identifiers of the installed C++ standard library's headers and the file paths that packages
// list, and the comparison of generated documents whose shared fraction of phrases is
// controlled. And the page traces of real programs, read from valgrind's lackey tool.

#include <glob.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "corpusGenerator.h"

namespace workload {

// The files that a glob pattern names, in name order (none when nothing matches).
inline std::vector<std::string> filesMatching(const std::string& pattern) {
    std::vector<std::string> names;
    glob_t found;
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i) names.push_back(found.gl_pathv[i]);
    globfree(&found);
    return names;
}

// The fixed text of the vocabulary family: the quotations of the Debian package `fortunes`, every
// file of /usr/share/games/fortunes but the index files (.dat) and the links to them (.u8), in
// name order, as words separated by white space. The same on every machine with the same version
// of the package; scripts/study installs it and names its version.
const char* const fixedTextDirectory = "/usr/share/games/fortunes";

inline std::vector<std::string> fixedTextFiles() {
    std::vector<std::string> files;
    for (const std::string& name : filesMatching(std::string(fixedTextDirectory) + "/*")) {
        if (name.size() > 4 && (name.compare(name.size() - 4, 4, ".dat") == 0 ||
                                name.compare(name.size() - 3, 3, ".u8") == 0))
            continue;
        files.push_back(name);
    }
    return files;
}

inline std::vector<std::string> fixedTextWords() {
    std::vector<std::string> words;
    for (const std::string& name : fixedTextFiles()) {
        std::ifstream file(name);
        std::string word;
        while (file >> word) words.push_back(word);
    }
    return words;
}

// The identifiers of the installed C++ standard library's headers (GCC's libstdc++ under
// /usr/include/c++/VERSION, files and subdirectories in name order, the highest version), in text
// order: what a compiler's symbol table meets. An identifier is a letter or underscore followed
// by letters, digits and underscores, outside comments, string and character literals.
inline std::string standardHeadersDirectory() {
    std::vector<std::string> versions = filesMatching("/usr/include/c++/[0-9]*");
    std::sort(versions.begin(), versions.end(), [](const std::string& a, const std::string& b) {
        return std::atoi(a.c_str() + 17) < std::atoi(b.c_str() + 17);
    });
    return versions.empty() ? "" : versions.back();
}

inline void appendIdentifiers(const std::string& source, std::vector<std::string>& out) {
    size_t i = 0, n = source.size();
    auto isStart = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; };
    auto isPart = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    while (i < n) {
        char c = source[i];
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            while (i < n && source[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            size_t end = source.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '"' || c == '\'') {
            for (++i; i < n && source[i] != c && source[i] != '\n'; ++i)
                if (source[i] == '\\') ++i;
            ++i;
        } else if (isStart(c)) {
            size_t begin = i;
            while (i < n && isPart(source[i])) ++i;
            out.push_back(source.substr(begin, i - begin));
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < n && (isPart(source[i]) || source[i] == '.')) ++i;
        } else {
            ++i;
        }
    }
}

inline std::vector<std::string> standardHeaderIdentifiers() {
    std::vector<std::string> identifiers;
    std::string root = standardHeadersDirectory();
    if (root.empty()) return identifiers;
    std::vector<std::string> pending = {root};
    std::vector<std::string> files;
    while (!pending.empty()) {  // every file below root, in name order, depth first
        std::string directory = pending.back();
        pending.pop_back();
        std::vector<std::string> entries = filesMatching(directory + "/*");
        std::vector<std::string> subdirectories;
        for (const std::string& entry : entries) {
            struct stat info;
            if (stat(entry.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                subdirectories.push_back(entry);
            else
                files.push_back(entry);
        }
        for (auto it = subdirectories.rbegin(); it != subdirectories.rend(); ++it)
            pending.push_back(*it);
    }
    for (const std::string& name : files) {
        std::ifstream file(name);
        std::stringstream text;
        text << file.rdbuf();
        appendIdentifiers(text.str(), identifiers);
    }
    return identifiers;
}

// The packages whose file lists give the paths family, with their lists in the package manager's
// database: long shared prefixes (/usr/include/boost/...), one path per line.
inline std::vector<std::string> pathListPackages() {
    return {"libboost1.74-dev", "libstdc++-12-dev", "libabsl-dev"};
}

// Every path of those lists, lists in the order above, each in its own order; lists that are not
// installed are left out. A path holding white space (which a token cannot) is left out too.
inline std::vector<std::string> packagePaths() {
    std::vector<std::string> paths;
    for (const std::string& package : pathListPackages()) {
        for (const std::string& list : filesMatching("/var/lib/dpkg/info/" + package + "*.list")) {
            std::ifstream file(list);
            std::string line;
            while (std::getline(file, line)) {
                bool blank = line.empty() || line == "/.";
                for (char c : line) blank = blank || std::isspace(static_cast<unsigned char>(c));
                if (!blank) paths.push_back(line);
            }
        }
    }
    return paths;
}

// A program's page trace, both ways: with a repeat of the page just before dropped (one page
// table lookup per change of page, as a one-entry translation cache would leave), and with the
// repeats kept.
struct PageTrace {
    std::vector<std::uint64_t> changes, accesses;
};

// The page numbers (address / 4096) of the data accesses in valgrind lackey's memory trace
// (--trace-mem=yes: lines " L addr,size", " S ...", " M ..."; instruction lines "I ..." and
// everything else are skipped), at most `limit` of them each way: read until `limit` changes of
// page (the accesses, never fewer, reach it first) or the trace's end. With `startAt` (an
// instruction address), the trace starts at the first superblock that runs there (lackey's
// --trace-superblocks=yes lines "SB addr"): what ran before it (the dynamic loader's start-up,
// or the program's own) is skipped.
// `tracedPid`, when given, is set to the traced process's id, which valgrind's own lines
// ("==PID== ...") give.
inline PageTrace pageTraceFromLackey(FILE* trace, size_t limit, std::uint64_t startAt = 0,
                                     long* tracedPid = nullptr) {
    PageTrace pages;
    bool started = startAt == 0;
    char line[256];
    while (pages.changes.size() < limit && std::fgets(line, sizeof line, trace) != nullptr) {
        if (tracedPid != nullptr && *tracedPid == 0 && line[0] == '=' && line[1] == '=')
            *tracedPid = std::strtol(line + 2, nullptr, 10);
        if (!started) {
            started = line[0] == 'S' && line[1] == 'B' && line[2] == ' ' &&
                      std::strtoull(line + 3, nullptr, 16) == startAt;
            continue;
        }
        if (line[0] != ' ' || (line[1] != 'L' && line[1] != 'S' && line[1] != 'M')) continue;
        char* end = nullptr;
        unsigned long long address = std::strtoull(line + 2, &end, 16);
        if (end == line + 2 || *end != ',') continue;
        std::uint64_t page = address >> 12;
        if (pages.accesses.size() < limit) pages.accesses.push_back(page);
        if (pages.changes.empty() || pages.changes.back() != page) pages.changes.push_back(page);
    }
    return pages;
}

// Where valgrind (amd64) maps a position-independent executable: its entry point runs at this
// address plus the entry that its ELF header gives.
const std::uint64_t valgrindExecutableBase = 0x108000;

// What `executable`'s ELF header says of where it runs under valgrind: how far valgrind moves the
// addresses the file gives (none for an executable at a fixed address, valgrindExecutableBase
// for a position-independent one) and its entry point, as the file gives it; `valid` is false
// when it is no 64-bit ELF executable.
struct ExecutableUnderValgrind {
    bool valid = false;
    std::uint64_t shift = 0, entry = 0;
};
inline ExecutableUnderValgrind executableUnderValgrind(const std::string& executable) {
    std::ifstream file(executable, std::ios::binary);
    unsigned char header[32] = {};
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {};
    if (header[0] != 0x7f || header[1] != 'E' || header[2] != 'L' || header[3] != 'F' ||
        header[4] != 2 || header[5] != 1)
        return {};
    const unsigned type = header[16] | header[17] << 8;
    std::uint64_t entry = 0;
    for (int i = 7; i >= 0; --i) entry = entry << 8 | header[24 + i];
    if (type == 2) return {true, 0, entry};                       // ET_EXEC: at its own address
    if (type == 3) return {true, valgrindExecutableBase, entry};  // ET_DYN
    return {};
}

// The address at which `executable`'s entry point runs under valgrind, or 0 when it is no 64-bit
// ELF executable.
inline std::uint64_t entryUnderValgrind(const std::string& executable) {
    const ExecutableUnderValgrind where = executableUnderValgrind(executable);
    return where.valid ? where.shift + where.entry : 0;
}

// The address that `nm -D --defined-only` output (lines "ADDRESS TYPE NAME") gives to the
// function (type T or t) named `symbol` exactly, or 0 when it names none.
inline std::uint64_t functionAddressIn(FILE* symbols, const std::string& symbol) {
    char line[4096];
    while (std::fgets(line, sizeof line, symbols) != nullptr) {
        char* end = nullptr;
        const unsigned long long address = std::strtoull(line, &end, 16);
        if (end == line || end[0] != ' ' || (end[1] != 'T' && end[1] != 't') || end[2] != ' ')
            continue;
        std::string name(end + 3);
        while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
        if (name == symbol) return address;
    }
    return 0;
}

// The address at which the function `symbol` (its name in `executable`'s dynamic symbol table,
// as the linker gives it) runs under valgrind, or 0 when the table has no such function or
// `executable` is no 64-bit ELF executable.
inline std::uint64_t functionUnderValgrind(const std::string& executable,
                                           const std::string& symbol) {
    const ExecutableUnderValgrind where = executableUnderValgrind(executable);
    if (!where.valid) return 0;
    FILE* symbols = popen(("nm -D --defined-only '" + executable + "' 2>/dev/null").c_str(), "r");
    if (symbols == nullptr) return 0;
    const std::uint64_t address = functionAddressIn(symbols, symbol);
    pclose(symbols);
    return address == 0 ? 0 : where.shift + address;
}

// Runs `executable` with `arguments` (words of a shell command line) under valgrind's lackey, in
// an environment of PATH alone and with every signal at its default (so that its stack, and with
// it the trace, does not depend on the caller's environment, nor its code path on whether the
// caller ignores SIGINT, as a shell's background job does: sort, for one, then installs no
// handlers), and returns its first `limit` page numbers each way from its entry point on or,
// given `startFunction` (a name in its dynamic symbol table), from the first call of that
// function on, as pageTraceFromLackey reads them; the program is stopped once they are read.
// Empty when valgrind cannot be run or the start never ran.
inline PageTrace pageTraceOf(const std::string& executable, const std::string& arguments,
                             size_t limit, const std::string& startFunction = "") {
    const std::uint64_t start = startFunction.empty()
                                    ? entryUnderValgrind(executable)
                                    : functionUnderValgrind(executable, startFunction);
    if (start == 0) return {};
    // A function called directly is otherwise translated as part of its caller's superblock
    // (valgrind follows direct calls), so that no superblock starts at it: with a start function,
    // every call starts one of its own.
    std::string line =
        "env -i --default-signal PATH=/usr/bin:/bin valgrind --tool=lackey --trace-mem=yes "
        "--trace-superblocks=yes " +
        std::string(startFunction.empty() ? "" : "--vex-guest-chase=no ") + "--log-fd=9 " +
        executable + " " + arguments + " 9>&1 >/dev/null 2>/dev/null";
    FILE* trace = popen(line.c_str(), "r");
    if (trace == nullptr) return {};
    long pid = 0;
    PageTrace pages = pageTraceFromLackey(trace, limit, start, &pid);
    // The program would run on to its end under lackey (valgrind does not stop when its log can
    // no longer be written), which can take many minutes: it is ended once its pages are read.
    if (pid > 0) kill(static_cast<pid_t>(pid), SIGKILL);
    pclose(trace);
    return pages;
}

// A checksum of a sequence (FNV-1a over its numbers' bytes), as the tables give it: two machines
// whose traces or texts give the same one have the same.
inline std::uint64_t checksumOf(const std::vector<std::uint64_t>& values) {
    std::uint64_t hash = 1469598103934665603ull;
    for (std::uint64_t value : values)
        for (int i = 0; i < 8; ++i) hash = (hash ^ ((value >> (8 * i)) & 0xff)) * 1099511628211ull;
    return hash;
}
inline std::uint64_t checksumOf(const std::vector<std::string>& words) {
    std::uint64_t hash = 1469598103934665603ull;
    for (const std::string& word : words) {
        for (unsigned char c : word) hash = (hash ^ c) * 1099511628211ull;
        hash = (hash ^ 0x20) * 1099511628211ull;
    }
    return hash;
}

// Tokens as one text of one token a line, in their order or shuffled.
inline std::string tokenText(const std::vector<std::string>& tokens, size_t count, bool shuffled,
                             uint64_t seed) {
    std::vector<std::string> chosen(tokens.begin(),
                                    tokens.begin() + std::min(count, tokens.size()));
    if (shuffled) {
        corpus::Random random(seed);
        for (size_t i = chosen.size(); i > 1; --i)
            std::swap(chosen[i - 1], chosen[random.below(i)]);
    }
    std::string text;
    for (const std::string& token : chosen) text += token + '\n';
    return text;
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
