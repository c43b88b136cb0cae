# Fails unless makecorpus writes, byte for byte, the files whose SHA-256 sums SUMS holds (in the
# format of sha256sum, paths relative to WORK), and no others. The sample corpus, the tests and the
# benchmark figures all rest on the same arguments giving the same files, whatever changes inside
# the generator. Two corpora: a small one with the default vocabulary, and one with a vocabulary
# ten times larger.
# Usage: cmake -DMAKECORPUS=<program> -DSUMS=<file> -DWORK=<folder> -P makecorpusOutput.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(corpus "small --docs 3 --words 200 --seed 1"
               "wide --docs 2 --words 300 --vocabulary 50000 --seed 7")
  separate_arguments(arguments UNIX_COMMAND "${corpus}")
  execute_process(COMMAND ${MAKECORPUS} ${arguments} WORKING_DIRECTORY ${WORK}
                  RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "makecorpus ${corpus} ended with ${status}")
  endif()
endforeach()

file(STRINGS ${SUMS} lines)
set(expected)
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^([0-9a-f]+)  (.+)$")
    message(FATAL_ERROR "${SUMS}: not a line of sha256sum: ${line}")
  endif()
  set(sum ${CMAKE_MATCH_1})
  set(path ${CMAKE_MATCH_2})
  list(APPEND expected ${path})
  if(NOT EXISTS ${WORK}/${path})
    message(SEND_ERROR "makecorpus did not write ${path}")
    continue()
  endif()
  file(SHA256 ${WORK}/${path} written)
  if(NOT written STREQUAL sum)
    message(SEND_ERROR "makecorpus wrote ${path} differently: its sum is ${written}")
  endif()
endforeach()

file(GLOB_RECURSE written RELATIVE ${WORK} ${WORK}/*)
list(SORT written)
list(SORT expected)
if(NOT written STREQUAL expected)
  message(FATAL_ERROR "makecorpus wrote ${written}; expected ${expected}")
endif()
