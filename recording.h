#ifndef TWINSCAN_RECORDING_H
#define TWINSCAN_RECORDING_H

// A recorder of ordered-map calls: twinscan::recording_map<Map> wraps a map with std::map's
// interface (std::map itself, or any class that offers the same members) and writes every call
// it passes on, with the result the map gave, to a trace file, one call a line. The trace is what
// `mapreplay` replays on every map of this library and its peers, checking each result and
// timing them (docs/traces.md describes the format and the program).
//
//     using Counts = twinscan::recording_map<std::map<std::string, int>>;  // was std::map<...>
//     Counts counts("words.trace");  // or Counts counts; (the path from TWINSCAN_TRACE)
//
// Every member returns what the wrapped map's member returns: the same values, of the same types,
// but for the iterators, which wrap the map's own so that a walk over the entries is counted (an
// iterator's base() is the map's). The keys must be integers (of at most 64 bits, signed if of 64)
// or std::string, the values integers of the same kind, and the order the keys' natural one
// (std::less): a trace holds what a replay can rebuild.
//
// What a trace holds of a walk: the entry it starts at, how many steps it takes forward or back
// and the entry where it stops, as one line written at the next call on the map (or at close).
// A value written through a reference or an iterator that a call gave (`++counts[word]`,
// `it->second = 2`) is seen and recorded (as a `set` line) at the next call or step on the map;
// one written through a reference kept past a later call, or through the second of two references
// held at once, is not seen, and a replay then reports that the values differ.
//
// Errors: a trace file that cannot be opened throws std::system_error from the constructor. A
// write that fails later (a full disk) stops the recording but not the map: every call still
// returns what the map gives, and close() throws std::runtime_error naming the file and the
// error; a recording_map destroyed without close() writes that message to standard error instead.
// Only a recording that wrote every line ends with the end marker, without which a replay refuses
// the trace, so a trace cut short is never taken for a whole one.
//
// A recording_map is move-only (a copy would have to record into a second file, or into the same
// one with two maps' calls mixed): its iterators stay valid across a move, and a moved-from one
// may only be destroyed or assigned to. Not for use by two threads at once.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>

namespace twinscan {

// The text form's names and how it writes keys and values; the replayer's reader
// (replay/traceReader.h) reads what these write.
namespace trace_format {

inline constexpr const char* formatName = "twinscan-trace";
inline constexpr int formatVersion = 1;
// The line that ends a trace's set-up: a replay makes the calls before it without timing them.
inline constexpr const char* timedMark = "timed";

// The longest text a key of `bytes` bytes is written as, quotes included.
inline std::size_t textBound(std::size_t bytes) {
    return 4 * bytes + 2;
}

// Writes `bytes` as a text between double quotes at `out`, which has room for textBound(bytes),
// and returns the end. Any byte string round-trips: a quote and a backslash are escaped with a
// backslash; newline, tab and carriage return as \n, \t and \r; every other byte below 0x20,
// and 0x7f, as \xHH; every other byte (UTF-8 included) as it is.
inline char* writeText(char* out, std::string_view bytes) {
    static const char hex[] = "0123456789abcdef";
    *out++ = '"';
    for (char c : bytes) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f && c != '"' && c != '\\') {
            *out++ = c;
            continue;
        }
        *out++ = '\\';
        switch (c) {
            case '"':
                *out++ = '"';
                break;
            case '\\':
                *out++ = '\\';
                break;
            case '\n':
                *out++ = 'n';
                break;
            case '\t':
                *out++ = 't';
                break;
            case '\r':
                *out++ = 'r';
                break;
            default:
                *out++ = 'x';
                *out++ = hex[byte >> 4];
                *out++ = hex[byte & 15];
        }
    }
    *out++ = '"';
    return out;
}

// The same, appended to a std::string; and a signed decimal integer.
inline void appendText(std::string& out, std::string_view bytes) {
    std::size_t before = out.size();
    out.resize(before + textBound(bytes.size()));
    out.resize(static_cast<std::size_t>(writeText(&out[before], bytes) - out.data()));
}
inline void appendInteger(std::string& out, long long number) {
    char digits[24];
    auto written = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, written.ptr);
}

template <typename Key>
inline constexpr bool isIntegerKey = std::is_integral_v<Key> && !std::is_same_v<Key, bool> &&
                                     (std::is_signed_v<Key> || sizeof(Key) < sizeof(long long));

template <typename Key>
void appendKey(std::string& out, const Key& key) {
    if constexpr (isIntegerKey<Key>)
        appendInteger(out, static_cast<long long>(key));
    else
        appendText(out, key);
}

// The trace file: lines gathered in a buffer of about a megabyte and written with write(2), the
// first failure remembered and every write after it skipped, the end marker (`end CALLS`) written
// only when every line before it was. A line is written piece by piece (put, putInteger,
// putText, putKey) and ended with endLine; each piece makes sure of its room with one comparison.
class TraceWriter {
public:
    TraceWriter(std::string path, const char* keyKind) : filePath(std::move(path)) {
        fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0)
            throw std::system_error(
                errno, std::generic_category(),
                "twinscan::recording_map: cannot open the trace file " + filePath);
        grow(drainAt + 4096);
        put(formatName);
        put(' ');
        putInteger(formatVersion);
        put(' ');
        put(keyKind);
        put('\n');
    }
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;
    ~TraceWriter() {
        if (closed) return;
        if (!finish()) std::fprintf(stderr, "%s\n", failure().c_str());
    }

    void put(char c) {
        room(1);
        *at++ = c;
    }
    void put(std::string_view text) {
        room(text.size());
        std::memcpy(at, text.data(), text.size());
        at += text.size();
    }
    void putInteger(long long number) {
        room(24);
        at = std::to_chars(at, at + 24, number).ptr;
    }
    void putText(std::string_view bytes) {
        room(textBound(bytes.size()));
        at = writeText(at, bytes);
    }
    template <typename Key>
    void putKey(const Key& key) {
        if constexpr (isIntegerKey<Key>)
            putInteger(static_cast<long long>(key));
        else
            putText(key);
    }
    void endLine() {
        put('\n');
        ++calls;
        if (static_cast<std::size_t>(at - buffer.get()) >= drainAt) drain();
    }
    // The line between the set-up and the calls to time (`timed`), which is not a call.
    void markTimed() {
        put(timedMark);
        put('\n');
        if (static_cast<std::size_t>(at - buffer.get()) >= drainAt) drain();
    }
    // A line that could not be made (memory ran out while it was written): the trace now lacks a
    // call, so the recording has failed.
    void lineLost() {
        if (!failed) {
            failed = true;
            reason = "memory ran out while a line was written";
        }
        at = buffer.get();
    }

    bool good() const { return !failed; }
    const std::string& path() const { return filePath; }

    // Writes what is left and the end marker, and closes the file; throws std::runtime_error if
    // any of the trace could not be written (and then there is no end marker).
    void close() {
        if (closed) return;
        if (!finish()) throw std::runtime_error(failure());
    }

private:
    static constexpr std::size_t drainAt = 1 << 20;
    std::string filePath;
    int fd = -1;
    std::unique_ptr<char[]> buffer;
    char* at = nullptr;
    char* end = nullptr;
    unsigned long long calls = 0;
    bool failed = false, closed = false;
    std::string reason;

    std::string failure() const {
        return "twinscan::recording_map: the trace " + filePath + " is incomplete (" + reason +
               "); it has no end marker, and a replay refuses it";
    }
    void room(std::size_t bytes) {
        if (static_cast<std::size_t>(end - at) < bytes) grow(bytes);
    }
    // Room for `bytes` more: what the buffer holds is written out first if that is a megabyte or
    // more (a line may go out in two writes), and the buffer grows if it is still too small (a
    // line with a long key).
    void grow(std::size_t bytes) {
        std::size_t used = buffer ? static_cast<std::size_t>(at - buffer.get()) : 0;
        if (used >= drainAt) {
            drain();
            used = 0;
        }
        std::size_t capacity = buffer ? static_cast<std::size_t>(end - buffer.get()) : 0;
        if (capacity - used >= bytes) return;
        std::size_t larger = std::max(capacity * 2, used + bytes);
        std::unique_ptr<char[]> moved(new char[larger]);
        if (used > 0) std::memcpy(moved.get(), buffer.get(), used);
        buffer = std::move(moved);
        at = buffer.get() + used;
        end = buffer.get() + larger;
    }
    void drain() {
        const char* next = buffer.get();
        std::size_t left = failed ? 0 : static_cast<std::size_t>(at - buffer.get());
        while (left > 0) {
            ssize_t wrote = ::write(fd, next, left);
            if (wrote < 0 && errno == EINTR) continue;
            if (wrote <= 0) {
                failed = true;
                reason = wrote < 0 ? std::strerror(errno) : "the file took no more bytes";
                break;
            }
            next += wrote;
            left -= static_cast<std::size_t>(wrote);
        }
        at = buffer.get();
    }
    bool finish() {
        closed = true;
        if (!failed) {
            try {
                put("end ");
                putInteger(static_cast<long long>(calls));
                put('\n');
            } catch (...) {
                lineLost();
            }
            drain();
        }
        if (::close(fd) != 0 && !failed) {
            failed = true;
            reason = std::strerror(errno);
        }
        return !failed;
    }
};

// The path a recording_map constructed without one writes to: TWINSCAN_TRACE's value, or
// twinscan.trace, in the working directory; the second such map of a process adds ".2", the
// third ".3", and so on, so that no two maps write one file.
inline std::string defaultTracePath() {
    static std::atomic<unsigned> made{0};
    unsigned number = ++made;
    const char* named = std::getenv("TWINSCAN_TRACE");
    std::string path = named != nullptr && *named != '\0' ? named : "twinscan.trace";
    if (number > 1) path += "." + std::to_string(number);
    return path;
}

}  // namespace trace_format

template <typename Map>
class recording_map {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;
    using MapIterator = typename Map::iterator;
    static_assert(trace_format::isIntegerKey<Key> || std::is_same_v<Key, std::string>,
                  "recording_map: keys must be integers of at most 64 bits (signed if of 64) or "
                  "std::string");
    static_assert(std::is_integral_v<Value> &&
                      (std::is_signed_v<Value> || sizeof(Value) < sizeof(long long)),
                  "recording_map: values must be integers of at most 64 bits (signed if of 64)");
    static_assert(std::is_same_v<typename Map::key_compare, std::less<Key>> ||
                      std::is_same_v<typename Map::key_compare, std::less<>>,
                  "recording_map: the keys must be in their natural order (std::less), the one a "
                  "replay rebuilds");

    struct State;

public:
    using wrapped_map = Map;
    using key_type = Key;
    using mapped_type = Value;
    using value_type = typename Map::value_type;
    using size_type = typename Map::size_type;
    using difference_type = typename Map::difference_type;
    using key_compare = typename Map::key_compare;

    // The wrapped map's iterator, counting the steps of a walk for the trace.
    template <bool constant>
    class basic_iterator {
        using Base = std::conditional_t<constant, typename Map::const_iterator, MapIterator>;

    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = typename Map::value_type;
        using difference_type = typename Map::difference_type;
        using reference = typename std::iterator_traits<Base>::reference;
        using pointer = typename std::iterator_traits<Base>::pointer;

        basic_iterator() = default;
        template <bool wasConstant, typename = std::enable_if_t<constant && !wasConstant>>
        basic_iterator(const basic_iterator<wasConstant>& other)
            : state(other.state), position(other.position) {}

        reference operator*() const { return *Base(position); }
        pointer operator->() const { return Base(position).operator->(); }
        basic_iterator& operator++() {
            state->step(position, +1);
            return *this;
        }
        basic_iterator operator++(int) {
            basic_iterator before = *this;
            ++*this;
            return before;
        }
        basic_iterator& operator--() {
            state->step(position, -1);
            return *this;
        }
        basic_iterator operator--(int) {
            basic_iterator before = *this;
            --*this;
            return before;
        }
        // The wrapped map's own iterator.
        Base base() const { return position; }

        template <bool other>
        bool operator==(const basic_iterator<other>& that) const {
            return position == that.position;
        }
        template <bool other>
        bool operator!=(const basic_iterator<other>& that) const {
            return position != that.position;
        }

    private:
        friend class recording_map;
        template <bool>
        friend class basic_iterator;
        basic_iterator(State* owner, MapIterator at) : state(owner), position(at) {}
        State* state = nullptr;
        MapIterator position{};
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;

    // Records into the file at `trace_path` (made anew, or emptied); throws std::system_error if
    // it cannot be opened.
    explicit recording_map(const std::string& trace_path)
        : state(std::make_unique<State>(trace_path)) {}
    // Records into trace_format::defaultTracePath(): TWINSCAN_TRACE, or twinscan.trace.
    recording_map() : recording_map(trace_format::defaultTracePath()) {}
    recording_map(const recording_map&) = delete;
    recording_map& operator=(const recording_map&) = delete;
    recording_map(recording_map&&) noexcept = default;
    recording_map& operator=(recording_map&&) noexcept = default;
    ~recording_map() = default;

    // The trace: where it goes, whether every line so far reached it, and its end. close() writes
    // what is pending and the end marker, or throws std::runtime_error if any of the trace could
    // not be written; calls after it are passed on to the map and no longer recorded.
    const std::string& trace_path() const { return state->writer.path(); }
    bool trace_good() const { return state->writer.good(); }
    void close() {
        state->beginCall();
        state->recording = false;
        state->writer.close();
    }
    // Marks the calls so far as the program's set-up (a `timed` line): a replay makes them before
    // it starts its clock and times the calls after the mark only. Once per trace: a second mark
    // throws std::logic_error. A trace whose mark no call follows has nothing to time, and a
    // replay refuses it.
    void begin_timed_phase() {
        State& s = *state;
        if (s.timedPhase)
            throw std::logic_error("twinscan::recording_map: the timed phase has begun already");
        s.beginCall();
        s.timedPhase = true;
        if (!s.recording) return;
        try {
            s.writer.markTimed();
        } catch (...) {
            s.writer.lineLost();
        }
    }

    // Insertions: a key already present keeps its value. Each is one `insert` line.
    std::pair<iterator, bool> insert(const value_type& entry) {
        return inserted("insert", [&](Map& map) { return map.insert(entry); });
    }
    std::pair<iterator, bool> insert(value_type&& entry) {
        return inserted("insert", [&](Map& map) { return map.insert(std::move(entry)); });
    }
    template <typename P, typename = std::enable_if_t<std::is_constructible_v<value_type, P&&>>>
    std::pair<iterator, bool> insert(P&& entry) {
        return inserted("insert", [&](Map& map) { return map.insert(std::forward<P>(entry)); });
    }
    template <typename... Arguments>
    std::pair<iterator, bool> emplace(Arguments&&... arguments) {
        return inserted(
            "insert", [&](Map& map) { return map.emplace(std::forward<Arguments>(arguments)...); });
    }
    template <typename... Arguments>
    std::pair<iterator, bool> try_emplace(const key_type& key, Arguments&&... arguments) {
        return inserted("insert", [&](Map& map) {
            return map.try_emplace(key, std::forward<Arguments>(arguments)...);
        });
    }
    template <typename... Arguments>
    std::pair<iterator, bool> try_emplace(key_type&& key, Arguments&&... arguments) {
        return inserted("insert", [&](Map& map) {
            return map.try_emplace(std::move(key), std::forward<Arguments>(arguments)...);
        });
    }
    // An assignment, or an insertion of a new key: one `put` line.
    template <typename M>
    std::pair<iterator, bool> insert_or_assign(const key_type& key, M&& value) {
        return inserted(
            "put", [&](Map& map) { return map.insert_or_assign(key, std::forward<M>(value)); });
    }
    template <typename M>
    std::pair<iterator, bool> insert_or_assign(key_type&& key, M&& value) {
        return inserted("put", [&](Map& map) {
            return map.insert_or_assign(std::move(key), std::forward<M>(value));
        });
    }
    // The value of `key`, inserted as a zero if absent (one descent: try_emplace): an `index`
    // line; what is then written through the reference is seen at the next call.
    mapped_type& operator[](const key_type& key) {
        return inserted("index", [&](Map& map) { return map.try_emplace(key); })
            .first.position->second;
    }
    mapped_type& operator[](key_type&& key) {
        return inserted("index", [&](Map& map) { return map.try_emplace(std::move(key)); })
            .first.position->second;
    }

    // Lookups: `at` throws what the wrapped map's at throws for a missing key.
    mapped_type& at(const key_type& key) { return atOf(key); }
    const mapped_type& at(const key_type& key) const { return atOf(key); }
    iterator find(const key_type& key) { return iterator(state.get(), findOf(key)); }
    const_iterator find(const key_type& key) const { return iterator(state.get(), findOf(key)); }
    size_type count(const key_type& key) const { return countOf(key); }
#if __cplusplus >= 202002L
    bool contains(const key_type& key) const {
        return countOf(key) != 0;
    }
#endif

    // Removals. A removal through an iterator is recorded as the removal of its key.
    size_type erase(const key_type& key) {
        State& s = *state;
        s.beginCall();
        size_type removed = s.map.erase(key);
        s.record("erase", key,
                 [&](trace_format::TraceWriter& out) { out.put(removed != 0 ? " 1" : " 0"); });
        return removed;
    }
    iterator erase(iterator position) {
        return eraseAt(position.position);
    }
    iterator erase(const_iterator position) {
        return eraseAt(position.position);
    }
    iterator erase(const_iterator first, const_iterator last) {
        MapIterator at = first.position;
        while (at != last.position) at = eraseAt(at).position;
        return iterator(state.get(), at);
    }
    void clear() {
        State& s = *state;
        s.beginCall();
        size_type entries = s.map.size();
        s.map.clear();
        s.record("clear", [&](trace_format::TraceWriter& out) {
            out.put(' ');
            out.putInteger(static_cast<long long>(entries));
        });
    }

    // Bounds: each a `lower` or `upper` line with the entry found; equal_range is both.
    iterator lower_bound(const key_type& key) {
        return bound("lower", key);
    }
    const_iterator lower_bound(const key_type& key) const {
        return bound("lower", key);
    }
    iterator upper_bound(const key_type& key) {
        return bound("upper", key);
    }
    const_iterator upper_bound(const key_type& key) const {
        return bound("upper", key);
    }
    std::pair<iterator, iterator> equal_range(const key_type& key) {
        iterator low = bound("lower", key);
        return {low, bound("upper", key, false)};
    }
    std::pair<const_iterator, const_iterator> equal_range(const key_type& key) const {
        iterator low = bound("lower", key);
        return {low, bound("upper", key, false)};
    }

    size_type size() const {
        State& s = *state;
        s.beginCall();
        size_type entries = s.map.size();
        s.record("size", [&](trace_format::TraceWriter& out) {
            out.put(' ');
            out.putInteger(static_cast<long long>(entries));
        });
        return entries;
    }
    bool empty() const {
        State& s = *state;
        s.beginCall();
        bool none = s.map.empty();
        s.record("empty", [&](trace_format::TraceWriter& out) { out.put(none ? " 1" : " 0"); });
        return none;
    }

    // begin() starts a walk from the first entry (recorded even if it takes no step: it read the
    // smallest key); end() records nothing.
    iterator begin() {
        return iterator(state.get(), state->walkFromFirst());
    }
    const_iterator begin() const {
        return iterator(state.get(), state->walkFromFirst());
    }
    const_iterator cbegin() const {
        return begin();
    }
    iterator end() {
        return iterator(state.get(), state->map.end());
    }
    const_iterator end() const {
        return iterator(state.get(), state->map.end());
    }
    const_iterator cend() const {
        return end();
    }

private:
    // Everything behind one pointer, so that iterators, which point here, survive a move.
    struct State {
        Map map;
        trace_format::TraceWriter writer;
        bool recording = true;
        bool timedPhase = false;  // begin_timed_phase has marked the trace
        // The walk under way: where it started, its steps (negative: backwards), where it is.
        bool walking = false;
        enum { fromFirst, fromEnd, fromKey } start = fromFirst;
        Key startKey{};
        long long steps = 0;
        MapIterator head{};
        // The entry whose reference the last call or step gave out, and its value then.
        bool watching = false;
        MapIterator watched{};
        Value seen{};

        explicit State(const std::string& path)
            : writer(path, trace_format::isIntegerKey<Key> ? "int" : "text") {}
        ~State() {
            try {
                if (recording) beginCall();
            } catch (...) {
                writer.lineLost();
            }
        }

        // Writes one line: the operation's name, the key if given, and what `rest` adds.
        template <typename Rest>
        void record(std::string_view operation, const Key& key, Rest rest) {
            if (!recording) return;
            try {
                writer.put(operation);
                writer.put(' ');
                writer.putKey(key);
                rest(writer);
                writer.endLine();
            } catch (...) {
                writer.lineLost();
            }
        }
        template <typename Rest>
        void record(std::string_view operation, Rest rest) {
            if (!recording) return;
            try {
                writer.put(operation);
                rest(writer);
                writer.endLine();
            } catch (...) {
                writer.lineLost();
            }
        }
        // " KEY VALUE" of the entry at `at`, or " end". The value is the one the entry held when
        // the call or step reached it, before the program wrote to it.
        void appendEntry(trace_format::TraceWriter& out, MapIterator at) {
            if (at == map.end()) {
                out.put(" end");
                return;
            }
            out.put(' ');
            out.putKey(at->first);
            out.put(' ');
            Value reached = watching && watched == at ? seen : at->second;
            out.putInteger(static_cast<long long>(reached));
        }

        // What every call does first: what the last one left pending goes to the trace (the walk,
        // then a value written through what it gave out), so that the lines keep the calls' order.
        void beginCall() {
            noteWrittenValue();
            endWalk();
            watching = false;
        }
        void watch(MapIterator at) {
            watching = at != map.end();
            if (watching) {
                watched = at;
                seen = at->second;
            }
        }
        void noteWrittenValue() {
            if (!watching || watched->second == seen) return;
            bool walkIsThere = walking && head == watched;
            endWalk();
            record("set", watched->first, [&](trace_format::TraceWriter& out) {
                out.put(' ');
                out.putInteger(static_cast<long long>(watched->second));
            });
            seen = watched->second;
            if (walkIsThere) openWalk(watched);
        }
        void openWalk(MapIterator at) {
            walking = true;
            steps = 0;
            head = at;
            if (at == map.end()) {
                start = fromEnd;
            } else {
                start = fromKey;
                startKey = at->first;
            }
        }
        void endWalk() {
            if (!walking) return;
            walking = false;
            if (!recording) return;
            try {
                writer.put("walk ");
                if (start == fromFirst)
                    writer.put("first");
                else if (start == fromEnd)
                    writer.put("end");
                else
                    writer.putKey(startKey);
                writer.put(' ');
                writer.putInteger(steps);
                appendEntry(writer, head);
                writer.endLine();
            } catch (...) {
                writer.lineLost();
            }
        }
        MapIterator walkFromFirst() {
            beginCall();
            MapIterator first = map.begin();
            openWalk(first);
            start = fromFirst;
            watch(first);
            return first;
        }
        // One step of an iterator at `at`: the walk under way goes on if it is there and going
        // that way; otherwise it ends and a walk from `at` begins.
        void step(MapIterator& at, int direction) {
            noteWrittenValue();
            if (!walking || at != head || (direction > 0 ? steps < 0 : steps > 0)) {
                endWalk();
                openWalk(at);
            }
            watching = false;
            if (direction > 0)
                ++at;
            else
                --at;
            steps += direction;
            head = at;
            watch(at);
        }
    };

    std::unique_ptr<State> state;

    template <typename Call>
    std::pair<iterator, bool> inserted(const char* operation, Call call) {
        State& s = *state;
        s.beginCall();
        std::pair<MapIterator, bool> result = call(s.map);
        s.record(operation, result.first->first, [&](trace_format::TraceWriter& out) {
            out.put(' ');
            out.putInteger(static_cast<long long>(result.first->second));
            out.put(result.second ? " new" : " old");
        });
        s.watch(result.first);
        return {iterator(&s, result.first), result.second};
    }
    MapIterator findOf(const key_type& key) const {
        State& s = *state;
        s.beginCall();
        MapIterator found = s.map.find(key);
        s.record("find", key, [&](trace_format::TraceWriter& out) {
            if (found == s.map.end()) {
                out.put(" miss");
            } else {
                out.put(' ');
                out.putInteger(static_cast<long long>(found->second));
            }
        });
        s.watch(found);
        return found;
    }
    mapped_type& atOf(const key_type& key) const {
        State& s = *state;
        s.beginCall();
        MapIterator found = s.map.find(key);
        s.record("at", key, [&](trace_format::TraceWriter& out) {
            if (found == s.map.end()) {
                out.put(" miss");
            } else {
                out.put(' ');
                out.putInteger(static_cast<long long>(found->second));
            }
        });
        if (found == s.map.end()) return s.map.at(key);  // throws the map's own exception
        s.watch(found);
        return found->second;
    }
    size_type countOf(const key_type& key) const {
        State& s = *state;
        s.beginCall();
        size_type present = s.map.count(key);
        s.record("count", key,
                 [&](trace_format::TraceWriter& out) { out.put(present != 0 ? " 1" : " 0"); });
        return present;
    }
    iterator eraseAt(MapIterator at) {
        State& s = *state;
        s.beginCall();
        s.record("erase", at->first, [](trace_format::TraceWriter& out) { out.put(" 1"); });
        return iterator(&s, s.map.erase(at));
    }
    iterator bound(const char* operation, const key_type& key, bool newCall = true) const {
        State& s = *state;
        if (newCall) s.beginCall();
        MapIterator found = operation[0] == 'l' ? s.map.lower_bound(key) : s.map.upper_bound(key);
        s.record(operation, key,
                 [&](trace_format::TraceWriter& out) { s.appendEntry(out, found); });
        s.watch(found);
        return iterator(&s, found);
    }
};

}  // namespace twinscan

#endif
