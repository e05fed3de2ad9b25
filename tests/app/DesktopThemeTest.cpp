// The program's windows on a desktop's own platform theme (qt6ct, how a Qt font and colour
// scheme are set on desktops other than KDE), on an X server, with the font and the dark colour
// scheme the theme's configuration gives (tests/CMakeLists.txt runs it once for each). The
// start-up keeps the layout font; the theme sets the desktop's font once the program runs; every
// window still shows each of its texts whole and each of its numbers from its first digit.
#include "AlertRecorder.h"
#include "EveryWindow.h"
#include "GuiInput.h"
#include "TemporaryHome.h"
#include "TextFit.h"

#include "app/AppComponents.h"
#include "hub/WindowRegistry.h"
#include "kit/ScreenFit.h"
#include "kit/WindowFonts.h"
#include "state/Globals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPalette>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

std::vector<everywindow::Face> FacesOf(const char* window) {
    if (std::strcmp(window, "plan") == 0) {
        return everywindow::Modalities("CourseTypeMenu");
    }
    if (std::strcmp(window, "equivalent single course") == 0) {
        return everywindow::Modalities("AltCourseTypemenu");
    }
    if (std::strcmp(window, "preferences") == 0) {
        return everywindow::PreferencePages(1);
    }
    return {};
}

// The application's fonts, one at each change of it.
class FontChanges : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationFontChange) {
            fonts.push_back(QApplication::font());
        }
        return false;
    }
    std::vector<QFont> fonts;
};

TEST(DesktopTheme, EveryWindowKeepsItsLayoutFontUnderTheDesktopsTheme) {
    if (qEnvironmentVariableIsEmpty("VELQUIN_TEST_DESKTOP_THEME")) {
        GTEST_SKIP() << "runs on a desktop's platform theme: ctest -L x11 -R theme_";
    }
    // The start-up's rule, as the program sets it before its event loop runs.
    KeepLayoutFont();
    // Filtered before the rule's own filter, which undoes a change within it.
    FontChanges changes;
    qApp->installEventFilter(&changes);
    std::vector<QFont>& themeFonts = changes.fonts;
    // The theme sets the desktop's font once the event loop runs, after the start-up.
    const int themePoints = qEnvironmentVariableIntValue("VELQUIN_TEST_THEME_POINTS");
    QElapsedTimer waited;
    waited.start();
    const auto themeSetItsFont = [&] {
        for (const QFont& font : themeFonts) {
            if (font.pointSize() == themePoints) {
                return true;
            }
        }
        return false;
    };
    gui::Settle();
    while (themePoints > 0 && !themeSetItsFont() && waited.elapsed() < 10000) {
        gui::Wait(50);
    }
    if (themePoints > 0) {
        ASSERT_TRUE(themeSetItsFont())
            << "the theme did not set its font of " << themePoints << " points after the start-up";
    }
    EXPECT_EQ(QApplication::font().toString().toStdString(), LayoutFont().toString().toStdString());
    // The theme's dark scheme is the application's palette.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);

    std::unique_ptr<QTemporaryDir> home;
    ASSERT_TRUE(UseTemporaryHome(home));
    AlertRecorder alerts;
    KeepWindowsInsideScreens();
    const QString shots = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    const QString themeCase = qEnvironmentVariable("VELQUIN_TEST_THEME_CASE");
    QStringList wrong;
    for (const everywindow::ProgramWindow& program : everywindow::ProgramWindows()) {
        // Each window as a fresh start of the program opens it.
        InitGlobals();
        WindowRegistry::Reset();
        InstallAppComponents();
        QWidget* window = program.open();
        ASSERT_NE(window, nullptr) << program.name;
        window->show();
        ASSERT_TRUE(gui::WaitExposed(window)) << program.name;
        gui::Settle();
        const QString name = QString::fromLatin1(program.name);
        if (!shots.isEmpty()) {
            gui::Wait(200);
            gui::Settle();
            window->grab().save(
                QStringLiteral("%1/%2-%3.png")
                    .arg(shots, themeCase,
                         QString::fromStdString(everywindow::ParameterName(program.name))));
        }
        const auto look = [&](const QString& face) {
            for (const QString& cut : gui::CutTexts(window) + gui::NumbersShownWrong(window)) {
                const QString line = name + face + QStringLiteral(": ") + cut;
                if (!wrong.contains(line)) {
                    wrong.append(line);
                }
            }
        };
        look(QString());
        for (const everywindow::Face& face : FacesOf(program.name)) {
            face.show(window);
            gui::Settle();
            look(QStringLiteral(" (") + QString::fromLatin1(face.name) + QLatin1Char(')'));
        }
        EXPECT_EQ(window->font().family().toStdString(), LayoutFont().family().toStdString())
            << program.name;
        everywindow::CloseEveryWindow(window);
    }
    EXPECT_EQ(QApplication::font().toString().toStdString(), LayoutFont().toString().toStdString());
    EXPECT_TRUE(wrong.isEmpty()) << themeCase.toStdString() << ":\n"
                                 << wrong.join(QLatin1Char('\n')).toStdString();
}

} // namespace
