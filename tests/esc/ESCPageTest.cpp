// The ESC page (document kind 1): its lines for each model and modality, drawn through a
// recording painter and printed to PDF through the print driver.

#include "esc/ESCPage.h"
#include "esc/ESCWndw.h"
#include "preview/PageFrame.h"

#include "../app/AlertRecorder.h"
#include "../plan/RecordingPaintDevice.h"
#include "GuiInput.h"
#include "engine/EquivalentCourse.h"
#include "engine/Implants.h"
#include "hub/WindowRegistry.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"
#include "state/WindowCodes.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace {

class ESCPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        WindowRegistry::Reset();
        gTissue.bioModel = 0;
        gAcute = true;
        gTissue.includeRepopulation = false;
        gTissue.acute.abRatio = 10;
        gTissue.acute.bedModel = 0;
        gAcuteTissueName = "none";
        gESCCourse.Init(0, CourseStart::OfProgram(0, gPrefs));
        gESCCourse.name = "Equivalent regimen";
        gESCCourse.type = CourseType::EBRT;
        gESCCourse.numFractions = 25;
        gESCCourse.matchTR = true;
        gESCCourse.autoStart = false;
        gESCCourse.startDate = MakeDate(2026, 3, 2);
        gPlan.totalAcuteBED = 60;
        CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    }
    void TearDown() override {
        WindowRegistry::Reset();
        InitGlobals();
    }
    struct Printed {
        int pages = 0;
        // The PDF's text, when pdftotext is there to read it.
        std::optional<QString> text;
    };
    // Prints the page through the window's Print button to a PDF and reads its text back; the
    // page as the preview draws it is saved under `shot` for review.
    Printed PrintThroughTheButton(const QString& shot) {
        Printed printed;
        QTemporaryDir home;
        EXPECT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        ESCWndw::InstallFactory();
        gPrinterSetup = std::make_shared<PrinterSetup>();
        QPrinter& printer = gPrinterSetup->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        gPrinterSetup->UseLayoutResolution();
        FakePrintDialogs::Answers answers;
        answers.pdfFile = home.filePath(QStringLiteral("esc.pdf"));
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
        ESCWndw* w = ESCWndw::Instance();
        EXPECT_NE(w, nullptr);
        if (!w) {
            return printed;
        }
        gui::Click(w->Control<QPushButton>("PrintBtn"));
        gui::Settle();
        PrintDialogs::SetForTests(nullptr);

        const int64_t pw = gPrinterSetup->PrintableWidth();
        const int64_t ph = gPrinterSetup->PrintableHeight();
        QImage page(static_cast<int>(pw), static_cast<int>(ph), QImage::Format_RGB32);
        {
            QPainter g(&page);
            EXPECT_TRUE(DrawDocumentPage(g, kDocumentEquivalentCourse, 0, 0, pw, ph, 1, 1));
        }
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
            !folder.isEmpty()) {
            EXPECT_TRUE(page.save(folder + QLatin1Char('/') + shot));
        }
        gPrinterSetup.reset();

        EXPECT_TRUE(QFile::exists(answers.pdfFile));
        printed.pages = answers.lastPageCount;
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {answers.pdfFile, QStringLiteral("-")});
        if (text.waitForFinished(30000) && text.exitCode() == 0) {
            printed.text = QString::fromUtf8(text.readAllStandardOutput());
        }
        return printed;
    }
    AlertRecorder alerts;
};

TEST_F(ESCPageTest, EbrtPageLines) {
    // 60 Gy over 25 fractions at alpha/beta 10: 2.4 = d (1 + d / 10), d = 2 Gy.
    const QStringList lines = ESCPageLines();
    const QStringList want = {
        QStringLiteral("Biological model = LQ for acute reactions:"),
        QStringLiteral("Alpha/Beta = 10.00 Gy"),
        QString(),
        QStringLiteral("Equivalent Single Course (ESC) Plan:"),
        QStringLiteral("Title = Equivalent regimen"),
        QStringLiteral("Modality = EBRT"),
        QStringLiteral("RBE = 1.00"),
        QStringLiteral("Target BED = 60.00 Gy<sub>10</sub>"),
        QStringLiteral("Total dose = 5000 cGy"),
        QStringLiteral("Delivered dose/fraction = 200.0 cGy"),
        QStringLiteral("Rx to the 100 % isodose line"),
        QStringLiteral("Calc BED to 100 % of the Rx"),
        QString(),
        QStringLiteral("*Rx fraction = 200.0 cGy"),
        QStringLiteral("*# Fractions = 25  (time = ") + QString::number(gESCCourse.numDays) +
            QStringLiteral(" days)"),
    };
    EXPECT_EQ(lines, want);
}

TEST_F(ESCPageTest, ModelAndModalityVariants) {
    // LQ-L tissue on SRS: the model name and the transition dose line.
    gTissue.acute.bedModel = 1;
    gESCCourse.type = CourseType::SRS;
    gAcuteTissueName = "Prostate";
    QStringList lines = ESCPageLines();
    EXPECT_EQ(lines.at(0), QStringLiteral("Biological model = LQ-L for acute reactions:"));
    EXPECT_EQ(lines.at(1), QStringLiteral("Alpha/Beta = 10.00 Gy  (Prostate)"));
    EXPECT_TRUE(lines.at(2).startsWith(QStringLiteral("D<sub>T</sub> = ")));
    // EBRT keeps LQ and no transition dose line.
    gESCCourse.type = CourseType::EBRT;
    lines = ESCPageLines();
    EXPECT_EQ(lines.at(0), QStringLiteral("Biological model = LQ for acute reactions:"));
    EXPECT_FALSE(lines.at(2).startsWith(QStringLiteral("D<sub>T")));

    // TDF: one model line and a target in TDF units, no Gy and no alpha/beta.
    gTissue.bioModel = 1;
    lines = ESCPageLines();
    EXPECT_EQ(lines.at(0), QStringLiteral("Biological model = TDF"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Target TDF = 60.00")));

    // A negative typed target carries its sign and a question mark.
    gTissue.bioModel = 0;
    gESCCourse.matchTR = false;
    gESCCourse.targetBED = -2.5;
    lines = ESCPageLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Target BED = -2.50 Gy<sub>10</sub>?")));

    // LDR: radionuclide, dose rate and duration rows.
    gESCCourse.type = CourseType::LDR;
    gESCCourse.isotope = IsotopeCode::Ir192;
    gESCCourse.numFractions = 2;
    gESCCourse.time = 50;
    gESCCourse.BID = false;
    lines = ESCPageLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("Radionuclide = Ir-192")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Duration = 50.00 hr")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Duration")));

    // A permanent implant shows its initial dose rate, not fraction rows it does not use.
    gESCCourse.type = CourseType::Perm;
    gESCCourse.doseRate = 7;
    lines = ESCPageLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("*Initial dose rate = 7.00 cGy/hr")));
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(QStringLiteral("Fractions")));
        EXPECT_FALSE(line.contains(QStringLiteral("dose/fraction")));
    }

    // A BID course.
    gESCCourse.type = CourseType::EBRT;
    gESCCourse.numFractions = 10;
    gESCCourse.BID = true;
    gESCCourse.numDays = 5;
    EXPECT_EQ(ESCPageLines().last(), QStringLiteral("*# Fractions = 10 BID  (time = 5 days)"));
}

TEST_F(ESCPageTest, DrawnThroughARecordingPainter) {
    RecordingPaintDevice device(612, 792);
    {
        QPainter g(&device);
        DrawESCPage(g, 0, 0, 612, 792);
    }
    EXPECT_TRUE(device.Has(QStringLiteral("Equivalent Single Course (ESC) Plan:")));
    EXPECT_TRUE(device.Has(QStringLiteral("Title = Equivalent regimen")));
    const auto* heading = device.Find(QStringLiteral("Equivalent Single Course (ESC) Plan:"));
    const auto* model = device.Find(QStringLiteral("Biological model = LQ for acute reactions:"));
    const auto* bold = device.Find(QStringLiteral("Rx fraction = 200.0 cGy"));
    ASSERT_TRUE(heading && model && bold);
    EXPECT_GT(heading->position.y(), model->position.y());
    EXPECT_TRUE(bold->font.bold());
    EXPECT_FALSE(heading->font.bold());
    // Every line starts at the page box's left and stays inside it.
    EXPECT_DOUBLE_EQ(heading->position.x(), gPageBox.left);
    for (const auto& run : device.Texts()) {
        EXPECT_LE(device.BoxOf(run).right(), gPageBox.right + 1) << run.text.toStdString();
    }
    // The target's alpha/beta is drawn on its own, lowered below the line's baseline.
    const auto* target = device.Find(QStringLiteral("Target BED = 60.00 Gy"));
    const auto* sub = device.Find(QStringLiteral("10"));
    ASSERT_TRUE(target && sub);
    EXPECT_GT(sub->position.y(), target->position.y());
}

TEST_F(ESCPageTest, PrintsOnePageToPdf) {
    const Printed printed = PrintThroughTheButton(QStringLiteral("esc-page.png"));
    EXPECT_EQ(printed.pages, 1);
    if (!printed.text) {
        FAIL() << "pdftotext did not run (poppler-utils, which scripts/install-deps.sh installs)";
    }
    const QString& out = *printed.text;
    EXPECT_TRUE(out.contains(QStringLiteral("Equivalent Single Course (ESC) Plan:")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Rx fraction = 200.0 cGy")));
}

// The page prints each dose with the precision the window shows it, so that the number of
// fractions times the dose per fraction on paper is the total on paper (within the last digit
// of each).
TEST_F(ESCPageTest, PrintedDosesCarryTheWindowsPrecision) {
    // 45 fractions of d = 1.9953 Gy at alpha/beta 10: target 45 x 1.9953 x 1.19953 = 107.704 Gy;
    // the total 45 x 199.53 = 8978.85 cGy.
    gESCCourse.numFractions = 45;
    gESCCourse.matchTR = false;
    gESCCourse.targetBED = 45 * 1.9953 * (1 + 0.19953);
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    ASSERT_NEAR(gESCCourse.RxFrac, 199.53, 1e-9);
    ESCWndw::InstallFactory();
    ESCWndw* w = ESCWndw::Instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Control<QLabel>("AltDosePerFraction")->text(), QStringLiteral("Rx = 199.5 cGy"));
    EXPECT_EQ(w->Control<QLabel>("AltDpF2Label")->text(),
              QStringLiteral("(Dose/frac = 199.5 cGy)"));
    EXPECT_EQ(w->Control<QLabel>("AltTotalDose")->text(), QStringLiteral("8979 cGy"));

    const QStringList lines = ESCPageLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("*Rx fraction = 199.5 cGy")))
        << lines.join('|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Delivered dose/fraction = 199.5 cGy")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total dose = 8979 cGy")));

    const Printed printed = PrintThroughTheButton(QStringLiteral("esc-page-precision.png"));
    if (!printed.text) {
        FAIL() << "pdftotext did not run (poppler-utils, which scripts/install-deps.sh installs)";
    }
    const QString& out = *printed.text;
    const auto number = [&out](const QString& pattern) {
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(out);
        EXPECT_TRUE(m.hasMatch()) << pattern.toStdString() << "\n" << out.toStdString();
        return m.captured(1).toDouble();
    };
    const double rx = number(QStringLiteral("Rx fraction = ([0-9.]+) cGy"));
    const double delivered = number(QStringLiteral("Delivered dose/fraction = ([0-9.]+) cGy"));
    const double n = number(QStringLiteral("# Fractions = ([0-9]+)"));
    const double total = number(QStringLiteral("Total dose = ([0-9.]+) cGy"));
    EXPECT_DOUBLE_EQ(rx, 199.5);
    EXPECT_DOUBLE_EQ(delivered, 199.5);
    EXPECT_DOUBLE_EQ(n, 45);
    EXPECT_DOUBLE_EQ(total, 8979);
    // 45 x 199.5 = 8977.5: within 45 x 0.05 cGy of the dose's last digit and 0.5 cGy of the
    // total's (45 x 200 = 9000 was 21 cGy away).
    EXPECT_LE(std::abs(n * delivered - total), n * 0.05 + 0.5);

    // An implant's dose rate and time as the window shows them.
    gESCCourse.type = CourseType::LDR;
    gESCCourse.isotope = IsotopeCode::Ir192;
    gESCCourse.numFractions = 1;
    gESCCourse.targetBED = 60;
    FindImplantTime(gESCCourse, 50, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    const QStringList ldr = ESCPageLines();
    EXPECT_TRUE(ldr.contains(QStringLiteral("Duration = ") +
                             QString::fromStdString(FormatNumber(gESCCourse.time, "###.00")) +
                             QStringLiteral(" hr")))
        << ldr.join('|').toStdString();
    EXPECT_TRUE(ldr.contains(QStringLiteral("Dose rate = ") +
                             QString::fromStdString(FormatNumber(gESCCourse.doseRate, "###.00")) +
                             QStringLiteral(" cGy/hr")));
}

// With the corrections applied the page says what the dose was solved for, so that the dose can
// be checked from the page. Read back from the printed PDF.
//
// Acute: 45 fractions Monday to Friday from Monday 2 March 2026, 61 days counted whole, k 0.9
// after Tk 14: 0.9 x (61 - 14) = 42.30 Gy. Target 76.20: solved for 118.50 = 45 d (1 + d/10),
// d^2 + 10 d - 26.333 = 0, d = (-10 + sqrt(205.333)) / 2 = 2.16473 Gy, 216.5 cGy.
// Late: alpha/beta 3, the same course with late repair 0.5 a year and a plan course 73 days after
// its end: 0.5 x 73 / 365.25 = 0.0999 kept out; target 60 solved for 60 / 0.900068 = 66.66;
// 45 d (1 + d/3) = 66.662, d^2 + 3 d - 4.4441 = 0, d = (-3 + sqrt(26.776)) / 2 = 1.0873 Gy.
// Repopulation off, or the TDF model, where no correction enters the solve: no such line.
TEST_F(ESCPageTest, PrintsTheCorrectionItSolvedFor) {
    struct Case {
        const char* name;
        bool acute;
        bool repopulation;
        int model;
        QStringList want;   // lines the PDF holds
        QStringList absent; // and texts it does not
    };
    const Case cases[] = {
        {"acute",
         true,
         true,
         0,
         {QStringLiteral("Target BED = 76.20 Gy10"),
          QStringLiteral("Repopulation correction = -42.30 Gy10"),
          QStringLiteral("Dose solved for BED = 118.50 Gy10 (target + repopulation)"),
          QStringLiteral("Rx fraction = 216.5 cGy")},
         {}},
        {"late",
         false,
         true,
         0,
         {QStringLiteral("Target BED = 60.00 Gy3"),
          QStringLiteral("Late recovery = 0.100 of the late BED"),
          QStringLiteral("Dose solved for BED = 66.66 Gy3 (target / (1 - 0.100))"),
          QStringLiteral("Rx fraction = 108.7 cGy")},
         {}},
        {"repopulation off",
         true,
         false,
         0,
         {QStringLiteral("Target BED = 76.20 Gy10")},
         {QStringLiteral("correction"), QStringLiteral("solved for")}},
        {"TDF",
         true,
         true,
         1,
         {QStringLiteral("Target TDF = 76.20")},
         {QStringLiteral("correction"), QStringLiteral("solved for")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gAcute = c.acute;
        gTissue.late.abRatio = 3;
        gTissue.late.bedModel = 0;
        gLateTissueName = "none";
        gTissue.bioModel = c.model;
        gTissue.includeRepopulation = c.repopulation;
        gTissue.useK = true;
        RegimenClass& e = gESCCourse;
        e.numFractions = 45;
        e.matchTR = false;
        e.targetBED = c.acute ? 76.20 : 60;
        e.biology.k = 0.9;
        e.biology.Tk = 14;
        e.biology.useTminus1 = false;
        e.biology.useLateRepair = true;
        e.biology.LateRepair = 0.5;
        e.startDate = MakeDate(2026, 3, 2);
        // The plan course the late recovery counts to: the course's last day is Friday 1 May,
        // so 2 May + 73 days.
        RegimenClass& next = gPlan.courses[1];
        next.Init(1, CourseStart::OfProgram(1, gPrefs));
        next.include = !c.acute;
        next.startDate = MakeDate(2026, 7, 14);
        CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
        ASSERT_EQ(e.numDays, 61);
        const Printed printed = PrintThroughTheButton(
            QStringLiteral("esc-page-correction-") + QString::fromLatin1(c.name).replace(' ', '-') +
            QStringLiteral(".png"));
        if (!printed.text) {
            GTEST_SKIP() << "pdftotext is not available";
        }
        // pdftotext sets the subscript on the line as plain digits.
        const QString out =
            QString(*printed.text)
                .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        for (const QString& line : c.want) {
            EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << out.toStdString();
        }
        for (const QString& text : c.absent) {
            EXPECT_FALSE(out.contains(text)) << text.toStdString();
        }
        WindowRegistry::Reset();
    }
}

// The repopulation correction is printed with what it is worked out from, so that it can be
// checked from the page: 32 fractions Monday to Friday from Monday 2 March 2026 end Tuesday
// 14 April, 44 days.
// k 0.10, Tk 28, Tx-1 (T = 43): 0.10 x (43 - 28) = 1.50 Gy.
// k 0.10, Tk 28, every day counted (T = 44): 0.10 x (44 - 28) = 1.60 Gy.
// Alpha 0.3, Tpot 3 (rate 0.693 / 0.9 = 0.770 Gy/day), Tk 28, Tx-1: 0.77 x 15 = 11.55 Gy.
// Tk 50 is past T = 43: no correction, and the page says why.
TEST_F(ESCPageTest, PrintsTheRepopulationInputs) {
    struct Case {
        const char* name;
        bool useK;
        bool Tminus1;
        double Tk;
        QStringList want;
    };
    const Case cases[] = {
        {"k, Tx-1",
         true,
         true,
         28,
         {QStringLiteral("Repopulation rate k = 0.100 Gy/day"),
          QStringLiteral("Kick-in delay Tk = 28.00 days"),
          QStringLiteral("Overall time T = 43 days (Tx-1: 44 treatment days less 1)"),
          QStringLiteral("Repopulation correction = -1.50 Gy10 = rate x (T - Tk)")}},
        {"k, Tx",
         true,
         false,
         28,
         {QStringLiteral("Overall time T = 44 days (Tx: all the treatment days, not Tx-1)"),
          QStringLiteral("Repopulation correction = -1.60 Gy10")}},
        {"alpha and Tpot",
         false,
         true,
         28,
         {QStringLiteral(
              "Repopulation rate = 0.693 / (Alpha 0.300 x Tpot 3.00 days) = 0.770 Gy/day"),
          QStringLiteral("Overall time T = 43 days"),
          QStringLiteral("Repopulation correction = -11.55 Gy10")}},
        {"T not past Tk",
         true,
         true,
         50,
         {QStringLiteral("Kick-in delay Tk = 50.00 days"),
          QStringLiteral("Repopulation correction = 0.00 Gy10 (T not past Tk)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gTissue.includeRepopulation = true;
        gTissue.useK = c.useK;
        RegimenClass& e = gESCCourse;
        e.numFractions = 32;
        e.matchTR = false;
        e.targetBED = 60;
        e.biology.k = 0.1;
        e.biology.Tk = c.Tk;
        e.biology.Alpha = 0.3;
        e.biology.Tpot = 3;
        e.biology.useTminus1 = c.Tminus1;
        e.startDate = MakeDate(2026, 3, 2);
        CalcAltRegimen(gESCCourse, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
        ASSERT_EQ(e.numDays, 44);
        const Printed printed = PrintThroughTheButton(
            QStringLiteral("esc-page-repopulation-") +
            QString::fromLatin1(c.name).replace(QRegularExpression(QStringLiteral("[^a-zA-Z]+")),
                                                QStringLiteral("-")) +
            QStringLiteral(".png"));
        ASSERT_TRUE(printed.text) << "pdftotext (poppler-utils) reads the printed page";
        const QString out =
            QString(*printed.text)
                .replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
        for (const QString& line : c.want) {
            EXPECT_TRUE(out.contains(line)) << line.toStdString() << "\n" << out.toStdString();
        }
        WindowRegistry::Reset();
    }
}

} // namespace
