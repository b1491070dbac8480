# The Debian package: `cpack -G DEB` in a build directory writes
# zarvel-calc_<version>_<arch>.deb with the program, its desktop entry,
# metainfo and icons.
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "zarvel-calc")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Pemberlow")
set(CPACK_PACKAGE_CONTACT "Pemberlow")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Kept in short lines: the package tools show the description as written.
set(CPACK_PACKAGE_DESCRIPTION [[
A small window: type the X, Y and Z coordinates of two points, and it
shows the direction from the first to the second as a vector of length
one, each component rounded to hundredths.]])
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME "DEB-DEFAULT")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pemberlow")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# dpkg-shlibdeps works out the Qt and C++ runtime packages from the binary;
# the font the window asks for by name is not a library, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")

include(CPack)
