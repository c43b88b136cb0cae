// twinscan: times the three ordered maps on a document-comparison workload.
//
//   twinscan file-list phrase-size useAVL
//
// Each run loads every document of the file list into a phrase-count map of its own, compares
// every document with every other, and reports the processor time of loading, of comparing and
// of both. useAVL 0 runs the hybrid map six times, with measuring intervals 1, 51, ..., 251 and
// ratio limit 40; 1 runs the splay tree once; any other value runs the AVL tree once.

#include <ctime>
#include <iostream>
#include <string>

#include "twinscan.h"

namespace {

float secondsOf(std::clock_t ticks) {
    return static_cast<float>(ticks) / static_cast<float>(CLOCKS_PER_SEC);
}

// One run from nothing: load, compare, report, free. `label` starts the result line.
void timedRun(const std::string& label, const std::string& flist, int useAVL, int maxR, int maxC,
              int phraseSize) {
    std::clock_t t1 = std::clock();
    List<Document>* docList = loadDocs(flist, useAVL, maxR, maxC, phraseSize);
    std::clock_t t2 = std::clock();
    bestCompare(docList);
    std::clock_t t3 = std::clock();
    std::cout << label << secondsOf(t3 - t1) << " " << secondsOf(t2 - t1) << " "
              << secondsOf(t3 - t2) << " " << std::endl;
    cleanUp(docList);
    delete docList;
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
    if (useAVL == 0) {
        int maxR = 40;
        std::cout << "For maxR = " << maxR << std::endl;
        std::cout << "Order is: " << std::endl;
        std::cout << "maxC Total-time Load-time - Compare-time" << std::endl;
        for (int maxC = 1; maxC < 300; maxC += 50)
            timedRun(std::to_string(maxC) + " ", flist, useAVL, maxR, maxC, phraseSize);
    } else {
        std::cout << "Option: " << useAVL << std::endl;
        std::cout << "Order is: " << std::endl;
        std::cout << "Total-time Load-time - Compare-time" << std::endl;
        timedRun("", flist, useAVL, 0, 0, phraseSize);
    }
    // A report that could not be written (a full disk, a closed pipe) is no success.
    if (!std::cout) {
        std::cerr << "twinscan: could not write the report" << std::endl;
        return 1;
    }
    return 0;
}
