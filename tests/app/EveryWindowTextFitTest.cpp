// Every window shows each of its texts whole on a desktop whose own font is not the tests' one:
// DejaVu Sans 10, Noto Sans 10 (a KDE desktop's), Cantarell 11 (a GNOME desktop's) and the
// tests' DejaVu Sans 9. The desktop's font is the application's font as the platform gives it;
// the start-up then gives the windows the font their layouts are drawn for.
#include "AlertRecorder.h"
#include "EveryWindow.h"
#include "GuiInput.h"
#include "TemporaryHome.h"
#include "TextFit.h"

#include "app/AppComponents.h"
#include "hub/WindowRegistry.h"
#include "kit/ScreenFit.h"
#include "kit/WindowFonts.h"
#include "preview/PrintDialogs.h"
#include "state/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QListWidget>
#include <QPointer>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <memory>
#include <string>
#include <vector>

namespace {

struct DesktopFont {
    const char* family;
    int points;
    const char* package; // the Debian package that installs it
};

constexpr DesktopFont kDesktopFonts[] = {
    {"DejaVu Sans", 9, "fonts-dejavu-core"},
    {"DejaVu Sans", 10, "fonts-dejavu-core"},
    {"Noto Sans", 10, "fonts-noto-core"},
    {"Cantarell", 11, "fonts-cantarell"},
};

using everywindow::Face;

struct WindowCase {
    const char* name;
    std::function<QWidget*()> open;
    std::vector<Face> faces = {};
};

std::vector<WindowCase> Windows() {
    // The course panels of the modalities whose fields differ.
    const auto modalities = [](const char* menuName) {
        return everywindow::Modalities(menuName, {"SBRT", "HDR", "LDR", "Perm"});
    };
    std::vector<WindowCase> cases;
    for (const everywindow::ProgramWindow& window : everywindow::ProgramWindows()) {
        WindowCase c{window.name, window.open};
        if (std::strcmp(window.name, "plan") == 0) {
            c.faces = modalities("CourseTypeMenu");
        } else if (std::strcmp(window.name, "equivalent single course") == 0) {
            c.faces = modalities("AltCourseTypemenu");
        } else if (std::strcmp(window.name, "preferences") == 0) {
            // The first page is the one the window opens on.
            c.faces = everywindow::PreferencePages(1);
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

struct FitCase {
    WindowCase window;
    DesktopFont font;
};

void PrintTo(const FitCase& fit, std::ostream* out) {
    *out << fit.window.name << " under " << fit.font.family << " " << fit.font.points;
}

std::vector<FitCase> Cases() {
    std::vector<FitCase> cases;
    for (const DesktopFont& font : kDesktopFonts) {
        for (const WindowCase& window : Windows()) {
            cases.push_back({window, font});
        }
    }
    return cases;
}

std::string CaseName(const ::testing::TestParamInfo<FitCase>& info) {
    std::string name = std::string(info.param.window.name) + "_" + info.param.font.family + "_" +
                       std::to_string(info.param.font.points);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

class EveryWindowUnderTheDesktopFont : public ::testing::TestWithParam<FitCase> {
protected:
    void SetUp() override {
        testsFont_ = QApplication::font();
        const DesktopFont& desktop = GetParam().font;
        QFont font(QString::fromLatin1(desktop.family), desktop.points);
        ASSERT_EQ(QFontInfo(font).family(), QString::fromLatin1(desktop.family))
            << desktop.family << " is not installed: scripts/install-deps.sh installs "
            << desktop.package;
        // The desktop's font, as the platform gives it to the application, then the start-up's.
        QApplication::setFont(font);
        UseLayoutFont();
        ASSERT_TRUE(UseTemporaryHome(home_));
        InitGlobals();
        WindowRegistry::Reset();
        InstallAppComponents();
        if (!qEnvironmentVariableIsEmpty("VELQUIN_SCREENSHOT_DIR")) {
            // The screenshots show the windows as the program opens them on the screen.
            KeepWindowsInsideScreens();
        }
        window_ = GetParam().window.open();
        ASSERT_NE(window_, nullptr);
        window_->show();
        ASSERT_TRUE(gui::WaitExposed(window_));
        gui::Settle();
    }
    void TearDown() override {
        everywindow::CloseEveryWindow(window_);
        QApplication::setFont(testsFont_);
    }

    QFont testsFont_;
    std::unique_ptr<QTemporaryDir> home_;
    AlertRecorder alerts_;
    QPointer<QWidget> window_;
};

TEST_P(EveryWindowUnderTheDesktopFont, ShowsEveryTextWhole) {
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        gui::Wait(300);
        gui::Settle();
        window_->grab().save(folder + QLatin1Char('/') +
                             QString::fromStdString(CaseName({GetParam(), 0})) +
                             QStringLiteral(".png"));
    }
    QStringList cuts = gui::CutTexts(window_);
    for (const Face& face : GetParam().window.faces) {
        face.show(window_);
        gui::Settle();
        for (const QString& cut : gui::CutTexts(window_)) {
            if (!cuts.contains(cut)) {
                cuts.append(QString::fromLatin1(face.name) + QStringLiteral(": ") + cut);
            }
        }
    }
    EXPECT_TRUE(cuts.isEmpty()) << GetParam().window.name << " under " << GetParam().font.family
                                << " " << GetParam().font.points << ":\n"
                                << cuts.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindowUnderTheDesktopFont, ::testing::ValuesIn(Cases()),
                         CaseName);

// The checker itself finds a cut text of each kind of control.
TEST(TextFit, FindsTheTextsCutByTheirBoxes) {
    QWidget window;
    window.resize(400, 200);
    auto* label = new QLabel(QStringLiteral("Tx days/week:"), &window);
    label->setGeometry(0, 0, 30, 20);
    auto* fits = new QLabel(QStringLiteral("Dose"), &window);
    fits->setGeometry(0, 30, 200, 20);
    auto* button = new QPushButton(QStringLiteral("Document Preview"), &window);
    button->setGeometry(0, 60, 40, 20);
    auto* check = new QCheckBox(QStringLiteral("Include"), &window);
    check->setGeometry(0, 90, 30, 20);
    auto* field = new QLineEdit(QStringLiteral("Dec 17, 2026"), &window);
    field->setGeometry(0, 120, 40, 20);
    auto* menu = new QComboBox(&window);
    menu->addItems({QStringLiteral("LQ"), QStringLiteral("Linear Quadratic")});
    menu->setGeometry(0, 150, 60, 20);
    window.show();
    ASSERT_TRUE(gui::WaitExposed(&window));
    const QString cuts = gui::CutTexts(&window).join(QLatin1Char('\n'));
    EXPECT_TRUE(cuts.contains(QStringLiteral("\"Tx days/week:\""))) << cuts.toStdString();
    EXPECT_TRUE(cuts.contains(QStringLiteral("\"Document Preview\""))) << cuts.toStdString();
    EXPECT_TRUE(cuts.contains(QStringLiteral("\"Include\""))) << cuts.toStdString();
    EXPECT_TRUE(cuts.contains(QStringLiteral("\"Dec 17, 2026\""))) << cuts.toStdString();
    EXPECT_TRUE(cuts.contains(QStringLiteral("\"Linear Quadratic\""))) << cuts.toStdString();
    EXPECT_FALSE(cuts.contains(QStringLiteral("\"LQ\""))) << cuts.toStdString();
    EXPECT_FALSE(cuts.contains(QStringLiteral("\"Dose\""))) << cuts.toStdString();
}

} // namespace
