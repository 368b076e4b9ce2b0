# qx415_pty: what the tests and the benchmark need to start programs on
# pseudo-terminals (openpty, forkpty): the folder of
# support/pseudo_terminal.h, and libutil where the C library lacks them
# (FreeBSD, glibc before 2.34).
if(NOT TARGET qx415_pty)
  include(CheckCXXSourceCompiles)
  set(qx415_pty_check "#include \"${PROJECT_SOURCE_DIR}/tests/support/pseudo_terminal.h\"
int main() {
  int master = -1, slave = -1;
  return openpty(&master, &slave, nullptr, nullptr, nullptr) + forkpty(&master, nullptr, nullptr, nullptr);
}")
  check_cxx_source_compiles("${qx415_pty_check}" QX415_PTY_IN_LIBC)
  if(NOT QX415_PTY_IN_LIBC)
    set(CMAKE_REQUIRED_LIBRARIES util)
    check_cxx_source_compiles("${qx415_pty_check}" QX415_PTY_IN_LIBUTIL)
    unset(CMAKE_REQUIRED_LIBRARIES)
    if(NOT QX415_PTY_IN_LIBUTIL)
      message(FATAL_ERROR
        "The tests and the benchmark need openpty and forkpty, in neither the C library nor libutil")
    endif()
  endif()
  add_library(qx415_pty INTERFACE)
  target_include_directories(qx415_pty INTERFACE ${PROJECT_SOURCE_DIR}/tests)
  if(QX415_PTY_IN_LIBUTIL)
    target_link_libraries(qx415_pty INTERFACE util)
  endif()
endif()
