#include "graphs/PlotCanvas.h"

#include "graphs/PlotWndw.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>

PlotCanvas::PlotCanvas(PlotWndw* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setFocusPolicy(Qt::NoFocus);
    // The canvas paints every pixel of itself (the graph fills its box, or the backdrop fills
    // it first): its parents' backgrounds under it are not painted first only to be covered.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A font installed or removed may change how the graph's fonts are matched and measured.
    connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
        backdrop_.Invalidate();
        update();
    });
}

void PlotCanvas::paintEvent(QPaintEvent* /*event*/) {
    QPainter g(this);
    owner_->Canvas1_Paint(g, width(), height());
}

void PlotCanvas::changeEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::StyleChange:
        backdrop_.Invalidate();
        break;
    default:
        break;
    }
    QWidget::changeEvent(event);
}
