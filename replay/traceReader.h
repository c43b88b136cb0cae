#ifndef TWINSCAN_REPLAY_TRACEREADER_H
#define TWINSCAN_REPLAY_TRACEREADER_H

// Reads a trace in its text form (docs/traces.md; recording.h writes it) as a stream of calls, a
// chunk at a time: the memory a reader needs is its buffer and one chunk, whatever the trace's
// length. Every fault of the text is a TraceError with the line it is on.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recording.h"

namespace replay {

enum class Op : std::uint8_t {
    insert,
    put,
    index,
    set,
    at,
    find,
    count,
    erase,
    lower,
    upper,
    walk,
    clear,
    size,
    empty
};

inline const char* opName(Op op) {
    static const char* const names[] = {"insert", "put",   "index", "set",   "at",
                                        "find",   "count", "erase", "lower", "upper",
                                        "walk",   "clear", "size",  "empty"};
    return names[static_cast<int>(op)];
}

enum class WalkStart : std::uint8_t { first, end, key };

// One call and its recorded result. What each field means for each operation:
//   insert/put/index K V new|old   key, value (the key's value after the call), flag = new
//   set K V                        key, value
//   at/find K V | K miss           key, value, flag = found
//   count/erase K 0|1              key, flag
//   lower/upper K  K2 V2 | end     key, resultKey, value, flag = not the end
//   walk S N  K2 V2 | end          start (and key when S is a key), number = steps,
//                                  resultKey, value, flag = not the end
//   clear N, size N, empty 0|1     number (clear: the entries it removed), flag for empty
template <typename K>
struct Call {
    Op op = Op::size;
    bool flag = false;
    WalkStart start = WalkStart::first;
    K key{};
    K resultKey{};
    std::int64_t value = 0;
    std::int64_t number = 0;
    std::uint64_t line = 0;
};

struct TraceError {
    std::uint64_t line;  // 0: the file as a whole
    std::string message;
};

enum class KeyKind { integer, text };

// How a key is read from a line, for each key type.
inline bool parseInteger(std::string_view& rest, std::int64_t& number) {
    const char* begin = rest.data();
    const char* end = begin + rest.size();
    auto parsed = std::from_chars(begin, end, number);
    if (parsed.ec != std::errc() || parsed.ptr == begin) return false;
    rest.remove_prefix(static_cast<std::size_t>(parsed.ptr - begin));
    return true;
}

inline int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A quoted text as appendText writes it; `error` says what is wrong when it returns false.
inline bool parseText(std::string_view& rest, std::string& text, const char*& error) {
    text.clear();
    if (rest.empty() || rest.front() != '"') {
        error = "a text key must begin with a double quote";
        return false;
    }
    std::size_t i = 1;
    for (;;) {
        if (i >= rest.size()) {
            error = "a text key without its closing double quote";
            return false;
        }
        char c = rest[i++];
        if (c == '"') break;
        if (c != '\\') {
            text += c;
            continue;
        }
        if (i >= rest.size()) {
            error = "a text key ends in a lone backslash";
            return false;
        }
        char escaped = rest[i++];
        switch (escaped) {
            case '"':
                text += '"';
                break;
            case '\\':
                text += '\\';
                break;
            case 'n':
                text += '\n';
                break;
            case 't':
                text += '\t';
                break;
            case 'r':
                text += '\r';
                break;
            case 'x': {
                int high = i < rest.size() ? hexDigit(rest[i]) : -1;
                int low = i + 1 < rest.size() ? hexDigit(rest[i + 1]) : -1;
                if (high < 0 || low < 0) {
                    error = "\\x in a text key must be followed by two hexadecimal digits";
                    return false;
                }
                text += static_cast<char>(high * 16 + low);
                i += 2;
                break;
            }
            default:
                error = "an unknown escape in a text key (known: \\\" \\\\ \\n \\t \\r \\xHH)";
                return false;
        }
    }
    rest.remove_prefix(i);
    return true;
}

class TraceReader {
public:
    // Opens the trace and reads its header line; throws TraceError.
    explicit TraceReader(const std::string& tracePath) : path(tracePath) {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            throw TraceError{0, std::string("cannot open the trace: ") + std::strerror(errno)};
        buffer.resize(bufferBytes);
        std::string_view header;
        if (!nextLine(header)) throw TraceError{0, "the trace is empty: it has no header line"};
        readHeader(header);
    }
    TraceReader(const TraceReader&) = delete;
    TraceReader& operator=(const TraceReader&) = delete;
    ~TraceReader() {
        if (fd >= 0) ::close(fd);
    }

    KeyKind keyKind() const { return keys; }
    // The calls read so far.
    std::uint64_t calls() const { return callCount; }
    // The calls before the `timed` line, once it has been read (0 for a trace without one): the
    // set-up that a replay makes without timing it. A chunk never holds calls of both phases.
    std::uint64_t untimedCalls() const { return setUpCalls; }

    // Fills `chunk` with the next calls, up to `most`; false at the end of the trace (whose end
    // marker has then been found and checked). Throws TraceError.
    template <typename K>
    bool next(std::vector<Call<K>>& chunk, std::size_t most = 4096) {
        std::size_t used = 0;
        std::string_view text;
        while (used < most && !ended) {
            if (!nextLine(text)) {
                throw TraceError{lineNumber,
                                 "the trace has no end marker (a line `end CALLS`): the "
                                 "recording did not finish, or the file was cut short"};
            }
            if (skippable(text)) continue;
            if (timedMark(text)) {
                if (used > 0) break;  // the set-up's last calls end their chunk at the mark
                continue;
            }
            if (used == chunk.size()) chunk.emplace_back();
            if (!parseCall(text, chunk[used])) continue;  // the end marker
            ++used;
            ++callCount;
        }
        if (ended) expectNothingAfterEnd();
        chunk.resize(used);
        return used > 0;
    }

private:
    static constexpr std::size_t bufferBytes = 1 << 20;
    static constexpr std::size_t longestLine = 64u << 20;
    std::string path;
    int fd = -1;
    std::vector<char> buffer;
    std::size_t begin = 0, filled = 0;
    bool atEndOfFile = false, ended = false, checkedAfterEnd = false;
    std::uint64_t lineNumber = 0, callCount = 0, setUpCalls = 0;
    bool marked = false;  // the `timed` line has been read
    KeyKind keys = KeyKind::integer;
    std::string scratch;

    [[noreturn]] void fail(const std::string& message) const {
        throw TraceError{lineNumber, message};
    }

    // The next line without its newline; false at the end of the file. A last line without its
    // newline is a line cut short.
    bool nextLine(std::string_view& line) {
        for (;;) {
            const char* start = buffer.data() + begin;
            const void* newline = std::memchr(start, '\n', filled - begin);
            if (newline != nullptr) {
                std::size_t length =
                    static_cast<std::size_t>(static_cast<const char*>(newline) - start);
                line = std::string_view(start, length);
                if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
                begin += length + 1;
                ++lineNumber;
                return true;
            }
            if (atEndOfFile) {
                if (filled == begin) return false;
                ++lineNumber;
                fail("the line is cut short: the file ends without its newline");
            }
            refill();
        }
    }
    void refill() {
        if (begin > 0) {
            std::memmove(buffer.data(), buffer.data() + begin, filled - begin);
            filled -= begin;
            begin = 0;
        }
        if (filled == buffer.size()) {
            if (buffer.size() >= longestLine) {
                ++lineNumber;
                fail("the line is longer than 64 MiB");
            }
            buffer.resize(buffer.size() * 2);
        }
        for (;;) {
            ssize_t got = ::read(fd, buffer.data() + filled, buffer.size() - filled);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) fail(std::string("cannot read the trace: ") + std::strerror(errno));
            if (got == 0) atEndOfFile = true;
            filled += static_cast<std::size_t>(got);
            return;
        }
    }
    // A blank line or a comment (from `#`), which a person may write anywhere after the header.
    static bool skippable(std::string_view line) {
        std::size_t first = line.find_first_not_of(" \t");
        return first == std::string_view::npos || line[first] == '#';
    }
    void readHeader(std::string_view header) {
        std::string expected = std::string(twinscan::trace_format::formatName) + " ";
        if (header.substr(0, expected.size()) != expected)
            fail("not a trace: the first line must be `" + expected + "1 int` or `" + expected +
                 "1 text`");
        header.remove_prefix(expected.size());
        std::int64_t version = 0;
        if (!parseInteger(header, version) || version != twinscan::trace_format::formatVersion)
            fail("this reader knows version 1 of the format only");
        if (header == " int")
            keys = KeyKind::integer;
        else if (header == " text")
            keys = KeyKind::text;
        else
            fail("the header must end with the key type, `int` or `text`");
    }
    // Whether `text` is the `timed` line, which ends the set-up; a second one is a fault.
    bool timedMark(std::string_view text) {
        if (!word(text, twinscan::trace_format::timedMark)) return false;
        finishLine(text);
        if (marked) fail("a second `timed` line: a trace has one set-up and one timed phase");
        marked = true;
        setUpCalls = callCount;
        return true;
    }
    void expectNothingAfterEnd() {
        if (checkedAfterEnd) return;
        checkedAfterEnd = true;
        std::string_view text;
        while (nextLine(text))
            if (!skippable(text)) fail("a line after the end marker");
    }

    // Field readers: each takes one space-separated field from the front of `rest`.
    static bool space(std::string_view& rest) {
        if (rest.empty() || rest.front() != ' ') return false;
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        return true;
    }
    void expectSpace(std::string_view& rest, const char* what) {
        if (!space(rest)) fail(std::string("the line ends before its ") + what);
    }
    bool word(std::string_view& rest, std::string_view candidate) {
        if (rest.substr(0, candidate.size()) != candidate) return false;
        std::string_view after = rest.substr(candidate.size());
        if (!after.empty() && after.front() != ' ') return false;
        rest = after;
        return true;
    }
    std::int64_t number(std::string_view& rest, const char* what) {
        expectSpace(rest, what);
        std::int64_t value = 0;
        if (!parseInteger(rest, value)) fail(std::string("the ") + what + " is not an integer");
        if (!rest.empty() && rest.front() != ' ')
            fail(std::string("the ") + what + " is not an integer");
        return value;
    }
    bool zeroOrOne(std::string_view& rest, const char* what) {
        std::int64_t value = number(rest, what);
        if (value != 0 && value != 1) fail(std::string("the ") + what + " must be 0 or 1");
        return value == 1;
    }
    void key(std::string_view& rest, std::int64_t& out, const char* what) {
        expectSpace(rest, what);
        if (!parseInteger(rest, out) || (!rest.empty() && rest.front() != ' '))
            fail(std::string("the ") + what + " is not an integer");
    }
    void key(std::string_view& rest, std::string& out, const char* what) {
        expectSpace(rest, what);
        const char* error = nullptr;
        if (!parseText(rest, out, error)) fail(std::string("the ") + what + ": " + error);
        if (!rest.empty() && rest.front() != ' ')
            fail(std::string("the ") + what + " goes on after its closing quote");
    }
    // " K2 V2" or " end".
    template <typename K>
    void entryOrEnd(std::string_view& rest, Call<K>& call) {
        expectSpace(rest, "resulting entry");
        call.flag = !word(rest, "end");
        if (!call.flag) return;
        rest = std::string_view(rest.data() - 1, rest.size() + 1);  // key() expects its space
        key(rest, call.resultKey, "resulting key");
        call.value = number(rest, "resulting value");
    }
    void newOrOld(std::string_view& rest, bool& isNew) {
        expectSpace(rest, "new or old");
        if (word(rest, "new"))
            isNew = true;
        else if (word(rest, "old"))
            isNew = false;
        else
            fail("the result must be `new` or `old`");
    }
    void hitOrMiss(std::string_view& rest, bool& found, std::int64_t& value) {
        expectSpace(rest, "value or `miss`");
        found = !word(rest, "miss");
        if (!found) return;
        rest = std::string_view(rest.data() - 1, rest.size() + 1);
        value = number(rest, "value");
    }

    // One call's line into `call`; false for the end marker.
    template <typename K>
    bool parseCall(std::string_view rest, Call<K>& call) {
        call.line = lineNumber;
        std::size_t nameEnd = rest.find(' ');
        std::string_view name = rest.substr(0, nameEnd);
        rest.remove_prefix(name.size());
        if (name == "end") {
            std::int64_t count = number(rest, "count of calls");
            finishLine(rest);
            if (count < 0 || static_cast<std::uint64_t>(count) != callCount)
                fail("the end marker counts " + std::to_string(count) +
                     " calls, and the trace has " + std::to_string(callCount));
            if (callCount == 0) fail("the trace holds no calls");
            if (marked && callCount == setUpCalls)
                fail("no call follows the `timed` line: the trace has nothing to time");
            ended = true;
            return false;
        }
        call.op = opNamed(name);
        switch (call.op) {
            case Op::insert:
            case Op::put:
            case Op::index:
                key(rest, call.key, "key");
                call.value = number(rest, "value");
                newOrOld(rest, call.flag);
                break;
            case Op::set:
                key(rest, call.key, "key");
                call.value = number(rest, "value");
                break;
            case Op::at:
            case Op::find:
                key(rest, call.key, "key");
                hitOrMiss(rest, call.flag, call.value);
                break;
            case Op::count:
            case Op::erase:
                key(rest, call.key, "key");
                call.flag = zeroOrOne(rest, "result");
                break;
            case Op::lower:
            case Op::upper:
                key(rest, call.key, "key");
                entryOrEnd(rest, call);
                break;
            case Op::walk:
                expectSpace(rest, "start");
                if (word(rest, "first")) {
                    call.start = WalkStart::first;
                } else if (word(rest, "end")) {
                    call.start = WalkStart::end;
                } else {
                    call.start = WalkStart::key;
                    rest = std::string_view(rest.data() - 1, rest.size() + 1);
                    key(rest, call.key, "start key");
                }
                call.number = number(rest, "count of steps");
                entryOrEnd(rest, call);
                break;
            case Op::clear:
            case Op::size:
                call.number = number(rest, "count of entries");
                if (call.number < 0) fail("the count of entries is negative");
                break;
            case Op::empty:
                call.flag = zeroOrOne(rest, "result");
                break;
        }
        finishLine(rest);
        return true;
    }
    void finishLine(std::string_view rest) {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
        if (!rest.empty()) fail("more fields than the operation has");
    }
    Op opNamed(std::string_view name) {
        for (int op = 0; op <= static_cast<int>(Op::empty); ++op)
            if (name == opName(static_cast<Op>(op))) return static_cast<Op>(op);
        if (name.empty()) fail("the line begins with a space: an operation's name was expected");
        fail("unknown operation `" + std::string(name) +
             "` (known: insert put index set at find count erase lower upper walk clear size "
             "empty, and the lines timed and end)");
    }
};

}  // namespace replay

#endif
