/*
 * Runs the linked GoogleTest tests with leak detection on.
 */
#include "support/IsolatedHome.h"
#include "support/SanitizerDefaults.h"

#include <gtest/gtest.h>

VELQUIN_SANITIZER_DEFAULTS(true)

int main(int argc, char** argv) {
    // Must stay in scope until RUN_ALL_TESTS returns.
    const IsolatedHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
