/*
 * Gives printing tests a fixed PDF page in place of the default printer, prepared answers in place
 * of the print dialogs, and a temporary home directory. SetUp puts these in place and then
 * registers window factories that record the document they make, which Plan and Esc hand to the
 * test. TearDown takes out the dialogs, the alerts and the printer setup, which are shared by the
 * whole program.
 */
#pragma once

#include "FakePrintDialogs.h"
#include "TestDocument.h"

#include "base/UserAlerts.h"
#include "hub/AppWindow.h"
#include "hub/WindowRegistry.h"
#include "preview/PrintDialogs.h"
#include "preview/PrinterSetup.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "support/Alerts.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// A letter page with quarter-inch margins at 72 dots per inch, so that the
// printable page is 576 x 756 dots; the plan and equivalent single course are test documents.
class PrintingTest : public ::testing::Test {
protected:
    // Letter is 612 x 792 points, and a point is one dot at 72 dots per inch: 612 - 2 * 18 = 576
    // and 792 - 2 * 18 = 756.
    static std::shared_ptr<PrinterSetup> LetterSetup() {
        auto setup = std::make_shared<PrinterSetup>();
        QPrinter& printer = setup->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        return setup;
    }

    void SetUp() override {
        // A failure here leaves SetUp at once and skips the test body, but TearDown still runs.
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        WindowRegistry::Reset();
        // Comes before InitGlobals, so that the page setup made there is the letter page.
        SetPrinterSetupFactory(&PrintingTest::LetterSetup);
        InitGlobals();
        gVersionText = "Version 1.9.0";
        gPrefs.clinicName.clear();
        gPrefs.billingCode.clear();
        gPatient.Init();
        gDoctorName.clear();
        gResidentName.clear();
        gPlannerName.clear();
        answers.pdfFile = home.filePath(QStringLiteral("out.pdf"));
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
        messages.clear();
        alerts.Install();
        WindowRegistry::SetFactory(AppWindow::Plan, [this] {
            plan = new TestDocument;
            return plan.data();
        });
        WindowRegistry::SetFactory(AppWindow::ESC, [this] {
            esc = new TestDocument;
            return esc.data();
        });
    }

    void TearDown() override {
        WindowRegistry::Reset();
        // The fake holds the address of answers, a member of this fixture, so it is removed while
        // the fixture still exists.
        PrintDialogs::SetForTests(nullptr);
        alerts.Remove();
        SetPrinterSetupFactory({});
        gPrinterSetup.reset();
    }

    TestDocument* Plan() {
        // The result is not used: the factory has stored the document in plan, with its test type.
        WindowRegistry::Get(AppWindow::Plan);
        return plan.data();
    }
    TestDocument* Esc() {
        WindowRegistry::Get(AppWindow::ESC);
        return esc.data();
    }

    QTemporaryDir home;
    FakePrintDialogs::Answers answers;
    gui::Alerts alerts{gui::Alerts::Later{}};
    // Another name for the list inside alerts, so it must be declared after alerts.
    std::vector<std::string>& messages = alerts.messages;
    QPointer<TestDocument> plan;
    QPointer<TestDocument> esc;
};
