// The course calendar on the screen and on paper when its months or its courses reach past the
// last year the holiday set lists its moving holidays for: it says so in words.
#include "CalendarFixture.h"

#include "hub/PlanChanges.h"
#include "state/HolidayClass.h"
#include "state/HolidaysFile.h"

#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

const QString kTold = QStringLiteral(
    "The holiday set Canada lists its moving holidays only until 2051: days after that may be "
    "laid on holidays.");

class CalendarHolidayHorizon : public CalendarOverTwoCourses {
protected:
    void SetUp() override {
        CalendarOverTwoCourses::SetUp();
        gHolidaySet = "Canada";
        ASSERT_TRUE(LoadHolidays("Canada"));
        ASSERT_EQ(gHolidays.LastDatedYear(), 2051);
    }
    void ShowMonthsFrom(int month, int year) {
        calendar_->month1 = month;
        calendar_->year1 = year;
        calendar_->ValidateMonths();
        calendar_->UpdateCalendars();
        gui::Settle();
    }
    QLabel* Label(const char* name) const { return calendar_->findChild<QLabel*>(name); }
    // The words shown, or "" when hidden; the hints stand where the words do not.
    QString Shown() const {
        QLabel* words = Label("HolidayHorizonText");
        const bool hints = Label("StaticText2")->isVisible() && Label("StaticText3")->isVisible();
        EXPECT_NE(hints, words->isVisible());
        return words->isVisible() ? words->text() : QString();
    }
    // The text pdftotext reads from the calendar's page printed on a letter page.
    QString PrintedText(QPageLayout::Orientation orientation) {
        QTemporaryDir dir;
        EXPECT_TRUE(dir.isValid());
        const QString file = dir.filePath(QStringLiteral("calendar.pdf"));
        {
            QPdfWriter writer(file);
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            writer.setPageOrientation(orientation);
            QPainter g(&writer);
            calendar_->DrawPage(g, 0, 0, writer.width(), writer.height(), 0, 0);
        }
        if (const char* folder = std::getenv("VELQUIN_SCREENSHOT_DIR")) {
            QFile::remove(QString::fromLocal8Bit(folder) + "/calendar-horizon.pdf");
            QFile::copy(file, QString::fromLocal8Bit(folder) + "/calendar-horizon.pdf");
        }
        QProcess tool;
        tool.start(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        if (!tool.waitForFinished(20000)) {
            return QString();
        }
        return QString::fromUtf8(tool.readAllStandardOutput()).simplified();
    }
};

TEST_F(CalendarHolidayHorizon, MonthsPastTheListedYearsAreToldOnScreenAndOnPaper) {
    EXPECT_EQ(Shown(), QString());
    const QString printedBefore = PrintedText(QPageLayout::Portrait);
    ASSERT_FALSE(printedBefore.isEmpty()) << "pdftotext could not read the page";
    EXPECT_FALSE(printedBefore.contains(QStringLiteral("moving holidays")));

    // September to December 2051: the last listed year, nothing to say.
    ShowMonthsFrom(9, 2051);
    EXPECT_EQ(Shown(), QString());
    // One month on, January 2052 is shown.
    gui::Click(calendar_->findChild<QPushButton*>("MonthFwd"));
    gui::Settle();
    ASSERT_EQ(calendar_->year1, 2051);
    ASSERT_EQ(calendar_->month1, 10);
    EXPECT_EQ(Shown(), kTold);
    for (QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        EXPECT_TRUE(PrintedText(orientation).contains(kTold)) << orientation;
    }
    if (const char* folder = std::getenv("VELQUIN_SCREENSHOT_DIR")) {
        calendar_->grab().save(QString::fromLocal8Bit(folder) + "/calendar-horizon.png");
    }
    gui::Click(calendar_->findChild<QPushButton*>("MonthBack"));
    gui::Settle();
    EXPECT_EQ(Shown(), QString());
}

TEST_F(CalendarHolidayHorizon, ACourseReachingPastTheListedYearsIsToldWhateverTheMonthsShown) {
    // Course 2: 25 fractions from Mon 4 Dec 2051 run into January 2052.
    gPlan.courses[1].startDate = MakeDate(2051, 12, 4);
    gPlan.courses[1].numFractions = 25;
    PlanChanged();
    ShowMonthsFrom(6, 2051);
    EXPECT_EQ(Shown(), kTold);
    EXPECT_TRUE(PrintedText(QPageLayout::Portrait).contains(kTold));
    // Left out of the plan, it says nothing; a set of every-year rules alone never does.
    gPlan.courses[1].include = false;
    PlanChanged();
    EXPECT_EQ(Shown(), QString());
    gPlan.courses[1].include = true;
    gHolidays.dateList.erase(
        std::remove_if(gHolidays.dateList.begin(), gHolidays.dateList.end(),
                       [](const MyDateClass& entry) { return entry.year != 0; }),
        gHolidays.dateList.end());
    gHolidays.datedUntil = 0;
    PlanChanged();
    EXPECT_EQ(Shown(), QString());
    EXPECT_FALSE(PrintedText(QPageLayout::Portrait).contains(QStringLiteral("moving holidays")));
}

} // namespace
