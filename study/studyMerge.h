#ifndef STUDYMERGE_H
#define STUDYMERGE_H

// treelab --merge OUT DIR ...: the tables of several finished runs (processes and builds) made
// into the study's results, with medians and bootstrap intervals.

#include <set>
#include <string>
#include <vector>

// The maps of the study that the merge tells apart: those of this library, which have the
// engine's counters, and the peer that every ablation factor is measured against.
struct StudyMaps {
    std::set<std::string> library;
    std::string referencePeer;
};

// Reads every DIR/rounds.tsv and DIR/counts.tsv (the full build's counts are taken from the
// first DIR that has them) and OUT/instructions.tsv when present; writes OUT/ratios.tsv,
// OUT/ablation.tsv and OUT/tables.md. A DIR whose run did not finish, or a table that is not whole,
// is refused (status 1).
int mergeResults(const std::string& out, const std::vector<std::string>& dirs,
                 const StudyMaps& maps);

#endif
