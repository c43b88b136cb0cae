// The study's cells written as traces and read back as cells (studyTraces.h): on every map a
// trace runs the cell's very calls, so its results, comparisons, rotations, link writes, height
// and final contents are the cell's own; and a trace that cannot be such a cell is refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "studyCells.h"
#include "studyKinds.h"
#include "studyTraces.h"
#include "textWorkloads.h"
#include "workloads.h"

namespace {

// A folder of the test's own, removed with what it holds.
class Folder {
public:
    // The process id in the name keeps test programs running at the same time apart; the path is
    // relative, so the folder lies in the working directory.
    Folder() : path("treelab_traces_test_" + std::to_string(getpid())) {
        // Removing first matters because mkdir fails on a folder left behind by an earlier process
        // that had the same id.
        std::system(("rm -rf " + path + " && mkdir " + path).c_str());
    }
    // A death test's child that ends through exit does not destroy its locals, so the folder
    // outlives each child and goes when the parent leaves the test.
    ~Folder() { std::system(("rm -rf " + path).c_str()); }
    std::string write(const std::string& name, const std::string& content) const {
        std::string file = path + "/" + name;
        // The temporary stream is closed at the end of this statement, so the content is on file
        // before the path is returned. A name used again replaces the earlier content.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    const std::string path;
};

// Words of a Zipf-like vocabulary, so that a count finds most of them again.
std::vector<std::string> someWords(size_t count) {
    corpus::Random random(4);
    std::vector<std::string> words;
    // The inner draw picks a limit from 1 to 400 and the outer one a number below it, so small
    // numbers come up most: an inner 9 allows w0 to w9, while w399 needs the limit 400.
    for (size_t i = 0; i < count; ++i)
        words.push_back("w" + std::to_string(random.below(1 + random.below(400))));
    return words;
}

TEST(StudyTraces, ACellWrittenAsATraceIsTheSameCellOnEveryMap) {
    const std::vector<std::string> words = someWords(3000);
    std::vector<std::unique_ptr<Cell>> cells;
    cells.push_back(std::make_unique<IntCell>(workload::uniformHits(1500, 3), 1500));
    cells.push_back(std::make_unique<IntCell>(workload::dynamicMix(800, false, 3), 800));
    // The build inserts 600 keys and removes them all, so the timed phase starts on an empty map:
    // 600 insertions, then 2400 lookups that miss.
    cells.push_back(std::make_unique<IntCell>(workload::sortedThenMisses(600, 3, true), 600));
    cells.push_back(std::make_unique<VocabularyCell>(
        "words", workload::vocabularyText(words, 3000, false, false, 3), 3000));
    cells.push_back(std::make_unique<VocabularyCell>(
        "words upserted", workload::vocabularyText(words, 3000, false, true, 3), 3000,
        Counting::upsert));
    Folder folder;
    for (auto& original : cells) {
        SCOPED_TRACE(original->workload());
        std::vector<std::unique_ptr<Cell>> one;
        // Each cell moves into a list of its own, so that one call writes one trace; `original` is
        // null from here on, and `one` keeps the cell alive for the references below.
        one.push_back(std::move(original));
        const std::vector<std::string> written = writeCellTraces(folder.path, 1, one);
        ASSERT_EQ(written.size(), 1u);
        const Cell& cell = *one.front();
        std::vector<std::unique_ptr<Cell>> read = traceCells(written);
        ASSERT_EQ(read.size(), 1u);
        const Cell& trace = *read.front();
        for (const Kind& kind : studyKinds()) {
            SCOPED_TRACE(kind.name);
            CheckedRun a = cell.checkedRun(kind, 0), b = trace.checkedRun(kind, 0);
            EXPECT_EQ(a.log, b.log);
            EXPECT_EQ(a.buildCalls, b.buildCalls);
            EXPECT_EQ(a.operations, b.operations);
            // Equal logs alone could come from different tree work; these counts must match too.
            EXPECT_EQ(a.comparisons, b.comparisons);
            EXPECT_EQ(a.rotations, b.rotations);
            EXPECT_EQ(a.linkWrites, b.linkWrites);
            EXPECT_EQ(a.height, b.height);
            EXPECT_EQ(a.contents, b.contents);
            EXPECT_EQ(cell.plainRun(kind).log, trace.plainRun(kind).log);
        }
    }
}

TEST(StudyTraces, AProgramsIndexAndSetRunAsOneDescentEachAndTheSetUpIsTheBuild) {
    Folder folder;
    // The four lines before `timed` make two build calls, since an `index` and the `set` after it
    // become one; the six after it make five. The 9 on the `end` line matches the call lines, with
    // `timed` left out.
    const std::string file = folder.write("counts.trace",
                                          "twinscan-trace 1 text\n"
                                          "index \"a\" 0 new\n"
                                          "set \"a\" 1\n"
                                          "insert \"b\" 7 new\n"
                                          "timed\n"
                                          "index \"a\" 1 old\n"
                                          "set \"a\" 2\n"
                                          "find \"c\" miss\n"
                                          "count \"b\" 1\n"
                                          "erase \"b\" 1\n"
                                          "size 1\n"
                                          "end 9\n");
    std::vector<std::unique_ptr<Cell>> cells = traceCells({file});
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->workload(), "counts");
    // Both "a" and "b" are present after the build, and erasing "b" later leaves one.
    EXPECT_EQ(cells[0]->size(), 2);  // the most entries it held
    CheckedRun run = cells[0]->plainRun(peerKind<StdMapOf>("std::map"));
    // insert a=1, insert b=7 | update a=2, find c (a miss), contains b, remove b, size.
    EXPECT_EQ(run.buildCalls, 2u);
    // The log holds the two build calls first, then the five timed ones.
    EXPECT_EQ(run.log, (std::vector<long>{0, 0, 0, failedCall, 1, 0, 1}));
    EXPECT_EQ(run.contents, (std::vector<long>{contentKey(std::string("a")), 2}));
}

TEST(StudyTracesDeathTest, ATraceThatCannotBeACellIsRefusedWithItsLine) {
    struct Case {
        const char* what;
        const char* content;
        int status;
        const char* message;
    };
    // Status 1 goes with a well-formed trace whose recorded result differs from std::map's, status
    // 2 with the other cases. The number in a message counts the header as 1, so the `walk` after
    // one insertion is 3.
    const Case cases[] = {
        {"a walk", "twinscan-trace 1 int\ninsert 1 1 new\nwalk first 1 end\nend 2\n", 2,
         ":3: `walk`: the study's maps have no bounds"},
        {"a key past 32 bits", "twinscan-trace 1 int\ninsert 4294967296 1 new\nend 1\n", 2,
         ":2: the key is past what the study's maps hold"},
        {"a result std::map does not give", "twinscan-trace 1 int\ninsert 1 1 new\nfind 1 2\nend 2\n",
         1, ":3: std::map gives 1 where the trace recorded 2"},
        {"a fault of the text", "twinscan-trace 1 int\ninsert 1 1 new\n", 2, "no end marker"},
    };
    Folder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = folder.write("bad.trace", c.content);
        // The call runs in a child process, so its exit does not end the test; the message is a
        // pattern sought anywhere in the child's error output, which lets the file name before the
        // colon go unmentioned.
        EXPECT_EXIT(traceCells({file}), testing::ExitedWithCode(c.status), c.message);
    }
}

}  // namespace
