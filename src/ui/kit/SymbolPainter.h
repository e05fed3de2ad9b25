#pragma once

// The parameter symbols (alpha/beta, 2 alpha/beta, DT, gamma/alpha) of the plan, graph settings
// and tolerance windows. One routine paints every symbol canvas: the canvas's own background,
// then the symbol at the top-left corner in the colour the canvas's palette gives its text, so
// the symbol reads on every palette, light or dark, as the window's own text does.
#include <QString>

class QPainter;
class QWidget;

// Whether the widget's palette is a dark one (its window colour darker than mid grey).
bool PaletteIsDark(const QWidget& widget);
// symbol is "alphaBeta", "twoAlphaBeta", "DT" or "gammaAlpha". A disabled canvas shows its
// symbol in the palette's disabled text colour when grayWhenDisabled, else as when enabled.
void PaintParameterSymbol(QPainter& g, const QWidget& canvas, const QString& symbol,
                          bool grayWhenDisabled = false);
