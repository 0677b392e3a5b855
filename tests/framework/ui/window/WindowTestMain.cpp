// The Qt application that the window tests need, on the offscreen platform.
#include "tests/support/QtTestApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    TestApplication();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
