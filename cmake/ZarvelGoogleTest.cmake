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
    if(WIN32)
        set_property(TARGET gtest PROPERTY SOURCES
            "${CMAKE_CURRENT_LIST_DIR}/googletest_without_watcher_thread.cc")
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
