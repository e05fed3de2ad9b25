#include "support/IsolatedHome.h"
#include "support/SanitizerDefaults.h"
#include "support/TestLocale.h"

#include <QApplication>
#include <QDir>
#include <QFile>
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
    // A run on a desktop's platform theme (VELQUIN_TEST_DESKTOP_THEME, qt6ct) is the program as
    // that desktop starts it: the theme with the user's configuration of it in the test's home
    // (VELQUIN_TEST_THEME_CONF), and the theme's own style and font rather than the tests' ones.
    const QString desktopTheme = qEnvironmentVariable("VELQUIN_TEST_DESKTOP_THEME");
    if (!desktopTheme.isEmpty()) {
        qputenv("QT_QPA_PLATFORMTHEME", desktopTheme.toUtf8());
        const QString conf = qEnvironmentVariable("VELQUIN_TEST_THEME_CONF");
        const QString folder =
            qEnvironmentVariable("XDG_CONFIG_HOME") + QLatin1Char('/') + desktopTheme;
        if (!conf.isEmpty() &&
            !(QDir().mkpath(folder) && QFile::copy(conf, folder + QLatin1Char('/') + desktopTheme +
                                                             QStringLiteral(".conf")))) {
            std::fprintf(stderr, "The theme's configuration %s could not be put in place\n",
                         qPrintable(conf));
            return 1;
        }
    } else {
        qunsetenv("QT_QPA_PLATFORMTHEME");
    }
    QApplication app(argc, argv);
    // The application object took the locale of the environment, as the program's does.
    if (const std::string problem = testlocale::Problem(); !problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    if (desktopTheme.isEmpty()) {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QFont font("DejaVu Sans", 9);
        font.setStyleHint(QFont::SansSerif);
        QApplication::setFont(font);
    }
    return RUN_ALL_TESTS();
}
