#ifndef TWINSCAN_H
#define TWINSCAN_H

// The document operations of the twinscan benchmark. A document is its file name and a map from
// each phrase (phraseSize consecutive words, each followed by one space) to the number of times
// the phrase occurs. The calls these operations make on the maps, in their order and number,
// are the workload that the benchmark times.

#include <cctype>
#include <climits>
#include <fstream>
#include <iostream>
#include <string>

#include "AVLTree.h"
#include "SPLAVL.h"
#include "SplayTree.h"
#include "circularArrayList.h"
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

// An empty map of the kind the selector names: 0 the hybrid map with interval maxC and limit
// maxR, 1 the splay tree, anything else the AVL tree.
inline PhraseMap* newPhraseMap(int useAVL, int maxR, int maxC) {
    if (useAVL == 0) return new SPLAVL<std::string, int>(maxC, maxR);
    if (useAVL == 1) return new SplayTree<std::string, int>();
    return new AVLTree<std::string, int>();
}

// Whether an opened file can be read. A directory opens on some systems and fails at its first
// read, which a peek finds out without taking anything from the stream.
inline bool openedForReading(std::ifstream& file) {
    if (!file.is_open()) return false;
    file.peek();
    return !file.bad();
}

// Calls `count(phrase, first)` for every phrase of a text, in order: the first phraseSize words
// make the first phrase (first is true), and each further word slides the window one word on and
// rebuilds the phrase from the whole window. A text with fewer words than phraseSize (an empty
// one too) has no complete phrase. Words are read until the end of the text or the first read
// error, so the last word counts whether or not white space follows it.
template <typename Count>
void forEachPhrase(std::istream& text, int phraseSize, Count count) {
    CircularArrayList<std::string> window;
    List<std::string>& words = window;  // the last phraseSize words, the oldest at the head
    std::string word;
    std::string phrase;
    for (int i = 0; i < phraseSize; ++i) {
        if (!(text >> word)) return;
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
}

// Counts every phrase of a text into `map`: the first with insert; each later one with contains,
// then find and update when present, insert when not.
inline void countPhrases(std::istream& text, PhraseMap* map, int phraseSize) {
    forEachPhrase(text, phraseSize, [map](const std::string& phrase, bool first) {
        if (first) {
            map->insert(phrase, 1);
        } else if (map->contains(phrase)) {
            int value = map->find(phrase);
            map->update(phrase, value + 1);
        } else {
            map->insert(phrase, 1);
        }
    });
}

// Counts the phrases of one document in a new map of the selected kind. A document that cannot
// be opened or read gets an empty map and a message.
inline PhraseMap* storeDoc(std::string fileName, int useAVL, int maxR, int maxC, int phraseSize) {
    PhraseMap* map = newPhraseMap(useAVL, maxR, maxC);
    std::ifstream file(fileName);
    if (!openedForReading(file)) {
        std::cerr << "Specific file did not open." << std::endl;
        return map;
    }
    countPhrases(file, map, phraseSize);
    return map;
}

// Loads every document that the file list names (names separated by white space, used as paths
// as they stand), in list order; a name written twice gives two documents. A list that cannot be
// opened or read gives an empty document list and a message.
inline List<Document>* loadDocs(std::string flist, int useAVL, int maxR, int maxC, int phraseSize) {
    List<Document>* docList = new CircularArrayList<Document>();
    std::ifstream listFile(flist);
    if (!openedForReading(listFile)) {
        std::cerr << "Unable to open file!" << std::endl;
        return docList;
    }
    std::string fileName;
    while (listFile >> fileName) {
        Document currentDoc;
        currentDoc.first = fileName;
        currentDoc.second = storeDoc(fileName, useAVL, maxR, maxC, phraseSize);
        docList->insertAtTail(currentDoc);
    }
    return docList;
}

// The overlap of two documents: over every phrase of doc1 that doc2 holds too, the smaller of the
// two counts. doc1 is walked in phrase order; doc2 is searched once per phrase of doc1 and read
// once more per shared phrase, which in the splay-based maps restructures doc2.
inline int compare(PhraseMap* doc1, PhraseMap* doc2) {
    int matches = 0;
    Queue<Pair<std::string, int>>* phrasesToCompare = doc1->getInOrder();
    while (!phrasesToCompare->isEmpty()) {
        Pair<std::string, int> currentPair = phrasesToCompare->dequeue();
        if (doc2->contains(currentPair.first)) {
            int doc1Value = currentPair.second;
            int doc2Value = doc2->find(currentPair.first);
            matches += doc1Value < doc2Value ? doc1Value : doc2Value;
        }
    }
    delete phrasesToCompare;
    return matches;
}

// Compares every document with every other one: document i meets its partners in the cyclic
// order i + 1, ..., numDoc - 1, 0, ..., i - 1. A document with an empty map is never walked, but
// it is still searched. The best match of each document and the largest height are gathered as
// the workload has them, and not reported.
inline void bestCompare(List<Document>* docList) {
    int numDoc = docList->getSize();
    int maxHeight = 0;
    for (int i = 0; i < numDoc; ++i) {
        PhraseMap* doc1 = docList->get(i).second;
        int currentHeight = doc1->getHeight();
        int currentSize = doc1->getSize();
        if (currentSize == 0) continue;
        int bestMatch = 0;
        std::string bestFile;
        for (int j = 1; j < numDoc; ++j) {
            int k = (i + j) % numDoc;
            PhraseMap* doc2 = docList->get(k).second;
            if (currentHeight > maxHeight) maxHeight = doc1->getHeight();
            int currentMatch = compare(doc1, doc2);
            if (currentMatch >= bestMatch) {
                bestMatch = currentMatch;
                bestFile = docList->get(k).first;
            }
        }
    }
}

// Deletes every document's map; the list itself is the caller's to delete.
inline void cleanUp(List<Document>* docList) {
    for (int i = 0; i < docList->getSize(); ++i) {
        PhraseMap* BSTtoDelete = docList->get(i).second;
        if (BSTtoDelete != nullptr) delete BSTtoDelete;
    }
}

#endif
