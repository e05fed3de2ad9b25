// The program-wide page setup exists from start-up, but the printer is asked for its defaults
// (the default printer, its paper) only when something prints, previews or sets up the page.

#include "preview/PrintingServices.h"
#include "preview/PrinterSetup.h"
#include "state/Globals.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <gtest/gtest.h>

#include <functional>

namespace {

class PrinterSetupTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetPrinterSetupFactory({});
        gPrinterSetup.reset();
    }
};

TEST_F(PrinterSetupTest, StartUpMakesThePageSetupWithoutAskingThePrinter) {
    InstallPrinting();
    InitGlobals();
    ASSERT_NE(gPrinterSetup, nullptr);
    EXPECT_FALSE(gPrinterSetup->PrinterMade());
}

// Each way in which the program first reads the setup asks the printer then, and sees the
// default printer's page at 72 dots per inch, as a printer made directly gives it.
TEST_F(PrinterSetupTest, TheFirstReadAsksThePrinterAndGetsItsDefaultPage) {
    QPrinter reference(QPrinter::HighResolution);
    reference.setResolution(PrinterSetup::kDotsPerInch);
    const QPageLayout expected = reference.pageLayout();
    const QRect expectedPaint = expected.paintRectPixels(PrinterSetup::kDotsPerInch);

    const std::vector<std::pair<const char*, std::function<void(PrinterSetup&)>>> firstReads = {
        {"PrintableWidth", [](PrinterSetup& s) { (void)s.PrintableWidth(); }},
        {"PrintableHeight", [](PrinterSetup& s) { (void)s.PrintableHeight(); }},
        {"HorizontalResolution", [](PrinterSetup& s) { (void)s.HorizontalResolution(); }},
        {"VerticalResolution", [](PrinterSetup& s) { (void)s.VerticalResolution(); }},
        {"Landscape", [](PrinterSetup& s) { (void)s.Landscape(); }},
        {"UseLayoutResolution", [](PrinterSetup& s) { s.UseLayoutResolution(); }},
        {"Printer", [](PrinterSetup& s) { (void)s.Printer(); }},
    };
    for (const auto& [name, read] : firstReads) {
        SCOPED_TRACE(name);
        const auto setup = PrinterSetup::MakeDefault();
        ASSERT_FALSE(setup->PrinterMade());
        read(*setup);
        EXPECT_TRUE(setup->PrinterMade());
        EXPECT_EQ(setup->HorizontalResolution(), PrinterSetup::kDotsPerInch);
        EXPECT_EQ(setup->VerticalResolution(), PrinterSetup::kDotsPerInch);
        EXPECT_EQ(setup->Printer().pageLayout().pageSize().id(), expected.pageSize().id());
        EXPECT_EQ(setup->Landscape(), expected.orientation() == QPageLayout::Landscape);
        EXPECT_EQ(setup->PrintableWidth(), expectedPaint.width());
        EXPECT_EQ(setup->PrintableHeight(), expectedPaint.height());
    }
}

// The printer once asked is the setup's own: what the page setup dialog changes on it stays.
TEST_F(PrinterSetupTest, ChangesToThePrinterAreKept) {
    const auto setup = PrinterSetup::MakeDefault();
    setup->Printer().setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape,
                                               QMarginsF(36, 36, 36, 36), QPageLayout::Point));
    // A5 landscape is 595 x 420 points; less half an inch on each side.
    EXPECT_TRUE(setup->Landscape());
    EXPECT_EQ(setup->PrintableWidth(), 595 - 72);
    EXPECT_EQ(setup->PrintableHeight(), 420 - 72);
}

} // namespace
