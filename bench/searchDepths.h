#ifndef SEARCHDEPTHS_H
#define SEARCHDEPTHS_H

// How deep the searches of the compare phase go, per kind of splay-based map. The cost of a search
// is the number of keys it compares on its way down; for this library's splay-based maps, which
// lift a found key by one single rotation per level, a search that finds its key at depth d also
// makes d rotations. twinscan's own loading and comparing calls run on maps whose keys count
// their comparisons (seen as text maps through CountingView), so the same workload runs on the
// same shapes as in the timed benchmark.

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "countingView.h"
#include "mapAdapters.h"
#include "twinscan.h"

// twinscan's loading calls and compare phase, on maps with counting keys; the tally covers the
// contains calls of the compare phase.
inline SearchTally searchDepthsOf(const std::vector<std::string>& texts, int phraseSize,
                                  const std::function<CountingView::Inner*()>& make) {
    SearchTally tally;
    List<Document>* docs = new CircularArrayList<Document>();
    for (size_t d = 0; d < texts.size(); ++d) {
        std::istringstream text(texts[d]);
        PhraseMap* map = new CountingView(make(), nullptr, &tally);
        docs->insertAtTail(Document("doc" + std::to_string(d), map));
        countPhrases(text, map, phraseSize);
    }
    tally = SearchTally();
    bestCompare(docs);
    cleanUp(docs);
    delete docs;
    return tally;
}

inline void printSearchDepths(const std::vector<std::string>& texts, int phraseSize) {
    struct Row {
        const char* name;
        std::function<CountingView::Inner*()> make;
    };
    std::vector<Row> rows = {
        {"SplayTree", [] { return new SplayTree<CountedText, int>(); }},
        {"SPLAVL(1,40)", [] { return new SPLAVL<CountedText, int>(1, 40); }},
        {"SPLAVL(251,40)", [] { return new SPLAVL<CountedText, int>(251, 40); }},
        {"AVLTree", [] { return new AVLTree<CountedText, int>(); }},
#ifdef TWINSCAN_HAVE_BOOST
        {"boost::splay_set", [] { return new BoostSplaySetOf<CountedText>(); }},
#endif
    };
    std::printf("\nCompare phase of the sample corpus: how deep the searches go\n");
    std::printf("%-18s %12s %12s %22s\n", "kind", "searches", "found", "comparisons per search");
    for (const Row& row : rows) {
        SearchTally d = searchDepthsOf(texts, phraseSize, row.make);
        std::printf("%-18s %12ld %12ld %22.1f\n", row.name, d.searches, d.found,
                    static_cast<double>(d.comparisons) / static_cast<double>(d.searches));
    }
    std::printf(
        "(A splay-based map of this library also makes one rotation per level above a key it "
        "finds.)\n");
}

#endif
