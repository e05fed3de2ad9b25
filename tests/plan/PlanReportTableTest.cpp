/*
 * Draws page 1 of the plan report onto a recording paint device and checks the texts, colours and
 * fills of its course table. A test sets up the global plan state, mostly through Include, which
 * returns a reference into gPlan, and then calls Record; Cell and Text find the result by row
 * label and course column. Settings have to be in place before Record, since the device holds what
 * was drawn at that moment. Slots count from 0 and columns from 1, so slot 0 is column 1. The last
 * two tests run the plan recalculation before drawing; the others draw values put in by hand.
 */
#include "PlanReportTestSupport.h"

#include "engine/Implants.h"
#include "preview/PageFrame.h"
#include "schedule/ScopedTimeZone.h"
#include "settings/PrefsClass.h"

#include <cmath>

namespace {

using TextRun = RecordingPaintDevice::TextRun;

// Finds table cells by position, because the recorded page is a flat list of text runs with no
// rows or columns of its own.
class PlanReportTable : public PlanReportFixture {
protected:
    // The run drawn in the row labelled label and course column column (1 to 4).
    static const TextRun* Cell(const RecordingPaintDevice& page, const QString& label, int column) {
        // The label's own run supplies the height of the row. A label that was not drawn gives
        // null, the same answer as an empty cell.
        const TextRun* labelRun = page.Find(label);
        if (!labelRun) {
            return nullptr;
        }
        // The page box is split into five equal columns, the labels in column 0. The width is cut
        // to a whole number before multiplying: a box 542 wide gives 108, so column 2 starts 216
        // from the left. Using 108.4 would give 216.8 and miss the half-unit tolerance below.
        const double x =
            gPageBox.left + column * std::trunc((gPageBox.right - gPageBox.left) / 5.0);
        for (const TextRun& run : page.Texts()) {
            // A run belongs to the cell when it shares the label's height and starts at the
            // column's left edge, both within half a unit. The first match in drawing order wins.
            if (std::abs(run.position.y() - labelRun->position.y()) < 0.5 &&
                std::abs(run.position.x() - x) < 0.5) {
                return &run;
            }
        }
        return nullptr;
    }
    // Returns a marker instead of failing when nothing is drawn, so a test can expect an empty
    // cell. The marker also appears when the whole row is missing.
    static QString Text(const RecordingPaintDevice& page, const char* label, int column) {
        const TextRun* run = Cell(page, QString::fromLatin1(label), column);
        return run ? run->text : QStringLiteral("<none>");
    }
};

// Every dose and time is printed with the precision the course panel shows it, so that the
// fractions times the dose per fraction on the page are the total on the page.
TEST_F(PlanReportTable, DosesAndTimesCarryThePanelsPrecision) {
    RegimenClass& ebrt = Include(0);
    ebrt.numFractions = 45;
    ebrt.RxFrac = 199.5;
    // At whole cGy the fraction would read 200, and 45 x 200 = 9000 would contradict the total;
    // one decimal keeps the two in agreement.
    ebrt.totalDose = 45 * 199.5; // 8977.5 cGy
    RegimenClass& ldr = Include(1, CourseType::LDR);
    ldr.numFractions = 1;
    ldr.time = 131.9158;
    ldr.doseRate = 50;
    ldr.RxFrac = 131.9158 * 50; // 6595.79 cGy
    ldr.totalDose = ldr.RxFrac;
    const auto page = Record(1, 1);
    EXPECT_EQ(Text(*page, "Rx fraction", 1), QStringLiteral("199.5 cGy"));
    EXPECT_EQ(Text(*page, "Dose/fraction", 1), QStringLiteral("199.5 cGy"));
    EXPECT_EQ(Text(*page, "Total dose", 1), QStringLiteral("8977.5 cGy"));
    EXPECT_EQ(Text(*page, "LDR duration", 2), QStringLiteral("131.92 hr"));
    EXPECT_EQ(Text(*page, "Total dose", 2), QStringLiteral("6595.8 cGy"));
}

// One course of each modality, in columns 1 to 4, shows which rows a modality fills and which it
// leaves empty.
TEST_F(PlanReportTable, CellsOfEachModality) {
    RegimenClass& ebrt = Include(0, CourseType::EBRT);
    ebrt.name = "Whole breast";
    ebrt.BID = true;
    ebrt.sequence = 2;
    ebrt.gap = 0;
    RegimenClass& hdr = Include(1, CourseType::HDR);
    hdr.isotope = 192;
    hdr.numFractions = 5;
    hdr.RxFrac = 700;
    hdr.totalDose = 3500;
    RegimenClass& ldr = Include(2, CourseType::LDR);
    ldr.isotope = 137;
    ldr.doseRate = 55;
    ldr.time = 48;
    ldr.biology.Thalf = 1.5;
    ldr.numFractions = 2;
    // A negative gap is expected to leave its cell empty, whereas the gap of 0 in column 1 is
    // printed.
    ldr.gap = -2;
    ldr.BID = true; // implants never show the twice-daily mark
    RegimenClass& perm = Include(3, CourseType::Perm);
    perm.isotope = 125;
    perm.doseRate = 7;
    perm.totalDose = 14400;
    const auto page = Record(1, 1);

    EXPECT_EQ(Text(*page, "Title", 1), QStringLiteral("Whole breast"));
    EXPECT_EQ(Text(*page, "Modality", 2), QStringLiteral("HDR"));
    EXPECT_EQ(Text(*page, "Modality", 4), QStringLiteral("Perm"));
    // External beam: no brachytherapy cells.
    EXPECT_EQ(Text(*page, "Radionuclide", 1), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Radionuclide", 2), QStringLiteral("Ir-192"));
    // Ir-192: 1771.848 h / 24 = 73.827 days.
    EXPECT_EQ(Text(*page, "Thalf", 2), QStringLiteral("73.8 days"));
    // Cs-137: 264444.7986 h / 24 / 365.25 = 30.1671 years, unmasked.
    EXPECT_EQ(Text(*page, "Thalf", 3), QStringLiteral("30.1671 years"));
    // I-125: 1425.6 h / 24 = 59.4 days.
    EXPECT_EQ(Text(*page, "Thalf", 4), QStringLiteral("59.4 days"));
    EXPECT_EQ(Text(*page, "Initial dose rate", 2), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Initial dose rate", 3), QStringLiteral("55.00 cGy/hr"));
    EXPECT_EQ(Text(*page, "Initial dose rate", 4), QStringLiteral("7.00 cGy/hr"));
    EXPECT_EQ(Text(*page, "LDR duration", 3), QStringLiteral("48.00 hr"));
    EXPECT_EQ(Text(*page, "LDR duration", 4), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Repair Thalf (hr)", 2), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Repair Thalf (hr)", 3), QStringLiteral("1.50"));
    EXPECT_EQ(Text(*page, "# fractions", 2), QStringLiteral("5"));
    // An LDR course's implants are its fractions; a permanent implant has none.
    EXPECT_EQ(Text(*page, "# fractions", 3), QStringLiteral("2"));
    EXPECT_EQ(Text(*page, "# fractions", 4), QStringLiteral("<none>"));
    // This is the 200 cGy stored by Include, not dose rate times duration, which would be 55 x 48
    // = 2640 cGy. The table prints the stored fraction dose.
    EXPECT_EQ(Text(*page, "Rx fraction", 3), QStringLiteral("200.0 cGy"));
    EXPECT_EQ(Text(*page, "Rx fraction", 4), QStringLiteral("<none>"));
    // Neither the test nor Include sets this percentage, so it shows the start-up default.
    EXPECT_EQ(Text(*page, "Rx to % iso line", 4), QStringLiteral("100.0 %"));
    EXPECT_EQ(Text(*page, "Dose/fraction", 2), QStringLiteral("700.0 cGy"));
    EXPECT_EQ(Text(*page, "Dose/fraction", 4), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Total dose", 4), QStringLiteral("14400.0 cGy"));
    EXPECT_EQ(Text(*page, "RBE", 1), QStringLiteral("1.00"));
    EXPECT_EQ(Text(*page, "BID", 1), QStringLiteral("BID"));
    EXPECT_EQ(Text(*page, "BID", 2), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "BID", 3), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Sequence", 1), QStringLiteral("Concomitant"));
    EXPECT_EQ(Text(*page, "Sequence", 4), QStringLiteral("NA"));
    // Include stores 40 course days here as well, so the empty cell comes from the modality and
    // not from a missing value.
    EXPECT_EQ(Text(*page, "Course days", 4), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Gap days", 1), QStringLiteral("0"));
    EXPECT_EQ(Text(*page, "Gap days", 3), QStringLiteral("<none>"));
    // BED cells: the course's BED, the plan's alpha/beta as subscript, the model name.
    EXPECT_EQ(Text(*page, "Acute BEDn", 1), QStringLiteral("72.0 Gy"));
    // Both BEDs are the figures Include stores. They agree with 30 x 2 Gy at alpha/beta 10 and 3:
    // 60 x 1.2 = 72 and 60 x 5/3 = 100.
    EXPECT_EQ(Text(*page, "Late BEDn", 1), QStringLiteral("100.0 Gy"));
    EXPECT_TRUE(page->Has(QStringLiteral("  LQ")));
}

TEST_F(PlanReportTable, HalfLivesAroundAYear) {
    struct Case {
        double days;
        const char* text;
    };
    for (const Case& c :
         {Case{365, "365.0 days"}, Case{365.25, "1.00 years"}, Case{3652.5, "10 years"}}) {
        gPrefs.otherThalf = c.days;
        RegimenClass& course = Include(0, CourseType::LDR);
        // With this isotope number the half-life comes from gPrefs.otherThalf, in days, which lets
        // the loop choose any value.
        course.isotope = 999;
        const auto page = Record(1, 1);
        EXPECT_EQ(Text(*page, "Thalf", 1), QString::fromLatin1(c.text)) << c.days;
    }
}

TEST_F(PlanReportTable, SimulationCellsAreGrayAndHighDosePerFractionIsMarked) {
    // DT = 2 x alpha/beta = 6 Gy with alpha/beta 3, so 600 cGy is at the mark, 599.9 below it.
    gTissue.acute.abRatio = 3;
    RegimenClass& simulated = Include(0);
    simulated.simulation = true;
    simulated.RxFrac = 600;
    Include(1).RxFrac = 599.9;
    const auto page = Record(1, 1);
    const QColor gray(128, 128, 128);
    const QColor warning(192, 64, 64);
    ASSERT_TRUE(Cell(*page, QStringLiteral("Total dose"), 1));
    EXPECT_EQ(Cell(*page, QStringLiteral("Total dose"), 1)->color, gray);
    EXPECT_EQ(Cell(*page, QStringLiteral("Total dose"), 2)->color, QColor(0, 0, 0));
    // The high-dose colour takes precedence over the simulation gray: this course is simulated,
    // yet its fraction dose is drawn in the warning colour.
    EXPECT_EQ(Cell(*page, QStringLiteral("Rx fraction"), 1)->color, warning);
    EXPECT_EQ(Cell(*page, QStringLiteral("Rx fraction"), 2)->color, QColor(0, 0, 0));
    // The column heading stays black for a simulated course; the separate mark below it is gray.
    const auto* number = page->Find(QStringLiteral("Course 1"));
    ASSERT_TRUE(number);
    EXPECT_EQ(number->color, QColor(0, 0, 0));
    const auto* mark = page->Find(QStringLiteral("simulation only"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->color, gray);
}

// A course that is included but has no dose loses its heading and cells, yet its column is not
// closed up: course 2 stays in column 2. The simulation mark is still drawn.
TEST_F(PlanReportTable, CourseWithoutDoseKeepsAnEmptyColumn) {
    RegimenClass& empty = Include(0);
    empty.totalDose = 0;
    empty.simulation = true;
    Include(1).bColor = Color{10, 20, 30};
    const auto page = Record(1, 1);
    EXPECT_FALSE(page->Has(QStringLiteral("Course 1")));
    EXPECT_TRUE(page->Has(QStringLiteral("Course 2")));
    EXPECT_TRUE(page->Has(QStringLiteral("simulation only")));
    EXPECT_EQ(Text(*page, "Total dose", 1), QStringLiteral("<none>"));
    EXPECT_EQ(Text(*page, "Total dose", 2), QStringLiteral("6000.0 cGy"));
    // Course 2 has a colour of its own, so counting fills of that colour counts its bars apart
    // from other filled areas.
    int bars = 0;
    for (const auto& fill : page->Fills()) {
        bars += fill.color == QColor(10, 20, 30) ? 1 : 0;
    }
    EXPECT_EQ(bars, 1);
}

// Include is not called, so the labels must be drawn independently of any course. The repopulation
// heading is absent because it depends on its own setting.
TEST_F(PlanReportTable, NoShownCourseStillListsEveryLabel) {
    const auto page = Record(1, 1);
    for (const char* label : {"IMR Plan:", "Title", "Modality", "Brachytherapy:", "Radionuclide",
                              "# fractions", "Total dose", "Gap days", "Acute BEDn", "Late BEDn"}) {
        EXPECT_TRUE(page->Has(QString::fromLatin1(label))) << label;
    }
    EXPECT_FALSE(page->Has(QStringLiteral("Repopulation:")));
    EXPECT_FALSE(page->Has(QStringLiteral("Course 1")));
}

TEST_F(PlanReportTable, RepopulationRowsFollowTheChosenRate) {
    gTissue.includeRepopulation = true;
    RegimenClass& course = Include(0);
    course.AcutePC = 12.3;
    course.biology.Tk = 28;
    course.biology.k = 0.9;
    course.biology.Alpha = 0.3;
    course.biology.Tpot = 3;
    // The fields for both ways of giving the rate are already filled in, so a row that is missing
    // below is missing because of this switch and not for lack of data.
    gTissue.useK = true;
    auto page = Record(1, 1);
    EXPECT_TRUE(page->Has(QStringLiteral("Repopulation:")));
    EXPECT_EQ(Text(*page, "Tk", 1), QStringLiteral("28.00 days"));
    EXPECT_EQ(Text(*page, "k", 1), QStringLiteral("0.900"));
    // The correction is stored as a positive amount and printed with a minus sign, as a loss from
    // the BED.
    EXPECT_EQ(Text(*page, "Correction", 1), QStringLiteral("-12.30"));
    EXPECT_FALSE(page->Has(QStringLiteral("Tpot")));
    gTissue.useK = false;
    page = Record(1, 1);
    EXPECT_EQ(Text(*page, "Alpha", 1), QStringLiteral("0.300"));
    EXPECT_EQ(Text(*page, "Tpot", 1), QStringLiteral("3.00 days"));
    EXPECT_FALSE(page->Has(QStringLiteral("Tk")));
}

TEST_F(PlanReportTable, DosePerFractionAtTheCalculationPointAndLateCorrection) {
    RegimenClass& course = Include(0);
    course.RxFrac = 200;
    course.doseRxPct = 80;
    course.doseTxPct = 95;
    course.AcutePC = 7;
    course.LateRC = 0.5;
    gTissue.includeRepopulation = true;
    // False selects the late tissue. The change does not reach other tests, since the fixture
    // calls InitGlobals before each one.
    gAcute = false;
    const auto page = Record(1, 1);
    EXPECT_EQ(Text(*page, "Rx fraction", 1), QStringLiteral("200.0 cGy"));
    EXPECT_EQ(Text(*page, "Rx to % iso line", 1), QStringLiteral("80.0 %"));
    EXPECT_EQ(Text(*page, "Calc BED to % of Rx", 1), QStringLiteral("95.0 %"));
    // 200 cGy x 95 / 80 = 237.5 cGy at the point of calculation.
    EXPECT_EQ(Text(*page, "Dose/fraction", 1), QStringLiteral("237.5 cGy"));
    // With the late tissue shown too the repopulation row holds the acute correction in Gy; the
    // late recovery share has its own row, in four places and its own sign.
    EXPECT_EQ(Text(*page, "Correction", 1), QStringLiteral("-7.00"));
    EXPECT_EQ(Text(*page, "Recovered share", 1), QStringLiteral("0.5000"));
}

// The gaps printed are those of the calendar: the HDR boost two days after the course before it
// in time, the course that resumed after six days.
TEST_F(PlanReportTable, GapsFollowTheCalendar) {
    // The zone is fixed before any date is made, so the day counts do not depend on the machine's
    // time zone.
    const ScopedTimeZone zone("UTC");
    FourCoursesOutOfDateOrder();
    const auto page = Record(1, 1);
    EXPECT_EQ(Text(*page, "Gap days", 1), QStringLiteral("0"));
    // Slot order would give 38 days here, from 25 Dec to 31 Jan after slot 1. By date the course
    // before it is slot 4, which ends on 29 Jan, leaving 30 and 31 Jan.
    EXPECT_EQ(Text(*page, "Gap days", 2), QStringLiteral("2"));
    EXPECT_EQ(Text(*page, "Gap days", 3), QStringLiteral("4"));
    EXPECT_EQ(Text(*page, "Gap days", 4), QStringLiteral("6"));
}

// A correction larger than the BED it corrects is printed as capped, and the total stops at 0.
// 10 x 200 cGy once a week from Monday 5 Jan 2026 to 9 Mar (64 days, T - 1 = 63), k 0.9, Tk 21:
// 0.9 x 42 = 37.8 Gy against 24 Gy.
TEST_F(PlanReportTable, CappedCorrectionIsPrinted) {
    const ScopedTimeZone zone("UTC");
    gTissue.bioModel = BioModel::BED;
    gTissue.includeRepopulation = true;
    gTissue.useK = true;
    RegimenClass& c = Include(0);
    c.startDate = MakeDate(2026, 1, 5);
    c.numFractions = 10;
    c.biology.k = 0.9;
    c.biology.Tk = 21;
    c.biology.useTminus1 = true;
    // Day 1 is Monday, the weekday of the start date. The flags are written directly, so the two
    // day counts after the loop have to be set to match them.
    for (int day = 0; day < 7; ++day) {
        c.dayEnabled[static_cast<std::size_t>(day)] = day == 1;
    }
    c.numEnabledDays = 1;
    c.TxDaysPerWk = 1;
    // The correction and its cap come from the recalculation, so it has to run after the inputs
    // are set and before the page is drawn.
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    // Ten weekly fractions span nine weeks plus the first day: 9 x 7 + 1 = 64.
    ASSERT_EQ(c.numDays, 64);
    auto page = Record(1, 1);
    EXPECT_TRUE(page->Has(QString::fromLatin1(kRepopulationCappedText)));
    // 10 x 2 Gy x 1.2 = 24 Gy, less 37.8 Gy, would be -13.8 Gy; the printed total stops at zero.
    EXPECT_TRUE(page->Has(QStringLiteral("Total acute BED = 0.00 Gy")));
    gTissue.includeRepopulation = false;
    // Recalculated again so that the stored results match the changed setting before the second
    // page is drawn.
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    page = Record(1, 1);
    EXPECT_FALSE(page->Has(QString::fromLatin1(kRepopulationCappedText)));
}

} // namespace
