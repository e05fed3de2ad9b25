// The course calendar window on the real widgets, headless, with a fixed clock: the months it
// opens on, month and year navigation (buttons, arrows, typed years, beeps), clicks on days with
// each modifier and at the cells' edges, skip days that move fractions, and the holiday sets of
// a fixture folder: the popup, choosing, re-reading and saving a set.
#include "calendar/CalendarWndw.h"

#include "../app/AlertRecorder.h"
#include "GuiInput.h"
#include "base/Clock.h"
#include "calendar/CalendarClicks.h"
#include "calendar/MonthCanvas.h"
#include "engine/FractionDates.h"
#include "hub/WindowRegistry.h"
#include "kit/UpDownArrows.h"
#include "plan/VelquinWndw.h"
#include "schedule/PlanHolidays.h"
#include "settings/KeptFiles.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/HolidayRules.h"
#include "state/HolidaysFile.h"
#include "state/LocalDay.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Ymd(double seconds) {
    const LocalDay day = LocalDay::Of(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day.year, day.month, day.day);
    return text;
}

class CalendarWindow : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        ASSERT_TRUE(home.isValid());
        gPrefs.dataFolder = home.path().toStdString();
        fs::copy(fs::path(VELQUIN_TEST_DATA_DIR) / "VelquinHolidays", HolidaysFolder(),
                 fs::copy_options::recursive);
        // Monday 10 March 2025, 10:00.
        now = DateTime::FromLocal(2025, 3, 10, 10).SecondsFrom1970();
        SetClock([this] { return now; });
        WindowRegistry::Reset();
        VelquinWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        // The plan window opens on a new plan first; the test's plan is set up over it.
        ASSERT_NE(VelquinWndw::Instance(), nullptr);
        gHolidaySet = "none";
        gHolidays.Init();
        gPlan.courseIndex = 0;
        RegimenClass& course = gPlan.courses[0];
        course.include = true;
        course.numFractions = 10;
        course.startDate = MakeDate(2025, 3, 3);
        CalcFractionDates(course);
        // The new plan's set is not in the fixture folder; that message is not the test's.
        alerts.messages.clear();
    }
    void TearDown() override {
        WindowRegistry::Reset();
        SetClock({});
        InitGlobals();
    }

    fs::path HolidaysFolder() const {
        return fs::path(home.path().toStdString()) / "VelquinHolidays";
    }

    CalendarWndw* Shown() {
        CalendarWndw* w = CalendarWndw::Instance();
        w->show();
        EXPECT_TRUE(gui::WaitExposed(w));
        return w;
    }

    static std::string Months(const CalendarWndw& w) {
        std::ostringstream text;
        text << w.month1 << "/" << w.year1 << " " << w.month2 << "/" << w.year2 << " " << w.month3
             << "/" << w.year3 << " " << w.month4 << "/" << w.year4;
        return text.str();
    }

    // The middle of a day's cell in its month's canvas.
    static QPoint DayPoint(const CalendarWndw& w, int slot, int day) {
        const CalendarMonthCells cells = w.CellsOfSlot(slot);
        for (const CalendarDayClass& cell : cells) {
            if (cell.enabled && cell.d->Day() == day) {
                return QPoint(cell.X + 16, cell.Y + 16);
            }
        }
        ADD_FAILURE() << "no day " << day;
        return QPoint();
    }

    static void ClickDay(CalendarWndw& w, int slot, QPoint at, Qt::KeyboardModifiers keys = {}) {
        gui::DesktopClick(w.Control(QStringLiteral("Calendar%1").arg(slot + 1)), keys, at);
    }

    static QComboBox* Holidays(const CalendarWndw& w) {
        return w.Control<QComboBox>("HolidaysMenu");
    }

    // The local days on which the course has fractions, in slot order.
    static std::vector<std::string> FractionDays(const RegimenClass& course) {
        std::vector<std::string> days;
        for (int slot = 1; slot <= course.numFractions; ++slot) {
            days.push_back(Ymd(course.fractionDate[static_cast<std::size_t>(slot)]));
        }
        return days;
    }

    QTemporaryDir home;
    double now = 0;
    AlertRecorder alerts;
};

TEST_F(CalendarWindow, OpensHiddenOnTheCurrentMonthInImrMode) {
    CalendarWndw* w = CalendarWndw::Instance();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Months(*w), "3/2025 4/2025 5/2025 6/2025");
    EXPECT_EQ(w->Control<QLineEdit>("YearField")->text(), "2025");
    EXPECT_TRUE(w->TRCalendar);
    EXPECT_EQ(w->pCourse, &gPlan.courses[0]);
    EXPECT_EQ(w->clickedDay, gPlan.courses[0].startDate);
    EXPECT_FALSE(w->clickedDayValid);
    EXPECT_FALSE(w->InputArmed());
    // Closing ends the instance; the next one starts over on the current month.
    w->Control<QPushButton>("MonthFwd")->click();
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(CalendarWndw::Existing(), nullptr);
    EXPECT_EQ(Months(*CalendarWndw::Instance()), "3/2025 4/2025 5/2025 6/2025");
}

TEST_F(CalendarWindow, MonthButtonsStepAcrossYearsAndStopAtTheCalendarsYears) {
    CalendarWndw* w = Shown();
    struct Case {
        int64_t month, year;
        const char* button;
        const char* months;
        const char* field;
        int beeps;
    };
    for (const Case& c : {
             Case{1, 2025, "MonthBack", "12/2024 1/2025 2/2025 3/2025", "2024", 0},
             Case{12, 2025, "MonthFwd", "1/2026 2/2026 3/2026 4/2026", "2026", 0},
             Case{10, 2025, "MonthFwd", "11/2025 12/2025 1/2026 2/2026", "2025", 0},
             Case{12, 2099, "MonthFwd", "12/2099 1/2100 2/2100 3/2100", "2099", 1},
             Case{1, 1970, "MonthBack", "1/1970 2/1970 3/1970 4/1970", "1970", 1},
         }) {
        SCOPED_TRACE(c.button + std::string(" from ") + std::to_string(c.month) + "/" +
                     std::to_string(c.year));
        w->month1 = c.month;
        w->year1 = c.year;
        w->ValidateMonths();
        w->UpdateYear();
        alerts.beeps = 0;
        ASSERT_TRUE(gui::Click(QString::fromLatin1(c.button), w));
        EXPECT_EQ(Months(*w), c.months);
        EXPECT_EQ(w->Control<QLineEdit>("YearField")->text(), c.field);
        EXPECT_EQ(alerts.beeps, c.beeps);
    }
    // "Near Future" brings the clock's month back; "Fit to Patient" the first course's.
    gPlan.courses[0].startDate = MakeDate(2026, 7, 14);
    CalcFractionDates(gPlan.courses[0]);
    ASSERT_TRUE(gui::Click("AutoFitBtn", w));
    EXPECT_EQ(Months(*w), "7/2026 8/2026 9/2026 10/2026");
    ASSERT_TRUE(gui::Click("CurrentMonthBtn", w));
    EXPECT_EQ(Months(*w), "3/2025 4/2025 5/2025 6/2025");
    EXPECT_EQ(w->Control<QLineEdit>("YearField")->text(), "2025");
}

TEST_F(CalendarWindow, TypedYearsApplyWhenWholeAndWithinTheCalendarsYears) {
    CalendarWndw* w = Shown();
    QLineEdit* field = w->Control<QLineEdit>("YearField");
    gui::TypeInto(field, "2031");
    // "2", "20" and "203" were years still being typed: silent, nothing moved until "2031".
    EXPECT_EQ(Months(*w), "3/2031 4/2031 5/2031 6/2031");
    EXPECT_EQ(alerts.beeps, 0);
    for (const char* outside : {"1969", "2100"}) {
        gui::TypeInto(field, outside);
        EXPECT_EQ(w->year1, 2031) << outside;
    }
    EXPECT_EQ(alerts.beeps, 0);
    gui::TypeInto(field, "2099");
    EXPECT_EQ(w->year1, 2099);
    gui::TypeInto(field, "1970");
    EXPECT_EQ(w->year1, 1970);
    EXPECT_EQ(w->month1, 3);
    // Deleting the year beeps once and changes nothing; a letter is refused with a beep.
    alerts.beeps = 0;
    field->selectAll();
    gui::KeyClick(field, Qt::Key_Delete);
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_EQ(w->year1, 1970);
    gui::Type(field, "x");
    EXPECT_EQ(alerts.beeps, 2);
    EXPECT_TRUE(field->text().isEmpty());
    gui::Type(field, "2040");
    EXPECT_EQ(w->year1, 2040);
    // The window's own write of a year never acts, even with a key pressed in the field before.
    gui::KeyClick(field, Qt::Key_End);
    ASSERT_TRUE(w->InputArmed());
    w->year1 = 2030;
    field->setText("2050");
    EXPECT_EQ(w->year1, 2030);
}

TEST_F(CalendarWindow, YearArrowsStepWithinTheCalendarsYearsAndApplyAtOnce) {
    CalendarWndw* w = Shown();
    w->Control<UpDownArrows>("YearArrows")->UpButton()->click();
    EXPECT_EQ(Months(*w), "3/2026 4/2026 5/2026 6/2026");
    EXPECT_EQ(w->Control<QLineEdit>("YearField")->text(), "2026");
    w->year1 = 1970;
    w->Control<UpDownArrows>("YearArrows")->DownButton()->click();
    EXPECT_EQ(w->year1, 1970);
    w->year1 = 2099;
    w->month1 = 11;
    w->Control<UpDownArrows>("YearArrows")->UpButton()->click();
    EXPECT_EQ(Months(*w), "11/2099 12/2099 1/2100 2/2100");
    EXPECT_EQ(alerts.beeps, 0);
}

TEST_F(CalendarWindow, ClicksActByModifierOnTheDayUnderThePointer) {
    CalendarWndw* w = Shown();
    // March 2025 in the first canvas: the 1st on Saturday (column 6), the 12th a Wednesday.
    const QPoint twelfth = DayPoint(*w, 0, 12);
    ClickDay(*w, 0, twelfth, Qt::ShiftModifier);
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2025, 3, 12)));
    // The plan recalculated: the course's fractions moved off the skip day.
    const std::vector<std::string> moved = FractionDays(gPlan.courses[0]);
    EXPECT_EQ(std::count(moved.begin(), moved.end(), "2025-03-12"), 0);
    EXPECT_EQ(moved.back(), "2025-03-17");
    ClickDay(*w, 0, twelfth, Qt::ShiftModifier | Qt::MetaModifier); // Shift goes first
    EXPECT_FALSE(IsPlanHoliday(MakeDate(2025, 3, 12)));
    EXPECT_EQ(FractionDays(gPlan.courses[0]).back(), "2025-03-14");

    ClickDay(*w, 1, DayPoint(*w, 1, 2), kOutlookStartModifier); // 2 April
    EXPECT_EQ(gOutlookStart, MakeDate(2025, 4, 2).SecondsFrom1970());
    EXPECT_EQ(w->clickedDay, gPlan.courses[0].startDate);

    // A plain and a Ctrl click pick the day at noon.
    ClickDay(*w, 2, DayPoint(*w, 2, 20), Qt::ControlModifier); // 20 May
    EXPECT_EQ(w->clickedDay, MakeDate(2025, 5, 20));
    ClickDay(*w, 3, DayPoint(*w, 3, 9)); // 9 June
    EXPECT_EQ(w->clickedDay, MakeDate(2025, 6, 9));
}

TEST_F(CalendarWindow, ClicksAtCellEdgesGoToTheLeftOrUpperDayOrToNone) {
    CalendarWndw* w = Shown();
    struct Case {
        QPoint at;
        const char* day; // the day picked, or "" for none
    };
    // March 2025: row 1 holds the 2nd (Sunday, column 0) to the 8th.
    for (const Case& c : {
             Case{QPoint(32, 80), "2025-03-02"}, // the line between the 2nd and the 3rd
             Case{QPoint(33, 80), "2025-03-03"},
             Case{QPoint(0, 80), ""},            // the month's left edge line
             Case{QPoint(40, 96), "2025-03-03"}, // the line between rows 1 and 2
             Case{QPoint(40, 97), "2025-03-10"}, Case{QPoint(100, 32), ""}, // the weekday heading
             Case{QPoint(100, 40), ""},                                     // before the 1st
         }) {
        SCOPED_TRACE(std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        w->clickedDay = DateTime(0);
        ClickDay(*w, 0, c.at);
        EXPECT_EQ(w->clickedDay.SecondsFrom1970() == 0 ? std::string()
                                                       : Ymd(w->clickedDay.SecondsFrom1970()),
                  c.day);
    }
}

TEST_F(CalendarWindow, ClearSkipDaysRemovesThePlansSkipDaysOnly) {
    CalendarWndw* w = Shown();
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Clinic"));
    SetUserHoliday(2025, 3, 5, true);
    SetUserHoliday(2025, 3, 6, true);
    ASSERT_TRUE(gui::Click("ClearHolidaysBtn", w));
    EXPECT_TRUE(gPlanHolidays.dateList.empty());
    EXPECT_FALSE(gHolidays.dateList.empty());
    EXPECT_EQ(FractionDays(gPlan.courses[0]).front(), "2025-03-03");
}

TEST_F(CalendarWindow, HolidayPopupListsTheSetsOfTheFolder) {
    gHolidaySet = "clinic"; // letter case aside
    CalendarWndw* w = CalendarWndw::Instance();
    QComboBox* menu = Holidays(*w);
    QStringList rows;
    for (int i = 0; i < menu->count(); ++i) {
        rows << menu->itemText(i);
    }
    // Sorted .txt files; notes.doc and the folder Folder.txt are no sets.
    EXPECT_EQ(rows, QStringList({"none", "Broken", "Clinic", "Other"}));
    EXPECT_EQ(menu->currentText(), "Clinic");
    // The popup's selection loads nothing.
    EXPECT_TRUE(gHolidays.dateList.empty());
}

TEST_F(CalendarWindow, ASetMissingHereKeepsItsNameAndShowsAsMissing) {
    gHolidaySet = "Gone";
    CalendarWndw* w = Shown();
    EXPECT_EQ(Holidays(*w)->currentText(), "Gone (missing)");
    EXPECT_EQ(gHolidaySet, "Gone");
    // A refresh keeps the name too, and loads nothing.
    w->UpdateMenus();
    EXPECT_EQ(gHolidaySet, "Gone");
    EXPECT_EQ(Holidays(*w)->count(), 5);
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Other"));
    EXPECT_EQ(gHolidaySet, "Other");
    EXPECT_EQ(Holidays(*w)->count(), 4); // the missing row went
}

TEST_F(CalendarWindow, ChoosingASetLoadsItAndTheCoursesMoveOffItsClosedDays) {
    gPlan.courses[0].startDate = MakeDate(2025, 3, 13);
    gPlan.courses[0].numFractions = 5;
    CalcFractionDates(gPlan.courses[0]);
    CalendarWndw* w = Shown();
    EXPECT_EQ(FractionDays(gPlan.courses[0]).back(), "2025-03-19");
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Clinic"));
    EXPECT_EQ(gHolidaySet, "Clinic");
    EXPECT_EQ(HolidayRulesInForce(), "Clinic");
    ASSERT_EQ(gHolidays.dateList.size(), 2u);
    // 17 March is closed: 13, 14, 18, 19, 20.
    EXPECT_EQ(FractionDays(gPlan.courses[0]).back(), "2025-03-20");
    // A refresh never loads: a set named elsewhere waits for its own loading.
    gHolidaySet = "Other";
    w->UpdateMenus();
    EXPECT_EQ(gHolidays.dateList.size(), 2u);
    EXPECT_EQ(Holidays(*w)->currentText(), "Other");
    // Open Holidays reads the named set's file again.
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileOpenHolidays"));
    ASSERT_EQ(gHolidays.dateList.size(), 1u);
    EXPECT_EQ(gHolidays.dateList[0].name, "Fools");
    EXPECT_TRUE(alerts.messages.empty());
}

// The names of a month's holidays stand whole under it: long names go onto two lines, a size
// smaller; short ones keep one line at the layout's size.
TEST_F(CalendarWindow, HolidayNamesUnderAMonthAreNeverCut) {
    fs::copy_file(fs::path(VELQUIN_BUILD_BIN_DIR) / "VelquinHolidays" / "Canada.txt",
                  HolidaysFolder() / "Canada.txt");
    now = DateTime::FromLocal(2025, 9, 1, 10).SecondsFrom1970();
    CalendarWndw* w = Shown();
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Canada"));
    ASSERT_EQ(gHolidaySet, "Canada");
    ASSERT_EQ(Months(*w).substr(0, 7), "9/2025 ");
    const struct {
        const char* label;
        const char* names;
        bool oneLine;
    } cases[] = {
        {"Month1Holidays", "Labour Day, National Day for Truth and Reconciliation", false},
        {"Month2Holidays", "Thanksgiving Day", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const QLabel* label = w->Control<QLabel>(c.label);
        ASSERT_EQ(label->text(), c.names);
        const QRect place = label->contentsRect();
        const QFontMetrics metrics(label->font());
        const QRect needed = metrics.boundingRect(QRect(0, 0, place.width(), 10000),
                                                  Qt::AlignLeft | Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.width(), place.width());
        EXPECT_LE(needed.height(), place.height());
        EXPECT_GE(label->font().pointSize(), 7);
        EXPECT_EQ(label->font().pointSize() == 10, c.oneLine);
        EXPECT_EQ(label->toolTip().isEmpty(), false);
    }
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        w->grab().save(folder + "/calendar-holiday-names.png");
    }
}

// A label's fitted size follows its names and its place as they change, and the same names in
// the same place keep the size they were given, however often the month is written again.
TEST_F(CalendarWindow, HolidayNamesAreFittedAgainWhenTheirTextOrPlaceChanges) {
    CalendarWndw* w = Shown();
    QLabel* label = w->Control<QLabel>("Month1Holidays");
    QFont font = label->font();
    font.setPointSize(10);
    const QString longNames =
        QStringLiteral("Labour Day, National Day for Truth and Reconciliation");
    const QString shortNames = QStringLiteral("Thanksgiving Day");
    const auto shownSize = [&](const QString& names) {
        CalendarWndw::ShowHolidayNames(label, font, names);
        EXPECT_EQ(label->text(), names);
        return label->font().pointSize();
    };
    const int longSize = shownSize(longNames);
    ASSERT_LT(longSize, 10) << "the names fit at full size: the case proves nothing";
    EXPECT_EQ(shownSize(longNames), longSize);
    EXPECT_EQ(shownSize(shortNames), 10);
    EXPECT_EQ(shownSize(shortNames), 10);
    EXPECT_EQ(shownSize(longNames), longSize);
    // A wider place: the long names fit at a larger size again.
    label->resize(label->width() * 3, label->height());
    EXPECT_GT(shownSize(longNames), longSize);
    label->resize(label->width() / 3, label->height());
    EXPECT_EQ(shownSize(longNames), longSize);
}

TEST_F(CalendarWindow, ASetThatCannotBeReadKeepsTheRulesInForceAndSaysSo) {
    CalendarWndw* w = Shown();
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Clinic"));
    alerts.messages.clear();
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Broken"));
    EXPECT_EQ(gHolidaySet, "Clinic");
    EXPECT_EQ(Holidays(*w)->currentText(), "Clinic");
    EXPECT_EQ(gHolidays.dateList.size(), 2u);
    ASSERT_FALSE(alerts.messages.empty());
    EXPECT_NE(alerts.messages.back().find("\"Broken\" could not be read"), std::string::npos);
    // The file vanishing under a chosen set: Open Holidays says so and keeps the rules.
    fs::remove(HolidaysFolder() / "Clinic.txt");
    alerts.messages.clear();
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileOpenHolidays"));
    EXPECT_EQ(gHolidays.dateList.size(), 2u);
    EXPECT_EQ(alerts.messages.size(), 1u);
}

TEST_F(CalendarWindow, SaveHolidaysWritesTheLoadedSetThroughTheDialog) {
    CalendarWndw* w = Shown();
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Clinic"));
    gui::Dialogs dialogs;
    const fs::path target = HolidaysFolder() / "Saved";
    dialogs.saveFiles.push_back(QString::fromStdString(target.string()));
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileSaveHolidays"));
    ASSERT_EQ(dialogs.savePrompts.size(), 1u);
    EXPECT_EQ(dialogs.savePrompts[0], "Save as...");
    // The set is written as Saved.txt and listed at once; the plan keeps its set.
    HolidayClass saved;
    ASSERT_TRUE(ReadHolidaySet("Saved", saved));
    ASSERT_EQ(saved.dateList.size(), 2u);
    EXPECT_EQ(saved.dateList[0].name, "Clinic Day");
    EXPECT_EQ(gHolidaySet, "Clinic");
    EXPECT_GE(Holidays(*w)->findText("Saved"), 0);
    EXPECT_EQ(Holidays(*w)->currentText(), "Clinic");
    // Cancelling writes nothing.
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileSaveHolidays"));
    EXPECT_TRUE(alerts.messages.empty());
}

// The set read from Clinic.txt, then saved there by another program (its file renamed over the
// set's): Save Holidays onto it asks, keeping the other file by default; Replace writes it, and
// the next save asks nothing.
TEST_F(CalendarWindow, SaveHolidaysOverASetAnotherProgramChangedAsksFirst) {
    ForgetKeptFiles();
    CalendarWndw* w = Shown();
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Clinic"));
    const fs::path clinic = HolidaysFolder() / "Clinic.txt";
    fs::copy_file(HolidaysFolder() / "Other.txt", HolidaysFolder() / "theirs");
    fs::rename(HolidaysFolder() / "theirs", clinic);
    auto text = [&clinic] {
        std::ifstream in(clinic, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string theirs = text();
    gui::Dialogs dialogs;
    const QString target = QString::fromStdString(clinic.string());
    dialogs.saveFiles = {target, target, target};
    dialogs.buttons = {DialogButton::Action, DialogButton::Alternate};
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileSaveHolidays"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].actionCaption, kKeepOtherFileCaption);
    EXPECT_EQ(text(), theirs);
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileSaveHolidays"));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_NE(text(), theirs);
    HolidayClass saved;
    ASSERT_TRUE(ReadHolidaySet("Clinic", saved));
    EXPECT_EQ(saved.dateList.size(), 2u);
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileSaveHolidays"));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_TRUE(alerts.messages.empty());
    ForgetKeptFiles();
}

TEST_F(CalendarWindow, SaveHolidaysIntoAFolderThatTakesNoFileKeepsTheOldFileAndSaysSo) {
    CalendarWndw* w = Shown();
    gui::ChoosePopupRow(Holidays(*w), Holidays(*w)->findText("Clinic"));
    gui::Dialogs dialogs;
    // A folder nobody can write into, whoever runs the test: a path below a regular file.
    const fs::path blocked = HolidaysFolder() / "Other.txt" / "Saved.txt";
    dialogs.saveFiles.push_back(QString::fromStdString(blocked.string()));
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileSaveHolidays"));
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_NE(alerts.messages[0].find("could not be saved"), std::string::npos);
    HolidayClass other;
    ASSERT_TRUE(ReadHolidaySet("Other", other));
    EXPECT_EQ(other.dateList.size(), 1u);
    // A read-only folder, where permissions bind the test's user.
    const fs::path readOnly = HolidaysFolder() / "locked";
    fs::create_directory(readOnly);
    std::ofstream(readOnly / "Old.txt") << "old";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    dialogs.saveFiles.push_back(QString::fromStdString((readOnly / "Old.txt").string()));
    alerts.messages.clear();
    ASSERT_TRUE(gui::TriggerMenuItem(w, "FileSaveHolidays"));
    std::ifstream old(readOnly / "Old.txt");
    std::string kept;
    std::getline(old, kept);
    if (::geteuid() != 0) {
        EXPECT_EQ(kept, "old");
        EXPECT_EQ(alerts.messages.size(), 1u);
    }
    fs::permissions(readOnly, fs::perms::owner_all);
}

// The plan's refreshes mark what changed of the months and the name strip for painting; it is
// painted once, when the event loop runs, however many refreshes came first. Hidden, nothing is
// painted.
TEST_F(CalendarWindow, RefreshesPaintOnceWhenTheEventLoopRuns) {
    CalendarWndw* w = Shown();
    gui::Settle();
    gui::PaintCounter counter(w);
    const QString before = w->CourseNameText();
    RegimenClass& course =
        gPlan.courses[static_cast<std::size_t>(std::clamp(gPlan.courseIndex, 0, 7))];
    course.include = !course.include;
    ASSERT_NE(w->CourseNameText(), before);
    w->UpdateWindow();
    w->UpdateCourseName();
    w->UpdateWindow();
    EXPECT_EQ(counter.paints, 0);
    gui::Settle();
    EXPECT_GT(counter.paints, 0);
    const int afterOneTurn = counter.paints;
    gui::Settle();
    EXPECT_EQ(counter.paints, afterOneTurn);

    w->hide();
    counter.paints = 0;
    w->UpdateWindow();
    w->UpdateCourseName();
    gui::Settle();
    EXPECT_EQ(counter.paints, 0);
}

} // namespace
