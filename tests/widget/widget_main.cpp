// The widget tests' process start-up: one QApplication for every test, set up as the program's own
// start-up sets it up. Listing the tests needs no window system, so none is brought up for that.

#include <gtest/gtest.h>

#include "QtApplicationScope.h"

int main(int argc, char* argv[]) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    const QtApplicationScope qt(argv[0]);
    return RUN_ALL_TESTS();
}
