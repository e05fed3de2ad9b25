#include "support/IsolatedHome.h"
#include "support/SanitizerDefaults.h"
#include "support/TestLocale.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

VELQUIN_SANITIZER_DEFAULTS(false)

int main(int argc, char** argv) {
    const IsolatedHome home;
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    // The application object took the locale of the environment, as the program's does.
    if (const std::string problem = testlocale::Problem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    return RUN_ALL_TESTS();
}
