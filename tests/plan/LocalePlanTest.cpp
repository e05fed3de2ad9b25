// The plan window and its printed report on a clinic's own desktop. make test runs the tests
// named Locale* once more under de_DE.UTF-8 and fr_FR.UTF-8, where the C library and Qt write a
// decimal comma (and French groups thousands with a narrow no-break space): every figure must
// still be the one worked out by hand here, written with a point, and a typed comma is the
// decimal point.
#include "GuiInput.h"
#include "RecalcTestSupport.h"

#include "base/Clock.h"
#include "kit/ModelValues.h"
#include "kit/PlanListBox.h"
#include "kit/PlanListDelegate.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PrintDialogs.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"
#include "preview/PrintingServices.h"
#include "settings/PrefsClass.h"
#include "support/TestLocale.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class LocalePlanWindow : public RecalcWindowTest {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        testlocale::PinQtLocale();
        RecalcWindowTest::SetUp();
        // Course 1 from Thursday 17 December 2026, Monday to Friday, no holidays.
        Course(0).startDate = MakeDate(2026, 12, 17);
        Refresh();
        gui::Settle();
        alerts_.beeps = 0;
    }
    void TearDown() override {
        RecalcWindowTest::TearDown();
        testlocale::UnpinQtLocale();
        unsetenv("TZ");
        tzset();
    }

    QString FieldText(const char* name) const { return Find<QLineEdit>(name)->text(); }
};

// No figure of the window holds a decimal comma or a run of digits that a locale-following
// format leaves ("99,9999999", ",000000", "000000.0").
void ExpectNoLocaleDigits(const QString& text) {
    static const QRegularExpression comma(QStringLiteral("\\d,\\d|^,\\d|\\s,\\d"));
    static const QRegularExpression run(QStringLiteral("\\d{9,}|[.,]\\d{5,}"));
    EXPECT_FALSE(comma.match(text).hasMatch()) << text.toStdString();
    EXPECT_FALSE(run.match(text).hasMatch()) << text.toStdString();
}

// A new plan: 30 x 200 cGy = 6000 cGy from Thursday 17 December 2026. 30 weekdays: 17-18 Dec
// (2), 21-25 (7), 28 Dec - 1 Jan (12), 4-8 (17), 11-15 (22), 18-22 (27), 25-27 Jan (30): the
// last on Wednesday 27 January 2027, 42 days. Acute BED at alpha/beta 10: 60 x (1 + 2/10)
// = 72.00 Gy; late at alpha/beta 3: 60 x (1 + 2/3) = 100.00 Gy.
TEST_F(LocalePlanWindow, ANewPlanShowsItsFiguresWithAPointAndItsDatesWhole) {
    EXPECT_EQ(CourseCell(0, 4), "6000.0");
    EXPECT_EQ(CourseCell(0, 6), "200.0");
    EXPECT_EQ(CourseCell(0, 7),
              testlocale::ByLanguage("Dec 17, 2026", "17. Dez. 2026", "17 déc. 2026"));
    EXPECT_EQ(CourseCell(0, 8),
              testlocale::ByLanguage("Jan 27, 2027", "27. Jan. 2027", "27 janv. 2027"));
    EXPECT_EQ(CourseCell(0, 9), "42");
    EXPECT_EQ(CourseCell(0, 10), "72.00  LQ");
    EXPECT_EQ(CourseCell(0, 11), "100.00  LQ");
    EXPECT_EQ(TotalsCell(4), "6000.0");
    EXPECT_EQ(TotalsCell(10), "72.00");
    EXPECT_EQ(TotalsCell(11), "100.00");
    EXPECT_EQ(FieldText("CourseTD"), "6000.0");
    EXPECT_EQ(FieldText("CourseRxF"), "200.0");
    EXPECT_EQ(FieldText("CourseRBE"), "1.00");
    EXPECT_TRUE(window_->Control<QLabel>("AbsDoseInNumDays")->text().startsWith("6000 cGy in "));
    for (const QString& text : BEDTexts()) {
        ExpectNoLocaleDigits(text);
    }
    for (const char* shown : {"Acute BED = 72.00 Gy", "(10.0)", "Late BED = 100.00 Gy", "(3.0)"}) {
        EXPECT_TRUE(BEDShows(QString::fromLatin1(shown))) << shown;
    }
    for (const char* list : {"CourseListBox", "TotalsListBox"}) {
        const auto* table = window_->Control<PlanListBox>(list);
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                if (const QTableWidgetItem* cell = table->item(row, column)) {
                    ExpectNoLocaleDigits(cell->text());
                }
            }
        }
    }
}

// Typed key by key into the first course (30 x 200 cGy, total locked, RBE 1).
struct TypedCase {
    const char* field;
    const char* typed;
    const char* shown;
    int beeps;
    std::function<double(const RegimenClass&)> value;
    double expected;
};

// Rx fraction 180.5 cGy under the locked 6000 cGy: 6000 / 180.5 = 33.2, so 33 fractions,
// 33 x 180.5 = 5956.5 cGy, acute BED 59.565 x (1 + 1.805/10) = 59.565 x 1.1805 = 70.317 Gy.
// A whole-number field refuses the comma as it refuses the point, and the keys typed after it:
// "2,5" is never 25 fractions.
TEST_F(LocalePlanWindow, ATypedCommaIsTheDecimalPoint) {
    const auto rx = [](const RegimenClass& c) { return c.RxFrac; };
    const std::vector<TypedCase> cases = {
        {"CourseRxF", "180,5", "180.5", 0, rx, 180.5},
        {"CourseRxF", "180.5", "180.5", 0, rx, 180.5},
        {"CourseRBE", "1,5", "1.5", 0, [](const RegimenClass& c) { return c.RBE; }, 1.5},
        {"CourseNumF", "2,5", "2", 2, [](const RegimenClass& c) { return c.numFractions; }, 2},
    };
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " typed " + c.typed);
        Course(0) = RegimenClass();
        Course(0).Init(0, CourseStart::OfProgram(0, gPrefs));
        Course(0).include = true;
        Course(0).startDate = MakeDate(2026, 12, 17);
        Refresh();
        window_->SetActiveCourse(0);
        gui::Settle();
        alerts_.beeps = 0;
        auto* field = Find<QLineEdit>(c.field);
        ASSERT_NE(field, nullptr);
        gui::TypeInto(field, QString::fromLatin1(c.typed));
        gui::Settle();
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(alerts_.beeps, c.beeps);
        EXPECT_DOUBLE_EQ(c.value(Course(0)), c.expected);
    }
    // The first case's figures once the plan is computed.
    gui::TypeInto(Find<QLineEdit>("CourseRxF"), QStringLiteral("180,5"));
    gui::Settle();
    window_->HandleTRChanged();
    EXPECT_DOUBLE_EQ(Course(0).RxFrac, 180.5);
    EXPECT_EQ(Course(0).numFractions, 33);
    EXPECT_EQ(TotalsCell(4), "5956.5");
    EXPECT_EQ(TotalsCell(10), "70.32");

    // The keypad's decimal key of a decimal-comma layout types a comma too.
    auto* rbe = Find<QLineEdit>("CourseRBE");
    gui::TypeInto(rbe, QStringLiteral("2"));
    gui::KeyClick(rbe, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","));
    gui::Type(rbe, QStringLiteral("5"));
    gui::Settle();
    EXPECT_EQ(rbe->text(), "2.5");
    EXPECT_DOUBLE_EQ(Course(0).RBE, 2.5);
}

QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The report of 25 x 200 cGy + 5 x 200 cGy printed through the plan window's Print button.
// Acute, alpha/beta 10: 50 x 1.2 = 60.0 and 10 x 1.2 = 12.0 Gy, the plan 72.00 Gy. Late,
// alpha/beta 3: 50 x (1 + 2/3) = 83.3 and 10 x 5/3 = 16.7 Gy, the plan 100.00 Gy. 60 Gy in all.
TEST_F(LocalePlanWindow, TheReportPrintsEveryFigureWithAPoint) {
    Course(0).numFractions = 25;
    Course(0).totalDose = 5000;
    Course(1).include = true;
    Course(1).numFractions = 5;
    Course(1).totalDose = 1000;
    Course(1).RxFrac = 200;
    Course(1).startDate = MakeDate(2027, 1, 25);
    Refresh();
    InstallPrinting();
    auto setup = std::make_shared<PrinterSetup>();
    setup->Printer().setOutputFormat(QPrinter::PdfFormat);
    setup->Printer().setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                               QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    gPrinterSetup = setup;
    FakePrintDialogs::Answers answers;
    answers.pdfFile = home_->filePath(QStringLiteral("report.pdf"));
    PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    ASSERT_TRUE(gui::Click(QStringLiteral("PrintBtn"), window_));
    gui::Settle();
    PrintDialogs::SetForTests(nullptr);
    gPrinterSetup.reset();
    ASSERT_EQ(answers.printCalls, 1);

    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QFile::copy(answers.pdfFile, folder + QStringLiteral("/locale-report.pdf"));
    }
    const QString text = PdfText(answers.pdfFile);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the report";
    const QString flat = text.simplified();
    for (const char* shown :
         {"Alpha/Beta = 10.00 Gy", "Rx fraction 200.0 cGy 200.0 cGy",
          "Total dose 5000.0 cGy 1000.0 cGy", "RBE 1.00 1.00",
          "Acute BEDn 60.0 Gy10 LQ 12.0 Gy10 LQ", "Late BEDn 83.3 Gy3 LQ 16.7 Gy3 LQ",
          "Total acute BED = 72.00 Gy10", "Total late BED = 100.00 Gy3", "Total dose = 60.00 Gy"}) {
        EXPECT_TRUE(flat.contains(QString::fromLatin1(shown))) << shown << "\n"
                                                               << text.toStdString();
    }
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        ExpectNoLocaleDigits(line);
    }
}

} // namespace

namespace {

// Under a locale whose medium date is long ("17 de dic de 2026", "17 дек. 2026 г."), the course
// list's start and end columns show the whole date, or the locale's whole short date where that
// does not fit ("17/12/2026"); the year is never cut off.
TEST_F(LocalePlanWindow, TheCourseDatesKeepTheirYearInEveryLocale) {
    auto* list = Find<PlanListBox>("CourseListBox");
    ASSERT_NE(list, nullptr);
    for (const char* name : {"es_ES", "ru_RU", "de_DE", "fr_FR", "pt_BR", "en_US"}) {
        SCOPED_TRACE(name);
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        Refresh();
        gui::Settle();
        for (const auto& [column, year] : {std::pair{7, "2026"}, std::pair{8, "2027"}}) {
            const QString whole = CourseCell(0, column);
            ASSERT_TRUE(whole.contains(QLatin1String(year))) << whole.toStdString();
            const QString shortText =
                list->item(0, column)->data(PlanListDelegate::kShortTextRole).toString();
            const QString shown =
                list->Delegate()->ShownText(whole, shortText, QFontMetrics(list->font()),
                                            list->columnWidth(column) - 6, column);
            // The whole medium date, or the whole short one: day, month and year all stay.
            EXPECT_TRUE(shown == whole || shown == shortText)
                << shown.toStdString() << " of " << whole.toStdString();
            EXPECT_TRUE(shown.contains(QLatin1String(year))) << shown.toStdString();
        }
        QDir().mkpath(QDir::temp().filePath("velquin-shots"));
        list->grab().save(
            QDir::temp().filePath(QStringLiteral("velquin-shots/courselist-%1.png").arg(name)));
    }
    testlocale::PinQtLocale();
}

} // namespace
