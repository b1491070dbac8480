# The Debian package: `cpack -G DEB` in a build directory writes
# zarvel-calc_<version>_<arch>.deb with the program, its desktop entry,
# metainfo, icons, manual page, copyright and changelog.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR NOT TARGET zarvel-calc)
    return()
endif()

include(GNUInstallDirs)
set(ZARVEL_MAINTAINER "Pemberlow <packages@zarvel.net>")

# The manual page and Debian's documentation files, written at configure time
# from their templates, LICENSE and project(): date and gzip are on every
# Debian system, and gzip -n leaves out the name and time stamp so the
# package is reproducible.
set(zarvel_debian_dir "${PROJECT_BINARY_DIR}/debian")

configure_file("${PROJECT_SOURCE_DIR}/resources/zarvel-calc.1.in"
    "${PROJECT_BINARY_DIR}/man/zarvel-calc.1" @ONLY)
execute_process(
    COMMAND gzip -9nc "${PROJECT_BINARY_DIR}/man/zarvel-calc.1"
    OUTPUT_FILE "${PROJECT_BINARY_DIR}/man/zarvel-calc.1.gz"
    COMMAND_ERROR_IS_FATAL ANY)
install(FILES "${PROJECT_BINARY_DIR}/man/zarvel-calc.1.gz"
    DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")

file(READ "${PROJECT_SOURCE_DIR}/LICENSE" zarvel_license)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/LICENSE")
if(NOT zarvel_license MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
    message(FATAL_ERROR "LICENSE: no 'Copyright (c) ...' line followed by the licence text")
endif()
set(ZARVEL_COPYRIGHT "${CMAKE_MATCH_1}")
# The copyright format indents the text by one space and marks an empty line
# with a lone dot.
string(REPLACE "\n" "\n " ZARVEL_LICENSE_BODY " ${CMAKE_MATCH_2}")
string(REPLACE "\n \n" "\n .\n" ZARVEL_LICENSE_BODY "${ZARVEL_LICENSE_BODY}")
configure_file("${PROJECT_SOURCE_DIR}/resources/debian/copyright.in"
    "${zarvel_debian_dir}/copyright" @ONLY)

execute_process(
    COMMAND date --utc --rfc-email --date "${ZARVEL_RELEASE_DATE}"
    OUTPUT_VARIABLE ZARVEL_RELEASE_DATE_RFC2822
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
configure_file("${PROJECT_SOURCE_DIR}/resources/debian/changelog.in"
    "${zarvel_debian_dir}/changelog" @ONLY)
execute_process(
    COMMAND gzip -9nc "${zarvel_debian_dir}/changelog"
    OUTPUT_FILE "${zarvel_debian_dir}/changelog.gz"
    COMMAND_ERROR_IS_FATAL ANY)

# The version has no Debian revision, which makes this a native package, and
# a native package's changelog is called changelog.gz.
set(zarvel_docdir "${CMAKE_INSTALL_DATADIR}/doc/zarvel-calc")
install(FILES "${zarvel_debian_dir}/copyright" "${zarvel_debian_dir}/changelog.gz"
    DESTINATION "${zarvel_docdir}")

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zarvel-calc")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Pemberlow")
set(CPACK_PACKAGE_CONTACT "${ZARVEL_MAINTAINER}")
# Debian's synopsis is a phrase that names the program's kind, not a sentence.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop calculator for the unit vector between two points")
# Kept in short lines: the package tools show the description as written.
set(CPACK_PACKAGE_DESCRIPTION [[
A small window: type the X, Y and Z coordinates of two points, and it
shows the direction from the first to the second as a vector of length
one, each component rounded to hundredths.]])
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZARVEL_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# dpkg-shlibdeps works out the Qt and C++ runtime packages from the binary;
# the font the window asks for by name is not a library, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# The program wakes Qt's accessibility bridge through Qt's private API, which
# holds only for the Qt version it was built with; Debian's Qt names it. Debian
# 12's as qt6-base-abi, which dpkg-shlibdeps leaves out; Debian 13's as
# qt6-base-private-abi, which dpkg-shlibdeps adds itself (and no qt6-base-abi).
execute_process(COMMAND dpkg-query -W -f=\${Provides} libqt6core6 libqt6core6t64
                OUTPUT_VARIABLE zarvel_qt_core_provides ERROR_QUIET)
if(ZARVEL_QT AND DEFINED Qt6_VERSION AND zarvel_qt_core_provides MATCHES "qt6-base-abi")
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", qt6-base-abi (= ${Qt6_VERSION})")
endif()
# Qt's Wayland platform plugin: without it the window runs through XWayland,
# or not at all where the desktop has none.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
