# The two programs: the demonstration in the terminal (qx415) and on the
# headless runner (qx415-headless).
add_executable(qx415_headless_program frontends/headless/main.cpp)
set_target_properties(qx415_headless_program PROPERTIES OUTPUT_NAME qx415-headless
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
target_include_directories(qx415_headless_program PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx415_headless_program PRIVATE qx415_demo qx415_headless)
target_compile_definitions(qx415_headless_program PRIVATE QX415_PROGRAM_VERSION="${PROJECT_VERSION}")
qx415_warnings(qx415_headless_program)

if(WIN32)
  add_executable(qx415_terminal_program frontends/console/main.cpp)
else()
  add_executable(qx415_terminal_program frontends/terminal/main.cpp)
endif()
set_target_properties(qx415_terminal_program PROPERTIES OUTPUT_NAME qx415
  RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)
target_include_directories(qx415_terminal_program PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx415_terminal_program PRIVATE qx415_demo ${QX415_FRONT_END})
target_compile_definitions(qx415_terminal_program PRIVATE QX415_PROGRAM_VERSION="${PROJECT_VERSION}")
qx415_warnings(qx415_terminal_program)

# The programs carry their own copy of the C++ runtime where the libraries
# are static too: loading and binding the shared one was a fifth of the
# terminal program's start-up. Sanitizer builds keep the shared one, whose
# allocation functions the sanitizers replace.
include(CheckLinkerFlag)
check_linker_flag(CXX "-static-libstdc++;-static-libgcc" QX415_LINKS_STATIC_RUNTIME)
get_target_property(core_type qx415_core TYPE)
if(QX415_STATIC_RUNTIME AND QX415_LINKS_STATIC_RUNTIME AND NOT QX415_SANITIZE
   AND core_type STREQUAL "STATIC_LIBRARY")
  foreach(program qx415_headless_program qx415_terminal_program)
    target_link_options(${program} PRIVATE -static-libstdc++ -static-libgcc)
  endforeach()
endif()
