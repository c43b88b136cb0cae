#ifndef STUDYTABLES_H
#define STUDYTABLES_H

// The study's tables: each one's columns defined once, here, and used both by what writes it and
// by what reads it back, so that a reader names a column and never counts to it. A table is a
// tab-separated file with a header line of the column names; a reader takes it only whole: the
// header as defined, every row with every field, every number a number, every line ended.
//
// Writing goes through OutputFile, which checks every write and its close: a table that could
// not be written ends the program with a message and status 1, never a table cut short that
// passes for a whole one.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace table {

// What a field holds: text, a whole number, a real number, or a real number where "-" stands for
// one that was not measured or does not apply.
enum class Field { text, whole, real, realOrNone };

struct Column {
    const char* name;
    Field field;
};

// clang-format off
// A table's columns, as X(name, field) entries: the enum of its columns and their list for the
// header come from one list.
#define STUDY_TABLE_ENUM(name, field) name,
#define STUDY_TABLE_COLUMN(name, field) Column{#name, Field::field},
#define STUDY_TABLE(Table, fileName, COLUMNS)                                    \
    struct Table {                                                               \
        enum Index : size_t { COLUMNS(STUDY_TABLE_ENUM) columnCount };           \
        static constexpr const char* file = fileName;                            \
        static constexpr Column columns[columnCount] = {COLUMNS(STUDY_TABLE_COLUMN)}; \
    };

// Every timed run: one line per map, cell and round.
#define STUDY_ROUNDS_COLUMNS(X)                                                             \
    X(build, text) X(process, whole) X(family, whole) X(workload, text) X(n, whole) X(map, text) \
    X(round, whole) X(seconds, real) X(calls, whole)
STUDY_TABLE(Rounds, "rounds.tsv", STUDY_ROUNDS_COLUMNS)

// Every cell's machine-independent counts, one line per map, and the checksum its timed run
// gives (which the timing builds take from the counting build's table).
#define STUDY_COUNTS_COLUMNS(X)                                                              \
    X(build, text) X(family, whole) X(workload, text) X(n, whole) X(map, text) X(status, text) \
    X(stopped_after, realOrNone) X(calls, whole) X(comparisons_per_call, realOrNone)          \
    X(height, whole) X(found, realOrNone) X(rotations_per_call, realOrNone)                   \
    X(link_writes_per_call, realOrNone) X(checksum, whole)
STUDY_TABLE(Counts, "counts.tsv", STUDY_COUNTS_COLUMNS)

// The hybrid's settings swept on one workload of each family.
#define STUDY_SWEEP_COLUMNS(X)                                                                 \
    X(family, whole) X(workload, text) X(n, whole) X(maxCount, whole) X(maxRatio, whole)       \
    X(status, text) X(ns_per_call, realOrNone) X(best_fixed, realOrNone) X(ratio, realOrNone)
STUDY_TABLE(Sweep, "sweep.tsv", STUDY_SWEEP_COLUMNS)

// The heap each map takes per entry.
#define STUDY_MEMORY_COLUMNS(X) \
    X(map, text) X(entries, whole) X(heap_bytes_per_entry, real) X(blocks_per_entry, real)
STUDY_TABLE(Memory, "memory.tsv", STUDY_MEMORY_COLUMNS)

// callgrind's counts per call (scripts/study writes this one, with these columns).
#define STUDY_INSTRUCTIONS_COLUMNS(X)                                                         \
    X(map, text) X(family, whole) X(workload, text) X(n, whole) X(instructions_per_call, real) \
    X(writes_per_call, real) X(l1_misses_per_call, real) X(ll_misses_per_call, real)
STUDY_TABLE(Instructions, "instructions.tsv", STUDY_INSTRUCTIONS_COLUMNS)

// The merged results: per cell and map, the ratio to AVLTree with its interval and the counts.
#define STUDY_RATIOS_COLUMNS(X)                                                                  \
    X(family, whole) X(workload, text) X(n, whole) X(map, text) X(status, text)                  \
    X(stopped_after, realOrNone) X(ns_per_call, realOrNone) X(ratio, realOrNone)                 \
    X(low, realOrNone) X(high, realOrNone) X(map_only_ratio, realOrNone)                         \
    X(map_only_low, realOrNone) X(map_only_high, realOrNone) X(comparisons_per_call, realOrNone) \
    X(height, whole) X(instructions_per_call, realOrNone) X(writes_per_call, realOrNone)         \
    X(l1_misses_per_call, realOrNone) X(ll_misses_per_call, realOrNone) X(samples, whole)        \
    X(rotations_per_call, realOrNone) X(link_writes_per_call, realOrNone)
STUDY_TABLE(Ratios, "ratios.tsv", STUDY_RATIOS_COLUMNS)

// What each engine technique contributes: per cell and map, the factor of switching it off.
#define STUDY_ABLATION_COLUMNS(X)                                                     \
    X(family, whole) X(workload, text) X(n, whole) X(map, text) X(switched_off, text) \
    X(factor, real) X(low, real) X(high, real)
STUDY_TABLE(Ablation, "ablation.tsv", STUDY_ABLATION_COLUMNS)

// The families of workloads, as `treelab --list-families` gives them to scripts/study.
#define STUDY_FAMILIES_COLUMNS(X)                                                          \
    X(family, whole) X(keys, text) X(largest, whole) X(page_traces, text)                  \
    X(ablation_workloads, text) X(title, text)
STUDY_TABLE(Families, "families.tsv", STUDY_FAMILIES_COLUMNS)
// clang-format on

// A directory's tables are whole only where this file is: a run writes it last, once every table
// is written and closed, and removes it first, so that a run stopped midway leaves none.
constexpr const char* finishedMark = "finished";

// A table that cannot be read whole.
struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A number of a field, read whole: a number that is cut, garbled or out of range is an error
// (`what` names where it came from).
long long wholeNumber(const std::string& text, const std::string& what);
double realNumber(const std::string& text, const std::string& what);
// A real number, or NaN for "-".
double realOrNone(const std::string& text, const std::string& what);

// A number as the tables write it: "-" for NaN (not measured), else printf's `format`.
std::string figure(double value, const char* format);

// One line of a table, its fields by column.
template <typename Table>
struct Row {
    using Of = Table;
    std::vector<std::string> fields = std::vector<std::string>(Table::columnCount);
    std::string& operator[](typename Table::Index column) { return fields[column]; }
    const std::string& operator[](typename Table::Index column) const { return fields[column]; }
};

// A row read back, with where it came from for the messages of its numbers (they were checked as
// the table was read).
template <typename Table>
struct ReadRow : Row<Table> {
    std::string where;
    long long whole(typename Table::Index column) const {
        return wholeNumber((*this)[column], where);
    }
    double real(typename Table::Index column) const {
        return Table::columns[column].field == Field::realOrNone
                   ? realOrNone((*this)[column], where)
                   : realNumber((*this)[column], where);
    }
};

// The fields of a line split at tabs.
std::vector<std::string> splitFields(const std::string& line);
std::string joinFields(const std::vector<std::string>& fields);
// The header line of a table with these columns (without its newline).
std::string headerOf(const Column* columns, size_t count);
// Checks one field against its column: false if a number is cut or garbled.
bool fieldFits(const std::string& text, Field field);

// The lines of a file after its header, each whole: empty when the file does not exist and
// `optional`; else an Error when it cannot be read, its header is not `header` or its last line
// has no end.
std::vector<std::string> bodyLines(const std::string& path, const std::string& header,
                                   bool optional);

// Every row of a table (none when it does not exist and `optional`), each checked field by field.
template <typename Table>
std::vector<ReadRow<Table>> readTable(const std::string& path, bool optional = false) {
    std::vector<ReadRow<Table>> rows;
    size_t line = 1;
    for (const std::string& text :
         bodyLines(path, headerOf(Table::columns, Table::columnCount), optional)) {
        ReadRow<Table> row;
        row.where = path + ", line " + std::to_string(++line);
        row.fields = splitFields(text);
        if (row.fields.size() != Table::columnCount)
            throw Error(row.where + ": " + std::to_string(row.fields.size()) + " fields, not " +
                        std::to_string(Table::columnCount) + " (a row cut short or garbled)");
        for (size_t c = 0; c < Table::columnCount; ++c)
            if (!fieldFits(row.fields[c], Table::columns[c].field))
                throw Error(row.where + ": " + Table::columns[c].name + " \"" + row.fields[c] +
                            "\" is not a number");
        rows.push_back(std::move(row));
    }
    return rows;
}

// A file written through stdio whose every write is checked: one that fails ends the program
// with a message naming the file, and status 1.
class OutputFile {
public:
    // Opens path for writing (or, with an empty path, a temporary file that vanishes on close).
    explicit OutputFile(std::string path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();
    void write(const std::string& text);
    void flush();
    // Closes it, checking that everything written reached it.
    void close();

private:
    [[noreturn]] void fail(int error) const;
    std::string path;
    FILE* file = nullptr;
};

// A table being written: its header first, then its rows.
template <typename Table>
class Writer {
public:
    explicit Writer(OutputFile& out) : out(out) {
        out.write(headerOf(Table::columns, Table::columnCount) + "\n");
    }
    void write(const Row<Table>& row) { out.write(joinFields(row.fields) + "\n"); }

private:
    OutputFile& out;
};

// Writes the finished mark into a directory whose tables are all written and closed.
void markFinished(const std::string& directory, const std::string& what);
// Removes the mark before a run writes anything there.
void clearFinished(const std::string& directory);
bool finished(const std::string& directory);

// The standard output flushed and checked: false (with a message) when what was written there
// did not reach it.
bool standardOutputWritten();

}  // namespace table

#endif
