# 32-bit Windows with Debian's MinGW-w64 (tools/setup-windows installs it).
# Programs run under Wine through tools/wine-run, so CTest can run the tests.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(ZARVEL_MINGW_PREFIX i686-w64-mingw32)
# The -posix compilers explicitly: the default alternative may be the win32
# thread model, which has no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${ZARVEL_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZARVEL_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${ZARVEL_MINGW_PREFIX}-windres)
set(CMAKE_AR ${ZARVEL_MINGW_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${ZARVEL_MINGW_PREFIX}-ranlib CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${ZARVEL_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# x87 arithmetic rounds twice and would change the digits the core shows;
# SSE2 gives the same doubles as x86-64.
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# One .exe that needs only Windows' own DLLs (no libgcc, libstdc++ or
# winpthread DLLs beside it).
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

get_filename_component(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/../tools/wine-run" ABSOLUTE)
