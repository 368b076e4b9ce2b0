# A parent project's install, with QX415 as its subproject: a program of
# the parent's linked with our shared libraries needs them beside it. Only
# those are installed (no headers, packages, namelinks or programs of
# ours); static libraries need nothing.
get_target_property(qx415_core_type qx415_core TYPE)
if(qx415_core_type STREQUAL "SHARED_LIBRARY")
  install(TARGETS qx415_core qx415_headless ${QX415_FRONT_END}
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_SKIP
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
