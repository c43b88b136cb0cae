# Checks paired_ratios against figures worked out by hand from the fixtures in this folder, and its
# refusal of malformed input. Run by CTest: cmake -DTOOL=... -DFIXTURES=... -DWORK=... -P check.cmake
set(failures 0)

# Runs the tool on FILE and checks its exit status and that every regular expression of MATCHES
# matches its output (stdout and stderr together); ABSENT lists expressions that must not match.
function(check_run label file status)
  cmake_parse_arguments(ARG "" "" "MATCHES;ABSENT" ${ARGN})
  execute_process(COMMAND ${TOOL} ${file} RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}${err}")
  set(ok TRUE)
  if(NOT got EQUAL status)
    message("${label}: exit status ${got}, expected ${status}")
    set(ok FALSE)
  endif()
  foreach(expression IN LISTS ARG_MATCHES)
    if(NOT all MATCHES "${expression}")
      message("${label}: no line matches '${expression}'")
      set(ok FALSE)
    endif()
  endforeach()
  foreach(expression IN LISTS ARG_ABSENT)
    if(all MATCHES "${expression}")
      message("${label}: unexpected '${expression}'")
      set(ok FALSE)
    endif()
  endforeach()
  if(NOT ok)
    message("${label}: the output was:\n${all}")
    math(EXPR failures "${failures} + 1")
    set(failures ${failures} PARENT_SCOPE)
  endif()
endfunction()

# Ten pairs. load/sample/AVLTree: old 10 in every pair, new 10.6 9.0 13.0 10.2 9.5 11.0 10.4 12.0
# 10.8 10.0, so the ratios in order are 0.90 0.95 1.00 1.02 1.04 1.06 1.08 1.10 1.20 1.30: median
# (1.04 + 1.06) / 2 = 1.05. With ten pairs P(B <= 1) = 11/1024 and P(B <= 2) = 56/1024, so k = 2:
# the 2nd smallest and 2nd largest, [0.95, 1.20], coverage 1 - 22/1024 = 97.9%. Against std::map
# (20 old, 25 new): old 10/20 = 0.50, new median 10.5/25 = 0.42; std::map itself 25/20 = 1.25.
# compare/sample/AVLTree: old 4, new 2 in pairs 1 to 5 and 6 after: five ratios 0.5, five 1.5,
# median 1.00, interval [0.50, 1.50]; no std::map in that phase, so its std::map columns are "-".
# Phases keep their order of first appearance: load before compare.
check_run("ten pairs" ${FIXTURES}/tenPairs.tsv 0
  MATCHES
    "load +sample +AVLTree +1\\.05x +\\[0\\.95, 1\\.20\\] +10 +0\\.50x +0\\.42x"
    "load +sample +std::map +1\\.25x +\\[1\\.25, 1\\.25\\] +10 +1\\.00x +1\\.00x"
    "compare +sample +AVLTree +1\\.00x +\\[0\\.50, 1\\.50\\] +10 +- +-\n"
    "load +sample[^\n]*\nload +sample[^\n]*\ncompare"
    "coverage 97\\.9%\\."
  ABSENT "missing" "Fewer than six")

# Six and five pairs, and a benchmark in one build only. compare/licences/SplayTree: old 10, new 11
# 9 10 13 8 10.6: ratios in order 0.80 0.90 1.00 1.06 1.10 1.30, median 1.03; with six pairs
# P(B <= 0) = 1/64 and P(B <= 1) = 7/64, so k = 1: [0.80, 1.30], coverage 1 - 2/64 = 96.9%.
# load/licences/AVLTree: old 10, new 12 8 10 9 11: median 1.00, [0.80, 1.20]; five pairs cannot
# reach 95%: coverage 1 - 2/32 = 93.8%. OldKind and NewKind ran in one build only: exit status 3.
check_run("few pairs and missing kinds" ${FIXTURES}/fewPairsAndMissing.tsv 3
  MATCHES
    "compare +licences +SplayTree +1\\.03x +\\[0\\.80, 1\\.30\\] +6 +- +-"
    "load +licences +AVLTree +1\\.00x +\\[0\\.80, 1\\.20\\] +5 +- +-"
    "coverage 93\\.8% to 96\\.9%"
    "Fewer than six pairs"
    "missing in the new build: load/licences/OldKind"
    "missing in the old build: compare/licences/NewKind"
  ABSENT "Kind +[0-9]")

# Malformed input: a clear message and exit status 2, never a table.
set(bad_cases
  "three fields|old\t1\tload/sample/AVLTree\n|separated by tabs"
  "unknown build|mid\t1\tload/sample/AVLTree\t1.0\n|the build must be old or new"
  "name without phase|old\t1\tAVLTree\t1.0\n|the name must be phase/corpus/kind"
  "time not a number|old\t1\tload/sample/AVLTree\tfast\n|the time a positive number"
  "time zero|old\t1\tload/sample/AVLTree\t0\n|the time a positive number"
  "pair zero|old\t0\tload/sample/AVLTree\t1.0\n|positive whole number"
  "same pair twice|old\t1\tload/s/A\t1.0\nold\t1\tload/s/A\t2.0\n|bad.tsv:2: a second time"
  "empty|\n|no measurements")
foreach(case IN LISTS bad_cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 label)
  list(GET fields 1 content)
  list(GET fields 2 message)
  file(WRITE ${WORK}/bad.tsv "${content}")
  check_run("${label}" ${WORK}/bad.tsv 2 MATCHES "${message}" ABSENT "phase +corpus")
endforeach()
check_run("no such file" ${WORK}/no-such-file.tsv 2 MATCHES "cannot read")

if(failures GREATER 0)
  message(FATAL_ERROR "paired_ratios: ${failures} check(s) failed")
endif()
