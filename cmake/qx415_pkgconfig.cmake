# Writes and installs qx415.pc for the prefix actually installed into
# (cmake --install --prefix may differ from the configured one). Included
# by the install code of the top CMakeLists.txt, which sets QX415_PC_*.
foreach(kind LIBDIR INCLUDEDIR)
  if(IS_ABSOLUTE "${QX415_PC_${kind}}")
    set(QX415_PC_${kind}_PATH "${QX415_PC_${kind}}")
    set(QX415_PC_${kind}_FIELD "${QX415_PC_${kind}}")
  else()
    set(QX415_PC_${kind}_PATH "${CMAKE_INSTALL_PREFIX}/${QX415_PC_${kind}}")
    set(QX415_PC_${kind}_FIELD "\${prefix}/${QX415_PC_${kind}}")
  endif()
endforeach()
set(QX415_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
configure_file("${QX415_PC_TEMPLATE}" "${QX415_PC_FILE}" @ONLY)
# Another build's file of the same name and time (a static build installed
# into the same tree) is not "up to date".
get_filename_component(QX415_PC_BASENAME "${QX415_PC_FILE}" NAME)
file(REMOVE "$ENV{DESTDIR}${QX415_PC_LIBDIR_PATH}/pkgconfig/${QX415_PC_BASENAME}")
file(INSTALL "${QX415_PC_FILE}" DESTINATION "${QX415_PC_LIBDIR_PATH}/pkgconfig")
