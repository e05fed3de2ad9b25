// Every window shows each of its texts whole on a desktop whose own font is not the tests' one:
// DejaVu Sans 10, 11 and 14, Noto Sans 10 (a KDE desktop's), Cantarell 11 (a GNOME desktop's)
// and the tests' DejaVu Sans 9. The start-up keeps the layout font; the desktop's font then
// arrives as a platform theme sets it once the program runs (the application's font and the
// theme's fonts for labels, menu bars and buttons), and again while the window is open.
#include "AlertRecorder.h"
#include "EveryWindow.h"
#include "GuiInput.h"
#include "TemporaryHome.h"
#include "TextFit.h"

#include "app/AppComponents.h"
#include "hub/WindowRegistry.h"
#include "kit/FieldInput.h"
#include "kit/PlanListBox.h"
#include "kit/ScreenFit.h"
#include "kit/WindowFonts.h"
#include "preview/PrintDialogs.h"
#include "state/Globals.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct DesktopFont {
    const char* family;
    int points;
    const char* package; // the Debian package that installs it
};

constexpr DesktopFont kDesktopFonts[] = {
    // clang-format off
    {"DejaVu Sans", 9, "fonts-dejavu-core"},
    {"DejaVu Sans", 10, "fonts-dejavu-core"},
    {"DejaVu Sans", 11, "fonts-dejavu-core"},
    {"DejaVu Sans", 14, "fonts-dejavu-core"},
    {"Noto Sans", 10, "fonts-noto-core"},
    {"Cantarell", 11, "fonts-cantarell"},
    // clang-format on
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

// A desktop's font as a platform theme sets it once the application runs: the application's
// font, then the theme's own fonts for some kinds of control.
void SetDesktopFont(const QFont& font) {
    QApplication::setFont(font);
    for (const char* kind : {"QLabel", "QMenuBar", "QAbstractButton", "QComboBox", "QLineEdit"}) {
        QApplication::setFont(font, kind);
    }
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
        // The start-up's rule, then the desktop's font as a platform theme gives it afterwards.
        KeepLayoutFont();
        SetDesktopFont(font);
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
    // The desktop's font set again while the window is open, as when the user changes it.
    const DesktopFont& desktop = GetParam().font;
    SetDesktopFont(QFont(QString::fromLatin1(desktop.family), desktop.points + 1));
    gui::Settle();
    for (const QString& cut : gui::CutTexts(window_)) {
        if (!cuts.contains(cut)) {
            cuts.append(QStringLiteral("after a later font: ") + cut);
        }
    }
    EXPECT_TRUE(cuts.isEmpty()) << GetParam().window.name << " under " << GetParam().font.family
                                << " " << GetParam().font.points << ":\n"
                                << cuts.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(QApplication::font().toString().toStdString(), LayoutFont().toString().toStdString());
    const QStringList numbers = gui::NumbersShownWrong(window_);
    EXPECT_TRUE(numbers.isEmpty()) << numbers.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryWindowUnderTheDesktopFont, ::testing::ValuesIn(Cases()),
                         CaseName);

// Every numeric field of every window, given the largest value it takes as a user types it and
// then left with Tab, shows its number from the first digit: whatever the field's rule makes of
// the value, no leading digit is scrolled out of the box.
class EveryNumberField : public ::testing::TestWithParam<everywindow::ProgramWindow> {
protected:
    void SetUp() override {
        KeepLayoutFont();
        window_ = everywindow::OpenAsTheUserMeetsIt(GetParam().open, home_);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override { everywindow::CloseEveryWindow(window_); }

    std::unique_ptr<QTemporaryDir> home_;
    AlertRecorder alerts_;
    QPointer<QWidget> window_;
};

TEST_P(EveryNumberField, ShowsTheLargestValueItTakesFromItsFirstDigit) {
    QStringList wrong;
    for (QLineEdit* field : window_->findChildren<QLineEdit*>()) {
        const double largest = FieldInput::LargestNumber(field);
        if (!field->isVisibleTo(window_) || !field->isEnabled() || field->isReadOnly() ||
            !std::isfinite(largest) || largest > 1e12) {
            continue;
        }
        const QString typed = QString::number(largest, 'g', 12);
        // The desktop's click gives the field the focus (a click sent by a test gives none).
        field->setFocus(Qt::MouseFocusReason);
        gui::TypeInto(field, typed);
        EXPECT_TRUE(field->hasFocus()) << field->objectName().toStdString();
        gui::KeyClick(field, Qt::Key_Tab);
        gui::Settle();
        if (!field->isVisibleTo(window_)) {
            continue;
        }
        if (const QString shown = gui::NumberShownWrong(field); !shown.isEmpty()) {
            wrong.append(QStringLiteral("typed \"%1\": %2").arg(typed, shown));
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << GetParam().name << ":\n"
                                 << wrong.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Windows, EveryNumberField,
                         ::testing::ValuesIn(everywindow::ProgramWindows()),
                         [](const ::testing::TestParamInfo<everywindow::ProgramWindow>& info) {
                             return everywindow::ParameterName(info.param.name);
                         });

// A numeric field whose number is wider than its box shows the number's start, not its end,
// once it is written by the program and once the user leaves it.
TEST(NumericField, AWideNumberIsShownFromItsFirstDigit) {
    QWidget window;
    FieldInput input(&window, "The test window");
    auto* field = new QLineEdit(&window);
    input.EditField(field, {}, [] {});
    input.NumericField(field, NumericKeyKind::Decimal, 99999);
    auto* other = new QLineEdit(&window);
    field->setGeometry(0, 0, 30, 22);
    other->setGeometry(0, 30, 100, 22);
    window.show();
    ASSERT_TRUE(gui::WaitExposed(&window));
    other->setFocus();
    gui::Settle();
    field->setText(QStringLiteral("12345.67"));
    EXPECT_EQ(gui::NumberShownWrong(field).toStdString(), "");
    gui::Click(field);
    field->setFocus(Qt::MouseFocusReason);
    field->end(false);
    gui::Type(field, QStringLiteral("8"));
    ASSERT_TRUE(field->hasFocus());
    gui::Click(other);
    other->setFocus(Qt::MouseFocusReason);
    gui::Settle();
    EXPECT_EQ(field->text(), QStringLiteral("12345.678"));
    EXPECT_EQ(gui::NumberShownWrong(field).toStdString(), "");
}

// Once the start-up has set it, the layout font outlives every later font: the application's,
// a kind of control's, and the font declarations of an application style sheet, whose other
// rules stay.
TEST(LayoutFont, OutlivesEveryLaterFont) {
    KeepLayoutFont();
    QWidget window;
    auto* label = new QLabel(QStringLiteral("Treatment site"), &window);
    auto* bar = new QMenuBar(&window);
    bar->addMenu(QStringLiteral("File"));
    window.show();
    ASSERT_TRUE(gui::WaitExposed(&window));
    const QFont before = label->font();
    const QFont large(QStringLiteral("DejaVu Sans"), 14);
    QApplication::setFont(large);
    EXPECT_EQ(QApplication::font().toString().toStdString(), LayoutFont().toString().toStdString());
    QApplication::setFont(large, "QLabel");
    EXPECT_EQ(QApplication::font("QLabel").toString(), LayoutFont().toString());
    QApplication::setFont(large, "QMenuBar");
    EXPECT_EQ(QApplication::font("QMenuBar").toString(), LayoutFont().toString());
    gui::Settle();
    EXPECT_EQ(label->font(), before);
    EXPECT_EQ(bar->font(), before);
    // A window made after a kind's font was given while no control of that kind existed.
    QApplication::setFont(large, "QTabBar");
    QWidget later;
    auto* tabs = new QTabBar(&later);
    tabs->addTab(QStringLiteral("Doctors"));
    later.show();
    ASSERT_TRUE(gui::WaitExposed(&later));
    EXPECT_EQ(tabs->font(), before);

    qApp->setStyleSheet(QStringLiteral("QLabel { font-size: 14pt; color: #123456; }"));
    for (int turn = 0; turn < 20 && qApp->styleSheet().contains(QStringLiteral("font")); ++turn) {
        gui::Settle();
    }
    EXPECT_EQ(qApp->styleSheet().simplified(), QStringLiteral("QLabel { color: #123456; }"));
    gui::Settle();
    EXPECT_EQ(label->font().pointSizeF(), before.pointSizeF());
    qApp->setStyleSheet(QString());
    gui::Settle();
}

// A list cell too narrow for its number keeps the number's leading digits and marks the cut with
// an ellipsis, left- or right-aligned; a number that fits is shown whole.
TEST(PlanListCells, ANumberTooWideForItsCellKeepsItsLeadingDigits) {
    PlanListBox list(3);
    list.setRowCount(1);
    list.horizontalHeader()->resizeSection(0, 40);
    list.horizontalHeader()->resizeSection(1, 40);
    list.horizontalHeader()->resizeSection(2, 80);
    list.SetCellText(0, 0, QStringLiteral("12345.67"));
    list.SetCellText(0, 1, QStringLiteral("98765.43"));
    list.item(0, 1)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    list.SetCellText(0, 2, QStringLiteral("6000.0"));
    list.resize(200, 60);
    list.show();
    ASSERT_TRUE(gui::WaitExposed(&list));
    QWidget* cells = list.viewport();
    gui::textfit::StartDevice device(cells->size(), cells->logicalDpiX());
    cells->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    QStringList painted;
    for (const auto& run : device.engine.runs) {
        painted.append(run.text);
        // No run starts left of its cell.
        const int column = list.columnAt(qRound(run.left) + 1);
        ASSERT_GE(column, 0) << run.text.toStdString();
        EXPECT_GE(run.left, list.columnViewportPosition(column)) << run.text.toStdString();
    }
    const QString all = painted.join(QLatin1Char('|'));
    const auto starts = [&painted](const QString& digits) {
        for (const QString& text : painted) {
            if (text.startsWith(digits) && text.endsWith(QChar(0x2026))) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(starts(QStringLiteral("12"))) << all.toStdString();
    EXPECT_TRUE(starts(QStringLiteral("98"))) << all.toStdString();
    EXPECT_TRUE(painted.contains(QStringLiteral("6000.0"))) << all.toStdString();
}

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
