// GoogleTest for the Windows tests, without the thread it starts the first
// time a test reports a result. That thread only waits for the reporting
// thread to end, to free its thread-locals; the tests are single-threaded, and
// under qemu's i386 emulation (how Wine runs here on kernels without 32-bit
// support) a second thread crashes the whole Wine process, at times with exit
// code 0.
#include <windows.h>

namespace {

// GoogleTest creates its watcher threads suspended and nothing else so: those
// get an event handle that the resume and close calls accept harmlessly.
HANDLE WINAPI CreateThreadUnlessWatcher(LPSECURITY_ATTRIBUTES security, SIZE_T stackSize,
                                        LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                                        LPDWORD threadId) {
    if ((flags & CREATE_SUSPENDED) == 0) {
        return CreateThread(security, stackSize, start, parameter, flags, threadId);
    }
    if (threadId != nullptr) {
        *threadId = 0;
    }
    return CreateEventW(nullptr, TRUE, TRUE, nullptr);
}

} // namespace

#define CreateThread CreateThreadUnlessWatcher
#include "src/gtest-all.cc"
