// For checks that need something the machine may lack (a locale, a tool):
// without it they skip on a developer's machine, and fail under CI=true,
// where tools/setup-machine has installed everything and a skip would only
// hide a broken set-up.
#pragma once

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace zarvel::test_support {

inline bool PrerequisitesRequired() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

} // namespace zarvel::test_support

// Ends the test: a skip, or under CI=true a failure. `reason` says what is
// missing and how to get it.
#define SKIP_OR_FAIL_WITHOUT_PREREQUISITE(reason)                                                  \
    do {                                                                                           \
        if (::zarvel::test_support::PrerequisitesRequired()) {                                     \
            FAIL() << "missing on this machine, and CI=true requires it: " << (reason);            \
        }                                                                                          \
        GTEST_SKIP() << "missing on this machine: " << (reason);                                   \
    } while (false)
