# Fails unless README.md shows each of FILES (paths from the repository root) verbatim: a line
# "`path`:", an empty line, then a fenced block holding exactly the file's text.
# Usage: cmake -DROOT=<repository> -DFILES=<path>[;<path>...] -P readmeShowsFiles.cmake
cmake_minimum_required(VERSION 3.25)

file(READ ${ROOT}/README.md readme)
foreach(path IN LISTS FILES)
  file(READ ${ROOT}/${path} expected)
  set(heading "`${path}`:\n\n```")
  string(FIND "${readme}" "${heading}" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "README.md does not show ${path}: no line \"`${path}`:\" before a fenced block")
  endif()
  # The block starts after the rest of the fence line (its language) and ends at the next fence.
  string(LENGTH "${heading}" length)
  math(EXPR start "${start} + ${length}")
  string(SUBSTRING "${readme}" ${start} -1 rest)
  string(FIND "${rest}" "\n" fenceEnd)
  math(EXPR fenceEnd "${fenceEnd} + 1")
  string(SUBSTRING "${rest}" ${fenceEnd} -1 rest)
  string(FIND "${rest}" "```" blockEnd)
  string(SUBSTRING "${rest}" 0 ${blockEnd} shown)
  if(NOT "${shown}" STREQUAL "${expected}")
    message(FATAL_ERROR "README.md shows ${path} differently from the file: copy the file into it")
  endif()
endforeach()
