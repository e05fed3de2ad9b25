// The "Compare Courses" report through a recording painter (texts, colours, positions) and
// printed to PDF on Letter and A5 landscape, with the pages rendered to PNG for review.
#include "PlanReportTestSupport.h"

#include "schedule/ScopedTimeZone.h"

#include "plan/CompareCoursesReport.h"
#include "preview/PageFrame.h"
#include "preview/PrinterSetup.h"

#include <QDir>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <cmath>

namespace {

using TextRun = RecordingPaintDevice::TextRun;

class CompareCoursesReportTest : public PlanReportFixture {
protected:
    static std::unique_ptr<RecordingPaintDevice> Draw(int page, int pages, int width = kLetterWidth,
                                                      int height = kLetterHeight) {
        auto device = std::make_unique<RecordingPaintDevice>(width, height);
        QPainter g(device.get());
        CompareCoursesReport::DrawPage(g, 0, 0, width, height, page, pages);
        return device;
    }
    // The run in the row labelled label and course column (1 to 4); null when none.
    static const TextRun* Cell(const RecordingPaintDevice& page, const QString& label, int column) {
        const TextRun* labelRun = page.Find(label);
        if (!labelRun) {
            return nullptr;
        }
        const double x =
            gPageBox.left + column * std::trunc((gPageBox.right - gPageBox.left) / 5.0);
        for (const TextRun& run : page.Texts()) {
            if (std::abs(run.position.y() - labelRun->position.y()) < 0.5 &&
                std::abs(run.position.x() - x) < 0.5) {
                return &run;
            }
        }
        return nullptr;
    }
    static QString Text(const RecordingPaintDevice& page, const char* label, int column) {
        const TextRun* run = Cell(page, QString::fromLatin1(label), column);
        return run ? run->text : QStringLiteral("<none>");
    }
    static double Baseline(const RecordingPaintDevice& page, const char* label) {
        const TextRun* run = page.Find(QString::fromLatin1(label));
        return run ? run->position.y() : -1;
    }
};

TEST_F(CompareCoursesReportTest, FourCoursesToAPage) {
    for (int slot = 0; slot < 5; ++slot) {
        Include(slot).name = "Course " + std::to_string(slot + 1) + " title";
        gPlan.courses[static_cast<std::size_t>(slot)].courseNum = slot;
    }
    EXPECT_EQ(CompareCoursesReport::CountPages(), 2);
    const auto first = Draw(1, 2);
    EXPECT_EQ(Text(*first, "Title", 1), QStringLiteral("Course 1 title"));
    EXPECT_EQ(Text(*first, "Title", 4), QStringLiteral("Course 4 title"));
    EXPECT_EQ(Text(*first, "IMR Plan:", 4), QStringLiteral("Course 4"));
    const auto second = Draw(2, 2);
    EXPECT_EQ(Text(*second, "IMR Plan:", 1), QStringLiteral("Course 5"));
    EXPECT_EQ(Text(*second, "IMR Plan:", 2), QStringLiteral("<none>"));
    // The heading's fill is the course's colour, on one line box.
    const QColor colour(gPlan.courses[4].bColor.r, gPlan.courses[4].bColor.g,
                        gPlan.courses[4].bColor.b);
    EXPECT_TRUE(std::any_of(second->Fills().begin(), second->Fills().end(),
                            [&](const RecordingPaintDevice::FilledRect& f) {
                                return f.color == colour && f.rect.width() < 200;
                            }));
    // No plan totals on this report.
    EXPECT_EQ(second->Find(QStringLiteral("Biologically effective dose:")), nullptr);
}

TEST_F(CompareCoursesReportTest, ModelLines) {
    gTissue.bioModel = BioModel::BED;
    gAcute = true;
    gTissue.acute.abRatio = 10;
    gAcuteTissueName = "none";
    auto page = Draw(1, 1);
    EXPECT_TRUE(page->Has(QStringLiteral("Biological model = LQ for acute reactions:")));
    EXPECT_TRUE(page->Has(QStringLiteral("Alpha/Beta = 10.00 Gy")));
    EXPECT_TRUE(page->Has(QStringLiteral("D")));
    EXPECT_TRUE(page->Has(QStringLiteral("T"))); // the subscript of D
    EXPECT_GE(Baseline(*page, "Acute BEDn"), 0);
    gAcuteTissueName = "Skin";
    page = Draw(1, 1);
    EXPECT_TRUE(page->Has(QStringLiteral("Alpha/Beta = 10.00 Gy  (Skin)")));

    gTissue.bioModel = BioModel::TDF;
    page = Draw(1, 1);
    EXPECT_TRUE(page->Has(QStringLiteral("Biological model = TDF")));
    EXPECT_GE(Baseline(*page, "TDFn"), 0);
    EXPECT_LT(Baseline(*page, "Acute BEDn"), 0);

    gTissue.bioModel = 7;
    page = Draw(1, 1);
    EXPECT_LT(Baseline(*page, "TDFn"), 0);
    EXPECT_LT(Baseline(*page, "Acute BEDn"), 0);
    EXPECT_GE(Baseline(*page, "Gap days"), 0);
}

// Late tissue, a/b 3, automatic DT 6 Gy: an HDR dose per fraction of 600 cGy is at the
// threshold and red; 599.9 is black; LDR is black at any dose.
// As on the plan's own page: a makeup course's title and the long labels are printed whole, in
// condensed or smaller type within their column, and the model line names the model of the
// figures below it.
TEST_F(CompareCoursesReportTest, LongTitlesPrintWholeAndTheModelLineNamesTheFiguresModel) {
    Include(0).name = "Makeup for Pelvis nodes";
    Include(1, CourseType::SRS);
    gTissue.bioModel = BioModel::BED;
    gAcute = false;
    gTissue.late.bedModel = 1;
    const auto page = Draw(1, 1);
    EXPECT_TRUE(page->Has(QStringLiteral("Biological model = LQ and LQ-L for late reactions:")));
    const double step = std::trunc((gPageBox.right - gPageBox.left) / 5.0);
    for (const char* whole : {"Makeup for Pelvis nodes", "Calc BED to % of Rx"}) {
        const TextRun* run = page->Find(QString::fromLatin1(whole));
        ASSERT_NE(run, nullptr) << whole;
        const double column = std::floor((run->position.x() - gPageBox.left) / step);
        EXPECT_LE(page->BoxOf(*run).right(), gPageBox.left + (column + 1) * step + 0.5) << whole;
    }
}

TEST_F(CompareCoursesReportTest, CellsAndColours) {
    gTissue.bioModel = BioModel::BED;
    gAcute = false;
    gTissue.late.abRatio = 3;
    RegimenClass& hdr = Include(0, CourseType::HDR);
    hdr.RxFrac = 600;
    hdr.isotope = 192;
    RegimenClass& hdr2 = Include(1, CourseType::HDR);
    hdr2.RxFrac = 599.9;
    hdr2.isotope = 198;
    RegimenClass& ldr = Include(2, CourseType::LDR);
    ldr.RxFrac = 2000;
    ldr.isotope = 60;
    ldr.gap = -1;
    RegimenClass& perm = Include(3, CourseType::Perm);
    perm.isotope = 137;
    perm.doseRate = 7;
    const auto page = Draw(1, 1);
    const TextRun* red = Cell(*page, QStringLiteral("Rx dose/fraction"), 1);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->text, QStringLiteral("600.0 cGy"));
    EXPECT_EQ(red->color, QColor(0xC0, 0x40, 0x40));
    EXPECT_EQ(Cell(*page, QStringLiteral("Rx dose/fraction"), 2)->color, QColor(0, 0, 0));
    EXPECT_EQ(Cell(*page, QStringLiteral("Rx dose/fraction"), 3)->color, QColor(0, 0, 0));
    // Half-lives: 1771.848 h = 73.8 days; 64.68408 h = 2.7 days; 46208.2158 h = 5.27 years;
    // 264444.7986 h = 30.17 years, shown as 30.
    EXPECT_EQ(Text(*page, "Thalf", 1), QStringLiteral("73.8 days"));
    EXPECT_EQ(Text(*page, "Thalf", 2), QStringLiteral("2.7 days"));
    EXPECT_EQ(Text(*page, "Thalf", 3), QStringLiteral("5.27 years"));
    EXPECT_EQ(Text(*page, "Thalf", 4), QStringLiteral("30 years"));
    // A permanent implant has no fractions, no dose per fraction and no course days.
    EXPECT_EQ(Text(*page, "Initial dose rate", 4), QStringLiteral("7.00 cGy/hr"));
    EXPECT_EQ(Text(*page, "# fractions", 4), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Rx dose/fraction", 4), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "LDR duration", 4), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Gap days", 3), QStringLiteral("<none>")); // a gap of -1
    EXPECT_EQ(Text(*page, "Gap days", 1), QStringLiteral("0"));
}

// Doses and times as the course panel shows them: 45 x 199.5 cGy is 8977.5 cGy on the page.
TEST_F(CompareCoursesReportTest, DosesAndTimesCarryThePanelsPrecision) {
    RegimenClass& ebrt = Include(0);
    ebrt.numFractions = 45;
    ebrt.RxFrac = 199.5;
    ebrt.totalDose = 45 * 199.5;
    RegimenClass& ldr = Include(1, CourseType::LDR);
    ldr.numFractions = 1;
    ldr.time = 131.9158;
    const auto page = Draw(1, 1);
    EXPECT_EQ(Text(*page, "Rx dose/fraction", 1), QStringLiteral("199.5 cGy"));
    EXPECT_EQ(Text(*page, "Dose/fraction", 1), QStringLiteral("199.5 cGy"));
    EXPECT_EQ(Text(*page, "Total dose", 1), QStringLiteral("8977.5 cGy"));
    EXPECT_EQ(Text(*page, "LDR duration", 2), QStringLiteral("131.92 hr"));
}

TEST_F(CompareCoursesReportTest, RepopulationBlockAndRowSpacing) {
    Include(0).AcutePC = 3.5;
    gAcute = true;
    gTissue.includeRepopulation = false;
    auto page = Draw(1, 1);
    const double lh = Baseline(*page, "Modality") - Baseline(*page, "Title");
    ASSERT_GT(lh, 0);
    EXPECT_LT(Baseline(*page, "Correction"), 0);
    // Without repopulation "Brachytherapy:" stands two lines below "Modality".
    EXPECT_NEAR(Baseline(*page, "Brachytherapy:") - Baseline(*page, "Modality"), 2 * lh, 0.5);
    // The BED rows stand 17 and 18 lines below "Brachytherapy:".
    EXPECT_NEAR(Baseline(*page, "Acute BEDn") - Baseline(*page, "Brachytherapy:"), 17 * lh, 0.5);

    gTissue.includeRepopulation = true;
    gTissue.useK = true;
    page = Draw(1, 1);
    EXPECT_GE(Baseline(*page, "Tk"), 0);
    EXPECT_LT(Baseline(*page, "Tpot"), 0);
    EXPECT_EQ(Text(*page, "Correction", 1), QStringLiteral("-3.50"));
    EXPECT_NEAR(Baseline(*page, "Brachytherapy:") - Baseline(*page, "Modality"), 7 * lh, 0.5);
    gTissue.useK = false;
    page = Draw(1, 1);
    EXPECT_GE(Baseline(*page, "Tpot"), 0);
    EXPECT_LT(Baseline(*page, "Tk"), 0);
}

TEST_F(CompareCoursesReportTest, EmptyAndUnsetColumns) {
    RegimenClass& a = Include(0);
    a.totalDose = 0; // not set up: its whole column is empty
    a.type = CourseType{9};
    Include(1).type = CourseType{9}; // an unknown modality shows "?"
    const auto page = Draw(1, 1);
    EXPECT_EQ(Text(*page, "IMR Plan:", 1), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Modality", 1), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Modality", 2), QStringLiteral("?"));
    for (const TextRun& run : page->Texts()) {
        EXPECT_FALSE(run.text.contains(QStringLiteral("nan")) ||
                     run.text.contains(QStringLiteral("inf")) ||
                     run.text.contains(QStringLiteral("-0.00")))
            << run.text.toStdString();
    }
    // No included course at all: one page with its row labels.
    for (RegimenClass& c : gPlan.courses) {
        c.include = false;
    }
    EXPECT_EQ(CompareCoursesReport::CountPages(), 1);
    EXPECT_GE(Baseline(*Draw(1, 1), "Late BEDn"), 0);
}

// A long title is one line, elided inside its column; every text stays inside the page box and
// above the footer, on Letter and on A5 landscape, printed to PDF and rendered to PNG.
TEST_F(CompareCoursesReportTest, StaysInsideThePageOnLetterAndA5Landscape) {
    gTissue.includeRepopulation = true;
    for (int slot = 0; slot < 4; ++slot) {
        RegimenClass& c = Include(slot, slot == 2 ? CourseType::LDR : CourseType::EBRT);
        c.name = "A very long course title that cannot fit in one column of the report";
        c.courseNum = slot;
    }
    struct Case {
        const char* name;
        QPageSize size;
        QPageLayout::Orientation orientation;
    };
    const QString folder = QDir::temp().filePath(QStringLiteral("velquin-compare-courses"));
    QDir().mkpath(folder);
    for (const Case& c : {Case{"letter", QPageSize(QPageSize::Letter), QPageLayout::Portrait},
                          Case{"a5-landscape", QPageSize(QPageSize::A5), QPageLayout::Landscape}}) {
        auto setup = std::make_shared<PrinterSetup>();
        QPrinter& printer = setup->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString pdf = QDir(folder).filePath(QString::fromLatin1(c.name) + ".pdf");
        printer.setOutputFileName(pdf);
        printer.setPageLayout(
            QPageLayout(c.size, c.orientation, QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        gPrinterSetup = setup;
        {
            QPainter g(&printer);
            CompareCoursesReport::DrawPage(g, 0, 0, setup->PrintableWidth(),
                                           setup->PrintableHeight(), 1, 1);
        }
        EXPECT_GT(QFileInfo(pdf).size(), 1000) << c.name;

        const int width = static_cast<int>(setup->PrintableWidth());
        const int height = static_cast<int>(setup->PrintableHeight());
        const auto page = Draw(1, 1, width, height);
        // The footer's top, as the frame reports it.
        QImage scratch(width, height, QImage::Format_RGB32);
        int64_t footer = 0;
        {
            QPainter g(&scratch);
            SetPrintMargins(0, 0, width, height);
            footer = DrawPageHeaderFooter(g, 1, 1);
        }
        for (const TextRun& run : page->Texts()) {
            const QRectF box = page->BoxOf(run);
            EXPECT_GE(box.left(), gPageBox.left - 0.5) << c.name << run.text.toStdString();
            EXPECT_LE(box.right(), gPageBox.right + 0.5) << c.name << run.text.toStdString();
            // The report's own texts, down to its last row, end above the footer.
            if (run.position.y() <= Baseline(*page, "Late BEDn") + 0.5) {
                EXPECT_LE(box.bottom(), footer + 0.5) << c.name << run.text.toStdString();
            }
        }
        const TextRun* title = Cell(*page, QStringLiteral("Title"), 1);
        ASSERT_NE(title, nullptr) << c.name;
        EXPECT_TRUE(title->text.endsWith(QChar(0x2026))) << title->text.toStdString();
        EXPECT_GE(Baseline(*page, "Late BEDn"), 0) << c.name;

        QImage image(width, height, QImage::Format_RGB32);
        image.setDotsPerMeterX(static_cast<int>(std::lround(72 / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(72 / 0.0254)));
        image.fill(Qt::white);
        {
            QPainter g(&image);
            CompareCoursesReport::DrawPage(g, 0, 0, width, height, 1, 1);
        }
        image.save(QDir(folder).filePath(QString::fromLatin1(c.name) + ".png"));
    }
}

// The gaps compared are those of the calendar, not of the slot order (which gave the HDR boost
// 38 days from the first course and the resumed course none).
TEST_F(CompareCoursesReportTest, GapsFollowTheCalendar) {
    const ScopedTimeZone zone("UTC");
    FourCoursesOutOfDateOrder();
    const auto page = Draw(1, 1);
    EXPECT_EQ(Text(*page, "Gap days", 1), QStringLiteral("0"));
    EXPECT_EQ(Text(*page, "Gap days", 2), QStringLiteral("2"));
    EXPECT_EQ(Text(*page, "Gap days", 3), QStringLiteral("4"));
    EXPECT_EQ(Text(*page, "Gap days", 4), QStringLiteral("6"));
}

} // namespace
