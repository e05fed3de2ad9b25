// Paints a parameter symbol on a canvas in the colours of the canvas's palette.
#include "kit/SymbolPainter.h"

#include "kit/PictureArtist.h"

#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <map>
#include <utility>

namespace {

// Each symbol in each ink, drawn once: a palette has few text colours.
const QPixmap& SymbolIn(const QString& symbol, const QColor& ink) {
    static std::map<std::pair<QString, QRgb>, QPixmap> drawn;
    const auto key = std::make_pair(symbol, ink.rgba());
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        found =
            drawn.emplace(key, QPixmap::fromImage(PictureArtist::DrawSymbol(symbol, ink))).first;
    }
    return found->second;
}

} // namespace

bool PaletteIsDark(const QWidget& widget) {
    return widget.palette().color(QPalette::Window).lightness() < 128;
}

void PaintParameterSymbol(QPainter& g, const QWidget& canvas, const QString& symbol,
                          bool grayWhenDisabled) {
    const QPalette& palette = canvas.palette();
    g.fillRect(canvas.rect(), palette.color(canvas.backgroundRole()));
    const QPalette::ColorGroup group =
        !canvas.isEnabled() && grayWhenDisabled ? QPalette::Disabled : QPalette::Active;
    g.drawPixmap(0, 0, SymbolIn(symbol, palette.color(group, canvas.foregroundRole())));
}
