// The plan window is the live document of kind 0: the print driver and the preview reach the
// plan report through it.
#include "PlanWindowFixture.h"

#include "preview/FakePrintDialogs.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDialogs.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"
#include "preview/PrintingServices.h"
#include "state/WindowCodes.h"

#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QToolButton>

#include <memory>

namespace {

// Accepts the page setup as it is and prints nothing, so no dialog waits for a user.
class AcceptingPrintDialogs : public PrintDialogs {
public:
    bool RunPageSetup(QPrinter&) override { return true; }
    bool RunPrint(QPrinter&, int, QWidget*) override { return false; }
};

int CountInkedPixels(const QImage& image) {
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++inked;
            }
        }
    }
    return inked;
}

QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

// The print dialog turns the letter page into A5: the eight-course report is laid out for A5
// and footed with the count of A5 pages.
TEST_F(PlanWindowTest, ThePaperChosenInThePrintDialogLaysTheReportOut) {
    InstallPrinting();
    auto setup = std::make_shared<PrinterSetup>();
    setup->Printer().setOutputFormat(QPrinter::PdfFormat);
    setup->Printer().setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                               QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    gPrinterSetup = setup;
    for (int i = 0; i < 8; ++i) {
        RegimenClass& course = gPlan.courses[static_cast<size_t>(i)];
        course.include = true;
        course.name = "Course title " + std::to_string(i + 1);
    }
    window_->HandleTRChanged();
    const int letterPages = CountDocumentPages(0);
    ASSERT_EQ(letterPages, 2);

    FakePrintDialogs::Answers answers;
    answers.pdfFile = home_->filePath(QStringLiteral("a5.pdf"));
    answers.printPaper = QPageSize(QPageSize::A5);
    PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    PrintDocument(window_);
    PrintDialogs::SetForTests(nullptr);

    const int a5Pages = CountDocumentPages(0);
    EXPECT_GT(a5Pages, letterPages);
    const QString text = PdfText(answers.pdfFile);
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(text.count(QLatin1Char('\f')), a5Pages);
    EXPECT_TRUE(text.contains(QStringLiteral("page %1 of %1").arg(a5Pages))) << text.toStdString();
    gPrinterSetup.reset();
}

TEST_F(PlanWindowTest, PrintDriverReachesThePlanReportThroughThePlanWindow) {
    InstallPrinting();
    ASSERT_TRUE(DocumentAvailable(0));

    // Four included courses fit one page, a fifth starts a second.
    for (int i = 0; i < 8; ++i) {
        gPlan.courses[static_cast<size_t>(i)].include = i < 4;
    }
    EXPECT_EQ(CountDocumentPages(0), 1);
    gPlan.courses[4].include = true;
    EXPECT_EQ(CountDocumentPages(0), 2);

    QImage page(612, 792, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter g(&page);
        ASSERT_TRUE(DrawDocumentPage(g, 0, 0, 0, page.width(), page.height(), 1, 2));
    }
    EXPECT_GT(CountInkedPixels(page), 1000) << "the report drew its first page";
}

TEST_F(PlanWindowTest, PreviewButtonShowsThePlanReport) {
    PrintDialogs::SetForTests(std::make_unique<AcceptingPrintDialogs>());
    InstallPrinting();
    auto* button = Find<QToolButton>("PreviewBtn");
    ASSERT_NE(button, nullptr);

    gPreviewSource = 4;
    button->click();
    PreviewWndw* preview = PreviewWndw::Instance();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(gPreviewSource, 0) << "the preview switched to the plan report";

    // Pressed again it only brings the preview forward.
    button->click();
    EXPECT_EQ(gPreviewSource, 0);
    EXPECT_TRUE(preview->isVisible());
    preview->close();
    PrintDialogs::SetForTests(nullptr);
}

TEST_F(PlanWindowTest, PreviewButtonBringsBackAMinimizedPreview) {
    PrintDialogs::SetForTests(std::make_unique<AcceptingPrintDialogs>());
    InstallPrinting();
    auto* button = Find<QToolButton>("PreviewBtn");
    ASSERT_NE(button, nullptr);
    button->click();
    PreviewWndw* preview = PreviewWndw::Instance();
    ASSERT_NE(preview, nullptr);
    preview->showMinimized();
    ASSERT_TRUE(preview->isMinimized());

    // As every other window's Preview button does: the preview comes back, not only raised.
    button->click();
    EXPECT_FALSE(preview->isMinimized());
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(gPreviewSource, kDocumentPlanReport);
    preview->close();
    PrintDialogs::SetForTests(nullptr);
}

TEST_F(PlanWindowTest, CalendarButtonClearsTheCalendarChange) {
    gPlan.calendarChanged = true;
    auto* button = Find<QToolButton>("CalendarBtn");
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_FALSE(gPlan.calendarChanged);
}
