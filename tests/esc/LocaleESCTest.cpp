// The equivalent single course window and its printed page on a clinic's own desktop. make test
// runs the tests named Locale* once more under de_DE.UTF-8 and fr_FR.UTF-8, where the C library
// and Qt write a decimal comma: the window and the page must show the figures worked out by hand
// here, with a point, and a comma typed into the target BED is its decimal point.
#include "esc/ESCWndw.h"

#include "../app/AlertRecorder.h"
#include "GuiInput.h"
#include "hub/WindowRegistry.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PrintDialogs.h"
#include "preview/PrinterSetup.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "support/TestLocale.h"

#include <QLabel>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class LocaleESC : public ::testing::Test {
protected:
    void SetUp() override {
        testlocale::PinQtLocale();
        ASSERT_TRUE(home_.isValid());
        qputenv("HOME", home_.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home_.filePath(QStringLiteral("config")).toUtf8());
        InitGlobals();
        WindowRegistry::Reset();
        ESCWndw::InstallFactory();
        gTissue.bioModel = 0;
        gAcute = true;
        gTissue.includeRepopulation = false;
        gTissue.acute.abRatio = 10;
        gTissue.acute.bedModel = 0;
        gESCCourse.Init(0, CourseStart::OfProgram(0, gPrefs));
        gESCCourse.name = "Equivalent regimen";
        gESCCourse.type = CourseType::EBRT;
        gESCCourse.numFractions = 30;
        gESCCourse.matchTR = false;
        gESCCourse.autoStart = false;
        gESCCourse.startDate = MakeDate(2026, 12, 17);
        gESCCourse.targetBED = 72;
    }
    void TearDown() override {
        WindowRegistry::Reset();
        InitGlobals();
        testlocale::UnpinQtLocale();
    }

    QString Label(ESCWndw* w, const char* name) { return w->Control<QLabel>(name)->text(); }

    QTemporaryDir home_;
    AlertRecorder alerts_;
};

// 72 Gy over 30 fractions at alpha/beta 10: 2.4 = d (1 + d/10), d = 2 Gy, 6000 cGy. The target
// typed as "72,5": 72.5 / 30 = 2.41667 = d (1 + d/10), d^2 + 10 d - 24.1667 = 0,
// d = (-10 + sqrt(196.667)) / 2 = (-10 + 14.02379) / 2 = 2.01190 Gy: 201.2 cGy, and
// 30 x 201.190 = 6035.7 cGy, shown as 6036.
TEST_F(LocaleESC, TheWindowAndItsPageShowTheFiguresWithAPoint) {
    ESCWndw* w = ESCWndw::Instance();
    ASSERT_NE(w, nullptr);
    w->show();
    gui::Settle();
    EXPECT_EQ(Label(w, "AltDosePerFraction"), "Rx = 200.0 cGy");
    EXPECT_EQ(Label(w, "AltTotalDose"), "6000 cGy");
    EXPECT_EQ(w->Control<QLineEdit>("AltTargetBED")->text(), "72.00");
    EXPECT_EQ(w->Control<QLineEdit>("AltRBE")->text(), "1.00");

    gui::TypeInto(w->Control<QLineEdit>("AltTargetBED"), QStringLiteral("72,5"));
    gui::Settle();
    EXPECT_EQ(alerts_.beeps, 0);
    EXPECT_EQ(w->Control<QLineEdit>("AltTargetBED")->text(), "72.5");
    EXPECT_DOUBLE_EQ(gESCCourse.targetBED, 72.5);
    EXPECT_NEAR(gESCCourse.RxFrac, 201.190, 0.001);
    EXPECT_EQ(Label(w, "AltDosePerFraction"), "Rx = 201.2 cGy");
    EXPECT_EQ(Label(w, "AltTotalDose"), "6036 cGy");

    gPrinterSetup = std::make_shared<PrinterSetup>();
    gPrinterSetup->Printer().setOutputFormat(QPrinter::PdfFormat);
    gPrinterSetup->Printer().setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(18, 18, 18, 18),
                    QPageLayout::Point));
    gPrinterSetup->UseLayoutResolution();
    FakePrintDialogs::Answers answers;
    answers.pdfFile = home_.filePath(QStringLiteral("esc.pdf"));
    PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    gui::Click(w->Control<QPushButton>("PrintBtn"));
    gui::Settle();
    PrintDialogs::SetForTests(nullptr);
    gPrinterSetup.reset();
    ASSERT_EQ(answers.printCalls, 1);

    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {answers.pdfFile, QStringLiteral("-")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read the page";
    for (const char* line :
         {"Alpha/Beta = 10.00 Gy", "RBE = 1.00", "Target BED = 72.50 Gy", "Total dose = 6036 cGy",
          "Delivered dose/fraction = 201.2 cGy", "Rx fraction = 201.2 cGy", "# Fractions = 30"}) {
        EXPECT_TRUE(text.contains(QString::fromLatin1(line))) << line << "\n" << text.toStdString();
    }
    static const QRegularExpression comma(QStringLiteral("\\d,\\d|\\d{9,}|[.,]\\d{5,}"));
    EXPECT_FALSE(comma.match(text).hasMatch()) << text.toStdString();
}

} // namespace
