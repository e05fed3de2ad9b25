/*
 * Shows one graph in a window of its own and draws the same graph on a printed page. What to draw
 * is held in the global gGraph: the popup and the Font and Size menus write to it, a repaint is
 * then requested, and both painting paths end in DrawPlotOfType with gGraph.plotType. Painting on
 * screen stores the canvas size in gGraph, and the page is later fitted to that size. The
 * constructor has to build the named controls before any method looks one up with Get, and Init
 * loads the font list that font menu choices are resolved against.
 */
#include "graphs/PlotWndw.h"

#include "base/NumericGuards.h"
#include "base/UserAlerts.h"
#include "engine/PlotMath.h"
#include "graphs/Graphs.h"
#include "graphs/PlotCanvas.h"
#include "graphs/PlotSettingsWndw.h"
#include "graphs/PlotSurface.h"
#include "hub/AppWindow.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/InstalledFonts.h"
#include "kit/WindowFonts.h"
#include "kit/WindowFrame.h"
#include "menus/MenuBar.h"
#include "menus/PlotMenuBar.h"
#include "preview/PageFrame.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <limits>
#include <tuple>

// A row's position is the value stored in gGraph.plotType: choosing "Constant Total Dose", the
// fourth row, stores 3. Reordering or inserting rows therefore changes which graph a kept number
// names, and DrawPlotOfType must agree with the order.
const QStringList& PlotWndw::PlotTypeRows() {
    static const QStringList rows = {
        QStringLiteral("Single Courses Equivalent to IMR"),
        QStringLiteral("Family of Equivalent BED Curves"),
        QStringLiteral("Constant Dose/Fraction"),
        QStringLiteral("Constant Total Dose"),
        QStringLiteral("Constant Acute and Late Reactions"),
        QStringLiteral("Single Fraction Dose-Response"),
        QStringLiteral("Single courses LQ-L vs LQ"),
        QStringLiteral("Log-log isoeffect"),
        QStringLiteral("Reciprocal isoeffect"),
        QStringLiteral("Normal Tissue Complication Probability"),
    };
    return rows;
}

void PlotWndw::InstallFactory() {
    WindowRegistry::SetFactory(AppWindow::Plot, [] { return new PlotWndw(); });
}

// A factory that is already registered is left in place. The cast gives null if the registered
// window is of another class.
PlotWndw* PlotWndw::Instance() {
    if (!WindowRegistry::HasFactory(AppWindow::Plot)) {
        InstallFactory();
    }
    return qobject_cast<PlotWndw*>(WindowRegistry::Get(AppWindow::Plot));
}

PlotWndw::PlotWndw() : QMainWindow(nullptr, kMainWindowFlags), NamedControls("The graph window") {
    setObjectName(QStringLiteral("PlotWndw"));
    // Closing destroys the window, so a pointer from Instance must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    // Layout comes first because it creates content_, the parent of the controls.
    Layout();
    CreateControls();
}

void PlotWndw::Layout() {
    PlotMenuBar::Instance().InstallOn(this);
    setWindowTitle(QStringLiteral("Graphs"));
    content_ = MakeWindowContent(this, "PlotContent", QSize(kLayoutWidth, kLayoutHeight), false);
}

void PlotWndw::CreateControls() {
    BuildControls(content_, LayoutRows(), [this](const controls::Row& /*row*/, QWidget* parent) {
        return new PlotCanvas(this, parent); // the table's one custom row, "Canvas1"
    });
    auto* menu = Get<QComboBox>("DocumentMenu");
    menu->addItems(PlotTypeRows());
    menu->setCurrentIndex(0);
    // 12 points where the longest row fits the popup's 284 pixels, else the largest size that
    // does, so that no row is cut.
    for (int points = 12; points >= 9; --points) {
        // The 40 pixels are room beside the text, so a row may be at most 244 wide: 250 at 12
        // points gives 290 and the loop tries 11. If even 9 points is too wide, the font stays at
        // 9.
        menu->setFont(GeneralFont(points));
        const QFontMetrics metrics(menu->font());
        int widest = 0;
        for (const QString& row : PlotTypeRows()) {
            widest = std::max(widest, metrics.horizontalAdvance(row));
        }
        if (widest + 40 <= 284) {
            break;
        }
    }
    menu->setMaxVisibleItems(10);

    auto* settings = Get<QPushButton>("SettingsBtn");
    QWidget::setTabOrder(menu, settings);

    // The popup's choice is the user's alone (mouse or keyboard), never UpdateMenu's setting.
    input_.PopupMenu(menu, nullptr, {},
                     [this, menu] { DocumentMenu_Change(menu->currentIndex()); });
    input_.Button(settings, nullptr, {}, [this] { SettingsBtn_Action(); });
}

void PlotWndw::Open() {
    Init();
}

void PlotWndw::Init() {
    // The menu is filled from the same list that HandleMenuItem later indexes, so the two must not
    // differ in order.
    fonts_ = InstalledFontFamilies();
    PlotMenuBar::Instance().FillFontAndSizeMenus(fonts_);
    UpdateMenu();
    UpdateSizeDisplay();
}

void PlotWndw::UpdateMenu() {
    // A type outside the popup's rows (a damaged document) shows no row.
    auto* menu = Get<QComboBox>("DocumentMenu");
    const bool known = gGraph.plotType >= 0 && gGraph.plotType < menu->count();
    // Blocks the combo box's change signals while the program, not the user, sets the row.
    QSignalBlocker block(menu);
    menu->setCurrentIndex(known ? gGraph.plotType : -1);
}

void PlotWndw::DocumentMenu_Change(int row) {
    // Keeps -1, the index of a popup showing no row, out of gGraph.plotType.
    if (row < 0 || row >= Get<QComboBox>("DocumentMenu")->count()) {
        return;
    }
    gGraph.plotType = row;
    UpdateWindow();
    GraphRedrawnIn(*this);
    // The plan document keeps the type.
    PlanSettingChanged();
}

void PlotWndw::SettingsBtn_Action() {
    // A new dialog for each opening, modal over the whole program: the plan cannot change its
    // course or tissue side while the dialog edits them.
    bool shown = false;
    input_.Guarded("opening the plot settings", [this, &shown] {
        PlotSettingsWndw dialog(this);
        dialog.exec();
        // Reached once exec has returned, however the dialog was closed; its result is not
        // examined, so a cancelled dialog also redraws.
        shown = true;
    });
    if (shown) {
        UpdatePlots();
    }
}

void PlotWndw::UpdateWindow() {
    // A hidden window needs no request here, since showEvent asks for a repaint itself.
    if (isVisible()) {
        update();
        Get<PlotCanvas>("Canvas1")->update();
    }
}

void PlotWndw::UpdatePlots() {
    // Painted with the other windows' updates when the event loop next runs: a synchronous
    // repaint of a second window for each keystroke costs more than the graph itself.
    if (auto* canvas = Get<PlotCanvas>("Canvas1"); canvas->isVisible()) {
        canvas->update();
    }
    GraphRedrawnIn(*this);
}

void PlotWndw::Canvas1_Paint(QPainter& g, int width, int height) {
    // The plan document keeps the graph's size, and what the reciprocal iso-effect graph sets
    // while it is drawn.
    const auto kept = [] {
        // The tuple holds copies, not references; with references, before would follow gGraph and
        // the comparison below would never find a change.
        return std::tuple(gGraph.plotWidth, gGraph.plotHeight, gGraph.numXLogs,
                          gGraph.recipIsoMode);
    };
    const auto before = kept();
    input_.Guarded("drawing the graph", [&] {
        auto* canvas = Get<PlotCanvas>("Canvas1");
        canvas->Backdrop().Paint(g, *canvas, width, height,
                                 canvas->palette().brush(canvas->backgroundRole()),
                                 [&](PlotSurface& surface) {
                                     DrawPlotOfType(gGraph.plotType, surface, 0, 0, width, height);
                                 });
    });
    gGraph.plotWidth = width;
    gGraph.plotHeight = height;
    GraphRedrawnIn(*this);
    // Repainting at an unchanged size must not count as a change to the plan. Going from 600x400
    // to 620x400 does, as plotWidth differs.
    if (kept() != before) {
        PlanSettingChanged();
    }
}

void PlotWndw::DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                        int64_t /*page*/, int64_t /*pages*/) {
    g.fillRect(QRectF(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                      static_cast<double>(height)),
               Qt::white);
    // Must precede the reads of gPageBox below, which take the page's box from it.
    SetPrintMargins(x, y, width, height);
    const int64_t boxLeft = gPageBox.left;
    // Widened before the subtraction, so the difference is formed in 64 bits and clamped only for
    // the header call.
    const int64_t boxWidth = int64_t{gPageBox.right} - gPageBox.left;
    const int64_t boxTop =
        DrawPatientHeader(g, gPageBox.left, gPageBox.top, ClampToInt32(boxWidth));
    const int64_t boxBottom = DrawPageHeaderFooter(g, 1, 1);
    // The graph gets the space between header and footer: with boxTop 100 and boxBottom 700 it is
    // fitted into a height of 600, starting from its last painted screen size.
    const PlotBox box = FitToPage(gGraph.plotWidth, gGraph.plotHeight, boxLeft, boxTop, boxWidth,
                                  boxBottom - boxTop);
    // With no room left for a graph, the page keeps just its header and footer.
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    PainterSurface surface(g);
    DrawPlotOfType(gGraph.plotType, surface, box.left, box.top, box.width, box.height);
}

// Lays the controls out by fixed margins: content of 640x500 gives a canvas of 600x390 and puts
// the size label at y 483. The canvas is resized before UpdateSizeDisplay, which reads its new
// size.
void PlotWndw::HandleResize() {
    auto* sizeLabel = Get<QLabel>("CanvasSize");
    auto* group = Get<QGroupBox>("GroupBoxTop");
    sizeLabel->move(sizeLabel->x(), content_->height() - 17);
    group->resize(content_->width() - 40, group->height());
    Get<PlotCanvas>("Canvas1")->resize(std::max(0, content_->width() - 40),
                                       std::max(0, content_->height() - 110));
    UpdateSizeDisplay();
    UpdateWindowStates();
}

void PlotWndw::UpdateSizeDisplay() {
    const auto* canvas = Get<PlotCanvas>("Canvas1");
    Get<QLabel>("CanvasSize")
        ->setText(QString::number(canvas->width()) + QLatin1Char('x') +
                  QString::number(canvas->height()));
}

void PlotWndw::UpdateWindowStates() {
    RecordWindowPlace(this, gWindowsState.PlotWndwTop, gWindowsState.PlotWndwLeft);
    gWindowsState.PlotWndwWidth = width();
    gWindowsState.PlotWndwHeight = height();
}

void PlotWndw::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    input_.Guarded("resizing", [this] { HandleResize(); });
}

void PlotWndw::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    input_.Guarded("showing", [this] {
        UpdateMenu();
        Get<PlotCanvas>("Canvas1")->update();
    });
}

void PlotWndw::closeEvent(QCloseEvent* event) {
    // Also catches a move made since the last resize, which HandleResize had no occasion to
    // record.
    input_.Guarded("closing", [this] { UpdateWindowStates(); });
    QMainWindow::closeEvent(event);
}

// Returns true when the item belongs to this window, even if the chosen index was unusable and the
// setting stayed as it was.
bool PlotWndw::HandleMenuItem(const QString& itemName) {
    if (itemName == QLatin1String("FontFontName")) {
        const int index = MenuBar::ChosenItemIndex();
        const QString font = MenuBar::FontForIndex(index, fonts_);
        if (!font.isEmpty()) {
            gGraph.plotFontName = font.toStdString();
        }
        GraphDrawingChanged();
        return true;
    }
    if (itemName == QLatin1String("SizeFontSize")) {
        const int index = MenuBar::ChosenItemIndex();
        // plotFontSize holds the menu index, 0 to 11, not a size in points; an index of -1 or 12
        // leaves it alone.
        if (index >= 0 && index <= 11) {
            gGraph.plotFontSize = index;
        }
        GraphDrawingChanged();
        return true;
    }
    return false;
}

void PlotWndw::EnableMenuItems() {
    const QString stored = QString::fromStdString(gGraph.plotFontName);
    const QString installed = GetInstalledFontName(stored);
    // A stored font with no installed match is passed on under its stored name.
    PlotMenuBar::Instance().MarkFontAndSizeMenus(installed.isEmpty() ? stored : installed,
                                                 gGraph.plotFontSize);
}
