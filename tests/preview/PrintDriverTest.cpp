/*
 * Prints through PrintDocument with the dialog's answers set in advance, then reads back the PDF
 * at answers.pdfFile, so the finished file is what gets judged. The test documents log their
 * drawing requests in calls, which shows the page, count and size they were asked for, and
 * messages collects what the user would be told. A window that is no document itself is resolved
 * through gPreviewSource. Those logs, the file and the global settings outlast a single print, so
 * a test that prints repeatedly removes or clears what it is about to check. The later tests make
 * the write itself fail and look for leftovers.
 */
#include "PdfTools.h"
#include "PrintingFixture.h"

#include "app/HelpWndw.h"
#include "preview/PreviewCanvas.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDriver.h"
#include "support/FileSizeLimit.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextEdit>
#include <QWidget>

#include <sys/stat.h>

namespace {

// Gives one entry per PDF page, in page order. A page without a footer yields "?" instead of being
// skipped, so the list is as long as the file and a missing footer shows at its own place. The
// total is optional in the pattern: "page 2 of 5" is returned whole, and a bare "page 2" would be
// returned as that.
QStringList FooterPages(const QString& pdf) {
    QStringList footers;
    const int pages = PdfTools::PageCount(pdf);
    static const QRegularExpression footer(QStringLiteral("page (\\d+)( of (\\d+))?"));
    for (int page = 1; page <= pages; ++page) {
        const auto match = footer.match(PdfTools::PageText(pdf, page));
        footers << (match.hasMatch() ? match.captured(0) : QStringLiteral("?"));
    }
    return footers;
}

// Whether any pixel of the rectangle is dark.
bool Ink(const QImage& image, const QRect& area) {
    // QRect's right and bottom are the last pixels inside, hence the <=: a 1 by 1 rectangle tests
    // exactly one pixel. Pixels outside the image are skipped, so an area wholly off the page
    // counts as having no ink. Grey runs from 0 to 255, and a faint edge of 128 or more is not
    // dark.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.valid(x, y) && qGray(image.pixel(x, y)) < 128) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

using PrintDriverTest = PrintingTest;

// A document of 1500 dots of content: two letter pages (756 dots high each), three A5 pages
// (595 - 36 = 559 dots). The dialog turns the letter page into A5, or letter into landscape
// (612 - 36 = 576 dots: three pages): the pages printed are those the printer's page needs, each
// footed with their count.
TEST_F(PrintDriverTest, PagesAreLaidOutForThePaperTheDialogLeaves) {
    const struct {
        const char* name;
        std::optional<QPageSize> paper;
        std::optional<QPageLayout::Orientation> orientation;
        int pages;
        int64_t height;
    } cases[] = {{"letter", std::nullopt, std::nullopt, 2, 756},
                 {"A5", QPageSize(QPageSize::A5), std::nullopt, 3, 559},
                 {"landscape", std::nullopt, QPageLayout::Landscape, 3, 576}};
    for (AppWindow kind : {AppWindow::Plan, AppWindow::ESC}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (kind == AppWindow::Plan ? " plan" : " ESC"));
            // The letter page before each dialog, whatever paper this machine's locale prefers.
            gPrinterSetup = LetterSetup();
            TestDocument* document = kind == AppWindow::Plan ? Plan() : Esc();
            // The size check below counts the pages of this case alone, so calls logged by earlier
            // prints must go first.
            document->calls.clear();
            // The count is worked out when printing asks for it, from the setup in force at that
            // moment. A count taken before the dialog would still be that of the letter page: 2255
            // / 756 = 2, where A5 needs 2058 / 559 = 3 and landscape 2075 / 576 = 3. Adding height
            // - 1 rounds the division up, and a height of 0 gives one page instead of a division
            // by zero.
            document->countOnPaper = [] {
                const int64_t height = gPrinterSetup ? gPrinterSetup->PrintableHeight() : 0;
                return height > 0 ? static_cast<int32_t>((1500 + height - 1) / height) : 1;
            };
            answers.printPaper = c.paper;
            answers.printOrientation = c.orientation;
            PrintDocument(WindowRegistry::Existing(kind));
            EXPECT_EQ(PdfTools::PageCount(answers.pdfFile), c.pages);
            QStringList expected;
            for (int page = 1; page <= c.pages; ++page) {
                expected << QStringLiteral("page %1 of %2").arg(page).arg(c.pages);
            }
            EXPECT_EQ(FooterPages(answers.pdfFile), expected);
            ASSERT_EQ(document->calls.size(), static_cast<std::size_t>(c.pages));
            for (const TestDocument::Call& call : document->calls) {
                EXPECT_EQ(call.pages, c.pages);
                EXPECT_EQ(call.height, c.height);
            }
        }
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintDriverTest, PrintsThePlanToPdfWithThePageBoxFooterAndPatientLines) {
    Plan()->pageCount = 2;
    gPatient.name = "Ann Example";
    gPatient.ID = "4711";
    gPlannerName = "Kim";
    gPrefs.clinicName = "North Clinic";

    PrintDocument(WindowRegistry::Get(AppWindow::Plan));

    ASSERT_EQ(PdfTools::PageCount(answers.pdfFile), 2);
    const QSizeF paper = PdfTools::PageSizePoints(answers.pdfFile);
    EXPECT_NEAR(paper.width(), 612, 0.5);
    EXPECT_NEAR(paper.height(), 792, 0.5);
    EXPECT_EQ(answers.lastPageCount, 2);
    ASSERT_EQ(plan->calls.size(), 2u);
    // The document draws in coordinates of the printable area, so its origin is 0, 0 and its size
    // is the paper less 36 dots: 612 - 36 = 576 wide, 792 - 36 = 756 high. The 18 dots of offset
    // on the sheet are not its concern.
    for (const TestDocument::Call& call : plan->calls) {
        EXPECT_EQ(call.x, 0);
        EXPECT_EQ(call.y, 0);
        EXPECT_EQ(call.width, 576);
        EXPECT_EQ(call.height, 756);
        EXPECT_EQ(call.pages, 2);
    }

    // The second page is read, which shows that the footer and the patient lines are not confined
    // to the first.
    const QString text = PdfTools::PageText(answers.pdfFile, 2);
    EXPECT_TRUE(text.contains(QStringLiteral("Velquin Version 1.9.0, North Clinic,")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("page 2 of 2"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("calculation by: Kim"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Patient name: Ann Example, ID: 4711")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Billing code: _______________")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Doctor: _______________"))) << text.toStdString();

    // The inner page box drawn by the document lies at the printable area's origin (18, 18)
    // plus the margins: left 32, right 557, top 11, bottom 744 dots.
    const QImage page = PdfTools::RenderPage(answers.pdfFile, 1, 72);
    ASSERT_EQ(page.size(), QSize(612, 792));
    EXPECT_TRUE(Ink(page, QRect(50, 300, 1, 1)));
    EXPECT_FALSE(Ink(page, QRect(0, 0, 49, 792))) << "nothing left of the page box";
    EXPECT_TRUE(Ink(page, QRect(575, 300, 1, 1)));
    EXPECT_FALSE(Ink(page, QRect(577, 0, 35, 792))) << "nothing right of the page box";
    EXPECT_TRUE(Ink(page, QRect(300, 29, 1, 1)));
    EXPECT_FALSE(Ink(page, QRect(0, 0, 612, 28)));
    EXPECT_TRUE(Ink(page, QRect(300, 762, 1, 1)));
    EXPECT_FALSE(Ink(page, QRect(0, 764, 612, 28)));
    EXPECT_TRUE(Ink(page, QRect(52, 732, 28, 26))) << "the logo";
}

// A printed page names the patient: the file is the user's alone, like a plan file, whatever the
// umask, and also when it replaces a file that others could read.
TEST_F(PrintDriverTest, APrintedFileIsTheUsersAlone) {
    gPatient.name = "Ann Example";
    // Under this mask a file created in the ordinary way gets 0666 less 022, that is 0644, which
    // others can read. The 0600 expected below therefore has to come from the printing code. The
    // mask belongs to the whole process, so the old one is kept to be put back.
    const mode_t before = ::umask(022);
    for (bool replacing : {false, true}) {
        SCOPED_TRACE(replacing);
        QFile::remove(answers.pdfFile);
        if (replacing) {
            QFile old(answers.pdfFile);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            // Writing into an existing file keeps its mode, so a print that merely overwrote this
            // one would leave it at 0644. The mode is set outright so that the starting point does
            // not rest on the umask.
            ASSERT_EQ(::chmod(QFile::encodeName(answers.pdfFile).constData(), 0644), 0);
        }
        PrintDocument(WindowRegistry::Get(AppWindow::Plan));
        struct stat status {};
        ASSERT_EQ(::stat(QFile::encodeName(answers.pdfFile).constData(), &status), 0);
        // The mask drops the file type from st_mode but keeps the set-id and sticky bits, so none
        // of those may be set either.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
        EXPECT_TRUE(PdfTools::PageText(answers.pdfFile, 1).contains("Ann Example"));
    }
    ::umask(before);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintDriverTest, PrintsTheChosenRangeForEachCopyInTurn) {
    struct Case {
        bool allPages;
        int from, to, copies;
        QStringList footers;
    };
    // Copies come out collated: pages 2, 3, 2, 3 and not 2, 2, 3, 3. The footer's total stays that
    // of the document, 5, even when a range is printed. A range is clipped to the document, so 4
    // to 9999 ends at 5 and -3 to 1 starts at 1; with allPages set, the 0 to 0 range is ignored.
    const Case cases[] = {
        {false, 2, 3, 2, {"page 2 of 5", "page 3 of 5", "page 2 of 5", "page 3 of 5"}},
        {true,
         0,
         0,
         1,
         {"page 1 of 5", "page 2 of 5", "page 3 of 5", "page 4 of 5", "page 5 of 5"}},
        {false, 4, 9999, 1, {"page 4 of 5", "page 5 of 5"}},
        {false, -3, 1, 3, {"page 1 of 5", "page 1 of 5", "page 1 of 5"}},
    };
    Plan()->pageCount = 5;
    for (const Case& c : cases) {
        // Without this, a print that wrote nothing would be judged by the file of the case before.
        QFile::remove(answers.pdfFile);
        answers.allPages = c.allPages;
        answers.fromPage = c.from;
        answers.toPage = c.to;
        answers.copies = c.copies;
        PrintDocument(WindowRegistry::Get(AppWindow::Plan));
        EXPECT_EQ(FooterPages(answers.pdfFile), c.footers) << c.from << "-" << c.to;
        // The printing system was asked for one copy; the job carried the copies itself.
        EXPECT_EQ(gPrinterSetup->Printer().copyCount(), 1);
        // The range is resolved by the job as well: the printer stays at all pages although three
        // of the four cases asked for a range.
        EXPECT_EQ(gPrinterSetup->Printer().printRange(), QPrinter::AllPages);
    }
}

TEST_F(PrintDriverTest, EveryDocumentKindPrintsItsOwnPageCount) {
    answers.allPages = false;
    answers.fromPage = 2;
    answers.toPage = 3;
    Esc()->pageCount = 7; // the window's own count: a long list paginates like the plan report
    PrintDocument(WindowRegistry::Get(AppWindow::ESC));
    EXPECT_EQ(FooterPages(answers.pdfFile), (QStringList{"page 2 of 7", "page 3 of 7"}));
    // Pages outside the range are not drawn and discarded, they are not requested at all. The
    // first call carries the document's own page number, 2, not its place in the range.
    ASSERT_EQ(esc->calls.size(), 2u);
    EXPECT_EQ(esc->calls[0].page, 2);
    EXPECT_EQ(esc->calls[1].pages, 7);
    EXPECT_EQ(CountDocumentPages(1), 7);

    // A one-page document still clips the range to its page.
    QFile::remove(answers.pdfFile);
    esc->calls.clear();
    // The answers still ask for pages 2 to 3. Both ends come down to 1, so the single page is
    // printed instead of an empty job.
    Esc()->pageCount = 1;
    PrintDocument(WindowRegistry::Get(AppWindow::ESC));
    EXPECT_EQ(FooterPages(answers.pdfFile), QStringList{"page 1 of 1"});
    ASSERT_EQ(esc->calls.size(), 1u);
    EXPECT_EQ(esc->calls[0].page, 1);
}

TEST_F(PrintDriverTest, ThePreviewAndOtherWindowsPrintTheDocumentKindShown) {
    auto* preview = PreviewWndw::Instance();
    ASSERT_TRUE(preview);
    Plan()->pageCount = 3;
    // Source 5 is drawn by the plan window too, and takes its count of 3 from it, but with
    // compareCourses set in the request.
    gPreviewSource = 5;
    plan->calls.clear();
    PrintDocument(preview);
    EXPECT_EQ(FooterPages(answers.pdfFile),
              (QStringList{"page 1 of 3", "page 2 of 3", "page 3 of 3"}));
    ASSERT_EQ(plan->calls.size(), 3u);
    for (const auto& call : plan->calls) {
        EXPECT_TRUE(call.compareCourses);
    }

    gPreviewSource = 1;
    QFile::remove(answers.pdfFile);
    // Called for its effect: the window has to exist before the print, because printing does not
    // create the window of its document.
    Esc();
    QWidget stranger;
    PrintDocument(&stranger);
    EXPECT_EQ(FooterPages(answers.pdfFile), QStringList{"page 1 of 1"});
    ASSERT_EQ(esc->calls.size(), 1u);

    // An unknown kind prints as the plan report; no window at all prints one page of it.
    gPreviewSource = 42;
    EXPECT_EQ(CountPrintPages(preview), 3);
    EXPECT_EQ(CountPrintPages(nullptr), 1);
    QFile::remove(answers.pdfFile);
    plan->calls.clear();
    // The plan's pageCount is still 3, so "page 1 of 1" shows that the count of one for a null
    // window holds for the print itself, not just for CountPrintPages.
    PrintDocument(nullptr);
    EXPECT_EQ(FooterPages(answers.pdfFile), QStringList{"page 1 of 1"});
    ASSERT_EQ(plan->calls.size(), 1u);
    EXPECT_FALSE(plan->calls[0].compareCourses);
}

TEST_F(PrintDriverTest, CancelPrintsNothingAndSaysNothing) {
    answers.printAccepted = false;
    PrintDocument(WindowRegistry::Get(AppWindow::Plan));
    // One call shows that the dialog was reached, so the missing file and the silence come from
    // the cancel and not from a job that stopped earlier.
    EXPECT_EQ(answers.printCalls, 1);
    EXPECT_FALSE(QFile::exists(answers.pdfFile));
    EXPECT_TRUE(plan->calls.empty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintDriverTest, AMissingDocumentWindowIsReportedNotPrintedBlank) {
    gPreviewSource = 2; // no calendar window in this program yet
    EXPECT_FALSE(DocumentAvailable(2));
    PrintDocument(PreviewWndw::Instance());
    // Availability is settled before the dialog opens, so nobody chooses paper and pages for a job
    // that cannot run.
    EXPECT_EQ(answers.printCalls, 0);
    EXPECT_FALSE(QFile::exists(answers.pdfFile));
    ASSERT_EQ(messages.size(), 1u);
}

TEST_F(PrintDriverTest, PrintingNeverBuildsTheWindowOfItsDocument) {
    int built = 0;
    // This factory counts how often the ESC window is built. Asking for availability, counting,
    // drawing and printing must all leave the count at 0, so nothing before CreateDocumentWindow
    // may fetch the window through a call that builds it.
    WindowRegistry::SetFactory(AppWindow::ESC, [&built] {
        ++built;
        return new TestDocument;
    });
    gPreviewSource = 1;
    EXPECT_FALSE(DocumentAvailable(1));
    EXPECT_EQ(CountPrintPages(nullptr), 1);
    QImage image(576, 756, QImage::Format_RGB32);
    QPainter g(&image);
    // Page 1 of 1 is a valid request, so the refusal comes from the absent window and not from the
    // page number.
    EXPECT_FALSE(DrawDocumentPage(g, 1, 0, 0, 576, 756, 1, 1));
    QWidget stranger;
    PrintDocument(&stranger);
    EXPECT_EQ(built, 0) << "printing created the equivalent single course window";
    EXPECT_EQ(answers.printCalls, 0);
    ASSERT_EQ(messages.size(), 1u) << "not available, and said so";
    EXPECT_NE(messages[0].find("not open"), std::string::npos) << messages[0];

    // The preview choosing the document is what builds its window.
    EXPECT_NE(CreateDocumentWindow(1), nullptr);
    EXPECT_EQ(built, 1);
    EXPECT_TRUE(DocumentAvailable(1));
    EXPECT_FALSE(WindowRegistry::Existing(AppWindow::ESC)->isVisible());
}

TEST_F(PrintDriverTest, PagesOutOfRangeNeverReachTheDocument) {
    Plan()->pageCount = 2;
    QImage image(576, 756, QImage::Format_RGB32);
    QPainter g(&image);
    QWidget* w = WindowRegistry::Get(AppWindow::Plan);
    // The plan window exists here, so the page number alone causes the refusals. Pages count from
    // 1 and the last is included: with 2 pages, 0, 3 and -1 are turned away before the document is
    // called, while 2 is drawn.
    EXPECT_FALSE(DrawPrintPage(g, w, 0, 2));
    EXPECT_FALSE(DrawPrintPage(g, w, 3, 2));
    EXPECT_FALSE(DrawDocumentPage(g, 0, 0, 0, 576, 756, -1, 2));
    EXPECT_TRUE(plan->calls.empty());
    EXPECT_TRUE(DrawPrintPage(g, w, 2, 2));
    EXPECT_EQ(plan->calls.size(), 1u);
}

TEST_F(PrintDriverTest, TheReadMePrintsAllItsPagesInOneCallForEachCopy) {
    WindowRegistry::SetFactory(AppWindow::ReadMe, [] { return HelpWndw::Instance(); });
    auto* help = qobject_cast<HelpWndw*>(WindowRegistry::Get(AppWindow::ReadMe));
    ASSERT_TRUE(help);
    QString text;
    for (int line = 1; line <= 160; ++line) {
        text += QStringLiteral("Read-me line %1\n").arg(line);
    }
    help->Control<QTextEdit>("HelpField")->setPlainText(text);
    // The window counts as one page because a single drawing call lays out its whole text and
    // starts new sheets as it goes. How many sheets that takes shows only in the PDF.
    EXPECT_EQ(CountPrintPages(help), 1);
    PrintDocument(help);
    const int onePass = PdfTools::PageCount(answers.pdfFile);
    ASSERT_GE(onePass, 2) << "160 lines need more than one page";

    QFile::remove(answers.pdfFile);
    answers.copies = 2;
    PrintDocument(help);
    // The second copy begins on a new sheet. If one pass takes 3 pages, two copies take 6 and the
    // text starts again on page 4.
    EXPECT_EQ(PdfTools::PageCount(answers.pdfFile), 2 * onePass);
    EXPECT_TRUE(PdfTools::PageText(answers.pdfFile, onePass + 1).contains("Read-me line 1"));
}

TEST_F(PrintDriverTest, AFailingPageEndsTheJobWithAMessage) {
    Plan()->pageCount = 3;
    plan->failingPage = 2;
    PrintDocument(WindowRegistry::Get(AppWindow::Plan));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("page drawing failed"), std::string::npos);
    // The failing call is logged too, so two calls stand for pages 1 and 2, and page 3 was not
    // asked for.
    EXPECT_EQ(plan->calls.size(), 2u) << "no page after the failing one";
    EXPECT_EQ(gPrinterSetup->Printer().printRange(), QPrinter::AllPages);

    // The preview shows no page for it and keeps running.
    auto* preview = PreviewWndw::Instance();
    preview->Validate();
    preview->pageNum = 2;
    preview->show();
    // Cleared after show, so that the count covers just the two grabs. Each grab renders the
    // canvas, and one call for both means the failure is remembered between paints.
    plan->calls.clear();
    preview->Control<QWidget>("Canvas1")->grab();
    preview->Control<QWidget>("Canvas1")->grab();
    EXPECT_EQ(plan->calls.size(), 1u) << "a failing page is not drawn again on every paint";
}

namespace {

// A file that cannot be opened gives the same empty array as an empty file. The comparisons with
// earlier stay sound because earlier is first checked to be larger than 8192 bytes, so a lost file
// cannot pass for an unchanged one.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden and system entries are listed as well, so a temporary file with a leading dot would be
// noticed. Sorting by name gives a fixed order to compare with; subfolders are not listed.
QStringList FolderEntries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// A print to a file on a disk with 8 KB free, too little for the PDF: no file is left under the
// name chosen, a file of that name stays as it was, nothing of the job stays beside it, and the
// message says that the pages could not be saved and where. With room again, the same print is
// a whole file.
TEST_F(PrintDriverTest, APrintThatDoesNotFitTheDiskLeavesNoFileAndSaysWhere) {
    const QString mountPoint = home.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    SmallDisk disk(mountPoint, 128);
    if (!disk.Ready()) {
        GTEST_SKIP() << "SKIPPED LOUDLY: no small disk could be mounted in a namespace here ("
                     << disk.Problem()
                     << "); the print is tested on writes refused by the file-size limit only.";
    }
    const QString folder = disk.Folder();
    Plan()->pageCount = 3;
    gPatient.name = "Ann Example";
    answers.pdfFile = folder + QStringLiteral("/earlier.pdf");
    PrintDocument(WindowRegistry::Get(AppWindow::Plan));
    ASSERT_TRUE(messages.empty()) << messages.front();
    const QByteArray earlier = FileBytes(answers.pdfFile);
    // A smaller PDF would fit into the space left and the cases below would not meet a full disk.
    // The bytes kept here also serve as the reference for the file that must survive.
    ASSERT_GT(earlier.size(), 8192) << "the print must not fit into what is left free";
    ASSERT_EQ(PdfTools::PageCount(answers.pdfFile), 3);

    // The space is taken up by a file named filler in the same folder, which is why it appears in
    // the listing below and is removed before the last print.
    ASSERT_TRUE(disk.FillLeaving(8192)) << disk.Free();
    const struct {
        const char* name;
        bool exists;
    } cases[] = {{"full.pdf", false}, {"earlier.pdf", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answers.pdfFile = folder + QLatin1Char('/') + QLatin1String(c.name);
        PrintDocument(WindowRegistry::Get(AppWindow::Plan));
        ASSERT_EQ(messages.size(), 1u);
        const std::string& told = messages[0];
        EXPECT_NE(told.find("could not be saved as \"" + answers.pdfFile.toStdString() + "\""),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find("the disk is full"), std::string::npos) << told;
        if (c.exists) {
            EXPECT_NE(told.find("The file of that name is unchanged."), std::string::npos) << told;
            // The whole content is compared, since a file emptied or partly overwritten before the
            // write failed would still exist under its name.
            EXPECT_EQ(FileBytes(answers.pdfFile), earlier);
        } else {
            EXPECT_NE(told.find("No file was saved under that name."), std::string::npos) << told;
            EXPECT_FALSE(QFileInfo::exists(answers.pdfFile));
        }
        // The same two names are expected in both cases: full.pdf must not appear, and earlier.pdf
        // was there from the start.
        EXPECT_EQ(FolderEntries(folder), QStringList({"earlier.pdf", "filler"}));
        // Free space is checked besides the names, because a deleted file that is still held open
        // no longer shows in the folder but keeps its blocks.
        EXPECT_GE(disk.Free(), 8192u);
    }

    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/filler")));
    messages.clear();
    answers.pdfFile = folder + QStringLiteral("/full.pdf");
    PrintDocument(WindowRegistry::Get(AppWindow::Plan));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(PdfTools::PageCount(answers.pdfFile), 3);
}

// The same print where the disk refuses the write part way, without a disk of its own: in a
// process whose files may not grow past 8 KB, as a disk that fills while the PDF is written.
// Again no file is left under the name chosen, a file of that name stays as it was, nothing of
// the job stays beside it, and the message says where; without the limit the print is whole.
TEST_F(PrintDriverTest, APrintRefusedPartWayLeavesNoFileAndSaysWhere) {
    const QString folder = home.filePath(QStringLiteral("limited"));
    ASSERT_TRUE(QDir().mkpath(folder));
    Plan()->pageCount = 3;
    gPatient.name = "Ann Example";
    answers.pdfFile = folder + QStringLiteral("/earlier.pdf");
    PrintDocument(WindowRegistry::Get(AppWindow::Plan));
    ASSERT_TRUE(messages.empty()) << messages.front();
    const QByteArray earlier = FileBytes(answers.pdfFile);
    ASSERT_GT(earlier.size(), 8192) << "the print must not fit under the limit";
    ASSERT_EQ(PdfTools::PageCount(answers.pdfFile), 3);

    const struct {
        const char* name;
        bool exists;
    } cases[] = {{"full.pdf", false}, {"earlier.pdf", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString chosen = folder + QLatin1Char('/') + QLatin1String(c.name);
        // The limit applies to a whole process, so the print runs in a child and the test's own
        // process stays unrestricted. A failed expectation inside the child would not count in the
        // parent, so the body collects its findings as text and hands them back; an empty string
        // means that nothing was wrong.
        const std::string problems = file_size_limit::InChildWithFileSizeLimit(8192, [&] {
            std::string wrong;
            messages.clear();
            answers.pdfFile = chosen;
            PrintDocument(WindowRegistry::Get(AppWindow::Plan));
            if (messages.size() != 1) {
                wrong += std::to_string(messages.size()) + " messages\n";
            } else {
                const std::string& told = messages[0];
                const std::string where = "could not be saved as \"" + chosen.toStdString() + "\"";
                const char* kept = c.exists ? "The file of that name is unchanged."
                                            : "No file was saved under that name.";
                for (const std::string& words : {where, std::string(kept)}) {
                    if (told.find(words) == std::string::npos) {
                        wrong += "the message does not say " + words + ": " + told + "\n";
                    }
                }
            }
            // The comparison binds tighter than the conditional. For an existing name the fault is
            // content that differs from the earlier file, for a new name it is that a file exists
            // at all.
            if (c.exists ? FileBytes(chosen) != earlier : QFileInfo::exists(chosen)) {
                wrong += "a file is left under the name chosen\n";
            }
            if (FolderEntries(folder) != QStringList({"earlier.pdf"})) {
                wrong +=
                    "the folder holds " + FolderEntries(folder).join(", ").toStdString() + "\n";
            }
            return wrong;
        });
        EXPECT_EQ(problems, "");
    }

    messages.clear();
    answers.pdfFile = folder + QStringLiteral("/full.pdf");
    PrintDocument(WindowRegistry::Get(AppWindow::Plan));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(PdfTools::PageCount(answers.pdfFile), 3);
}

// A printed file is whole only when every byte the PDF writer wrote is there: a file cut off
// anywhere, or missing a block in its middle (a write the disk refused, then room again), is
// not.
TEST_F(PrintDriverTest, APdfFileIsWholeOnlyWithEveryByteWritten) {
    Plan()->pageCount = 2;
    PrintDocument(WindowRegistry::Get(AppWindow::Plan));
    ASSERT_TRUE(messages.empty());
    const QByteArray whole = FileBytes(answers.pdfFile);
    // The size makes the cuts below real ones: the first 8,192 bytes are then less than the file,
    // and a block of 4,096 starting at a third ends before the end (for 10,001 bytes, 3,333 +
    // 4,096 = 7,429).
    ASSERT_GT(whole.size(), 10000);
    const std::string bytes = whole.toStdString();
    // The intact file has to pass first, or a check that refused everything would satisfy all the
    // cases below.
    EXPECT_TRUE(IsWholePdf(bytes));
    // The line breaks in the pattern keep it from matching the end of "startxref". Adding 1 steps
    // over the leading break to the x itself, and turns the -1 of a failed search into 0, which
    // the assertion rejects.
    const qsizetype xref = whole.lastIndexOf("\nxref\n") + 1;
    ASSERT_GT(xref, 0);
    // Several of these keep a proper beginning and end, so looking for the end marker is not
    // enough. A byte lost in the middle moves what follows, and the offsets in the cross-reference
    // table no longer fit. The last case removes the 40 bytes just before that table, so startxref
    // points 40 bytes too far. In the %%EOF case, rfind plus 4 keeps "%%EO".
    const struct {
        const char* what;
        std::string bytes;
    } broken[] = {
        {"empty", ""},
        {"the first 8,192 bytes", bytes.substr(0, 8192)},
        {"all but the last byte of %%EOF", bytes.substr(0, bytes.rfind("%%EOF") + 4)},
        {"cut in the cross-reference table", bytes.substr(0, static_cast<std::size_t>(xref) + 60)},
        {"cut before the trailer",
         bytes.substr(0, bytes.rfind("trailer")) + bytes.substr(bytes.rfind("startxref"))},
        {"one byte lost in the middle",
         bytes.substr(0, bytes.size() / 2) + bytes.substr(bytes.size() / 2 + 1)},
        {"a block of 4,096 lost at a third",
         bytes.substr(0, bytes.size() / 3) + bytes.substr(bytes.size() / 3 + 4096)},
        {"the end of the last object lost",
         bytes.substr(0, static_cast<std::size_t>(xref) - 40) +
             bytes.substr(static_cast<std::size_t>(xref))},
    };
    for (const auto& b : broken) {
        EXPECT_FALSE(IsWholePdf(b.bytes)) << b.what;
    }
}
