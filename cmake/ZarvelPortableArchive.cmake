# Run with cmake -P from the portable-archive target: installs the portable build into a staging
# directory and packs it, with the licences and the complete source, into ARCHIVE.
# Variables: BUILD_DIR, SOURCE_DIR, STAGE_DIR, ARCHIVE, QT_PREFIX, README, STATIC_PACKAGES.
cmake_minimum_required(VERSION 3.25)
get_filename_component(top "${ARCHIVE}" NAME)
string(REGEX REPLACE "\\.tar\\.gz$" "" top "${top}")
set(stage "${STAGE_DIR}/${top}")
file(REMOVE_RECURSE "${STAGE_DIR}")

# The program stripped, its desktop entry, metainfo, icons, manual page: the same files as the
# Debian package, under bin/ and share/.
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${stage}" --strip
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(COPY "${SOURCE_DIR}/LICENSE" "${README}" DESTINATION "${stage}")
file(COPY "${QT_PREFIX}/share/licenses/qtbase" DESTINATION "${stage}/licenses")
file(COPY_FILE "${QT_PREFIX}/.complete" "${stage}/licenses/qtbase/configure-options")
# The notices of the system libraries linked in from their .a files, as Debian ships them.
foreach(package IN LISTS STATIC_PACKAGES)
    file(MAKE_DIRECTORY "${stage}/licenses/${package}")
    file(COPY_FILE "/usr/share/doc/${package}/copyright" "${stage}/licenses/${package}/copyright")
endforeach()

# The program's complete source as committed, so that it can be relinked against another Qt.
execute_process(COMMAND git -C "${SOURCE_DIR}" log -1 --format=%ct HEAD
    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "The portable archive ships the program's source from git: "
                        "${SOURCE_DIR} is not a git checkout")
endif()
file(MAKE_DIRECTORY "${stage}/source")
string(REGEX REPLACE "-linux-[^-]+$" "" source_name "${top}")
execute_process(
    COMMAND git -C "${SOURCE_DIR}" archive --format=tar.gz "--prefix=${source_name}/"
            -o "${stage}/source/${source_name}-source.tar.gz" HEAD
    COMMAND_ERROR_IS_FATAL ANY)

# Reproducible: sorted names, one owner and the commit's time on every file, no time in gzip.
execute_process(
    COMMAND tar --sort=name --mtime=@${commit_time} --owner=0 --group=0 --numeric-owner
            -cf "${STAGE_DIR}/${top}.tar" -C "${STAGE_DIR}" "${top}"
    COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND gzip -9nf "${STAGE_DIR}/${top}.tar" COMMAND_ERROR_IS_FATAL ANY)
file(RENAME "${STAGE_DIR}/${top}.tar.gz" "${ARCHIVE}")
message(STATUS "Wrote ${ARCHIVE}")
