// The course calendar's dates on a clinic's own desktop. make test runs the tests named Locale*
// once more under de_DE.UTF-8 and fr_FR.UTF-8: the course list writes each date wholly in the
// locale's medium style (never an English pattern around a translated month), the printed page
// keeps its figures with a point.
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "base/Clock.h"
#include "calendar/CalendarCourseList.h"
#include "calendar/CalendarWndw.h"
#include "hub/WindowRegistry.h"
#include "makeup/MakeupWndw.h"
#include "plan/VelquinWndw.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PageFrame.h"
#include "preview/PrintDialogs.h"
#include "preview/PrinterSetup.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "support/TestLocale.h"

#include <QDir>
#include <QLabel>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Thursday 17 December 2026, 10:00 UTC. Course 1: 5 fractions Monday to Friday from Thursday 17
// December: 17, 18, 21, 22, 23 December, 7 days. Course 2: 3 x 250 cGy from Monday 4 January
// 2027: 4, 5, 6 January, 3 days.
class LocaleCalendar : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        testlocale::PinQtLocale();
        ASSERT_TRUE(UseTemporaryHome(home_));
        SetClock([] { return DateTime::FromLocal(2026, 12, 17, 10).SecondsFrom1970(); });
        InitGlobals();
        gPrefs.TxDaysPerWk = 5;
        for (int d = 0; d < 7; ++d) {
            gPrefs.dayEnabled[static_cast<std::size_t>(d)] = d >= 1 && d <= 5;
        }
        WindowRegistry::Reset();
        VelquinWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        plan_ = VelquinWndw::Instance();
        ASSERT_NE(plan_, nullptr);
        gPlan.courseIndex = 0;
        ClearPlanHolidays();
        for (int i = 0; i < 8; ++i) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(i)];
            c.Init(i, CourseStart::OfProgram(i, gPrefs));
            c.InitTxDays(gPrefs);
            c.include = i < 2;
            c.EBRTLockedField = LockedField::DosePerFraction;
        }
        gPlan.courses[0].name = "Pelvis";
        gPlan.courses[0].numFractions = 5;
        gPlan.courses[0].RxFrac = 180.5;
        gPlan.courses[0].startDate = MakeDate(2026, 12, 17);
        gPlan.courses[1].name = "Boost";
        gPlan.courses[1].numFractions = 3;
        gPlan.courses[1].RxFrac = 250;
        gPlan.courses[1].startDate = MakeDate(2027, 1, 4);
        calendar_ = CalendarWndw::Instance();
        ASSERT_NE(calendar_, nullptr);
        calendar_->show();
        plan_->UpdateAllTreatment();
        plan_->HandleTRChanged();
        gui::Settle();
    }
    void TearDown() override {
        WindowRegistry::Reset();
        SetClock({});
        InitGlobals();
        testlocale::UnpinQtLocale();
        unsetenv("TZ");
        tzset();
    }

    QString Cell(int row, int column) const {
        const auto* list = calendar_->findChild<CalendarCourseList*>("CourseListBox");
        const QTableWidgetItem* cell = list ? list->item(row, column) : nullptr;
        return cell ? cell->text().trimmed() : QString();
    }

    std::unique_ptr<QTemporaryDir> home_;
    VelquinWndw* plan_ = nullptr;
    CalendarWndw* calendar_ = nullptr;
};

TEST_F(LocaleCalendar, TheCourseListWritesEachDateWhollyInTheLocalesMediumStyle) {
    struct Row {
        int row;
        int column;
        const char* c;
        const char* de;
        const char* fr;
    };
    const Row rows[] = {
        {0, CalendarCourseList::kStartColumn, "Dec 17, 2026", "17. Dez. 2026", "17 déc. 2026"},
        {0, CalendarCourseList::kEndColumn, "Dec 23, 2026", "23. Dez. 2026", "23 déc. 2026"},
        {1, CalendarCourseList::kStartColumn, "Jan 4, 2027", "4. Jan. 2027", "4 janv. 2027"},
        {1, CalendarCourseList::kEndColumn, "Jan 6, 2027", "6. Jan. 2027", "6 janv. 2027"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Cell(r.row, r.column), testlocale::ByLanguage(r.c, r.de, r.fr))
            << "row " << r.row << ", column " << r.column;
    }
    // The plan window's list writes them alike.
    const auto* planList = plan_->findChild<QTableWidget*>("CourseListBox");
    ASSERT_NE(planList, nullptr);
    EXPECT_EQ(planList->item(0, 7)->text().trimmed(),
              testlocale::ByLanguage("Dec 17, 2026", "17. Dez. 2026", "17 déc. 2026"));
    // And so does the makeup window's start date.
    EXPECT_EQ(MakeupDateText(MakeDate(2027, 1, 15).SecondsFrom1970()),
              testlocale::ByLanguage("Jan 15, 2027", "15. Jan. 2027", "15 janv. 2027"));
}

// One language for the dates of the window: the months' headings (and the names they are read
// by) in the locale of the course list's dates below them; a holiday set that names its months
// in words of its own keeps them.
TEST_F(LocaleCalendar, TheMonthHeadingsSpeakTheLanguageOfTheDates) {
    const struct {
        const char* locale;
        const char* heading;
        const char* start;
    } cases[] = {
        {"de_DE", "Dezember 2026", "17. Dez. 2026"},
        {"fr_FR", "décembre 2026", "17 déc. 2026"},
        {"es_ES", "diciembre 2026", "17 de dic de 2026"},
        {"en_US", "December 2026", "Dec 17, 2026"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        plan_->HandleTRChanged();
        calendar_->UpdateCalendars();
        gui::Settle();
        QStringList names;
        for (const QWidget* month : calendar_->findChildren<QWidget*>()) {
            if (month->accessibleName().endsWith(QLatin1String(" 2026"))) {
                names << month->accessibleName();
            }
        }
        EXPECT_TRUE(names.contains(QString::fromUtf8(c.heading))) << names.join(", ").toStdString();
        EXPECT_EQ(Cell(0, CalendarCourseList::kStartColumn), QString::fromUtf8(c.start));
        QDir().mkpath(QDir::temp().filePath("velquin-shots"));
        calendar_->grab().save(
            QDir::temp().filePath(QStringLiteral("velquin-shots/calendar-%1.png").arg(c.locale)));
    }
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    gHolidays.monthName[12] = "Dez";
    calendar_->UpdateCalendars();
    gui::Settle();
    QStringList names;
    for (const QWidget* month : calendar_->findChildren<QWidget*>()) {
        names << month->accessibleName();
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Dez 2026"))) << names.join(", ").toStdString();
    testlocale::PinQtLocale();
}

// One week in one language: the initials over the treatment week's boxes are the months'
// own, whatever the locale.
TEST_F(LocaleCalendar, TheTreatmentWeekSpeaksTheLanguageOfTheMonths) {
    const struct {
        const char* locale;
        const char* week; // Sunday to Saturday
    } cases[] = {
        {"de_DE", "S M D M D F S"},
        {"fr_FR", "D L M M J V S"},
        {"en_US", "S M T W T F S"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        calendar_->UpdateCalendars();
        gui::Settle();
        QStringList strip;
        for (int day = 0; day < 7; ++day) {
            const auto* initial =
                calendar_->findChild<QLabel*>(QStringLiteral("StaticText%1").arg(6 + day));
            ASSERT_NE(initial, nullptr);
            strip << initial->text();
        }
        EXPECT_EQ(strip.join(QLatin1Char(' ')), QString::fromLatin1(c.week));
    }
    testlocale::PinQtLocale();
}

// The printed page: the months the window shows (December 2026 to March 2027), the legend with
// the courses' counts, and the footer's date and time in the locale's short styles.
TEST_F(LocaleCalendar, ThePrintedPageKeepsItsFiguresAndDates) {
    auto setup = std::make_shared<PrinterSetup>();
    setup->Printer().setOutputFormat(QPrinter::PdfFormat);
    setup->Printer().setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                               QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    gPrinterSetup = setup;
    FakePrintDialogs::Answers answers;
    answers.pdfFile = home_->filePath(QStringLiteral("calendar.pdf"));
    PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    gui::Click(calendar_->findChild<QWidget*>("PrintTRBtn"));
    gui::Settle();
    PrintDialogs::SetForTests(nullptr);
    gPrinterSetup.reset();
    ASSERT_EQ(answers.printCalls, 1);

    QProcess tool;
    tool.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-layout"), answers.pdfFile, QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the page";
    // The months' headings in the language of the dates below them.
    const QString december =
        testlocale::ByLanguage("December 2026", "Dezember 2026", "décembre 2026");
    const QString march = testlocale::ByLanguage("March 2027", "März 2027", "mars 2027");
    for (const QString& shown :
         {december, march, QStringLiteral("1. Pelvis, 5 fractions in 7 days."),
          QStringLiteral("2. Boost, 3 fractions in 3 days.")}) {
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString() << "\n" << text.toStdString();
    }
    // The footer's moment, in the locale's short styles, whole.
    const QString footer = ProgramLineText(1, 1, QDateTime(QDate(2026, 12, 17), QTime(10, 0)));
    EXPECT_TRUE(footer.contains(testlocale::ByLanguage(", 17 Dec 2026 10:00:00 page 1 of 1",
                                                       ", 17.12.26 10:00 page 1 of 1",
                                                       ", 17/12/2026 10:00 page 1 of 1")))
        << footer.toStdString();
    static const QRegularExpression odd(QStringLiteral("\\d,\\d|\\d{9,}|[.,]\\d{5,}"));
    EXPECT_FALSE(odd.match(text).hasMatch()) << text.toStdString();
}

} // namespace
