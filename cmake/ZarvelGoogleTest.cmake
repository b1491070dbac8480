# GoogleTest: Debian's prebuilt library natively; built from Debian's
# googletest sources when cross-compiling, where no prebuilt one exists.
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
    set(ZARVEL_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH "GoogleTest sources")
    set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
    set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
    add_subdirectory(${ZARVEL_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL SYSTEM)
    # GoogleTest 1.11 and later define the GTest:: aliases themselves.
    if(NOT TARGET GTest::gtest)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
    # GoogleTest 1.12 (Debian 12) reads GTEST_IS_THREADSAFE's value; later ones (1.16 on
    # Debian 13) only whether it is defined, and define it themselves on Windows, so they
    # cannot be built single-threaded and are built as they come.
    file(READ "${ZARVEL_GOOGLETEST_SOURCE}/googletest/include/gtest/internal/gtest-port.h"
         zarvel_gtest_port)
    string(FIND "${zarvel_gtest_port}" "#ifdef GTEST_IS_THREADSAFE" zarvel_gtest_threadsafe_ifdef)
    if(WIN32 AND zarvel_gtest_threadsafe_ifdef EQUAL -1)
        # Thread-safe on Windows, GoogleTest starts a thread the first time a test reports a
        # result, only to wait for the reporting thread to end and free its thread-locals. Under
        # qemu's i386 emulation (how Wine runs here on kernels without 32-bit support) a second
        # thread crashes the whole Wine process, at times with exit code 0. The tests are
        # single-threaded, so GoogleTest is built so too: no locks, per-thread values as plain
        # values, no thread. PUBLIC, as the tests must see the same classes as the library. Its
        # custom header gives the Windows death tests what GoogleTest 1.12 declares only when
        # thread-safe.
        target_compile_definitions(gtest PUBLIC GTEST_IS_THREADSAFE=0)
        target_include_directories(gtest BEFORE PRIVATE
            "${CMAKE_CURRENT_LIST_DIR}/googletest-single-threaded")
    endif()
else()
    find_package(GTest REQUIRED)
endif()

# Registers a GoogleTest program with CTest: natively each test is its own
# entry; under an emulator, where each start costs about a second, the whole
# program is one entry that reports a skipped test in its exit code (it links
# zarvel_gtest_main).
function(zarvel_add_gtest target)
    if(CMAKE_CROSSCOMPILING)
        add_test(NAME ${target} COMMAND ${target})
        set_tests_properties(${target} PROPERTIES SKIP_RETURN_CODE ${ZARVEL_SKIPPED_EXIT_CODE})
    else()
        gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST)
    endif()
endfunction()
