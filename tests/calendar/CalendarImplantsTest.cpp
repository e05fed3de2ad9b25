// Implants and courses of a few hours in the course calendar and the plan window: Auto Sequence
// lays each course over the days the plan gives it (a permanent implant over its whole life, an
// LDR course over its implant days), and a course that starts and ends on one day ends on that
// day on screen and on paper. Run under fixed time zones, one of which changes its clocks inside
// the implants.
#include "GuiInput.h"
#include "TemporaryHome.h"
#include "preview/FakePrintDialogs.h"
#include "schedule/ScopedTimeZone.h"

#include "base/Clock.h"
#include "calendar/CalendarCourseList.h"
#include "calendar/CalendarWndw.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "hub/WindowRegistry.h"
#include "kit/PlanListBox.h"
#include "plan/VelquinWndw.h"
#include "preview/PrintDialogs.h"
#include "preview/PrinterSetup.h"
#include "preview/PrintingServices.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/MyDateClass.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTableWidgetItem>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kZones[] = {"UTC", "America/New_York"};

std::string Ymd(double seconds) {
    const DateTime d(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(d.Year()), int(d.Month()), int(d.Day()));
    return text;
}

std::string Ymd(const DateTime& d) {
    return Ymd(d.SecondsFrom1970());
}

// The plan's courses, written as the course editor leaves them.
RegimenClass& Slot(int slot) {
    return gPlan.courses[static_cast<std::size_t>(slot)];
}
RegimenClass& Ebrt(int slot, int fractions, double dose) {
    RegimenClass& c = Slot(slot);
    c.include = true;
    c.type = CourseType::EBRT;
    c.numFractions = fractions;
    c.RxFrac = dose;
    return c;
}
RegimenClass& Permanent(int slot, int isotope, double rate) {
    RegimenClass& c = Slot(slot);
    c.include = true;
    c.type = CourseType::Perm;
    c.isotope = isotope;
    c.doseRate = rate;
    return c;
}
RegimenClass& Ldr(int slot, int implants, double hours, double daysBetween) {
    RegimenClass& c = Slot(slot);
    c.include = true;
    c.type = CourseType::LDR;
    c.numFractions = implants;
    c.time = hours;
    c.Tgap = daysBetween;
    c.RxFrac = 2000;
    c.doseRate = 2000 / hours;
    return c;
}

// The plan window and a shown course calendar over a new plan: every course left out, the
// clinic's week Monday to Friday, no skip days.
class CalendarImplantsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        InitGlobals();
        gPrefs.TxDaysPerWk = 5;
        for (int d = 0; d < 7; ++d) {
            gPrefs.dayEnabled[static_cast<std::size_t>(d)] = d >= 1 && d <= 5;
        }
        WindowRegistry::Reset();
        InstallPrinting();
        VelquinWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        plan_ = VelquinWndw::Instance();
        ASSERT_NE(plan_, nullptr);
        calendar_ = CalendarWndw::Instance();
        ASSERT_NE(calendar_, nullptr);
        calendar_->show();
        gui::Settle();
    }

    void TearDown() override {
        PrintDialogs::SetForTests(nullptr);
        gPrinterSetup.reset();
        WindowRegistry::Reset();
        SetClock({});
        InitGlobals();
    }

    // A new plan on the given day: every slot a new course, left out; the clinic closes on
    // 25 December and 1 January every year.
    void NewPlanOn(int year, int month, int day) {
        SetClock([=] { return DateTime::FromLocal(year, month, day, 9, 0).SecondsFrom1970(); });
        ClearPlanHolidays();
        gHolidays.Init();
        for (auto [m, d] : {std::pair{12, 25}, std::pair{1, 1}}) {
            MyDateClass closed;
            closed.month = m;
            closed.day = d;
            closed.schedule = MyDateClass::kFixedDate;
            closed.enabled = MyDateClass::kClosed;
            closed.name = "closed";
            gHolidays.dateList.push_back(closed);
        }
        gPlan.courseIndex = 0;
        for (int i = 0; i < 8; ++i) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(i)];
            c.Init(i, CourseStart::OfProgram(i, gPrefs));
            c.InitTxDays(gPrefs);
            c.name = "Course " + std::to_string(i + 1);
            c.startDate = MakeDate(year, month, day);
        }
    }
    // The plan written into the plan window and computed, as after typing it in.
    void Compute() {
        plan_->InitCourseList();
        plan_->UpdateAllTreatment();
        plan_->HandleTRChanged();
        gui::Settle();
    }
    void Click(QWidget* control) {
        ASSERT_NE(control, nullptr);
        gui::Click(control);
        gui::Settle();
    }
    template <class T> T* Find(const char* name) const {
        return calendar_->findChild<T*>(QString::fromLatin1(name));
    }
    CalendarCourseList* CalendarList() const { return Find<CalendarCourseList>("CourseListBox"); }
    PlanListBox* PlanList() const { return plan_->Control<PlanListBox>("CourseListBox"); }
    // The date a list's date cell carries, as yyyy-mm-dd; "" for a cell without one.
    static std::string DateCell(const QTableWidget* list, int row, int column) {
        const QTableWidgetItem* cell = list->item(row, column);
        if (cell == nullptr || !cell->data(Qt::UserRole).isValid()) {
            return "";
        }
        return Ymd(cell->data(Qt::UserRole).toDouble());
    }
    static QString TextCell(const QTableWidget* list, int row, int column) {
        const QTableWidgetItem* cell = list->item(row, column);
        return cell ? cell->text() : QStringLiteral("<none>");
    }

    std::unique_ptr<QTemporaryDir> home_;
    VelquinWndw* plan_ = nullptr;
    CalendarWndw* calendar_ = nullptr;
};

// What the calendar's course list shows of one course after Auto Sequence.
struct Laid {
    int slot;
    const char* start;
    const char* end;
    const char* days;
};

struct SequenceCase {
    const char* what;
    std::function<void()> plan;
    std::vector<Laid> laid;
};

// 17 December 2026 is a Thursday; the clinic is closed on Fri 25 December and Fri 1 January.
// Course 1, 5 x 200 cGy: Thu 17, Fri 18, Mon 21, Tue 22, Wed 23 December, 7 days.
// An I-125 implant (half-life 1425.6 h = 59.4 days) lives 1.44 x 59.4 = 85.536, 86 days: from
// Thu 24 December 2026 to 24 December + 85 = Fri 19 March 2027 (7 + 31 + 28 + 19 = 85).
// The course after it starts on the first treatment day after Fri 19 March: Mon 22 March.
// (Laid as 30 weekday fractions the implant would end on Mon 8 February, and the next course
// start on Tue 9 February, inside it.)
const SequenceCase kSequenceCases[] = {
    {"EBRT, an I-125 implant, EBRT",
     [] {
         Ebrt(0, 5, 200);
         Permanent(1, 125, 7);
         Ebrt(2, 25, 200);
     },
     {{0, "2026-12-17", "2026-12-23", "7"},
      {1, "2026-12-24", "2027-03-19", "86"},
      // 25 weekdays from Mon 22 March: 22 March to Fri 23 April, 33 days.
      {2, "2027-03-22", "2027-04-23", "33"}}},
    // Eight courses of every kind, with a Pd-103 implant straight after the I-125 one.
    {"eight courses, Pd-103 after I-125",
     [] {
         Ebrt(0, 5, 200);
         Permanent(1, 125, 7);
         Permanent(2, 103, 20);
         Ldr(3, 1, 4, 0);
         Ebrt(4, 3, 500);
         Ldr(5, 2, 48, 14);
         Ebrt(6, 4, 600).type = CourseType::HDR;
         // Monday to Thursday: the Friday box unticked.
         Ebrt(7, 10, 200).SetDayEnabled(5, false, gPrefs.dayEnabled);
     },
     {{0, "2026-12-17", "2026-12-23", "7"},
      {1, "2026-12-24", "2027-03-19", "86"},
      // Pd-103, half-life 407.784 h: 1.44 x 407.784 / 24 = 24.467, 24 days from Mon 22 March
      // (10 days of March, 14 of April): Wed 14 April.
      {2, "2027-03-22", "2027-04-14", "24"},
      // 1 x 4 h: 4 / 24 of a day, a day count of 0, on Thu 15 April only.
      {3, "2027-04-15", "2027-04-15", "1"},
      // After the 4-hour implant's day: Fri 16, Mon 19, Tue 20 April, 5 days.
      {4, "2027-04-16", "2027-04-20", "5"},
      // 2 x 48 h, 14 days between: 2 + 2 + 14 = 18 days from Wed 21 April: Sat 8 May (the
      // second implant in on days 16 and 17, 7 and 8 May).
      {5, "2027-04-21", "2027-05-08", "18"},
      // HDR 4 fractions from Mon 10 May: Thu 13 May, 4 days.
      {6, "2027-05-10", "2027-05-13", "4"},
      // Monday to Thursday, 10 fractions from Mon 17 May (Fri 14 May is not its day):
      // 17-20, 24-27, 31 May, 1 June: Tue 1 June, 16 days.
      {7, "2027-05-17", "2027-06-01", "16"}}},
};

TEST_F(CalendarImplantsTest, AutoSequenceStartsEachCourseAfterTheDaysThePlanGivesThePrevious) {
    for (const char* zoneName : kZones) {
        ScopedTimeZone zone(zoneName);
        for (const SequenceCase& c : kSequenceCases) {
            SCOPED_TRACE(std::string(c.what) + " in " + zoneName);
            NewPlanOn(2026, 12, 17);
            c.plan();
            Compute();
            Click(Find<QWidget>("AutoCalcBtn"));
            for (const Laid& row : c.laid) {
                SCOPED_TRACE(row.slot + 1);
                EXPECT_EQ(DateCell(CalendarList(), row.slot, CalendarCourseList::kStartColumn),
                          row.start);
                EXPECT_EQ(DateCell(CalendarList(), row.slot, CalendarCourseList::kEndColumn),
                          row.end);
                EXPECT_EQ(TextCell(CalendarList(), row.slot, 9), QString::fromLatin1(row.days));
                // The plan window lists the same dates.
                EXPECT_EQ(DateCell(PlanList(), row.slot, 7), row.start);
                EXPECT_EQ(DateCell(PlanList(), row.slot, 8), row.end);
                // Courses laid one after another touch no other course's days.
                EXPECT_EQ(Slot(row.slot).sequence, 0);
                // The calendar paints the course on its first and last day and no later.
                const RegimenClass& course = Slot(row.slot);
                const int last = LastDateSlot(course);
                ASSERT_GT(last, 0);
                EXPECT_EQ(Ymd(course.fractionDate[1]), row.start);
                EXPECT_EQ(Ymd(course.fractionDate[static_cast<std::size_t>(last)]), row.end);
            }
            // The panel, bound to the last course, calls it sequential.
            Click(Find<QWidget>(("BevelButton" + std::to_string(c.laid.back().slot)).c_str()));
            EXPECT_EQ(Find<QLabel>("CourseSequence")->text(), QStringLiteral("Sequential"));
            if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
                !folder.isEmpty() && std::string(zoneName) == "UTC") {
                calendar_->grab().save(folder + QStringLiteral("/calendar-auto-sequence-") +
                                       QString::number(c.laid.size()) + QStringLiteral(".png"));
            }
        }
    }
}

// An LDR course of 1 x 4 h from Thu 17 April 2025: 4 / 24 of a day rounds to a day count of 0
// (the overall time its biology counts), but the course starts and ends on Thu 17 April: its
// end, its days (1) and the plan's end and days say so in both lists, the totals row and on the
// printed report.
TEST_F(CalendarImplantsTest, ACourseOfAFewHoursEndsOnTheDayItStarts) {
    for (const char* zoneName : kZones) {
        ScopedTimeZone zone(zoneName);
        SCOPED_TRACE(zoneName);
        NewPlanOn(2025, 4, 17);
        Ldr(0, 1, 4, 0);
        Compute();
        ASSERT_EQ(Slot(0).numDays, 0);
        EXPECT_EQ(Ymd(Slot(0).endDate), "2025-04-17");

        EXPECT_EQ(DateCell(PlanList(), 0, 7), "2025-04-17");
        EXPECT_EQ(DateCell(PlanList(), 0, 8), "2025-04-17");
        EXPECT_EQ(TextCell(PlanList(), 0, 9), QStringLiteral("1"));
        const auto* totals = plan_->Control<PlanListBox>("TotalsListBox");
        EXPECT_EQ(TextCell(totals, 0, 8), TextCell(totals, 0, 7)) << "the plan ends on its start";
        EXPECT_EQ(TextCell(totals, 0, 9), QStringLiteral("1"));
        EXPECT_EQ(Ymd(gPlan.treatmentEnd), "2025-04-17");

        EXPECT_EQ(DateCell(CalendarList(), 0, CalendarCourseList::kStartColumn), "2025-04-17");
        EXPECT_EQ(DateCell(CalendarList(), 0, CalendarCourseList::kEndColumn), "2025-04-17");
        EXPECT_EQ(TextCell(CalendarList(), 0, 9), QStringLiteral("1"));
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
            !folder.isEmpty() && std::string(zoneName) == "UTC") {
            plan_->show();
            gui::Settle();
            plan_->grab().save(folder + QStringLiteral("/plan-window-four-hours.png"));
        }

        // On paper: the report's "Course days" row.
        FakePrintDialogs::Answers answers;
        answers.pdfFile = home_->filePath(QStringLiteral("short.pdf"));
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
        auto setup = std::make_shared<PrinterSetup>();
        setup->Printer().setOutputFormat(QPrinter::PdfFormat);
        setup->Printer().setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                                   QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                                   QPageLayout::Point));
        gPrinterSetup = setup;
        Click(plan_->Control<QWidget>("PrintBtn"));
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), answers.pdfFile, QStringLiteral("-")});
        ASSERT_TRUE(tool.waitForFinished(20000));
        const QString text = QString::fromUtf8(tool.readAllStandardOutput());
        const QRegularExpressionMatch days =
            QRegularExpression(QStringLiteral("Course days +(\\S+)")).match(text);
        ASSERT_TRUE(days.hasMatch()) << text.toStdString();
        EXPECT_EQ(days.captured(1), QStringLiteral("1"));
        PrintDialogs::SetForTests(nullptr);
    }
}

} // namespace
