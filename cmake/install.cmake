# What `cmake --install` puts under the prefix:
#   include/twinscan/...             every header, in the source tree's layout (splaying/, library/, detail/),
#                                    and the splaying maps' earlier names at the top
#   share/cmake/twinscan/            the package for find_package(twinscan CONFIG), target twinscan::maps
#   share/pkgconfig/twinscan.pc      the same for pkg-config
#   share/doc/twinscan/LICENSE       the licence that goes with the headers
#   (TWINSCAN_INSTALL)
#   bin/                             twinscan, makecorpus, mixprobe and rotprobe, when built
#   (TWINSCAN_INSTALL_PROGRAMS)
#   share/doc/twinscan/              README.md, with its charts in docs/ (TWINSCAN_INSTALL_DOCS)
# The library is headers only, so its package files are the same on every architecture.
#
# The library's rules are always made, in the component twinscan: with TWINSCAN_INSTALL off
# (the default inside another project) they are left out of a full installation, and the export
# set still exists, so that the other project may install and export its own targets that link
# twinscan::maps; `cmake --install <build> --component twinscan` installs the library then.
include(CMakePackageConfigHelpers)

set(library_install COMPONENT twinscan)
if(NOT TWINSCAN_INSTALL)
  list(APPEND library_install EXCLUDE_FROM_ALL)
endif()
set(package_dir ${CMAKE_INSTALL_DATADIR}/cmake/twinscan)
# Not CMAKE_INSTALL_DOCDIR: a project that includes this one may have fixed that to its own name.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/twinscan)

install(TARGETS twinscan_maps EXPORT twinscanTargets ${library_install})
foreach(header IN LISTS library_headers)
  file(RELATIVE_PATH path ${PROJECT_SOURCE_DIR} ${header})
  get_filename_component(folder ${path} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/twinscan/${folder} ${library_install})
endforeach()
install(FILES ${former_name_headers} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/twinscan ${library_install})
install(EXPORT twinscanTargets NAMESPACE twinscan:: DESTINATION ${package_dir} ${library_install})
# The same targets for the build tree, for a project that exports its own from there.
export(EXPORT twinscanTargets NAMESPACE twinscan:: FILE ${PROJECT_BINARY_DIR}/twinscanTargets.cmake)

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/twinscanConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/twinscanConfig.cmake
                              INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/twinscanConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/twinscanConfig.cmake ${PROJECT_BINARY_DIR}/twinscanConfigVersion.cmake
        DESTINATION ${package_dir} ${library_install})

# The .pc file finds its prefix from where it lies, so an installation can be moved as a whole.
set(pkgconfig_dir ${CMAKE_INSTALL_DATADIR}/pkgconfig)
file(RELATIVE_PATH pkgconfig_to_prefix /prefix/${pkgconfig_dir} /prefix)
string(REGEX REPLACE "/$" "" pkgconfig_to_prefix "${pkgconfig_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/twinscan.pc.in ${PROJECT_BINARY_DIR}/twinscan.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/twinscan.pc DESTINATION ${pkgconfig_dir} ${library_install})

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${doc_dir} ${library_install})

if(TWINSCAN_INSTALL_DOCS)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${doc_dir} COMPONENT twinscan_docs)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${doc_dir}/docs
          COMPONENT twinscan_docs)
endif()

if(TWINSCAN_INSTALL_PROGRAMS AND programs)
  install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT twinscan_programs)
endif()
