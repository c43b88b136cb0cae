#ifndef STUDYSPLAYSWEEP_H
#define STUDYSPLAYSWEEP_H

// The reduced-splaying rules of the literature swept over their parameters, against full splaying
// (bottom-up and top-down) and the AVL tree, on vocabulary accumulation: every word of a text
// counted with twinscan's countPhrases, and with one search per word, over texts of 10^4 to 10^7
// words. No text installed here has 10^6 words, so the text is generated: words drawn from a
// generated vocabulary with Zipf weights (rank r with weight 1 / r^1.1, as
// support/corpusGenerator.h draws them), in sentences, the same on every machine. Every map's count
// is checked against std::map's.

#include <string>

#include "studyOptions.h"
#include "studyTables.h"

// The build name of the sweep's lines in rounds.tsv and counts.tsv, and its family number there.
constexpr const char* splaySweepBuild = "splay-sweep";
constexpr int splaySweepFamily = 15;
constexpr const char* splaySweepWorkload = "words of a generated Zipf text";
constexpr const char* splaySweepUpsertWorkload = "words of a generated Zipf text, one search each";

// Times every rule of the sweep at every size up to `largest` (quick: 10^5), counting the text
// twinscan's way and with one search per word (only those --workloads names, if it names any),
// `options.rounds` rounds in a new random order each, into `rounds`; in the counting build, counts
// each rule's comparisons, rotations and link writes per word and its height instead, into `counts`
// (build splay-sweep), and times nothing. Ends the program with status 1 when a map counts
// otherwise than std::map.
void runSplaySweep(const Options& options, table::OutputFile& rounds, table::OutputFile& counts);

#endif
