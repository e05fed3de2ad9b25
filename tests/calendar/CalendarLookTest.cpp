// What the calendar's months look like: the pixels of a day with one to eight courses, the
// marks of today, the clicked day and skip days, holiday day numbers, and a picture of the
// whole window for review.
#include "base/Palette.h"
#include "calendar/CalendarWndw.h"

#include "GuiInput.h"
#include "base/Clock.h"
#include "calendar/MonthCanvas.h"
#include "calendar/MonthDrawing.h"
#include "engine/FractionDates.h"
#include "hub/WindowRegistry.h"
#include "plan/VelquinWndw.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QColor Q(const Color& c) {
    return QColor(c.r, c.g, c.b);
}

class CalendarLook : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        now = DateTime::FromLocal(2025, 3, 10, 10).SecondsFrom1970();
        SetClock([this] { return now; });
        WindowRegistry::Reset();
        for (std::size_t c = 0; c < 8; ++c) {
            courses[c].Init(static_cast<int32_t>(c),
                            CourseStart::OfProgram(static_cast<int32_t>(c), gPrefs));
            courses[c].bColor = palette[c];
        }
    }
    void TearDown() override {
        WindowRegistry::Reset();
        SetClock({});
        InitGlobals();
    }

    // One month drawn alone at (left, top) of a white picture.
    QImage Draw(int64_t month, int64_t year, std::optional<double> clicked, bool printing,
                int left = 0, int top = 0) {
        CalendarMonthInput input;
        input.month = month;
        input.year = year;
        input.courses = courses.data();
        input.escCourse = &gESCCourse;
        input.today = now;
        input.clinicWeek = gPrefs.dayEnabled;
        QImage image(left + 240, top + 240, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter g(&image);
        DrawCalendarMonth(g, left, top, 225, CalendarMonth(input), month, year, clicked, printing);
        return image;
    }

    void Treat(std::size_t course, double day) {
        courses[course].include = true;
        courses[course].numFractions = 1;
        courses[course].fractionDate[1] = day;
    }

    std::array<RegimenClass, 9> courses;
    const std::array<Color, 8> palette = {
        Color{255, 0, 0},   Color{0, 160, 0},   Color{0, 0, 255},  Color{255, 200, 0},
        Color{160, 0, 160}, Color{0, 200, 200}, Color{120, 60, 0}, Color{255, 120, 180}};
    double now = 0;
};

// March 2025: the 12th is at column 3, row 2: its cell spans x 96..129, y 96..129.
constexpr int kX = 96;
constexpr int kY = 96;

TEST_F(CalendarLook, ADayShowsEveryCourseTreatingIt) {
    const double day = MakeDate(2025, 3, 12).SecondsFrom1970();
    // Points inside the cell away from the number, the frame and the dividing lines, and the
    // course whose colour each must show.
    struct Case {
        int courses;
        std::vector<std::pair<QPoint, int>> points;
    };
    for (const Case& c : {
             Case{1, {{{20, 25}, 0}}}, Case{2, {{{4, 22}, 0}, {{28, 28}, 1}}}, // split diagonally
             Case{3, {{{20, 5}, 0}, {{20, 16}, 1}, {{20, 28}, 2}}},            // three bands
             Case{4, {{{15, 15}, 0}, {{24, 8}, 1}, {{8, 24}, 2}, {{24, 24}, 3}}},
             Case{8, {{{20, 1 + 2}, 0}, {{20, 30}, 7}}}, // eight bands
         }) {
        SCOPED_TRACE(c.courses);
        for (std::size_t k = 0; k < 8; ++k) {
            courses[k].include = false;
        }
        for (int k = 0; k < c.courses; ++k) {
            Treat(static_cast<std::size_t>(k), day);
        }
        const QImage image = Draw(3, 2025, std::nullopt, true);
        for (const auto& [at, course] : c.points) {
            EXPECT_EQ(image.pixelColor(kX + at.x(), kY + at.y()), Q(palette[course]))
                << at.x() << "," << at.y();
        }
    }
}

TEST_F(CalendarLook, EightBandsFillTheWholeCell) {
    const double day = MakeDate(2025, 3, 12).SecondsFrom1970();
    for (std::size_t k = 0; k < 8; ++k) {
        Treat(k, day);
    }
    const QImage image = Draw(3, 2025, std::nullopt, true);
    // Every row of the cell's inside shows one of the course colours, none the silver base.
    for (int y = 2; y < 32; ++y) {
        const QColor seen = image.pixelColor(kX + 28, kY + y);
        EXPECT_NE(seen, Q(palette::kSilver)) << "row " << y;
    }
    EXPECT_EQ(image.pixelColor(kX + 28, kY + 31), Q(palette[7]));
}

TEST_F(CalendarLook, MarksOfTodayTheClickedDayAndSkipDays) {
    SetUserHoliday(2025, 3, 12, true);
    const double clicked = MakeDate(2025, 3, 13).SecondsFrom1970();
    const QImage screen = Draw(3, 2025, clicked, false);
    // Today, Monday the 10th (column 1, row 2): a blue inner frame.
    EXPECT_EQ(screen.pixelColor(32 + 1, 96 + 16), Q(palette::kBlue));
    // The clicked 13th (column 4): a dark red inner frame on screen, none on paper.
    EXPECT_EQ(screen.pixelColor(128 + 1, 96 + 16), Q(palette::kDarkRed));
    const QImage paper = Draw(3, 2025, std::nullopt, true);
    EXPECT_EQ(paper.pixelColor(128 + 1, 96 + 16), Q(palette::kSilver));
    // The skip day's cross passes through the cell's centre.
    EXPECT_EQ(screen.pixelColor(kX + 20, kY + 20), Q(palette::kDarkRed));
    // Drawn at an offset, as on the page, the marks move with the month.
    const QImage moved = Draw(3, 2025, clicked, false, 240 - 225, 100);
    EXPECT_EQ(moved.pixelColor(15 + 32 + 1, 100 + 96 + 16), Q(palette::kBlue));
}

// Today inside a course, with one and with three courses treating it, on screen (also as the
// clicked day, which the window starts with) and on paper: the blue frame lies on the cell's
// inner edge and the cell keeps every course's colour inside it.
TEST_F(CalendarLook, TodaysCellKeepsTheColoursOfItsTreatments) {
    // Today, Monday 10 March 2025: column 1, row 2, the cell spans x 32..65, y 96..129.
    const int x = 32;
    const int y = 96;
    for (int count : {1, 3}) {
        for (std::size_t k = 0; k < 8; ++k) {
            courses[k].include = false;
        }
        for (int k = 0; k < count; ++k) {
            Treat(static_cast<std::size_t>(k), now);
        }
        const double noon = MakeDate(2025, 3, 10).SecondsFrom1970();
        for (const std::optional<double> clicked : {std::optional<double>(), std::optional(noon)}) {
            for (bool printing : {false, true}) {
                SCOPED_TRACE(count * 100 + clicked.has_value() * 10 + printing);
                const QImage image = Draw(3, 2025, clicked, printing);
                // The inner frame: blue, or dark red where the clicked-day frame covers it.
                EXPECT_EQ(image.pixelColor(x + 1, y + 20),
                          Q(clicked ? palette::kDarkRed : palette::kBlue));
                // Away from the frame and the number, each course's colour shows.
                if (count == 1) {
                    for (const QPoint at : {QPoint(20, 25), QPoint(3, 30), QPoint(30, 3)}) {
                        EXPECT_EQ(image.pixelColor(x + at.x(), y + at.y()), Q(palette[0]))
                            << at.x() << "," << at.y();
                    }
                } else {
                    EXPECT_EQ(image.pixelColor(x + 20, y + 5), Q(palette[0]));
                    EXPECT_EQ(image.pixelColor(x + 20, y + 16), Q(palette[1]));
                    EXPECT_EQ(image.pixelColor(x + 20, y + 28), Q(palette[2]));
                }
            }
        }
    }
}

// Writes the window's picture into VELQUIN_SCREENSHOT_DIR when it is set, for review.
TEST_F(CalendarLook, Screenshot) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    QDir().mkpath(folder);
    VelquinWndw::InstallFactory();
    CalendarWndw::InstallFactory();
    ASSERT_NE(VelquinWndw::Instance(), nullptr);
    gHolidays.Init();
    gHolidaySet = "none";
    // Three overlapping courses and a skip day.
    const int starts[] = {3, 10, 17};
    const int counts[] = {25, 15, 10};
    for (std::size_t c = 0; c < 3; ++c) {
        RegimenClass& course = gPlan.courses[c];
        course.include = true;
        course.numFractions = counts[c];
        course.bColor = palette[c];
        course.startDate = MakeDate(2025, 3, starts[c]);
        CalcFractionDates(course);
    }
    SetUserHoliday(2025, 3, 20, true);
    CalendarWndw* w = CalendarWndw::Instance();
    w->show();
    ASSERT_TRUE(gui::WaitExposed(w));
    w->UpdateCalendars();
    EXPECT_TRUE(w->grab().save(folder + "/calendar-window.png"));
}

} // namespace
