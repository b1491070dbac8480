# Debian's hardening flags for the optimised Linux builds, which the package
# and ./run are made from: FORTIFY, the strong stack protector and full RELRO
# with BIND_NOW, taken from dpkg-buildflags as a Debian package build would.
# The build type keeps the optimisation level (-O3 in Release, which a later
# -O2 would override), and the package is stripped, so -O2 and -g are left
# out. The sanitizer and fuzzing builds are not Release and bring their own
# instrumentation.
option(ZARVEL_HARDENING "Release builds on Linux get Debian's hardening flags" ON)
if(NOT ZARVEL_HARDENING OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING
   OR NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    return()
endif()

find_program(ZARVEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT ZARVEL_DPKG_BUILDFLAGS)
    message(WARNING "dpkg-buildflags (package dpkg-dev) not found: "
                    "building without Debian's hardening flags")
    return()
endif()

foreach(kind IN ITEMS CPPFLAGS CXXFLAGS LDFLAGS)
    # Run from the source directory: -ffile-prefix-map names the directory
    # it was started in, and maps it to "." in what the compiler writes.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env
                DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_CXXFLAGS_MAINT_STRIP=-O2 -g"
                ${ZARVEL_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE zarvel_flags
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(zarvel_flags UNIX_COMMAND "${zarvel_flags}")
    if(kind STREQUAL "LDFLAGS")
        add_link_options(${zarvel_flags})
    else()
        add_compile_options(${zarvel_flags})
    endif()
    list(JOIN zarvel_flags " " zarvel_flags)
    message(STATUS "Hardening ${kind}: ${zarvel_flags}")
endforeach()
