#include "app/LaunchWndw.h"

#include "kit/Pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QScreen>

namespace {

QPointer<LaunchWndw> gLaunch;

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

LaunchWndw::LaunchWndw()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("LaunchWndw"));
    setWindowTitle(QStringLiteral("Velquin"));
    setFixedSize(kWidth, kHeight);
    setAttribute(Qt::WA_QuitOnClose, false);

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
        move(area.left() + (area.width() - kWidth) / 2, area.top() + (area.height() - kHeight) / 2);
    }
}

void LaunchWndw::ShowLine(const QString& text) {
    message_->setText(text);
    emit LineShown(text);
    if (!isVisible()) {
        return;
    }
    // Only the line changed: its strip, repainted with the backdrop under it, shows what a repaint
    // of the whole window would, with a twelfth of the pixels drawn and sent to the window system.
    // Painted at once, not by update(): start-up blocks the event loop between two lines, and the
    // window system's update request may come only after the next step has begun.
    message_->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LaunchWndw::UpdateWindow() {
    if (!isVisible()) {
        return;
    }
    // Painted at once, as every line is (ShowLine): start-up holds the event loop.
    repaint();
    // The window system maps and exposes a new window through events; let those through, but
    // nothing the user does, so start-up stays the only thing running.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void LaunchWndw::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (const QPixmap* backdrop = Pictures::VelquinNewLaunchBkg500x225()) {
        painter.drawPixmap(0, 0, *backdrop);
    } else {
        painter.fillRect(rect(), palette().window());
    }
}

void LaunchWndw::closeEvent(QCloseEvent* event) {
    // Only start-up hides the window; the user cannot dismiss it.
    event->ignore();
}
