#ifndef STUDYINSTRUCTIONS_H
#define STUDYINSTRUCTIONS_H

// The timed phases that callgrind counts (see scripts/study's third step).

#include <string>

// treelab --instructions FAMILY WORKLOAD N KIND [TRACES]: one kind's timed phase of one cell.
int runInstructions(int family, const std::string& workload, long n, const std::string& kind,
                    const std::string& traces);
// treelab --instruction-cells LIST [TRACES]: many, each family's cells made once.
int runInstructionCells(const std::string& list, const std::string& traces);

#endif
