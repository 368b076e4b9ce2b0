# The Debian packages, made by CPack from the install components
# (cmake/qx415_install.cmake); scripts/debs builds them:
#   libqx415-0    the shared libraries                   (runtime)
#   libqx415-dev  headers, static libraries, the CMake
#                 package, pkg-config files, qx415(3)    (development)
#   qx415         the two programs, their manual pages
#                 and completion                         (programs)
# The shared build makes the packages; the static libraries come from a
# static build of the same source, QX415_DEB_STATIC_BUILD
# (cmake/qx415_install.cmake).

set(CPACK_PACKAGE_NAME qx415)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The QX415 authors")
set(CPACK_PACKAGE_CONTACT "${QX415_DEB_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime development programs)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs need our own libraries, which no installed package has yet:
# dpkg-shlibdeps finds them in the build, and the component dependency
# names the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${PROJECT_BINARY_DIR}/src)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)

# Each description: its first line the summary, then paragraphs.
set(qx415_about "QX415 gives a C++ program overlapping pop-up windows with frames,
shadows, titles and an exploding opening; bar and pull-down menus; a
scrolling list window and a file picker; formatted field and form input;
a pop-up calculator; and queries about the machine, in the style of the
DOS PC programs of its day. It runs on a small emulated PC that a
terminal front end shows in any terminal and a headless runner drives on
a virtual clock, for tests and recordings.")

set(CPACK_COMPONENT_RUNTIME_DISPLAY_NAME "QX415 shared libraries")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libqx415-0)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "text-mode window toolkit on an emulated PC (shared libraries)
${qx415_about}

This package holds the shared libraries: the toolkit (libqx415_core), the
headless runner (libqx415_headless) and the terminal front end
(libqx415_terminal).")
# ldconfig runs as a trigger, as Debian's policy asks of shared libraries
# (CPack's maintainer scripts call it as well, which lintian warns of).
file(WRITE ${PROJECT_BINARY_DIR}/deb/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_BINARY_DIR}/deb/triggers)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_COMPONENT_DEVELOPMENT_DISPLAY_NAME "QX415 development files")
set(CPACK_COMPONENT_DEVELOPMENT_DEPENDS runtime)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libqx415-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# Only a static link needs the front ends' own libraries.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SUGGESTS "libncurses-dev, zlib1g-dev, libgif-dev")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "text-mode window toolkit on an emulated PC (development files)
${qx415_about}

This package holds the headers, the static libraries, the CMake package
(find_package(qx415)), the pkg-config files qx415 and qx415-core and the
manual page qx415(3).")

set(CPACK_COMPONENT_PROGRAMS_DISPLAY_NAME "QX415 demonstration programs")
set(CPACK_COMPONENT_PROGRAMS_DEPENDS runtime)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_NAME qx415)
set(CPACK_DEBIAN_PROGRAMS_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PROGRAMS_DESCRIPTION "text-mode window toolkit on an emulated PC (demonstration)
${qx415_about}

This package holds the demonstration that shows every feature of the
toolkit: qx415 in the terminal and qx415-headless, which runs it from a
script and prints its screens, draws them as pictures or records the run.")

include(CPack)
