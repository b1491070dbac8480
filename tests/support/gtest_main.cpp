// GoogleTest's main, except that a run in which tests were skipped and none
// failed exits with ZARVEL_SKIPPED_EXIT_CODE (see CMakeLists.txt): where
// CTest runs a whole test program as one test, it then shows as skipped
// rather than passed.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    if (result == 0 && testing::UnitTest::GetInstance()->skipped_test_count() > 0) {
        return ZARVEL_SKIPPED_EXIT_CODE;
    }
    return result;
}
