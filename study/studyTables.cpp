/*
 * Reads, checks and writes the tab-separated tables. Reading runs from bodyLines, which vouches
 * for the header and line ends, through splitFields to fieldFits, which puts each field through
 * the same parsers that wholeNumber and realNumber use later. Writing runs from joinFields into an
 * OutputFile, which must be closed explicitly for its last bytes to be checked. Reading faults are
 * thrown as Error, while a failed write exits the process. The finished mark brackets a run:
 * clearFinished before its tables, markFinished after.
 */
#include "studyTables.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace table {

namespace {

// strtoll and strtod read past leading white space and take a sign: a field is a number only if
// it starts as one.
bool startsAsNumber(const std::string& text) {
    return !text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'));
}

// The end pointer must reach the end of the text: "12x" stops after two of three characters, and
// "-" converts nothing and leaves it at the start. errno is cleared first because strtoll sets it
// on overflow but never resets it.
bool parseWhole(const std::string& text, long long& value) {
    if (!startsAsNumber(text)) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end == text.c_str() + text.size();
}

bool parseReal(const std::string& text, double& value) {
    if (!startsAsNumber(text)) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    // "-inf" gets past startsAsNumber and strtod accepts it without an error, so isfinite has to
    // refuse it.
    return errno == 0 && end == text.c_str() + text.size() && std::isfinite(value);
}

}  // namespace

long long wholeNumber(const std::string& text, const std::string& what) {
    long long value = 0;
    if (!parseWhole(text, value)) throw Error(what + ": \"" + text + "\" is not a whole number");
    return value;
}

double realNumber(const std::string& text, const std::string& what) {
    double value = 0;
    if (!parseReal(text, value)) throw Error(what + ": \"" + text + "\" is not a number");
    return value;
}

double realOrNone(const std::string& text, const std::string& what) {
    return text == "-" ? NAN : realNumber(text, what);
}

// The parsed values are dropped: readTable needs just the verdict, so that a bad field is reported
// while the table is read and not when a ReadRow is asked for its number.
bool fieldFits(const std::string& text, Field field) {
    long long whole = 0;
    double real = 0;
    switch (field) {
        case Field::text:
            return true;
        case Field::whole:
            return parseWhole(text, whole);
        case Field::real:
            return parseReal(text, real);
        case Field::realOrNone:
            return text == "-" || parseReal(text, real);
    }
    return false;
}

// The format must take one double, and text beyond 47 characters is cut. A NaN's "-" reads back in
// a realOrNone column but is refused in a real one.
std::string figure(double value, const char* format) {
    if (std::isnan(value)) return "-";
    char text[48];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// An empty line gives no fields at all, so readTable refuses a blank row; "a\t\tb" gives three,
// the middle one empty.
std::vector<std::string> splitFields(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, '\t');) fields.push_back(field);
    // getline gives no field after a last tab: an empty last field is still a field.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// Nothing is escaped, so a field must hold no tab or newline if splitFields is to give the same
// fields back.
std::string joinFields(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) line += (i == 0 ? "" : "\t") + fields[i];
    return line;
}

std::string headerOf(const Column* columns, size_t count) {
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.push_back(columns[i].name);
    return joinFields(names);
}

std::vector<std::string> bodyLines(const std::string& path, const std::string& header,
                                   bool optional) {
    std::ifstream file(path);
    if (!file) {
        if (optional && errno == ENOENT) return {};
        throw Error("cannot read " + path + ": " + std::strerror(errno));
    }
    std::vector<std::string> lines;
    std::string line;
    size_t number = 0;
    while (std::getline(file, line)) {
        ++number;
        // getline sets eof here when the file ends before a newline. Such a line is refused even
        // if its fields would parse, since a last "12" may be what is left of "123".
        if (file.eof())
            throw Error(path + ", line " + std::to_string(number) +
                        ": the file ends within it (a table cut short)");
        if (number == 1) {
            if (line != header)
                throw Error(path + ": its header is not that of " +
                            path.substr(path.rfind('/') + 1) + " (" + header + ")");
            continue;
        }
        lines.push_back(line);
    }
    // The loop stops alike at the end of the file and on a read error; bad() tells them apart, and
    // comes first so that a failed first read is not called an empty file.
    if (file.bad()) throw Error("cannot read " + path);
    if (number == 0) throw Error(path + " is empty: it has not even its header");
    return lines;
}

OutputFile::OutputFile(std::string name) : path(std::move(name)) {
    file = path.empty() ? std::tmpfile() : std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        int error = errno;
        std::fprintf(stderr, "treelab: cannot write %s: %s\n",
                     path.empty() ? "a temporary file" : path.c_str(), std::strerror(error));
        std::exit(1);
    }
}

// Closes without checking, as when an exception unwinds past the file; after close() the pointer
// is null and nothing is closed twice.
OutputFile::~OutputFile() {
    if (file != nullptr) std::fclose(file);
}

void OutputFile::write(const std::string& text) {
    // A full count may mean the text is merely buffered, so its loss can first show in flush or
    // close.
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) fail(errno);
}

void OutputFile::flush() {
    if (std::fflush(file) != 0) fail(errno);
}

void OutputFile::close() {
    FILE* closing = file;
    file = nullptr;
    // fclose writes what is still buffered: ferror before it tells of an earlier write lost.
    const bool lost = std::ferror(closing) != 0;
    int error = errno;
    if (std::fclose(closing) != 0) {
        error = errno;
    } else if (!lost) {
        return;
    }
    fail(error);
}

void OutputFile::fail(int error) const {
    std::fprintf(stderr, "treelab: could not write %s: %s\n",
                 path.empty() ? "a temporary file" : path.c_str(),
                 error != 0 ? std::strerror(error) : "a write failed");
    std::exit(1);
}

void markFinished(const std::string& directory, const std::string& what) {
    OutputFile mark(directory + "/" + finishedMark);
    mark.write(what + "\n");
    mark.close();
}

void clearFinished(const std::string& directory) {
    std::string path = directory + "/" + finishedMark;
    // A missing mark is the normal case for a new directory. Any other failure ends the run,
    // because a stale mark would vouch for tables still being written.
    if (std::remove(path.c_str()) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "treelab: cannot remove %s: %s\n", path.c_str(), std::strerror(errno));
        std::exit(1);
    }
}

bool finished(const std::string& directory) {
    return std::ifstream(directory + "/" + finishedMark).good();
}

bool standardOutputWritten() {
    // ferror catches an earlier write that failed even when this flush has nothing left to do. The
    // caller decides the exit status.
    if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return true;
    std::fprintf(stderr, "treelab: could not write the standard output: %s\n",
                 std::strerror(errno));
    return false;
}

}  // namespace table
