/*
 * Drives the preview window through its named controls and compares what it shows with the
 * document, the printer setup and a really printed PDF. A test typically sets a page count on a
 * test document, lets Validate read it, picks a menu row with Choose and then grabs the canvas to
 * force a paint. The test documents record each drawing call, which shows what was drawn and when
 * a repaint reused the rendered page. gPreviewSource, gLandscape, gPrinterSetup and the window
 * registry are shared by the window and the tests, so a value set directly takes effect only after
 * the call that reads it again.
 */
#include "FocusChain.h"
#include "GuiInput.h"
#include "PdfTools.h"
#include "PrintingFixture.h"

#include "kit/ShellServices.h"
#include "preview/PreviewCanvas.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDriver.h"
#include "preview/PrintingServices.h"
#include "settings/WindowsStateClass.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSet>

#include <functional>
#include <vector>

namespace {

QStringList Rows(const QComboBox* menu) {
    QStringList rows;
    for (int i = 0; i < menu->count(); ++i) {
        rows << menu->itemText(i);
    }
    return rows;
}

// The user's choice of a popup row: the selection and its activation, as a click gives them.
void Choose(QComboBox* menu, int row) {
    // Setting the index alone doesn't emit activated, which Qt keeps for user actions, so the
    // signal is sent by hand. The index goes first so that a handler reading the current row finds
    // the new one.
    menu->setCurrentIndex(row);
    emit menu->activated(row);
}

// Dark pixels of either image that have no dark pixel of the other within one pixel, and all
// dark pixels of both.
struct Overlap {
    long unmatched = 0;
    long dark = 0;
};

// Counts in both directions, so ink missing from one image and ink added to it both show up.
// Shifts of one pixel are forgiven, as two renderers rarely place smoothed edges alike: two single
// dots one pixel apart give dark 2 and unmatched 0, while three pixels apart they give dark 2 and
// unmatched 2.
Overlap CompareInk(const QImage& a, const QImage& b) {
    auto dark = [](const QImage& image, int x, int y) {
        // Positions outside the image count as white, so the neighbour search may step over the
        // edge and the two images may differ in size.
        return image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
    };
    auto near = [&](const QImage& image, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (dark(image, x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    };
    Overlap result;
    // The second pass swaps the roles; with the first alone, a blank first image would match
    // anything.
    for (int pass = 0; pass < 2; ++pass) {
        const QImage& from = pass == 0 ? a : b;
        const QImage& to = pass == 0 ? b : a;
        for (int y = 0; y < from.height(); ++y) {
            for (int x = 0; x < from.width(); ++x) {
                if (dark(from, x, y)) {
                    ++result.dark;
                    result.unmatched += near(to, x, y) ? 0 : 1;
                }
            }
        }
    }
    return result;
}

} // namespace

class PreviewWndwTest : public PrintingTest {
protected:
    void SetUp() override {
        // The base fixture comes first, as the rest builds on it. The Letter factory is set last
        // so that no earlier step of the setup can replace it.
        PrintingTest::SetUp();
        InstallPrinting();
        SetPrinterSetupFactory(&PrintingTest::LetterSetup);
    }

    // A page small enough for the offscreen screen, in points at 72 dots per inch.
    void SmallPage(double width, double height) {
        // With zero margins the printable area is the whole paper, so a page of 500 x 300 points
        // is also 500 x 300 dots at 72 dots per inch.
        gPrinterSetup->Printer().setPageLayout(
            QPageLayout(QPageSize(QSizeF(width, height), QPageSize::Point), QPageLayout::Portrait,
                        QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    }
};

TEST_F(PreviewWndwTest, OneWindowCreatedHiddenAndANewOneAfterClosing) {
    PreviewWndw* first = PreviewWndw::Instance();
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(PreviewWndw::Instance(), first);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Velquin Document Preview"));
    EXPECT_EQ(first->pageNum, 1);
    EXPECT_EQ(first->numPages, 1);
    EXPECT_FALSE(first->windowFlags() & Qt::WindowMaximizeButtonHint);

    Plan()->pageCount = 3;
    // The page menu gets its three rows here; without this call row 2 would not exist. Rows count
    // from 0 and pages from 1, so row 2 is page 3.
    first->Validate();
    Choose(first->Control<QComboBox>("PageMenu"), 2);
    EXPECT_EQ(first->pageNum, 3);

    // QPointer turns null when the window is destroyed, so it can be tested safely where the plain
    // pointer would dangle.
    QPointer<PreviewWndw> closed = first;
    first->show();
    first->close();
    // Closing only schedules the deletion, and with no event loop running the deferred delete has
    // to be delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    PreviewWndw* second = PreviewWndw::Instance();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->pageNum, 1);
    // The new window forgets the chosen page but has already counted the document's pages, without
    // a call to Validate.
    EXPECT_EQ(second->numPages, 3);
}

TEST_F(PreviewWndwTest, ControlsStandWhereTheLayoutPutsThem) {
    PreviewWndw* preview = PreviewWndw::Instance();
    EXPECT_EQ(Rows(preview->Control<QComboBox>("DocumentMenu")),
              (QStringList{"Velquin Plan", "ESC Calculator", "Course Calendar", "Patient Database",
                           "Graphs", "Compare Courses"}));
    EXPECT_EQ(preview->Control<QPushButton>("PrintBtn")->geometry(), QRect(117, 10, 80, 20));
    EXPECT_EQ(preview->Control<QPushButton>("PageSetupBtn")->geometry(), QRect(15, 10, 90, 20));
    EXPECT_EQ(preview->Control<QComboBox>("DocumentMenu")->geometry(), QRect(286, 10, 144, 20));
    EXPECT_EQ(preview->Control<QComboBox>("PageMenu")->geometry(), QRect(485, 10, 55, 20));
    EXPECT_EQ(preview->Control<QLabel>("StaticText1")->text(), QStringLiteral("Page:"));
    EXPECT_EQ(preview->Control<QLabel>("StaticText2")->text(), QStringLiteral("Document:"));
    EXPECT_EQ(preview->Control<QComboBox>("PageMenu")->toolTip(),
              QStringLiteral("Selects the page to display for documents with more than one page."));
    // The canvas only displays the page, so it must not become a stop for the Tab key.
    EXPECT_EQ(preview->Control<QWidget>("Canvas1")->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(preview->Control<QPushButton>("PrintBtn1")->focusPolicy(), Qt::NoFocus)
        << "a button outside the window takes no focus";
    // Lower bounds rather than exact sizes, because the content also grows with the page.
    EXPECT_GE(preview->ContentSize().width(), 590);
    EXPECT_GE(preview->ContentSize().height(), 200);
}

TEST_F(PreviewWndwTest, FitsTheWindowToASmallPageWithoutScrollBars) {
    SmallPage(500, 300);
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->AdjustToPrinter();
    const QSize page = preview->PagePixels();
    // The page's size in pixels is its size in points times the preview scale, rounded to the
    // nearest pixel.
    EXPECT_EQ(page,
              QSize(qRound(500 * preview->PreviewScale()), qRound(300 * preview->PreviewScale())));
    // The canvas starts 40 pixels down, and 15 more remain below it and beside it, which makes 55
    // in height and 15 in width. The controls need at least 590: at a scale of 1, a page of 500 x
    // 300 gives max(590, 515) x 355, so 590 x 355.
    EXPECT_EQ(preview->ContentSize(), QSize(std::max(590, page.width() + 15), page.height() + 55));
    EXPECT_EQ(preview->Control<QWidget>("Canvas1")->geometry().top(), 40);
    EXPECT_EQ(preview->Control<QWidget>("Canvas1")->height(), page.height());
    EXPECT_FALSE(preview->Control<QScrollBar>("ScrollBarH")->isVisibleTo(preview));
    EXPECT_FALSE(preview->Control<QScrollBar>("ScrollBarV")->isVisibleTo(preview));
    EXPECT_EQ(preview->Control<QScrollBar>("ScrollBarV")->value(), 0);
}

TEST_F(PreviewWndwTest, APageLargerThanTheScreenScrolls) {
    PreviewWndw* preview = PreviewWndw::Instance(); // letter: taller than the offscreen screen
    preview->AdjustToPrinter();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize page = preview->PagePixels();
    // Makes sure the page really is too tall for this screen; otherwise the scroll bar checks
    // below would test nothing.
    ASSERT_GT(page.height() + 55, available.height() - 64);
    // The window stays 64 pixels short of the usable screen height.
    EXPECT_LE(preview->height(), available.height() - 64);
    ASSERT_TRUE(preview->Control<QScrollBar>("ScrollBarV")->isVisibleTo(preview));
    EXPECT_TRUE(preview->Control<QScrollBar>("ScrollBarV")->isEnabled());
    // The range is the part of the page that doesn't fit, so at the maximum the page's last row
    // lies on the canvas's last row. A page of 900 pixels in a canvas of 600 scrolls from 0 to
    // 300.
    EXPECT_EQ(preview->Control<QScrollBar>("ScrollBarV")->maximum(),
              page.height() - preview->Control<QWidget>("Canvas1")->height());

    // Enlarged beyond the page, the bar goes away and the page returns to the top.
    preview->Control<QScrollBar>("ScrollBarV")->setValue(100);
    preview->resize(preview->width(), page.height() + 400);
    // Called directly because Qt holds back the resize event of a window that isn't shown yet.
    preview->HandleResize();
    // The window system may limit the height, so the bar is checked only when the canvas did
    // become as tall as the page.
    if (preview->Control<QWidget>("Canvas1")->height() >= page.height()) {
        EXPECT_FALSE(preview->Control<QScrollBar>("ScrollBarV")->isVisibleTo(preview));
        // The offset must return to 0 from 100, or the top of the page would stay out of view with
        // no bar to bring it back.
        EXPECT_EQ(preview->Control<QScrollBar>("ScrollBarV")->value(), 0);
    }
}

TEST_F(PreviewWndwTest, ShowsThePageThePrinterPrints) {
    Plan()->pageCount = 2;
    gPatient.name = "Ann Example";
    PrintDocument(WindowRegistry::Get(AppWindow::Plan));
    // At 72 dots per inch one pixel is one point, the same measure the preview uses at a scale of
    // 1.
    const QImage paper = PdfTools::RenderPage(answers.pdfFile, 2, 72);
    ASSERT_FALSE(paper.isNull());
    // Letter paper is 612 x 792 points. Cutting 18 from each side leaves the 576 x 756 area that
    // the preview renders, so both images have the same origin.
    const QImage printed = paper.copy(18, 18, 576, 756).convertToFormat(QImage::Format_RGB32);

    const QImage shown = PreviewWndw::RenderPage(0, 2, 2, 1.0);
    ASSERT_EQ(shown.size(), printed.size());
    const Overlap whole = CompareInk(printed, shown);
    // Two nearly blank images would also agree, so enough ink is required before the difference
    // means anything.
    ASSERT_GT(whole.dark, 1000);
    // The product avoids a division: with 10000 dark pixels, 199 unmatched ones pass and 200 fail.
    EXPECT_LT(whole.unmatched * 50, whole.dark) << "fewer than 2 % of the ink differs";
    // The page's own content, between the patient lines and the footer, tells the pages apart.
    const QRect body(0, plan->patientBaseline, 576,
                     static_cast<int>(plan->footerLimit) - plan->patientBaseline);
    // Page 1 of the same document serves as the counterexample, since the patient lines and the
    // footer look much alike on both pages.
    const QImage otherPage = PreviewWndw::RenderPage(0, 1, 2, 1.0);
    const Overlap same = CompareInk(printed.copy(body), shown.copy(body));
    const Overlap other = CompareInk(printed.copy(body), otherPage.copy(body));
    // The right page must be more than five times closer than the wrong one: with 100 unmatched
    // pixels for page 2, page 1 needs at least 501.
    EXPECT_LT(same.unmatched * 5, other.unmatched);

    // The window paints that rendering at its own scale, moved by the scroll bars.
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->Validate();
    // Row 1 is page 2, the page rendered above.
    Choose(preview->Control<QComboBox>("PageMenu"), 1);
    preview->show();
    const QImage screen = preview->Control<QWidget>("Canvas1")->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
    const QImage expected = PreviewWndw::RenderPage(0, 2, 2, preview->PreviewScale());
    // The canvas can be larger or smaller than the page, so only the area they share is compared.
    const QRect visible = QRect(QPoint(0, 0), screen.size()).intersected(expected.rect());
    // Here the pixels must be identical, as both sides come from the same rendering at the same
    // scale.
    EXPECT_EQ(screen.copy(visible), expected.copy(visible));

    ASSERT_TRUE(preview->Control<QScrollBar>("ScrollBarV")->isVisible());
    preview->Control<QScrollBar>("ScrollBarV")->setValue(120);
    const QImage scrolled = preview->Control<QWidget>("Canvas1")->grab().toImage().convertToFormat(
        QImage::Format_RGB32);
    // After scrolling by 120 pixels, the canvas's first row shows row 120 of the page. The
    // compared height shrinks by 120 so that the area ends where the earlier one did.
    const QRect below(0, 120, visible.width(), visible.height() - 120);
    EXPECT_EQ(scrolled.copy(0, 0, below.width(), below.height()), expected.copy(below));
}

TEST_F(PreviewWndwTest, PageMenuFollowsTheDocumentAndOnlyTheUsersChoice) {
    Plan()->pageCount = 3;
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->Validate();
    EXPECT_EQ(Rows(preview->Control<QComboBox>("PageMenu")), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(preview->Control<QLabel>("NumPagesText")->text(), QStringLiteral(" of 3"));

    preview->Control<QComboBox>("PageMenu")
        ->setCurrentIndex(2); // the program's own selection changes nothing
    EXPECT_EQ(preview->pageNum, 1);
    // Row 1 with its activation counts as the user's choice and moves to page 2.
    Choose(preview->Control<QComboBox>("PageMenu"), 1);
    EXPECT_EQ(preview->pageNum, 2);
    // The user's choice is spent: the program's next selection changes nothing either.
    preview->Control<QComboBox>("PageMenu")->setCurrentIndex(0);
    EXPECT_EQ(preview->pageNum, 2);

    // Cleared so that the calls found below can only come from the paint that follows.
    plan->calls.clear();
    preview->show();
    // Grabbing paints the widget at once, without waiting for the event loop or a real screen.
    preview->Control<QWidget>("Canvas1")->grab();
    ASSERT_FALSE(plan->calls.empty());
    // The document is told both the page to draw and the total, which it needs for a text such as
    // "page 2 of 3".
    EXPECT_EQ(plan->calls.back().page, 2);
    EXPECT_EQ(plan->calls.back().pages, 3);
    // Scrolling repaints from the rendered page; the document is not drawn again.
    const size_t drawn = plan->calls.size();
    preview->Control<QScrollBar>("ScrollBarV")->setValue(50);
    preview->Control<QWidget>("Canvas1")->grab();
    EXPECT_EQ(plan->calls.size(), drawn);

    // The report shrinks under the shown page.
    plan->pageCount = 1;
    // The menu still has three rows although the report is down to one page, so the user can pick
    // a page that no longer exists. Validate then counts again, rebuilds the rows and brings the
    // page back to 1.
    Choose(preview->Control<QComboBox>("PageMenu"), 1);
    preview->Validate();
    EXPECT_EQ(preview->pageNum, 1);
    EXPECT_EQ(Rows(preview->Control<QComboBox>("PageMenu")), QStringList{"1"});
    EXPECT_EQ(preview->Control<QLabel>("NumPagesText")->text(), QStringLiteral(" of 1"));
}

TEST_F(PreviewWndwTest, DocumentMenuSwitchesTheDocumentShown) {
    Plan()->pageCount = 3;
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->Validate();
    Choose(preview->Control<QComboBox>("PageMenu"), 1);
    // The ESC window must not exist yet, or the test couldn't show that choosing its row creates
    // it.
    ASSERT_EQ(esc, nullptr);

    // Choosing a document builds its window, hidden, when it does not exist yet.
    Choose(preview->Control<QComboBox>("DocumentMenu"), 1);
    EXPECT_EQ(gPreviewSource, 1);
    ASSERT_NE(esc, nullptr);
    EXPECT_FALSE(esc->isVisible());
    EXPECT_EQ(Rows(preview->Control<QComboBox>("PageMenu")), QStringList{"1"});
    // The page was 2 for the plan; another document starts again at page 1.
    EXPECT_EQ(preview->pageNum, 1);
    preview->show();
    preview->Control<QWidget>("Canvas1")->grab();
    ASSERT_FALSE(esc->calls.empty());
    EXPECT_EQ(esc->calls.back().page, 1);

    // Row 5 has no document of its own: the plan's three pages are counted, and the plan draws
    // them with its compareCourses flag set.
    Choose(preview->Control<QComboBox>("DocumentMenu"), 5);
    EXPECT_EQ(gPreviewSource, 5);
    EXPECT_EQ(Rows(preview->Control<QComboBox>("PageMenu")), (QStringList{"1", "2", "3"}));
    plan->calls.clear();
    preview->Control<QWidget>("Canvas1")->grab();
    ASSERT_FALSE(plan->calls.empty());
    EXPECT_TRUE(plan->calls.back().compareCourses);

    // A selection made in code changes neither the kind nor the page.
    preview->Control<QComboBox>("DocumentMenu")->setCurrentIndex(0);
    EXPECT_EQ(gPreviewSource, 5);
    // The menu row can drift from the kind through code; this call sets it back from
    // gPreviewSource, which decides what is shown.
    preview->UpdateDocumentMenu();
    EXPECT_EQ(preview->Control<QComboBox>("DocumentMenu")->currentIndex(), 5);

    // A kind from an old plan document: no row, counted and drawn as the plan report.
    gPreviewSource = 17;
    // Without a matching row the index becomes -1, so the menu shows no choice instead of a wrong
    // one.
    preview->Validate();
    EXPECT_EQ(preview->Control<QComboBox>("DocumentMenu")->currentIndex(), -1);
    EXPECT_EQ(preview->numPages, 3);

    // A document whose window is missing shows no page and draws nothing.
    Choose(preview->Control<QComboBox>("DocumentMenu"), 3);
    EXPECT_EQ(gPreviewSource, 3);
    // The null image is how a caller learns that there was nothing to draw.
    EXPECT_TRUE(PreviewWndw::RenderPage(3, 1, 1, 1.0).isNull());
}

TEST_F(PreviewWndwTest, PrintMenuItemIsNamedAfterTheDocument) {
    PreviewWndw* preview = PreviewWndw::Instance();
    auto* bar = qobject_cast<QMenuBar*>(preview->menuWidget());
    ASSERT_NE(bar, nullptr) << "the preview window has no menu bar";
    // The item is found by its object name, because its caption is the very thing that changes
    // below.
    QAction* print = nullptr;
    for (QAction* top : bar->actions()) {
        if (top->menu()) {
            for (QAction* item : top->menu()->actions()) {
                if (item->objectName() == QLatin1String("FilePrint")) {
                    print = item;
                }
            }
        }
    }
    ASSERT_TRUE(print);
    // Kinds 4 and 5, and a kind without a menu row such as 9, share the plain caption. The "&"
    // marks P as the shortcut letter in the menu.
    const std::pair<int, const char*> cases[] = {{0, "&Print Velquin Plan..."},
                                                 {1, "&Print ESC Results..."},
                                                 {2, "&Print Calendar..."},
                                                 {3, "&Print Database Query..."},
                                                 {4, "&Print..."},
                                                 {5, "&Print..."},
                                                 {9, "&Print..."}};
    for (const auto& [kind, caption] : cases) {
        gPreviewSource = kind;
        // The caption is not tied to gPreviewSource and changes when the menu items are refreshed.
        preview->EnableMenuItems();
        EXPECT_EQ(print->text(), QString::fromLatin1(caption)) << kind;
    }
}

TEST_F(PreviewWndwTest, PageSetupRefitsThePreviewAcceptedOrCancelled) {
    SmallPage(300, 500);
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->AdjustToPrinter();
    const QSize portrait = preview->ContentSize();

    // The fake dialog puts this orientation on the printer when it accepts, so the 300 x 500 page
    // becomes wider than it is tall.
    answers.orientation = QPageLayout::Landscape;
    ShowPageSetup();
    EXPECT_EQ(answers.pageSetupCalls, 1);
    EXPECT_TRUE(gLandscape);
    EXPECT_FALSE(preview->isVisible()) << "the preview is refitted, not shown";
    const QSize page = preview->PagePixels();
    EXPECT_GT(page.width(), page.height());
    EXPECT_NE(preview->ContentSize(), portrait);

    answers.pageSetupAccepted = false;
    // Set wrong on purpose. A cancelled dialog leaves the printer in landscape, so the flag can
    // only become true again if ShowPageSetup reads it from the printer after a cancel too.
    gLandscape = false;
    ShowPageSetup();
    EXPECT_TRUE(gLandscape) << "read again from the unchanged page setup";
}

TEST_F(PreviewWndwTest, PageSetupWithoutAPreviewCreatesNoneAndALaterPreviewFollowsIt) {
    // Existing looks a window up without creating it, whereas Instance would build the preview and
    // spoil the check.
    ASSERT_FALSE(WindowRegistry::Existing(AppWindow::Preview));
    answers.orientation = QPageLayout::Landscape;
    ShowPageSetup();
    EXPECT_FALSE(WindowRegistry::Existing(AppWindow::Preview));
    ASSERT_TRUE(gLandscape);
    PreviewWndw* preview = PreviewWndw::Instance();
    ASSERT_TRUE(preview);
    // The new preview takes its size from the printer setup, so it needs no notice of a change
    // made before it existed.
    EXPECT_GT(preview->PagePixels().width(), preview->PagePixels().height());
}

TEST_F(PreviewWndwTest, PrintButtonPrintsTheDocumentShown) {
    Plan()->pageCount = 2;
    PreviewWndw* preview = PreviewWndw::Instance();
    gPreviewSource = 5;
    // The kind was set directly, so the window has to read it and count its pages before the
    // click.
    preview->Validate();
    preview->Control<QPushButton>("PrintBtn")->click();
    EXPECT_EQ(PdfTools::PageCount(answers.pdfFile), 2);
    // One drawing call for each printed page; being exactly two, they also show that Validate
    // draws nothing.
    ASSERT_EQ(plan->calls.size(), 2u);
    EXPECT_TRUE(plan->calls[0].compareCourses);
    // The menu command reports that it was handled and asks the print dialog a second time, as the
    // button did the first.
    EXPECT_TRUE(preview->HandleMenuItem(QStringLiteral("FilePrint")));
    EXPECT_EQ(answers.printCalls, 2);
}

TEST_F(PreviewWndwTest, OpensWhereItWasAndRemembersWhereTheUserMovedIt) {
    gWindowsState.PreviewWndwTop = 120;
    gWindowsState.PreviewWndwLeft = 0; // not remembered: the default placement stays
    // The default position depends on the screen, so it is measured with a window that is then
    // discarded. The registry must be reset before the real window is made, or Instance would
    // return the probe again.
    const int defaultLeft = [] {
        PreviewWndw* probe = PreviewWndw::Instance();
        const int left = probe->geometry().left();
        WindowRegistry::Reset();
        return left;
    }();
    // The reset removed the registered windows, so the printing layer and the plan's factory are
    // registered again before the preview is created.
    InstallPrinting();
    WindowRegistry::SetFactory(AppWindow::Plan, [this] {
        plan = new TestDocument;
        return plan.data();
    });
    PreviewWndw* preview = PreviewWndw::Instance();
    EXPECT_EQ(preview->geometry().top(), 120);
    EXPECT_EQ(preview->geometry().left(), defaultLeft);

    preview->show();
    preview->move(37, 41);
    // The position is stored when the move event arrives, so the events must be processed first.
    QCoreApplication::processEvents();
    // Compared with geometry() and not with 37 and 41: move() places the window's frame, while
    // geometry() leaves the frame out.
    EXPECT_EQ(gWindowsState.PreviewWndwTop, preview->geometry().top());
    EXPECT_EQ(gWindowsState.PreviewWndwLeft, preview->geometry().left());
}

TEST_F(PreviewWndwTest, ActivationRecountsThePages) {
    Plan()->pageCount = 2;
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->Validate();
    preview->show();
    // Changed behind the window's back. Validate isn't called again, so the new rows can only come
    // from the activation.
    plan->pageCount = 4;
    preview->activateWindow();
    // Sets the active window within Qt itself, since activateWindow is just a request that a
    // window system may ignore.
    QApplication::setActiveWindow(preview);
    QCoreApplication::processEvents();
    ASSERT_TRUE(preview->isActiveWindow());
    EXPECT_EQ(Rows(preview->Control<QComboBox>("PageMenu")), (QStringList{"1", "2", "3", "4"}));
}

TEST_F(PreviewWndwTest, TheKeyboardReachesOnlyControlsTheUserCanSee) {
    SmallPage(300, 200); // the page fits: both scroll bars are hidden
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->AdjustToPrinter();
    preview->show();
    QApplication::setActiveWindow(preview);
    preview->Control<QPushButton>("PageSetupBtn")->setFocus();
    QSet<QWidget*> reached;
    // Twelve steps are more than the window has visible controls, so the focus goes all the way
    // round. Each round notes the focused widget before sending Tab, which includes the button it
    // starts from.
    for (int step = 0; step < 12; ++step) {
        reached.insert(QApplication::focusWidget());
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
    }
    EXPECT_TRUE(reached.contains(preview->Control<QPushButton>("PrintBtn")));
    EXPECT_TRUE(reached.contains(preview->Control<QComboBox>("DocumentMenu")));
    EXPECT_TRUE(reached.contains(preview->Control<QComboBox>("PageMenu")));
    // This button lies outside the visible window, so focus on it would seem to vanish for the
    // user.
    EXPECT_FALSE(reached.contains(preview->Control<QPushButton>("PrintBtn1")));
    EXPECT_FALSE(reached.contains(preview->Control<QScrollBar>("ScrollBarV")));
    EXPECT_FALSE(reached.contains(preview->Control<QScrollBar>("ScrollBarH")));
    EXPECT_FALSE(reached.contains(preview->Control<QWidget>("Canvas1")));
}

// Tab walks the controls one sees once each, in reading order, and Shift+Tab walks back; every
// input control the accessibility tree offers has a name a screen reader can say.
TEST_F(PreviewWndwTest, TabFollowsReadingOrderAndEveryInputHasAName) {
    SmallPage(300, 200);
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->AdjustToPrinter();
    preview->show();
    // Focus and visibility can be relied on only once the window is really on the screen.
    ASSERT_TRUE(gui::WaitExposed(preview));
    QApplication::setActiveWindow(preview);
    QStringList problems;
    // The walk adds each fault it finds to problems, and an empty chain is ruled out separately
    // because it would report none.
    const std::vector<QWidget*> chain = gui::WalkFocusChain(preview, problems);
    EXPECT_FALSE(chain.empty());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString() << "\n"
                                    << gui::NamesOf(chain).join(QLatin1Char(' ')).toStdString();

    const QSet<QAccessible::Role> inputs = {QAccessible::EditableText, QAccessible::ComboBox,
                                            QAccessible::CheckBox,     QAccessible::RadioButton,
                                            QAccessible::Button,       QAccessible::SpinBox,
                                            QAccessible::List,         QAccessible::Table};
    QStringList unnamed;
    // A std::function is used because the lambda has to call itself by name. The depth limit of 40
    // stops the walk should the tree ever lead back into itself.
    std::function<void(QAccessibleInterface*, int)> walk = [&](QAccessibleInterface* item,
                                                               int depth) {
        if (!item || depth > 40) {
            return;
        }
        auto* widget = qobject_cast<QWidget*>(item->object());
        // Only visible widgets are judged, and a name made of spaces counts as missing because a
        // screen reader would say nothing.
        if (widget && widget->isVisible() && inputs.contains(item->role()) &&
            item->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << widget->objectName();
        }
        // The control itself has been checked by now. Its inner parts, such as a popup list and
        // its rows, are not separate inputs and need no names of their own.
        if (item->role() == QAccessible::ComboBox || item->role() == QAccessible::List) {
            return;
        }
        for (int i = 0; i < item->childCount(); ++i) {
            walk(item->child(i), depth + 1);
        }
    };
    walk(QAccessible::queryAccessibleInterface(preview), 0);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char(' ')).toStdString();
}

TEST_F(PreviewWndwTest, FileMenuCommandsReachThePrintingLayer) {
    // The shell calls printing through these function slots, so each must be filled before it is
    // called; calling an empty std::function would throw.
    const ShellServices& services = GetShellServices();
    ASSERT_TRUE(services.printDocument);
    ASSERT_TRUE(services.showPageSetup);
    ASSERT_TRUE(services.findWindowToPrint);
    // With no window shown there is nothing to print, and the answer is a null pointer that
    // callers must expect.
    EXPECT_EQ(services.findWindowToPrint(), nullptr);
    PreviewWndw* preview = PreviewWndw::Instance();
    preview->show();
    EXPECT_EQ(services.findWindowToPrint(), preview);
}
