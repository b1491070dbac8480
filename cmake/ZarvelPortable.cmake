# The portable program (preset "portable"): linked against the trimmed static Qt that
# tools/build-qt builds once per machine into ~/.cache/zarvel-calc, so that it needs only the
# system's X11/xcb, fontconfig, freetype, D-Bus and C runtime libraries. Loading and
# relocating Qt's shared libraries is most of what a Qt window costs at start.
option(ZARVEL_PORTABLE "Link the program against the static Qt of tools/build-qt" OFF)
if(NOT ZARVEL_PORTABLE)
    return()
endif()
if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    message(FATAL_ERROR "The portable build is for Linux")
endif()

execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/tools/build-qt" --prefix
    OUTPUT_VARIABLE ZARVEL_STATIC_QT
    OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
if(NOT EXISTS "${ZARVEL_STATIC_QT}/.complete")
    message(FATAL_ERROR "No static Qt in ${ZARVEL_STATIC_QT}: run tools/build-qt first "
                        "(about 40 minutes on 2 cores, once per machine)")
endif()
message(STATUS "Static Qt: ${ZARVEL_STATIC_QT}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
    "${PROJECT_SOURCE_DIR}/tools/build-qt" "${PROJECT_SOURCE_DIR}/tools/build-qt.fat-lto.cmake")
list(PREPEND CMAKE_PREFIX_PATH "${ZARVEL_STATIC_QT}")
# moc, rcc and uic are Debian's, of the same version (qt6-base-dev-tools).
set(QT_HOST_PATH "/usr" CACHE PATH "")

# Libraries that Qt's static link interface names but the program does not use (AT-SPI and glib
# come in through the accessibility bridge's headers) are dropped; so are unused sections.
add_link_options(LINKER:--as-needed LINKER:--gc-sections)
add_compile_options(-ffunction-sections -fdata-sections)

# Measured: the same instructions at start with and without it, 1.1 MB smaller stripped, and each link
# takes minutes instead of seconds.
option(ZARVEL_PORTABLE_LTO "Link-time optimisation across the program and Qt" OFF)
if(NOT ZARVEL_PORTABLE_LTO)
    # Qt's archives hold GCC's intermediate code too, which the linker plugin would optimise.
    add_link_options(-fno-lto)
endif()
# Measured: a fixed-address program runs 0.3 % fewer instructions to its window than one placed
# anywhere with packed relocations; not worth giving up address randomisation.
option(ZARVEL_PORTABLE_PIE "A position-independent program (relocated at every start)" ON)

# Options for each program that links the static Qt to be shipped or measured: the input
# contexts (compose sequences, ibus) that a shared Qt would load as plugins at run time.
function(zarvel_portable_program target)
    if(ZARVEL_PORTABLE_STATIC_SYSTEM_LIBRARIES)
        zarvel_link_system_libraries_statically()
    endif()
    qt_import_plugins(${target}
        INCLUDE Qt6::QComposePlatformInputContextPlugin Qt6::QIbusPlatformInputContextPlugin)
    # The C++ runtime linked in (the GCC runtime library exception allows it): 2 million fewer
    # instructions to the painted window, with libstdc++'s relocations gone, and the program
    # runs on systems whose libstdc++ is older than Debian 12's.
    target_link_options(${target} PRIVATE -static-libstdc++ -static-libgcc)
    if(ZARVEL_PORTABLE_LTO)
        set_property(TARGET ${target} PROPERTY INTERPROCEDURAL_OPTIMIZATION ON)
    endif()
    if(ZARVEL_PORTABLE_PIE)
        # Relative relocations packed into DT_RELR (glibc 2.36, binutils 2.38) are applied by a
        # short loop over a few kilobytes instead of one 24-byte entry each.
        target_link_options(${target} PRIVATE LINKER:-z,pack-relative-relocs)
    else()
        set_property(TARGET ${target} PROPERTY POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${target} PRIVATE -fno-pie)
        target_link_options(${target} PRIVATE -no-pie)
    endif()
endfunction()

option(ZARVEL_PORTABLE_STATIC_SYSTEM_LIBRARIES
    "Link xcb, fontconfig, expat, freetype, libpng, zlib and brotli from Debian's .a files" ON)

# The small libraries Qt's targets name by their .so, switched to Debian's .a files: each shared
# library costs the loader an open, mappings and relocations at every start. libxkbcommon has
# no .a, and libdbus-1's needs libsystemd: those two stay shared.
function(zarvel_link_system_libraries_statically)
    get_property(done GLOBAL PROPERTY zarvel_system_libraries_static)
    if(done)
        return()
    endif()
    set_property(GLOBAL PROPERTY zarvel_system_libraries_static ON)
    set(libdir "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    get_property(targets DIRECTORY "${PROJECT_SOURCE_DIR}" PROPERTY IMPORTED_TARGETS)
    foreach(target IN LISTS targets)
        foreach(property IMPORTED_LOCATION IMPORTED_LOCATION_RELEASE IMPORTED_LOCATION_NOCONFIG)
            get_target_property(location ${target} ${property})
            if(location MATCHES "^${libdir}/lib(xcb[a-z0-9-]*|fontconfig|freetype|png|z)\\.so$")
                set(name "${CMAKE_MATCH_1}")
                if(EXISTS "${libdir}/lib${name}.a")
                    set_property(TARGET ${target} PROPERTY ${property} "${libdir}/lib${name}.a")
                    set_property(TARGET ${target} PROPERTY zarvel_static_name "${name}")
                endif()
            endif()
        endforeach()
        # What each archive needs in turn, linked after it.
        get_target_property(name ${target} zarvel_static_name)
        if(name)
            zarvel_static_dependencies(${name} needs)
            set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES ${needs})
        endif()
    endforeach()
endfunction()

# Sets OUT to the libraries the archive lib<NAME>.a needs, in link order, as pkg-config --static
# gives them: their .a files, but the C library's own parts by name (linked shared, as always).
function(zarvel_static_dependencies name out)
    find_package(PkgConfig REQUIRED)
    # pkg-config's modules whose names differ from their library's.
    set(module_of_png libpng)
    set(module_of_z zlib)
    set(module_of_freetype freetype2)
    set(module_of_xcb-render-util xcb-renderutil)
    set(module ${name})
    if(DEFINED module_of_${name})
        set(module ${module_of_${name}})
    endif()
    pkg_check_modules(zarvel_pc_${name} REQUIRED QUIET ${module})
    set(libraries ${zarvel_pc_${name}_STATIC_LIBRARIES})
    # Debian 12's xcb-image.pc leaves out libxcb-util, whose xcb_aux_create_gc libxcb-image.a
    # calls.
    if(name STREQUAL "xcb-image")
        list(APPEND libraries xcb-util xcb Xau Xdmcp)
    endif()
    # Each library once, at its last place: after everything that needs it.
    list(REVERSE libraries)
    list(REMOVE_DUPLICATES libraries)
    list(REVERSE libraries)
    set(libdir "/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}")
    get_filename_component(itself "${libdir}/lib${name}.a" REALPATH)
    set(needs "")
    foreach(library IN LISTS libraries)
        if(library MATCHES "^(c|m|dl|pthread|rt)$")
            list(APPEND needs ${library})
            continue()
        endif()
        set(archive "")
        foreach(directory IN LISTS zarvel_pc_${name}_STATIC_LIBRARY_DIRS libdir)
            if(NOT archive AND EXISTS "${directory}/lib${library}.a")
                get_filename_component(archive "${directory}/lib${library}.a" REALPATH)
            endif()
        endforeach()
        if(NOT archive)
            list(APPEND needs ${library}) # no .a: shared
        elseif(NOT archive STREQUAL itself)
            list(APPEND needs "${archive}")
        endif()
    endforeach()
    set(${out} ${needs} PARENT_SCOPE)
endfunction()

# zarvel-calc-<version>-linux-<arch>.tar.gz: the program, its desktop files, the licences, and
# what lets a user relink it against another Qt as the LGPL asks of a statically linked program.
function(zarvel_portable_archive program)
    set(name "zarvel-calc-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR}")
    file(STRINGS "${ZARVEL_STATIC_QT}/.complete" ZARVEL_QT_PACKAGE LIMIT_COUNT 1)
    string(REGEX REPLACE "\\+.*" "" ZARVEL_QT_VERSION "${ZARVEL_QT_PACKAGE}")
    set(ZARVEL_QT_PACKAGE "qt6-base ${ZARVEL_QT_PACKAGE}")
    set(readme "${PROJECT_BINARY_DIR}/portable/README")
    configure_file("${PROJECT_SOURCE_DIR}/resources/portable/README.in" "${readme}" @ONLY)
    set(archive "${PROJECT_BINARY_DIR}/${name}.tar.gz")
    # libstdc++6: the C++ runtime and libgcc, statically linked (zarvel_portable_program).
    set(static_packages libstdc++6)
    if(ZARVEL_PORTABLE_STATIC_SYSTEM_LIBRARIES)
        list(APPEND static_packages libxcb1 libxcb-icccm4 libxcb-image0 libxcb-keysyms1 libxcb-render-util0
            libxcb-util1 libfontconfig1 libfreetype6 libpng16-16 zlib1g libexpat1 libbrotli1 libxau6
            libxdmcp6)
    endif()
    add_custom_command(OUTPUT "${archive}"
        COMMAND ${CMAKE_COMMAND} -D "BUILD_DIR=${PROJECT_BINARY_DIR}"
                -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}" -D "STAGE_DIR=${PROJECT_BINARY_DIR}/portable/stage"
                -D "ARCHIVE=${archive}" -D "QT_PREFIX=${ZARVEL_STATIC_QT}" -D "README=${readme}"
                -D "STATIC_PACKAGES=${static_packages}"
                -P "${PROJECT_SOURCE_DIR}/cmake/ZarvelPortableArchive.cmake"
        DEPENDS ${program} "${readme}" "${PROJECT_SOURCE_DIR}/cmake/ZarvelPortableArchive.cmake"
        VERBATIM)
    add_custom_target(portable-archive DEPENDS "${archive}")
    set(ZARVEL_PORTABLE_ARCHIVE "${archive}" PARENT_SCOPE)
endfunction()
