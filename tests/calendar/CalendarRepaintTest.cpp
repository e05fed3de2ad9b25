// The calendar repaints what a change of the plan changed: the days whose drawing changed, the
// whole month when its heading or font did, the name strip when its text or colour did; and the
// screen then shows what a full repaint would.
#include "CalendarFixture.h"
#include "GuiInput.h"
#include "ScreenPixels.h"
#include "settings/PrefsClass.h"
#include "state/FontSizes.h"

#include "base/Clock.h"
#include "calendar/CalendarWndw.h"
#include "calendar/MonthCanvas.h"
#include "calendar/MonthDrawing.h"
#include "engine/FractionDates.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/PlanCanvas.h"
#include "kit/UpDownArrows.h"
#include "plan/VelquinWndw.h"
#include "schedule/CalendarFont.h"
#include "schedule/PlanHolidays.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// The calendar's font size in points, through its menu's index (kLabelSizes: 9 is row 1, 14
// row 6, 30 row 11).
void SetCalendarFontSize(int points) {
    // The search starts at row 1, so row 0 is never picked. A size that the table lacks leaves
    // gCalendarFontSize as it was, and the assertion below then fails. That assertion returns from
    // this helper only; the calling test runs on.
    for (std::size_t row = 1; row < kLabelSizes.size(); ++row) {
        if (kLabelSizes[row] == points) {
            gCalendarFontSize = static_cast<int64_t>(row);
        }
    }
    ASSERT_EQ(GetCalendarFontSize(gCalendarFontSize), points);
}

// --- The part of a month that a change repaints --------------------------------------------

class MonthChange : public ::testing::Test {
protected:
    // The globals come first because the courses are initialised from gPrefs. Course 0 then has
    // ten fractions from Monday 3 March 2025, which on a Monday to Friday week end on Friday 14
    // March.
    void SetUp() override {
        InitGlobals();
        // The fixed clock puts today, 10 March, inside the month that is drawn, so the pictures do
        // not depend on the day the tests run.
        SetClock([] { return DateTime::FromLocal(2025, 3, 10, 10).SecondsFrom1970(); });
        for (std::size_t c = 0; c < courses.size(); ++c) {
            courses[c].Init(static_cast<int32_t>(c),
                            CourseStart::OfProgram(static_cast<int32_t>(c), gPrefs));
            courses[c].InitTxDays(gPrefs);
        }
        courses[0].include = true;
        courses[0].numFractions = 10;
        courses[0].startDate = MakeDate(2025, 3, 3);
        SetCalendarFontSize(9);
    }
    // The tests write globals such as the font size, skip days and a month name, so the globals
    // are initialised again on both sides of each test.
    void TearDown() override {
        SetClock({});
        InitGlobals();
    }

    // Builds March 2025 from the fixture's own courses, not from gPlan. The fraction dates are
    // recalculated first, because the tests change only counts, start dates and skip days; without
    // this step the cells would still hold the old dates.
    CalendarMonthCells Cells() {
        for (RegimenClass& course : courses) {
            CalcFractionDates(course);
        }
        CalendarMonthInput input;
        input.month = 3;
        input.year = 2025;
        input.courses = courses.data();
        input.escCourse = &gESCCourse;
        input.today = DateTime::Now().SecondsFrom1970();
        input.clinicWeek = gPrefs.dayEnabled;
        return CalendarMonth(input);
    }

    // Without clip and under this is a full drawing on white. With both it imitates a partial
    // repaint: the old picture stays, and only the pixels inside the region can change. QImage
    // copies on write, so the caller's picture is left alone.
    QImage Drawn(const CalendarMonthCells& cells, std::optional<double> clicked,
                 const QRegion* clip = nullptr, const QImage* under = nullptr) {
        QImage image = under ? *under : QImage(225, 225, QImage::Format_RGB32);
        if (!under) {
            image.fill(Qt::white);
        }
        QPainter g(&image);
        if (clip) {
            g.setClipRegion(*clip);
        }
        DrawCalendarMonth(g, 0, 0, kCalendarMonthSize, cells, 3, 2025, clicked, false);
        return image;
    }

    std::array<RegimenClass, 9> courses;
};

// For each change: the month drawn before, then drawn after only within the region the change
// names, equals the month drawn after in full, and the region is smaller than the square.
TEST_F(MonthChange, RepaintingTheChangedDaysGivesTheWholeMonthsPixels) {
    const double clickedBefore = MakeDate(2025, 3, 5).SecondsFrom1970();
    // The clicked day is a local of the loop, so a change receives it by reference; the other
    // changes write to the courses or the skip days.
    struct Case {
        const char* what;
        std::function<void(double& clicked)> change;
    };
    // Going from 10 to 12 fractions adds Monday 17 and Tuesday 18 March. Moving the clicked day
    // from the 5th to the 20th must repaint both days, the one left and the one entered.
    const Case cases[] = {
        {"two fractions more", [this](double&) { courses[0].numFractions = 12; }},
        {"a second course on the same days",
         [this](double&) {
             courses[1].include = true;
             courses[1].numFractions = 2;
             courses[1].startDate = MakeDate(2025, 3, 4);
         }},
        {"the clicked day moved",
         [](double& clicked) { clicked = MakeDate(2025, 3, 20).SecondsFrom1970(); }},
        {"a skip day", [](double&) { SetUserHoliday(2025, 3, 6, true); }},
        // Large numbers reach past their day's square into the next ones.
        {"two fractions more in a large font", [this](double&) { courses[0].numFractions = 12; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same plan. Without this the skip day of one case would still
        // shift the fractions in the next. Course 1 only has to be left out, since the case that
        // includes it sets its count and start again.
        ClearPlanHolidays();
        courses[0].numFractions = 10;
        courses[1].include = false;
        // The font follows the case's text: a description containing "large" gets 30 points, the
        // others 9, so rewording a description can change what is tested.
        const bool large = std::string(c.what).find("large") != std::string::npos;
        SetCalendarFontSize(large ? 30 : 9);
        double clicked = clickedBefore;
        const CalendarMonthCells beforeCells = Cells();
        QImage screen(225, 225, QImage::Format_RGB32);
        const MonthFace before = CalendarMonthFace(beforeCells, 3, 2025, clicked);
        const QImage shown = Drawn(beforeCells, clicked);

        c.change(clicked);
        const CalendarMonthCells afterCells = Cells();
        const MonthFace after = CalendarMonthFace(afterCells, 3, 2025, clicked);
        // The answer has three forms: no value means the whole square, an empty region means
        // nothing, and otherwise only the region is repainted. Hence the check for a value before
        // it is used.
        const std::optional<QRegion> region = MonthFaceChange(before, after, &screen);
        ASSERT_TRUE(region.has_value());
        EXPECT_FALSE(region->isEmpty());
        // QRegion::contains with a rectangle is true on any overlap, so this demands that not one
        // pixel of the top 32 rows is in the region.
        EXPECT_FALSE(region->contains(QRect(0, 0, 225, 32))); // the heading stays
        EXPECT_LT(region->boundingRect().width() * region->boundingRect().height(), 225 * 225);

        // The old picture is not cleared first, so the region must cover both the vanished and the
        // new marks, and the drawing itself must paint over old ink there.
        const QImage repainted = Drawn(afterCells, clicked, &*region, &shown);
        EXPECT_EQ(repainted, Drawn(afterCells, clicked));
    }
}

TEST_F(MonthChange, AnUnchangedMonthRepaintsNothingAndANewHeadingAllOfIt) {
    QImage screen(225, 225, QImage::Format_RGB32);
    const CalendarMonthCells cells = Cells();
    const MonthFace face = CalendarMonthFace(cells, 3, 2025, std::nullopt);
    // The second face is built anew from the same cells, so the two must compare equal by content.
    const std::optional<QRegion> same =
        MonthFaceChange(face, CalendarMonthFace(cells, 3, 2025, std::nullopt), &screen);
    ASSERT_TRUE(same.has_value());
    EXPECT_TRUE(same->isEmpty());

    SetCalendarFontSize(14);
    EXPECT_FALSE(MonthFaceChange(face, CalendarMonthFace(Cells(), 3, 2025, std::nullopt), &screen));
    // Back to the first size, so that the month's name is the only difference left from the first
    // face.
    SetCalendarFontSize(9);
    gHolidays.monthName[3] = "Maart";
    EXPECT_FALSE(MonthFaceChange(face, CalendarMonthFace(Cells(), 3, 2025, std::nullopt), &screen));
}

// --- The window ------------------------------------------------------------------------------

class CalendarRepaint : public CalendarOverTwoCourses {
protected:
    // The window's opening paints are finished here, before a test starts to record, so they are
    // not counted as the effect of its click.
    void SetUp() override {
        CalendarOverTwoCourses::SetUp();
        ASSERT_TRUE(gui::WaitExposed(calendar_));
        gui::Settle();
    }

    // Slots count from 0 and object names from 1: slot 0 is Calendar1.
    MonthCanvas* Month(int slot) {
        return calendar_->findChild<MonthCanvas*>(QStringLiteral("Calendar%1").arg(slot + 1));
    }
    PlanCanvas* NameStrip() {
        return calendar_->findChild<PlanCanvas*>(QStringLiteral("CourseNameCanvas"));
    }
    void ExpectScreenIsFresh() {
        for (int slot = 0; slot < 4; ++slot) {
            SCOPED_TRACE(slot);
            EXPECT_EQ(gui::Shown(Month(slot)), gui::Fresh(Month(slot)));
        }
        EXPECT_EQ(gui::Shown(NameStrip()), gui::Fresh(NameStrip()));
    }
};

TEST_F(CalendarRepaint, AFractionMoreRepaintsTheDaysItChangedAndNothingElse) {
    ASSERT_EQ(calendar_->MonthOfSlot(0), 6);
    gui::PaintedRegion june(Month(0));
    gui::PaintedRegion july(Month(1));
    gui::PaintedRegion strip(NameStrip());
    // Course 1, 3 to 7 June: a sixth fraction on Monday 10 June, and course 2 (from 10 June)
    // shares that day.
    gui::Click(calendar_->findChild<UpDownArrows*>(QStringLiteral("CourseNumFArrows"))->UpButton());
    gui::Settle();
    ASSERT_EQ(gPlan.courses[0].numFractions, 6);
    EXPECT_GT(june.paints, 0);
    // The limit is a quarter of the square, 12656 pixels, taken on the bounding rectangle, so
    // changed days far apart would also exceed it.
    EXPECT_LT(june.region.boundingRect().width() * june.region.boundingRect().height(),
              225 * 225 / 4);
    EXPECT_EQ(july.paints, 0);
    EXPECT_EQ(strip.paints, 0);
    ExpectScreenIsFresh();
    // The screen after the partial repaint, for review.
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(
            gui::Shown(calendar_).save(folder + QStringLiteral("/CalendarAfterAFraction.png")));
    }
}

// Every refresh rewrites the holiday names under the months; a label whose names, font and
// layout stay as they are is not repainted, and one whose month changed shows its new names.
TEST_F(CalendarRepaint, TheHolidayNamesRepaintOnlyWhenTheirMonthChanges) {
    std::vector<QLabel*> labels;
    // Held by pointer so that the recorders stay at their addresses while the vector grows.
    std::vector<std::unique_ptr<gui::PaintedRegion>> painted;
    for (int slot = 0; slot < 4; ++slot) {
        labels.push_back(
            calendar_->findChild<QLabel*>(QStringLiteral("Month%1Holidays").arg(slot + 1)));
        ASSERT_NE(labels.back(), nullptr);
        painted.push_back(std::make_unique<gui::PaintedRegion>(labels.back()));
    }
    gui::Click(calendar_->findChild<UpDownArrows*>(QStringLiteral("CourseNumFArrows"))->UpButton());
    gui::Settle();
    // Proves that the click reached the plan; otherwise a missed click would also give zero
    // paints.
    ASSERT_EQ(gPlan.courses[0].numFractions, 6);
    for (int slot = 0; slot < 4; ++slot) {
        SCOPED_TRACE(slot);
        EXPECT_EQ(painted[static_cast<std::size_t>(slot)]->paints, 0);
    }
    gui::Click(calendar_->findChild<QWidget*>(QStringLiteral("MonthFwd")));
    gui::Settle();
    ASSERT_EQ(calendar_->MonthOfSlot(0), 7);
    // Pixels are compared here instead of paints, since a label whose old and new months have the
    // same names needs no repaint.
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(gui::Shown(label), gui::Fresh(label));
    }
}

TEST_F(CalendarRepaint, TheNameStripRepaintsWhenItsTextChanges) {
    gui::PaintedRegion strip(NameStrip());
    gui::Click(calendar_->findChild<QCheckBox*>(QStringLiteral("CourseIncludeCheckBox")));
    gui::Settle();
    ASSERT_EQ(calendar_->CourseNameText(), QStringLiteral("1. not included"));
    EXPECT_GT(strip.paints, 0);
    ExpectScreenIsFresh();
}

TEST_F(CalendarRepaint, ChangesBehindTheHiddenWindowShowWhenItReturns) {
    calendar_->hide();
    // Written straight into the model, so the PlanChanged call is what tells the windows. The
    // count alters the months and the name alters the strip, so both kinds of canvas are tested.
    gPlan.courses[0].numFractions = 12;
    gPlan.courses[0].name = "Boost";
    PlanChanged();
    gui::Settle();
    calendar_->show();
    ASSERT_TRUE(gui::WaitExposed(calendar_));
    gui::Settle();
    ASSERT_EQ(calendar_->CourseNameText(), QStringLiteral("1. Boost"));
    ExpectScreenIsFresh();
}

TEST_F(CalendarRepaint, StepsToAnotherMonthRepaintTheWholeSquares) {
    gui::PaintedRegion june(Month(0));
    gui::Click(calendar_->findChild<QWidget*>(QStringLiteral("MonthFwd")));
    gui::Settle();
    ASSERT_EQ(calendar_->MonthOfSlot(0), 7);
    // A new month changes the heading, so the painted area must span the full canvas, unlike the
    // few days of an added fraction.
    EXPECT_EQ(june.region.boundingRect(), Month(0)->rect());
    ExpectScreenIsFresh();
}

} // namespace
