/*
 * Runs the graph window: a popup picks the plot type, a button opens the settings, and one canvas
 * draws the graph. The choice lives in the global gPlotType, which the canvas, the printed page
 * and the popup read. A user's choice goes through DocumentMenu_Change into gPlotType, then on to
 * a repaint and the preview; UpdateMenu carries the value the other way. Canvas1_Paint records the
 * canvas size in gPlotWidth and gPlotHeight, which DrawPage hands to FitToPage. Layout must run
 * before CreateControls, whose widgets are placed inside content_.
 */
#include "graphs/PlotWndw.h"

#include "app/AppWindow.h"
#include "app/InstalledFonts.h"
#include "app/RefreshOperations.h"
#include "app/WindowFonts.h"
#include "app/WindowFrame.h"
#include "app/WindowRegistry.h"
#include "engine/PlotMath.h"
#include "graphs/Graphs.h"
#include "graphs/PlotCanvas.h"
#include "graphs/PlotSettingsWndw.h"
#include "graphs/PlotSurface.h"
#include "menus/MenuBar.h"
#include "menus/PlotMenuBar.h"
#include "preview/PageFrame.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"
#include "state/UserAlerts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <limits>

namespace {

// Clamps instead of wrapping, so a width beyond the 32-bit range becomes the nearest limit and
// keeps its sign.
int32_t ToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

// A row's position is the number stored in gPlotType and passed to DrawPlotOfType, from 0 for the
// first row to 9 for the last, so reordering rows changes which plot each one selects.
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

// Installs the factory on first demand, so a caller need not have run InstallFactory. The cast
// gives null if the registry's window is not a PlotWndw.
PlotWndw* PlotWndw::Instance() {
    if (!WindowRegistry::HasFactory(AppWindow::Plot)) {
        InstallFactory();
    }
    return qobject_cast<PlotWndw*>(WindowRegistry::Get(AppWindow::Plot));
}

PlotWndw::PlotWndw() : QMainWindow(nullptr, kMainWindowFlags) {
    setObjectName(QStringLiteral("PlotWndw"));
    // Closing destroys the window, so pointers to it must not be kept past a close.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void PlotWndw::Layout() {
    PlotMenuBar::Instance().InstallOn(this);
    setWindowTitle(QStringLiteral("Graphs"));
    content_ = MakeWindowContent(this, "PlotContent", QSize(kLayoutWidth, kLayoutHeight), false);
}

void PlotWndw::CreateControls() {
    auto place = [](QWidget* control, const char* name, int left, int top, int width, int height) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(left, top, width, height);
    };
    GroupBoxTop = new QGroupBox(content_);
    place(GroupBoxTop, "GroupBoxTop", 20, 20, 450, 50);

    // The popup, label and button sit in window coordinates inside the group box.
    DocumentMenu = new QComboBox(GroupBoxTop);
    // A child's position counts from its parent's corner, and the group box sits at 20, 20: window
    // position 75, 34 becomes 55, 14 here.
    place(DocumentMenu, "DocumentMenu", 75 - 20, 34 - 20, 284, 20);
    DocumentMenu->addItems(PlotTypeRows());
    DocumentMenu->setCurrentIndex(0);
    DocumentMenu->setToolTip(QStringLiteral("Selects the plot type."));
    // 12 points where the longest row fits the popup's 284 pixels, else the largest size that
    // does, so that no row is cut.
    for (int points = 12; points >= 9; --points) {
        DocumentMenu->setFont(GeneralFont(points));
        const QFontMetrics metrics(DocumentMenu->font());
        int widest = 0;
        for (const QString& row : PlotTypeRows()) {
            widest = std::max(widest, metrics.horizontalAdvance(row));
        }
        // The 40 pixels are kept free beside the text, so the widest row may measure 244. If no
        // size passes, the last one tried, 9 points, stays set.
        if (widest + 40 <= 284) {
            break;
        }
    }
    DocumentMenu->setMaxVisibleItems(10);

    StaticText1 = new QLabel(QStringLiteral("Plot:"), GroupBoxTop);
    place(StaticText1, "StaticText1", 32 - 20, 34 - 20, 35, 20);
    StaticText1->setFont(GeneralFont(12));
    StaticText1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    SettingsBtn = new QPushButton(QStringLiteral("Settings..."), GroupBoxTop);
    place(SettingsBtn, "SettingsBtn", 371 - 20, 34 - 20, 90, 20);
    SettingsBtn->setFont(GeneralFont(12));
    SettingsBtn->setAutoDefault(false);
    SettingsBtn->setDefault(false);
    SettingsBtn->setToolTip(QStringLiteral("Opens the plot settings."));

    Canvas1 = new PlotCanvas(this, content_);
    place(Canvas1, "Canvas1", 20, 90, 450, 450);

    CanvasSize = new QLabel(QStringLiteral("450x450"), content_);
    place(CanvasSize, "CanvasSize", 20, 543, 100, 15);
    CanvasSize->setFont(GeneralFont(10));
    CanvasSize->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QWidget::setTabOrder(DocumentMenu, SettingsBtn);

    // The popup's choice is the user's alone (mouse or keyboard), never UpdateMenu's setting.
    input_.PopupMenu(DocumentMenu, nullptr, {},
                     [this] { DocumentMenu_Change(DocumentMenu->currentIndex()); });
    input_.Button(SettingsBtn, nullptr, {}, [this] { SettingsBtn_Action(); });
}

void PlotWndw::Open() {
    Init();
}

void PlotWndw::Init() {
    // HandleMenuItem later turns a chosen Font item's index into a name through fonts_, so this
    // must be the same list that fills the menu.
    fonts_ = QFontDatabase::families();
    PlotMenuBar::Instance().FillFontAndSizeMenus(fonts_);
    UpdateMenu();
    UpdateSizeDisplay();
}

void PlotWndw::UpdateMenu() {
    // A type outside the popup's rows (a damaged document) shows no row.
    const bool known = gPlotType >= 0 && gPlotType < DocumentMenu->count();
    // Keeps the combo box from signalling a change while the index is set from gPlotType.
    QSignalBlocker block(DocumentMenu);
    DocumentMenu->setCurrentIndex(known ? gPlotType : -1);
}

void PlotWndw::DocumentMenu_Change(int row) {
    // Row -1 means nothing is selected, and it must not reach gPlotType.
    if (row < 0 || row >= DocumentMenu->count()) {
        return;
    }
    gPlotType = row;
    UpdateWindow();
    UpdatePreviewFrom(this);
}

void PlotWndw::SettingsBtn_Action() {
    // A new dialog for each opening, modal over the whole program: the plan cannot change its
    // course or tissue side while the dialog edits them.
    bool shown = false;
    input_.Guarded("opening the plot settings", [this, &shown] {
        PlotSettingsWndw dialog(this);
        dialog.exec();
        // Reached only once the dialog has closed. The result of exec is not looked at, so the
        // plots are refreshed after a cancelled dialog too.
        shown = true;
    });
    if (shown) {
        UpdatePlots();
    }
}

void PlotWndw::UpdateWindow() {
    if (isVisible()) {
        // Unlike the update in UpdatePlots, repaint draws at once, so a newly chosen plot shows
        // before the preview is refreshed.
        repaint();
        Canvas1->repaint();
    }
}

void PlotWndw::UpdatePlots() {
    // Painted with the other windows' updates when the event loop next runs: a synchronous
    // repaint of a second window for each keystroke costs more than the graph itself.
    if (Canvas1->isVisible()) {
        Canvas1->update();
    }
    UpdatePreviewFrom(this);
}

void PlotWndw::Canvas1_Paint(QPainter& g, int width, int height) {
    input_.Guarded("drawing the graph", [&] {
        PainterSurface surface(g);
        DrawPlotOfType(gPlotType, surface, 0, 0, width, height);
    });
    // Kept for DrawPage, which fits the graph to the page from the size last painted on screen.
    gPlotWidth = width;
    gPlotHeight = height;
    UpdatePreviewFrom(this);
}

// Draws the page from top to bottom: the header returns where the graph may start and the footer
// where it must end. The page numbers are ignored, since the graph takes a single page, 1 of 1.
void PlotWndw::DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                        int64_t /*page*/, int64_t /*pages*/) {
    g.fillRect(QRectF(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                      static_cast<double>(height)),
               Qt::white);
    // Must come before gPageLeft, gPageRight and gPageTop are read below, as it sets the margins
    // for this page.
    SetPrintMargins(x, y, width, height);
    const int64_t boxLeft = gPageLeft;
    // Widening the first operand makes the subtraction run in 64 bits, where it cannot overflow.
    const int64_t boxWidth = int64_t{gPageRight} - gPageLeft;
    const int64_t boxTop = DrawPatientHeader(g, gPageLeft, gPageTop, ToInt32(boxWidth));
    const int64_t boxBottom = DrawPageHeaderFooter(g, 1, 1);
    const PlotBox box =
        FitToPage(gPlotWidth, gPlotHeight, boxLeft, boxTop, boxWidth, boxBottom - boxTop);
    // With no room left between header and footer the graph is omitted, while the header and
    // footer already drawn remain.
    if (box.width <= 0 || box.height <= 0) {
        return;
    }
    PainterSurface surface(g);
    DrawPlotOfType(gPlotType, surface, box.left, box.top, box.width, box.height);
}

void PlotWndw::HandleResize() {
    // The offsets repeat the layout of CreateControls: content of 490 by 560 gives a canvas of 450
    // by 450 and puts the size label at 543. Change both places together.
    CanvasSize->move(CanvasSize->x(), content_->height() - 17);
    GroupBoxTop->resize(content_->width() - 40, GroupBoxTop->height());
    // A very small window would give a negative size, so it stops at 0.
    Canvas1->resize(std::max(0, content_->width() - 40), std::max(0, content_->height() - 110));
    // Has to follow the canvas resize, because the text is read from the canvas's new width and
    // height.
    UpdateSizeDisplay();
    UpdateWindowStates();
}

void PlotWndw::UpdateSizeDisplay() {
    CanvasSize->setText(QString::number(Canvas1->width()) + QLatin1Char('x') +
                        QString::number(Canvas1->height()));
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
        // gPlotType may have changed while the window was hidden, so the popup is matched to it
        // again.
        UpdateMenu();
        Canvas1->update();
    });
}

void PlotWndw::closeEvent(QCloseEvent* event) {
    // The place and size are recorded before the base class handles the close, while the window
    // still has them.
    input_.Guarded("closing", [this] { UpdateWindowStates(); });
    QMainWindow::closeEvent(event);
}

// Answers true when the item belongs to this window, even if the chosen index was unusable and the
// setting stayed as it was.
bool PlotWndw::HandleMenuItem(const QString& itemName) {
    if (itemName == QLatin1String("FontFontName")) {
        const int index = MenuBar::ChosenItemIndex();
        const QString font = MenuBar::FontForIndex(index, fonts_);
        if (!font.isEmpty()) {
            gPlotFontName = font.toStdString();
        }
        UpdatePlots();
        return true;
    }
    if (itemName == QLatin1String("SizeFontSize")) {
        const int index = MenuBar::ChosenItemIndex();
        // The stored value is the item's position in the Size menu, 0 to 11, not a size in points.
        if (index >= 0 && index <= 11) {
            gPlotFontSize = index;
        }
        UpdatePlots();
        return true;
    }
    return false;
}

void PlotWndw::EnableMenuItems() {
    const QString stored = QString::fromStdString(gPlotFontName);
    // The stored name may differ from the system's spelling in letter case, so the installed
    // spelling is used for the mark. A font that is not installed is passed on under its stored
    // name.
    const QString installed = GetInstalledFontName(stored);
    PlotMenuBar::Instance().MarkFontAndSizeMenus(installed.isEmpty() ? stored : installed,
                                                 gPlotFontSize);
}
