# What `cmake --install` puts into the prefix: the libraries and headers,
# the CMake package, the pkg-config files, the programs, the manual pages
# and the bash completion. Each belongs to one component, which the Debian
# packages follow (cmake/qx415_packages.cmake):
#   runtime      the shared libraries
#   development  headers, static libraries, the shared ones' namelinks,
#                the CMake package, pkg-config files, the library's manual
#   programs     qx415, qx415-headless, their manual pages and completion
include(CMakePackageConfigHelpers)

# qx415_install_man(pages... SECTION n COMPONENT c): manual pages, gzipped
# for the Debian packages.
function(qx415_install_man)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "SECTION;COMPONENT" "")
  set(pages)
  file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/deb)
  foreach(page IN LISTS arg_UNPARSED_ARGUMENTS)
    if(QX415_DEB_FILES)
      get_filename_component(name ${page} NAME)
      file(ARCHIVE_CREATE OUTPUT ${PROJECT_BINARY_DIR}/deb/${name}.gz PATHS ${PROJECT_SOURCE_DIR}/${page}
        FORMAT raw COMPRESSION GZip COMPRESSION_LEVEL 9)
      list(APPEND pages ${PROJECT_BINARY_DIR}/deb/${name}.gz)
    else()
      list(APPEND pages ${page})
    endif()
  endforeach()
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${arg_SECTION} COMPONENT ${arg_COMPONENT})
endfunction()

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
set(qx415_installed_targets qx415_core qx415_headless ${QX415_FRONT_END} qx415_all)
if(QX415_STATIC)
  list(APPEND qx415_installed_targets qx415_vt qx415_cli)
endif()
# The development component of a static build of the same source comes
# along (the Debian package libqx415-dev holds both): first, so that its
# pkg-config files give way to this build's, which have the static
# libraries behind --static.
set(QX415_DEB_STATIC_BUILD "" CACHE PATH
  "A static build of the same source whose development files this install holds too")
if(QX415_DEB_STATIC_BUILD)
  install(SCRIPT ${QX415_DEB_STATIC_BUILD}/cmake_install.cmake COMPONENT development)
endif()
install(TARGETS ${qx415_installed_targets} EXPORT qx415Targets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
# The headers of the front end this platform has not are left out: the
# console's everywhere but on Windows, the terminal's there.
if(WIN32)
  set(qx415_other_front_end terminal)
else()
  set(qx415_other_front_end console)
endif()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/qx415 DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
  COMPONENT development PATTERN frontends/${qx415_other_front_end} EXCLUDE)
install(FILES ${PROJECT_BINARY_DIR}/include/qx415/version.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/qx415
  COMPONENT development)
if(TARGET qx415_terminal_program)
  install(TARGETS qx415_headless_program qx415_terminal_program RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
    COMPONENT programs)
  qx415_install_man(man/qx415.1 man/qx415-headless.1 SECTION 1 COMPONENT programs)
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


# The licence and what is taken from elsewhere. Each Debian package holds
# them as its copyright file, beside a changelog, as Debian's policy asks.
if(QX415_DEB_FILES)
  include(cmake/qx415_deb_files.cmake)
else()
  install(FILES LICENSE NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT development)
endif()
qx415_install_man(man/qx415.3 SECTION 3 COMPONENT development)
if(PROJECT_IS_TOP_LEVEL)
  include(cmake/qx415_packages.cmake)
endif()
