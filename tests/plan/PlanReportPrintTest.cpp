/*
 * Prints the whole plan report to PDF files, renders it to images and records it on a paint
 * device, then checks page counts, texts and layout. A test fills the global plan, installs a
 * printer setup in gPrinterSetup and only then counts or draws pages, because the paper size
 * decides how many sheets are needed. PDF files are read back with the pdfinfo and pdftotext
 * tools, which must be installed. Layout checks use the global page box, so they come straight
 * after the page they judge. Some PDF files and pictures are kept in a temporary folder for
 * viewing.
 */
#include "PlanReportTestSupport.h"

#include "engine/CourseEvaluation.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "preview/PageFrame.h"
#include "preview/PrinterSetup.h"
#include "settings/PrefsClass.h"

#include <QDir>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using TextRun = RecordingPaintDevice::TextRun;

// Gives the tool's standard output, or an empty string when it cannot be started, takes more than
// 30 seconds or ends with an error. A missing tool therefore shows up as a missing text or page
// count in the caller.
QString RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

int PdfPageCount(const QString& pdf) {
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("Pages:"))) {
            // Skips the six characters of "Pages:" and reads the number behind the blanks.
            return line.mid(6).trimmed().toInt();
        }
    }
    // Reached when pdfinfo failed or printed no such line; -1 can never equal an expected page
    // count.
    return -1;
}

QString PdfText(const QString& pdf, int page) {
    // First and last page are the same number, counted from 1, so only that sheet is read. The
    // layout option keeps cells of a row on one line, and the closing dash sends the text to
    // standard output.
    return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

// Every text of a sheet lies inside the page box and no two texts overlap.
void ExpectTidySheet(const RecordingPaintDevice& sheet, int page) {
    // Uses the page box as it stands now, so the sheet passed in must be the page drawn last.
    // After a page of another size the limits would be wrong.
    const QRectF pageBox(gPageBox.left, gPageBox.top, gPageBox.right - gPageBox.left,
                         static_cast<double>(gPageBox.bottom - gPageBox.top));
    std::vector<QRectF> boxes;
    for (const TextRun& run : sheet.Texts()) {
        const QRectF box = sheet.BoxOf(run);
        // One dot of slack on each side allows for rounding of the text measurements.
        EXPECT_TRUE(pageBox.adjusted(-1, -1, 1, 1).contains(box))
            << "page " << page << ": " << run.text.toStdString();
        // Each box is shrunk by a dot on every side before the overlap check, so texts that merely
        // touch, such as a value and its subscript, do not count as overlapping.
        boxes.push_back(box.adjusted(1, 1, -1, -1));
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Starting at i + 1 compares each pair once and no box with itself. The boxes are in the
        // order of the sheet's texts, which lets the message use the same index.
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            EXPECT_FALSE(boxes[i].intersects(boxes[j]))
                << "page " << page << ": " << sheet.Texts()[i].text.toStdString() << " at "
                << sheet.Texts()[i].position.y() << " / " << sheet.Texts()[j].text.toStdString()
                << " at " << sheet.Texts()[j].position.y();
        }
    }
}

// A plan of five courses of every modality, as a physicist would print it.
void FillFivePlan() {
    gPatient.name = "Doe, Jane";
    gPatient.ID = "123-456";
    gDoctorName = "Dr. Arden";
    gPlannerName = "K. Marsh";
    const char* names[] = {"Pelvis AP/PA", "Boost to the tumour bed with a long title",
                           "Cervix HDR", "Cs-137 implant", "Prostate seeds"};
    const CourseType types[] = {CourseType::EBRT, CourseType::SBRT, CourseType::HDR,
                                CourseType::LDR, CourseType::Perm};
    // The figures step down or up with the slot so that every column differs. The last course, i =
    // 4, gets 4500 - 2000 = 2500 cGy, 25 - 16 = 9 fractions of 580 cGy and 35 - 20 = 15 days. They
    // are there to be printed and are not worked out from each other.
    for (int i = 0; i < 5; ++i) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(i)];
        course.include = true;
        course.type = types[i];
        course.name = names[i];
        course.totalDose = 4500 - 500 * i;
        course.numFractions = 25 - 4 * i;
        course.RxFrac = 180 + 100 * i;
        course.AcuteBED = 53.1 + i;
        course.LateBED = 72 + i;
        course.numDays = 35 - 5 * i;
        course.sequence = i % 3;
        course.isotope = i == 2 ? 192 : (i == 3 ? 137 : 125);
        course.doseRate = 50;
        course.time = 24;
    }
    // Totals are seeded too, and no calculation is run on this plan. The pages must show them as
    // given: 275.50 Gy, and 12500 cGy as 125.00 Gy.
    gPlan.totalAcuteBED = 275.5;
    gPlan.totalLateBED = 370;
    gPlan.dose = 12500;
    gPlan.days = 64;
}

// A full plan: eight included courses of every modality, long titles, the patient and staff
// lines filled in.
void FillEightPlan() {
    gPatient.name = "Featherstonehaugh-Montgomery, Alexandra Josephine";
    gPatient.ID = "MRN-0048213377";
    gDoctorName = "Dr. Bartholomew Arden";
    gResidentName = "Dr. Li Wen";
    gPlannerName = "K. Marsh, CMD";
    gPrefs.clinicName = "Northfield Regional Cancer Centre";
    gPrefs.billingCode = "77427-26";
    gTissue.includeRepopulation = true;
    const char* names[] = {"Pelvis AP/PA and lateral fields to the nodes",
                           "SBRT boost to the dominant intraprostatic lesion",
                           "Cervix HDR tandem and ovoids, Ir-192",
                           "Cs-137 interstitial implant of the vaginal cuff",
                           "Prostate seeds",
                           "SRS single fraction",
                           "Lung SBRT 3 fractions",
                           "Re-irradiation of the left chest wall (simulation)"};
    const CourseType types[] = {CourseType::EBRT, CourseType::SBRT, CourseType::HDR,
                                CourseType::LDR,  CourseType::Perm, CourseType::SRS,
                                CourseType::SBRT, CourseType::EBRT};
    // The values again step with the slot, so a figure identifies its course on the page. Slot 7
    // ends at 4 fractions and 7 days, still above zero.
    for (int i = 0; i < 8; ++i) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(i)];
        course.include = true;
        course.type = types[i];
        course.name = names[i];
        course.totalDose = 4500 - 300 * i;
        course.numFractions = 25 - 3 * i;
        course.RxFrac = 180 + 150 * i;
        course.AcuteBED = 53.1 + 10 * i;
        course.LateBED = 72.25 + 20 * i;
        course.AcutePC = 4.5 * i;
        course.numDays = 35 - 4 * i;
        course.sequence = i % 3;
        // The last course alone is both twice daily and simulation only, which puts the
        // "simulation only" text on the last page of the full plan.
        course.BID = i == 7;
        course.simulation = i == 7;
        // One course has a gap of -1 among gaps of 0 to 14 days, so a negative value also goes
        // through the layout.
        course.gap = i == 3 ? -1 : 2 * i;
        course.isotope = i == 2 ? 192 : (i == 3 ? 137 : 125);
        course.doseRate = 50;
        course.time = 24;
    }
    gPlan.totalAcuteBED = 480.75;
    gPlan.totalLateBED = 1216.5;
    gPlan.dose = 24600;
    gPlan.days = 123;
}

class PlanReportPrint : public PlanReportFixture {
protected:
    // Builds a setup that prints to the given PDF file with margins of 18 points all round.
    // Callers must store it in gPrinterSetup, since the drawing helpers and the page count read
    // the paper from there.
    static std::shared_ptr<PrinterSetup> Setup(const QString& pdf, QPageSize size,
                                               QPageLayout::Orientation orientation) {
        auto setup = std::make_shared<PrinterSetup>();
        QPrinter& printer = setup->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageLayout(
            QPageLayout(size, orientation, QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        return setup;
    }

    // Prints every page of the report through the page setup's printer into a PDF.
    static int PrintReport() {
        // Counted before the painter is opened, because every page prints the total in its "page 1
        // of 2" line.
        const int pages = PlanReport::CountPages();
        QPrinter& printer = gPrinterSetup->Printer();
        // Opens the print job on its first sheet. The job is closed when the painter goes out of
        // scope, so the PDF is complete once this method has returned.
        QPainter g(&printer);
        for (int page = 1; page <= pages; ++page) {
            // The painter already stands on sheet one; a new page before it would put a blank
            // sheet at the front of the PDF.
            if (page > 1) {
                printer.newPage();
            }
            PlanReport::DrawPage(g, 0, 0, gPrinterSetup->PrintableWidth(),
                                 gPrinterSetup->PrintableHeight(), page, pages);
        }
        return pages;
    }

    // One page drawn onto an image at twice the page's dots, white outside the page.
    static QImage RenderPage(int page, int pages) {
        // The size comes from the current setup, so gPrinterSetup has to be set before a page is
        // rendered.
        const int width = static_cast<int>(gPrinterSetup->PrintableWidth());
        const int height = static_cast<int>(gPrinterSetup->PrintableHeight());
        QImage image(2 * width, 2 * height, QImage::Format_RGB32);
        // 72 dots an inch is 72 / 0.0254 = 2834.6, rounded to 2835 dots a metre. At this
        // resolution a font point measures one dot, as on the page, and the doubling comes from
        // the painter's scale alone.
        image.setDotsPerMeterX(static_cast<int>(std::lround(72 / 0.0254)));
        image.setDotsPerMeterY(static_cast<int>(std::lround(72 / 0.0254)));
        // A new image holds undefined pixels, and the margin test compares them with pure white.
        image.fill(Qt::white);
        QPainter g(&image);
        g.setRenderHint(QPainter::Antialiasing);
        g.setRenderHint(QPainter::TextAntialiasing);
        // Page coordinates stay in dots while each dot covers two pixels; a page position x lands
        // on pixel 2x.
        g.scale(2, 2);
        PlanReport::DrawPage(g, 0, 0, width, height, page, pages);
        return image;
    }

    // Where the pictures are kept for looking at them.
    static QString PictureFolder() {
        // Lies outside the test's own home folder, so the files can still be opened after the run.
        const QString folder = QDir::temp().filePath(QStringLiteral("velquin-plan-report"));
        QDir().mkpath(folder);
        return folder;
    }
};

TEST_F(PlanReportPrint, FivePlanPrintsTwoPdfPagesWithTheirTexts) {
    FillFivePlan();
    const QString pdf = home.filePath(QStringLiteral("plan.pdf"));
    gPrinterSetup = Setup(pdf, QPageSize(QPageSize::Letter), QPageLayout::Portrait);
    // Five courses at four to a page need two pages. This is an assertion because the texts of
    // both pages are read next.
    ASSERT_EQ(PrintReport(), 2);
    ASSERT_EQ(PdfPageCount(pdf), 2);
    const QString first = PdfText(pdf, 1);
    const QString second = PdfText(pdf, 2);
    // The model block, the totals and the patient line belong to the whole plan and are repeated
    // on each page, while course titles appear only on the page with their column.
    for (const QString& text : {first, second}) {
        EXPECT_TRUE(text.contains(QStringLiteral("Biological model = LQ for acute reactions:")));
        EXPECT_TRUE(text.contains(QStringLiteral("Total acute BED = 275.50 Gy")));
        EXPECT_TRUE(text.contains(QStringLiteral("Total dose = 125.00 Gy")));
        EXPECT_TRUE(text.contains(QStringLiteral("delivered over 64 days")));
        EXPECT_TRUE(text.contains(QStringLiteral("Doe, Jane")));
    }
    EXPECT_TRUE(first.contains(QStringLiteral("Cervix HDR")));
    EXPECT_TRUE(first.contains(QStringLiteral("page 1 of 2")));
    // The fifth course stands alone on page 2; the HDR course is the third and belongs to page 1.
    EXPECT_TRUE(second.contains(QStringLiteral("Prostate seeds")));
    EXPECT_FALSE(second.contains(QStringLiteral("Cervix HDR")));
    QFile::copy(pdf, QDir(PictureFolder()).filePath(QStringLiteral("plan.pdf")));
    // Four courses of every kind fit on one Letter page.
    gPlan.courses[4].include = false;
    EXPECT_EQ(PlanReport::CountPages(), 1);
}

// Under the TDF model the printed table and total carry the factors the courses were computed
// to: 10^-3 * n * d^1.538 * (T/n)^-0.169, 30 x 200 cGy over 40 days = 98.85.
TEST_F(PlanReportPrint, TDFPlanPrintsTheComputedFactors) {
    gTissue.bioModel = 1;
    Include(0);
    // The course has to be calculated before the plan totals, which are built from it. No factor
    // is seeded, so the printed figures can only come from these two calls.
    CalcCourseBEDs(gPlan.courses[0], gTissue, UserRadionuclideOf(gPrefs), gPlan);
    CalcPlanTotals(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    gPlan.targetAcuteBED = gPlan.totalAcuteBED;
    // Written straight into the picture folder, so the PDF is kept without a copy.
    const QString pdf = QDir(PictureFolder()).filePath(QStringLiteral("tdf.pdf"));
    gPrinterSetup = Setup(pdf, QPageSize(QPageSize::Letter), QPageLayout::Portrait);
    ASSERT_EQ(PrintReport(), 1);
    const QString text = PdfText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Biological model = TDF"))) << text.toStdString();
    // The same factor appears twice, with one decimal in the table cell and with two in the total
    // line.
    EXPECT_TRUE(text.contains(QStringLiteral("98.9"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("TDF = 98.85"))) << text.toStdString();
    RenderPage(1, 1).save(QDir(PictureFolder()).filePath(QStringLiteral("tdf-page-1.png")));
}

TEST_F(PlanReportPrint, PagesRenderInsideTheirBoxOnLetterAndA4Landscape) {
    FillFivePlan();
    struct Case {
        const char* name;
        QPageSize size;
        QPageLayout::Orientation orientation;
    };
    for (const Case& c : {Case{"letter", QPageSize(QPageSize::Letter), QPageLayout::Portrait},
                          Case{"a4-landscape", QPageSize(QPageSize::A4), QPageLayout::Landscape}}) {
        gPrinterSetup = Setup(home.filePath(QStringLiteral("x.pdf")), c.size, c.orientation);
        const int pages = PlanReport::CountPages();
        // Two pages are the least five courses can take. The low landscape sheet may need more, so
        // the count is not fixed.
        ASSERT_GE(pages, 2) << c.name;
        for (int page = 1; page <= pages; ++page) {
            const QImage image = RenderPage(page, pages);
            image.save(QDir(PictureFolder())
                           .filePath(QStringLiteral("%1-page-%2.png")
                                         .arg(QString::fromLatin1(c.name))
                                         .arg(page)));
            // Nothing is drawn in the margin left of the page box, nor right of it.
            for (int y = 0; y < image.height(); y += 2) {
                // The margins are in page dots and the image has two pixels to a dot, so a left
                // margin of 18 dots means pixels 0 to 35. An assertion ends the test at the first
                // stained pixel instead of reporting thousands.
                for (int x = 0; x < 2 * gPageBox.marginLeft; ++x) {
                    ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255))
                        << c.name << " page " << page << " at " << x << "," << y;
                }
                // Starts one dot beyond the right margin, which leaves room for the smoothed edge
                // of anything drawn right on it.
                for (int x = 2 * gPageBox.marginRight + 2; x < image.width(); ++x) {
                    ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255))
                        << c.name << " page " << page << " at " << x << "," << y;
                }
            }
        }
    }
}

// A short page leaves no room for the whole report: it continues on further sheets, every
// text stays inside the page box, and no two texts overlap.
TEST_F(PlanReportPrint, WhatDoesNotFitGoesOnAFurtherPage) {
    FillFivePlan();
    // Points, which are also the dots of the page. The sheet is far smaller than Letter, so the
    // rows and closing blocks of one course group cannot all fit.
    constexpr int kWidth = 420;
    constexpr int kHeight = 400;
    auto setup = std::make_shared<PrinterSetup>();
    setup->Printer().setOutputFormat(QPrinter::PdfFormat);
    setup->Printer().setPageLayout(QPageLayout(QPageSize(QSizeF(kWidth, kHeight), QPageSize::Point),
                                               QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    // Must be in place before CountPages, which works from the printable size.
    gPrinterSetup = setup;
    // With margins of 0 the printable width has to equal the paper; otherwise the sheets recorded
    // below would not match the ones counted.
    ASSERT_EQ(gPrinterSetup->PrintableWidth(), kWidth);
    const int pages = PlanReport::CountPages();
    // The five courses need two pages even on large paper, so only a count above two shows that
    // content ran on to further sheets.
    EXPECT_GT(pages, 2);
    bool sawLastLine = false;
    for (int page = 1; page <= pages; ++page) {
        const auto sheet = Record(page, pages, kWidth, kHeight);
        // The closing line may fall on any sheet, so the result is gathered over all of them and
        // checked after the loop.
        sawLastLine = sawLastLine || sheet->Has(QStringLiteral("delivered over 64 days"));
        // Searches inside each run, because the patient's name is printed as part of a longer
        // line.
        EXPECT_TRUE(std::any_of(
            sheet->Texts().begin(), sheet->Texts().end(),
            [](const TextRun& run) { return run.text.contains(QStringLiteral("Doe, Jane")); }))
            << page;
        ExpectTidySheet(*sheet, page);
        // Table rows that continue here come under the table heading again.
        if (sheet->Has(QStringLiteral("Late BEDn"))) {
            EXPECT_TRUE(sheet->Has(QStringLiteral("IMR Plan:"))) << page;
        }
    }
    EXPECT_TRUE(sawLastLine);
}

// The pictures a physicist checks before signing: a full plan on Letter and A4 portrait, and a
// plan of one course. Every sheet keeps its texts inside the page box and apart.
TEST_F(PlanReportPrint, FullAndSingleCoursePlansRenderTidily) {
    struct Case {
        const char* name;
        int courses;
        QPageSize size;
        int pages;
    };
    for (const Case& c : {Case{"full-letter", 8, QPageSize(QPageSize::Letter), 2},
                          Case{"full-a4", 8, QPageSize(QPageSize::A4), 2},
                          Case{"single-letter", 1, QPageSize(QPageSize::Letter), 1}}) {
        // Clears what the previous case left behind before the plan is filled again.
        InitGlobals();
        FillEightPlan();
        // The plan is always filled with eight courses and then cut down: for the single course
        // case slots 1 to 7 are taken out, leaving the long patient and staff lines as they were.
        for (int slot = c.courses; slot < 8; ++slot) {
            gPlan.courses[static_cast<std::size_t>(slot)].include = false;
        }
        const QString pdf = QDir(PictureFolder()).filePath(QString::fromLatin1(c.name) + ".pdf");
        gPrinterSetup = Setup(pdf, c.size, QPageLayout::Portrait);
        const int pages = PrintReport();
        EXPECT_EQ(pages, c.pages) << c.name;
        EXPECT_EQ(PdfPageCount(pdf), c.pages) << c.name;
        // The last page is read because the eighth course, the one with the largest fraction dose,
        // is printed there.
        const QString last = PdfText(pdf, pages);
        // 24600 cGy / 100 = 246.00 Gy on every page.
        EXPECT_TRUE(last.contains(QStringLiteral("Total dose = 246.00 Gy"))) << c.name;
        // The single course plan has no course 8, so these figures would not be on its page.
        if (c.courses == 8) {
            // Course 8: 180 + 150 x 7 = 1230 cGy a fraction, 4500 - 300 x 7 = 2400 cGy in all.
            EXPECT_TRUE(last.contains(QStringLiteral("1230.0 cGy"))) << c.name;
            EXPECT_TRUE(last.contains(QStringLiteral("2400.0 cGy"))) << c.name;
            EXPECT_TRUE(last.contains(QStringLiteral("simulation only"))) << c.name;
        }
        const int width = static_cast<int>(gPrinterSetup->PrintableWidth());
        const int height = static_cast<int>(gPrinterSetup->PrintableHeight());
        for (int page = 1; page <= pages; ++page) {
            RenderPage(page, pages)
                .save(QDir(PictureFolder())
                          .filePath(QStringLiteral("%1-page-%2.png")
                                        .arg(QString::fromLatin1(c.name))
                                        .arg(page)));
            // Drawn a third time, after the printer and the image, now on a device that keeps
            // every text with its box. It uses the same paper size, so the page box fits the sheet
            // being checked.
            const auto sheet = Record(page, pages, width, height);
            ExpectTidySheet(*sheet, page);
        }
    }
}

// The print driver asks for the page count before it draws on the printer: on every paper
// height the sheets drawn on the printer are the ones counted, none lost and none blank.
// A makeup course's own title and the long row labels are printed whole, on paper as on the
// screen: in condensed or smaller type where their column is narrow, never cut, and inside
// their column.
TEST_F(PlanReportPrint, LongTitlesAndLabelsPrintWholeInsideTheirColumns) {
    // A short title, one that needs a narrower type, and one longer still stand side by side in
    // columns of equal width.
    Include(0).name = "Pelvis nodes";
    Include(1).name = "Makeup for Pelvis nodes";
    Include(2).name = "Makeup for Pelvis and para-aortic nodes, second phase";
    const QString pdf = QDir(PictureFolder()).filePath(QStringLiteral("makeup-titles.pdf"));
    gPrinterSetup = Setup(pdf, QPageSize(QPageSize::Letter), QPageLayout::Portrait);
    ASSERT_EQ(PrintReport(), 1);
    RenderPage(1, 1).save(QDir(PictureFolder()).filePath(QStringLiteral("makeup-titles.png")));
    QString paper = PdfText(pdf, 1);
    // The tool pads columns with blanks and breaks lines, so every run of white space becomes one
    // blank before whole phrases are searched.
    paper.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    for (const char* whole :
         {"Makeup for Pelvis nodes", "Calc BED to % of Rx", "Rx to % iso line"}) {
        EXPECT_TRUE(paper.contains(QString::fromLatin1(whole))) << whole << "\n"
                                                                << paper.toStdString();
    }
    // U+2026 is the ellipsis, the mark a shortened text would end with.
    EXPECT_FALSE(paper.contains(QChar(0x2026))) << paper.toStdString();

    const auto sheet = Record(1, 1, static_cast<int>(gPrinterSetup->PrintableWidth()),
                              static_cast<int>(gPrinterSetup->PrintableHeight()));
    // The same column width as in the table: a fifth of the page box, cut to whole dots.
    const double step = std::trunc((gPageBox.right - gPageBox.left) / 5.0);
    for (const TextRun& run : sheet->Texts()) {
        EXPECT_FALSE(run.text.contains(QChar(0x2026))) << run.text.toStdString();
        // Each text of the table keeps to its column: a fifth of the page box.
        const QRectF box = sheet->BoxOf(run);
        // Picks out the makeup titles and the long label. Runs two columns wide or more are left
        // out, since they are not held to a single column.
        if (run.position.x() >= gPageBox.left && box.width() < 2 * step &&
            (run.text.startsWith(QStringLiteral("Makeup")) ||
             run.text.startsWith(QStringLiteral("Calc BED")))) {
            // Finds the column from the left edge of the run. With a step of 108, a text starting
            // 216 dots in is in column 2 and must end by 324.5.
            const double column = std::floor((run.position.x() - gPageBox.left) / step);
            EXPECT_LE(box.right(), gPageBox.left + (column + 1) * step + 0.5)
                << run.text.toStdString();
        }
    }
    // The short title keeps the table's type; the makeup titles are made to fit.
    const TextRun* plain = sheet->Find(QStringLiteral("Pelvis nodes"));
    const TextRun* fitted = sheet->Find(QStringLiteral("Makeup for Pelvis nodes"));
    ASSERT_TRUE(plain && fitted);
    // In QFont a stretch of 0 means none was asked for and 100 is the normal width; both are
    // unchanged type. Below 100 the type is condensed.
    EXPECT_EQ(plain->font.stretch() == 0 || plain->font.stretch() == 100, true);
    EXPECT_LT(fitted->font.stretch(), 100);
    ExpectTidySheet(*sheet, 1);
}

TEST_F(PlanReportPrint, CountedPagesAreThePrintedSheets) {
    FillEightPlan();
    // Walks through 48 paper heights in steps of 10 points, so page breaks fall at many different
    // rows and blocks of the report.
    for (int height = 330; height <= 800; height += 10) {
        const QString pdf = home.filePath(QStringLiteral("count.pdf"));
        auto setup = std::make_shared<PrinterSetup>();
        setup->Printer().setOutputFormat(QPrinter::PdfFormat);
        setup->Printer().setOutputFileName(pdf);
        setup->Printer().setPageLayout(QPageLayout(QPageSize(QSizeF(612, height), QPageSize::Point),
                                                   QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        gPrinterSetup = setup;
        const int pages = PrintReport();
        // An assertion, because the loop below reads the PDF page by page up to this count.
        ASSERT_EQ(PdfPageCount(pdf), pages);
        int lastLines = 0;
        for (int page = 1; page <= pages; ++page) {
            const QString text = PdfText(pdf, page);
            // Every sheet must carry at least one of the three headings; a sheet with only footer
            // and patient lines counts as blank.
            EXPECT_TRUE(text.contains(QStringLiteral("IMR Plan:")) ||
                        text.contains(QStringLiteral("Biologically effective dose:")) ||
                        text.contains(QStringLiteral("Absolute dose:")))
                << "height " << height << ": page " << page << " of " << pages << " is blank";
            // Adds up over all sheets, as the closing line moves from one sheet to another with
            // the paper height.
            lastLines += text.count(QStringLiteral("delivered over 123 days"));
        }
        // Eight courses form two groups of four, and each group closes with its own absolute dose
        // block. The line therefore comes exactly twice however many sheets are used: fewer means
        // lost content, more means repeated content.
        EXPECT_EQ(lastLines, 2) << "height " << height << ", " << pages << " pages";
    }
}

} // namespace
