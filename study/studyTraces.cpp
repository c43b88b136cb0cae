#include "studyTraces.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "recording.h"
#include "studyTables.h"
#include "traceReader.h"

namespace {

// ---- Writing: a cell's calls on std::map, as trace lines ----

// The lines a cell's calls made, and where each ends, so that the `timed` line can go after the
// build phase once the run says how long that was.
struct WrittenCalls {
    std::string text;
    std::vector<size_t> ends;
    void endLine() {
        text += '\n';
        ends.push_back(text.size());
    }
};

// std::map behind the study's interface, writing every call it passes on as the line of the call
// a std::map program makes, with std::map's result. The cells' calls are insert, update, find,
// contains and remove; what a run reads of the map after them (its size, its contents through a
// traversal, its height) is not a call of the cell and is not written. getMin and getMax are no
// cell's call and have no line here.
template <typename K>
class TraceWritingMap : public BST<K, int> {
public:
    explicit TraceWritingMap(WrittenCalls* out) : inner(new StdMapOf<K>()), out(out) {}

    int getSize() override { return inner->getSize(); }
    bool isEmpty() override { return inner->isEmpty(); }
    int getHeight() override { return inner->getHeight(); }
    K getMax() override { throw std::logic_error("treelab: getMax has no trace line"); }
    K getMin() override { throw std::logic_error("treelab: getMin has no trace line"); }
    void insert(K key, int value) override {
        try {
            inner->insert(key, value);
        } catch (const std::runtime_error&) {
            int kept = inner->find(key);  // present: std::map's insert keeps its value
            line("insert", key, [&] {
                number(kept);
                out->text += " old";
            });
            throw;
        }
        line("insert", key, [&] {
            number(value);
            out->text += " new";
        });
    }
    void update(K key, int value) override {
        try {
            inner->update(key, value);
        } catch (const std::runtime_error&) {
            line("find", key, [&] { out->text += " miss"; });  // absent: a lookup that missed
            throw;
        }
        line("put", key, [&] {
            number(value);
            out->text += " old";
        });
    }
    int find(K key) override {
        int value = 0;
        try {
            value = inner->find(key);
        } catch (const std::runtime_error&) {
            line("find", key, [&] { out->text += " miss"; });
            throw;
        }
        line("find", key, [&] { number(value); });
        return value;
    }
    bool contains(K key) override {
        bool present = inner->contains(key);
        line("count", key, [&] { number(present); });
        return present;
    }
    void remove(K key) override {
        try {
            inner->remove(key);
        } catch (const std::runtime_error&) {
            line("erase", key, [&] { number(0); });
            throw;
        }
        line("erase", key, [&] { number(1); });
    }
    Queue<Pair<K, int>>* getPreOrder() override { return inner->getPreOrder(); }
    Queue<Pair<K, int>>* getInOrder() override { return inner->getInOrder(); }
    Queue<Pair<K, int>>* getPostOrder() override { return inner->getPostOrder(); }
    Queue<Pair<K, int>>* getLevelOrder() override { return inner->getLevelOrder(); }

private:
    std::unique_ptr<BST<K, int>> inner;
    WrittenCalls* out;

    void number(long long value) {
        out->text += ' ';
        twinscan::trace_format::appendInteger(out->text, value);
    }
    template <typename Rest>
    void line(const char* operation, Rest rest) {
        out->text += operation;
        rest();
        out->endLine();
    }
    template <typename Rest>
    void line(const char* operation, const K& key, Rest rest) {
        out->text += operation;
        out->text += ' ';
        twinscan::trace_format::appendKey(out->text, key);
        rest();
        out->endLine();
    }
};

// A kind whose maps write their calls: std::map, as the reference every cell is checked against.
// `made` counts the maps a run makes; `textKeys` says which key type it asked for.
Kind traceWritingKind(WrittenCalls* out, int* made, bool* textKeys) {
    auto none = [](const char* what) -> std::function<void()> {
        return [what] { throw std::logic_error(std::string("treelab: no trace of ") + what); };
    };
    auto countedInts = none("counting keys"), countedTexts = none("counting keys");
    return {"std::map",
            [=] {
                ++*made;
                *textKeys = false;
                return new TraceWritingMap<int>(out);
            },
            [=]() -> BST<CountedInt, int>* { return countedInts(), nullptr; },
            [=] {
                ++*made;
                *textKeys = true;
                return new TraceWritingMap<std::string>(out);
            },
            [=]() -> BST<CountedText, int>* { return countedTexts(), nullptr; },
            false,
            false};
}

// A workload's name as part of a file's: letters, digits, '.' and '+' kept, the rest '-'.
std::string fileNamePart(const std::string& name) {
    std::string part;
    for (char c : name)
        part += std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' ? c : '-';
    return part;
}

// ---- Reading: a trace's calls as the study's interface's ----

[[noreturn]] void traceFault(int status, const std::string& path, std::uint64_t line,
                             const std::string& what) {
    std::fprintf(stderr, "treelab: %s%s: %s\n", path.c_str(),
                 line == 0 ? "" : (":" + std::to_string(line)).c_str(), what.c_str());
    std::exit(status);
}

// A trace's integer within what the study's maps hold (int keys, int values).
int narrowed(std::int64_t value, const char* what, const std::string& path, std::uint64_t line) {
    if (value < INT_MIN || value > INT_MAX)
        traceFault(2, path, line,
                   std::string("the ") + what +
                       " is past what the study's maps hold (32-bit integers); mapreplay "
                       "replays this trace");
    return static_cast<int>(value);
}

int keyOf(const std::int64_t& key, const std::string& path, std::uint64_t line) {
    return narrowed(key, "key", path, line);
}
const std::string& keyOf(const std::string& key, const std::string&, std::uint64_t) {
    return key;
}

// The calls of a trace, converted; what each should give, as the trace recorded it.
template <typename Key>
struct Converted {
    std::vector<TracedStep<Key>> steps;
    std::vector<long> expected;
    std::vector<std::uint64_t> lines;
    size_t setUp = 0;
};

template <typename Key, typename TraceKey>
Converted<Key> convert(const std::string& path, replay::TraceReader& reader) {
    using replay::Op;
    Converted<Key> c;
    std::vector<replay::Call<TraceKey>> chunk;
    bool fusable = false;  // the last step reached an entry that a `set` may write through
    bool setUpKnown = false;
    while (reader.next(chunk)) {
        // The reader ends a chunk at the `timed` line: a chunk after it begins the timed phase.
        if (!setUpKnown && reader.untimedCalls() > 0 &&
            reader.calls() - chunk.size() >= reader.untimedCalls()) {
            c.setUp = c.steps.size();
            setUpKnown = true;
            fusable = false;  // no set-up step takes a timed call into it
        }
        for (const replay::Call<TraceKey>& call : chunk) {
            const std::uint64_t line = call.line;
            auto value = [&](std::int64_t v) { return narrowed(v, "value", path, line); };
            auto step = [&](TracedCall made, int stored, long expected) {
                c.steps.push_back({made, stored, Key(keyOf(call.key, path, line))});
                c.expected.push_back(expected);
                c.lines.push_back(line);
            };
            bool reaches = false;
            switch (call.op) {
                case Op::insert:
                case Op::put:
                case Op::index:
                    if (call.flag)
                        step(TracedCall::insert, call.op == Op::index ? 0 : value(call.value), 0);
                    else if (call.op == Op::put)
                        step(TracedCall::update, value(call.value), 0);
                    else
                        step(TracedCall::find, 0, value(call.value));
                    reaches = call.op != Op::put;
                    break;
                case Op::set:
                    if (fusable && c.steps.back().key == Key(keyOf(call.key, path, line))) {
                        // Written through what the call before found: its insert stores this
                        // value, its lookup becomes the update.
                        TracedStep<Key>& last = c.steps.back();
                        if (last.call == TracedCall::find) {
                            last.call = TracedCall::update;
                            c.expected.back() = 0;
                        }
                        last.value = value(call.value);
                    } else {
                        step(TracedCall::update, value(call.value), 0);
                    }
                    break;
                case Op::at:
                case Op::find:
                    step(TracedCall::find, 0, call.flag ? value(call.value) : failedCall);
                    reaches = call.flag;
                    break;
                case Op::count:
                    step(TracedCall::contains, 0, call.flag);
                    break;
                case Op::erase:
                    step(TracedCall::remove, 0, call.flag ? 0 : failedCall);
                    break;
                case Op::size:
                    step(TracedCall::size, 0, narrowed(call.number, "size", path, line));
                    break;
                case Op::empty:
                    step(TracedCall::empty, 0, call.flag);
                    break;
                case Op::lower:
                case Op::upper:
                case Op::walk:
                case Op::clear:
                    traceFault(2, path, line,
                               std::string("`") + replay::opName(call.op) +
                                   "`: the study's maps have no bounds, walks or clear; "
                                   "mapreplay replays this trace");
            }
            fusable = reaches;
        }
    }
    return c;
}

template <typename Key, typename TraceKey>
std::unique_ptr<Cell> cellOf(const std::string& path, const std::string& name,
                             replay::TraceReader& reader) {
    Converted<Key> c = convert<Key, TraceKey>(path, reader);
    // The entries the map holds at most, and every recorded result, from std::map's run.
    TraceCell<Key> reference(name, c.steps, c.setUp, c.lines, 0);
    CheckedRun run = reference.plainRun(peerKind<StdMapOf>("std::map"));
    long entries = 0, most = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        if (run.log[i] != c.expected[i])
            traceFault(1, path, c.lines[i],
                       "std::map gives " +
                           (run.log[i] == failedCall ? std::string("a miss")
                                                     : std::to_string(run.log[i])) +
                           " where the trace recorded " +
                           (c.expected[i] == failedCall ? std::string("a miss")
                                                        : std::to_string(c.expected[i])) +
                           " (a recording of a std::map must match it: the trace was edited, "
                           "or recorded from a map unlike std::map)");
        if (run.log[i] == 0 && c.steps[i].call == TracedCall::insert) ++entries;
        if (run.log[i] == 0 && c.steps[i].call == TracedCall::remove) --entries;
        most = std::max(most, entries);
    }
    return std::make_unique<TraceCell<Key>>(name, std::move(c.steps), c.setUp,
                                            std::move(c.lines), std::max(1L, most));
}

std::string cellNameOf(const std::string& path) {
    std::string name = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    const std::string suffix = ".trace";
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(),
                                                    suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

}  // namespace

std::vector<std::unique_ptr<Cell>> traceCells(const std::vector<std::string>& paths) {
    std::vector<std::unique_ptr<Cell>> cells;
    for (const std::string& path : paths) {
        try {
            replay::TraceReader reader(path);
            const std::string name = cellNameOf(path);
            if (reader.keyKind() == replay::KeyKind::integer)
                cells.push_back(cellOf<int, std::int64_t>(path, name, reader));
            else
                cells.push_back(cellOf<std::string, std::string>(path, name, reader));
        } catch (const replay::TraceError& error) {
            traceFault(2, path, error.line, error.message);
        }
    }
    return cells;
}

std::vector<std::string> writeCellTraces(const std::string& directory, int family,
                                         const std::vector<std::unique_ptr<Cell>>& cells) {
    std::vector<std::string> written;
    for (const auto& cell : cells) {
        const std::string where = "family " + std::to_string(family) + ", " + cell->workload() +
                                  ", n = " + std::to_string(cell->size());
        WrittenCalls calls;
        int made = 0;
        bool textKeys = false;
        CheckedRun run = cell->plainRun(traceWritingKind(&calls, &made, &textKeys));
        if (made != 1) {
            std::printf("left out: %s: its calls go to %d maps, and a trace holds one map's\n",
                        where.c_str(), made);
            continue;
        }
        if (calls.ends.size() != run.log.size() || calls.ends.empty())
            throw std::logic_error("treelab: " + where + ": not every call was written");
        const std::string path = directory + "/" + std::to_string(family) + "-" +
                                 fileNamePart(cell->workload()) + "-" +
                                 std::to_string(cell->size()) + ".trace";
        const size_t setUpEnd = run.buildCalls == 0 ? 0 : calls.ends[run.buildCalls - 1];
        std::string head = std::string(twinscan::trace_format::formatName) + " 1 " +
                           (textKeys ? "text" : "int") + "\n# treelab: " + where +
                           (run.buildCalls > 0 ? "; its build phase, then its timed phase\n"
                                               : "; all of it timed\n");
        // Written beside its place and renamed into it once whole.
        {
            table::OutputFile out(path + ".partial");
            out.write(head);
            out.write(calls.text.substr(0, setUpEnd));
            if (run.buildCalls > 0) out.write(std::string(twinscan::trace_format::timedMark) + "\n");
            out.write(calls.text.substr(setUpEnd));
            out.write("end " + std::to_string(calls.ends.size()) + "\n");
            out.close();
        }
        if (std::rename((path + ".partial").c_str(), path.c_str()) != 0)
            throw table::Error("could not write " + path + ": " + std::strerror(errno));
        std::printf("wrote %s: %zu calls, %zu of them the set-up\n", path.c_str(),
                    calls.ends.size(), run.buildCalls);
        written.push_back(path);
    }
    return written;
}
