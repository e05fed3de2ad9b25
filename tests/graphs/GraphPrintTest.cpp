// The graph page: fitted into the page box at its on-screen size, printed to PDF through the
// print driver and shown by the preview's page rendering.

#include "GraphsTestSupport.h"

#include "graphs/PlotCanvas.h"
#include "graphs/PlotWndw.h"
#include "hub/AppWindow.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PageFrame.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace {

class GraphPrintTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        PlotWndw::InstallFactory();
        gPrinterSetup = std::make_shared<PrinterSetup>();
        QPrinter& printer = gPrinterSetup->Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                          QMarginsF(18, 18, 18, 18), QPageLayout::Point));
        gPrinterSetup->UseLayoutResolution();
        answers.pdfFile = home.filePath(QStringLiteral("graph.pdf"));
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    }
    void TearDown() override {
        PrintDialogs::SetForTests(nullptr);
        gPrinterSetup.reset();
        GraphsTest::TearDown();
    }
    QTemporaryDir home;
    FakePrintDialogs::Answers answers;
};

// Rows of the page image holding a non-white pixel.
int InkedRows(const QImage& image, int x0, int x1) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            if (image.pixelColor(x, y) != Qt::white) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

TEST_F(GraphPrintTest, PageKeepsTheOnScreenSizeCentredInThePageBox) {
    PlotWndw* w = PlotWndw::Instance();
    ASSERT_NE(w, nullptr);
    gGraph.plotWidth = 300;
    gGraph.plotHeight = 200;
    const int64_t pw = gPrinterSetup->PrintableWidth();
    const int64_t ph = gPrinterSetup->PrintableHeight();
    QImage page(static_cast<int>(pw), static_cast<int>(ph), QImage::Format_RGB32);
    page.fill(Qt::black);
    {
        QPainter g(&page);
        ASSERT_TRUE(DrawDocumentPage(g, 4, 0, 0, pw, ph, 1, 1));
    }
    // The graph is 300 wide, centred in the inner page box: nothing of it left of the box
    // centre minus 150 within its rows, and the page white outside the frame.
    const int boxCentre = (gPageBox.left + gPageBox.right) / 2;
    const int graphLeft = boxCentre - 150;
    EXPECT_GT(InkedRows(page, graphLeft, graphLeft + 300), 150);
    EXPECT_EQ(page.pixelColor(5, static_cast<int>(ph) / 2), QColor(Qt::white));
    // For review: the page as the preview and the printer draw it.
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        EXPECT_TRUE(page.save(folder + QStringLiteral("/graph-page.png")));
    }
}

TEST_F(GraphPrintTest, GraphWindowPrintsItsPageToPDF) {
    PlotWndw* w = PlotWndw::Instance();
    w->show();
    w->Control<PlotCanvas>("Canvas1")->repaint();
    PrintDocument(w);
    ASSERT_TRUE(QFile::exists(answers.pdfFile));
    EXPECT_EQ(answers.lastPageCount, 1);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {answers.pdfFile, QStringLiteral("-")});
    if (!text.waitForFinished(30000) || text.exitCode() != 0) {
        FAIL() << "pdftotext did not run (poppler-utils, which scripts/install-deps.sh installs)";
    }
    const QString out = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("Single Courses Equivalent to IMR")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("Number of Fractions")));
}

} // namespace
