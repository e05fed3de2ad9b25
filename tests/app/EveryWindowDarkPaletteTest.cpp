// Every window of the program on a dark desktop: each text a window paints, in a label, a
// button, a field, a list or one of the program's own canvases, stands out from what is behind
// it by at least 4.5:1 (3:1 for large text), under two dark palettes of the kind Linux desktops
// ship. The light palette's look is the other tests' to keep.
#include "AlertRecorder.h"
#include "EveryWindow.h"
#include "GuiInput.h"
#include "PaintedTexts.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "hub/WindowRegistry.h"
#include "kit/PlanListBox.h"
#include "preview/PrintDialogs.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPointer>
#include <QStyle>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Scheme {
    const char* name;
    QPalette (*make)();
};

// A palette from its main colours, the bevel shades derived as the desktops derive them.
QPalette DarkPalette(QColor window, QColor base, QColor alternate, QColor button, QColor text,
                     QColor disabledText, QColor highlight) {
    QPalette p;
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternate);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, QColor(0xff, 0x55, 0x55));
    p.setColor(QPalette::ToolTipBase, button);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, disabledText);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Link, QColor(0x5c, 0xb3, 0xff));
    p.setColor(QPalette::LinkVisited, QColor(0xc0, 0x8c, 0xff));
    p.setColor(QPalette::Light, button.lighter(150));
    p.setColor(QPalette::Midlight, button.lighter(125));
    p.setColor(QPalette::Mid, button.darker(125));
    p.setColor(QPalette::Dark, button.darker(200));
    p.setColor(QPalette::Shadow, QColor(0, 0, 0));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabledText);
    }
    return p;
}

const Scheme kSchemes[] = {
    // Fusion with a "darker" colour scheme: neutral greys.
    {"darker",
     [] {
         return DarkPalette(QColor(0x35, 0x35, 0x35), QColor(0x2a, 0x2a, 0x2a),
                            QColor(0x42, 0x42, 0x42), QColor(0x35, 0x35, 0x35),
                            QColor(0xff, 0xff, 0xff), QColor(0x7f, 0x7f, 0x7f),
                            QColor(0x1d, 0x5a, 0x9e));
     }},
    // A blue-grey dark scheme with near-black fields, as KDE's dark desktops show.
    {"bluegrey",
     [] {
         return DarkPalette(QColor(0x20, 0x23, 0x26), QColor(0x14, 0x16, 0x18),
                            QColor(0x1d, 0x1f, 0x22), QColor(0x29, 0x2c, 0x30),
                            QColor(0xfc, 0xfc, 0xfc), QColor(0x6e, 0x71, 0x73),
                            QColor(0x1f, 0x63, 0x8f));
     }},
};

using everywindow::Face;
using everywindow::Modalities;

struct WindowCase {
    const char* name;
    std::function<QWidget*()> open; // the window, made and not yet shown
    std::vector<Face> faces = {};
};

// The second course, laid after the first: "Sequential", in the palette's own text colour.
Face SecondCourse() {
    return {"course 2", [](QWidget* window) {
                ASSERT_TRUE(gui::Click(QStringLiteral("BevelButton1"), window));
                gui::Settle();
            }};
}

// Faces of the equivalent course: each modality, and a course of three fractions, whose total
// dose shows in the warning's colour.
std::vector<Face> EquivalentCourseFaces() {
    std::vector<Face> faces = Modalities("AltCourseTypemenu");
    faces.push_back({"EBRT in 3 fractions", [](QWidget* window) {
                         auto* menu =
                             gui::Find<QComboBox>(QStringLiteral("AltCourseTypemenu"), window);
                         ASSERT_NE(menu, nullptr);
                         gui::ChoosePopupRow(menu, menu->findText(QStringLiteral("EBRT")));
                         auto* field =
                             gui::Find<QLineEdit>(QStringLiteral("AltNumFractions"), window);
                         ASSERT_NE(field, nullptr);
                         gui::TypeInto(field, QStringLiteral("3"));
                         gui::KeyClick(field, Qt::Key_Return);
                         gui::Settle();
                     }});
    return faces;
}

std::vector<Face> PlanFaces() {
    std::vector<Face> faces = {SecondCourse()};
    for (const Face& face : Modalities("CourseTypeMenu")) {
        faces.push_back(face);
    }
    return faces;
}

std::vector<WindowCase> Windows() {
    std::vector<WindowCase> cases;
    for (const everywindow::ProgramWindow& window : everywindow::ProgramWindows()) {
        WindowCase c{window.name, window.open};
        if (std::strcmp(window.name, "plan") == 0) {
            c.faces = PlanFaces();
        } else if (std::strcmp(window.name, "equivalent single course") == 0) {
            c.faces = EquivalentCourseFaces();
        } else if (std::strcmp(window.name, "course calendar") == 0) {
            c.faces = {SecondCourse()};
        } else if (std::strcmp(window.name, "preferences") == 0) {
            c.faces = everywindow::PreferencePages();
        }
        cases.push_back(std::move(c));
    }
    return cases;
}

// A plan whose windows have something to show: a course and its boost laid one after the
// other, a third overlapping them, and a fourth delivered in part for the makeup window.
void SetUpPlan() {
    for (std::size_t slot = 0; slot < 8; ++slot) {
        gPlan.courses[slot].include = false;
    }
    RegimenClass& main = gPlan.courses[0];
    main.include = true;
    main.numFractions = 25;
    main.RxFrac = 200;
    main.startDate = MakeDate(2027, 1, 4);
    RegimenClass& boost = gPlan.courses[1];
    boost.include = true;
    boost.numFractions = 5;
    boost.RxFrac = 200;
    boost.startDate = MakeDate(2027, 2, 8);
    RegimenClass& overlapping = gPlan.courses[2];
    overlapping.include = true;
    overlapping.numFractions = 5;
    overlapping.RxFrac = 300;
    overlapping.startDate = MakeDate(2027, 1, 11);
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
}

// Texts drawn in a fixed colour on a fixed background of the window's own, the same on every
// palette and below 4.5:1 on the light desktop as well: the colours are the windows' own look,
// kept as they are.
struct FixedPair {
    QRgb text;
    QRgb behind;
    const char* what;
};
const FixedPair kFixedPairs[] = {
    {0xffffff, 0xff8080, "a stereotactic course's fraction count above 5, white on light red"},
    {0x808080, 0xffffff, "a course list's row of a course left out, grey on the white stripe"},
    {0x808080, 0xf0f0f0, "a course list's row of a course left out, grey on the grey stripe"},
    {0x404040, 0x808080, "the course calendar's skip day, dark grey on grey"},
    {0x4040ff, 0xc0c0c0, "the course calendar's today, blue on the light grey of a weekend"},
    {0xff4040, 0xffffff, "a curve's label in the curve's colour on the graph's white"},
    {0xc04040, 0xdce9f8, "the BED of fewer than 5 fractions in dark red on the BED box's picture"},
};

bool IsFixedPair(const gui::PaintedText& text) {
    for (const FixedPair& pair : kFixedPairs) {
        if ((text.colour.rgb() & 0xffffff) == pair.text &&
            (text.behind.rgb() & 0xffffff) == pair.behind) {
            return true;
        }
    }
    return false;
}

// A disabled item of an enabled list or a field's placeholder, in the palette's own colours for
// them: dimmed on purpose, and the desktop's choice.
bool IsDisabledText(const gui::PaintedText& text) {
    const QPalette palette = QApplication::palette();
    if (text.colour == palette.color(QPalette::PlaceholderText)) {
        return true;
    }
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        if (text.colour == palette.color(QPalette::Disabled, role)) {
            return true;
        }
    }
    return false;
}

using Param = std::tuple<WindowCase, Scheme>;

void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.name;
}
void PrintTo(const Scheme& scheme, std::ostream* out) {
    *out << scheme.name;
}

class DarkDesktop : public ::testing::TestWithParam<Param> {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        QApplication::setPalette(std::get<1>(GetParam()).make());
        InitGlobals();
        SetUpPlan();
        WindowRegistry::Reset();
        InstallAppComponents();
        window_ = std::get<0>(GetParam()).open();
        ASSERT_NE(window_, nullptr);
        window_->show();
        ASSERT_TRUE(gui::WaitExposed(window_));
        gui::Settle();
    }
    void TearDown() override {
        everywindow::CloseEveryWindow(window_);
        QApplication::setPalette(QApplication::style()->standardPalette());
    }

    // The texts of the window as it shows now that are hard to read, one line each.
    QStringList Illegible(const char* face) const {
        const QString where = QStringLiteral("%1 (%2)").arg(
            QString::fromLatin1(std::get<0>(GetParam()).name), QString::fromLatin1(face));
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOTS"); !folder.isEmpty()) {
            QString file = QStringLiteral("%1-%2.png")
                               .arg(QString::fromLatin1(std::get<1>(GetParam()).name), where);
            file.replace(QLatin1Char(' '), QLatin1Char('_'));
            window_->grab().save(QDir(folder).filePath(file));
        }
        QStringList problems;
        const std::vector<gui::PaintedText> texts = gui::PaintedTextsOf(window_);
        if (texts.empty()) {
            problems << where + QStringLiteral(": no text found");
        }
        for (const gui::PaintedText& text : texts) {
            // Disabled controls are exempt: their text is dimmed on purpose.
            if ((text.widget && !text.widget->isEnabled()) || IsFixedPair(text) ||
                IsDisabledText(text)) {
                continue;
            }
            const double least = text.large ? 3.0 : 4.5;
            if (text.contrast < least) {
                problems << QStringLiteral("%1: %2 \"%3\" %4 on %5 at (%6,%7): %8:1")
                                .arg(where,
                                     text.widget ? text.widget->objectName() + QLatin1Char('/') +
                                                       QString::fromLatin1(
                                                           text.widget->metaObject()->className())
                                                 : QStringLiteral("?"),
                                     text.text, text.colour.name(), text.behind.name())
                                .arg(text.rect.x())
                                .arg(text.rect.y())
                                .arg(text.contrast, 0, 'f', 2);
            }
        }
        return problems;
    }

    std::unique_ptr<QTemporaryDir> home_;
    AlertRecorder alerts_;
    QPointer<QWidget> window_;
};

TEST_P(DarkDesktop, EveryTextStandsOutFromWhatIsBehindIt) {
    QStringList problems = Illegible("as it opens");
    for (const Face& face : std::get<0>(GetParam()).faces) {
        face.show(window_);
        gui::Settle();
        problems << Illegible(face.name);
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// The "Incl." boxes of the white course lists under a dark palette: an unticked box is light
// like the row it stands on (not a black square), and a ticked one differs from it by its dark
// tick, as on a light desktop.
class DarkDesktopCheckBoxes : public ::testing::TestWithParam<Scheme> {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        QApplication::setPalette(GetParam().make());
        InitGlobals();
        SetUpPlan();
        WindowRegistry::Reset();
        InstallAppComponents();
    }
    void TearDown() override { QApplication::setPalette(QApplication::style()->standardPalette()); }
    // The pixels of the list's check box cell in row that are dark (grey level below 64).
    static int DarkPixels(const QImage& image, const PlanListBox& list, int row) {
        const QRect cell =
            list.visualRect(list.model()->index(row, list.checkColumn)).adjusted(1, 1, -1, -1);
        int dark = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y) {
            for (int x = cell.left(); x <= cell.right(); ++x) {
                dark += qGray(image.pixel(x, y)) < 64 ? 1 : 0;
            }
        }
        return dark;
    }

    std::unique_ptr<QTemporaryDir> home_;
    AlertRecorder alerts_;
};

TEST_P(DarkDesktopCheckBoxes, TheInclBoxesOfTheCourseListsReadOnTheirWhiteRows) {
    for (const everywindow::ProgramWindow& program : everywindow::ProgramWindows()) {
        if (std::strcmp(program.name, "plan") != 0 &&
            std::strcmp(program.name, "course calendar") != 0) {
            continue;
        }
        SCOPED_TRACE(program.name);
        QPointer<QWidget> window = program.open();
        ASSERT_NE(window, nullptr);
        window->show();
        ASSERT_TRUE(gui::WaitExposed(window));
        gui::Settle();
        auto* list = window->findChild<PlanListBox*>(QStringLiteral("CourseListBox"));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->checkColumn, 0);
        const QImage image = list->viewport()->grab().toImage();
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOTS"); !folder.isEmpty()) {
            image.save(QDir(folder).filePath(
                QStringLiteral("incl-%1-%2.png")
                    .arg(QString::fromLatin1(GetParam().name), QString::fromLatin1(program.name))
                    .replace(QLatin1Char(' '), QLatin1Char('_'))));
        }
        // Courses 1 to 3 are in the plan, 4 to 8 left out.
        const QRect cell = list->visualRect(list->model()->index(3, list->checkColumn));
        const int area = cell.width() * cell.height();
        const int unticked = DarkPixels(image, *list, 3);
        const int ticked = DarkPixels(image, *list, 0);
        EXPECT_LT(unticked, area / 20) << "an unticked box is dark: " << unticked << " of " << area;
        EXPECT_GE(ticked, unticked + 6)
            << "a ticked box shows no tick: " << ticked << " against " << unticked;
        everywindow::CloseEveryWindow(window);
        InstallAppComponents();
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, DarkDesktopCheckBoxes, ::testing::ValuesIn(kSchemes),
                         [](const ::testing::TestParamInfo<Scheme>& info) {
                             return everywindow::ParameterName(info.param.name);
                         });

INSTANTIATE_TEST_SUITE_P(Windows, DarkDesktop,
                         ::testing::Combine(::testing::ValuesIn(Windows()),
                                            ::testing::ValuesIn(kSchemes)),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return everywindow::ParameterName(std::get<1>(info.param).name) + "_" +
                                    everywindow::ParameterName(std::get<0>(info.param).name);
                         });

} // namespace
