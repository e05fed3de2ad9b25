/*
 * Drives the course calendar window with clicks, keys and direct calls, and checks that the plan
 * model, the plan window and the calendar's panel agree afterwards. The fixture fixes the clock,
 * opens both windows and fills the plan with three included courses of five fractions, Monday to
 * Friday. The tests share the global plan: its course index says which course is active, and the
 * calendar's bound course is either that one or, in ESC mode, the equivalent single course. After
 * writing to the model directly, a test has to call the update methods itself before it reads a
 * control. The printing tests answer the print dialogs with a fake and read the PDF's text back.
 */
#include "GuiInput.h"
#include "TemporaryHome.h"
#include "preview/FakePrintDialogs.h"

#include "calendar/CalendarPage.h"
#include "hub/EscView.h"
#include "hub/PreviewView.h"
#include "state/WindowCodes.h"

#include "base/Clock.h"
#include "base/UserAlerts.h"
#include "calendar/CalendarCourseList.h"
#include "calendar/CalendarWndw.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "hub/AppWindow.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/ModelValues.h"
#include "kit/UpDownArrows.h"
#include "menus/CalendarMenuBar.h"
#include "menus/MenuItem.h"
#include "plan/VelquinWndw.h"
#include "preview/PrintDialogs.h"
#include "preview/PrinterSetup.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/MyDateClass.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "storage/PlanFiles.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Wednesday 12 June 2024, 09:30 local time.
double FixedNow() {
    return DateTime::FromLocal(2024, 6, 12, 9, 30).SecondsFrom1970();
}

// The plan window and a shown course calendar over a plan of three included courses.
class CalendarPanelTest : public ::testing::Test {
protected:
    // The order matters. The home folder and the clock are replaced before a window exists, so the
    // calendar opens on June 2024. The registry is emptied before the factories are installed, and
    // the preferences are set before the courses that take their week from them.
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        SetClock(FixedNow);
        InitGlobals();
        gPrefs.TxDaysPerWk = 5;
        for (int d = 0; d < 7; ++d) {
            // Index 0 is Sunday, so 1 to 5 switch on Monday to Friday.
            gPrefs.dayEnabled[static_cast<std::size_t>(d)] = d >= 1 && d <= 5;
        }
        WindowRegistry::Reset();
        VelquinWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        plan_ = VelquinWndw::Instance();
        ASSERT_NE(plan_, nullptr);
        // The plan window's opening brings back the plan of an earlier test: the plan is set
        // after it.
        gPlan.courseIndex = 0;
        // Skip days left in the plan would push treatment days on and spoil the dates the tests
        // count out.
        ClearPlanHolidays();
        for (int i = 0; i < 8; ++i) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(i)];
            c.Init(i, CourseStart::OfProgram(i, gPrefs));
            // Takes the week from the preferences set above. A test that changes the preferences
            // later does not change the week of these courses.
            c.InitTxDays(gPrefs);
            c.include = i < 3;
            c.name = "Course " + std::to_string(i + 1);
            c.numFractions = 5;
            // Gives 3, 6 and 9 June for the included courses. Course 2 thus starts before course 1
            // ends on 7 June, which leaves the automatic sequence something to move.
            c.startDate = MakeDate(2024, 6, 3 + 3 * i);
        }
        calendar_ = CalendarWndw::Instance();
        ASSERT_NE(calendar_, nullptr);
        calendar_->show();
        // The courses were written straight into the model, so the derived dates and doses and
        // both windows have to be brought up to date by hand.
        plan_->UpdateAllTreatment();
        plan_->HandleTRChanged();
        gui::Settle();
    }

    // The key probe goes first because it may refer to a local variable of the test that has just
    // ended. The windows are reset before the clock and the globals they work with.
    void TearDown() override {
        VelquinWndw::SetControlKeyProbeForTests({});
        WindowRegistry::Reset();
        SetClock({});
        InitGlobals();
    }

    // Searches the calendar window only. Some names, such as CourseNumF, also exist in the plan
    // window, where the control is an edit field and not a label. The result is null when the name
    // is unknown or the control is of another type, and most callers use it unchecked.
    template <class T> T* Find(const char* name) const {
        return calendar_->findChild<T*>(QString::fromLatin1(name));
    }
    // Settling after the click lets queued updates run, so the caller can check the result at
    // once. A missing control ends only this helper, not the test that called it.
    void Click(const char* name) {
        QWidget* control = Find<QWidget>(name);
        ASSERT_NE(control, nullptr) << name;
        gui::Click(control);
        gui::Settle();
    }
    RegimenClass& Active() { return gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)]; }
    // Gives the start as text such as 2024-06-03, so that a failed comparison is easy to read. The
    // hour is not part of it, and tests that care about noon check it separately.
    std::string Start(const RegimenClass& c) const {
        const DateTime& d = c.startDate;
        char text[16];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(d.Year()), int(d.Month()),
                      int(d.Day()));
        return text;
    }

    std::unique_ptr<QTemporaryDir> home_;
    // Both pointers come from the windows' Instance methods and are not deleted here.
    VelquinWndw* plan_ = nullptr;
    CalendarWndw* calendar_ = nullptr;
};

TEST_F(CalendarPanelTest, OpensInImrModeOnTheCurrentMonthBoundToTheActiveCourse) {
    EXPECT_TRUE(calendar_->TRCalendar);
    // June 2024 comes from the fixed clock, not from the start dates of the courses.
    EXPECT_EQ(calendar_->month1, 6);
    EXPECT_EQ(calendar_->year1, 2024);
    EXPECT_EQ(calendar_->pCourse, &gPlan.courses[0]);
    EXPECT_TRUE(Find<QRadioButton>("TRButton")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("ERButton")->isChecked());
    EXPECT_EQ(calendar_->windowTitle(), "Integrated Multicourse Regimen (IMR) Calendar");
    EXPECT_EQ(Find<QLabel>("CourseNumF")->text(), "5");
    EXPECT_EQ(calendar_->CourseNameText(), "1. Course 1");
    // A bold number button marks the active course. The buttons count from 0 while the texts count
    // from 1.
    EXPECT_TRUE(Find<QPushButton>("BevelButton0")->font().bold());
}

TEST_F(CalendarPanelTest, ThePatientLineFollowsEachValueWithItsComma) {
    gPatient.name = "N";
    gPatient.ID = "7";
    gPatient.site = "S";
    gDoctorName = "D";
    calendar_->UpdatePatientInfo();
    EXPECT_EQ(Find<QLabel>("PatientNameText")->text(),
              "Patient name: N, ID: 7, Site: S, Doctor: D");
    gPatient.name.clear();
    gPatient.ID.clear();
    gPatient.site.clear();
    gDoctorName.clear();
    calendar_->UpdatePatientInfo();
    // Empty values keep their captions and commas, so the line does not change its shape with the
    // patient.
    EXPECT_EQ(Find<QLabel>("PatientNameText")->text(), "Patient name: , ID: , Site: , Doctor: ");
}

// Hidden, the calendar is not refreshed: shown again, it shows the plan as it is now, its
// patient line, its course list and its panel alike.
TEST_F(CalendarPanelTest, AWindowShownAgainShowsThePlanAsItIsNow) {
    calendar_->hide();
    gui::Settle();
    gPatient.name = "Hanna";
    gPatient.ID = "HN-0001";
    gPlan.courses[1].name = "Boost";
    gPlan.courses[1].numFractions = 8;
    // 1 July 2024 is a Monday and so a treatment day. The list can show exactly this date, with no
    // move to a later one.
    gPlan.courses[1].startDate = MakeDate(2024, 7, 1);
    plan_->UpdateAllTreatment();
    plan_->SetActiveCourse(1);
    gui::Settle();

    // Nothing between hiding and this call updates the calendar by hand, so showing the window has
    // to bring all its parts up to date.
    calendar_->show();
    gui::Settle();
    EXPECT_TRUE(
        Find<QLabel>("PatientNameText")->text().startsWith("Patient name: Hanna, ID: HN-0001,"));
    auto* list = Find<CalendarCourseList>("CourseListBox");
    EXPECT_EQ(list->item(1, 1)->text(), "Boost");
    EXPECT_EQ(list->item(1, 5)->text(), "8");
    // The start cell carries the date as seconds in its user data, so the check does not depend on
    // how the date is written out.
    EXPECT_DOUBLE_EQ(list->item(1, CalendarCourseList::kStartColumn)->data(Qt::UserRole).toDouble(),
                     MakeDate(2024, 7, 1).SecondsFrom1970());
    EXPECT_TRUE(list->CellBold(1));
    EXPECT_TRUE(Find<QPushButton>("BevelButton1")->font().bold());
    EXPECT_FALSE(Find<QPushButton>("BevelButton0")->font().bold());
    EXPECT_EQ(calendar_->CourseNameText(), "2. Boost");
    EXPECT_EQ(Find<QLabel>("CourseNumF")->text(), "8");
}

// A plan opened while the calendar is shown, saved with its sixth course active: the panel
// names, counts and highlights course 6 alone, and so does the list.
TEST_F(CalendarPanelTest, APlanOpenedWhileShownBindsThePanelToItsActiveCourse) {
    for (int i = 0; i < 8; ++i) {
        gPlan.courses[static_cast<std::size_t>(i)].include = true;
    }
    gPlan.courses[5].name = "Six";
    gPlan.courses[5].numFractions = 12;
    gPlan.courses[4].name = "Five";
    gPlan.courses[4].numFractions = 3;
    gPlan.courseIndex = 5;
    const QString path = home_->filePath("six.vqn");
    ASSERT_TRUE(WritePlanDocumentFile(path));
    // Course 5 is made active after the file was saved with course 6. The checks below can then
    // pass only if opening the file moves the binding, and a panel that was not refreshed would
    // still show Five and 3.
    plan_->SetActiveCourse(4);
    gui::Settle();
    ASSERT_EQ(calendar_->CourseNameText(), "5. Five");

    ASSERT_TRUE(plan_->OpenFile(path));
    gui::Settle();
    EXPECT_EQ(gPlan.courseIndex, 5);
    for (int k = 0; k < 8; ++k) {
        const QString button = QStringLiteral("BevelButton%1").arg(k);
        // Checks all eight buttons, because a leftover bold button of the former course would be
        // missed by looking at the sixth alone.
        EXPECT_EQ(Find<QPushButton>(button.toLatin1().constData())->font().bold(), k == 5) << k;
    }
    EXPECT_EQ(calendar_->pCourse, &gPlan.courses[5]);
    EXPECT_EQ(calendar_->CourseNameText(), "6. Six");
    EXPECT_EQ(Find<QLabel>("CourseNumF")->text(), "12");
    auto* list = Find<CalendarCourseList>("CourseListBox");
    for (int row = 0; row < 8; ++row) {
        // The row is translated into its course instead of taking the two numbers to be the same.
        EXPECT_EQ(list->CellBold(row), list->CourseOfRow(row) == 5) << row;
    }
}

TEST_F(CalendarPanelTest, CourseButtonsChooseTheActiveCourseAndEscModeDisablesThem) {
    Click("BevelButton2");
    EXPECT_EQ(gPlan.courseIndex, 2);
    EXPECT_EQ(calendar_->pCourse, &gPlan.courses[2]);
    EXPECT_TRUE(Find<QPushButton>("BevelButton2")->font().bold());
    EXPECT_FALSE(Find<QPushButton>("BevelButton0")->font().bold());
    EXPECT_EQ(calendar_->CourseNameText(), "3. Course 3");
    auto* list = Find<CalendarCourseList>("CourseListBox");
    EXPECT_TRUE(list->CellBold(2));

    // The plan window's own choice is taken up at the next use.
    plan_->SetActiveCourse(1);
    gui::Settle();
    // The click must reach course 2, which the plan window chose, and not course 3, which was
    // chosen in the calendar before. Checking both flags catches a binding that was left behind.
    Click("CourseBIDCheckBox");
    EXPECT_TRUE(gPlan.courses[1].BID);
    EXPECT_FALSE(gPlan.courses[2].BID);

    // ESC mode binds the panel to the equivalent course. Controls that only make sense for one of
    // several courses are closed, while twice daily and the fraction count stay open because the
    // equivalent course has them too.
    Click("ERButton");
    EXPECT_FALSE(calendar_->TRCalendar);
    EXPECT_EQ(calendar_->pCourse, &gESCCourse);
    EXPECT_EQ(calendar_->windowTitle(), "Equivalent Single Course (ESC) Calendar");
    for (const char* name : {"BevelButton0", "BevelButton7", "CourseListBox", "AutoCalcBtn",
                             "CourseIncludeCheckBox", "CourseSimCheckBox"}) {
        EXPECT_FALSE(Find<QWidget>(name)->isEnabled()) << name;
    }
    // The equivalent course counts as included and not simulated, whatever the plan's active
    // course has set.
    EXPECT_TRUE(Find<QCheckBox>("CourseIncludeCheckBox")->isChecked());
    EXPECT_FALSE(Find<QCheckBox>("CourseSimCheckBox")->isChecked());
    EXPECT_TRUE(Find<QLabel>("CourseSequence")->text().isEmpty());
    EXPECT_TRUE(Find<QPushButton>("BevelButton1")->font().bold()) << "the plan's active course";
    EXPECT_TRUE(Find<QWidget>("CourseBIDCheckBox")->isEnabled());
    EXPECT_TRUE(Find<QWidget>("CourseNumFArrows")->isEnabled());
}

TEST_F(CalendarPanelTest, IncludeAndSimulationEditTheBoundCourse) {
    Click("CourseIncludeCheckBox");
    EXPECT_FALSE(gPlan.courses[0].include);
    // An excluded course keeps its number in the name strip but loses its name there.
    EXPECT_EQ(calendar_->CourseNameText(), "1. not included");
    Click("CourseIncludeCheckBox");
    EXPECT_TRUE(gPlan.courses[0].include);
    Click("CourseSimCheckBox");
    EXPECT_TRUE(gPlan.courses[0].simulation);
    EXPECT_TRUE(Find<QCheckBox>("CourseSimCheckBox")->isChecked());
    // A value written by the program is no click.
    Find<QCheckBox>("CourseSimCheckBox")->setChecked(false);
    // Settling gives a handler that wrongly reacts to the written value the chance to run before
    // the flag is checked.
    gui::Settle();
    EXPECT_TRUE(gPlan.courses[0].simulation);
}

TEST_F(CalendarPanelTest, FractionArrowsApplyTheCountThroughThePlanField) {
    // A plain click steps by one, from 5 to 6. The new count must show in three places: the model,
    // the plan window's field and the calendar's label.
    auto* arrows = Find<UpDownArrows>("CourseNumFArrows");
    gui::Click(arrows->UpButton());
    gui::Settle();
    EXPECT_EQ(gPlan.courses[0].numFractions, 6);
    EXPECT_EQ(plan_->Control<QLineEdit>("CourseNumF")->text(), "6");
    EXPECT_EQ(Find<QLabel>("CourseNumF")->text(), "6");
    bool control = true;
    // With the control key reported as held the arrows step by five: 6 becomes 1, and the next
    // click stops at 0 instead of going negative. The probe refers to the local variable, which
    // therefore has to live as long as the probe is used.
    VelquinWndw::SetControlKeyProbeForTests([&] { return control; });
    gui::Click(arrows->DownButton());
    gui::Settle();
    EXPECT_EQ(gPlan.courses[0].numFractions, 1);
    gui::Click(arrows->DownButton());
    gui::Settle();
    EXPECT_EQ(gPlan.courses[0].numFractions, 0) << "3 - 5 stops at 0";
    // An input left armed would wait in the plan window and could be applied later to some other
    // course.
    EXPECT_FALSE(plan_->InputArmed());
}

// A reader hears what the count's arrows step, named as the plan window names its own, and the
// count is labelled by its caption.
TEST_F(CalendarPanelTest, FractionArrowsAreNamedAfterTheCount) {
    auto* arrows = Find<UpDownArrows>("CourseNumFArrows");
    const auto name = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    EXPECT_EQ(name(arrows->UpButton()), QStringLiteral("Step up # Fractions"));
    EXPECT_EQ(name(arrows->DownButton()), QStringLiteral("Step down # Fractions"));
    // Compares the two windows directly, so renaming the arrows in one of them alone fails here.
    EXPECT_EQ(name(plan_->Control<UpDownArrows>("CourseNumFArrows")->UpButton()),
              name(arrows->UpButton()));
    QStringList captions;
    // Asks for the interfaces that stand in the label relation to the count and collects their
    // names. An accessible caption needs this link, since standing next to the count on the screen
    // is not enough.
    for (const auto& [label, relation] :
         QAccessible::queryAccessibleInterface(Find<QLabel>("CourseNumF"))
             ->relations(QAccessible::Label)) {
        captions << label->text(QAccessible::Name);
    }
    EXPECT_TRUE(captions.contains(QStringLiteral("# Fractions:")))
        << captions.join(", ").toStdString();
}

TEST_F(CalendarPanelTest, AnArrowAtTheTopLeavesNoFlagForTheNextCourse) {
    // 999 is the highest count. Stepping up from it changes nothing, and this is the case in which
    // a pending input could be left behind because no change follows to use it up.
    gPlan.courses[0].numFractions = 999;
    plan_->HandleTRChanged();
    gui::Settle();
    auto* arrows = Find<UpDownArrows>("CourseNumFArrows");
    gui::Click(arrows->UpButton());
    gui::Settle();
    EXPECT_EQ(gPlan.courses[0].numFractions, 999);
    EXPECT_EQ(Find<QLabel>("CourseNumF")->text(), "999");
    EXPECT_FALSE(plan_->InputArmed()) << "no input left armed in the plan window";
    // Changing the course is the moment at which a leftover input would be written to the wrong
    // course, turning its 5 into 999.
    Click("BevelButton1");
    EXPECT_EQ(gPlan.courseIndex, 1);
    EXPECT_EQ(gPlan.courses[1].numFractions, 5) << "the next course keeps its own count";
}

TEST_F(CalendarPanelTest, HideReleasedOutsideLeavesNothingArmedForTheModeButtons) {
    QWidget* hide = Find<QWidget>("OKButton");
    gui::Press(hide);
    // The release lies 40 pixels beyond the button's lower right corner, so the press does not
    // count as a click and the window stays open.
    gui::Release(hide, QPoint(hide->width() + 40, hide->height() + 40));
    gui::Settle();
    EXPECT_TRUE(calendar_->isVisible());
    Click("ERButton");
    EXPECT_FALSE(calendar_->TRCalendar);
    // The refresh writes the IMR button's state; that is no switch back.
    calendar_->UpdateButtons();
    // Setting the button from the program must not switch back to IMR mode. Only a click by the
    // user changes the mode.
    Find<QRadioButton>("TRButton")->setChecked(true);
    gui::Settle();
    EXPECT_FALSE(calendar_->TRCalendar);
    Click("OKButton");
    EXPECT_FALSE(calendar_->isVisible());
    EXPECT_FALSE(calendar_->TRCalendar) << "Hide keeps the mode";
    EXPECT_TRUE(gPlan.calendarChanged);
}

// --- Treatment week ----------------------------------------------------------------------------

TEST_F(CalendarPanelTest, TheWeekControlsEditTheBoundCourseAndMoveItsStart) {
    RegimenClass& c = gPlan.courses[0]; // starts Mon 3 June 2024, Mon-Fri
    // Row 2 of the menu means three days a week, as rows count from 0 and days from 1. The number
    // of days and the ticked weekdays are separate settings, and changing one leaves the other
    // alone.
    gui::ChoosePopupRow(Find<QComboBox>("CourseTxDaysPerWkMenu"), 2);
    gui::Settle();
    EXPECT_EQ(c.TxDaysPerWk, 3);
    EXPECT_EQ(c.numEnabledDays, 5) << "the weekdays stay";

    // The start may not lie on a day that is switched off, so it moves on from Monday 3 June to
    // the next ticked day and keeps its noon hour.
    Click("daybox1"); // Monday off: the start moves to Tuesday
    EXPECT_FALSE(c.dayEnabled[1]);
    EXPECT_EQ(Start(c), "2024-06-04");
    EXPECT_EQ(c.startDate.Hour(), 12);
    EXPECT_EQ(c.TxDaysPerWk, 3) << "days per week stay";
    EXPECT_FALSE(Find<QCheckBox>("daybox1")->isChecked());

    // A box written by the program is no click.
    Find<QCheckBox>("daybox3")->setChecked(false);
    gui::Settle();
    EXPECT_TRUE(c.dayEnabled[3]);

    // The reset brings back both settings: five days a week, which is row 4 of the menu, and
    // Monday among the ticked days.
    Click("ResetDaysBtn");
    EXPECT_EQ(c.TxDaysPerWk, 5);
    EXPECT_TRUE(c.dayEnabled[1]);
    EXPECT_EQ(Find<QComboBox>("CourseTxDaysPerWkMenu")->currentIndex(), 4);
}

// The course list's Days/Wk is the days the course treats on: its ticked weekdays can make them
// fewer than its treatment days per week. Course 1 starts on Monday 3 June 2024 with 5 fractions.
TEST_F(CalendarPanelTest, DaysPerWeekShowsTheDaysTheCourseTreats) {
    RegimenClass& c = gPlan.courses[0];
    auto* list = Find<CalendarCourseList>("CourseListBox");
    ASSERT_NE(list, nullptr);
    // Column 10 holds Days/Wk. The item is looked up anew at each call, so the check does not
    // depend on the list keeping its items through a refresh.
    const auto shown = [list] { return list->item(0, 10)->text(); };
    EXPECT_EQ(shown(), "5");

    // Friday off: Monday to Thursday, 4 days a week; the fifth fraction falls on Monday 10 June.
    Click("daybox5");
    EXPECT_EQ(c.TxDaysPerWk, 5);
    // The smaller of the two settings is shown: 5 days a week with 4 ticked gives 4. Below, 7 with
    // 5 ticked gives 5, and 7 with 6 ticked gives 6.
    EXPECT_EQ(shown(), "4");
    // Compares the dates as text, so only the day counts and not the time of day.
    EXPECT_EQ(MediumDate(c.endDate), MediumDate(MakeDate(2024, 6, 10)));

    // Seven days a week with Saturday and Sunday unticked treats on the five weekdays.
    Click("daybox5");
    gui::ChoosePopupRow(Find<QComboBox>("CourseTxDaysPerWkMenu"), 6);
    gui::Settle();
    EXPECT_EQ(c.TxDaysPerWk, 7);
    EXPECT_EQ(shown(), "5");
    // With Saturday ticked as well, six.
    Click("daybox6");
    EXPECT_EQ(shown(), "6");
}

TEST_F(CalendarPanelTest, SwitchingOffTheOnlyWeekdayGivesTheStandardWeek) {
    RegimenClass& c = gPlan.courses[0];
    for (int d = 0; d < 7; ++d) {
        c.dayEnabled[static_cast<std::size_t>(d)] = d == 3;
    }
    // The number of enabled days is stored beside the flags, so a test that writes the flags has
    // to set it as well.
    c.numEnabledDays = 1;
    c.TxDaysPerWk = 1;
    // The week was written directly into the course. Without this refresh Wednesday's box could
    // show an old state, and the click would toggle from there.
    calendar_->UpdateButtons();
    Click("daybox3");
    // A course needs at least one treatment day. Unticking the last one therefore fills in the
    // week of the preferences, Monday to Friday in this fixture, while the days per week stay at
    // 1.
    EXPECT_EQ(c.numEnabledDays, 5);
    for (const char* box : {"daybox1", "daybox2", "daybox3", "daybox4", "daybox5"}) {
        EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
    }
    EXPECT_EQ(c.TxDaysPerWk, 1);
}

// The week an emptied week takes is the preferences' as they stand, here Sunday to Thursday.
TEST_F(CalendarPanelTest, SwitchingOffTheOnlyWeekdayGivesThePreferencesWeek) {
    // The preferences change after the courses were set up, so the course can get Sunday to
    // Thursday only if they are read at the moment of the click.
    gPrefs.dayEnabled = {true, true, true, true, true, false, false};
    RegimenClass& c = gPlan.courses[0];
    for (int d = 0; d < 7; ++d) {
        c.dayEnabled[static_cast<std::size_t>(d)] = d == 3;
    }
    c.numEnabledDays = 1;
    calendar_->UpdateButtons();
    Click("daybox3");
    for (int d = 0; d < 7; ++d) {
        const std::string box = "daybox" + std::to_string(d);
        EXPECT_EQ(c.dayEnabled[static_cast<std::size_t>(d)], d <= 4) << d;
        EXPECT_EQ(Find<QCheckBox>(box.c_str())->isChecked(), d <= 4) << box;
    }
}

TEST_F(CalendarPanelTest, EscModeWeekChangesLeaveThePlanAlone) {
    Click("ERButton");
    gESCCourse.startDate = MakeDate(2024, 6, 8); // a Saturday
    // Taken before the change, so that a new start written to the plan's course instead of the
    // equivalent one is noticed.
    const std::string planStart = Start(gPlan.courses[0]);
    gui::ChoosePopupRow(Find<QComboBox>("CourseTxDaysPerWkMenu"), 3);
    gui::Settle();
    // Row 3 of the menu sets four days a week for the equivalent course, while the plan's course
    // keeps its five.
    EXPECT_EQ(gESCCourse.TxDaysPerWk, 4);
    EXPECT_EQ(gPlan.courses[0].TxDaysPerWk, 5);
    EXPECT_EQ(Start(gPlan.courses[0]), planStart);
}

// --- Scheduling --------------------------------------------------------------------------------

TEST_F(CalendarPanelTest, AClickedDayStartsTheCourseOnTheNextTreatmentDay) {
    calendar_->UpdateCourseDays(); // nothing clicked yet
    EXPECT_EQ(Start(gPlan.courses[0]), "2024-06-03");
    SetUserHoliday(2024, 6, 17, true);
    // The clicked day is used only while its flag is set, which is why the first call above
    // changed nothing. From Saturday 15 June the search passes Sunday 16 and the skipped Monday 17
    // and ends on Tuesday 18.
    calendar_->clickedDay = MakeDate(2024, 6, 15); // Saturday; Monday 17 is a skip day
    calendar_->clickedDayValid = true;
    calendar_->UpdateCourseDays();
    gui::Settle();
    // The click is used up, so a second call does not move the course again.
    EXPECT_FALSE(calendar_->clickedDayValid);
    EXPECT_EQ(Start(gPlan.courses[0]), "2024-06-18");
    EXPECT_EQ(gPlan.courses[0].startDate.Hour(), 12);
    // Fractions are counted from 1, and the first one falls on the start date to the second.
    EXPECT_EQ(gPlan.courses[0].fractionDate[1], gPlan.courses[0].startDate.SecondsFrom1970());
}

TEST_F(CalendarPanelTest, AutoSequenceLaysIncludedCoursesOneAfterAnother) {
    // Course 1: 5 fractions from Mon 3 June end Fri 7; course 2 follows on Mon 10, course 3 on
    // Mon 17.
    Click("AutoCalcBtn");
    EXPECT_EQ(Start(gPlan.courses[0]), "2024-06-03");
    // In the fixture course 2 starts on 6 June, inside course 1. The sequence moves it behind
    // Friday 7 June, and its own end on Friday 14 June then gives course 3 its Monday 17.
    EXPECT_EQ(Start(gPlan.courses[1]), "2024-06-10");
    EXPECT_EQ(Start(gPlan.courses[2]), "2024-06-17");
    auto* list = Find<CalendarCourseList>("CourseListBox");
    // The button must also refresh the list, not just the model.
    EXPECT_EQ(list->item(1, CalendarCourseList::kStartColumn)->data(Qt::UserRole).toDouble(),
              gPlan.courses[1].startDate.SecondsFrom1970());
}

// --- Course list -------------------------------------------------------------------------------

TEST_F(CalendarPanelTest, TheListChoosesACourseAndItsBoxTogglesInclusionOnly) {
    auto* list = Find<CalendarCourseList>("CourseListBox");
    // Courses that are not included keep their row, so the list has a row for each of the eight
    // slots.
    ASSERT_EQ(list->rowCount(), 8);
    EXPECT_EQ(list->item(0, 1)->text(), "Course 1");
    EXPECT_EQ(list->item(4, 1)->text(), "not included");
    QRect cell = list->visualItemRect(list->item(2, 4));
    gui::Click(list->viewport(), cell.center());
    gui::Settle();
    EXPECT_EQ(gPlan.courseIndex, 2);
    // The table's own selection is cleared after the click, and the bold row is what shows the
    // active course.
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_TRUE(list->CellBold(2));

    // The "Incl." box of course 2: inclusion only, the active course stays.
    QTableWidgetItem* box = list->item(1, CalendarCourseList::kIncludeColumn);
    const QRect boxRect = list->visualItemRect(box);
    // Aims 10 pixels from the cell's left edge, where the box is drawn. The middle of the cell
    // could miss it.
    gui::Click(list->viewport(), QPoint(boxRect.left() + 10, boxRect.center().y()));
    gui::Settle();
    EXPECT_FALSE(gPlan.courses[1].include);
    // Course 3 stays active although the click hit the row of course 2, which sets the box apart
    // from the rest of the row.
    EXPECT_EQ(gPlan.courseIndex, 2);
    EXPECT_EQ(list->item(1, 1)->text(), "not included");
}

// --- Font and size menus -----------------------------------------------------------------------

TEST_F(CalendarPanelTest, FontAndSizeMenusStoreTheChoiceAndMarkIt) {
    CalendarMenuBar& bar = CalendarMenuBar::Instance();
    MenuItem* sizeMenu = bar.Child(QStringLiteral("SizeMenu"));
    ASSERT_NE(sizeMenu, nullptr);
    QStringList sizes;
    for (MenuItem* item : sizeMenu->Children()) {
        sizes << item->Text();
    }
    EXPECT_EQ(sizes, (QStringList{"Standard", "9", "10", "11", "12", "13", "14", "16", "18", "20",
                                  "24", "30"}));
    EXPECT_TRUE(calendar_->_SizeFontSize_Action(2));
    // The stored value is the row in the menu and not a size in points: row 2 is "10", and row 0
    // is "Standard".
    EXPECT_EQ(gCalendarFontSize, 2);
    // The check marks are set here and not by the action itself, so the test calls it before
    // looking at them.
    calendar_->EnableMenuItems();
    EXPECT_FALSE(sizeMenu->Children()[0]->HasCheckMark());
    EXPECT_TRUE(sizeMenu->Children()[2]->HasCheckMark()) << "\"10\" is not \"Standard\"";
    calendar_->_SizeFontSize_Action(0);
    calendar_->EnableMenuItems();
    EXPECT_TRUE(sizeMenu->Children()[0]->HasCheckMark());
    EXPECT_FALSE(sizeMenu->Children()[2]->HasCheckMark());

    MenuItem* fontMenu = bar.Child(QStringLiteral("FontMenu"));
    ASSERT_NE(fontMenu, nullptr);
    ASSERT_GE(fontMenu->Children().size(), 2);
    EXPECT_EQ(fontMenu->Children()[0]->Text(), "System");
    calendar_->_FontFontName_Action(1);
    // The name of the first real font depends on the machine, so it is compared with the menu's
    // own text.
    EXPECT_EQ(QString::fromStdString(gCalendarFontName), fontMenu->Children()[1]->Text());
    calendar_->EnableMenuItems();
    EXPECT_TRUE(fontMenu->Children()[1]->HasCheckMark());
    EXPECT_FALSE(fontMenu->Children()[0]->HasCheckMark());
    calendar_->_FontFontName_Action(0);
    EXPECT_EQ(gCalendarFontName, "System");
    // A stored size outside the menu marks nothing and reads no size past the table.
    gCalendarFontSize = 40;
    calendar_->EnableMenuItems();
    for (MenuItem* item : sizeMenu->Children()) {
        EXPECT_FALSE(item->HasCheckMark());
    }
}

TEST_F(CalendarPanelTest, TheOpenHolidaysItemNamesTheSetInUse) {
    // The item's text is built from the set's name followed by .txt. The ampersand marks the
    // letter for the keyboard shortcut.
    gHolidaySet = "USA";
    calendar_->EnableMenuItems();
    MenuItem* file = CalendarMenuBar::Instance().Child(QStringLiteral("FileMenu"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Child(QStringLiteral("FileOpenHolidays"))->Text(),
              "&Open Holidays 'USA.txt' ...");
}

} // namespace

namespace {

// --- The bottom row and the equivalent single course window ----------------------------------

// Stands for the document preview: counts how often its controls are brought up to date.
class FakePreview : public QWidget, public PreviewView {
public:
    // Counting the calls shows whether the calendar had the preview refreshed or merely brought
    // its window forward.
    void Validate() override { ++validations; }
    int validations = 0;
};

TEST_F(CalendarPanelTest, DocumentPreviewShowsTheCalendarAndSwitchesOnlyAnotherDocument) {
    FakePreview* preview = nullptr;
    // The registry calls the factory when the window is first asked for, which fills the local
    // pointer. It stays null until the button is clicked.
    WindowRegistry::SetFactory(AppWindow::Preview, [&preview] {
        preview = new FakePreview();
        return preview;
    });
    // Starting from another document makes the first click a real switch: the source changes and
    // the preview is refreshed once. The second click finds the calendar already there, so the
    // count stays at 1.
    gPreviewSource = kDocumentPlanReport;
    Click("PreviewBtn");
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(gPreviewSource, kDocumentCalendar);
    EXPECT_EQ(preview->validations, 1);
    Click("PreviewBtn");
    EXPECT_EQ(preview->validations, 1) << "already the calendar: only brought to the front";
}

// Stands for the equivalent single course window: counts what it is asked to show, and holds a
// fraction field whose text the calendar must not take for the course's count.
class FakeEscWindow : public QWidget, public EscView {
public:
    // The field has a name by which it can be found from outside. A test can put a misleading
    // number in it and see whether the calendar picks it up.
    FakeEscWindow() {
        field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("AltNumFractions"));
    }
    void UpdateAltPresetMenu() override {}
    void UpdateAltCourseBtns() override { ++courseButtons; }
    void UpdateAlt(bool, bool, bool, bool, bool, bool) override {}
    void PlanReplaced() override {}
    // Counts how often the window is told that a new fraction count was applied, which is the only
    // way the calendar is expected to report its steps.
    void ShowFractionCountApplied() override { ++countsShown; }
    QLineEdit* field = nullptr;
    int countsShown = 0;
    int courseButtons = 0;
};

TEST_F(CalendarPanelTest, EscModeArrowsApplyTheCountToTheEquivalentCourseItself) {
    FakeEscWindow* esc = nullptr;
    // Installing a factory creates nothing yet, so the pointer also tells whether some code asked
    // for the window.
    WindowRegistry::SetFactory(AppWindow::ESC, [&esc] {
        esc = new FakeEscWindow();
        return esc;
    });
    gESCCourse.numFractions = 30;
    Click("ERButton");
    auto* arrows = Find<UpDownArrows>("CourseNumFArrows");
    gui::Click(arrows->UpButton());
    gui::Settle();
    // No equivalent course window is created for it: the model takes the count.
    EXPECT_EQ(esc, nullptr);
    // The count goes from 30 to 31 in the model with no window present, so the arrows do not need
    // one to work.
    EXPECT_EQ(gESCCourse.numFractions, 31);
    EXPECT_EQ(Find<QLabel>("CourseNumF")->text(), "31");

    // An existing window is told to show the course it no longer holds a preset for.
    ASSERT_NE(WindowRegistry::Get(AppWindow::ESC), nullptr);
    gui::Click(arrows->UpButton());
    gui::Settle();
    EXPECT_EQ(gESCCourse.numFractions, 32);
    // Exactly one report is expected: the first step happened before the window existed, and only
    // the step from 31 to 32 could be passed on.
    EXPECT_EQ(esc->countsShown, 1);
    EXPECT_EQ(gPlan.courses[0].numFractions, 5) << "the plan keeps its courses";
    EXPECT_FALSE(plan_->InputArmed());

    // A week change in ESC mode refreshes the equivalent course window's course controls.
    Click("ResetDaysBtn");
    // The check asks for at least one refresh, since a single change may lead to several.
    EXPECT_GE(esc->courseButtons, 1);
}

// The panel shows the model: neither what the plan window's field holds nor whether the plan
// window has it enabled, nor the equivalent course window's field, is what it reads.
TEST_F(CalendarPanelTest, TheCountAndItsArrowsFollowTheCourseNotAnotherWindowsFields) {
    {
        // With the signals blocked the plan window does not take 77 for an edit, so the field
        // differs from the course's count of 5. The block ends right after it, so later signals
        // pass again.
        const QSignalBlocker quiet(plan_->Control<QLineEdit>("CourseNumF"));
        plan_->Control<QLineEdit>("CourseNumF")->setText(QStringLiteral("77"));
    }
    // The plan window's controls are closed while the course itself allows changes. The calendar
    // has to decide from the course and keep its own controls open.
    plan_->Control<QLineEdit>("CourseNumF")->setEnabled(false);
    plan_->Control<UpDownArrows>("CourseNumFArrows")->setEnabled(false);
    calendar_->UpdateControls();
    auto* label = Find<QLabel>("CourseNumF");
    auto* arrows = Find<UpDownArrows>("CourseNumFArrows");
    EXPECT_EQ(label->text(), "5");
    EXPECT_TRUE(label->isEnabled());
    EXPECT_TRUE(arrows->isEnabled());

    // The plan course's count locked: the arrows close, as the plan's own do.
    gPlan.courses[0].EBRTLockedField = LockedField::Fractions;
    // Now the course itself forbids changes, so the calendar's controls must close. This is the
    // opposite case to the one above, with the plan window's controls left as they were.
    calendar_->UpdateControls();
    EXPECT_FALSE(label->isEnabled());
    EXPECT_FALSE(arrows->isEnabled());
    gPlan.courses[0].EBRTLockedField = LockedField::TotalDose;

    FakeEscWindow* esc = nullptr;
    WindowRegistry::SetFactory(AppWindow::ESC, [&esc] {
        esc = new FakeEscWindow();
        return esc;
    });
    ASSERT_NE(WindowRegistry::Get(AppWindow::ESC), nullptr);
    // The field says 88 and the model says 12. Showing 12 proves that the label does not read the
    // other window.
    esc->field->setText(QStringLiteral("88"));
    gESCCourse.numFractions = 12;
    Click("ERButton");
    EXPECT_EQ(label->text(), "12");
}

// A count stepped in the calendar and the same count applied through the change hub leave the
// plan in the same state: one rule, in the model.
TEST_F(CalendarPanelTest, TheCalendarsArrowsAndThePlanWindowApplyACountAlike) {
    // Course 1 under the dose-per-fraction lock: 6 fractions of 200 cGy make 1200 cGy.
    RegimenClass& course = gPlan.courses[0];
    // With the dose per fraction locked at 200, a step from 5 to 6 fractions must raise the total
    // from 1000 to 1200 and leave the 200 alone.
    course.EBRTLockedField = LockedField::DosePerFraction;
    course.RxFrac = 200;
    plan_->UpdateAllTreatment();
    plan_->HandleTRChanged();
    // A full copy of the course, so that the second way can start from exactly the same state as
    // the first.
    const RegimenClass before = course;
    gui::Click(Find<UpDownArrows>("CourseNumFArrows")->UpButton());
    gui::Settle();
    const RegimenClass byCalendar = course;
    const double totalByCalendar = gPlan.totalAcuteBED;

    course = before;
    // Restoring the course does not restore the plan's totals, so they are computed anew before
    // the second way begins.
    plan_->UpdateAllTreatment();
    plan_->HandleTRChanged();
    ApplyActiveCourseFractionCount(6);
    gui::Settle();
    EXPECT_EQ(byCalendar.numFractions, 6);
    // The expected doses are compared with a small tolerance because they are computed. The
    // results of the two ways are then compared with each other much more strictly.
    EXPECT_NEAR(byCalendar.RxFrac, 200, 1e-9);
    EXPECT_NEAR(byCalendar.totalDose, 1200, 1e-9);
    EXPECT_EQ(course.numFractions, byCalendar.numFractions);
    EXPECT_DOUBLE_EQ(course.RxFrac, byCalendar.RxFrac);
    EXPECT_DOUBLE_EQ(course.totalDose, byCalendar.totalDose);
    // The plan's total is compared as well, since equal courses alone would not show that both
    // ways brought the sum up to date.
    EXPECT_DOUBLE_EQ(gPlan.totalAcuteBED, totalByCalendar);
    EXPECT_EQ(plan_->Control<QLineEdit>("CourseNumF")->text(), "6");
    EXPECT_FALSE(plan_->InputArmed());
}

TEST_F(CalendarPanelTest, TheNameStripAndSequenceLabelShowTheBoundCourse) {
    gPlan.courses[0].sequence = 2;
    gPlan.courses[0].bColor = Color{10, 200, 30};
    calendar_->UpdateControls();
    auto* sequence = Find<QLabel>("CourseSequence");
    EXPECT_EQ(sequence->text(), "Concomitant");
    // Sequence 2 is written in red to stand out. An unknown value such as 7 gives a question mark
    // and goes back to black, so the red must not stick from the earlier state.
    EXPECT_EQ(sequence->palette().color(QPalette::WindowText), QColor(255, 64, 64));
    QWidget* strip = Find<QWidget>("CourseNameCanvas");
    const QImage picture = strip->grab().toImage();
    // Looks near the upper right corner of the strip, where the course's colour shows without the
    // name over it.
    EXPECT_EQ(picture.pixelColor(picture.width() - 3, 2), QColor(10, 200, 30));
    gPlan.courses[0].sequence = 7;
    calendar_->UpdateButtons();
    EXPECT_EQ(sequence->text(), "?");
    EXPECT_EQ(sequence->palette().color(QPalette::WindowText), QColor(0, 0, 0));
}

// --- Printing ----------------------------------------------------------------------------------

TEST_F(CalendarPanelTest, ThePrintedPageShowsTheWindowsMonthsInItsModeAndChangesNothing) {
    gPlan.courses[0].name = "Pelvis";
    plan_->HandleTRChanged();
    const std::string before = Start(gPlan.courses[0]);
    QImage page(612, 792, QImage::Format_RGB32);
    page.setDotsPerMeterX(2835);
    page.setDotsPerMeterY(2835);
    {
        // The painter has to end before the pixels are read, which the inner block takes care of.
        QPainter g(&page);
        calendar_->DrawPage(g, 0, 0, 612, 792, 1, 1);
    }
    EXPECT_TRUE(calendar_->TRCalendar);
    EXPECT_EQ(Start(gPlan.courses[0]), before);
    EXPECT_EQ(calendar_->pCourse, &gPlan.courses[0]);
    // Course 1's first treatment day, Mon 3 June, is painted in its colour on the first month.
    const QPointF first = CalendarPage::LastPlacement().months[0];
    const Color& slot = gPlan.courses[0].bColor;
    bool found = false;
    // The day cells begin 32 points below the month's top, so the search leaves out the head. It
    // stops at the first pixel in the course's colour, as the exact cell does not matter here.
    for (int y = 32; y < 225 && !found; ++y) {
        for (int x = 0; x < 225 && !found; ++x) {
            found =
                page.pixelColor(first.toPoint() + QPoint(x, y)) == QColor(slot.r, slot.g, slot.b);
        }
    }
    EXPECT_TRUE(found) << "no day in the course's colour";
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (!folder.isEmpty()) {
        page.save(folder + "/calendar-page-portrait.png");
    }
}

// Writes pictures of the window and its page into VELQUIN_SCREENSHOT_DIR, for review.
TEST_F(CalendarPanelTest, Screenshot) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    QDir().mkpath(folder);
    gPlan.courses[1].sequence = 2;
    gPlan.courses[3].include = false;
    gPatient.name = "Testpatient";
    gPatient.ID = "4711";
    plan_->HandleTRChanged();
    gui::Settle();
    EXPECT_TRUE(calendar_->grab().save(folder + "/calendar-window.png"));
    Click("ERButton");
    EXPECT_TRUE(calendar_->grab().save(folder + "/calendar-window-esc.png"));
    QImage page(792, 612, QImage::Format_RGB32);
    page.setDotsPerMeterX(2835);
    page.setDotsPerMeterY(2835);
    {
        QPainter g(&page);
        // The click above left the window in ESC mode. Setting the flag directly makes the page
        // show the plan's courses again without going through the button.
        calendar_->TRCalendar = true;
        calendar_->DrawPage(g, 0, 0, 792, 612, 1, 1);
    }
    EXPECT_TRUE(page.save(folder + "/calendar-page-landscape.png"));
}

} // namespace

namespace {

TEST_F(CalendarPanelTest, FractionControlsFollowThePlanFieldsEnabledState) {
    gPlan.courses[0].type = CourseType::Perm; // a permanent implant has no fraction count to edit
    plan_->UpdateAllTreatment();
    plan_->HandleTRChanged();
    gui::Settle();
    // Makes sure that the plan window has closed its field before the calendar is compared with
    // it.
    ASSERT_FALSE(plan_->Control<QLineEdit>("CourseNumF")->isEnabled());
    EXPECT_FALSE(Find<QWidget>("CourseNumF")->isEnabled());
    EXPECT_FALSE(Find<QWidget>("CourseNumFArrows")->isEnabled());
    // In ESC mode the controls belong to the equivalent course, so the implant's lack of a count
    // no longer closes them.
    Click("ERButton");
    EXPECT_TRUE(Find<QWidget>("CourseNumF")->isEnabled()) << "the equivalent course's own";
}

// Builds a setup that prints to a PDF file, so no real printer is needed. The page is Letter with
// margins of 18 points, a quarter of an inch, and starts in portrait.
std::shared_ptr<PrinterSetup> LetterSetup() {
    auto setup = std::make_shared<PrinterSetup>();
    QPrinter& printer = setup->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    return setup;
}

QString PdfTextOf(const QString& pdf) {
    // Gives an empty text when the tool does not start or does not finish within 20 seconds.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    return tool.waitForFinished(20000) ? QString::fromUtf8(tool.readAllStandardOutput())
                                       : QString();
}

TEST_F(CalendarPanelTest, PrintPutsTheCalendarOnPaperInBothOrientations) {
    FakePrintDialogs::Answers answers;
    // The fake gets the address of the local answers. It takes the file name from there at each
    // print and writes the page count back, so the file can be changed between prints.
    PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    gPlan.courses[0].name = "Pelvis";
    plan_->HandleTRChanged();
    for (QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        gPrinterSetup = LetterSetup();
        gPrinterSetup->Printer().setPageOrientation(orientation);
        // Each orientation has its own file, so a print that produced nothing cannot pass by
        // leaving the earlier page to be read.
        answers.pdfFile = home_->filePath(orientation == QPageLayout::Portrait ? "p.pdf" : "l.pdf");
        Click("PrintTRBtn");
        const QString text = PdfTextOf(answers.pdfFile);
        ASSERT_FALSE(text.isEmpty()) << "nothing printed";
        // June and September are the first and the last of the four months counted from the
        // calendar's current one.
        EXPECT_TRUE(text.contains("June 2024")) << text.toStdString();
        EXPECT_TRUE(text.contains("September 2024"));
        EXPECT_TRUE(text.contains("1. Pelvis, 5 fractions in 5 days."));
        EXPECT_TRUE(text.contains("page 1 of 1"));
    }
    EXPECT_EQ(answers.lastPageCount, 1);
    PrintDialogs::SetForTests(nullptr);
}

// The page keeps its four months (June to September 2024) and says which fractions of an
// included course it leaves out, Monday to Friday:
// - course 2, 10 fractions from Mon 23 Sep: 23-27 and 30 Sep shown, Tue 1 - Fri 4 Oct not (4);
// - course 3, 5 fractions Mon 2 - Fri 6 Dec: none shown;
// - course 3 left out of the plan: no note for it; with every fraction shown, no note at all.
TEST_F(CalendarPanelTest, ThePrintedPageNamesTheFractionsOutsideItsMonths) {
    struct Case {
        const char* name;
        bool courseThreeIncluded;
        int courseTwoFractions;
        // Lines that must appear in the printed text, and below them parts that must not. The
        // absent parts are kept short so that they match any wording of the note.
        QStringList want;
        QStringList absent;
    };
    // In the second case 7 fractions from Monday 23 September cover the 23rd to the 27th, Monday
    // the 30th and Tuesday 1 October. One falls outside, so the note uses the singular and a
    // single date. In the third case 5 fractions end on 27 September.
    const Case cases[] = {
        {"both outside",
         true,
         10,
         {"Not in the months shown:",
          "2. Course 2: 4 fractions outside the months shown, from Oct 1, 2024 to Oct 4, 2024.",
          "3. Course 3: 5 fractions outside the months shown, from Dec 2, 2024 to Dec 6, 2024."},
         {}},
        {"one fraction outside, course 3 left out",
         false,
         7,
         {"2. Course 2: 1 fraction outside the months shown, on Oct 1, 2024."},
         {"3. Course 3"}},
        {"every fraction shown",
         false,
         5,
         {"2. Course 2, 5 fractions in 5 days."},
         {"Not in the months shown", "outside"}},
    };
    FakePrintDialogs::Answers answers;
    PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gPlan.courses[1].numFractions = c.courseTwoFractions;
        // Set again for each case, so that no case depends on the one before it.
        gPlan.courses[1].startDate = MakeDate(2024, 9, 23);
        gPlan.courses[2].include = c.courseThreeIncluded;
        gPlan.courses[2].startDate = MakeDate(2024, 12, 2);
        plan_->UpdateAllTreatment();
        plan_->HandleTRChanged();
        gui::Settle();
        for (QPageLayout::Orientation orientation :
             {QPageLayout::Portrait, QPageLayout::Landscape}) {
            gPrinterSetup = LetterSetup();
            gPrinterSetup->Printer().setPageOrientation(orientation);
            answers.pdfFile = home_->filePath(
                orientation == QPageLayout::Portrait ? "outside-p.pdf" : "outside-l.pdf");
            Click("PrintTRBtn");
            // In the order drawn: on a landscape page a wrapped note stands beside the months.
            QProcess tool;
            tool.start(QStringLiteral("pdftotext"),
                       {QStringLiteral("-raw"), answers.pdfFile, QStringLiteral("-")});
            ASSERT_TRUE(tool.waitForFinished(20000));
            // A long note is wrapped on the page, so its line breaks and runs of spaces are
            // reduced to single spaces. Otherwise the wanted sentences would not be found in one
            // piece.
            const QString text = QString::fromUtf8(tool.readAllStandardOutput())
                                     .replace(QRegularExpression("\\s+"), " ");
            ASSERT_FALSE(text.isEmpty()) << "nothing printed";
            EXPECT_TRUE(text.contains("June 2024")) << text.toStdString();
            EXPECT_TRUE(text.contains("September 2024"));
            for (const QString& line : c.want) {
                EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n"
                                                 << text.toStdString();
            }
            for (const QString& part : c.absent) {
                EXPECT_FALSE(text.contains(part)) << part.toStdString();
            }
            if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
                !folder.isEmpty()) {
                QFile::copy(answers.pdfFile, folder + "/" + QFileInfo(answers.pdfFile).fileName());
            }
        }
    }
    // Removes the fake, which points to a local variable, and the global printer setup, so that
    // later tests do not print with either of them.
    PrintDialogs::SetForTests(nullptr);
    gPrinterSetup.reset();
}

} // namespace

namespace {

TEST_F(CalendarPanelTest, TheKeyboardTogglesAWeekdayAsAClickDoes) {
    QCheckBox* saturday = Find<QCheckBox>("daybox6");
    // The key goes to the focused control, so the box needs the focus first. Saturday is off in
    // the fixture's week, and the space bar therefore has to switch it on.
    saturday->setFocus();
    gui::KeyClick(saturday, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    gui::Settle();
    EXPECT_TRUE(gPlan.courses[0].dayEnabled[6]);
    EXPECT_TRUE(saturday->isChecked());
}

TEST_F(CalendarPanelTest, TwiceDailyInEscModeRelaysTheEquivalentCourse) {
    // Set before the mode changes, so the click on twice daily is the only thing left to lay out
    // the dates again.
    gESCCourse.numFractions = 10;
    gESCCourse.startDate = MakeDate(2024, 6, 3);
    gESCCourse.BID = false;
    Click("ERButton");
    Click("CourseBIDCheckBox");
    EXPECT_TRUE(gESCCourse.BID);
    EXPECT_FALSE(gPlan.courses[0].BID);
    // Ten fractions twice daily, Monday to Friday from Mon 3 June: five days, Mon 3 to Fri 7.
    EXPECT_EQ(gESCCourse.fractionDate[1], gESCCourse.fractionDate[2]);
    EXPECT_EQ(gESCCourse.fractionDate[9], MakeDate(2024, 6, 7).SecondsFrom1970());
}

TEST_F(CalendarPanelTest, ACourseThatCannotBeSequencedKeepsItsStartAndTheUserIsTold) {
    // Collects the messages that would otherwise be shown to the user, so the test can read them
    // and does not wait for an answer.
    gui::Alerts alerts;
    const std::vector<std::string>& messages = alerts.messages;
    // Course 2 may be treated on Mondays only, and every Monday is closed.
    for (int month = 1; month <= 12; ++month) {
        // With a weekday schedule the day holds which Monday of the month is meant. Five entries
        // for each of twelve months cover every Monday of any year.
        for (int n = 1; n <= 5; ++n) {
            MyDateClass entry;
            entry.month = month;
            entry.day = n;
            entry.schedule = 2; // Monday
            entry.enabled = MyDateClass::kClosed;
            entry.name = "closed";
            gHolidays.dateList.push_back(entry);
        }
    }
    for (int d = 0; d < 7; ++d) {
        gPlan.courses[1].dayEnabled[static_cast<std::size_t>(d)] = d == 1;
    }
    // Written together with the flags, as the course stores the count separately.
    gPlan.courses[1].numEnabledDays = 1;
    const std::string before = Start(gPlan.courses[1]);
    Click("AutoCalcBtn");
    // The alerts are taken back before the first check. The messages can still be read, because
    // the object that holds them lives until the end of the test.
    alerts.Remove();
    EXPECT_EQ(Start(gPlan.courses[1]), before);
    ASSERT_EQ(messages.size(), 1u);
    // The message names the course by its number as the user sees it, 2 for index 1.
    EXPECT_NE(messages[0].find("course 2"), std::string::npos) << messages[0];
}

} // namespace
