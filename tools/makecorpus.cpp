// makecorpus: writes a deterministic sample corpus for twinscan, made from nothing but a seed.
//
//   makecorpus DIR [--docs N] [--words W] [--vocabulary V] [--seed S]
//
// Writes DIR/doc01.txt, DIR/doc02.txt, ... and the file list DIR/files.txt, which names them as
// DIR/docNN.txt, so twinscan finds them from the working directory makecorpus ran in.
//
// What the text is like, and why the same arguments give the same files: corpusGenerator.h.

#include <sys/stat.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "corpusGenerator.h"

namespace {

struct Options {
    std::string dir;
    corpus::Shape shape;
};

bool write(const std::string& path, const std::vector<std::string>& words) {
    std::ofstream out(path);
    out << corpus::asText(words);
    return static_cast<bool>(out.flush());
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

}  // namespace

int main(int argc, char** argv) {
    Options options = parse(argc, argv);
    if (mkdir(options.dir.c_str(), 0777) != 0 && errno != EEXIST) {
        std::cerr << "makecorpus: cannot make " << options.dir << ": " << std::strerror(errno)
                  << std::endl;
        return 1;
    }
    std::vector<std::vector<std::string>> docs = corpus::generate(options.shape);
    std::vector<std::string> names;
    for (size_t d = 0; d < docs.size(); ++d) {
        char name[32];
        std::snprintf(name, sizeof name, "doc%02zu.txt", d + 1);
        std::string path = options.dir + "/" + name;
        if (!write(path, docs[d])) {
            std::cerr << "makecorpus: cannot write " << path << std::endl;
            return 1;
        }
        names.push_back(path);
    }
    std::ofstream list(options.dir + "/files.txt");
    for (const std::string& name : names) list << name << '\n';
    if (!list.flush()) {
        std::cerr << "makecorpus: cannot write " << options.dir << "/files.txt" << std::endl;
        return 1;
    }
    std::cout << "makecorpus: " << options.shape.docs << " documents in " << options.dir
              << ", listed in " << options.dir << "/files.txt" << std::endl;
    return 0;
}
