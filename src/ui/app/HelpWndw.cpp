/*
 * Shows the loaded read-me in a read-only text field with two buttons for the user guide, and
 * prints it page by page. Instance keeps one current window; the constructor builds the controls,
 * lays them out and has Open copy the text from gHelp, so the load should come before the window.
 * DrawPage prints what the field holds, in a box from PrintBox whose lower end DrawFooter takes
 * for the rule, version and page number.
 */
#include "app/HelpWndw.h"

#include "app/HelpClass.h"
#include "app/UserGuides.h"
#include "base/UserAlerts.h"
#include "state/Globals.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Null when no window is open. closeEvent and the destructor both clear it, but only while it
// still points to the window concerned.
HelpWndw* gHelpWindow = nullptr;

// The shipped read-me keeps its lines to this many characters.
constexpr int kReadMeColumns = 88;

// The printable box of a page: 1 cm on the left, 0.5 cm on the right, 0.25 cm at top and bottom,
// and 4 dots inside that.
struct PageBox {
    // These are edges in device dots, not widths.
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Falls back on 72 dots per inch when the device reports none. At 72, a page 595 wide from left 0
// gives left 28 + 4 = 32 and right 580 - 4 = 576.
PageBox PrintBox(const QPaintDevice& device, int left, int top, int width, int height) {
    const double dpiX = device.logicalDpiX() > 0 ? device.logicalDpiX() : 72;
    const double dpiY = device.logicalDpiY() > 0 ? device.logicalDpiY() : 72;
    PageBox box;
    box.left = static_cast<int>(left + 0.3937 * dpiX) + 4;
    box.right = static_cast<int>(left + width - 0.19685 * dpiX) - 4;
    box.top = static_cast<int>(top + 0.098425 * dpiY) + 4;
    box.bottom = static_cast<int>(top + height - 0.098425 * dpiY) - 4;
    return box;
}

// The footer of a read-me page: a rule, the version and the page number without a total.
// Returns the y at which the page body ends.
int DrawFooter(QPainter& g, const PageBox& box, int page) {
    QFont font = g.font();
    font.setPointSize(8);
    g.setFont(font);
    // Measured against the painter's device, whose resolution can differ from the screen's.
    const QFontMetrics metrics(font, g.device());
    const int baseline = box.bottom - metrics.descent();
    const int rule = baseline - metrics.ascent() - metrics.height() / 2;
    g.setPen(Qt::gray);
    g.drawLine(box.left, rule, box.right, rule);
    g.setPen(Qt::black);
    const QString version = QString::fromStdString(gVersionText);
    g.drawText(box.left, baseline, QStringLiteral("Velquin Read Me  ") + version);
    const QString number = QStringLiteral(" page ") + QString::number(page);
    g.drawText(box.right - metrics.horizontalAdvance(number), baseline, number);
    return rule - metrics.height() / 2;
}

} // namespace

HelpWndw* HelpWndw::Instance() {
    if (gHelpWindow == nullptr) {
        gHelpWindow = new HelpWndw();
    }
    return gHelpWindow;
}

HelpWndw::HelpWndw() : QWidget(nullptr, Qt::Window), NamedControls("The read-me window") {
    setObjectName(QStringLiteral("HelpWndw"));
    setWindowTitle(QStringLiteral("Velquin Read Me"));
    resize(640, 480);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    HelpField = new QTextEdit(this);
    HelpField->setObjectName(QStringLiteral("HelpField"));
    HelpField->setAccessibleName(QStringLiteral("Velquin Read Me"));
    HelpField->setReadOnly(true);
    HelpField->setAcceptRichText(true);
    HelpField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    HelpField->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    HelpField->setLineWrapMode(QTextEdit::WidgetWidth);
    // The read-me is laid out in columns of a fixed-pitch font (formulas, tables, underlines).
    QFont fieldFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fieldFont.setStyleHint(QFont::Monospace);
    fieldFont.setFixedPitch(true);
    fieldFont.setPointSize(10);
    HelpField->setFont(fieldFont);
    const QFontMetrics metrics(fieldFont);
    HelpField->setTabStopDistance(8 * metrics.horizontalAdvance(QLatin1Char(' ')));
    // The text in the palette's own roles (Text on Base), on a light desktop black on white.

    HelpBtn = new QPushButton(QStringLiteral("Local User Guide"), this);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setToolTip(QStringLiteral("Opens the user guide in your web browser."));
    OnlineBtn = new QPushButton(QStringLiteral("Online User Guide"), this);
    OnlineBtn->setObjectName(QStringLiteral("OnlineBtn"));
    OnlineBtn->setToolTip(QStringLiteral("Opens the user guide in your web browser."));
    Register(HelpField);
    Register(HelpBtn);
    Register(OnlineBtn);
    for (QPushButton* button : {HelpBtn, OnlineBtn}) {
        // Sized in pixels so that the caption sits in the 22-pixel button.
        QFont font = button->font();
        font.setPixelSize(12);
        button->setFont(font);
    }
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        // An exception must not travel out of a slot into Qt's event loop, so it ends here as a
        // message.
        try {
            HelpBtn_Action();
        } catch (...) {
            ShowMessage("The local user guide could not be opened.");
        }
    });
    connect(OnlineBtn, &QPushButton::clicked, this, [this] {
        try {
            OnlineBtn_Action();
        } catch (...) {
            ShowMessage("The online user guide could not be opened.");
        }
    });
    // Wide enough for a read-me line of kReadMeColumns characters without wrapping.
    const int field = metrics.horizontalAdvance(QString(kReadMeColumns, QLatin1Char('M'))) +
                      2 * static_cast<int>(HelpField->document()->documentMargin()) +
                      2 * HelpField->frameWidth() +
                      style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
    // The 40 is the margin of 20 on either side that HandleResize leaves; a field of 700 gives a
    // window of 740.
    resize(std::max(640, field + 40), 480);
    // A hidden widget gets its resize event only when shown, so the controls are placed by hand
    // first.
    HandleResize();
    Open();
}

HelpWndw::~HelpWndw() {
    if (gHelpWindow == this) {
        gHelpWindow = nullptr;
    }
}

void HelpWndw::Open() {
    if (gHelp && gHelp->valid) {
        // The explicit length keeps a NUL byte in the text from cutting it short.
        HelpField->setPlainText(
            QString::fromUtf8(gHelp->text.data(), static_cast<qsizetype>(gHelp->text.size())));
    } else {
        const QString name = gHelp ? QString::fromStdString(gHelp->fileName) : QString();
        HelpField->setPlainText((name.isEmpty() ? QStringLiteral("ReadMe.txt") : name) +
                                QStringLiteral(" not found."));
    }
}

void HelpWndw::Show() {
    show();
    raise();
    activateWindow();
}

void HelpWndw::HelpBtn_Action() {
    ShowLocalUserGuide();
}

void HelpWndw::OnlineBtn_Action() {
    ShowOnlineGuide();
}

void HelpWndw::HandleResize() {
    const int h = height();
    // At a height of 480 the field runs from 20 to 420 and the buttons from 438 to 460. At the
    // minimum height of 64 the field's would be -16, which max turns into 0.
    HelpField->setGeometry(20, 20, std::max(0, width() - 40), std::max(0, h - 80));
    HelpBtn->setGeometry(20, h - 42, 150, 22);
    OnlineBtn->setGeometry(190, h - 42, 150, 22);
}

void HelpWndw::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    HandleResize();
}

void HelpWndw::closeEvent(QCloseEvent* event) {
    // Cleared at once, as deleteLater keeps the object alive for a while and Instance must not
    // return a closing window.
    if (gHelpWindow == this) {
        gHelpWindow = nullptr;
    }
    event->accept();
    deleteLater();
}

void HelpWndw::DrawPage(QPainter* g, int left, int top, int width, int height) {
    if (g == nullptr || g->device() == nullptr) {
        return;
    }
    QPaintDevice* device = g->device();
    const PageBox box = PrintBox(*device, left, top, width, height);
    int page = 1;
    // Page 1's footer is drawn first because its upper end sets the body height used for every
    // page.
    const int bodyBottom = DrawFooter(*g, box, page);
    const int bodyHeight = bodyBottom - box.top;
    const int bodyWidth = box.right - box.left;
    if (bodyHeight <= 0 || bodyWidth <= 0) {
        return;
    }
    // A copy is laid out for the printer, so the field's own layout on the screen stays as it is.
    std::unique_ptr<QTextDocument> document(HelpField->document()->clone());
    document->setDefaultFont(HelpField->font());
    // Set before the page count is read, since line breaks and heights follow the device's
    // resolution.
    document->documentLayout()->setPaintDevice(device);
    document->setPageSize(QSizeF(bodyWidth, bodyHeight));
    auto* paged = dynamic_cast<QPagedPaintDevice*>(device);
    // A device that cannot start a new page gets the first page only.
    const int pages = paged != nullptr ? std::max(1, document->pageCount()) : 1;
    for (; page <= pages; ++page) {
        if (page > 1) {
            // paged cannot be null here, as more than one page is allowed only for a paged device.
            paged->newPage();
            DrawFooter(*g, box, page);
        }
        g->save();
        // Moves the page's slice of the document to the top of the box: with box.top 11 and a body
        // height of 700, page 3 shifts by 11 - 1400 = -1389, so y 1400 of the document lands at
        // 11.
        g->translate(box.left, box.top - (page - 1) * bodyHeight);
        document->drawContents(g, QRectF(0, (page - 1) * bodyHeight, bodyWidth, bodyHeight));
        g->restore();
    }
}
