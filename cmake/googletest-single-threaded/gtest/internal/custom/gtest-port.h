// GoogleTest's own hook for local settings, seen only when GoogleTest itself
// is built for Windows (ZarvelGoogleTest.cmake). Built single-threaded
// (GTEST_IS_THREADSAFE=0), GoogleTest 1.12 still compiles its Windows death
// tests, which hold their process and pipe handles in an AutoHandle that it
// declares only when thread-safe; this gives them one. Should a later
// GoogleTest declare it itself, the build stops here with a redefinition.
#ifndef ZARVEL_GOOGLETEST_CUSTOM_GTEST_PORT_H
#define ZARVEL_GOOGLETEST_CUSTOM_GTEST_PORT_H

#if defined(_WIN32) && defined(GTEST_IS_THREADSAFE) && !GTEST_IS_THREADSAFE
#include <windows.h>

namespace testing::internal {

class AutoHandle {
  public:
    using Handle = HANDLE;

    AutoHandle() = default;
    explicit AutoHandle(Handle handle) : handle_(handle) {}
    AutoHandle(const AutoHandle&) = delete;
    AutoHandle& operator=(const AutoHandle&) = delete;
    ~AutoHandle() { Reset(); }

    Handle Get() const { return handle_; }
    void Reset() { Reset(INVALID_HANDLE_VALUE); }
    void Reset(Handle handle) {
        if (handle_ != handle && handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(handle_);
        }
        handle_ = handle;
    }

  private:
    Handle handle_ = INVALID_HANDLE_VALUE;
};

} // namespace testing::internal

#endif
#endif
