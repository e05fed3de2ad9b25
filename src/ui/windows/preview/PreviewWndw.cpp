/*
 * Shows one page of the document chosen in gPreviewSource, scaled from printer dots to screen
 * pixels. Open resets the state, builds the document's window, fits the preview to the printer's
 * page and then fills the popups. Choosing a document or page drops the cached image page_, and
 * the next paint has CurrentPage render it again through RenderPage; scrolling only shifts the
 * finished image. UpdatePageMenu sets numPages and keeps pageNum within it, and the painting
 * relies on both.
 */
#include "preview/PreviewWndw.h"

#include "base/UserAlerts.h"
#include "hub/AppWindow.h"
#include "hub/PlanChanges.h"
#include "hub/WindowRegistry.h"
#include "kit/NamedControls.h"
#include "kit/WindowFrame.h"
#include "preview/PageFrame.h"
#include "preview/PreviewCanvas.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"
#include "preview/PrintingServices.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"
#include "state/WindowCodes.h"

#if __has_include("menus/PreviewMenuBar.h")
#include "menus/MenuItem.h"
#include "menus/PreviewMenuBar.h"
// Defined only when the menu bar's header is present. Sizes are therefore computed with a menu
// height of 0 whenever menuWidget() is null.
#define VELQUIN_PREVIEW_MENU_BAR 1
#endif

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <iterator>

namespace {

constexpr int kBarThickness = 15;
constexpr int kCanvasTop = 40;
// The sum of kCanvasTop and kBarThickness: the control row above the canvas and the horizontal bar
// below it. The three must change together.
constexpr int kVerticalAllowance = 55;
constexpr int kScreenMargin = 64;
// The starting size the control coordinates in CreateControls are laid out for: the canvas is 625
// wide beside a 15-pixel bar, and the bottom bar ends at 465 + 15 = 480.
constexpr int kContentWidth = 640;
constexpr int kContentHeight = 480;

// A row's index is its document kind: DocumentMenu_Change stores the row directly in
// gPreviewSource. The assertion below checks only the number of rows, so their order must be kept
// in step with the kinds by hand.
const char* const kDocumentRows[] = {"Velquin Plan",     "ESC Calculator", "Course Calendar",
                                     "Patient Database", "Graphs",         "Compare Courses"};
static_assert(std::size(kDocumentRows) == kDocumentKindCount, "one popup row per document kind");

// A failure inside a handler is shown once; the window stays as it was.
void Guarded(const char* operation, const std::function<void()>& work) {
    // Qt does not support exceptions leaving a slot, so they end here. The second handler takes
    // those not derived from std::exception, which have no text to show.
    try {
        work();
    } catch (const std::exception& e) {
        ShowMessage(std::string("Document preview: ") + operation + " failed: " + e.what());
    } catch (...) {
        ShowMessage(std::string("Document preview: ") + operation + " failed.");
    }
}

// Searches depth first, testing an entry before its submenu; the first match wins, and null means
// that no entry has the name.
QAction* FindAction(const QList<QAction*>& actions, const QString& name) {
    for (QAction* action : actions) {
        if (action->objectName() == name) {
            return action;
        }
        if (QMenu* menu = action->menu()) {
            if (QAction* found = FindAction(menu->actions(), name)) {
                return found;
            }
        }
    }
    return nullptr;
}

QString PrintCaption(int32_t kind) {
    switch (kind) {
    case kDocumentPlanReport:
        return QStringLiteral("&Print Velquin Plan...");
    case kDocumentEquivalentCourse:
        return QStringLiteral("&Print ESC Results...");
    case kDocumentCalendar:
        return QStringLiteral("&Print Calendar...");
    case kDocumentPatientDatabase:
        return QStringLiteral("&Print Database Query...");
    // Kinds without a caption of their own, and unknown ones, get the plain wording.
    default:
        return QStringLiteral("&Print...");
    }
}

} // namespace

PreviewWndw* PreviewWndw::Existing() {
    return qobject_cast<PreviewWndw*>(WindowRegistry::Existing(AppWindow::Preview));
}

PreviewWndw* PreviewWndw::Instance() {
    // A factory registered earlier is left alone. If it makes a window of another class, the cast
    // below gives null.
    if (!WindowRegistry::HasFactory(AppWindow::Preview)) {
        WindowRegistry::SetFactory(AppWindow::Preview, &PreviewWndw::Create);
    }
    return qobject_cast<PreviewWndw*>(WindowRegistry::Get(AppWindow::Preview));
}

void PreviewWndw::ShowDocument(int32_t kind) {
    if (!WindowRegistry::HasFactory(AppWindow::Preview)) {
        WindowRegistry::SetFactory(AppWindow::Preview, &PreviewWndw::Create);
    }
    // Held as a plain QWidget because the registered factory may make something other than a
    // PreviewWndw; the two casts further down serve both cases.
    QWidget* preview = WindowRegistry::Get(AppWindow::Preview);
    if (!preview) {
        return;
    }
    ShowWindow(preview);
    // Tested after the window is shown, so asking for the current document still brings up the
    // preview but does not mark the plan as changed.
    if (gPreviewSource == kind) {
        return;
    }
    gPreviewSource = kind;
    // The plan document keeps the kind shown.
    PlanSettingChanged();
    if (auto* window = qobject_cast<PreviewWndw*>(preview)) {
        // Validate recounts the pages and corrects pageNum for the new document before anything is
        // painted.
        window->Validate();
        window->UpdateWindow();
    } else if (auto* view = dynamic_cast<PreviewView*>(preview)) {
        view->Validate();
        preview->update();
    }
}

QWidget* PreviewWndw::Create() {
    return new PreviewWndw();
}

PreviewWndw::PreviewWndw()
    : QMainWindow(nullptr, kMainWindowFlags), NamedControls("The document preview") {
    setObjectName(QStringLiteral("PreviewWndw"));
    // Closing destroys the window, so a pointer to it must not be kept past that; ask Existing or
    // Instance again instead.
    setAttribute(Qt::WA_DeleteOnClose);
    // Must come before CreateControls, which makes every control a child of content_.
    Layout();
    CreateControls();
}

void PreviewWndw::Layout() {
#ifdef VELQUIN_PREVIEW_MENU_BAR
    PreviewMenuBar::Instance().InstallOn(this);
#endif
    setWindowTitle(QStringLiteral("Velquin Document Preview"));
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("PreviewContent"));
    content_->setMinimumSize(590, 200);
    content_->setMaximumSize(32000, 32000);
    setCentralWidget(content_);
    // Lets eventFilter rearrange the canvas and scroll bars whenever the content area changes
    // size.
    content_->installEventFilter(this);
    // The menu's height is added so that the content area itself starts at 640 by 480.
    resize(kContentWidth, kContentHeight + (menuWidget() ? menuWidget()->sizeHint().height() : 0));
}

// The positions of the canvas and scroll bars are only starting values, which HandleResize
// replaces. Names matter: PreviewCanvas looks up the scroll bars as "ScrollBarH" and "ScrollBarV".
void PreviewWndw::CreateControls() {
    auto place = [this](QWidget* control, const char* name, int left, int top, int width,
                        int height) {
        control->setObjectName(QString::fromLatin1(name));
        control->setGeometry(left, top, width, height);
        Register(control);
    };

    Canvas1 = new PreviewCanvas(this, content_);
    place(Canvas1, "Canvas1", 0, 40, 625, 425);

    PageMenu = new QComboBox(content_);
    place(PageMenu, "PageMenu", 485, 10, 55, 20);
    // Filler rows until UpdatePageMenu puts in the real page numbers; the same goes for the "of
    // ##" label.
    PageMenu->addItems(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    PageMenu->setCurrentIndex(0);
    PageMenu->setToolTip(
        QStringLiteral("Selects the page to display for documents with more than one page."));

    StaticText1 = new QLabel(QStringLiteral("Page:"), content_);
    place(StaticText1, "StaticText1", 439, 10, 40, 20);
    StaticText1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    NumPagesText = new QLabel(QStringLiteral("of ##"), content_);
    place(NumPagesText, "NumPagesText", 548, 10, 49, 20);
    NumPagesText->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    DocumentMenu = new QComboBox(content_);
    place(DocumentMenu, "DocumentMenu", 286, 10, 144, 20);
    for (const char* row : kDocumentRows) {
        DocumentMenu->addItem(QString::fromLatin1(row));
    }
    DocumentMenu->setCurrentIndex(0);
    DocumentMenu->setToolTip(QStringLiteral("Selects the document to preview."));

    StaticText2 = new QLabel(QStringLiteral("Document:"), content_);
    place(StaticText2, "StaticText2", 209, 10, 71, 20);
    StaticText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ScrollBarV = new QScrollBar(Qt::Vertical, content_);
    place(ScrollBarV, "ScrollBarV", 624, 40, 1, 426);
    ScrollBarH = new QScrollBar(Qt::Horizontal, content_);
    place(ScrollBarH, "ScrollBarH", 0, 465, 625, 15);
    for (QScrollBar* bar : {ScrollBarV, ScrollBarH}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setSingleStep(20);
        bar->setPageStep(5);
        // Reports positions while the slider is being dragged, so the page moves along with it.
        bar->setTracking(true);
        bar->setFocusPolicy(Qt::StrongFocus);
    }
    // Tab stops, so a screen reader is told which way each scrolls the page.
    ScrollBarV->setAccessibleName(QStringLiteral("Scroll the page up and down"));
    ScrollBarH->setAccessibleName(QStringLiteral("Scroll the page left and right"));

    PrintBtn = new QPushButton(QStringLiteral("Print"), content_);
    place(PrintBtn, "PrintBtn", 117, 10, 80, 20);
    PrintBtn->setToolTip(QStringLiteral("Prints the current document."));

    // Kept for its name and action, outside the visible area: it must never take the focus.
    PrintBtn1 = new QPushButton(QStringLiteral("Print"), content_);
    place(PrintBtn1, "PrintBtn1", 932, -412, 32, 20);
    PrintBtn1->setToolTip(QStringLiteral("Prints the equivalent single course document."));
    PrintBtn1->setAccessibleName(QStringLiteral("Print the equivalent single course"));
    PrintBtn1->setFocusPolicy(Qt::NoFocus);

    PageSetupBtn = new QPushButton(QStringLiteral("Page Setup"), content_);
    place(PageSetupBtn, "PageSetupBtn", 15, 10, 90, 20);
    PageSetupBtn->setToolTip(
        QStringLiteral("Opens the host operating system's page setup dialog."));

    for (QPushButton* button : {PrintBtn, PrintBtn1, PageSetupBtn}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Tab in reading order; the two popups are named by their labels.
    controls::ChainInReadingOrder(content_);
    controls::NameByLabels(content_);

    // activated comes only from the user's choice, never from a selection made in code: the
    // user-action flag is set and used within the one choice.
    connect(PageMenu, &QComboBox::activated, this, [this] {
        Guarded("choosing the page", [this] {
            PageMenu_MouseDown();
            PageMenu_Change();
        });
    });
    connect(DocumentMenu, &QComboBox::activated, this, [this] {
        Guarded("choosing the document", [this] {
            DocumentMenu_MouseDown();
            DocumentMenu_Change();
        });
    });
    connect(ScrollBarV, &QScrollBar::valueChanged, this, [this] { ScrollBarV_ValueChanged(); });
    connect(ScrollBarH, &QScrollBar::valueChanged, this, [this] { ScrollBarH_ValueChanged(); });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtn_Action(); });
    connect(PrintBtn1, &QPushButton::clicked, this, [this] { PrintBtn_Action(); });
    connect(PageSetupBtn, &QPushButton::clicked, this, [this] { PageSetupBtn_Action(); });
}

void PreviewWndw::Open() {
    Init();
    // The preview is created to be shown: the window of the document it shows is built with
    // it, hidden, as when the user chooses that document.
    CreateDocumentWindow(gPreviewSource);
    // Top and left are applied separately, and a stored 0 leaves that coordinate where the window
    // already is.
    if (gWindowsState.PreviewWndwTop != 0 || gWindowsState.PreviewWndwLeft != 0) {
        QRect area = geometry();
        if (gWindowsState.PreviewWndwTop != 0) {
            area.moveTop(gWindowsState.PreviewWndwTop);
        }
        if (gWindowsState.PreviewWndwLeft != 0) {
            area.moveLeft(gWindowsState.PreviewWndwLeft);
        }
        setGeometry(area);
    }
    // Runs before UpdateControls so that EnsurePageSetup, called inside it, has had its turn
    // before the pages are counted.
    AdjustToPrinter();
    UpdateControls();
}

// Returns to page 1 at the top left corner with no user choice pending. numPages is only
// provisional until UpdatePageMenu counts the pages.
void PreviewWndw::Init() {
    pageNum = 1;
    numPages = 1;
    pageNumDirty = false;
    previewWndwDirty = false;
    // The bar values are used directly as pixel offsets into the page, so they must start from 0.
    ScrollBarH->setMinimum(0);
    ScrollBarV->setMinimum(0);
    ScrollBarH->setValue(0);
    ScrollBarV->setValue(0);
}

// Screen pixels per printer dot, taken from the horizontal resolutions and used for both
// directions: a 96 dpi screen and a 72 dpi printer give 1.333.
double PreviewWndw::PreviewScale() const {
    const double printerDpi =
        gPrinterSetup ? gPrinterSetup->HorizontalResolution() : PrinterSetup::kDotsPerInch;
    const double screenDpi = logicalDpiX() > 0 ? logicalDpiX() : 96.0;
    return printerDpi > 0 ? screenDpi / printerDpi : 1.0;
}

// The page's size in logical screen pixels: 612 by 792 dots at a scale of 1.333 become 816 by
// 1056. Without a page setup the result is an invalid size of -1 by -1, which makes HandleResize
// hide both scroll bars.
QSize PreviewWndw::PagePixels() const {
    if (!gPrinterSetup) {
        return {};
    }
    const double scale = PreviewScale();
    const auto toPixels = [scale](int64_t dots) {
        return static_cast<int>(
            std::clamp(std::lround(static_cast<double>(dots) * scale), 0L, 30000L));
    };
    return {toPixels(gPrinterSetup->PrintableWidth()), toPixels(gPrinterSetup->PrintableHeight())};
}

QSize PreviewWndw::ContentSize() const {
    // A hidden window lays its content out only when shown; until then it is the window less
    // its menu bar.
    if (isVisible()) {
        return content_->size();
    }
    return size() - QSize(0, menuWidget() ? menuWidget()->sizeHint().height() : 0);
}

// Fits the window to the page, then to the screen, and last to the content's minimum size, which
// therefore wins. A page of 816 by 1056 asks for 831 by 1111; with 1920 by 1040 available and a
// 22-pixel menu, the height is cut to 1040 - 64 - 22 = 954 and the window becomes 831 by 976.
void PreviewWndw::AdjustToPrinter() {
    EnsurePageSetup();
    QSize size = ContentSize();
    if (gPrinterSetup) {
        const QSize page = PagePixels();
        size = QSize(page.width() + kBarThickness, page.height() + kVerticalAllowance);
    }
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        size.setWidth(std::min(size.width(), available.width() - kScreenMargin));
        size.setHeight(std::min(size.height(), available.height() - kScreenMargin - menuHeight));
    }
    size = size.expandedTo(content_->minimumSize());
    resize(size.width(), size.height() + menuHeight);
    // Called directly because a hidden window receives its resize event only when shown, and an
    // unchanged size sends none.
    HandleResize();
    UpdateWindow();
}

// Keeps the control row fixed and gives the rest to the canvas and bars. The space for the bars
// stays reserved even while they are hidden.
void PreviewWndw::HandleResize() {
    const QSize area = ContentSize();
    const int w = area.width();
    const int h = area.height();
    ScrollBarV->setGeometry(w - kBarThickness, kCanvasTop, kBarThickness, h - kVerticalAllowance);
    ScrollBarH->setGeometry(0, h - kBarThickness, w - kBarThickness, kBarThickness);
    Canvas1->setGeometry(0, kCanvasTop, w - kBarThickness, h - kVerticalAllowance);

    const QSize page = PagePixels();
    // The range is the part of the page that does not fit, so at the maximum the page's far edge
    // meets the canvas edge. A page 816 wide on a canvas 625 wide scrolls by up to 191 pixels.
    const auto fit = [](QScrollBar* bar, int range, int visible) {
        if (range > 0) {
            bar->setEnabled(true);
            bar->setVisible(true);
            bar->setMaximum(range);
            bar->setPageStep(std::max(5, visible));
        } else {
            bar->setEnabled(false);
            bar->setVisible(false);
            // A page that fits is drawn from its corner, so any earlier offset is cleared.
            bar->setValue(0);
            bar->setMaximum(0);
        }
    };
    fit(ScrollBarH, page.width() - Canvas1->width(), Canvas1->width());
    fit(ScrollBarV, page.height() - Canvas1->height(), Canvas1->height());
}

// Clears the failure mark too, so a page that could not be drawn gets another attempt.
void PreviewWndw::InvalidatePage() {
    pageValid_ = false;
    pageFailed_ = false;
    page_ = QImage();
}

// Redraws the current page without recounting; when the number of pages may have changed, Validate
// is the one to call.
void PreviewWndw::UpdateWindow() {
    InvalidatePage();
    update();
    Canvas1->update();
}

void PreviewWndw::UpdateControls() {
    UpdateDocumentMenu();
    UpdatePageMenu();
}

void PreviewWndw::Validate() {
    InvalidatePage();
    UpdateControls();
    Canvas1->update();
}

void PreviewWndw::UpdateDocumentMenu() {
    // A kind without a row (only from an old plan document) shows no row; it prints as the plan.
    const bool known = gPreviewSource >= 0 && gPreviewSource < DocumentMenu->count();
    DocumentMenu->setCurrentIndex(known ? gPreviewSource : -1);
}

// Rebuilds the list and keeps the current page where it can: page 4 of a document that now has 2
// pages becomes page 2. With no pages, pageNum stays at 1 and so exceeds numPages, which
// Canvas1_Paint takes as nothing to draw.
void PreviewWndw::UpdatePageMenu() {
    numPages = CountPrintPages(this);
    PageMenu->clear();
    for (int64_t page = 1; page <= numPages; ++page) {
        PageMenu->addItem(QString::number(page));
    }
    pageNum = std::clamp<int64_t>(pageNum, 1, std::max<int64_t>(1, numPages));
    PageMenu->setCurrentIndex(static_cast<int>(pageNum - 1));
    NumPagesText->setText(QStringLiteral(" of ") + QString::number(numPages));
}

// Marks the next PageMenu_Change as the user's own; that call uses the mark up, and a change
// without it is ignored.
bool PreviewWndw::PageMenu_MouseDown() {
    pageNumDirty = true;
    return false;
}

void PreviewWndw::PageMenu_Change() {
    if (!pageNumDirty) {
        return;
    }
    pageNumDirty = false;
    const int row = PageMenu->currentIndex();
    if (row < 0) {
        return;
    }
    // Rows count from 0, pages from 1.
    pageNum = row + 1;
    UpdateWindow();
}

bool PreviewWndw::DocumentMenu_MouseDown() {
    previewWndwDirty = true;
    return false;
}

void PreviewWndw::DocumentMenu_Change() {
    if (!previewWndwDirty) {
        return;
    }
    previewWndwDirty = false;
    const int row = DocumentMenu->currentIndex();
    if (row < 0) {
        return;
    }
    // Stored before the window is built and the pages are counted, so that both steps work with
    // the new document.
    gPreviewSource = row;
    PlanSettingChanged();
    // The one place besides opening where the preview builds a document's window.
    CreateDocumentWindow(gPreviewSource);
    // Precedes the redraw because pageNum carries over from the previous document and must first
    // be brought within the new page count.
    UpdateControls();
    UpdateWindow();
}

void PreviewWndw::ScrollBarV_ValueChanged() {
    // Painting comes from the rendered page, so every change of position shows at once.
    Canvas1->update();
}

void PreviewWndw::ScrollBarH_ValueChanged() {
    Canvas1->update();
}

void PreviewWndw::PrintBtn_Action() {
    Guarded("printing", [this] { PrintDocument(this); });
}

void PreviewWndw::PageSetupBtn_Action() {
    Guarded("the page setup", [] { ShowPageSetup(); });
}

// Draws a page into a new image and returns a null image when it can't. It works from its
// arguments and gPrinterSetup, not from the page the window currently shows.
QImage PreviewWndw::RenderPage(int32_t kind, int64_t page, int64_t pages, double scale,
                               double pixelRatio) {
    // The finite checks come with the sign checks because NaN passes a test such as scale <= 0.
    if (!gPrinterSetup || page < 1 || page > pages || !DocumentAvailable(kind) ||
        !std::isfinite(scale) || scale <= 0 || !std::isfinite(pixelRatio) || pixelRatio <= 0) {
        return {};
    }
    const int64_t width = gPrinterSetup->PrintableWidth();
    const int64_t height = gPrinterSetup->PrintableHeight();
    // Physical pixels per printer dot. At a scale of 1.333 and a pixel ratio of 2, a page 612 dots
    // wide is rendered 1632 pixels wide, keeping text sharp on dense screens.
    const double factor = scale * pixelRatio;
    const auto pixels = [factor](int64_t dots) {
        // At least one pixel each way, since an image with an empty side is null and can't be
        // painted on.
        return static_cast<int>(
            std::clamp(std::lround(static_cast<double>(dots) * factor), 1L, 30000L));
    };
    QImage image(pixels(width), pixels(height), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Fonts take their size from the printer's resolution, as on paper.
    image.setDotsPerMeterX(
        static_cast<int>(std::lround(gPrinterSetup->HorizontalResolution() / 0.0254)));
    image.setDotsPerMeterY(
        static_cast<int>(std::lround(gPrinterSetup->VerticalResolution() / 0.0254)));
    {
        // The inner block ends the painter before the image is changed further and returned.
        QPainter g(&image);
        g.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
        // Page drawing works in printer dots throughout; this one transform brings it to pixels.
        g.scale(factor, factor);
        if (!DrawDocumentPage(g, kind, 0, 0, width, height, page, pages)) {
            return {};
        }
    }
    // Set only after painting: a painter opened on an image with a pixel ratio applies that ratio
    // itself, on top of factor. From here on the 1632 pixels count as 816 logical ones, matching
    // PagePixels.
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

// Renders at most once between invalidations: afterwards either pageValid_ or pageFailed_ is set,
// and later paints reuse page_. A null image means failure. No exception gets out, as the caller
// is a paint handler.
const QImage& PreviewWndw::CurrentPage() {
    if (!pageValid_ && !pageFailed_) {
        try {
            page_ = RenderPage(gPreviewSource, pageNum, numPages, PreviewScale(),
                               Canvas1->devicePixelRatioF());
            pageValid_ = !page_.isNull();
            pageFailed_ = !pageValid_;
        } catch (...) {
            // A failing page drawing shows as an empty page and is not retried on every paint.
            page_ = QImage();
            pageFailed_ = true;
        }
    }
    return page_;
}

void PreviewWndw::Canvas1_Paint(QPainter& g) {
    // Covers the whole canvas first, including the parts the page doesn't reach, because the
    // canvas promises opaque painting.
    g.fillRect(Canvas1->rect(), Canvas1->palette().color(QPalette::Mid));
    if (pageNum < 1 || pageNum > numPages) {
        return;
    }
    const QImage& page = CurrentPage();
    if (page.isNull()) {
        g.setPen(Canvas1->palette().color(QPalette::WindowText));
        g.drawText(Canvas1->rect(), Qt::AlignCenter,
                   DocumentAvailable(gPreviewSource)
                       ? QStringLiteral("This page could not be drawn.")
                       : QStringLiteral("This document is not available."));
        return;
    }
    // Scrolling moves the page the opposite way: a horizontal value of 100 draws it 100 pixels
    // further left.
    g.drawImage(QPoint(-ScrollBarH->value(), -ScrollBarV->value()), page);
}

// Runs the same actions as the buttons, and returns false for names it doesn't handle.
bool PreviewWndw::HandleMenuItem(const QString& itemName) {
    if (itemName == QLatin1String("FilePrint")) {
        PrintBtn_Action();
        return true;
    }
    if (itemName == QLatin1String("FilePageSetup")) {
        PageSetupBtn_Action();
        return true;
    }
    return false;
}

// Makes the print entry name the document being previewed. Without a menu bar or a "FilePrint"
// entry it does nothing.
void PreviewWndw::EnableMenuItems() {
    QMenuBar* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar) {
        return;
    }
    QAction* print = FindAction(bar->actions(), QStringLiteral("FilePrint"));
    if (!print) {
        return;
    }
    const QString caption = PrintCaption(gPreviewSource);
#ifdef VELQUIN_PREVIEW_MENU_BAR
    if (auto* item = dynamic_cast<MenuItem*>(print)) {
        item->SetText(caption);
        return;
    }
#endif
    print->setText(caption);
}

void PreviewWndw::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Moves made while hidden, such as the placement in Open, are not recorded as the window's
    // position.
    if (isVisible()) {
        RecordWindowPlace(this, gWindowsState.PreviewWndwTop, gWindowsState.PreviewWndwLeft);
    }
}

void PreviewWndw::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // The event is also sent when the window loses activation. Only on gaining it are the pages
    // recounted, since the plan may have been edited in another window meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Guarded("bringing the preview up to date", [this] { UpdateControls(); });
    }
}

void PreviewWndw::showEvent(QShowEvent* event) {
    // While hidden the preview is not told of changes; it shows the document as it is now.
    InvalidatePage();
    QMainWindow::showEvent(event);
}

bool PreviewWndw::eventFilter(QObject* watched, QEvent* event) {
    // Canvas1 is tested because content_ is watched from Layout on, before CreateControls has made
    // the canvas. The event is then passed on, so content_ still handles its own resize.
    if (watched == content_ && event->type() == QEvent::Resize && Canvas1) {
        HandleResize();
    }
    return QMainWindow::eventFilter(watched, event);
}
