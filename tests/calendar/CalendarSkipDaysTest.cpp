// Skip days marked on the calendar with Shift-click move the courses that are scheduled, not the
// course left out of the plan: a missed week after part of a head-and-neck course leaves the
// intended course, and so the makeup's target, as planned.
#include "../app/AlertRecorder.h"
#include "GuiInput.h"
#include "base/Clock.h"
#include "calendar/CalendarWndw.h"
#include "engine/FractionDates.h"
#include "hub/AppWindow.h"
#include "hub/WindowRegistry.h"
#include "kit/ModelValues.h"
#include "kit/PlanListBox.h"
#include "makeup/MakeupWndw.h"
#include "plan/VelquinWndw.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/LoadBiology.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

class CalendarSkipDays : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        const fs::path data = fs::path(home.path().toStdString()) / "data";
        fs::create_directories(data);
        for (const char* folder : {"VelquinData", "VelquinHolidays"}) {
            fs::copy(fs::path(VELQUIN_SOURCE_DATA_DIR) / folder, data / folder,
                     fs::copy_options::recursive);
        }
        now = DateTime::FromLocal(2027, 3, 22, 10).SecondsFrom1970();
        SetClock([this] { return now; });
        InitGlobals();
        gPrefs.dataFolder = data.string();
        ASSERT_TRUE(LoadBiologyFromFolders(data, data, "none"));
        WindowRegistry::Reset();
        VelquinWndw::InstallFactory();
        MakeupWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        plan = VelquinWndw::Instance();
        ASSERT_NE(plan, nullptr);
        plan->show();
        ASSERT_TRUE(gui::WaitExposed(plan));
        gHolidaySet = "none";
        gHolidays.Init();
        FreshCourses();
    }
    // Every course left out and no skip day.
    static void FreshCourses() {
        ClearPlanHolidays();
        gPlan.courseIndex = 0;
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
            c.Init(slot, CourseStart::OfProgram(slot, gPrefs));
            c.InitTxDays(gPrefs);
            c.include = false;
        }
    }
    void TearDown() override {
        MakeupWndw::SetDateChooser({});
        WindowRegistry::Reset();
        SetClock({});
        InitGlobals();
    }

    static void Course(int slot, const char* name, int n, bool include) {
        RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
        c.name = name;
        c.numFractions = n;
        c.RxFrac = 200;
        c.totalDose = n * 200.0;
        c.include = include;
        c.startDate = MakeDate(2027, 3, 1);
        CalcFractionDates(c);
    }

    // The head-and-neck tissue from the library, with repopulation, as a user sets them.
    void HeadAndNeckWithRepopulation() {
        plan->InitCourseList();
        plan->UpdateAllTreatment();
        plan->HandleTRChanged();
        auto* library = gui::Find<QComboBox>(QStringLiteral("ABMenu"), plan);
        ASSERT_NE(library, nullptr);
        const int row = library->findText(QStringLiteral("Head and neck SCC"));
        ASSERT_GE(row, 0);
        gui::ChoosePopupRow(library, row);
        gui::Settle();
        if (!gTissue.includeRepopulation) {
            ASSERT_TRUE(gui::Click(QStringLiteral("ProlifCheckBox"), plan));
            gui::Settle();
        }
        ASSERT_TRUE(gTissue.includeRepopulation);
        ASSERT_DOUBLE_EQ(gPlan.courses[0].biology.k, 0.9);
        ASSERT_DOUBLE_EQ(gPlan.courses[0].biology.Tk, 21);
    }

    // Shift-clicks Monday 22 to Friday 26 March 2027 on the calendar's first month.
    void MarkTheMissedWeek() {
        CalendarWndw* calendar = CalendarWndw::Instance();
        calendar->show();
        ASSERT_TRUE(gui::WaitExposed(calendar));
        calendar->month1 = 3;
        calendar->year1 = 2027;
        calendar->ValidateMonths();
        calendar->UpdateCalendars();
        gui::Settle();
        for (int day = 22; day <= 26; ++day) {
            for (const CalendarDayClass& cell : calendar->CellsOfSlot(0)) {
                if (cell.enabled && cell.d->Day() == day) {
                    gui::DesktopClick(calendar->Control("Calendar1"), Qt::ShiftModifier,
                                      QPoint(cell.X + 16, cell.Y + 16));
                }
            }
        }
        gui::Settle();
        for (int day = 22; day <= 26; ++day) {
            ASSERT_TRUE(IsPlanHoliday(MakeDate(2027, 3, day))) << day;
        }
    }

    QString CourseCell(int row, int column) const {
        const QTableWidgetItem* cell =
            plan->Control<PlanListBox>("CourseListBox")->item(row, column);
        return cell ? cell->text().trimmed() : QString();
    }

    QTemporaryDir home;
    double now = 0;
    VelquinWndw* plan = nullptr;
    AlertRecorder alerts;
};

// 35 x 200 cGy Monday to Friday from Monday 1 March 2027: the last on Friday 16 April, 47 days.
// "Head and neck SCC": alpha/beta 10, k 0.9 Gy a day after Tk 21 days, days counted whole.
// BED 70 x 1.2 - 0.9 x (47 - 21) = 84 - 23.4 = 60.60. Moved by the skip days of 22 to 26 March
// it would end on Friday 23 April, 54 days: 84 - 0.9 x 33 = 54.30. A course left out of the
// plan stays as planned; the same course in the plan moves off the skip days.
TEST_F(CalendarSkipDays, AMissedWeekMovesTheScheduledCourseNotTheOneLeftOut) {
    struct Case {
        bool include;
        int lastDay; // of April
        const char* days;
        const char* acute;
    };
    for (const Case& c : {Case{false, 16, "47", "60.60  LQ"}, Case{true, 23, "54", "54.30  LQ"}}) {
        SCOPED_TRACE(c.include ? "included" : "left out");
        FreshCourses();
        Course(0, "Oropharynx 70 Gy", 35, c.include);
        HeadAndNeckWithRepopulation();
        EXPECT_EQ(CourseCell(0, 8), MediumDate(MakeDate(2027, 4, 16)));
        EXPECT_EQ(CourseCell(0, 10), "60.60  LQ");
        MarkTheMissedWeek();
        EXPECT_EQ(CourseCell(0, 8), MediumDate(MakeDate(2027, 4, c.lastDay)));
        EXPECT_EQ(CourseCell(0, 9), c.days);
        EXPECT_EQ(CourseCell(0, 10), c.acute);
    }
}

// The intended course as above, left out; 15 x 200 cGy given on 1 to 19 March (19 days, before
// Tk: 30 x 1.2 = 36.00); the week of 22 March missed. The makeup, 20 fractions from Monday
// 29 March, ends on Friday 23 April: the plan's time is 54 days, its repopulation
// 0.9 x (54 - 21) = 29.7. 36 + 20 d (1 + d / 10) - 29.7 = 60.60 gives 20 d + 2 d^2 = 54.3,
// d^2 + 10 d - 27.15 = 0, d = (-10 + sqrt(208.6)) / 2 = (-10 + 14.4430) / 2 = 2.2215 Gy.
TEST_F(CalendarSkipDays, TheMakeupAfterAMissedWeekRestoresTheIntendedCourseAsPlanned) {
    Course(0, "Oropharynx 70 Gy", 35, false);
    Course(1, "Oropharynx, given", 15, true);
    gPlan.courses[0].AcuteIntended = true;
    gAcute = true;
    HeadAndNeckWithRepopulation();
    MarkTheMissedWeek();
    EXPECT_EQ(CourseCell(0, 10), "60.60  LQ");
    EXPECT_EQ(CourseCell(1, 8), MediumDate(MakeDate(2027, 3, 19)));
    EXPECT_EQ(CourseCell(1, 10), "36.00  LQ");

    MakeupWndw::SetDateChooser(
        [](double, QWidget*) { return MakeDate(2027, 3, 29).SecondsFrom1970(); });
    auto* makeup = qobject_cast<MakeupWndw*>(WindowRegistry::Get(AppWindow::Makeup));
    ASSERT_NE(makeup, nullptr);
    makeup->show();
    ASSERT_TRUE(gui::WaitExposed(makeup));
    gui::Click(makeup->ChooseDateButton());
    gui::Settle();
    EXPECT_EQ(makeup->IntendedBEDText()->text(), "60.60");
    EXPECT_EQ(makeup->NumFractions()->text(), "20");
    EXPECT_TRUE(makeup->MakeupCourseInfo()->text().contains("20 x 222.1"))
        << makeup->MakeupCourseInfo()->text().toStdString();
    gui::Click(makeup->CancelBtn());
    gui::Settle();
}

} // namespace
