# What `cmake --install` puts into the prefix besides the targets (see
# src/CMakeLists.txt): the CMake package, the pkg-config files, the
# manual pages and the bash completion.
include(CMakePackageConfigHelpers)

get_target_property(QX415_LIBRARY_TYPE qx415_core TYPE)
if(QX415_LIBRARY_TYPE STREQUAL "STATIC_LIBRARY")
  set(QX415_STATIC ON)
else()
  set(QX415_STATIC OFF)
endif()

# find_package(qx415) gives qx415::core, qx415::headless, qx415::terminal
# and qx415::qx415.
set(QX415_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/qx415)
install(EXPORT qx415Targets NAMESPACE qx415:: DESTINATION ${QX415_CMAKE_DIR})
configure_package_config_file(cmake/qx415Config.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/qx415Config.cmake
  INSTALL_DESTINATION ${QX415_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/qx415ConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qx415Config.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/qx415ConfigVersion.cmake
  cmake/qx415_ncursesw.cmake
  DESTINATION ${QX415_CMAKE_DIR})

# pkg-config: qx415 (everything) and qx415-core. Static libraries need
# their dependencies' libraries on the link line, shared ones only behind
# --static; either way a consumer never gets their compile flags. The
# files are written at install time so that they name the prefix actually
# installed into.
if(QX415_NCURSESW_FOUND)
  set(QX415_NCURSESW_LIBS "${QX415_NCURSESW_LDFLAGS}")
else()
  set(QX415_NCURSESW_LIBS "${CURSES_LIBRARIES}")
endif()
list(JOIN QX415_NCURSESW_LIBS " " QX415_NCURSESW_LIBS)
set(QX415_DEPENDENCY_LIBS "${QX415_NCURSESW_LIBS} -lz -lgif")
foreach(package qx415 qx415-core)
  if(package STREQUAL "qx415")
    set(QX415_PC_DESCRIPTION "Text-mode window toolkit on an emulated PC, with its terminal and headless front ends")
    set(QX415_PC_OWN_LIBS "-lqx415_terminal -lqx415_headless -lqx415_vt -lqx415_core")
    set(QX415_PC_DEPENDENCY_LIBS "${QX415_DEPENDENCY_LIBS}")
  else()
    set(QX415_PC_DESCRIPTION "Text-mode window toolkit on an emulated PC: the toolkit and the machine alone")
    set(QX415_PC_OWN_LIBS "-lqx415_core")
    set(QX415_PC_DEPENDENCY_LIBS "")
  endif()
  if(QX415_STATIC)
    set(QX415_PC_LIBS "${QX415_PC_OWN_LIBS} ${QX415_PC_DEPENDENCY_LIBS}")
    set(QX415_PC_LIBS_PRIVATE "")
  else()
    set(QX415_PC_LIBS "${QX415_PC_OWN_LIBS}")
    set(QX415_PC_LIBS_PRIVATE "${QX415_PC_DEPENDENCY_LIBS}")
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
  ")
endforeach()

install(FILES man/qx415.1 man/qx415-headless.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# One completion script serves both programs; bash-completion looks for it
# under the name of the command being completed.
foreach(program qx415 qx415-headless)
  install(FILES completions/qx415.bash RENAME ${program}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()
