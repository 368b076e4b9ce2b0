# Defines qx415::ncursesw, the wide-character curses library the terminal
# front end reads terminfo with: through pkg-config where it knows
# ncursesw, otherwise through CMake's FindCurses. The installed package
# includes this file too when the libraries are static.
if(NOT TARGET qx415::ncursesw)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(QX415_NCURSESW QUIET IMPORTED_TARGET GLOBAL ncursesw)
  endif()
  if(QX415_NCURSESW_FOUND)
    add_library(qx415::ncursesw INTERFACE IMPORTED GLOBAL)
    set_target_properties(qx415::ncursesw PROPERTIES INTERFACE_LINK_LIBRARIES PkgConfig::QX415_NCURSESW)
  else()
    set(CURSES_NEED_WIDE TRUE)
    set(CURSES_NEED_NCURSES TRUE)
    find_package(Curses QUIET)
    if(CURSES_FOUND)
      add_library(qx415::ncursesw INTERFACE IMPORTED GLOBAL)
      set_target_properties(qx415::ncursesw PROPERTIES
        INTERFACE_INCLUDE_DIRECTORIES "${CURSES_INCLUDE_DIRS}"
        INTERFACE_COMPILE_OPTIONS "${CURSES_CFLAGS}"
        INTERFACE_LINK_LIBRARIES "${CURSES_LIBRARIES}")
    endif()
  endif()
endif()
