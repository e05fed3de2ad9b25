// The late side of the plan report, printed from the plan window: the late recovery under its
// own heading with the repair rate, the break and the share recovered to enough places that the
// late BED printed follows from the page, in the same sign as the results list shows it.
#include "RecalcTestSupport.h"

#include "preview/FakePrintDialogs.h"
#include "preview/PrintDialogs.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"
#include "preview/PrintingServices.h"
#include "schedule/ScopedTimeZone.h"

#include <QDir>
#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>

#include <memory>
#include <vector>

namespace {

struct Spec {
    CourseType type;
    int fractions;
    double dose;          // cGy
    int year, month, day; // start, treated Monday to Friday
};

class PlanReportLateSide : public RecalcWindowTest {
protected:
    void SetUp() override {
        RecalcWindowTest::SetUp();
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gTissue.acute.bedModel = 0;
        gTissue.late.bedModel = 0;
        gTissue.includeRepopulation = true;
        gTissue.useK = true;
        gui::Click(window_->Control<QRadioButton>("LateBtn"));
        Settle();
    }

    void Lay(const std::vector<Spec>& courses) {
        for (int slot = 0; slot < 8; ++slot) {
            Course(slot).include = false;
        }
        for (std::size_t i = 0; i < courses.size(); ++i) {
            const Spec& row = courses[i];
            RegimenClass& c = Course(static_cast<int>(i));
            c.include = true;
            c.simulation = false;
            c.type = row.type;
            c.numFractions = row.fractions;
            c.RxFrac = row.dose;
            c.totalDose = row.fractions * row.dose;
            c.startDate = MakeDate(row.year, row.month, row.day);
            // A slow repopulation, which takes no course's acute BED below 0.
            c.biology.k = 0.02;
            c.biology.Tk = 28;
            c.biology.useTminus1 = true;
            c.biology.useLateRepair = true;
            c.biology.LateRepair = 1;
        }
        window_->HandleTRChanged();
    }

    // The report printed through the print driver into a PDF, its text with every run of blanks
    // made one; the PDF is kept in the temporary folder for looking at.
    QString PrintedText(const QString& name) {
        InstallPrinting();
        auto setup = std::make_shared<PrinterSetup>();
        setup->Printer().setOutputFormat(QPrinter::PdfFormat);
        setup->Printer().setPageLayout(QPageLayout(QPageSize(QPageSize::Letter),
                                                   QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                                                   QPageLayout::Point));
        gPrinterSetup = setup;
        FakePrintDialogs::Answers answers;
        answers.pdfFile = home_->filePath(name);
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
        PrintDocument(window_);
        PrintDialogs::SetForTests(nullptr);
        gPrinterSetup.reset();
        const QString kept = QDir::temp().filePath(QStringLiteral("velquin-plan-report"));
        QDir().mkpath(kept);
        QFile::remove(kept + QLatin1Char('/') + name);
        QFile::copy(answers.pdfFile, kept + QLatin1Char('/') + name);
        QProcess process;
        process.start(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), answers.pdfFile, QStringLiteral("-")});
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << "pdftotext (poppler-utils) reads the printed page";
        return QString::fromUtf8(process.readAllStandardOutput())
            .replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
    }

    ScopedTimeZone zone_{"UTC"};
};

// Late repair 1 a year, alpha/beta 3.
// Long break: 25 x 200 cGy Mon 6 Jan - Fri 7 Feb 2025, then 5 x 200 cGy from Mon 1 Sep 2025:
// the break 8 Feb - 31 Aug is 205 days, 205 / 365.25 = 0.56126 recovered. Before recovery
// 25 x 2 x (1 + 2/3) = 83.33 Gy3; 83.33 x (1 - 0.5613) = 36.56, printed 36.6 (with the share
// rounded to 0.56 it would be 36.67). 5 x 2 x 5/3 = 16.67 comes last and keeps it all. The
// results list's late column sums the shares, 0.561, positive like its rows.
// Tie: 25 x 200 cGy and 10 x 200 cGy (from Mon 27 Jan) both end Fri 7 Feb; HDR 3 x 700 cGy
// from Fri 21 Feb: 13 days, 13 / 365.25 = 0.035592 each, printed 0.0356 (once -0.04); the
// list's sum 0.071.
TEST_F(PlanReportLateSide, TheLateBEDFollowsFromThePrintedRecovery) {
    struct Case {
        const char* name;
        std::vector<Spec> courses;
        std::vector<const char*> rowShares; // the results list, column "Repair"
        const char* totalShare;
        std::vector<const char*> printed; // lines of the printed page
    };
    const Case cases[] = {
        {"long break",
         {{CourseType::EBRT, 25, 200, 2025, 1, 6}, {CourseType::EBRT, 5, 200, 2025, 9, 1}},
         {"0.561", "0.000"},
         "0.561",
         {"Late recovery:", "Repair rate 1.000 /yr 1.000 /yr", "Break after 205 days 0 days",
          "Recovered share 0.5613 0.0000", "83.33 Gy 16.67 Gy", "Late BEDn 36.6 Gy3 LQ 16.7 Gy3 LQ",
          "Total late BED = 53.23 Gy"}},
        {"tie",
         {{CourseType::EBRT, 25, 200, 2025, 1, 6},
          {CourseType::EBRT, 10, 200, 2025, 1, 27},
          {CourseType::HDR, 3, 700, 2025, 2, 21}},
         {"0.036", "0.036", "0.000"},
         "0.071",
         {"Break after 13 days 13 days 0 days", "Recovered share 0.0356 0.0356 0.0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(c.courses);
        ASSERT_FALSE(gAcute);
        for (std::size_t row = 0; row < c.rowShares.size(); ++row) {
            EXPECT_EQ(CourseCell(static_cast<int>(row), 12), c.rowShares[row]) << row;
        }
        EXPECT_EQ(TotalsCell(12), c.totalShare);
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
            !folder.isEmpty()) {
            window_->show();
            Settle();
            window_->grab().save(folder + QStringLiteral("/plan-window-late-") +
                                 QString::fromLatin1(c.name).replace(' ', '-') +
                                 QStringLiteral(".png"));
        }
        const QString text =
            PrintedText(QStringLiteral("late-side-") +
                        QString::fromLatin1(c.name).replace(' ', '-') + QStringLiteral(".pdf"));
        for (const char* line : c.printed) {
            EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n"
                                                                  << text.toStdString();
        }
        // The share is the late recovery's alone: the repopulation rows hold the acute
        // correction in Gy, never the share with a minus sign.
        EXPECT_FALSE(text.contains(QStringLiteral("-0.56"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("-0.04"))) << text.toStdString();
    }
}

} // namespace
