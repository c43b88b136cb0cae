// twinscan: times the three ordered maps on a document-comparison workload.
//
//   twinscan file-list phrase-size useAVL
//
// Each run loads every document of the file list into a phrase-count map of its own, compares
// every document with every other, and reports the processor time of loading, of comparing and
// of both. useAVL 0 runs the hybrid map six times, with measuring intervals 1, 51, ..., 251 and
// ratio limit 40; 1 runs the splay tree once; any other value runs the AVL tree once. Each run of
// the six reads the regular files again; an input that is no regular file is read once.

#include <ctime>
#include <iostream>
#include <new>
#include <string>

#include "twinscan.h"

namespace {

float secondsOf(std::clock_t ticks) {
    return static_cast<float>(ticks) / static_cast<float>(CLOCKS_PER_SEC);
}

// Whether standard output has taken every line so far; says so when it has not. A report that
// cannot be written (a full disk, a closed standard output) is no success, and the runs still to
// come would be wasted on it.
bool reportWritten() {
    if (std::cout) return true;
    std::cerr << "twinscan: could not write the report" << std::endl;
    return false;
}

// One run from nothing: load, compare, report, free. `label` starts the result line. The run's
// documents are freed however it ends; when memory runs out, no result line is written. The runs
// of a series share `inputs`, what was read of the inputs that can be read only once.
bool timedRun(const std::string& label, const std::string& flist, int useAVL, int maxR, int maxC,
              int phraseSize, SeriesInputs* inputs) {
    std::clock_t t1 = std::clock();
    OwnedDocuments<PhraseMap> docList(loadDocs(flist, useAVL, maxR, maxC, phraseSize, inputs));
    std::clock_t t2 = std::clock();
    bestCompare(docList.get());
    std::clock_t t3 = std::clock();
    std::cout << label << secondsOf(t3 - t1) << " " << secondsOf(t2 - t1) << " "
              << secondsOf(t3 - t2) << " " << std::endl;
    return reportWritten();
}

// The report: its header lines, then one run, or for the hybrid map the series of six. Stops at
// the first line that cannot be written. Every run of the series meets the same inputs: a pipe,
// a FIFO or a device is read by the first run that uses it, and what it gave serves the others.
bool report(const std::string& flist, int phraseSize, int useAVL) {
    if (useAVL == 0) {
        int maxR = 40;
        std::cout << "For maxR = " << maxR << std::endl;
        std::cout << "Order is: " << std::endl;
        std::cout << "maxC Total-time Load-time - Compare-time" << std::endl;
        if (!reportWritten()) return false;
        SeriesInputs inputs;
        for (int maxC = 1; maxC < 300; maxC += 50)
            if (!timedRun(std::to_string(maxC) + " ", flist, useAVL, maxR, maxC, phraseSize,
                          &inputs))
                return false;
        return true;
    }
    std::cout << "Option: " << useAVL << std::endl;
    std::cout << "Order is: " << std::endl;
    std::cout << "Total-time Load-time - Compare-time" << std::endl;
    return reportWritten() && timedRun("", flist, useAVL, 0, 0, phraseSize, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "Incorrect number of arguments" << std::endl;
        std::cerr << "Usage: twinscan file-list phrase-size useAVL" << std::endl;
        return 1;
    }
    std::string flist = argv[1];
    int phraseSize = convertArgument(argv[2]);
    int useAVL = convertArgument(argv[3]);
    if (phraseSize <= 0) {
        std::cerr << "Incorrect number for phrase-size" << std::endl;
        std::cerr << "Phrase size must be greater than 0" << std::endl;
        return 1;
    }
    // Memory that runs out ends the whole report, with the runs that finished still in it: a
    // later run of the series would meet the same documents and run out again.
    try {
        return report(flist, phraseSize, useAVL) ? 0 : 1;
    } catch (const OutOfMemory& e) {
        std::cerr << "twinscan: " << e.what() << std::endl;
    } catch (const std::bad_alloc&) {
        std::cerr << "twinscan: memory ran out" << std::endl;
    }
    return 1;
}
