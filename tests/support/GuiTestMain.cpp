#include "support/IsolatedHome.h"
#include "support/SanitizerDefaults.h"
#include "support/TestLocale.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

VELQUIN_SANITIZER_DEFAULTS(false)

// Every GUI test runs headless with one style and one font, so layout and text metrics are
// the same on every machine.
int main(int argc, char** argv) {
    const IsolatedHome home;
    ::testing::InitGoogleTest(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The application object took the locale of the environment, as the program's does.
    if (const std::string problem = testlocale::Problem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QFont font("DejaVu Sans", 9);
    font.setStyleHint(QFont::SansSerif);
    QApplication::setFont(font);
    return RUN_ALL_TESTS();
}
