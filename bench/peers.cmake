# The peers that the benchmark and the study compare this library's maps with, where installed:
# Boost.Intrusive's trees, Boost.Container's maps over its AVL and splay trees, and Abseil's B-tree.
find_package(Boost 1.70 QUIET)
find_package(absl CONFIG QUIET)

function(twinscan_link_peers target)
  target_link_libraries(${target} PRIVATE maps)
  if(Boost_FOUND)
    target_compile_definitions(${target} PRIVATE TWINSCAN_HAVE_BOOST)
    target_link_libraries(${target} PRIVATE Boost::headers)
  endif()
  if(absl_FOUND)
    target_compile_definitions(${target} PRIVATE TWINSCAN_HAVE_ABSL)
    target_link_libraries(${target} PRIVATE absl::btree)
  endif()
endfunction()
