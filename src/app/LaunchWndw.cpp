/*
 * Shows a fixed-size start-up window with a painted backdrop and one changing line of text. The
 * backdrop is drawn once in the constructor and only copied at each paint, while the text sits in
 * a child label above it. ShowLine changes the label, emits its signal and then forces the paint
 * at once, because start-up does not return to the event loop between lines. One shared pointer
 * holds the single window for Instance and Existing.
 */
#include "app/LaunchWndw.h"

#include "state/AppVersion.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>

namespace {

// Becomes null by itself when the window is deleted, so Instance then makes a new one and Existing
// gives null instead of a dangling pointer.
QPointer<LaunchWndw> gLaunch;

// The program's own 500 x 225 backdrop: a blue title band over a pale field that carries the
// dark-blue progress line.
QPixmap MakeBackdrop() {
    QPixmap picture(LaunchWndw::kWidth, LaunchWndw::kHeight);
    picture.fill(QColor(244, 247, 252));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient band(0, 0, 0, 150);
    band.setColorAt(0, QColor(20, 52, 120));
    band.setColorAt(1, QColor(58, 110, 190));
    painter.fillRect(QRect(0, 0, LaunchWndw::kWidth, 150), band);

    // Three dose arcs converging on a target, the program's motif.
    painter.setPen(QPen(QColor(255, 255, 255, 70), 2));
    for (int i = 0; i < 3; ++i) {
        // The radii are 40, 62 and 84 around (430, 75), the centre of the dot below. Qt counts arc
        // angles in sixteenths of a degree, so each arc runs counter-clockwise from 100 to 260
        // degrees, on the left of the dot.
        const int r = 40 + 22 * i;
        painter.drawArc(QRect(430 - r, 75 - r, 2 * r, 2 * r), 100 * 16, 160 * 16);
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 196, 64));
    painter.drawEllipse(QPointF(430, 75), 9, 9);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(40);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(28, 30, 360, 50), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Velquin"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(15);
    painter.setFont(subtitle);
    painter.setPen(QColor(222, 232, 248));
    painter.drawText(QRect(30, 82, 380, 24), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Planner for Radiation Therapy"));
    subtitle.setPixelSize(12);
    painter.setFont(subtitle);
    painter.drawText(QRect(30, 108, 380, 20), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Version %1.%2.%3")
                         .arg(kAppMajorVersion)
                         .arg(kAppMinorVersion)
                         .arg(kAppPatchVersion));

    painter.setPen(QPen(QColor(190, 204, 226), 1));
    // With antialiasing, a one-pixel line centred on 170.5 covers exactly pixel row 170; at a
    // whole number it would blur over two rows.
    painter.drawLine(QPointF(20, 170.5), QPointF(480, 170.5));
    return picture;
}

} // namespace

LaunchWndw* LaunchWndw::Instance() {
    if (!gLaunch) {
        gLaunch = new LaunchWndw();
    }
    return gLaunch;
}

LaunchWndw* LaunchWndw::Existing() {
    return gLaunch;
}

// CustomizeWindowHint drops the default title bar buttons, leaving a title without a close box.
LaunchWndw::LaunchWndw()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("LaunchWndw"));
    setWindowTitle(QStringLiteral("Velquin"));
    setFixedSize(kWidth, kHeight);
    // Closing the last other window can still quit the program, since this window does not count
    // for that.
    setAttribute(Qt::WA_QuitOnClose, false);
    backdrop_ = MakeBackdrop();

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("Message"));
    message_->setGeometry(20, 186, 460, 20);
    message_->setAlignment(Qt::AlignCenter);
    message_->setWordWrap(false);
    message_->setTextInteractionFlags(Qt::NoTextInteraction);
    message_->setTextFormat(Qt::PlainText);
    message_->setAttribute(Qt::WA_TranslucentBackground);
    message_->setAutoFillBackground(false);
    QFont font = message_->font();
    font.setPointSize(12);
    font.setBold(false);
    font.setItalic(false);
    message_->setFont(font);
    QPalette palette = message_->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 127));
    message_->setPalette(palette);

    CentreOnMainScreen();
    Init();
}

void LaunchWndw::Init() {
    offset = 0;
}

void LaunchWndw::CentreOnMainScreen() {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // The screen's own corner is added because a primary screen need not start at 0, 0. On a
        // 1920 x 1080 screen at the origin the window goes to (710, 427), the half pixel being cut
        // off.
        move(area.left() + (area.width() - kWidth) / 2, area.top() + (area.height() - kHeight) / 2);
    }
}

void LaunchWndw::ShowLine(const QString& text) {
    message_->setText(text);
    // Listeners get the line even while the window is hidden, when UpdateWindow returns without
    // painting.
    emit LineShown(text);
    UpdateWindow();
}

void LaunchWndw::UpdateWindow() {
    if (!isVisible()) {
        return;
    }
    // repaint() paints before it returns, whereas update() would only queue an event.
    repaint();
    // The window system maps and exposes a new window through events; let those through, but
    // nothing the user does, so start-up stays the only thing running.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LaunchWndw::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, backdrop_);
}

void LaunchWndw::closeEvent(QCloseEvent* event) {
    // Only start-up hides the window; the user cannot dismiss it.
    event->ignore();
}
