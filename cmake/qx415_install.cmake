# What `cmake --install` puts into the prefix: the libraries and headers,
# the CMake package, the pkg-config files, the programs, the manual pages
# and the bash completion. Each belongs to one component, which the Debian
# packages follow (cmake/qx415_packages.cmake):
#   runtime      the shared libraries
#   development  headers, static libraries, the shared ones' namelinks,
#                the CMake package, pkg-config files, the library's manual
#   programs     qx415, qx415-headless, their manual pages and completion
include(CMakePackageConfigHelpers)

get_target_property(QX415_LIBRARY_TYPE qx415_core TYPE)
if(QX415_LIBRARY_TYPE STREQUAL "STATIC_LIBRARY")
  set(QX415_STATIC ON)
  set(QX415_TARGETS_KIND static)
else()
  set(QX415_STATIC OFF)
  set(QX415_TARGETS_KIND shared)
endif()

# The internal static layers that the front ends are built with come along
# for static links only; shared front ends carry them inside.
set(qx415_installed_targets qx415_core qx415_headless qx415_terminal qx415_all)
if(QX415_STATIC)
  list(APPEND qx415_installed_targets qx415_vt qx415_cli)
endif()
install(TARGETS ${qx415_installed_targets} EXPORT qx415Targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qx415 DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development)
install(FILES ${PROJECT_BINARY_DIR}/include/qx415/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qx415
  COMPONENT development)
if(TARGET qx415_terminal_program)
  install(TARGETS qx415_headless_program qx415_terminal_program RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT programs)
  install(FILES man/qx415.1 man/qx415-headless.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT programs)
  # One completion script serves both programs; bash-completion looks for
  # it under the name of the command being completed.
  foreach(program qx415 qx415-headless)
    install(FILES completions/qx415.bash RENAME ${program}
      DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT programs)
  endforeach()
endif()

# find_package(qx415) gives qx415::core, qx415::headless, qx415::terminal
# and qx415::qx415. A static and a shared build may be installed into one
# prefix (the Debian package holds both): each has a targets file of its
# own, and qx415Config.cmake chooses.
set(QX415_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qx415)
install(EXPORT qx415Targets NAMESPACE qx415:: DESTINATION ${QX415_CMAKE_DIR}
  FILE qx415-${QX415_TARGETS_KIND}-targets.cmake COMPONENT development)
configure_package_config_file(cmake/qx415Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/qx415Config.cmake
  INSTALL_DESTINATION ${QX415_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/qx415ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qx415Config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/qx415ConfigVersion.cmake
  cmake/qx415_ncursesw.cmake
  DESTINATION ${QX415_CMAKE_DIR} COMPONENT development)

# pkg-config: qx415 (everything) and qx415-core. Static libraries need
# their dependencies' libraries on the link line, shared ones only behind
# --static; either way a consumer never gets their compile flags, nor the
# system's own library folders. The files are written at install time so
# that they name the prefix actually installed into.
include(cmake/qx415_link_flags.cmake)
if(QX415_NCURSESW_FOUND)
  qx415_link_flags(QX415_NCURSESW_LIBS ${QX415_NCURSESW_LDFLAGS})
else()
  qx415_link_flags(QX415_NCURSESW_LIBS ${CURSES_LIBRARIES})
endif()
set(QX415_DEPENDENCY_LIBS "${QX415_NCURSESW_LIBS} -lz -lgif")
# The internal layers the front ends are built with, for static links.
set(QX415_INTERNAL_LIBS "-lqx415_cli -lqx415_vt -lqx415_core")
foreach(package qx415 qx415-core)
  if(package STREQUAL "qx415")
    set(QX415_PC_DESCRIPTION "Text-mode window toolkit on an emulated PC, with its terminal and headless front ends")
    set(QX415_PC_OWN_LIBS "-lqx415_terminal -lqx415_headless -lqx415_core")
    set(QX415_PC_STATIC_LIBS "${QX415_INTERNAL_LIBS} ${QX415_DEPENDENCY_LIBS}")
  else()
    set(QX415_PC_DESCRIPTION "Text-mode window toolkit on an emulated PC: the toolkit and the machine alone")
    set(QX415_PC_OWN_LIBS "-lqx415_core")
    set(QX415_PC_STATIC_LIBS "")
  endif()
  if(QX415_STATIC)
    string(STRIP "${QX415_PC_OWN_LIBS} ${QX415_PC_STATIC_LIBS}" QX415_PC_LIBS)
    set(QX415_PC_LIBS_PRIVATE "")
  else()
    set(QX415_PC_LIBS "${QX415_PC_OWN_LIBS}")
    set(QX415_PC_LIBS_PRIVATE "${QX415_PC_STATIC_LIBS}")
  endif()
  install(CODE "
    set(QX415_PC_TEMPLATE \"${CMAKE_CURRENT_SOURCE_DIR}/cmake/qx415.pc.in\")
    set(QX415_PC_FILE \"${CMAKE_CURRENT_BINARY_DIR}/pkgconfig/${package}.pc\")
    set(QX415_PC_NAME \"${package}\")
    set(QX415_PC_DESCRIPTION \"${QX415_PC_DESCRIPTION}\")
    set(QX415_PC_LIBDIR \"${CMAKE_INSTALL_LIBDIR}\")
    set(QX415_PC_INCLUDEDIR \"${CMAKE_INSTALL_INCLUDEDIR}\")
    set(QX415_PC_VERSION \"${PROJECT_VERSION}\")
    set(QX415_PC_LIBS \"${QX415_PC_LIBS}\")
    set(QX415_PC_LIBS_PRIVATE \"${QX415_PC_LIBS_PRIVATE}\")
    include(\"${CMAKE_CURRENT_SOURCE_DIR}/cmake/qx415_pkgconfig.cmake\")
  " COMPONENT development)
endforeach()

