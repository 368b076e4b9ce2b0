# /usr/share/doc/PACKAGE/copyright and changelog.gz of each Debian package
# (scripts/debs sets QX415_DEB_FILES): the licence with the notice, and a
# changelog of the one release.
set(deb_dir ${PROJECT_BINARY_DIR}/deb)
file(MAKE_DIRECTORY ${deb_dir})
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
file(READ ${PROJECT_SOURCE_DIR}/NOTICE notice)
file(WRITE ${deb_dir}/copyright "${licence}\n${notice}")
string(TIMESTAMP deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(WRITE ${deb_dir}/changelog
  "qx415 (${PROJECT_VERSION}) unstable; urgency=medium\n\n"
  "  * Release ${PROJECT_VERSION}.\n\n"
  " -- ${QX415_DEB_MAINTAINER}  ${deb_date}\n")
file(ARCHIVE_CREATE OUTPUT ${deb_dir}/changelog.gz PATHS ${deb_dir}/changelog FORMAT raw COMPRESSION GZip
  COMPRESSION_LEVEL 9)
foreach(pair runtime:libqx415-0 development:libqx415-dev programs:qx415)
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 component)
  list(GET pair 1 package)
  install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
    COMPONENT ${component})
endforeach()
