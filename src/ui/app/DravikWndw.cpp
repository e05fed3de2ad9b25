/*
 * Shows a fixed-size window with a logo, two text blocks and a button that opens a web address.
 * Instance hands out one current window through a file-wide pointer; closing clears that pointer
 * and leaves the deletion to the event loop, so the next Instance builds a new window. The logo is
 * painted by the window itself, which watches its canvas child through an event filter.
 */
#include "app/DravikWndw.h"

#include "app/DesktopHooks.h"
#include "app/UpdateServer.h"
#include "kit/Pictures.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>

namespace {

DravikWndw* gDravikWindow = nullptr;

const char* const kDistributedBy = "Velquin is distributed by\n"
                                   "\n"
                                   "Dravik Clinical Software\n"
                                   "Anytown, Example Country\n"
                                   "contact@dravik.example";

const char* const kServices = "Radiobiological planning tools\n"
                              "Treatment calendars\n"
                              "Clinical database integration\n"
                              "Training for physicists\n"
                              "Support for clinics";

// Places a label in the right-hand column: x 260 to 460 leaves a margin of 20 in the 480-wide
// window. With a height of 82, the tops 14 and 108 give 14 to 96 and 108 to 190, clear of the
// button at 208.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int top) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(260, top, 200, 82);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // The layout counts font sizes in pixels, as the desktop did where it was drawn.
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    // In the palette's text colour: the label stands on the window's background.
    return label;
}

} // namespace

DravikWndw* DravikWndw::Instance() {
    if (gDravikWindow == nullptr) {
        gDravikWindow = new DravikWndw();
    }
    return gDravikWindow;
}

DravikWndw::DravikWndw()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      NamedControls("The maker window") {
    setObjectName(QStringLiteral("DravikWndw"));
    setWindowTitle(QStringLiteral("Dravik"));
    setFixedSize(480, 252);

    Canvas1 = new QWidget(this);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 14, 200, 200);
    Canvas1->setFocusPolicy(Qt::NoFocus);
    // Routes the canvas's paint events to eventFilter, which spares it a widget class of its own.
    Canvas1->installEventFilter(this);
    Register(Canvas1);

    Register(MakeLabel(this, "StaticText1", kDistributedBy, 14));
    Register(MakeLabel(this, "StaticText2", kServices, 108));

    auto* button = new QPushButton(MakerWebCaption(), this);
    button->setObjectName(QStringLiteral("URLBtn"));
    button->setGeometry(260, 208, 200, 20);
    button->setToolTip(QStringLiteral("Click to connect to the Dravik web site."));
    connect(button, &QPushButton::clicked, this, &DravikWndw::URLBtn_Action);
    // The button is hidden rather than left out, so it can still be registered below.
    if (!HasUpdateServer()) {
        button->hide();
    }
    Register(button);
}

DravikWndw::~DravikWndw() {
    // Deletion is deferred, so a newer window may already be the current one; clearing the pointer
    // without the test would lose it.
    if (gDravikWindow == this) {
        gDravikWindow = nullptr;
    }
}

void DravikWndw::Show() {
    show();
    raise();
    activateWindow();
}

void DravikWndw::Canvas1_Paint(QPainter& g) {
    if (const QPixmap* logo = Pictures::DravikLogo200x200()) {
        g.drawPixmap(0, 0, *logo);
    }
}

void DravikWndw::URLBtn_Action() {
    OpenInBrowser(QUrl(MakerWebAddress()));
}

bool DravikWndw::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Canvas1 && event->type() == QEvent::Paint) {
        QPainter g(Canvas1);
        Canvas1_Paint(g);
        // True ends the event here, so the canvas's own handler does not run for it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DravikWndw::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DravikWndw::closeEvent(QCloseEvent* event) {
    if (gDravikWindow == this) {
        gDravikWindow = nullptr;
    }
    event->accept();
    // Deferred because the window is still handling its own close event.
    deleteLater();
}
