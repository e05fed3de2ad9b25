#include "support/IsolatedHome.h"
#include "support/SanitizerDefaults.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

VELQUIN_SANITIZER_DEFAULTS(false)

int main(int argc, char** argv) {
    const IsolatedHome home;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
