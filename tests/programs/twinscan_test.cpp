// The benchmark's document operations: loading and phrase counting, the comparison, its order,
// and the teardown.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

#include "treeTestSupport.h"
#include "twinscan.h"
#include "twinscanFiles.h"

namespace {

using Counts = std::map<std::string, int>;

// Keying the drained walk by phrase makes two maps equal here when they hold the same counts,
// whatever the shape of their trees.
Counts countsOf(PhraseMap* map) {
    Counts counts;
    for (auto& [phrase, count] : drain(map->getInOrder())) counts[phrase] = count;
    return counts;
}

// Counts of one document for every kind of map; all kinds must agree.
Counts storedCounts(const std::string& path, int phraseSize) {
    Counts first;
    for (int useAVL : {0, 1, 2}) {
        std::unique_ptr<PhraseMap> map(storeDoc(path, useAVL, 40, 51, phraseSize));
        Counts counts = countsOf(map.get());
        // Kind 0 comes first in the loop, so its counts become the reference that kinds 1 and 2
        // are checked against. Its own check compares the counts with themselves.
        if (useAVL == 0) first = counts;
        EXPECT_EQ(counts, first) << "map kind " << useAVL << " counts differently";
    }
    return first;
}

// cleanUp deletes the maps but leaves the list standing, so the list is freed separately, and only
// afterwards, because cleanUp still reads its entries. The owning pointers in the tests use this
// function as their deleter.
void freeDocuments(List<Document>* docList) {
    cleanUp(docList);
    delete docList;
}

class Loading : public TempFolder {};

// With two words to a phrase, "a b a b" has three windows: "a b ", "b a ", "a b ". Each word is
// stored with a space after it, so the keys end in a space. The last window must count even when
// no newline closes the last word.
TEST_F(Loading, CountsEveryWindowPositionWithOrWithoutAFinalNewline) {
    Counts expected = {{"a b ", 2}, {"b a ", 1}};
    EXPECT_EQ(storedCounts(file("newline", "a b a b\n"), 2), expected);
    EXPECT_EQ(storedCounts(file("bare", "a b a b"), 2), expected);
}

TEST_F(Loading, AnyWhiteSpaceSeparatesWordsAndCaseMatters) {
    // Spaces, tabs, newlines, vertical tabs, carriage returns and form feeds in runs collapse to a
    // single break, which leaves the words a b a b.
    EXPECT_EQ(storedCounts(file("spaced", "  a\t\tb \n\v a\r\n\fb  "), 2),
              (Counts{{"a b ", 2}, {"b a ", 1}}));
    // Punctuation belongs to the word it touches, so "cat," is a different phrase from "cat".
    EXPECT_EQ(storedCounts(file("cats", "Cat cat Cat cat, cat"), 1),
              (Counts{{"Cat ", 2}, {"cat ", 2}, {"cat, ", 1}}));
}

TEST_F(Loading, ShortDocumentsHaveNoPhraseAndExactOnesHaveOne) {
    EXPECT_EQ(storedCounts(file("empty", ""), 2), Counts{});
    EXPECT_EQ(storedCounts(file("blank", " \n\t\n"), 1), Counts{});
    EXPECT_EQ(storedCounts(file("short", "one two\n"), 3), Counts{});
    EXPECT_EQ(storedCounts(file("exact", "one two three\n"), 3), (Counts{{"one two three ", 1}}));
    EXPECT_EQ(storedCounts(file("exactBare", "one two three"), 3), (Counts{{"one two three ", 1}}));
    // Five words can never fill a window of INT_MAX words. The load has to end normally with an
    // empty map, so the window may not be allocated at the full phrase size up front.
    EXPECT_EQ(storedCounts(file("huge", "a b c d e\n"), INT_MAX), Counts{});
}

TEST_F(Loading, LongPhrasesGrowTheWindow) {
    std::string text;
    // The 30 words are w0 to w26 followed by w0, w1, w2. A window of 25 words fits at 30 - 25 + 1
    // = 6 positions, starting at w0 to w5, so the six phrases are all different.
    for (int i = 0; i < 30; ++i) text += "w" + std::to_string(i % 27) + " ";
    Counts counts = storedCounts(file("long", text), 25);
    ASSERT_EQ(counts.size(), 6u);
    std::string firstPhrase;
    for (int i = 0; i < 25; ++i) firstPhrase += "w" + std::to_string(i) + " ";
    // If the phrase were missing, operator[] would add it with count 0 and this check would fail,
    // so a lookup beforehand is not needed.
    EXPECT_EQ(counts[firstPhrase], 1);
}

TEST_F(Loading, BinaryContentIsJustBytes) {
    // The explicit length 11 is needed because the first byte is a NUL, which would otherwise end
    // the string at once. Only the two spaces around x and the newline separate words, so four
    // words remain, two of them containing a NUL.
    std::string bytes("\x00\x01\xff\xfe x \x00y\n\x80", 11);
    EXPECT_EQ(storedCounts(file("binary", bytes), 1).size(), 4u);
}

TEST_F(Loading, ListsEveryNameInOrderAndTwiceNamedDocumentsTwice) {
    std::string a = file("a.txt", "x y x y\n");
    std::string b = file("b.txt", "p q\n");
    std::string list = file("list", a + "\n\t" + b + "  " + a);  // no final newline
    // The deleter frees the maps along with the list even when the ASSERT below leaves the test
    // early.
    std::unique_ptr<List<Document>, decltype(&freeDocuments)> docs(loadDocs(list, 2, 0, 0, 2),
                                                                   freeDocuments);
    ASSERT_EQ(docs->getSize(), 3);
    EXPECT_EQ(docs->get(0).first, a);
    EXPECT_EQ(docs->get(1).first, b);
    EXPECT_EQ(docs->get(2).first, a);
    EXPECT_NE(docs->get(0).second, docs->get(2).second) << "each name gets a map of its own";
    EXPECT_EQ(countsOf(docs->get(0).second), countsOf(docs->get(2).second));
    EXPECT_EQ(countsOf(docs->get(1).second), (Counts{{"p q ", 1}}));
}

// A list that opens but holds no names is not an error: nothing goes to stderr, unlike the
// unreadable list tested further down.
TEST_F(Loading, EmptyOrBlankListsLoadNothing) {
    for (const char* text : {"", " \n\t \n"}) {
        testing::internal::CaptureStderr();
        List<Document>* docs = loadDocs(file("list", text), 1, 0, 0, 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(docs->getSize(), 0);
        freeDocuments(docs);
    }
}

// A document that can't be read keeps its place with an empty map, so positions in the result
// still match positions in the list. A directory counts as unreadable just like a missing file,
// hence two messages for three names.
TEST_F(Loading, UnreadableDocumentsAreListedWithAnEmptyMapAndOneMessageEach) {
    std::string good = file("good", "a b c\n");
    std::string missing = (folder / "missing").string();
    std::string directory = folder.string();
    testing::internal::CaptureStderr();
    List<Document>* docs =
        loadDocs(file("list", missing + " " + good + " " + directory), 2, 0, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Specific file did not open.\nSpecific file did not open.\n");
    ASSERT_EQ(docs->getSize(), 3);
    EXPECT_EQ(docs->get(0).first, missing);
    EXPECT_TRUE(docs->get(0).second->isEmpty());
    EXPECT_EQ(docs->get(1).second->getSize(), 3);
    EXPECT_TRUE(docs->get(2).second->isEmpty());
    freeDocuments(docs);
}

// A directory is tried as well because some systems let it be opened and fail only when it is
// read. Checking the open alone would then take it for an empty list and print nothing.
TEST_F(Loading, AnUnreadableListGivesAnEmptyDocumentList) {
    for (const std::string& list : {(folder / "missing").string(), folder.string()}) {
        testing::internal::CaptureStderr();
        List<Document>* docs = loadDocs(list, 0, 40, 1, 2);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to open file!\n") << list;
        EXPECT_EQ(docs->getSize(), 0);
        freeDocuments(docs);
    }
}

// What a run loaded: each document's name and phrase counts, and the overlap of every ordered
// pair of documents.
struct RunResult {
    std::vector<std::string> names;
    std::vector<Counts> counts;
    // overlaps[i][j] is compare of document i with document j. The diagonal is included, where a
    // document meets itself and gives the sum of its own counts.
    std::vector<std::vector<int>> overlaps;
    bool operator==(const RunResult& other) const {
        return names == other.names && counts == other.counts && overlaps == other.overlaps;
    }
};

// Reads the maps but frees nothing, so the caller still owns the documents afterwards.
RunResult resultOf(List<Document>* docs) {
    RunResult result;
    for (int i = 0; i < docs->getSize(); ++i) {
        result.names.push_back(docs->get(i).first);
        result.counts.push_back(countsOf(docs->get(i).second));
        result.overlaps.emplace_back();
        for (int j = 0; j < docs->getSize(); ++j)
            result.overlaps.back().push_back(compare(docs->get(i).second, docs->get(j).second));
    }
    return result;
}

// The six runs of the hybrid series each load the list from nothing. Regular files each run reads
// again; a pipe as the list (a process substitution) and a named pipe as a document can be read
// only once, so the first run that uses them reads them and every later use gets what they gave:
// every run loads the same documents, with the same counts and overlaps, as when every input is a
// regular file, and the named pipe is never opened again (a reader that did would wait for a
// writer for ever; here it would get an empty document).
TEST_F(Loading, EveryRunOfASeriesMeetsTheSameInputsWhateverKindOfFileTheyAre) {
    const std::string a = file("a.txt", "the cat sat on the mat and the cat ran off\n");
    const std::string bText = "a dog sat on the mat and the cat sat down\n";
    const std::string b = file("b.txt", bText);
    const std::string missing = (folder / "missing.txt").string();
    const std::string fifo = (folder / "fifo").string();
    struct Case {
        const char* what;
        bool listThroughAPipe, documentThroughAFifo;
    };
    for (Case c :
         {Case{"a pipe as the list", true, false},
          Case{"a named pipe as a document, named twice", false, true}, Case{"both", true, true}}) {
        SCOPED_TRACE(c.what);
        // The same documents as regular files, loaded once.
        auto namesWith = [&](const std::string& second) {
            // Six names, with the second document and a.txt each named twice and one missing file,
            // separated by different kinds of white space.
            return a + "\n" + second + " " + missing + "\t" + b + " " + second + "\n" + a;
        };
        // The missing file prints its message during this load too. The capture only keeps it out
        // of the test output, and the text is discarded.
        testing::internal::CaptureStderr();
        std::unique_ptr<List<Document>, decltype(&freeDocuments)> regular(
            loadDocs(file("regular", namesWith(b)), 0, 40, 1, 2), freeDocuments);
        testing::internal::GetCapturedStderr();
        RunResult expected = resultOf(regular.get());
        std::istringstream listed(namesWith(c.documentThroughAFifo ? fifo : b));
        // The reference load used b.txt where the list may name the pipe. The counts and overlaps
        // carry over because both hold the same text, but the names have to come from the list
        // that the runs really get.
        expected.names.clear();
        for (std::string name; listed >> name;) expected.names.push_back(name);

        std::unique_ptr<FedFifo> fed;
        if (c.documentThroughAFifo) fed = std::make_unique<FedFifo>(fifo, bText);
        std::string listText = namesWith(c.documentThroughAFifo ? fifo : b);
        std::unique_ptr<FilledPipe> pipedList;
        if (c.listThroughAPipe) pipedList = std::make_unique<FilledPipe>(listText);
        std::string list = pipedList ? pipedList->path() : file("list", listText);

        // Declared outside the loop over the runs, so that what the first run read is there for
        // the later ones, and inside the loop over the cases, so that each case starts with
        // nothing remembered.
        SeriesInputs inputs;
        // maxC takes the values 1, 51, 101, 151, 201 and 251, which makes six runs.
        for (int maxC = 1; maxC < 300; maxC += 50) {
            testing::internal::CaptureStderr();
            std::unique_ptr<List<Document>, decltype(&freeDocuments)> docs(
                loadDocs(list, 0, 40, maxC, 2, &inputs), freeDocuments);
            // The missing document is reported once in each run, including the runs that take
            // their other inputs from memory.
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "Specific file did not open.\n")
                << "run " << maxC;
            EXPECT_TRUE(resultOf(docs.get()) == expected) << "run " << maxC << " loaded otherwise";
        }
        if (fed) {
            fed->stop();
            // The list names the pipe twice and is loaded six times, so twelve uses must come from
            // a single opening.
            EXPECT_EQ(fed->readers(), 1) << "how often the named pipe was opened";
        }
        fed.reset();
        // The next case creates its pipe under the same path, so the old one has to go first.
        // Where no pipe was made, remove finds nothing and simply returns false.
        std::filesystem::remove(fifo);
    }
}

// A pipe, a named pipe or a device is read once only within a series: a load without the
// series' inputs reads what it is given, as it always has, and a second load finds the pipe
// drained.
TEST_F(Loading, OutsideASeriesAPipeIsReadAsItComes) {
    std::string doc = file("doc", "x y z\n");
    FilledPipe list(doc + "\n");
    std::unique_ptr<List<Document>, decltype(&freeDocuments)> first(
        loadDocs(list.path(), 2, 0, 0, 1), freeDocuments);
    EXPECT_EQ(first->getSize(), 1);
    std::unique_ptr<List<Document>, decltype(&freeDocuments)> again(
        loadDocs(list.path(), 2, 0, 0, 1), freeDocuments);
    EXPECT_EQ(again->getSize(), 0);
}

// The shapes of the splay-based maps record the calls they received: replaying the designed
// calls (insert the first phrase; then per word contains, then find and update or insert) on a
// fresh map must give the same shape. The hybrid with a short interval also counts them.
TEST_F(Loading, MakesTheDesignedMapCallsInOrder) {
    std::string text = "the cat saw the cat and the dog saw the cat and ran\n";
    // The same words as in the text, split by hand, so that the replay doesn't depend on the
    // reader under test. They give twelve phrases of two words, among them "the cat " three times.
    std::vector<std::string> words = {"the", "cat", "saw", "the", "cat", "and", "the",
                                      "dog", "saw", "the", "cat", "and", "ran"};
    std::string path = file("doc", text);
    for (int useAVL : {0, 1}) {
        // The settings 0 and 3 must be the same as those of newPhraseMap below, or the two maps
        // could differ in shape for reasons unrelated to the order of calls.
        std::unique_ptr<PhraseMap> loaded(storeDoc(path, useAVL, 0, 3, 2));
        std::unique_ptr<PhraseMap> replayed(newPhraseMap(useAVL, 0, 3));
        replayed->insert(words[0] + " " + words[1] + " ", 1);
        for (size_t i = 2; i < words.size(); ++i) {
            std::string phrase = words[i - 1] + " " + words[i] + " ";
            if (replayed->contains(phrase))
                replayed->update(phrase, replayed->find(phrase) + 1);
            else
                replayed->insert(phrase, 1);
        }
        // The pre-order walk of a search tree with distinct keys determines its shape. An in-order
        // walk would be sorted for any shape and would show only that the counts agree.
        EXPECT_EQ(drain(loaded->getPreOrder()), drain(replayed->getPreOrder()))
            << "kind " << useAVL;
    }
}

// A map that records the calls it receives, by document name, into a shared log.
class RecordingMap : public PhraseMap {
public:
    // The counts go straight into inner, so filling the map leaves no trace in the log. The log is
    // held by reference and the destructor still writes to it, so it must outlive the map.
    RecordingMap(std::string name, std::vector<std::string>& log, const Counts& counts)
        : name(std::move(name)), log(log) {
        for (auto& [phrase, count] : counts) inner.insert(phrase, count);
    }
    ~RecordingMap() override { note("delete"); }
    // The comma operator logs the call first and then returns what inner answers. The other
    // overrides use the same pattern.
    int getSize() override { return note("getSize"), inner.getSize(); }
    bool isEmpty() override { return note("isEmpty"), inner.isEmpty(); }
    int getHeight() override { return note("getHeight"), inner.getHeight(); }
    std::string getMax() override { return note("getMax"), inner.getMax(); }
    std::string getMin() override { return note("getMin"), inner.getMin(); }
    void insert(std::string k, int v) override { note("insert"), inner.insert(k, v); }
    void update(std::string k, int v) override { note("update"), inner.update(k, v); }
    // Only find and contains log their key, which lets a test check which phrase was looked up.
    int find(std::string k) override { return note("find " + k), inner.find(k); }
    bool contains(std::string k) override { return note("contains " + k), inner.contains(k); }
    void remove(std::string k) override { note("remove"), inner.remove(k); }
    Queue<Pair<std::string, int>>* getPreOrder() override {
        return note("pre"), inner.getPreOrder();
    }
    Queue<Pair<std::string, int>>* getInOrder() override { return note("in"), inner.getInOrder(); }
    Queue<Pair<std::string, int>>* getPostOrder() override {
        return note("post"), inner.getPostOrder();
    }
    Queue<Pair<std::string, int>>* getLevelOrder() override {
        return note("level"), inner.getLevelOrder();
    }

private:
    std::string name;
    std::vector<std::string>& log;
    AVLTree<std::string, int> inner;
    // An entry is the document name, a space and the call, such as "B contains p". comparedPairs
    // takes these entries apart again.
    void note(const std::string& call) { log.push_back(name + " " + call); }
};

class Comparing : public testing::Test {
protected:
    std::vector<std::string> log;
    List<Document>* docs = new CircularArrayList<Document>();

    void add(const std::string& name, const Counts& counts) {
        docs->insertAtTail(Document(name, new RecordingMap(name, log, counts)));
    }
    PhraseMap* map(int i) { return docs->get(i).second; }
    // The maps log their deletion, so they are freed in the destructor's body, while the log
    // member still exists.
    ~Comparing() override { freeDocuments(docs); }

    // The (doc1, doc2) pairs that bestCompare compared, from the walks and the searches that
    // follow.
    std::vector<std::string> comparedPairs() {
        std::vector<std::string> pairs;
        for (size_t i = 0; i < log.size(); ++i) {
            // A walk is an entry ending in " in". The size test keeps the subtraction from
            // wrapping round on shorter entries. A phrase called "in" would make a search look
            // like a walk, so the documents here don't use one.
            if (log[i].size() < 3 || log[i].compare(log[i].size() - 3, 3, " in") != 0) continue;
            std::string searched =
                i + 1 < log.size() ? log[i + 1].substr(0, log[i + 1].find(' ')) : "";
            // The entry after a walk is the first search, so "A in" followed by "B contains p"
            // gives "AB". Names are cut at their first space, so tests that use this need names
            // without spaces.
            pairs.push_back(log[i].substr(0, log[i].find(' ')) + searched);
        }
        return pairs;
    }
};

TEST_F(Comparing, OverlapSumsTheSmallerCountsOfSharedPhrases) {
    add("A", {{"p", 2}, {"q", 1}});
    add("B", {{"p", 5}, {"r", 4}});
    add("C", {});
    add("D", {{"p", 3}, {"q", 7}, {"s", 1}});
    // Only p is shared, and the smaller of 2 and 5 is 2. For A and D below, the sum is min(2, 3) +
    // min(1, 7) = 3.
    EXPECT_EQ(compare(map(0), map(1)), 2);
    EXPECT_EQ(compare(map(1), map(0)), 2);
    EXPECT_EQ(compare(map(3), map(3)), 11) << "a map with itself gives the sum of its counts";
    EXPECT_EQ(compare(map(0), map(2)), 0);
    EXPECT_EQ(compare(map(2), map(0)), 0);
    EXPECT_EQ(compare(map(0), map(3)), 3);
}

TEST_F(Comparing, ComparesEveryOrderedPairInCyclicOrder) {
    add("A", {{"p", 1}});
    add("B", {{"p", 2}});
    add("C", {{"q", 1}});
    log.clear();
    bestCompare(docs);
    // Each document meets the others starting from its successor and wrapping round at the end, so
    // B is compared with C before A. Both AB and BA appear because the two directions are compared
    // separately.
    EXPECT_EQ(comparedPairs(), (std::vector<std::string>{"AB", "AC", "BC", "BA", "CA", "CB"}));
    // Per document a height and a size; a second height at the first comparison when the
    // document is taller than any before it.
    std::vector<std::string> expectedStart = {
        "A getHeight", "A getSize", "A in", "B contains p", "B find p", "A in", "C contains p"};
    // Protects the begin() + 7 below from running past the end of a shorter log. A has a single
    // phrase and therefore height 0, so no second "A getHeight" is expected.
    ASSERT_GE(log.size(), expectedStart.size());
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 7), expectedStart);
}

TEST_F(Comparing, EmptyDocumentsAreSearchedButNeverWalked) {
    add("A", {{"p", 1}, {"q", 2}, {"r", 1}});
    add("E", {});
    add("B", {{"q", 1}});
    log.clear();
    bestCompare(docs);
    // E never stands first in a pair, so the row for E is missing, yet A and B both search it. B
    // is last in the list, so its partners wrap round to A and then E.
    EXPECT_EQ(comparedPairs(), (std::vector<std::string>{"AE", "AB", "BA", "BE"}));
    // A (height 1) is taller than the 0 seen so far: its height is read a second time.
    EXPECT_EQ(std::count(log.begin(), log.end(), "A getHeight"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "E getHeight"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "B getHeight"), 1);
}

TEST_F(Comparing, OneDocumentIsMeasuredButNeverCompared) {
    add("A", {{"p", 1}, {"q", 1}});
    log.clear();
    bestCompare(docs);
    // With two phrases A is taller than 0, but the second height is read only at a first
    // comparison, and here there is none.
    EXPECT_EQ(log, (std::vector<std::string>{"A getHeight", "A getSize"}));
}

TEST_F(Comparing, CleanUpDeletesEveryMapOnceAndLeavesTheList) {
    add("A", {});
    add("B", {{"p", 1}});
    // A name this long usually lives on the heap rather than inside the string object, so the
    // check of the remaining entries covers that kind of storage too.
    add("a name longer than a short string holds", {});
    log.clear();
    cleanUp(docs);
    EXPECT_EQ(log, (std::vector<std::string>{"A delete", "B delete",
                                             "a name longer than a short string holds delete"}));
    std::vector<std::string> names;
    for (int i = 0; i < docs->getSize(); ++i) names.push_back(docs->get(i).first);
    EXPECT_EQ(names,
              (std::vector<std::string>{"A", "B", "a name longer than a short string holds"}))
        << "the entries stay, in their order";
    // The maps are already gone, so only the list is deleted; freeDocuments would delete them a
    // second time. The new empty list gives the fixture's destructor something valid to free.
    delete docs;
    docs = new CircularArrayList<Document>();
    cleanUp(docs);  // an empty list: nothing to do
}

TEST(Counting, CountsAndOverlapsSaturateAtTheLargestInt) {
    struct Case {
        int count, more, sum;
    };
    // The cases sit on both sides of the limit: 2^30 + (2^30 - 1) is exactly INT_MAX, while 2^30 +
    // 2^30 is one more and has to be held at INT_MAX.
    for (Case c :
         {Case{0, 1, 1}, Case{5, 7, 12}, Case{INT_MAX - 1, 1, INT_MAX}, Case{INT_MAX, 1, INT_MAX},
          Case{INT_MAX, INT_MAX, INT_MAX}, Case{1 << 30, (1 << 30) - 1, INT_MAX},
          Case{1 << 30, 1 << 30, INT_MAX}, Case{INT_MAX, 0, INT_MAX}, Case{0, 0, 0}})
        EXPECT_EQ(saturatingAdd(c.count, c.more), c.sum) << c.count << " + " << c.more;
}

TEST(Counting, AnOccurrenceOfAPhraseCountedAtTheLimitKeepsTheLimit) {
    AVLTree<std::string, int> map;
    map.insert("full ", INT_MAX);
    map.insert("nearly ", INT_MAX - 1);
    // "full " is at the limit already, "nearly " reaches it on its first occurrence and must stay
    // there on the second, and "new " starts from no entry and ends at 2.
    for (const char* phrase : {"full ", "nearly ", "nearly ", "new ", "new "})
        countOccurrence(&map, phrase, false);
    EXPECT_EQ(countsOf(&map), (Counts{{"full ", INT_MAX}, {"nearly ", INT_MAX}, {"new ", 2}}));
}

TEST(Counting, AnOverlapBeyondTheLargestIntIsTheLargestInt) {
    struct Case {
        Counts doc1, doc2;
        int overlap;
    };
    // In the third case the smaller counts add up to exactly INT_MAX without being capped. In the
    // last one only p is shared, so the nines of r and q must not push the result above INT_MAX -
    // 3.
    for (const Case& c :
         {Case{{{"p", INT_MAX}, {"q", 1}}, {{"p", INT_MAX}, {"q", 5}}, INT_MAX},
          Case{{{"p", 1 << 30}, {"q", 1 << 30}}, {{"p", 1 << 30}, {"q", 1 << 30}}, INT_MAX},
          Case{{{"p", 1 << 30}, {"q", (1 << 30) - 1}}, {{"p", INT_MAX}, {"q", INT_MAX}}, INT_MAX},
          Case{{{"p", INT_MAX - 3}, {"r", 9}}, {{"p", INT_MAX}, {"q", 9}}, INT_MAX - 3}}) {
        AVLTree<std::string, int> doc1, doc2;
        for (auto& [phrase, count] : c.doc1) doc1.insert(phrase, count);
        for (auto& [phrase, count] : c.doc2) doc2.insert(phrase, count);
        EXPECT_EQ(compare(&doc1, &doc2), c.overlap);
        EXPECT_EQ(compare(&doc2, &doc1), c.overlap);
    }
}

// A text that can be read up to a point and then fails the way `failure` says.
class FailingText : public std::streambuf {
public:
    FailingText(std::string text, void (*failure)()) : text(std::move(text)), failure(failure) {
        // The read pointers must refer to the member string. The parameter of the same name has
        // been moved from by now, hence this->text.
        setg(this->text.data(), this->text.data(), this->text.data() + this->text.size());
    }

protected:
    // Called once the text is used up. An istream catches what is thrown here during extraction
    // and sets badbit instead of passing it on, so countPhrases has to tell that state from a
    // normal end and return false.
    int_type underflow() override {
        failure();
        return traits_type::eof();
    }

private:
    std::string text;
    void (*failure)();
};

TEST_F(Loading, ATextWhoseReadFailsIsNotReadToItsEnd) {
    struct Case {
        const char* what;
        void (*failure)();
        bool readToItsEnd;
    };
    for (Case c :
         {Case{"an input error", [] { throw std::ios_base::failure("input error"); }, false},
          Case{"memory running out", [] { throw std::bad_alloc(); }, false},
          Case{"the end", [] {}, true}}) {
        for (const char* text : {"a b a b c", "a b a b c\n"}) {
            FailingText failing(text, c.failure);
            std::istream stream(&failing);
            AVLTree<std::string, int> map;
            EXPECT_EQ(countPhrases(stream, &map, 2), c.readToItsEnd) << c.what;
            // What came before the failure was counted; a word that the failure cut short not.
            Counts expected = {{"a b ", 2}, {"b a ", 1}};
            // Index 9 is either the newline or the terminating NUL of the nine-character text.
            // With the newline, c was complete before the failure and "b c " counts; without it, c
            // counts only if the text truly ended there.
            if (c.readToItsEnd || text[9] == '\n') expected["b c "] = 1;
            EXPECT_EQ(countsOf(&map), expected) << c.what << " after " << text;
        }
    }
}

TEST_F(Loading, ANameWithANulByteNamesNoFile) {
    std::string real = file("doc", "a b c\n");
    // A NUL isn't white space, so in a list it stays part of the name. Passed on as a C string,
    // the name would end at the NUL and match the real file.
    std::string named = real + std::string(1, '\0') + "junk";
    testing::internal::CaptureStderr();
    std::unique_ptr<PhraseMap> map(storeDoc(named, 2, 0, 0, 1));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Specific file did not open.\n");
    EXPECT_TRUE(map->isEmpty()) << "the name was cut at the NUL and " << real << " was read";

    testing::internal::CaptureStderr();
    List<Document>* docs = loadDocs(file("list", named + "\n" + real + "\n"), 2, 0, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Specific file did not open.\n");
    ASSERT_EQ(docs->getSize(), 2);
    EXPECT_EQ(docs->get(0).first, named);
    EXPECT_TRUE(docs->get(0).second->isEmpty());
    EXPECT_EQ(docs->get(1).second->getSize(), 3);
    freeDocuments(docs);

    testing::internal::CaptureStderr();
    // The same rule for the path of the list itself: it is refused with the list's own message,
    // and no document is loaded.
    docs = loadDocs(file("list", real) + std::string(1, '\0'), 2, 0, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to open file!\n");
    EXPECT_EQ(docs->getSize(), 0);
    freeDocuments(docs);
}

// An AVL map in which memory runs out once a shared budget of allocating calls (insert, and
// the in-order walk) is spent; it counts the maps alive.
class ScarceMap : public AVLTree<std::string, int> {
public:
    // Static, because the budget covers the calls of several maps together. The tests set it, and
    // alive, before loading.
    static int budget;
    static int alive;
    ScarceMap() { ++alive; }
    ~ScarceMap() override { --alive; }
    void insert(std::string key, int value) override {
        // Spending comes before the insertion, so a call that fails leaves the map as it was.
        spend();
        AVLTree::insert(key, value);
    }
    Queue<Pair<std::string, int>>* getInOrder() override {
        spend();
        return AVLTree::getInOrder();
    }

private:
    static void spend() {
        // A budget of n lets n calls through and makes the next one throw; with 0 the very first
        // call throws.
        if (budget-- <= 0) throw std::bad_alloc();
    }
};
int ScarceMap::budget = 0;
int ScarceMap::alive = 0;

TEST_F(Loading, MemoryRunningOutFreesTheDocumentsAndNamesTheOneBeingLoaded) {
    std::string a = file("a", "p q r s\n");  // three phrases, three insertions
    std::string b = file("b", "p q p q\n");  // two
    std::string list = file("list", a + " " + b + " " + a + "\n");
    // The document being loaded when the budget runs out, indexed by budget. Insertions 1 to 3
    // belong to a, 4 and 5 to b, and 6 to 8 to a again. In b the second "p q " is an update, which
    // costs nothing.
    std::vector<std::string> loading = {a, a, a, b, b, a, a, a};
    for (int budget = 0; budget <= 8; ++budget) {
        ScarceMap::budget = budget;
        ScarceMap::alive = 0;
        try {
            OwnedDocuments<ScarceMap> docs(loadDocs(list, 2, [] { return new ScarceMap(); }));
            EXPECT_EQ(budget, 8) << "loading needs eight insertions";
            EXPECT_EQ(docs->getSize(), 3);
            EXPECT_EQ(docs->get(1).second->getSize(), 2);
        } catch (const OutOfMemory& e) {
            // Must come before the lookup in loading, which has only the entries 0 to 7.
            ASSERT_LT(budget, 8);
            EXPECT_EQ(std::string(e.what()), "memory ran out while loading " + loading[budget]);
        }
        // By now docs has gone out of scope, or loadDocs threw and had to free the maps it had
        // made, so no map may be left in either case.
        EXPECT_EQ(ScarceMap::alive, 0) << "budget " << budget;
    }
}

TEST_F(Loading, MemoryRunningOutWhileComparingNamesTheTwoDocuments) {
    std::string list = file("list", file("a", "p q\n") + " " + file("b", "q r\n") + "\n");
    ScarceMap::budget = 100;
    ScarceMap::alive = 0;
    {
        OwnedDocuments<ScarceMap> docs(loadDocs(list, 1, [] { return new ScarceMap(); }));
        // Set only after loading, which used four of the 100 for its insertions. The first walk
        // compares a with b. The second walks b to compare it with a, which is why the message
        // names document 1 before document 0.
        ScarceMap::budget = 1;  // the first walk succeeds, the second fails
        try {
            bestCompare(docs.get());
            ADD_FAILURE() << "the second walk had no memory";
        } catch (const OutOfMemory& e) {
            EXPECT_EQ(std::string(e.what()), "memory ran out while comparing " +
                                                 docs->get(1).first + " with " +
                                                 docs->get(0).first);
        }
        EXPECT_EQ(docs->getSize(), 2) << "the documents stay their owner's";
        EXPECT_EQ(ScarceMap::alive, 2);
    }
    EXPECT_EQ(ScarceMap::alive, 0);
}

TEST(Arguments, ConvertLikeAtoiButSaturate) {
    struct Case {
        const char* text;
        int value;
    };
    // Leading white space and one sign are accepted, and conversion stops at the first character
    // that isn't a digit, so "- 3" gives 0. Saturation goes by value and not by length: the 22
    // digits of the last case are still 42.
    for (Case c :
         {Case{"12", 12}, Case{" \t+12abc", 12}, Case{"-7", -7}, Case{"abc", 0}, Case{"", 0},
          Case{"- 3", 0}, Case{"3x", 3}, Case{"2147483647", INT_MAX}, Case{"2147483648", INT_MAX},
          Case{"99999999999999999999", INT_MAX}, Case{"-2147483648", INT_MIN},
          Case{"-99999999999", INT_MIN}, Case{"0000000000000000000042", 42}})
        EXPECT_EQ(convertArgument(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
