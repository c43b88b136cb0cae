// twinscan run as a user runs it: arguments, the report's lines, messages and exit status.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "twinscanFiles.h"

namespace {

// Where the child's standard output goes. A pipe to the test is read by the test itself, and the
// child ignores SIGPIPE on it, so that a write after the test has stopped reading fails.
enum class Output { File, FullDisk, Closed, ClosedPipe, ClosedPipeIgnored, PipeToTest };

// What the child runs under, besides its arguments.
struct Conditions {
    rlim_t memory = RLIM_INFINITY;  // address space, in bytes
    Output output = Output::File;
    const char* program = TWINSCAN_PATH;
};

struct Result {
    int status = -1;  // the exit status, or -1 when a signal ended the child
    int signal = 0;   // the signal that ended it, if one did
    std::string out, err;

    std::vector<std::string> outLines() const {
        std::vector<std::string> lines;
        std::istringstream stream(out);
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
        return lines;
    }
};

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A child that runs, and for Output::PipeToTest the end of the pipe its standard output is read
// from.
struct Started {
    pid_t child;
    int outRead = -1;
    Output output;
};

class CommandLine : public TempFolder {
protected:
    // Runs the built twinscan (or the program the conditions name) with these arguments (no shell
    // between), in the temporary folder.
    Result run(const std::vector<std::string>& arguments, Conditions conditions = {}) {
        return finish(start(arguments, conditions));
    }

    Started start(const std::vector<std::string>& arguments, Conditions conditions) {
        std::string outPath = outFile(), errPath = errFile();
        int pipeEnds[2] = {-1, -1};
        if (conditions.output == Output::ClosedPipe ||
            conditions.output == Output::ClosedPipeIgnored ||
            conditions.output == Output::PipeToTest) {
            EXPECT_EQ(pipe(pipeEnds), 0);
            if (conditions.output != Output::PipeToTest) {
                close(pipeEnds[0]);  // nobody will read
                pipeEnds[0] = -1;
            }
        }
        pid_t child = fork();
        if (child == 0) {
            if (pipeEnds[0] >= 0) close(pipeEnds[0]);  // the child must not hold a reading end
            if (chdir(folder.c_str()) != 0) _exit(127);
            int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(err, 2);
            int out = -1;
            switch (conditions.output) {
                case Output::File:
                    out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                    break;
                case Output::FullDisk:
                    out = open("/dev/full", O_WRONLY);
                    break;
                case Output::Closed:
                    break;
                case Output::ClosedPipe:
                case Output::ClosedPipeIgnored:
                case Output::PipeToTest:
                    out = pipeEnds[1];
                    break;
            }
            if (out >= 0)
                dup2(out, 1);
            else
                close(1);
            bool ignoreSigpipe = conditions.output == Output::ClosedPipeIgnored ||
                                 conditions.output == Output::PipeToTest;
            signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
            rlimit memory = {conditions.memory, conditions.memory};
            if (conditions.memory != RLIM_INFINITY && setrlimit(RLIMIT_AS, &memory) != 0)
                _exit(126);
            std::vector<char*> argv = {const_cast<char*>(conditions.program)};
            for (const std::string& argument : arguments)
                argv.push_back(const_cast<char*>(argument.c_str()));
            argv.push_back(nullptr);
            execv(conditions.program, argv.data());
            _exit(127);
        }
        if (pipeEnds[1] >= 0) close(pipeEnds[1]);
        return Started{child, pipeEnds[0], conditions.output};
    }

    // Where a child's standard output goes when it is a file, and its standard error always.
    std::string outFile() const { return (folder / "stdout").string(); }
    std::string errFile() const { return (folder / "stderr").string(); }

    // Waits for the child to end; what it wrote to a pipe to the test is the test's to read.
    Result finish(const Started& started) {
        Result result;
        int status = 0;
        waitpid(started.child, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        if (started.output == Output::File) result.out = slurp(outFile());
        result.err = slurp(errFile());
        return result;
    }

    // A small corpus in the folder, named relative to it.
    std::string corpus() {
        file("one.txt", "the cat sat on the mat and the cat ran\n");
        file("two.txt", "a dog sat on the mat and the cat sat\n");
        file("three.txt", "the cat sat on the mat\n");
        return file("files.txt", "one.txt two.txt\nthree.txt\n");
    }
};

const std::string usage =
    "Incorrect number of arguments\nUsage: twinscan file-list phrase-size useAVL\n";
const std::string badPhraseSize =
    "Incorrect number for phrase-size\nPhrase size must be greater than 0\n";
// Whether `line` is `prefix` followed by `figures` times in the stream's default format (0.25,
// 1.23457, 3e-05, 0), each followed by one space.
bool isResultLine(const std::string& line, const std::string& prefix, int figures) {
    if (line.compare(0, prefix.size(), prefix) != 0) return false;
    std::string rest = line.substr(prefix.size());
    for (int i = 0; i < figures; ++i) {
        size_t space = rest.find(' ');
        if (space == std::string::npos || space == 0) return false;
        std::string figure = rest.substr(0, space);
        char* end = nullptr;
        std::strtod(figure.c_str(), &end);
        if (*end != '\0' || figure[0] == '-' ||
            figure.find_first_not_of("0123456789.e+-") != std::string::npos)
            return false;
        rest = rest.substr(space + 1);
    }
    return rest.empty();
}

TEST_F(CommandLine, WrongArgumentCountsGiveTheUsage) {
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{}, {"files.txt", "0"}, {"files.txt", "2", "0", "extra"}}) {
        Result result = run(arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, usage);
        EXPECT_EQ(result.out, "");
    }
}

TEST_F(CommandLine, PhraseSizesBelowOneAreRefused) {
    for (const char* size : {"0", "-2", "abc", "-99999999999"}) {
        Result result = run({"files.txt", size, "2"});
        EXPECT_EQ(result.status, 1) << size;
        EXPECT_EQ(result.err, badPhraseSize) << size;
        EXPECT_EQ(result.out, "") << size;
    }
}

TEST_F(CommandLine, SelectorZeroOrNoNumberRunsTheHybridSeries) {
    std::string list = corpus();
    for (const char* selector : {"0", "abc"}) {
        Result result = run({list, "2", selector});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        std::vector<std::string> lines = result.outLines();
        ASSERT_EQ(lines.size(), 9u) << result.out;
        EXPECT_EQ(lines[0], "For maxR = 40");
        EXPECT_EQ(lines[1], "Order is: ");
        EXPECT_EQ(lines[2], "maxC Total-time Load-time - Compare-time");
        const char* intervals[] = {"1", "51", "101", "151", "201", "251"};
        for (int run = 0; run < 6; ++run)
            EXPECT_TRUE(isResultLine(lines[3 + run], std::string(intervals[run]) + " ", 3))
                << lines[3 + run];
    }
}

TEST_F(CommandLine, OtherSelectorsRunOnceWithTheirOption) {
    std::string list = corpus();
    struct Case {
        const char* selector;
        const char* option;
    };
    for (Case c : {Case{"1", "Option: 1"}, Case{"2", "Option: 2"}, Case{"-1", "Option: -1"},
                   Case{"3x", "Option: 3"}, Case{"99999999999", "Option: 2147483647"}}) {
        Result result = run({list, "3", c.selector});
        EXPECT_EQ(result.status, 0);
        std::vector<std::string> lines = result.outLines();
        ASSERT_EQ(lines.size(), 4u) << result.out;
        EXPECT_EQ(lines[0], c.option);
        EXPECT_EQ(lines[1], "Order is: ");
        EXPECT_EQ(lines[2], "Total-time Load-time - Compare-time");
        EXPECT_TRUE(isResultLine(lines[3], "", 3)) << lines[3];
        EXPECT_EQ(result.out.back(), '\n');
    }
}

TEST_F(CommandLine, AMissingListIsReportedOncePerRunAndEveryRunStillReports) {
    Result series = run({"no-such-list", "2", "0"});
    EXPECT_EQ(series.status, 0);
    std::string sixTimes;
    for (int i = 0; i < 6; ++i) sixTimes += "Unable to open file!\n";
    EXPECT_EQ(series.err, sixTimes);
    EXPECT_EQ(series.outLines().size(), 9u);

    Result single = run({"no-such-list", "2", "1"});
    EXPECT_EQ(single.status, 0);
    EXPECT_EQ(single.err, "Unable to open file!\n");
    EXPECT_EQ(single.outLines().size(), 4u);
}

TEST_F(CommandLine, BadDocumentsNeitherHangNorCrash) {
    file("binary.bin", std::string("\x7f"
                                   "ELF\x00\x01\x02 \xff\xfe\n\x00",
                                   12));
    file("empty.txt", "");
    file("words.txt", "one two three four\n");
    std::string list = file("files.txt", "binary.bin empty.txt missing.txt . words.txt");
    for (const char* selector : {"0", "1", "2"}) {
        for (const char* size : {"1", "2147483647", "99999999999"}) {
            Result result = run({list, size, selector});
            EXPECT_EQ(result.status, 0) << selector << " " << size;
            int runs = std::string(selector) == "0" ? 6 : 1;
            std::string messages;
            for (int i = 0; i < runs; ++i)
                messages += "Specific file did not open.\nSpecific file did not open.\n";
            EXPECT_EQ(result.err, messages) << selector << " " << size;
        }
    }
}

TEST_F(CommandLine, AReportThatCannotBeWrittenIsAFailure) {
    std::string list = corpus();
    pid_t child = fork();
    if (child == 0) {
        int full = open("/dev/full", O_WRONLY);
        int null = open("/dev/null", O_WRONLY);
        dup2(full, 1);
        dup2(null, 2);
        if (chdir(folder.c_str()) != 0) _exit(127);
        execl(TWINSCAN_PATH, TWINSCAN_PATH, list.c_str(), "2", "2", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// The address sanitizer reserves far more address space than a tight limit allows, and reports
// memory running out itself: under it, the cases that need a limit are left out.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool memoryCanBeLimited = false;
#else
constexpr bool memoryCanBeLimited = true;
#endif

// A case of hostile input: the file list (its text, or the path of a special file), the other
// two arguments, and what twinscan must do, with `memory` bytes of address space where `limited`.
struct Hostile {
    const char* what;
    std::string list;  // the text of files.txt, unless `listPath` is set or the list is piped
    std::string listPath;
    const char* phraseSize;
    const char* selector;
    int status;
    std::string err;
    size_t reportLines;  // header and result lines on standard output
    const char* needs;   // a special file the case reads, skipped where the system lacks it
    bool limited = true;
    rlim_t memory = 64 << 20;
    // Standard error is `err` after any number of these lines (documents that did not open).
    const char* repeated = nullptr;
    // `err` is followed by the name of a document (any), and a newline.
    bool nameFollows = false;
    // The list comes through a pipe, as from a process substitution (<(...)), instead of a file.
    bool pipedList = false;
    // A named pipe of this name in the folder, written once with a document's text; twinscan
    // must not open it again.
    const char* fifo = nullptr;
};

std::string times(int count, const std::string& line) {
    std::string lines;
    for (int i = 0; i < count; ++i) lines += line;
    return lines;
}

// Standard error as a case expects it: `repeated` lines, then the case's own message.
void expectMessages(const Hostile& c, const std::string& allOfIt) {
    size_t start = 0;
    if (c.repeated != nullptr)
        for (size_t length = std::strlen(c.repeated);
             allOfIt.compare(start, length, c.repeated) == 0;)
            start += length;
    std::string err = allOfIt.substr(start);
    if (!c.nameFollows) {
        EXPECT_EQ(err, c.err) << c.what;
        return;
    }
    ASSERT_EQ(err.compare(0, c.err.size(), c.err), 0) << c.what << ": " << err.substr(0, 200);
    std::string name = err.substr(c.err.size());
    EXPECT_GT(name.size(), 1u) << c.what;
    EXPECT_EQ(name.find('\n'), name.size() - 1) << c.what << ": one line, ended";
}

// Runs each case: its inputs made, twinscan run on them, its exit and messages checked.
class HostileInput : public CommandLine {
protected:
    const std::string ranOut = "twinscan: memory ran out while loading ";
    const char* didNotOpen = "Specific file did not open.\n";

    template <size_t count>
    void expectSoundEnds(const Hostile (&cases)[count]) {
        for (const Hostile& c : cases) {
            if ((c.needs && !std::filesystem::exists(c.needs)) ||
                (c.limited && !memoryCanBeLimited))
                continue;
            std::unique_ptr<FilledPipe> pipedList;
            if (c.pipedList) pipedList = std::make_unique<FilledPipe>(c.list);
            std::string list = pipedList            ? pipedList->path()
                               : c.listPath.empty() ? file("files.txt", c.list)
                                                    : c.listPath;
            std::unique_ptr<FedFifo> fifo;
            if (c.fifo)
                fifo = std::make_unique<FedFifo>((folder / c.fifo).string(), "the cat sat\n");
            rlim_t memory = c.limited ? c.memory : RLIM_INFINITY;
            Result result = run({list, c.phraseSize, c.selector}, Conditions{memory, Output::File});
            EXPECT_EQ(result.status, c.status) << c.what;
            EXPECT_EQ(result.signal, 0) << c.what;
            expectMessages(c, result.err);
            EXPECT_EQ(result.outLines().size(), c.reportLines) << c.what << ":\n" << result.out;
            if (fifo) {
                fifo->stop();
                EXPECT_EQ(fifo->readers(), 1) << c.what << ": how often the named pipe was opened";
                fifo.reset();
                std::filesystem::remove(folder / c.fifo);
            }
        }
    }
};

TEST_F(HostileInput, GivesAClearMessageAndACleanExit) {
    corpus();
    std::string bigDocument;  // 20000 words: one phrase of 15000 of them takes about 80 KB
    for (int i = 0; i < 20000; ++i) bigDocument += "w" + std::to_string(i % 997) + " ";
    file("big.txt", bigDocument);
    std::string sameName;
    for (int i = 0; i < 100000; ++i) sameName += "one.txt\n";
    const std::string missingSixTimes = times(6, didNotOpen);

    const Hostile cases[] = {
        {"a name with a NUL byte opens nothing",
         "one.txt" + std::string(1, '\0') + "two.txt\nthree.txt\n", "", "2", "2", 0,
         "Specific file did not open.\n", 4, nullptr, false},
        {"an endless word in a document", "/dev/zero\none.txt\n", "", "2", "2", 0,
         "twinscan: could not read the document /dev/zero to its end\n", 4, "/dev/zero"},
        {"an endless word in a document, in the series", "/dev/zero\none.txt\n", "", "2", "0", 0,
         times(6, "twinscan: could not read the document /dev/zero to its end\n"), 9, "/dev/zero"},
        {"an endless name in the list", "", "/dev/zero", "2", "1", 0,
         "twinscan: could not read the file list /dev/zero to its end\n", 4, "/dev/zero"},
        {"an endless name in the list, in the series", "", "/dev/zero", "2", "0", 0,
         times(6, "twinscan: could not read the file list /dev/zero to its end\n"), 9, "/dev/zero"},
        {"endless words", "one.txt\n/dev/urandom\n", "", "2", "2", 1, ranOut + "/dev/urandom\n", 3,
         "/dev/urandom"},
        {"endless words, in the series", "one.txt\n/dev/urandom\n", "", "2", "0", 1,
         ranOut + "/dev/urandom\n", 3, "/dev/urandom"},
        {"one document listed 100000 times", sameName, "", "3", "0", 1, ranOut + "one.txt\n", 3,
         nullptr},
        {"a phrase of 15000 words", "two.txt big.txt\n", "", "15000", "1", 1, ranOut + "big.txt\n",
         3, nullptr},
        // Inputs that can be read only once: every run of the series must load the same
        // documents, so every run finds the missing one.
        {"a process substitution as the list", "one.txt missing.txt two.txt\n", "", "2", "0", 0,
         missingSixTimes, 9, nullptr, false, 0, nullptr, false, true},
        {"a named pipe as a document", "one.txt fifo.txt missing.txt\n", "", "2", "0", 0,
         missingSixTimes, 9, nullptr, false, 0, nullptr, false, false, "fifo.txt"},
        {"both", "fifo.txt one.txt missing.txt\n", "", "2", "0", 0, missingSixTimes, 9, nullptr,
         false, 0, nullptr, false, true, "fifo.txt"},
        {"both, in a single run", "fifo.txt one.txt missing.txt\n", "", "2", "2", 0, didNotOpen, 4,
         nullptr, false, 0, nullptr, false, true, "fifo.txt"},
    };
    expectSoundEnds(cases);
}

// 20 MB of names of 20 to 60 letters, none of them a file, each too long to be held inside a
// string.
std::string manyLongNames() {
    std::string names;
    unsigned state = 3;
    auto random = [&state](unsigned below) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % below;
    };
    while (names.size() < 20u << 20) {
        for (unsigned n = 20 + random(41); n > 0; --n) names += static_cast<char>('a' + random(26));
        names += '\n';
    }
    return names;
}

// Memory runs out while thousands of long names are stored, each a document that did not open:
// freeing them all must not need memory, or the message would never come. (Two tests, so that
// they can run side by side.)
TEST_F(HostileInput, MemoryRunningOutAmongManyLongNamesGivesItsMessage) {
    const std::string names = manyLongNames();
    const Hostile cases[] = {
        {"20 MB of long names, 32 MiB", names, "", "2", "2", 1, ranOut, 3, nullptr, true, 32 << 20,
         didNotOpen, true},
        {"20 MB of long names, 56 MiB", names, "", "2", "2", 1, ranOut, 3, nullptr, true, 56 << 20,
         didNotOpen, true},
        {"20 MB of long names, 64 MiB", names, "", "2", "2", 1, ranOut, 3, nullptr, true, 64 << 20,
         didNotOpen, true},
    };
    expectSoundEnds(cases);
}

TEST_F(HostileInput, MemoryRunningOutAmongEndlessOrKeptNamesGivesItsMessage) {
    const Hostile cases[] = {
        {"20 MB of long names, in the series", manyLongNames(), "", "2", "0", 1, ranOut, 3, nullptr,
         true, 64 << 20, didNotOpen, true},
        {"endless names", "", "/dev/urandom", "2", "2", 1, ranOut, 3, "/dev/urandom", true,
         64 << 20, didNotOpen, true},
        {"endless names, in the series", "", "/dev/urandom", "2", "0", 1, ranOut, 3, "/dev/urandom",
         true, 64 << 20, didNotOpen, true},
    };
    expectSoundEnds(cases);
}

// makecorpus under hostile conditions: tight memory, a file or its closing line that cannot be
// written. It writes each document before it makes the next, so a corpus far larger than its
// memory is written whole; memory that runs out even so, or a write that fails, ends it with a
// message and status 1.
TEST_F(CommandLine, MakecorpusEndsSoundlyWhatEverStopsIt) {
    struct Case {
        const char* what;
        std::vector<std::string> arguments;
        rlim_t memory;
        Output output;
        const char* unwritable;  // a file of the corpus that is made /dev/full, or none
        int status;
        std::string err;
        int files;  // regular files in the corpus folder afterwards, the list included
    };
    const std::string ranOut = "makecorpus: memory ran out while making c/doc01.txt\n";
    const Case cases[] = {
        {"a corpus six times the memory, written document by document",
         {"c", "--docs", "100", "--words", "50000"},
         96 << 20,
         Output::File,
         nullptr,
         0,
         "",
         101},
        {"a document larger than the memory",
         {"c", "--docs", "10000", "--words", "10000000"},
         128 << 20,
         Output::File,
         nullptr,
         1,
         ranOut,
         0},
        {"a report line that cannot be written",
         {"c", "--docs", "2", "--words", "10"},
         RLIM_INFINITY,
         Output::FullDisk,
         nullptr,
         1,
         "makecorpus: could not write the report\n",
         3},
        {"a document that cannot be written",
         {"c", "--docs", "2", "--words", "10"},
         RLIM_INFINITY,
         Output::File,
         "doc02.txt",
         1,
         "makecorpus: cannot write c/doc02.txt\n",
         1},
        {"a list that cannot be written",
         {"c", "--docs", "2", "--words", "10"},
         RLIM_INFINITY,
         Output::File,
         "files.txt",
         1,
         "makecorpus: cannot write c/files.txt\n",
         2},
    };
    for (const Case& c : cases) {
        if ((c.memory != RLIM_INFINITY && !memoryCanBeLimited) ||
            ((c.output == Output::FullDisk || c.unwritable) &&
             !std::filesystem::exists("/dev/full")))
            continue;
        std::filesystem::path corpus = folder / "c";
        std::filesystem::remove_all(corpus);
        std::filesystem::create_directory(corpus);
        if (c.unwritable) std::filesystem::create_symlink("/dev/full", corpus / c.unwritable);
        Result result = run(c.arguments, Conditions{c.memory, c.output, MAKECORPUS_PATH});
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.signal, 0) << c.what;
        EXPECT_EQ(result.err, c.err) << c.what;
        int files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(corpus))
            files += entry.is_regular_file() ? 1 : 0;  // the symlink to /dev/full is none
        EXPECT_EQ(files, c.files) << c.what;
        if (c.output == Output::File && c.status == 0) {
            EXPECT_EQ(result.out, "makecorpus: 100 documents in c, listed in c/files.txt\n");
        }
        std::filesystem::remove_all(corpus);
    }
}

// A report that cannot be written stops twinscan at the first line that fails: a list that is
// missing would give one message per run, and none comes.
TEST_F(CommandLine, AFailedWriteEndsTheReportAtOnce) {
    struct Case {
        const char* what;
        Output output;
        int status, signal;
        std::string err;
    };
    const std::string failed = "twinscan: could not write the report\n";
    const Case cases[] = {
        {"a full disk", Output::FullDisk, 1, 0, failed},
        {"a closed standard output", Output::Closed, 1, 0, failed},
        {"a closed pipe", Output::ClosedPipe, -1, SIGPIPE, ""},
        {"a closed pipe, its signal ignored", Output::ClosedPipeIgnored, 1, 0, failed},
    };
    for (const Case& c : cases) {
        if (c.output == Output::FullDisk && !std::filesystem::exists("/dev/full")) continue;
        for (const char* selector : {"0", "2"}) {
            Result result =
                run({"no-such-list", "2", selector}, Conditions{RLIM_INFINITY, c.output});
            EXPECT_EQ(result.status, c.status) << c.what;
            EXPECT_EQ(result.signal, c.signal) << c.what;
            EXPECT_EQ(result.err, c.err) << c.what;
        }
    }
}

// Reads from `fd` onto `text` until it holds `lines` whole lines, or the writer is gone.
void readUntilLines(int fd, std::string& text, long lines) {
    char buffer[4096];
    while (std::count(text.begin(), text.end(), '\n') < lines) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) return;
        text.append(buffer, static_cast<size_t>(got));
    }
}

// The report fails partway through the hybrid series: the test reads a number of lines, then
// closes its end of the pipe. Each run's file list names a document that is a named pipe of its
// own, gateN for run N, so each run waits at its first document until the test lets it go. (A
// pipe is read only once in a series, so each run needs a new one.) The test lets a run go once
// the run before has written its line (the header, for the first run), and it lets the run whose
// line must fail go only after it has stopped reading. While a run waits at its gate it has read
// its list, which the test then replaces with the next run's. Every list also names a missing
// document: each run that starts says so once on standard error, so the messages count the runs.
// The list after the last run the test lets go names no gate, so that a run that should not have
// started does not wait either.
TEST_F(CommandLine, AWriteFailingPartwayThroughTheSeriesEndsIt) {
    const std::string list = (folder / "files.txt").string(), later = (folder / "later").string();
    auto gate = [&](int run) { return (folder / ("gate" + std::to_string(run))).string(); };
    auto listFor = [&](int run) {
        std::string gated = run > 0 ? "gate" + std::to_string(run) + "\n" : "";
        file("later", gated + "missing.txt\n");
        EXPECT_EQ(std::rename(later.c_str(), list.c_str()), 0);
    };
    for (int runsThatReport : {0, 2}) {
        SCOPED_TRACE(std::to_string(runsThatReport) + " result lines before the failure");
        ASSERT_EQ(mkfifo(gate(1).c_str(), 0600), 0);
        listFor(1);
        Started twinscan =
            start({"files.txt", "2", "0"}, Conditions{RLIM_INFINITY, Output::PipeToTest});
        std::string received;
        for (int run = 1; run <= runsThatReport + 1; ++run) {
            readUntilLines(twinscan.outRead, received, 3 + run - 1);
            if (std::count(received.begin(), received.end(), '\n') < 3 + run - 1) {
                ADD_FAILURE() << "the report ended before run " << run << ":\n" << received;
                break;  // twinscan is gone: no run will open the gate
            }
            bool lineMustFail = run == runsThatReport + 1;
            if (lineMustFail) close(twinscan.outRead);
            int opened = open(gate(run).c_str(), O_WRONLY);  // waits until the run opens it
            if (opened < 0) {
                ADD_FAILURE() << "gate " << run << " could not be opened for writing";
                kill(twinscan.child, SIGKILL);  // it would wait for the gate for ever
                break;
            }
            if (lineMustFail) {
                listFor(0);
            } else {
                EXPECT_EQ(mkfifo(gate(run + 1).c_str(), 0600), 0);
                listFor(run + 1);
            }
            const std::string words = "a few words\n";
            EXPECT_EQ(write(opened, words.data(), words.size()),
                      static_cast<ssize_t>(words.size()));
            close(opened);
        }
        Result result = finish(twinscan);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(std::count(received.begin(), received.end(), '\n'), 3 + runsThatReport)
            << received;
        std::string messages;
        for (int run = 0; run < runsThatReport + 1; ++run)
            messages += "Specific file did not open.\n";
        EXPECT_EQ(result.err, messages + "twinscan: could not write the report\n");
        for (int run = 1; run <= runsThatReport + 2; ++run) std::filesystem::remove(gate(run));
    }
}

}  // namespace
