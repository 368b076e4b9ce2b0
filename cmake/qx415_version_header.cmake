# <qx415/version.h> from the project's version. Included by src/ while
# configuring; run alone (cmake -DQX415_VERSION_HEADER=FILE -P ...) it
# reads the version from the top CMakeLists.txt, for scripts/docs.
if(NOT PROJECT_VERSION)
  file(READ "${CMAKE_CURRENT_LIST_DIR}/../CMakeLists.txt" top)
  string(REGEX MATCH "project\\(qx415 VERSION ([0-9]+)\\.([0-9]+)\\.([0-9]+)" found "${top}")
  if(NOT found)
    message(FATAL_ERROR "no project(qx415 VERSION x.y.z) in CMakeLists.txt")
  endif()
  set(PROJECT_VERSION_MAJOR ${CMAKE_MATCH_1})
  set(PROJECT_VERSION_MINOR ${CMAKE_MATCH_2})
  set(PROJECT_VERSION_PATCH ${CMAKE_MATCH_3})
  set(PROJECT_VERSION ${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.${CMAKE_MATCH_3})
endif()
configure_file("${CMAKE_CURRENT_LIST_DIR}/version.h.in" "${QX415_VERSION_HEADER}" @ONLY)
