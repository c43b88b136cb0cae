// makecorpus: writes a deterministic sample corpus for twinscan, made from nothing but a seed.
//
//   makecorpus DIR [--docs N] [--words W] [--vocabulary V] [--seed S]
//
// Writes DIR/doc01.txt, DIR/doc02.txt, ... and the file list DIR/files.txt, which names them as
// DIR/docNN.txt, so twinscan finds them from the working directory makecorpus ran in. Each
// document is written as soon as it is made, so the memory needed does not grow with the number
// of documents. Exit status 1, with a message, when a file or the closing line cannot be written
// or memory runs out.
//
// What the text is like, and why the same arguments give the same files: corpusGenerator.h.

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "corpusGenerator.h"

namespace {

struct Options {
    std::string dir;
    corpus::Shape shape;
};

// Writes a document's text to a new file at `path`; returns whether all of it reached the file.
bool write(const std::string& path, const std::vector<std::string>& words) {
    std::ofstream out(path);
    corpus::writeText(out, words);
    out.close();
    return !out.fail();
}

[[noreturn]] void usage(const std::string& problem) {
    std::cerr << "makecorpus: " << problem << "\n"
              << "Usage: makecorpus DIR [--docs N] [--words W] [--vocabulary V] [--seed S]"
              << std::endl;
    std::exit(1);
}

long number(const char* text, const char* name, long low, long high) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || value < low || value > high)
        usage(std::string(name) + " takes a whole number from " + std::to_string(low) + " to " +
              std::to_string(high));
    return value;
}

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument.rfind("--", 0) == 0) {
            if (i + 1 >= argc) usage(argument + " needs a value");
            const char* value = argv[++i];
            if (argument == "--docs")
                options.shape.docs = static_cast<int>(number(value, "--docs", 1, 10000));
            else if (argument == "--words")
                options.shape.words = static_cast<int>(number(value, "--words", 1, 10000000));
            else if (argument == "--vocabulary")
                options.shape.vocabulary =
                    static_cast<int>(number(value, "--vocabulary", 1, 1000000));
            else if (argument == "--seed")
                options.shape.seed = static_cast<uint64_t>(number(value, "--seed", 0, 2147483647));
            else
                usage("unknown option " + argument);
        } else if (options.dir.empty()) {
            options.dir = argument;
        } else {
            usage("only one folder, please");
        }
    }
    if (options.dir.empty()) usage("name the folder to write");
    return options;
}

// Makes and writes the documents one at a time, each written before the next is made, then the
// list of them. Returns whether every file was written; says what failed when one was not.
// `making` names the file being made, for a message when memory runs out.
bool writeCorpus(const Options& options, std::string& making) {
    corpus::Generator generator(options.shape);
    std::vector<std::string> names;
    while (generator.more()) {
        char name[32];
        std::snprintf(name, sizeof name, "doc%02zu.txt", names.size() + 1);
        making = options.dir + "/" + name;
        if (!write(making, generator.next())) {
            std::cerr << "makecorpus: cannot write " << making << std::endl;
            return false;
        }
        names.push_back(making);
    }
    making = options.dir + "/files.txt";
    std::ofstream list(making);
    for (const std::string& name : names) list << name << '\n';
    list.close();
    if (list.fail()) {
        std::cerr << "makecorpus: cannot write " << making << std::endl;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    if (mkdir(options.dir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::cerr << "makecorpus: cannot make " << options.dir << ": " << std::strerror(errno)
                  << std::endl;
        return 1;
    }
    std::string making = "the vocabulary";
    try {
        if (!writeCorpus(options, making)) return 1;
    } catch (const std::bad_alloc&) {
        // What was made is freed by now; the files written so far stay, the list is not written.
        std::cerr << "makecorpus: memory ran out while making " << making << std::endl;
        return 1;
    }
    // The line that tells the corpus is there is part of the result: a line that cannot be
    // written is a failure too.
    std::cout << "makecorpus: " << options.shape.docs << " documents in " << options.dir
              << ", listed in " << options.dir << "/files.txt" << std::endl;
    if (!std::cout) {
        std::cerr << "makecorpus: could not write the report" << std::endl;
        return 1;
    }
    return 0;
}
