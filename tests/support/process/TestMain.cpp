// The main of every test program: the data home of its own comes before any test (and before
// anything a test starts), then GoogleTest runs as its own main would.
#include <gtest/gtest.h>

#include "support/process/TestDataHome.h"

int main(int argc, char** argv) {
    support::process::TestDataHome::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
