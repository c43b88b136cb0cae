// The study's tables read back only whole: the writer's and the reader's columns are one
// definition, and a table cut short, garbled or of another header is refused, not half read.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "studyTables.h"

namespace {

using table::Rounds;

// Names are fixed within the test directory, so a file left by an earlier case or run can still be
// there; each test overwrites or removes it before relying on it.
std::string temporaryPath(const std::string& name) {
    return testing::TempDir() + "/" + name;
}

// The stream is a temporary, destroyed at the end of the statement, so the text is flushed and the
// file closed before a reader opens it. Opening truncates what was there, and binary mode keeps
// every byte as given.
void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

const std::string header = "build\tprocess\tfamily\tworkload\tn\tmap\tround\tseconds\tcalls\n";
// Nine fields to match the header's nine columns. The final newline matters: without its last
// character the row still ends in 4000, and without its last three in 40, a valid number too, so
// only the missing line end shows the cut.
const std::string row = "full\t0\t12\tchurn of hot keys\t1000\tAVLTree\t0\t0.000012345\t4000\n";

// The test writes no header itself, so the reader's acceptance also shows that the writer supplied
// one. 0.25 is exact in binary and in nine decimals, which is why the value read back can be
// compared for equality.
TEST(StudyTables, WhatTheWriterWritesTheReaderReadsByColumn) {
    const std::string path = temporaryPath("written.tsv");
    {
        table::OutputFile file(path);
        table::Writer<Rounds> writer(file);
        table::Row<Rounds> line;
        line[Rounds::build] = "full";
        line[Rounds::process] = "3";
        line[Rounds::family] = "12";
        line[Rounds::workload] = "churn of hot keys";
        line[Rounds::n] = "1000";
        line[Rounds::map] = "AVLTree";
        line[Rounds::round] = "1";
        line[Rounds::seconds] = table::figure(0.25, "%.9f");
        line[Rounds::calls] = "4000";
        writer.write(line);
        // Closed before the file is read back, so that no part of the line is still waiting in a
        // buffer.
        file.close();
    }
    auto rows = table::readTable<Rounds>(path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][Rounds::workload], "churn of hot keys");
    EXPECT_EQ(rows[0].whole(Rounds::process), 3);
    EXPECT_DOUBLE_EQ(rows[0].real(Rounds::seconds), 0.25);
    EXPECT_EQ(rows[0].whole(Rounds::calls), 4000);
}

TEST(StudyTables, ATableThatIsNotWholeIsRefusedWithWhereAndWhy) {
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"its last line without its end", header + row.substr(0, row.size() - 1),
         "line 2: the file ends within it"},
        {"its last line cut within a number", header + row.substr(0, row.size() - 3),
         "line 2: the file ends within it"},
        {"a row short of a field", header + "full\t0\t12\tchurn\t1000\tAVLTree\t0\t0.1\n",
         "line 2: 8 fields, not 9"},
        {"a row of a field too many", header + "full\t0\t12\tchurn\t1000\tAVLTree\t0\t0.1\t4\t\n",
         "line 2: 10 fields, not 9"},
        {"a garbled time", header + "full\t0\t12\tchurn\t1000\tAVLTree\t0\t0.1x\t4000\n",
         "seconds \"0.1x\" is not a number"},
        {"a size of another notation", header + "full\t0\t12\tchurn\t1e3\tAVLTree\t0\t0.1\t4000\n",
         "n \"1e3\" is not a number"},
        {"an empty number", header + "full\t\t12\tchurn\t1000\tAVLTree\t0\t0.1\t4000\n",
         "process \"\" is not a number"},
        {"a number past any",
         header + "full\t0\t12\tchurn\t99999999999999999999\tAVLTree\t0\t0.1\t4\n",
         "n \"99999999999999999999\" is not a number"},
        {"a time that is no number", header + "full\t0\t12\tchurn\t1000\tAVLTree\t0\tnan\t4000\n",
         "seconds \"nan\" is not a number"},
        {"another header", "build\tprocess\n" + row, "its header is not that of"},
        {"nothing at all", "", "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = temporaryPath("refused.tsv");
        writeText(path, c.text);
        try {
            table::readTable<Rounds>(path);
            ADD_FAILURE() << "read as whole";
        } catch (const table::Error& error) {
            // The expected text may stand anywhere in the message. An exception of another type is
            // not caught here and fails the test.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
        }
    }
}

TEST(StudyTables, AMissingTableIsEmptyOnlyWhereItMayBeMissing) {
    const std::string path = temporaryPath("no-such-table.tsv");
    // Clears what an earlier run may have left; the result is ignored because the file is normally
    // absent already.
    std::remove(path.c_str());
    EXPECT_TRUE(table::readTable<Rounds>(path, /*optional=*/true).empty());
    EXPECT_THROW(table::readTable<Rounds>(path), table::Error);
}

TEST(StudyTables, NumbersAreReadWholeOrNotAtAll) {
    struct Case {
        const char* text;
        table::Field field;
        bool fits;
    };
    using table::Field;
    // 9223372036854775808 is 2^63, one more than a signed 64-bit integer holds. A lone dash is
    // refused as a real but accepted as realOrNone, where it stands for no value.
    const std::vector<Case> cases = {
        {"12", Field::whole, true},       {"-3", Field::whole, true},
        {"12x", Field::whole, false},     {" 12", Field::whole, false},
        {"+12", Field::whole, false},     {"1.5", Field::whole, false},
        {"", Field::whole, false},        {"9223372036854775808", Field::whole, false},
        {"0.000012", Field::real, true},  {"1.", Field::real, true},
        {"0.1.2", Field::real, false},    {"inf", Field::real, false},
        {"-", Field::real, false},        {"-", Field::realOrNone, true},
        {"--", Field::realOrNone, false}, {"2.5", Field::realOrNone, true},
        {"anything", Field::text, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table::fieldFits(c.text, c.field), c.fits) << '"' << c.text << '"';
    EXPECT_TRUE(std::isnan(table::realOrNone("-", "here")));
    // The digits alone, 2^32 + 1, would fit in 64 bits; the trailing letter is what makes the text
    // unreadable.
    EXPECT_THROW(table::wholeNumber("4294967297x", "here"), table::Error);
}

TEST(StudyTables, AFileThatCannotBeWrittenEndsTheProgramWithAMessage) {
    // The statement runs in a child process, so the exit ends only that child. On Linux /dev/full
    // opens normally but refuses written data for lack of space, and with so short a row a
    // buffered write may not fail until the close.
    EXPECT_EXIT(
        {
            table::OutputFile file("/dev/full");
            file.write(row);
            file.close();
        },
        testing::ExitedWithCode(1), "treelab: could not write /dev/full: No space left on device");
    // Here the open itself fails, so constructing the file is enough to end the child.
    EXPECT_EXIT(table::OutputFile("/no/such/directory/rounds.tsv"), testing::ExitedWithCode(1),
                "treelab: cannot write /no/such/directory/rounds.tsv");
}

TEST(StudyTables, OnlyAMarkedDirectoryHoldsAFinishedRun) {
    const std::string dir = testing::TempDir();
    // The directory is shared and may hold a mark from an earlier run, so the test starts by
    // clearing it.
    table::clearFinished(dir);
    EXPECT_FALSE(table::finished(dir));
    table::markFinished(dir, "a test's run");
    EXPECT_TRUE(table::finished(dir));
    table::clearFinished(dir);
    EXPECT_FALSE(table::finished(dir));
}

}  // namespace
