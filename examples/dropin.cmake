# The word count written for std::map and std::set (dropin.cpp), as it is and switched by one
# alias to each rule of the library: every build prints the same.
set(rules avl move_to_root splavl bottom_up_splay top_down_splay semi_splay intermittent_splay
    conditional_splay randomized_splay)
add_executable(dropin-std dropin.cpp)
target_link_libraries(dropin-std PRIVATE twinscan::maps)
foreach(rule IN LISTS rules)
  add_executable(dropin-${rule} dropin.cpp)
  target_compile_definitions(dropin-${rule} PRIVATE WORD_MAP=twinscan::${rule}_map
                             WORD_SET=twinscan::${rule}_set)
  target_link_libraries(dropin-${rule} PRIVATE twinscan::maps)
endforeach()
