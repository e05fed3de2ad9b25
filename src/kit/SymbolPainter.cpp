// Paints a parameter symbol picture on a canvas, chosen by the canvas's palette.
#include "kit/SymbolPainter.h"

#include "kit/Pictures.h"

#include <QPainter>
#include <QWidget>

bool PaletteIsDark(const QWidget& widget) {
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

void PaintParameterSymbol(QPainter& g, const QWidget& canvas, const QString& symbol) {
    g.fillRect(canvas.rect(), canvas.palette().color(canvas.backgroundRole()));
    const QString name =
        symbol + (PaletteIsDark(canvas) ? QStringLiteral("_Dark.png") : QStringLiteral(".tif"));
    if (const QPixmap* picture = Pictures::Get(name)) {
        g.drawPixmap(0, 0, *picture);
    }
}
