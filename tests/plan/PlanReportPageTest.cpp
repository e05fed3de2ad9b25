/*
 * Draws single pages of the plan report onto a recording paint device and checks the text runs,
 * fonts, positions and fills it holds afterwards. A test first sets the globals the report reads,
 * such as the plan totals, the tissue values and the side shown, then calls Record with a page
 * number and a page count. The page is searched by whole line, by single text or by table cell,
 * and the cell search takes its column positions from the global page box. Most figures are seeded
 * into the plan, but the TDF test runs the course and plan calculations first.
 */
#include "PlanReportTestSupport.h"

#include <vector>

#include "engine/CourseEvaluation.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "preview/PageFrame.h"
#include "settings/PrefsClass.h"

#include <QFontMetricsF>

#include <algorithm>

namespace {

using TextRun = RecordingPaintDevice::TextRun;

// Compares whole lines, so "Alpha/Beta = 10.00 Gy" is not found where the line goes on with a
// tissue name. The tissue name test depends on this.
bool HasLine(const RecordingPaintDevice& page, const QString& line) {
    const std::vector<QString> lines = page.Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The run of the cell in the row whose label is label, in course column column (1 to 4).
const TextRun* CellOf(const RecordingPaintDevice& page, const QString& label, int column) {
    const TextRun* labelRun = page.Find(label);
    if (!labelRun) {
        return nullptr;
    }
    // The row labels take the first fifth of the page box and the four courses the rest, with the
    // fifth cut to whole dots. A box 543 dots wide gives 108, so course 2 starts 216 dots from the
    // left edge.
    const double step = std::trunc((gPageBox.right - gPageBox.left) / 5.0);
    const double x = gPageBox.left + column * step;
    for (const TextRun& run : page.Texts()) {
        // Both the baseline and the left edge must agree within half a dot. Only the run that
        // opens a cell is found, not a subscript or model name further right in it.
        if (std::abs(run.position.y() - labelRun->position.y()) < 0.5 &&
            std::abs(run.position.x() - x) < 0.5) {
            return &run;
        }
    }
    return nullptr;
}

QString CellText(const RecordingPaintDevice& page, const QString& label, int column) {
    const TextRun* run = CellOf(page, label, column);
    // A missing cell becomes a visible text, so the comparison fails with a readable message and
    // no null pointer is followed.
    return run ? run->text : QStringLiteral("<none>");
}

class PlanReportPage : public PlanReportFixture {};

TEST_F(PlanReportPage, TwoPagesShareModelLinesAndTotalsAndShowTheirOwnColumns) {
    for (int slot : {0, 2, 3, 5, 7}) {
        Include(slot);
    }
    // The totals are seeded in Gy and no recalculation runs, so the pages must print exactly these
    // figures.
    gPlan.totalAcuteBED = 360;
    gPlan.totalLateBED = 500;
    ASSERT_EQ(PlanReport::CountPages(), 2);
    const auto page1 = Record(1, 2);
    const auto page2 = Record(2, 2);
    for (const auto* page : {page1.get(), page2.get()}) {
        EXPECT_TRUE(HasLine(*page, QStringLiteral("Biological model = LQ for acute reactions:")));
        EXPECT_TRUE(HasLine(*page, QStringLiteral("Alpha/Beta = 10.00 Gy")));
        EXPECT_TRUE(HasLine(*page, QStringLiteral("Gamma/Alpha = 5.00")));
        EXPECT_TRUE(page->Has(QStringLiteral("Total acute BED = 360.00 Gy")));
        EXPECT_TRUE(page->Has(QStringLiteral("Total late BED = 500.00 Gy")));
        EXPECT_TRUE(page->Has(QStringLiteral("IMR Plan:")));
    }
    // Course numbers are the slot plus one: slots 0, 2, 3 and 5 fill the four columns of page 1 as
    // courses 1, 3, 4 and 6, and slot 7 goes to page 2 as course 8.
    for (const char* course : {"Course 1", "Course 3", "Course 4", "Course 6"}) {
        EXPECT_TRUE(page1->Has(QString::fromLatin1(course))) << course;
        EXPECT_FALSE(page2->Has(QString::fromLatin1(course))) << course;
    }
    EXPECT_TRUE(page2->Has(QStringLiteral("Course 8")));
    EXPECT_FALSE(page1->Has(QStringLiteral("Course 8")));
}

// The model block names the model the shown tissue's figures below it were worked out with, as
// their cells name it: LQ-L for a stereotactic course of an LQ-L tissue, LQ for EBRT whatever
// the tissue's model.
TEST_F(PlanReportPage, ModelBlockNamesTheModelOfTheFiguresBelowIt) {
    struct Case {
        const char* name;
        bool acute;
        std::vector<CourseType> types;
        const char* line;
        const char* lateModel; // the model the late BED cell of course 1 names
    };
    const Case cases[] = {
        {"late LQ-L, SRS",
         false,
         {CourseType::SRS},
         "Biological model = LQ-L for late reactions:",
         "LQ-L"},
        {"late LQ-L, EBRT",
         false,
         {CourseType::EBRT},
         "Biological model = LQ for late reactions:",
         "LQ"},
        {"late LQ-L, EBRT and SBRT",
         false,
         {CourseType::EBRT, CourseType::SBRT},
         "Biological model = LQ and LQ-L for late reactions:",
         "LQ"},
        {"acute LQ, SRS",
         true,
         {CourseType::SRS},
         "Biological model = LQ for acute reactions:",
         "LQ-L"},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh globals, or the second course of the EBRT and SBRT case
        // would still be in the plan for the acute case.
        InitGlobals();
        gAcute = c.acute;
        gTissue.late.abRatio = 3;
        // Only the late tissue gets the other model. In the acute case the heading therefore says
        // LQ while the late BED cell of the same SRS course still says LQ-L.
        gTissue.late.bedModel = 1;
        for (std::size_t i = 0; i < c.types.size(); ++i) {
            Include(static_cast<int>(i), c.types[i]);
        }
        const auto page = Record(1, 1);
        EXPECT_TRUE(HasLine(*page, QString::fromLatin1(c.line))) << c.name;
        const TextRun* late = CellOf(*page, QStringLiteral("Late BEDn"), 1);
        ASSERT_NE(late, nullptr) << c.name;
        // The model name the cell ends with, on its baseline after the subscript.
        QString model;
        // The last run that passes wins, since the model name closes the cell. The limit of 100
        // dots matters with two courses: a run from the SBRT cell beside it would give LQ-L in
        // place of LQ.
        for (const TextRun& run : page->Texts()) {
            if (std::abs(run.position.y() - late->position.y()) < 0.5 &&
                run.position.x() > late->position.x() &&
                run.position.x() < late->position.x() + 100) {
                model = run.text.trimmed();
            }
        }
        EXPECT_EQ(model, QString::fromLatin1(c.lateModel)) << c.name;
    }
}

TEST_F(PlanReportPage, LateTissueNamesItsValuesAndTakesTheBoldTotal) {
    Include(0);
    // Turns the report to the late side, which changes the heading, the alpha/beta and tissue name
    // shown, and which total is bold.
    gAcute = false;
    gTissue.late.abRatio = 3;
    gLateTissueName = "Spinal cord";
    gPlan.totalAcuteBED = 72;
    gPlan.totalLateBED = 100;
    const auto page = Record(1, 1);
    EXPECT_TRUE(HasLine(*page, QStringLiteral("Biological model = LQ for late reactions:")));
    EXPECT_TRUE(HasLine(*page, QStringLiteral("Alpha/Beta = 3.00 Gy  (Spinal cord)")));
    // DT follows 2 x alpha/beta: 6 Gy; gamma/alpha by the tangent 1 x (1 + 2 x 6 / 3) = 5.
    EXPECT_TRUE(page->Has(QStringLiteral(" = 6.00 Gy")));
    EXPECT_TRUE(HasLine(*page, QStringLiteral("Gamma/Alpha = 5.00")));
    const TextRun* acute = page->Find(QStringLiteral("Total acute BED = 72.00 Gy"));
    const TextRun* late = page->Find(QStringLiteral("Total late BED = 100.00 Gy"));
    ASSERT_TRUE(acute && late);
    EXPECT_FALSE(acute->font.bold());
    EXPECT_TRUE(late->font.bold());
}

TEST_F(PlanReportPage, TissueNameParenthesisUnlessNone) {
    struct Case {
        const char* name;
        const char* line;
    };
    // Either spelling of none drops the parenthesis; a real name follows the value after two
    // blanks.
    for (const Case& c :
         {Case{"none", "Alpha/Beta = 10.00 Gy"}, Case{"None", "Alpha/Beta = 10.00 Gy"},
          Case{"", "Alpha/Beta = 10.00 Gy  ()"}, Case{"Skin", "Alpha/Beta = 10.00 Gy  (Skin)"}}) {
        gAcuteTissueName = c.name;
        const auto page = Record(1, 1);
        EXPECT_TRUE(HasLine(*page, QString::fromLatin1(c.line))) << c.name;
    }
}

TEST_F(PlanReportPage, NegativeTotalIsMarkedAndSubscripted) {
    // Rounds to -3.46 at two decimals, and a total below zero gets a question mark after its unit.
    gPlan.totalAcuteBED = -3.456;
    gTissue.acute.abRatio = 10;
    gTissue.late.abRatio = 2.5;
    const auto page = Record(1, 1);
    const TextRun* acute = page->Find(QStringLiteral("Total acute BED = -3.46 Gy?"));
    ASSERT_TRUE(acute);
    EXPECT_TRUE(acute->font.bold());
    // The subscript is the tissue's alpha/beta without needless decimals: 10 for acute, 2.5 for
    // late.
    const TextRun* subscript = page->Find(QStringLiteral("10"));
    ASSERT_TRUE(subscript);
    // Paint coordinates grow downwards, so a larger y means the subscript sits below the baseline
    // of the total.
    EXPECT_GT(subscript->position.y(), acute->position.y());
    EXPECT_LT(subscript->font.pointSizeF(), acute->font.pointSizeF());
    EXPECT_TRUE(page->Has(QStringLiteral("2.5")));
}

TEST_F(PlanReportPage, AbsoluteDoseInGrayAndDays) {
    // The plan dose is held in cGy and printed in Gy: 6000 / 100 = 60.00.
    gPlan.dose = 6000;
    gPlan.days = 42;
    const auto page = Record(1, 1);
    EXPECT_TRUE(HasLine(*page, QStringLiteral("Absolute dose:")));
    EXPECT_TRUE(HasLine(*page, QStringLiteral("Total dose = 60.00 Gy")));
    EXPECT_TRUE(HasLine(*page, QStringLiteral("delivered over 42 days")));
}

TEST_F(PlanReportPage, TDFModelHasOneModelLineNoBEDRowsAndABoldTotal) {
    gTissue.bioModel = 1;
    // The TDF comes from the course evaluation the plan recalculation runs, never from a value
    // seeded into the record: 10^-3 * n * d^1.538 * (T/n)^-0.169 * RBE.
    Include(0); // 30 x 200 cGy over 40 days: 0.03 * 3460.63 * 0.95254 = 98.85
    RegimenClass& second = Include(1);
    second.numFractions = 10; // 10 x 300 cGy over 12 days: 0.01 * 6453.76 * 0.96966 = 62.58
    second.RxFrac = 300;
    second.totalDose = 3000;
    second.numDays = 12;
    // The stored factor is cleared before each calculation, so a figure in the table can only come
    // from CalcCourseBEDs.
    for (int slot : {0, 1}) {
        gPlan.courses[static_cast<std::size_t>(slot)].TDF =
            0; // what the recalculation leaves there
        CalcCourseBEDs(gPlan.courses[static_cast<std::size_t>(slot)], gTissue,
                       UserRadionuclideOf(gPrefs), gPlan);
    }
    // Has to follow the loop, because the plan total is built from the course results.
    CalcPlanTotals(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    gPlan.targetAcuteBED = gPlan.totalAcuteBED; // 98.85 + 62.58 = 161.43
    const auto page = Record(1, 1);
    EXPECT_TRUE(HasLine(*page, QStringLiteral("Biological model = TDF")));
    EXPECT_FALSE(page->Has(QStringLiteral("Gamma/Alpha = 5.00")));
    EXPECT_FALSE(page->Has(QStringLiteral("Acute BEDn")));
    EXPECT_FALSE(page->Has(QStringLiteral("Late BEDn")));
    // Cells carry one decimal and the total two: 98.85 shows as 98.9 and 62.58 as 62.6, while
    // their sum stays 161.43.
    EXPECT_EQ(CellText(*page, QStringLiteral("TDFn"), 1), QStringLiteral("98.9"));
    EXPECT_EQ(CellText(*page, QStringLiteral("TDFn"), 2), QStringLiteral("62.6"));
    const TextRun* total = page->Find(QStringLiteral("TDF = 161.43"));
    ASSERT_TRUE(total);
    EXPECT_TRUE(total->font.bold());
}

TEST_F(PlanReportPage, UnknownModelShowsTheHeadingAlone) {
    Include(0);
    gTissue.bioModel = 7;
    const auto page = Record(1, 1);
    EXPECT_FALSE(page->Has(QStringLiteral("Biological model = TDF")));
    EXPECT_FALSE(HasLine(*page, QStringLiteral("Biological model = LQ for acute reactions:")));
    EXPECT_TRUE(HasLine(*page, QStringLiteral("Biologically effective dose:")));
    // Looks at the start of each run, so a total is caught whatever number it ends with.
    for (const TextRun& run : page->Texts()) {
        EXPECT_FALSE(run.text.startsWith(QStringLiteral("Total acute BED")));
        EXPECT_FALSE(run.text.startsWith(QStringLiteral("TDF =")));
        EXPECT_NE(run.text, QStringLiteral("TDFn"));
        EXPECT_NE(run.text, QStringLiteral("Acute BEDn"));
    }
}

TEST_F(PlanReportPage, PreviewOffsetMovesPageAndBoxTogether) {
    Include(0);
    const auto paper = Record(1, 1);
    auto device = std::make_unique<RecordingPaintDevice>(kLetterWidth, kLetterHeight);
    {
        // The inner block ends the painter before the device is read.
        QPainter g(device.get());
        PlanReport::DrawPage(g, -30, -50, kLetterWidth, kLetterHeight, 1, 1);
    }
    const TextRun* onPaper = paper->Find(QStringLiteral("IMR Plan:"));
    const TextRun* inPreview = device->Find(QStringLiteral("IMR Plan:"));
    ASSERT_TRUE(onPaper && inPreview);
    // The page box is whole dots, so an offset may shift it by a dot more.
    EXPECT_NEAR(inPreview->position.x(), onPaper->position.x() - 30, 2);
    EXPECT_NEAR(inPreview->position.y(), onPaper->position.y() - 50, 2);
    ASSERT_FALSE(device->Fills().empty());
    // The white sheet must be the first fill, as a later one would cover what is already drawn. It
    // moves with the offset and keeps the full paper size.
    EXPECT_EQ(device->Fills().front().rect, QRectF(-30, -50, kLetterWidth, kLetterHeight));
    EXPECT_EQ(device->Fills().front().color, QColor(255, 255, 255));
}

TEST_F(PlanReportPage, PageBeyondTheReportDrawsOnlyTheFrame) {
    Include(0);
    // One course makes one page, so page 3 has no course group to show.
    const auto page = Record(3, 1);
    EXPECT_FALSE(page->Has(QStringLiteral("IMR Plan:")));
    EXPECT_FALSE(page->Texts().empty()); // footer and patient lines
}

} // namespace
