#ifndef STUDYRUNNER_H
#define STUDYRUNNER_H

// The study's runner: every cell of the families asked for, checked call by call against
// std::map and timed, into the tables rounds.tsv and counts.tsv of the output directory (and the
// hybrid's sweep and the memory table).

#include <set>
#include <string>
#include <vector>

#include "studyMerge.h"
#include "studyOptions.h"

// Runs the study as `options` ask; the program's status.
int runStudy(const Options& options);

// The kinds this build runs, by name; and what the merge needs to know of the study's maps.
std::vector<std::string> kindNames();
StudyMaps studyMaps();

// The families as a table (see table::Families) on standard output, for scripts/study.
void listFamilies();

#endif
