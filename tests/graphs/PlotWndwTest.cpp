// The graph window headless: its layout and size label, resizing, the plot-type popup, the
// Font and Size menus, closing and reopening, and the refreshes that must not create it.

#include "GraphsTestSupport.h"
#include "LayoutRows.h"

#include "GuiInput.h"
#include "graphs/PlotCanvas.h"
#include "graphs/PlotWndw.h"
#include "hub/AppWindow.h"
#include "hub/RefreshOperations.h"
#include "menus/MenuItem.h"
#include "menus/PlotMenuBar.h"
#include "settings/WindowsStateClass.h"
#include "state/ToleranceClass.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

class PlotWndwTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        PlotWndw::InstallFactory();
    }

    // Creates the window if there is none and waits until it is on screen, since sizes and
    // painting are only settled once it is exposed.
    PlotWndw* Shown() {
        PlotWndw* w = PlotWndw::Instance();
        EXPECT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(gui::WaitExposed(w));
        return w;
    }

    // Picks a popup row as the user does: open it and choose with the keyboard.
    static void ChooseRow(QComboBox* popup, int row) {
        // Real keys make QComboBox emit activated, which a call to setCurrentIndex does not. At
        // most one of the two loops runs: from row 0 to row 3 it sends three Downs, and for the
        // current row nothing.
        popup->setFocus();
        const int from = popup->currentIndex() < 0 ? 0 : popup->currentIndex();
        for (int i = from; i < row; ++i) {
            gui::DesktopKey(popup, Qt::Key_Down);
        }
        for (int i = from; i > row; --i) {
            gui::DesktopKey(popup, Qt::Key_Up);
        }
    }
};

TEST_F(PlotWndwTest, OpensAtTheLayoutSizeWithItsControls) {
    PlotWndw* w = Shown();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Graphs"));
    EXPECT_EQ(w->Content()->size(), QSize(490, 560));
    // The canvas is 40 narrower and 110 lower than the content; the resizing test relies on the
    // same margins.
    EXPECT_EQ(w->Control<PlotCanvas>("Canvas1")->size(), QSize(450, 450));
    EXPECT_EQ(w->Control<QLabel>("CanvasSize")->text(), QStringLiteral("450x450"));
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->count(), 10);
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->itemText(9),
              QStringLiteral("Normal Tissue Complication Probability"));
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->toolTip(),
              QStringLiteral("Selects the plot type."));
    EXPECT_EQ(w->Control<QLabel>("StaticText1")->text(), QStringLiteral("Plot:"));
    EXPECT_TRUE(w->Control<QPushButton>("SettingsBtn")->isEnabled());
    EXPECT_EQ(w->Control<PlotCanvas>("Canvas1")->focusPolicy(), Qt::NoFocus);
    // The window cannot be made smaller than its layout.
    w->resize(100, 100);
    // Lets the resize take effect before the sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(w->Content()->size(), QSize(490, 560));
    EXPECT_EQ(w->Control<QLabel>("CanvasSize")->text(), QStringLiteral("450x450"));
    // The first paint records the canvas size for the printed page.
    w->Control<PlotCanvas>("Canvas1")->repaint();
    EXPECT_EQ(gGraph.plotWidth, 450);
    EXPECT_EQ(gGraph.plotHeight, 450);
}

TEST_F(PlotWndwTest, EveryRowOfTheLayoutIsAControlInItsPlaceAndTabOrder) {
    PlotWndw* w = Shown();
    gui::ExpectControlsOfRows(*w, w->Content(), PlotWndw::LayoutRows());
    auto* menu = w->Control<QComboBox>("DocumentMenu");
    ASSERT_NE(menu, nullptr);
    QStringList rows;
    for (int i = 0; i < menu->count(); ++i) {
        rows << menu->itemText(i);
    }
    EXPECT_EQ(rows, PlotWndw::PlotTypeRows());
    // Tab leads from the popup to the button.
    QWidget* next = menu->nextInFocusChain();
    // The focus chain is a ring that also holds widgets Tab passes over, so those are skipped.
    // Stopping at the popup itself ends the walk when nothing else takes Tab, and the check below
    // then fails instead of the loop running forever.
    while (next != menu && !(next->focusPolicy() & Qt::TabFocus)) {
        next = next->nextInFocusChain();
    }
    EXPECT_EQ(next, w->Control("SettingsBtn"));
    EXPECT_FALSE(w->Control<QPushButton>("SettingsBtn")->autoDefault());
    EXPECT_EQ(w->Control("Canvas1")->parentWidget(), w->Content());
}

TEST_F(PlotWndwTest, ResizingMovesTheSizeLabelAndWidensCanvasAndGroup) {
    PlotWndw* w = Shown();
    // The height the window needs besides its content. It is added to the request so that the
    // content comes out at exactly 1000.
    const int bar = w->height() - w->Content()->height();
    w->resize(650, 1000 + bar);
    QApplication::processEvents();
    ASSERT_EQ(w->Content()->size(), QSize(650, 1000));
    // The margins stay fixed while the canvas takes up the growth: 650 - 40 = 610 and 1000 - 110 =
    // 890.
    EXPECT_EQ(w->Control<PlotCanvas>("Canvas1")->size(), QSize(610, 890));
    EXPECT_EQ(w->Control<QLabel>("CanvasSize")->text(), QStringLiteral("610x890"));
    // The label keeps its distance of 17 from the bottom edge, while the popup stays where it was.
    EXPECT_EQ(w->Control<QLabel>("CanvasSize")->y(), 1000 - 17);
    EXPECT_EQ(w->Control<QGroupBox>("GroupBoxTop")->width(), 610);
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->pos(), QPoint(55, 14));
    // The size remembered is that of the whole window, not of its content.
    EXPECT_EQ(gWindowsState.PlotWndwWidth, w->width());
    EXPECT_EQ(gWindowsState.PlotWndwHeight, w->height());
}

TEST_F(PlotWndwTest, OnlyTheUsersChoiceSetsThePlotType) {
    PlotWndw* w = Shown();
    ChooseRow(w->Control<QComboBox>("DocumentMenu"), 3);
    EXPECT_EQ(gGraph.plotType, 3);
    // UpdateMenu only moves the popup.
    gGraph.plotType = 7;
    // Moving the popup from code must not count as a choice, or a refresh could write a plot type
    // back into the document.
    w->UpdateMenu();
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->currentIndex(), 7);
    EXPECT_EQ(gGraph.plotType, 7);
    gGraph.plotType = 2;
    w->UpdateMenu();
    EXPECT_EQ(gGraph.plotType, 2);
    // A damaged type shows no row and draws nothing, and does not crash the paint.
    gGraph.plotType = 42;
    w->UpdateMenu();
    // The popup has rows 0 to 9, so 42 selects none. The stored number is left as it is and is not
    // replaced by a valid type.
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->currentIndex(), -1);
    w->UpdatePlots();
    EXPECT_EQ(gGraph.plotType, 42);
}

TEST_F(PlotWndwTest, FontAndSizeMenusStoreTheChoiceAndMarkIt) {
    PlotWndw* w = Shown();
    const QStringList fonts = QFontDatabase::families();
    PlotMenuBar& bar = PlotMenuBar::Instance();
    MenuItem* fontMenu = bar.Child(QStringLiteral("FontMenu"));
    MenuItem* sizeMenu = bar.Child(QStringLiteral("SizeMenu"));
    ASSERT_NE(fontMenu, nullptr);
    ASSERT_NE(sizeMenu, nullptr);
    // The first item is "System" and the installed families follow, so item i stands for family i
    // - 1.
    EXPECT_EQ(fontMenu->Children().size(), fonts.size() + 1);
    EXPECT_EQ(sizeMenu->Children().size(), 12);

    QApplication::setActiveWindow(w);
    sizeMenu->Children().at(4)->trigger();
    // What is stored is the position in the menu, not the point size: item 4 is the one that reads
    // 12.
    EXPECT_EQ(gGraph.plotFontSize, 4);
    // The check marks are brought up to date here and not by the trigger, so this has to run
    // before they are read.
    w->EnableMenuItems();
    EXPECT_FALSE(sizeMenu->Children().at(0)->HasCheckMark());
    EXPECT_TRUE(sizeMenu->Children().at(4)->HasCheckMark());
    EXPECT_EQ(sizeMenu->Children().at(4)->Text(), QStringLiteral("12"));

    // Set to a name that no item stores, so that "System" below is seen to come from the trigger.
    gGraph.plotFontName = "Elsewhere";
    fontMenu->Children().at(0)->trigger();
    EXPECT_EQ(gGraph.plotFontName, "System");
    if (!fonts.isEmpty()) {
        fontMenu->Children().at(1)->trigger();
        EXPECT_EQ(gGraph.plotFontName, fonts.at(0).toStdString());
        // A stored name in other letter case still marks the item.
        gGraph.plotFontName = fonts.at(0).toUpper().toStdString();
        w->EnableMenuItems();
        EXPECT_TRUE(fontMenu->Children().at(1)->HasCheckMark());
    }
    // A size index from a damaged document marks nothing and does not crash.
    gGraph.plotFontSize = 99;
    w->EnableMenuItems();
    for (MenuItem* item : sizeMenu->Children()) {
        EXPECT_FALSE(item->HasCheckMark());
    }
}

TEST_F(PlotWndwTest, ClosedWindowStaysClosedAndReopensAsNew) {
    PlotWndw* w = Shown();
    gGraph.plotType = 4;
    // Noted before the window is closed, to show that a second window does not add the font items
    // again to the shared menu bar.
    const int fontsBefore = static_cast<int>(
        PlotMenuBar::Instance().Child(QStringLiteral("FontMenu"))->Children().size());
    w->close();
    QApplication::processEvents();
    // processEvents leaves deferred deletions waiting, so they are sent explicitly; until then the
    // closed window object would still exist.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Plot), nullptr);
    EXPECT_GT(gWindowsState.PlotWndwWidth, 0);
    // A plan edit afterwards leaves it closed.
    UpdateBEDGraph();
    UpdatePreviewFrom(nullptr);
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Plot), nullptr);

    PlotWndw* again = Shown();
    EXPECT_EQ(again->Content()->size(), QSize(490, 560));
    // The plot type outlives the window because it is kept in gGraph, and the new popup starts
    // from it.
    EXPECT_EQ(again->Control<QComboBox>("DocumentMenu")->currentIndex(), 4);
    EXPECT_EQ(again->Control<QLabel>("CanvasSize")->text(), QStringLiteral("450x450"));
    EXPECT_EQ(static_cast<int>(
                  PlotMenuBar::Instance().Child(QStringLiteral("FontMenu"))->Children().size()),
              fontsBefore);
}

TEST_F(PlotWndwTest, UpdateBEDGraphFollowsAVisibleWindowOnly) {
    PlotWndw* w = Shown();
    gGraph.plotType = 6;
    UpdateBEDGraph();
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->currentIndex(), 6);
    w->hide();
    gGraph.plotType = 1;
    UpdateBEDGraph();
    // The popup still shows row 6 although the type is now 1: a hidden window is passed over.
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->currentIndex(), 6);
}

// Hidden, the window is not refreshed; shown again, its popup names the graph it draws.
TEST_F(PlotWndwTest, AWindowShownAgainNamesTheGraphItDraws) {
    PlotWndw* w = Shown();
    ASSERT_EQ(w->Control<QComboBox>("DocumentMenu")->currentIndex(), 0);
    w->hide();
    gGraph.plotType = 8;
    // Has no effect on the hidden window, so the row checked below must have been set by showing
    // it again.
    UpdateBEDGraph();
    w->show();
    ASSERT_TRUE(gui::WaitExposed(w));
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->currentIndex(), 8);
    EXPECT_EQ(w->Control<QComboBox>("DocumentMenu")->currentText(),
              QStringLiteral("Reciprocal isoeffect"));
}

} // namespace

namespace {

// Writes a picture of the window for each graph type into VELQUIN_SCREENSHOT_DIR, for review.
TEST_F(PlotWndwTest, Screenshot) {
    const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
    // Pictures are written only on request; an ordinary run skips the test.
    if (folder.isEmpty()) {
        GTEST_SKIP() << "VELQUIN_SCREENSHOT_DIR not set";
    }
    gPlan.courses[0].biology.Alpha = 0.3;
    // One organ with values for three volumes, the fourth place left empty, gives the tolerance
    // graphs something to draw.
    gToleranceItems.resize(1);
    gToleranceItems[0].organ = "Lung";
    gToleranceItems[0].TD5_5 = {4500, 3000, 1750, 0};
    gToleranceItems[0].TD50_5 = {6500, 4000, 2450, 0};
    gToleranceItems[0].TD5_comment = {"1/3", "2/3", "Whole", ""};
    gToleranceItems[0].TD50_comment = {"1/3", "2/3", "Whole", ""};
    gToleranceItems[0].abRatio = 3;
    gToleranceItems[0].alpha = {0.1, 0.1, 0.1, 0};
    gToleranceIndex = 0;
    gToleranceColumn = 8;
    gToleranceDpF = 200;
    gGraph.xRangeAuto = true;
    gGraph.plotData = true;
    PlotWndw* w = Shown();
    // Runs over all ten rows of the popup, 0 to 9. The type is set directly, so the popup and the
    // canvas each have to be refreshed before the window is grabbed.
    for (int32_t type = 0; type <= 9; ++type) {
        gGraph.plotType = type;
        w->UpdateMenu();
        w->UpdatePlots();
        QApplication::processEvents();
        EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/graph-type-%1.png").arg(type)));
    }
}

} // namespace
