// The printed patient list: its page count on paper and in the preview, the heading on every
// page and nothing drawn over the footer; and pictures of the window and a page for review.

#include "DatabaseWindowFixture.h"
#include "GuiInput.h"

#include "database/PatientListPage.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDialogs.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>

#include <chrono>

namespace {

std::shared_ptr<PrinterSetup> LetterSetup() {
    auto setup = std::make_shared<PrinterSetup>();
    QPrinter& printer = setup->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    return setup;
}

// Pages of a PDF as Qt writes it: one page object each.
int PdfPages(const QString& file) {
    QFile pdf(file);
    if (!pdf.open(QIODevice::ReadOnly)) {
        return 0;
    }
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return static_cast<int>(QString::fromLatin1(pdf.readAll()).count(page));
}

QImage RenderPage(const PatientListModel& model, int page, int pages) {
    QImage image(576, 756, QImage::Format_RGB32);
    image.setDotsPerMeterX(2835); // 72 dots per inch
    image.setDotsPerMeterY(2835);
    image.fill(Qt::white);
    QPainter g(&image);
    DrawPatientListPage(g, model, 0, 0, 576, 756, page, pages);
    return image;
}

QImage RenderPage(PatientDatabaseWndw* window, int page, int pages) {
    return RenderPage(window->ListModel(), page, pages);
}

bool Ink(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 160) {
                return true;
            }
        }
    }
    return false;
}

class PatientListPrintoutTest : public DatabaseWindowTest {
protected:
    void SetUp() override {
        DatabaseWindowTest::SetUp();
        SetPrinterSetupFactory(&LetterSetup);
        gPrinterSetup = LetterSetup();
        gVersionText = "Version 1.9.0";
        answers.pdfFile = home.filePath(QStringLiteral("list.pdf"));
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers));
    }

    void TearDown() override {
        PrintDialogs::SetForTests(nullptr);
        gPrinterSetup.reset();
        DatabaseWindowTest::TearDown();
    }

    void StoreMany(int count) {
        ASSERT_TRUE(database->MySQLExecute("begin transaction"));
        for (int i = 0; i < count; ++i) {
            Store(QStringLiteral("Patient %1").arg(i, 3, 10, QLatin1Char('0')),
                  {{"Lung", "2024-02-27"}, {"Boost", "2024-03-20", true}});
        }
        ASSERT_TRUE(database->MySQLCommit());
    }

    // Prints the window's list from the letter page setup, the print dialog leaving paper in
    // orientation, into answers.pdfFile.
    void PrintOn(PatientDatabaseWndw* window, const QPageSize& paper,
                 QPageLayout::Orientation orientation) {
        gPrinterSetup = LetterSetup();
        answers.printPaper = paper;
        answers.printOrientation = orientation;
        QFile::remove(answers.pdfFile);
        PrintDocument(window);
    }

    FakePrintDialogs::Answers answers;
};

TEST_F(PatientListPrintoutTest, LongListsPaginateWithTheHeadingOnEveryPage) {
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    ASSERT_EQ(window->CountPages(), 1);
    const QImage empty = RenderPage(window, 1, 1);
    // An empty list prints the top rule and the heading row.
    EXPECT_TRUE(Ink(empty, QRect(40, 10, 500, 20)));

    PatientListModel noRows;
    int previous = 1;
    for (int rows : {30, 300}) {
        database->MySQLExecute("DELETE FROM Patients");
        StoreMany(rows);
        window->Control<QPushButton>("ListBtn")->click();
        ASSERT_EQ(window->ListModel().RowCount(), rows);
        const int pages = window->CountPages();
        EXPECT_GE(pages, previous) << rows;
        previous = pages;

        QFile::remove(answers.pdfFile);
        PrintDocument(window);
        EXPECT_EQ(answers.lastPageCount, pages);
        EXPECT_EQ(PdfPages(answers.pdfFile), pages) << rows;
        gPreviewSource = 3;
        EXPECT_EQ(CountDocumentPages(3), pages);

        // The heading opens every page and no row reaches the footer.
        for (int page = 1; page <= pages; ++page) {
            const QImage image = RenderPage(window, page, pages);
            const QImage frame = RenderPage(noRows, page, pages); // the frame alone
            EXPECT_TRUE(Ink(image, QRect(40, 10, 500, 20))) << "heading, page " << page;
            int footerTop = 100;
            while (footerTop < 756 && !Ink(frame, QRect(0, footerTop, 576, 1))) {
                ++footerTop;
            }
            ASSERT_LT(footerTop, 756);
            // The table's column rules would cross the gap above the footer had a row run into
            // it; the footer itself names the time of printing, so only the gap is compared.
            EXPECT_FALSE(Ink(image, QRect(0, footerTop - 3, 576, 3)))
                << "rows over the footer, page " << page;
        }
    }
    EXPECT_GT(previous, 1) << "300 rows fit on one page";
}

// The size of a PDF's first page in points, width by height, as pdfinfo reads it.
QSizeF PdfPageSize(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    static const QRegularExpression size(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch match =
        size.match(QString::fromUtf8(process.readAllStandardOutput()));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

// The text of a PDF in the order it was drawn, pages separated by form feeds.
QString PdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The print dialog turns the letter page into A5 (and into a landscape letter page): the list is
// laid out for the page the dialog leaves, so every one of 120 patients is printed once and
// every page is footed with its number of the pages printed.
TEST_F(PatientListPrintoutTest, ThePaperChosenInThePrintDialogLaysTheListOut) {
    StoreMany(120);
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Control<QPushButton>("ListBtn")->click();
    ASSERT_EQ(window->ListModel().RowCount(), 120);
    struct Case {
        QPageSize paper;
        QPageLayout::Orientation orientation;
    };
    for (const Case& c : {Case{QPageSize(QPageSize::A5), QPageLayout::Portrait},
                          Case{QPageSize(QPageSize::Letter), QPageLayout::Landscape}}) {
        SCOPED_TRACE(c.paper.name().toStdString());
        PrintOn(window, c.paper, c.orientation);
        const QString text = PdfText(answers.pdfFile);
        ASSERT_FALSE(text.isEmpty());
        const int printed = PdfPages(answers.pdfFile);
        // The pages are the dialog's paper: A5 is 419.5 x 595.3 points, letter landscape 792 x 612.
        const QSizeF points = c.paper.size(QPageSize::Point);
        const QSizeF expected =
            c.orientation == QPageLayout::Landscape ? points.transposed() : points;
        const QSizeF size = PdfPageSize(answers.pdfFile);
        EXPECT_NEAR(size.width(), expected.width(), 1.0);
        EXPECT_NEAR(size.height(), expected.height(), 1.0);
        EXPECT_GE(printed, 1);
        EXPECT_EQ(text.count(QLatin1Char('\f')), printed);
        // A narrow page wraps a name within its cell ("Pati" "ent" "007"): read without spaces.
        QString joined = text;
        joined.remove(QRegularExpression(QStringLiteral("\\s")));
        for (int i = 0; i < 120; ++i) {
            const QString name = QStringLiteral("Patient%1").arg(i, 3, 10, QLatin1Char('0'));
            EXPECT_EQ(joined.count(name), 1) << name.toStdString();
        }
        const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), printed);
        for (int page = 1; page <= printed; ++page) {
            EXPECT_TRUE(
                pages[page - 1].contains(QStringLiteral("page %1 of %2").arg(page).arg(printed)))
                << "page " << page << " of " << printed;
        }
    }
}

// However narrow the paper, no word of the list is broken across lines: the columns take the
// room their longest words need and the type shrinks until they fit, so pdftotext reads each
// name, heading and date as whole words. Each page is written to VELQUIN_SCREENSHOT_DIR when set.
TEST_F(PatientListPrintoutTest, NoWordIsBrokenOnAnyPaper) {
    StoreMany(120);
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->Control<QPushButton>("ListBtn")->click();
    ASSERT_EQ(window->ListModel().RowCount(), 120);
    // The first course's cell: its date in the locale's short form, then its title.
    const QStringList dateWords =
        QLocale()
            .toString(QDate(2024, 2, 27), QLocale::ShortFormat)
            .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    struct Case {
        QPageSize paper;
        QPageLayout::Orientation orientation;
        const char* name;
    };
    for (const Case& c :
         {Case{QPageSize(QPageSize::A4), QPageLayout::Portrait, "a4"},
          Case{QPageSize(QPageSize::A5), QPageLayout::Portrait, "a5"},
          Case{QPageSize(QPageSize::A5), QPageLayout::Landscape, "a5-landscape"},
          Case{QPageSize(QPageSize::Letter), QPageLayout::Landscape, "letter-landscape"}}) {
        SCOPED_TRACE(c.name);
        PrintOn(window, c.paper, c.orientation);
        const int printed = PdfPages(answers.pdfFile);
        ASSERT_GT(printed, 0);
        const QStringList words =
            PdfText(answers.pdfFile)
                .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        // Every patient's name and each page's heading.
        EXPECT_EQ(words.count(QStringLiteral("Patient")), 120 + printed);
        EXPECT_EQ(words.count(QStringLiteral("Resident")), printed);
        EXPECT_EQ(words.count(QStringLiteral("Planner")), printed);
        EXPECT_EQ(words.count(QStringLiteral("Start")), 8 * printed);
        EXPECT_EQ(words.count(QStringLiteral("Lung")), 120);
        for (const QString& word : dateWords) {
            EXPECT_GE(words.count(word), 120) << word.toStdString();
        }
        if (!folder.isEmpty()) {
            const QRectF paper = c.paper.rect(QPageSize::Point);
            const QSizeF size = c.orientation == QPageLayout::Landscape
                                    ? QSizeF(paper.height(), paper.width())
                                    : paper.size();
            QImage image(size.toSize(), QImage::Format_RGB32);
            image.setDotsPerMeterX(2835);
            image.setDotsPerMeterY(2835);
            QPainter g(&image);
            DrawPatientListPage(g, window->ListModel(), 0, 0, image.width(), image.height(), 1,
                                printed);
            g.end();
            image.save(folder + QStringLiteral("/patient-list-%1.png").arg(c.name));
        }
    }
}

// --- A long print: its progress, Cancel, and the file it writes --------------------------------

class LongPrintTest : public PatientListPrintoutTest {
protected:
    void SetUp() override {
        PatientListPrintoutTest::SetUp();
        // Every job shows its progress from its first page.
        SetPrintProgressDelay(std::chrono::milliseconds(0));
    }
    void TearDown() override {
        SetPrintProgressDelay(std::chrono::milliseconds(1000));
        SetPrintClock({});
        PatientListPrintoutTest::TearDown();
    }

    static QProgressDialog* ShownProgress() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* progress = qobject_cast<QProgressDialog*>(window);
                progress && progress->isVisible()) {
                return progress;
            }
        }
        return nullptr;
    }

    // The files beside the PDF that a job may have left: anything named after it but itself.
    QStringList LeftBeside() const {
        QStringList left = QDir(home.path()).entryList(QDir::Files | QDir::Hidden);
        left.removeIf([](const QString& name) {
            return !name.contains(QStringLiteral("list.pdf")) || name == QStringLiteral("list.pdf");
        });
        return left;
    }

    PatientDatabaseWndw* ListOf(int rows) {
        StoreMany(rows);
        PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
        window->Control<QPushButton>("ListBtn")->click();
        EXPECT_EQ(window->ListModel().RowCount(), rows);
        return window;
    }
};

TEST_F(LongPrintTest, CancelPrintsNothingAndLeavesTheFileAsItWas) {
    PatientDatabaseWndw* window = ListOf(300);
    const int pages = window->CountPages();
    ASSERT_GT(pages, 3);
    for (const bool earlierFile : {false, true}) {
        SCOPED_TRACE(earlierFile ? "over an earlier file" : "a new file");
        QFile::remove(answers.pdfFile);
        if (earlierFile) {
            QFile file(answers.pdfFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the list printed yesterday");
        }
        QString label;
        int pagesPrinted = -1;
        // The progress is up after the first page; Cancel is pressed on it as a user would.
        QTimer::singleShot(0, [&] {
            QProgressDialog* progress = ShownProgress();
            ASSERT_NE(progress, nullptr);
            label = progress->labelText();
            pagesPrinted = progress->value();
            if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
                !folder.isEmpty()) {
                progress->grab().save(folder + "/print-progress.png");
            }
            QPushButton* cancel = progress->findChild<QPushButton*>();
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), "&Cancel");
            gui::Click(cancel);
        });
        PrintDocument(window);
        EXPECT_EQ(label, QStringLiteral("Printing page 2 of %1\u2026").arg(pages));
        EXPECT_EQ(pagesPrinted, 1);
        EXPECT_EQ(ShownProgress(), nullptr);
        EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages.front());
        EXPECT_TRUE(LeftBeside().isEmpty()) << LeftBeside().join(' ').toStdString();
        if (earlierFile) {
            QFile file(answers.pdfFile);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            EXPECT_EQ(file.readAll(), "the list printed yesterday");
        } else {
            EXPECT_FALSE(QFile::exists(answers.pdfFile));
        }
    }
}

TEST_F(LongPrintTest, AFinishedPrintTakesTheFileNameWhenComplete) {
    PatientDatabaseWndw* window = ListOf(300);
    const int pages = window->CountPages();
    {
        QFile file(answers.pdfFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the list printed yesterday");
    }
    // While the job runs, the events go on: this timer sees the progress and the file chosen
    // still as it was.
    QStringList labels;
    QByteArray chosenFileMeanwhile;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QProgressDialog* progress = ShownProgress()) {
            labels << progress->labelText();
        }
        QFile file(answers.pdfFile);
        if (chosenFileMeanwhile.isEmpty() && file.open(QIODevice::ReadOnly)) {
            chosenFileMeanwhile = file.readAll();
        }
    });
    watch.start(0);
    PrintDocument(window);
    watch.stop();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), QStringLiteral("Printing page 2 of %1\u2026").arg(pages));
    EXPECT_EQ(chosenFileMeanwhile, "the list printed yesterday");
    EXPECT_EQ(ShownProgress(), nullptr);
    EXPECT_EQ(PdfPages(answers.pdfFile), pages);
    EXPECT_TRUE(LeftBeside().isEmpty()) << LeftBeside().join(' ').toStdString();
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages.front());
}

// Whether a job shows its progress is decided by its projected length, not by how fast this
// machine prints. The usual delay, a second; a clock that steps by the same time s at each
// reading (the print dialog's answer, then each page), so that page k ends k s after the answer
// and every page takes s. After page 1 a job of n pages is projected at n s, and after page k at
// k s + s (n - k) = n s as well: with s just over a second / n the progress is up from page 2
// on, with s just under it never.
TEST_F(LongPrintTest, TheProjectedLengthDecidesThatAPrintShowsItsProgress) {
    SetPrintProgressDelay(std::chrono::milliseconds(1000));
    PatientDatabaseWndw* window = ListOf(300);
    const int pages = window->CountPages();
    ASSERT_GE(pages, 6);
    for (const bool over : {true, false}) {
        SCOPED_TRACE(over ? "projected over a second" : "projected under a second");
        const int64_t step = 1000 / pages + (over ? 1 : -1);
        int64_t now = 0;
        SetPrintClock([&now, step] { return now += step; });
        QStringList labels;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QProgressDialog* progress = ShownProgress();
                progress && (labels.isEmpty() || labels.back() != progress->labelText())) {
                labels << progress->labelText();
            }
        });
        watch.start(0);
        PrintDocument(window);
        watch.stop();
        SetPrintClock({});
        if (over) {
            ASSERT_FALSE(labels.isEmpty()) << "no progress shown";
            EXPECT_EQ(labels.front(), QStringLiteral("Printing page 2 of %1\u2026").arg(pages));
        } else {
            EXPECT_TRUE(labels.isEmpty()) << labels.join(QStringLiteral(", ")).toStdString();
        }
        EXPECT_EQ(PdfPages(answers.pdfFile), pages);
    }
    EXPECT_TRUE(messages.empty()) << (messages.empty() ? std::string() : messages.front());
}

// The list is laid out once and kept while it is unchanged: rows stored and listed again are
// printed, on the pages they need.
TEST_F(LongPrintTest, AListReadAgainIsLaidOutAgain) {
    PatientDatabaseWndw* window = ListOf(30);
    const int fewer = window->CountPages();
    PrintDocument(window);
    EXPECT_EQ(PdfPages(answers.pdfFile), fewer);
    ASSERT_TRUE(database->MySQLExecute("begin transaction"));
    for (int i = 0; i < 270; ++i) {
        Store(QStringLiteral("Later %1").arg(i, 3, 10, QLatin1Char('0')),
              {{"Brain", "2024-03-20"}});
    }
    ASSERT_TRUE(database->MySQLCommit());
    window->Control<QPushButton>("ListBtn")->click();
    ASSERT_EQ(window->ListModel().RowCount(), 300);
    const int more = window->CountPages();
    EXPECT_GT(more, fewer);
    PrintDocument(window);
    EXPECT_EQ(PdfPages(answers.pdfFile), more);
    QString joined = PdfText(answers.pdfFile);
    joined.remove(QRegularExpression(QStringLiteral("\\s")));
    EXPECT_EQ(joined.count(QStringLiteral("Later269")), 1);
}

TEST_F(PatientListPrintoutTest, PreviewButtonShowsTheListOnce) {
    StoreMany(3);
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    gPreviewSource = 0;
    gui::Click(window->Control<QToolButton>("PreviewBtn"));
    PreviewWndw* preview = PreviewWndw::Instance();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->isVisible());
    EXPECT_EQ(gPreviewSource, 3);
}

// Writes the window and the first printed page into VELQUIN_SCREENSHOT_DIR when it is set.
TEST_F(PatientListPrintoutTest, Screenshot) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    Store("Adams", {{"Prostate", "2024-02-26"}, {"Boost", "2024-03-25", true}}, "Ames");
    Store("Brown", {{"Lung", "2024-02-27", true}}, "Baker");
    Store("Chen", {{"Breast", "2024-02-29"}, {"Boost", "2024-03-04"}}, "Ames", false);
    Store("O'Hara", {{"Brain", "2024-03-01"}}, "Ames");
    Store("Diaz", {{"Rectum", "2024-03-07"}}, "Baker");
    PatientDatabaseWndw* window = PatientDatabaseWndw::Instance();
    window->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->grab().save(folder + "/patient-database-window.png"));
    RenderPage(window, 1, 1).save(folder + "/patient-list-page.png");
}

} // namespace
