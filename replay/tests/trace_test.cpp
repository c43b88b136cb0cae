// The recorder, the trace reader and the replay's checking: a scripted run through recording_map
// gives the wrapped map's own results and writes the trace lines that say what the map did; the
// trace read back replays on every map with every result matched; a wrong recorded result is
// caught with its line; corrupted traces are refused with their line, by the reader and by
// mapreplay (status 2); trace files that cannot be written are reported.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "recording.h"
#include "replayPass.h"
#include "traceReader.h"

namespace {

using replay::Call;
using replay::TraceError;
using replay::TraceReader;
using TextRecorder = twinscan::recording_map<std::map<std::string, int>>;
using IntRecorder = twinscan::recording_map<std::map<long, int>>;

// A file of the test's own in the build folder, removed at the end.
class TraceFile {
public:
    // Names the file without creating it; the recorder or the two-argument constructor does that.
    // The process id keeps test processes that run side by side in one folder from writing over
    // each other, but two objects with the same name in one process share a path.
    explicit TraceFile(const std::string& name)
        : path("trace_test_" + name + "_" + std::to_string(getpid()) + ".trace") {}
    // The temporary stream is destroyed at the end of its statement, so the content is flushed and
    // the file closed before a reader opens it. Binary mode keeps the bytes as given, which the
    // cases that end without a newline depend on.
    TraceFile(const std::string& name, const std::string& content) : TraceFile(name) {
        std::ofstream(path, std::ios::binary) << content;
    }
    // The result of the removal is ignored, so a test whose file was never created ends quietly.
    // It also runs when an ASSERT leaves the test early.
    ~TraceFile() { std::remove(path.c_str()); }
    // Opens the file anew at each call, so it sees what has been flushed by then; the tests call
    // it once the recorder is closed or destroyed.
    std::string content() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    const std::string path;
};

// The newlines are dropped, and a last line without one is returned like the others, so the result
// does not show whether the text ended in a newline.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Every call of a trace, as the replay's own formatter writes it back.
template <typename Plain>
std::vector<std::string> parsedCalls(const std::string& path) {
    // Plain must fit the key type in the trace's header: next() chooses its key parser from the
    // template argument and does not compare it with keyKind(). A fault in the text leaves here as
    // a TraceError, so a test that gets its calls back has also had the end marker and its count
    // checked.
    TraceReader reader(path);
    std::vector<Call<Plain>> chunk;
    std::vector<std::string> calls;
    while (reader.next(chunk, 3))  // small chunks: calls that straddle them are read whole
        for (const auto& call : chunk) calls.push_back(replay::formatCall(call));
    return calls;
}

// Replays the trace on every map and peer; the first map whose result differs, with its message.
std::string firstMismatch(const std::string& path, replay::KeyKind keys) {
    for (const auto& kind : replay::replayKinds()) {
        replay::PassResult result = kind.run(path, keys, 0);
        // Stops at the first map that differs; the kinds after it are not run.
        if (!result.matched)
            return kind.name + " line " + std::to_string(result.line) + ": " + result.recorded +
                   " / " + result.got;
    }
    return "";
}

// The recorder and a plain std::map are given the same operations, so each result has its
// reference beside it. The statements below and the expected lines further down go together: a
// call added, removed or moved here changes the lines and the count in the end marker.
TEST(Recorder, TextKeysEveryCallGivesTheWrappedMapsResultAndItsLine) {
    TraceFile file("script");
    {
        TextRecorder m(file.path);
        std::map<std::string, int> plain;
        EXPECT_EQ(m.insert({"b", 2}).second, plain.insert({"b", 2}).second);
        // The key is there already, so the offered 5 is dropped. The line expected for it holds 2,
        // the value in the map after the call, and `old`.
        EXPECT_EQ(m.insert({"b", 5}).second, plain.insert({"b", 5}).second);
        EXPECT_EQ(m.emplace("a", 1).second, plain.emplace("a", 1).second);
        // emplace and try_emplace have no operation of their own in the trace and appear as
        // `insert`; insert_or_assign appears as `put`.
        EXPECT_EQ(m.try_emplace("c", 3).second, plain.try_emplace("c", 3).second);
        EXPECT_EQ(m.insert_or_assign("c", 4).second, plain.insert_or_assign("c", 4).second);
        EXPECT_EQ(m.insert_or_assign("d", 6).second, plain.insert_or_assign("d", 6).second);
        // One statement, two lines: `index "a" 1 old` has the value at the moment operator[]
        // returned, and the increment made through the reference follows as `set "a" 2`, ahead of
        // the next call's line.
        EXPECT_EQ(++m["a"], ++plain["a"]);
        EXPECT_EQ(m["e"], plain["e"]);
        EXPECT_EQ(m.at("d"), plain.at("d"));
        // The call throws as the wrapped map does and still leaves a line, `at "zz" miss`.
        EXPECT_THROW(m.at("zz"), std::out_of_range);
        EXPECT_EQ(m.find("b")->second, plain.find("b")->second);
        EXPECT_TRUE(m.find("q") == m.end());
        EXPECT_EQ(m.count("c"), plain.count("c"));
        EXPECT_EQ(m.count("q"), plain.count("q"));
        EXPECT_EQ(m.lower_bound("bb")->first, plain.lower_bound("bb")->first);
        EXPECT_TRUE(m.upper_bound("e") == m.end());
        // Expected in the trace as two lines, a `lower` and an `upper` for the same key.
        auto [low, high] = m.equal_range("b");
        EXPECT_EQ(low->first, "b");
        EXPECT_EQ(high->first, "c");
        std::vector<std::string> walked;
        // The four increments, b to c to d to e to the end, are expected as the single line `walk
        // "b" 4 end`. Comparing with m.end() at each turn adds no line and does not split the
        // walk.
        for (auto it = m.lower_bound("b"); it != m.end(); ++it) walked.push_back(it->first);
        EXPECT_EQ(walked, (std::vector<std::string>{"b", "c", "d", "e"}));
        EXPECT_EQ(m.erase("q"), plain.erase("q"));
        EXPECT_EQ(m.erase("e"), plain.erase("e"));
        // Erasing through an iterator is written as an erase by key, `erase "d" 1`, after the line
        // of the find that gave the iterator.
        EXPECT_TRUE(m.erase(m.find("d")) == m.end());  // "e" went before it
        plain.erase("d");
        EXPECT_EQ(m.size(), plain.size());
        // Steps backwards add up as a negative count: with a, b and c left, two steps back from
        // the end reach b, hence `walk end -2 "b" 2`.
        auto last = m.end();
        --last;
        --last;
        EXPECT_EQ(last->first, "b");
        // Unlike the loop that only read keys, this one writes at each stop, so the walk is cut
        // into single steps with a `set` between them: a goes from 2 to 20, b from 2 to 20 and c
        // from 4 to 40.
        for (auto& [key, value] : m) value *= 10;
        for (auto& [key, value] : plain) value *= 10;
        EXPECT_EQ(m.at("c"), plain.at("c"));
        m.clear();
        EXPECT_TRUE(m.empty());
        // close() writes the end marker, so trace_good() below speaks for the complete file.
        m.close();
        EXPECT_TRUE(m.trace_good());
    }
    // The header, 37 calls and the end marker. The `set` lines count as calls in the marker's
    // number although the program made no separate call for them.
    std::vector<std::string> expected = {
        "twinscan-trace 1 text",
        "insert \"b\" 2 new",
        "insert \"b\" 2 old",
        "insert \"a\" 1 new",
        "insert \"c\" 3 new",
        "put \"c\" 4 old",
        "put \"d\" 6 new",
        "index \"a\" 1 old",
        "set \"a\" 2",
        "index \"e\" 0 new",
        "at \"d\" 6",
        "at \"zz\" miss",
        "find \"b\" 2",
        "find \"q\" miss",
        "count \"c\" 1",
        "count \"q\" 0",
        "lower \"bb\" \"c\" 4",
        "upper \"e\" end",
        "lower \"b\" \"b\" 2",
        "upper \"b\" \"c\" 4",
        "lower \"b\" \"b\" 2",
        "walk \"b\" 4 end",
        "erase \"q\" 0",
        "erase \"e\" 1",
        "find \"d\" 6",
        "erase \"d\" 1",
        "size 3",
        "walk end -2 \"b\" 2",
        // The range-for that multiplies every value: each written value is seen at the next step.
        "walk first 0 \"a\" 2",
        "set \"a\" 20",
        "walk \"a\" 1 \"b\" 2",
        "set \"b\" 20",
        "walk \"b\" 1 \"c\" 4",
        "set \"c\" 40",
        "walk \"c\" 1 end",
        "at \"c\" 40",
        "clear 3",
        "empty 1",
        "end 37",
    };
    // Compares the raw text, so a change in spacing, quoting or order fails here even if the
    // reader would still accept it.
    EXPECT_EQ(linesOf(file.content()), expected);
    // The reader gives back every call as it was written.
    std::vector<std::string> calls(expected.begin() + 1, expected.end() - 1);
    EXPECT_EQ(parsedCalls<std::string>(file.path), calls);
    EXPECT_EQ(firstMismatch(file.path, replay::KeyKind::text), "");
}

// The integer form of the trace, with a negative key, a key that needs more than 32 bits and a
// repeated key.
TEST(Recorder, IntegerKeysRoundTripThroughEveryMap) {
    TraceFile file("integers");
    std::map<long, int> plain;
    {
        IntRecorder m(file.path);
        // The last 5 repeats the first and must come out as `old`. The value is the remainder by
        // 100, which keeps its sign: -3 gives -3, and -9000000000 gives 0.
        for (long key : {5L, -3L, 12L, -9000000000L, 7L, 5L}) {
            EXPECT_EQ(m.insert({key, static_cast<int>(key % 100)}).second,
                      plain.insert({key, static_cast<int>(key % 100)}).second);
        }
        EXPECT_EQ(m.lower_bound(6)->first, 7);
        EXPECT_EQ(m.upper_bound(12) == m.end(), true);
        long sum = 0;
        // The loop reads and never writes, so its five steps stay one line, `walk first 5 end`.
        for (const auto& entry : m) sum += entry.first;
        EXPECT_EQ(sum, -9000000000L + 5 - 3 + 12 + 7);
        EXPECT_EQ(m.erase(-3), 1u);
        m[40] = -7;  // a write through the reference operator[] gave, seen at the next call
        EXPECT_EQ(m.find(40)->second, -7);
        auto it = m.find(5);
        it->second = 99;  // through an iterator
        // The 99 written through the iterator is expected just ahead of this call's own line, as
        // `set 5 99` and then `count 5 1`.
        EXPECT_EQ(m.count(5), 1u);
    }  // no close(): the destructor writes the end marker
    // The map's keys are long, but an integer trace is read into 64-bit keys whatever integer type
    // the recorded map had.
    EXPECT_EQ(parsedCalls<std::int64_t>(file.path),
              (std::vector<std::string>{
                  "insert 5 5 new", "insert -3 -3 new", "insert 12 12 new",
                  "insert -9000000000 0 new", "insert 7 7 new", "insert 5 5 old", "lower 6 7 7",
                  "upper 12 end", "walk first 5 end", "erase -3 1", "index 40 0 new", "set 40 -7",
                  "find 40 -7", "find 5 5", "set 5 99", "count 5 1"}));
    EXPECT_EQ(firstMismatch(file.path, replay::KeyKind::integer), "");
}

TEST(Recorder, AnyByteStringKeyRoundTrips) {
    // The explicit length 8 keeps the zero byte and what follows it, where a plain literal would
    // stop after `nul`. The last key is four characters, a backslash and x41; were its backslash
    // not escaped in the trace, parseText would read the key back as a single `A`.
    const std::vector<std::string> keys = {"",
                                           " ",
                                           "a b",
                                           "\"quoted\"",
                                           "back\\slash",
                                           "line\nbreak",
                                           "tab\tcr\r",
                                           std::string("nul\0byte", 8),
                                           "\x7f\x01\x1f",
                                           "caf\xc3\xa9",
                                           "\xff\xfe",
                                           "\\x41"};
    TraceFile file("bytes");
    {
        TextRecorder m(file.path);
        // The keys differ from each other, so each insert makes one line, and the lines follow the
        // order of the vector rather than the map's sorted order. That is what lets the keys read
        // back be compared with the vector directly.
        for (std::size_t i = 0; i < keys.size(); ++i) m.insert({keys[i], static_cast<int>(i)});
        m.close();
    }
    TraceReader reader(file.path);
    std::vector<Call<std::string>> chunk;
    std::vector<std::string> read;
    while (reader.next(chunk))
        for (const auto& call : chunk) read.push_back(call.key);
    // Compares the decoded keys instead of formatted calls, so that a mistake made alike in
    // writing and in formatting cannot hide.
    EXPECT_EQ(read, keys);
    // A text form a person can read: every line is printable but for the UTF-8 bytes.
    for (const std::string& line : linesOf(file.content()))
        for (char c : line) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << line;
    EXPECT_EQ(firstMismatch(file.path, replay::KeyKind::text), "");
}

// A move hands over the trace together with the entries: one file, one running count of calls and
// one end marker.
TEST(Recorder, MovingKeepsRecordingIntoTheSameTraceAndIteratorsValid) {
    TraceFile file("moved");
    {
        IntRecorder first(file.path);
        first.insert({1, 10});
        auto it = first.find(1);
        // Both recorders are destroyed at the end of the block. Had the moved-from one added a
        // line of its own after the end marker, the reader would refuse the trace with `a line
        // after the end marker`.
        IntRecorder second(std::move(first));
        second.insert({2, 20});
        ++it;  // the iterator of the map before the move walks the map after it
        EXPECT_EQ(it->first, 2);
        second.close();
    }
    // The last line, `walk 1 1 2 20`, starts at key 1, found before the move, and ends at key 2,
    // inserted after it.
    EXPECT_EQ(parsedCalls<std::int64_t>(file.path),
              (std::vector<std::string>{"insert 1 10 new", "find 1 10", "insert 2 20 new",
                                        "walk 1 1 2 20"}));
}

// Pins down a limit of recording: a write through a reference is noticed up to the next call on
// the map, not after it. Such a trace is still well formed, and the replay is what shows the gap.
TEST(Recorder, AValueWrittenThroughAReferenceKeptPastACallIsNotSeenAndTheReplaySaysSo) {
    TraceFile file("stale");
    {
        IntRecorder m(file.path);
        // A std::map reference stays valid across inserts, so the late write is legal C++ and does
        // change the recorded map.
        int& kept = m[1];
        m.insert({2, 2});
        kept = 5;         // after another call: not seen
        (void)m.find(1);  // recorded with the value 5 the map now has
        m.close();
    }
    // With no `set` for the late write, a replayed map still has 0 under key 1 when the trace says
    // that find gave 5.
    EXPECT_NE(firstMismatch(file.path, replay::KeyKind::integer), "");
}

TEST(Recorder, ADefaultConstructedRecorderWritesWhereTwinscanTraceSaysAndASecondBesideIt) {
    TraceFile first("default"), second("default");
    std::string secondPath = first.path + ".2";
    // Must come before the recorders are constructed, since a default-constructed one takes its
    // path from this variable.
    setenv("TWINSCAN_TRACE", first.path.c_str(), 1);
    {
        IntRecorder a;  // the program's own alias, default-constructed as the std::map was
        // Constructed while the first recorder is still alive, so it gets the same path with `.2`
        // added instead of writing into the first one's file.
        IntRecorder b;
        EXPECT_EQ(a.trace_path(), first.path);
        EXPECT_EQ(b.trace_path(), secondPath);
        for (long key = 0; key < 6; ++key) a.insert({key, 1});
        auto from = a.find(1);
        auto to = a.lower_bound(4);
        // The range runs from key 1 up to but not including key 4, so the trace gets `erase 1 1`,
        // `erase 2 1` and `erase 3 1`.
        a.erase(from, to);  // a range: one line per key it removes
        b.insert({9, 9});
    }
    // The environment belongs to the whole process; left set, it would reach the tests that run
    // after this one.
    unsetenv("TWINSCAN_TRACE");
    EXPECT_EQ(
        parsedCalls<std::int64_t>(first.path),
        (std::vector<std::string>{"insert 0 1 new", "insert 1 1 new", "insert 2 1 new",
                                  "insert 3 1 new", "insert 4 1 new", "insert 5 1 new", "find 1 1",
                                  "lower 4 4 1", "erase 1 1", "erase 2 1", "erase 3 1"}));
    EXPECT_EQ(parsedCalls<std::int64_t>(secondPath), (std::vector<std::string>{"insert 9 9 new"}));
    // No TraceFile owns the second path, so it is removed by hand.
    std::remove(secondPath.c_str());
}

// The fault shows before a single call is made, so a program does not run to its end and find that
// it has no trace.
TEST(Recorder, AFileThatCannotBeOpenedThrowsAtConstruction) {
    EXPECT_THROW(IntRecorder("no-such-folder/x.trace"), std::system_error);
}

TEST(Recorder, AWriteThatFailsIsReportedAtCloseAndTheMapGoesOn) {
    // /dev/full is a Linux device whose writes fail as if the disk were full; where it is absent
    // the case cannot be made and the test is skipped.
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    IntRecorder m("/dev/full");
    for (int i = 0; i < 200000; ++i) m.insert({i, i});  // more than the buffer holds
    // By now the writes have begun to fail, and the map must still hold each entry and answer as
    // before: a broken trace does not change the program's results.
    EXPECT_EQ(m.size(), 200000u);
    EXPECT_EQ(m.find(777)->second, 777);
    // The failure can already be seen before close(), which then reports it by throwing.
    EXPECT_FALSE(m.trace_good());
    try {
        m.close();
        // Reached only when close() returns normally. ADD_FAILURE records the failure without
        // throwing, so the handler below is not entered by it.
        ADD_FAILURE() << "close() did not report the failed writes";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("/dev/full is incomplete"), std::string::npos)
            << error.what();
    }
}

// A recorder that is never closed has only its destructor left to report from, and there the
// report is a message on standard error in place of an exception.
TEST(Recorder, ADestroyedRecorderWhoseWritesFailedSaysSoOnStandardError) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    // The capture has to begin before the inner block, because the message is written as the
    // recorder is destroyed at the block's end.
    testing::internal::CaptureStderr();
    {
        IntRecorder m("/dev/full");
        m.insert({1, 1});
    }  // the end marker's write fails in the destructor
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the trace /dev/full is incomplete"), std::string::npos) << said;
}

// The replay's check: a target that lies about one call is caught at that call's line.
template <typename MapKey>
class LyingTarget : public replay::StdMapTarget<MapKey> {
public:
    // Takes the place of the base's find when runPass is instantiated with this class. The base
    // does the real work, including thenSet, and only the reported value for one key is changed,
    // so the map's contents stay right.
    replay::Outcome<std::string> find(const std::string& key, const std::int64_t* thenSet) {
        auto outcome = replay::StdMapTarget<MapKey>::find(key, thenSet);
        if (key == "liar") outcome.value += 1;
        return outcome;
    }
};

TEST(ReplayCheck, AMapWhoseResultDiffersIsCaughtAtItsLine) {
    TraceFile file("liar",
                   "twinscan-trace 1 text\n"
                   "insert \"liar\" 1 new\n"
                   "find \"truth\" miss\n"
                   "# a comment\n"
                   "find \"liar\" 1\n"
                   "end 3\n");
    // The control run: with an honest target the same trace matches, so the mismatch below can
    // come only from the altered find.
    auto honest = replay::runPass<replay::StdMapTarget<std::string>>(
        file.path, [] { return std::make_unique<replay::StdMapTarget<std::string>>(); }, 0);
    EXPECT_TRUE(honest.matched);
    auto lying = replay::runPass<LyingTarget<std::string>>(
        file.path, [] { return std::make_unique<LyingTarget<std::string>>(); }, 0);
    EXPECT_FALSE(lying.matched);
    EXPECT_EQ(lying.line, 5u);
    EXPECT_EQ(lying.recorded, "find \"liar\" 1");
    EXPECT_EQ(lying.got, "find \"liar\" 2");
}

// Here the maps are right and the trace is wrong, the reverse of the lying target.
TEST(ReplayCheck, AWrongRecordedResultIsCaughtOnEveryMap) {
    struct Case {
        const char* line;
        const char* got;
    };
    // Each case follows the inserts of 1 with 10 and 2 with 20. `insert 1 5 new`, for instance,
    // must come back as `insert 1 10 old`, because key 1 keeps its 10. Where a map can give no
    // result at all, as in a walk from key 7 or a set of key 4, the expected text is a reason
    // instead of a call.
    const Case cases[] = {
        {"find 2 21", "find 2 20"},
        {"find 9 0", "find 9 miss"},
        {"count 1 0", "count 1 1"},
        {"erase 9 1", "erase 9 0"},
        {"insert 1 5 new", "insert 1 10 old"},
        {"lower 3 1 10", "lower 3 end"},
        {"size 7", "size 2"},
        {"empty 1", "empty 0"},
        {"walk first 1 1 10", "walk first 1 2 20"},
        {"walk 7 0 7 70", "the walk's start key is not in the map"},
        {"walk first 5 end", "the walk goes past the last entry"},
        {"set 4 4", "no such key: the map has no entry to set"},
    };
    for (const Case& c : cases) {
        TraceFile file("wrong",
                       std::string("twinscan-trace 1 int\ninsert 1 10 new\ninsert 2 20 new\n") +
                           c.line + "\nend 3\n");
        for (const auto& kind : replay::replayKinds()) {
            replay::PassResult result = kind.run(file.path, replay::KeyKind::integer, 0);
            EXPECT_FALSE(result.matched) << kind.name << ": " << c.line;
            EXPECT_EQ(result.line, 4u) << kind.name << ": " << c.line;
            EXPECT_EQ(result.got, c.got) << kind.name << ": " << c.line;
        }
    }
}

// Corrupted traces: the reader's TraceError, with its line.
struct Corrupted {
    const char* what;
    std::string content;
    // 0 stands for the file as a whole, as in TraceError.
    unsigned long line;
    const char* message;  // a part of it
};

// Shared by the reader's test and the program's test, so both must refuse the same texts at the
// same lines. A missing end marker is reported at the last line read, 2 in its case, while a last
// line without its newline counts as a line itself, 3 in its case.
const std::vector<Corrupted>& corruptedTraces() {
    static const std::vector<Corrupted> cases = {
        {"empty", "", 0, "the trace is empty"},
        {"not a trace", "hello\nend 0\n", 1, "not a trace"},
        {"unknown version", "twinscan-trace 2 int\nend 0\n", 1, "version 1"},
        {"unknown key type", "twinscan-trace 1 float\nend 0\n", 1, "`int` or `text`"},
        {"no end marker", "twinscan-trace 1 int\ninsert 1 1 new\n", 2, "no end marker"},
        {"truncated last line", "twinscan-trace 1 int\ninsert 1 1 new\nfind 1", 3, "cut short"},
        {"unknown operation", "twinscan-trace 1 int\ninsert 1 1 new\nfrob 1\nend 2\n", 3,
         "unknown operation `frob`"},
        {"key not an integer", "twinscan-trace 1 int\nfind abc 1\nend 1\n", 2,
         "key is not an integer"},
        {"integer too large", "twinscan-trace 1 int\nfind 99999999999999999999 miss\nend 1\n", 2,
         "key is not an integer"},
        {"text key unquoted", "twinscan-trace 1 text\nfind be 1\nend 1\n", 2, "double quote"},
        {"unclosed quote", "twinscan-trace 1 text\nfind \"be 1\nend 1\n", 2,
         "closing double quote"},
        {"unknown escape", "twinscan-trace 1 text\nfind \"a\\q\" 1\nend 1\n", 2, "unknown escape"},
        {"short \\x escape", "twinscan-trace 1 text\nfind \"a\\x4\" 1\nend 1\n", 2,
         "two hexadecimal"},
        {"result missing", "twinscan-trace 1 int\nfind 1\nend 1\n", 2, "ends before its value"},
        {"value not a number", "twinscan-trace 1 int\nfind 1 x\nend 1\n", 2,
         "value is not an integer"},
        {"neither new nor old", "twinscan-trace 1 int\ninsert 1 1 maybe\nend 1\n", 2,
         "`new` or `old`"},
        {"flag not 0 or 1", "twinscan-trace 1 int\ncount 1 2\nend 1\n", 2, "0 or 1"},
        {"extra field", "twinscan-trace 1 int\ncount 1 1 7\nend 1\n", 2, "more fields"},
        {"wrong count at the end", "twinscan-trace 1 int\nsize 0\nend 5\n", 3, "counts 5 calls"},
        {"no calls", "twinscan-trace 1 int\nend 0\n", 2, "holds no calls"},
        {"line after the end", "twinscan-trace 1 int\nsize 0\nend 1\nsize 0\n", 4, "after the end"},
        {"negative size", "twinscan-trace 1 int\nsize -1\nend 1\n", 2, "negative"},
        {"walk without steps", "twinscan-trace 1 int\nwalk first\nend 1\n", 2, "count of steps"},
        {"a second timed line", "twinscan-trace 1 int\nsize 0\ntimed\nsize 0\ntimed\nsize 0\nend 3\n",
         5, "a second `timed` line"},
        {"timed with a field", "twinscan-trace 1 int\ntimed 3\nsize 0\nend 1\n", 2, "more fields"},
        {"nothing after timed", "twinscan-trace 1 int\nsize 0\ntimed\nend 1\n", 4,
         "nothing to time"},
    };
    return cases;
}

TEST(TraceReaderFaults, EveryCorruptedTraceIsRefusedWithItsLine) {
    for (const Corrupted& c : corruptedTraces()) {
        TraceFile file("corrupt", c.content);
        try {
            // Inside the try block because the constructor reads the header: the empty file and
            // the faults of the first line are thrown from here.
            TraceReader reader(file.path);
            std::vector<Call<std::string>> texts;
            std::vector<Call<std::int64_t>> integers;
            // The key type has to follow the header, or a sound key would be refused before the
            // fault under test is reached. The loops read to the end, since several faults show
            // only at the end marker or after it.
            if (reader.keyKind() == replay::KeyKind::text)
                while (reader.next(texts)) {
                }
            else
                while (reader.next(integers)) {
                }
            ADD_FAILURE() << c.what << ": read without a fault";
        } catch (const TraceError& error) {
            EXPECT_EQ(error.line, c.line) << c.what << ": " << error.message;
            EXPECT_NE(error.message.find(c.message), std::string::npos)
                << c.what << ": " << error.message;
        }
    }
}

TEST(TraceReaderFaults, ALongTraceIsReadInChunksOfBoundedSize) {
    std::string content = "twinscan-trace 1 text\n";
    const int calls = 50000;
    for (int i = 0; i < calls; ++i) content += "insert \"k" + std::to_string(i) + "\" 1 new\n";
    content += "end " + std::to_string(calls) + "\n";
    TraceFile file("long", content);
    TraceReader reader(file.path);
    std::vector<Call<std::string>> chunk;
    std::size_t largest = 0, read = 0;
    // The vector is reused from call to call, and next() overwrites its elements in place, so its
    // capacity shows the most the reader ever asked for.
    while (reader.next(chunk, 1000)) {
        largest = std::max(largest, chunk.capacity());
        read += chunk.size();
    }
    EXPECT_EQ(read, static_cast<std::size_t>(calls));
    // A vector that doubles as it grows reaches 1024 on its way to 1000 calls. A reader that
    // gathered the whole trace would need room for 50000.
    EXPECT_LE(largest, 1024u);
}

// A trace's set-up, the calls before its `timed` line, is replayed and checked but neither timed
// nor counted; no chunk holds calls of both phases.
TEST(TimedPhase, TheSetUpIsReplayedAndCheckedButNotCounted) {
    std::string content = "twinscan-trace 1 int\n";
    // 37 and 200 share no factor, so the products modulo 200 give each key from 0 to 199 once, in
    // mixed order (0, 37, 74, ...), and `new` is right for each insert.
    for (int i = 0; i < 200; ++i) content += "insert " + std::to_string(i * 37 % 200) + " 1 new\n";
    // The marker counts 202 calls, 200 inserts and 2 lookups; the `timed` line is not a call.
    content += "timed\nfind 150 1\ncount 201 0\nend 202\n";
    TraceFile file("timed", content);
    TraceReader reader(file.path);
    std::vector<Call<std::int64_t>> chunk;
    // 200 is not a multiple of 7: after 28 full chunks, 196 calls, the next must stop at the mark
    // with 4 calls instead of taking in the find.
    while (reader.next(chunk, 7)) {
        std::uint64_t first = reader.calls() - chunk.size();
        // calls() already includes this chunk, so `first` is the number of calls before it. The
        // chunk either ends by call 200 or begins there.
        EXPECT_TRUE(reader.calls() <= 200 || first >= 200) << "a chunk from " << first;
    }
    EXPECT_EQ(reader.untimedCalls(), 200u);
    auto replayWith = [&](std::uint64_t untimed) {
        return replay::runPass<replay::StdMapTarget<CountedWide>>(
            file.path, [] { return std::make_unique<replay::StdMapTarget<CountedWide>>(); },
            untimed);
    };
    // The same trace twice, once with its 200 set-up calls left out of the measures and once with
    // nothing left out.
    replay::PassResult timedOnly = replayWith(200), whole = replayWith(0);
    ASSERT_TRUE(timedOnly.matched && whole.matched);
    EXPECT_EQ(timedOnly.timedCalls, 2u);
    // The entries number 200 although no insert was timed, which shows that the set-up did reach
    // the map.
    EXPECT_EQ(timedOnly.entries, 200);
    // Two descents of a tree of 200 entries: at most twice its height's comparisons and two more.
    EXPECT_GT(timedOnly.comparisons, 0u);
    // A red-black tree of 200 entries is at most 2*log2(201), about 15.3, levels deep, so 17 for
    // each descent leaves some room, and the limit is 36.
    EXPECT_LE(timedOnly.comparisons, 2u * 17u + 2u);
    // More than 1000 comparisons when the inserts count too, far above that limit, so set-up work
    // leaking into the timed figures would be noticed.
    EXPECT_GT(whole.comparisons, 200u * 5u);
    // A set-up whose result differs is caught all the same.
    std::string wrong = content;
    wrong.replace(wrong.find("insert 0 1 new"), 14, "insert 0 1 old");
    TraceFile lying("timed-wrong", wrong);
    replay::PassResult caught = replay::runPass<replay::StdMapTarget<std::int64_t>>(
        lying.path, [] { return std::make_unique<replay::StdMapTarget<std::int64_t>>(); }, 200);
    EXPECT_FALSE(caught.matched);
    EXPECT_EQ(caught.line, 2u);
}

TEST(TimedPhase, TheRecorderMarksTheTimedPhaseOnceWhereTheProgramBeginsIt) {
    TraceFile file("recorded-timed");
    {
        IntRecorder m(file.path);
        m[1] = 5;
        m.insert({2, 2});
        m.begin_timed_phase();
        // The refused second call must leave no trace line either: the expected lines hold a
        // single `timed`, and the reader refuses a trace with two.
        EXPECT_THROW(m.begin_timed_phase(), std::logic_error);
        EXPECT_EQ(m.find(1)->second, 5);
        m.close();
    }
    std::vector<std::string> lines = linesOf(file.content());
    const std::vector<std::string> expected = {"twinscan-trace 1 int", "index 1 0 new", "set 1 5",
                                               "insert 2 2 new", "timed", "find 1 5", "end 4"};
    EXPECT_EQ(lines, expected);
    TraceReader reader(file.path);
    std::vector<Call<std::int64_t>> chunk;
    // The trace must be read past its mark first, because untimedCalls() is 0 until the `timed`
    // line has been met.
    while (reader.next(chunk)) {
    }
    // The set-up is three calls, not two: `m[1] = 5` gives an `index` and a `set`, and the insert
    // is the third.
    EXPECT_EQ(reader.untimedCalls(), 3u);
}

// mapreplay as a user runs it: its exit status and what it says on standard error.
struct ProgramRun {
    // -1 when the program could not be started through popen or did not exit normally, for example
    // when a signal ended it.
    int status;
    std::string output;  // standard output and standard error together
};

// The command goes through the shell. The program's path is quoted, while the arguments are passed
// as they stand, so the shell splits them at spaces.
ProgramRun runMapreplay(const std::string& arguments) {
    std::string command = std::string("'") + MAPREPLAY_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ProgramRun run{-1, ""};
    if (pipe == nullptr) return run;
    char block[4096];
    // Reads until the program closes its output before pclose waits for it; otherwise a long
    // output could be cut off.
    for (std::size_t got; (got = fread(block, 1, sizeof block, pipe)) > 0;)
        run.output.append(block, got);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(MapreplayProgram, EveryCorruptedTraceExitsWithStatus2NamingItsLine) {
    for (const Corrupted& c : corruptedTraces()) {
        TraceFile file("cli", c.content);
        ProgramRun run = runMapreplay("--quick " + file.path);
        EXPECT_EQ(run.status, 2) << c.what << ": " << run.output;
        // A fault of the whole file is named by the path alone, any other by path and line, as in
        // `x.trace:3: `.
        std::string where =
            c.line == 0 ? file.path + ": " : file.path + ":" + std::to_string(c.line) + ": ";
        EXPECT_NE(run.output.find("mapreplay: " + where), std::string::npos)
            << c.what << ": " << run.output;
        // A refused trace must not end in a recommendation.
        EXPECT_EQ(run.output.find("pick:"), std::string::npos) << c.what << ": " << run.output;
    }
}

TEST(MapreplayProgram, AMissingTraceAndABadCommandLineExitWithStatus2) {
    EXPECT_EQ(runMapreplay("no-such.trace").status, 2);
    EXPECT_EQ(runMapreplay("").status, 2);
    EXPECT_EQ(runMapreplay("--rounds 0 x.trace").status, 2);
    EXPECT_EQ(runMapreplay("--frobnicate x.trace").status, 2);
}

// The text of this trace is well formed, so the status is 1 for a result that does not match,
// where a trace that cannot be read gives 2.
TEST(MapreplayProgram, AResultStdMapCannotReproduceExitsWithStatus1NamingMapAndLine) {
    TraceFile file("mismatch", "twinscan-trace 1 int\ninsert 3 30 new\nfind 3 31\nend 2\n");
    ProgramRun run = runMapreplay("--quick " + file.path);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("mapreplay: std::map: " + file.path +
                              ":3: the trace has `find 3 31`, the map gives `find 3 30`"),
              std::string::npos)
        << run.output;
}

TEST(MapreplayProgram, AChartInAFolderThatDoesNotExistFailsBeforeAnyTiming) {
    TraceFile file("chart", "twinscan-trace 1 int\ninsert 3 30 new\nend 1\n");
    ProgramRun run = runMapreplay("--quick --chart no-such-folder/chart.png " + file.path);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("the folder no-such-folder does not exist"), std::string::npos)
        << run.output;
    // Without a pick in the output, the run is known to have stopped before its conclusion.
    EXPECT_EQ(run.output.find("pick:"), std::string::npos) << run.output;
}

TEST(MapreplayProgram, AReplayEndsWithItsPickAndDrawsTheChartAsked) {
    std::string content = "twinscan-trace 1 int\n";
    int calls = 0;
    // `calls` is counted along with the lines, for the end marker. 7 and 300 share no factor, so
    // the 300 keys are distinct and `new` holds for each insert.
    for (int i = 0; i < 300; ++i, ++calls)
        content += "insert " + std::to_string(i * 7 % 300) + " 1 new\n";
    for (int i = 0; i < 300; ++i, ++calls) content += "find " + std::to_string(i) + " 1\n";
    // 300 steps from the first of 300 entries land on the end. The walk is one call more than the
    // 600 counted by the loops, hence the + 1.
    content += "walk first 300 end\nend " + std::to_string(calls + 1) + "\n";
    TraceFile file("pick", content);
    // gnuplot is optional: without it the chart is neither asked for nor checked, and the rest of
    // the test still runs.
    bool gnuplot = std::system("command -v gnuplot >/dev/null 2>&1") == 0;
    std::string chart = file.path + ".png";
    ProgramRun run = runMapreplay("--quick --processes 1 --rounds 2 " +
                                  (gnuplot ? "--chart " + chart + " " : "") + file.path);
    EXPECT_EQ(run.status, 0) << run.output;
    std::vector<std::string> lines = linesOf(run.output);
    // An ASSERT, because back() on an empty vector below would be undefined.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("pick: ", 0), 0u) << run.output;
    EXPECT_NE(run.output.find("machine: "), std::string::npos);
    // The newline and the space around the name tie it to the start of a line and to its full
    // length, so a name that begins another one does not match in its place.
    for (const auto& kind : replay::replayKinds())
        EXPECT_NE(run.output.find("\n" + kind.name + " "), std::string::npos) << kind.name;
    if (gnuplot) {
        std::ifstream png(chart, std::ios::binary);
        // A PNG file begins with one non-text byte followed by the letters PNG, so the comparison
        // starts at the second byte. The zeroes make a missing or short file compare unequal.
        char magic[4] = {};
        png.read(magic, 4);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG");
        std::remove(chart.c_str());
    }
}

}  // namespace
