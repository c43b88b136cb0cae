# What `cmake --install` puts under the prefix:
#   include/twinscan/...             every header, in the source tree's layout (library/ kept)
#   share/cmake/twinscan/            the package for find_package(twinscan CONFIG), target twinscan::maps
#   share/pkgconfig/twinscan.pc      the same for pkg-config
#   share/doc/twinscan/              README.md (with its charts) and LICENSE
#   bin/                             twinscan, makecorpus, mixprobe and rotprobe, when built
# The library is headers only, so its package files are the same on every architecture.
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_DATADIR}/cmake/twinscan)

install(TARGETS twinscan_maps EXPORT twinscanTargets
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/twinscan)
install(EXPORT twinscanTargets NAMESPACE twinscan:: DESTINATION ${package_dir})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/twinscanConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/twinscanConfig.cmake
                              INSTALL_DESTINATION ${package_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/twinscanConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/twinscanConfig.cmake ${PROJECT_BINARY_DIR}/twinscanConfigVersion.cmake
        DESTINATION ${package_dir})

# The .pc file finds its prefix from where it lies, so an installation can be moved as a whole.
set(pkgconfig_dir ${CMAKE_INSTALL_DATADIR}/pkgconfig)
file(RELATIVE_PATH pkgconfig_to_prefix /prefix/${pkgconfig_dir} /prefix)
string(REGEX REPLACE "/$" "" pkgconfig_to_prefix "${pkgconfig_to_prefix}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/twinscan.pc.in ${PROJECT_BINARY_DIR}/twinscan.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/twinscan.pc DESTINATION ${pkgconfig_dir})

install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/docs)

if(programs)
  install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
