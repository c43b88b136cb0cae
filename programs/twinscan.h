#ifndef TWINSCAN_H
#define TWINSCAN_H

// The document operations of the twinscan benchmark. A document is its file name and a map from
// each phrase (phraseSize consecutive words, each followed by one space) to the number of times
// the phrase occurs. The calls these operations make on the maps, in their order and number,
// are the workload that the benchmark times.
//
// Each operation is written once, as a template over the kind of map a document holds, so that
// the benchmark and any study of the maps run the very same calls; the functions over
// BST<std::string, int> that twinscan itself uses are those templates for that map. A map kind
// `Map` needs what BST offers: insert, contains, find and update with a phrase (a std::string,
// so the key type must be constructible from one without a cast) and an int count; getInOrder,
// giving a Queue of pairs whose second is the count; getHeight and getSize; deletion through a
// Map pointer.

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <istream>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "library/circularArrayList.h"
#include "pair.h"

using PhraseMap = BST<std::string, int>;
using Document = Pair<std::string, PhraseMap*>;

// An argument's number as atoi reads it (leading white space, one sign, digits up to the first
// other character; no number gives 0), except that a value beyond the range of int saturates to
// the nearest bound.
inline int convertArgument(const char* text) {
    while (std::isspace(static_cast<unsigned char>(*text))) ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    long long magnitude = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text) {
        magnitude = magnitude * 10 + (*text - '0');
        if (magnitude >= limit) {
            magnitude = limit;
            break;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Counts and sums of counts stop at the largest int instead of overflowing: a phrase met more
// often than that, or an overlap larger than that, reads as INT_MAX. Both operands are counts,
// never negative.
inline int saturatingAdd(int count, int more) {
    return count > INT_MAX - more ? INT_MAX : count + more;
}

// Memory ran out during a run. what() says what the run was doing, for example "memory ran out
// while loading doc01.txt"; what the failing operation had built is freed by the time it is
// thrown. (The text is held by a runtime_error, whose copies share it and cannot throw.)
class OutOfMemory : public std::bad_alloc {
public:
    explicit OutOfMemory(const std::string& doing) : message("memory ran out while " + doing) {}
    const char* what() const noexcept override { return message.what(); }

private:
    std::runtime_error message;
};

// An empty map of the kind the selector names: 0 the hybrid map with interval maxC and limit
// maxR, 1 the splay tree, anything else the AVL tree. The document operations take maxR before
// maxC, while the hybrid map's constructor takes its interval first: both orders are fixed.
inline PhraseMap* newPhraseMap(int useAVL, int maxR, int maxC) {
    if (useAVL == 0) return new SPLAVL<std::string, int>(maxC, maxR);
    if (useAVL == 1) return new SplayTree<std::string, int>();
    return new AVLTree<std::string, int>();
}

// Opens the file `name` for reading and tells whether it can be read. A directory opens on some
// systems and fails at its first read, which a peek finds out without taking anything from the
// stream. A name that holds a NUL byte is no path: the system would take it only up to the NUL
// and open another file, so it opens nothing.
inline bool openForReading(std::ifstream& file, const std::string& name) {
    if (name.find('\0') != std::string::npos) return false;
    file.open(name);
    if (!file.is_open()) return false;
    file.peek();
    return !file.bad();
}

// Calls `count(phrase, first)` for every phrase of a text, in order: the first phraseSize words
// make the first phrase (first is true), and each further word slides the window one word on and
// rebuilds the phrase from the whole window. A text with fewer words than phraseSize (an empty
// one too) has no complete phrase. Words are read until the end of the text, so the last word
// counts whether or not white space follows it. Returns whether the text was read to its end:
// false after a read that failed (an input error, or a word too long to be held in memory), when
// only the phrases before it were counted.
template <typename Count>
bool forEachPhrase(std::istream& text, int phraseSize, Count count) {
    CircularArrayList<std::string> window;
    List<std::string>& words = window;  // the last phraseSize words, the oldest at the head
    std::string word;
    std::string phrase;
    for (int i = 0; i < phraseSize; ++i) {
        if (!(text >> word)) return !text.bad();
        words.insertAtTail(word);
        phrase += words.peekTail();
        phrase += ' ';
    }
    count(phrase, true);
    while (text >> word) {
        words.removeHead();
        phrase.clear();
        words.insertAtTail(word);
        for (int i = 0; i < phraseSize; ++i) {
            phrase += words.get(i);
            phrase += ' ';
        }
        count(phrase, false);
    }
    return !text.bad();
}

// Counts one occurrence of a phrase in `map`: the first phrase of a document with insert, as the
// map is still empty; a later one with contains, then find and update when present (the count
// saturating), insert when not.
template <typename Map>
void countOccurrence(Map* map, const std::string& phrase, bool first) {
    if (first) {
        map->insert(phrase, 1);
    } else if (map->contains(phrase)) {
        int value = map->find(phrase);
        map->update(phrase, saturatingAdd(value, 1));
    } else {
        map->insert(phrase, 1);
    }
}

// Counts every phrase of a text into `map`; returns whether the text was read to its end.
template <typename Map>
bool countPhrases(std::istream& text, Map* map, int phraseSize) {
    return forEachPhrase(text, phraseSize, [map](const std::string& phrase, bool first) {
        countOccurrence(map, phrase, first);
    });
}

// The overlap of two documents: over every phrase of doc1 that doc2 holds too, the smaller of the
// two counts. doc1 is walked in phrase order; doc2 is searched once per phrase of doc1 and read
// once more per shared phrase, which in the splay-based maps restructures doc2.
template <typename Map>
int compare(Map* doc1, Map* doc2) {
    int matches = 0;
    using Phrases = std::remove_pointer_t<decltype(doc1->getInOrder())>;
    std::unique_ptr<Phrases> phrasesToCompare(doc1->getInOrder());
    while (!phrasesToCompare->isEmpty()) {
        auto currentPair = phrasesToCompare->dequeue();
        if (doc2->contains(currentPair.first)) {
            int doc1Value = currentPair.second;
            int doc2Value = doc2->find(currentPair.first);
            matches = saturatingAdd(matches, doc1Value < doc2Value ? doc1Value : doc2Value);
        }
    }
    return matches;
}

inline int compare(PhraseMap* doc1, PhraseMap* doc2) {
    return compare<PhraseMap>(doc1, doc2);
}

// Compares every document with every other one: document i meets its partners in the cyclic
// order i + 1, ..., numDoc - 1, 0, ..., i - 1. A document with an empty map is never walked, but
// it is still searched. The best match of each document and the largest height are gathered as
// the workload has them, and not reported. Memory running out is reported as OutOfMemory naming
// the two documents; the documents stay the caller's to free.
template <typename Map>
void bestCompare(List<Pair<std::string, Map*>>* docList) {
    int numDoc = docList->getSize();
    int maxHeight = 0;
    for (int i = 0; i < numDoc; ++i) {
        Map* doc1 = docList->get(i).second;
        int currentHeight = doc1->getHeight();
        int currentSize = doc1->getSize();
        if (currentSize == 0) continue;
        int bestMatch = 0;
        std::string bestFile;
        for (int j = 1; j < numDoc; ++j) {
            int k = (i + j) % numDoc;
            Map* doc2 = docList->get(k).second;
            if (currentHeight > maxHeight) maxHeight = doc1->getHeight();
            int currentMatch;
            try {
                currentMatch = compare<Map>(doc1, doc2);
            } catch (const std::bad_alloc&) {
                throw OutOfMemory("comparing " + docList->get(i).first + " with " +
                                  docList->get(k).first);
            }
            if (currentMatch >= bestMatch) {
                bestMatch = currentMatch;
                bestFile = docList->get(k).first;
            }
        }
    }
}

inline void bestCompare(List<Document>* docList) {
    bestCompare<PhraseMap>(docList);
}

// Deletes every document's map; the list itself, its entries as they were, is the caller's to
// delete. Freeing must not need memory, as it runs when memory has run out, so no entry is copied
// (a copy of a long name allocates): each entry is moved out at the head, its map deleted, and the
// entry moved back in at the tail, where the list has room again. A document list is a
// CircularArrayList, whose removal and insertion of an entry that moves without throwing allocate
// nothing and copy nothing; after one turn the entries are in their order again.
template <typename Map>
void cleanUp(List<Pair<std::string, Map*>>* docList) {
    static_assert(std::is_nothrow_move_constructible_v<Pair<std::string, Map*>> &&
                  std::is_nothrow_move_assignable_v<Pair<std::string, Map*>>);
    for (int i = 0, count = docList->getSize(); i < count; ++i) {
        Pair<std::string, Map*> entry = docList->removeHead();
        Map* BSTtoDelete = entry.second;
        if (BSTtoDelete != nullptr) delete BSTtoDelete;
        docList->insertAtTail(std::move(entry));
    }
}

inline void cleanUp(List<Document>* docList) {
    cleanUp<PhraseMap>(docList);
}

// Owns a document list and every map in it, and frees them all when it goes.
template <typename Map>
struct FreeDocuments {
    void operator()(List<Pair<std::string, Map*>>* docList) const {
        cleanUp<Map>(docList);
        delete docList;
    }
};
template <typename Map>
using OwnedDocuments = std::unique_ptr<List<Pair<std::string, Map*>>, FreeDocuments<Map>>;

// The kind of map that a maker of maps (a callable returning a new map) makes.
template <typename MakeMap>
using MapMadeBy = std::remove_pointer_t<std::invoke_result_t<MakeMap&>>;

// What the runs of a hybrid series share: every input that is not a regular file. A regular file
// is read again by each run, as the load phase measures; a pipe, a FIFO or a device could not give
// the same bytes twice (a pipe is empty once drained, a FIFO waits in open for a writer that has
// gone), so it is read once, at its first use in the series, and what that read gave serves every
// later use: a document's bytes, a file list's names, or the failure that ended the read. What
// is kept stays in memory until the series ends. Inputs are known by their names as given.
class SeriesInputs {
public:
    // How the first read of a document went, and its bytes when it was read to its end.
    struct KeptDocument {
        bool opened = false;
        bool readToItsEnd = false;
        std::string bytes;
    };
    // How the first read of a file list went, and the names read from it before it ended.
    struct KeptList {
        bool opened = false;
        bool readToItsEnd = false;
        std::vector<std::string> names;
    };

    // Whether `name` is an input to read once: it names something that is neither a regular file
    // nor a directory (which opens nothing, each time alike). A name that names nothing, or holds
    // a NUL byte (no path), is left to fail to open as it always does.
    static bool readsOnce(const std::string& name) {
        struct stat status;
        if (name.find('\0') != std::string::npos || stat(name.c_str(), &status) != 0) return false;
        return !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
    }

    // What the first read of a document or file list of this name gave, if one was kept.
    const KeptDocument* document(const std::string& name) const { return find(documents, name); }
    const KeptList* fileList(const std::string& name) const { return find(fileLists, name); }

    // Keeps what a first read gave. May throw std::bad_alloc, keeping nothing.
    void keep(const std::string& name, KeptDocument read) {
        documents.emplace(name, std::move(read));
    }
    void keep(const std::string& name, KeptList read) { fileLists.emplace(name, std::move(read)); }

private:
    std::map<std::string, KeptDocument> documents;
    std::map<std::string, KeptList> fileLists;

    template <typename Kept>
    static const Kept* find(const std::map<std::string, Kept>& kept, const std::string& name) {
        auto found = kept.find(name);
        return found == kept.end() ? nullptr : &found->second;
    }
};

// Reads through another stream buffer and keeps a copy of every byte it passes on. When the copy
// cannot grow, it is dropped (its memory is free again) and the reading goes on without one:
// copied() then says the copy is not whole, and the reader decides what that means. A stream
// would take memory running out for an input error, so it never sees that failure. An input
// error of the source goes through as it came.
class CopyingBuffer : public std::streambuf {
public:
    CopyingBuffer(std::streambuf* source, std::string& copy) : source(source), copy(copy) {}
    bool copied() const { return whole; }

protected:
    int_type underflow() override {
        std::streamsize got = source->sgetn(chunk, sizeof chunk);
        if (got <= 0) return traits_type::eof();
        if (whole) {
            try {
                copy.append(chunk, static_cast<std::size_t>(got));
            } catch (const std::bad_alloc&) {
                std::string().swap(copy);
                whole = false;
            }
        }
        setg(chunk, chunk, chunk + got);
        return traits_type::to_int_type(chunk[0]);
    }

private:
    std::streambuf* source;
    std::string& copy;
    bool whole = true;
    char chunk[8192];
};

// Gives the bytes of a string, in place, as a stream reads them.
class KeptBytes : public std::streambuf {
public:
    explicit KeptBytes(const std::string& bytes) {
        char* first = const_cast<char*>(bytes.data());  // only ever read
        setg(first, first, first + bytes.size());
    }
};

// Counts the phrases of one document in a new map from makeMap. A document that cannot be
// opened gets an empty map and a message. So does one that cannot be read to its end: its counts
// so far are dropped (no comparison then takes part of a document for the whole of it), and so
// is their memory, before the empty map is made. When memory runs out, std::bad_alloc reaches
// the caller and the map is freed. Within a series (`inputs` given), a document that is not a
// regular file is read at its first use and its bytes are kept for the uses after it, which read
// them, or meet the same failure, instead of the document.
template <typename MakeMap>
MapMadeBy<MakeMap>* storeDoc(const std::string& fileName, int phraseSize, MakeMap makeMap,
                             SeriesInputs* inputs = nullptr) {
    std::unique_ptr<MapMadeBy<MakeMap>> map(makeMap());
    bool opened, readToItsEnd;
    const SeriesInputs::KeptDocument* kept = inputs ? inputs->document(fileName) : nullptr;
    if (kept != nullptr) {
        opened = kept->opened;
        readToItsEnd = kept->readToItsEnd;
        if (opened && readToItsEnd) {
            KeptBytes bytes(kept->bytes);
            std::istream text(&bytes);
            countPhrases(text, map.get(), phraseSize);
        }
    } else if (inputs != nullptr && SeriesInputs::readsOnce(fileName)) {
        SeriesInputs::KeptDocument read;
        std::ifstream file;
        opened = read.opened = openForReading(file, fileName);
        readToItsEnd = false;
        if (opened) {
            CopyingBuffer copying(file.rdbuf(), read.bytes);
            std::istream text(&copying);
            readToItsEnd = read.readToItsEnd = countPhrases(text, map.get(), phraseSize);
            // A document read whole whose bytes could not all be kept: memory has run out for
            // the runs to come. One that failed is kept as its failure, which needs no bytes.
            if (readToItsEnd && !copying.copied()) throw std::bad_alloc();
            if (!readToItsEnd) std::string().swap(read.bytes);
            read.bytes.shrink_to_fit();
        }
        inputs->keep(fileName, std::move(read));
    } else {
        std::ifstream file;
        opened = openForReading(file, fileName);
        readToItsEnd = opened && countPhrases(file, map.get(), phraseSize);
    }
    if (!opened) {
        std::cerr << "Specific file did not open." << std::endl;
    } else if (!readToItsEnd) {
        map.reset();
        map.reset(makeMap());
        std::cerr << "twinscan: could not read the document " << fileName << " to its end"
                  << std::endl;
    }
    return map.release();
}

inline PhraseMap* storeDoc(std::string fileName, int useAVL, int maxR, int maxC, int phraseSize,
                           SeriesInputs* inputs = nullptr) {
    return storeDoc(
        fileName, phraseSize, [=] { return newPhraseMap(useAVL, maxR, maxC); }, inputs);
}

// Loads every document that the file list names (names separated by white space, used as paths
// as they stand), in list order; a name written twice gives two documents. A list that cannot be
// opened gives an empty document list and a message; so does one that cannot be read to its
// end, whose documents loaded so far are dropped. When memory runs out, everything loaded is
// freed and OutOfMemory names the document being loaded. Within a series (`inputs` given), a
// list or a document that is not a regular file is read once, at its first use (see SeriesInputs).
template <typename MakeMap>
List<Pair<std::string, MapMadeBy<MakeMap>*>>* loadDocs(const std::string& flist, int phraseSize,
                                                       MakeMap makeMap,
                                                       SeriesInputs* inputs = nullptr) {
    using Map = MapMadeBy<MakeMap>;
    OwnedDocuments<Map> docList(new CircularArrayList<Pair<std::string, Map*>>());
    const SeriesInputs::KeptList* kept = inputs ? inputs->fileList(flist) : nullptr;
    bool keeping = kept == nullptr && inputs != nullptr && SeriesInputs::readsOnce(flist);
    SeriesInputs::KeptList read;
    std::ifstream listFile;
    bool opened = kept ? kept->opened : (read.opened = openForReading(listFile, flist));
    if (!opened) {
        if (keeping) inputs->keep(flist, std::move(read));
        std::cerr << "Unable to open file!" << std::endl;
        return docList.release();
    }
    std::string fileName;
    const std::string* loading = &fileName;  // the name being loaded, for a message
    auto load = [&](const std::string& name) {
        std::unique_ptr<Map> map(storeDoc(name, phraseSize, makeMap, inputs));
        docList->insertAtTail(Pair<std::string, Map*>(name, map.get()));
        map.release();
    };
    bool readToItsEnd;
    try {
        if (kept != nullptr) {
            for (const std::string& name : kept->names) {
                loading = &name;
                load(name);
            }
            readToItsEnd = kept->readToItsEnd;
        } else {
            while (listFile >> fileName) {
                load(fileName);
                if (keeping) read.names.push_back(fileName);
            }
            readToItsEnd = read.readToItsEnd = !listFile.bad();
        }
    } catch (const std::bad_alloc&) {
        docList.reset();
        throw OutOfMemory("loading " + *loading);
    }
    if (keeping) inputs->keep(flist, std::move(read));
    if (!readToItsEnd) {
        docList.reset(new CircularArrayList<Pair<std::string, Map*>>());
        std::cerr << "twinscan: could not read the file list " << flist << " to its end"
                  << std::endl;
    }
    return docList.release();
}

inline List<Document>* loadDocs(std::string flist, int useAVL, int maxR, int maxC, int phraseSize,
                                SeriesInputs* inputs = nullptr) {
    return loadDocs(
        flist, phraseSize, [=] { return newPhraseMap(useAVL, maxR, maxC); }, inputs);
}

#endif
