#pragma once

// The alpha/beta and DT symbols of the graph settings and tolerance windows. One routine paints
// both windows' canvases: the canvas's own background, then the symbol picture at the top-left
// corner at its own size, the dark variant when the canvas's palette is dark (so that a window
// following the desktop's dark appearance shows light glyphs). A disabled canvas shows the same
// picture.
#include <QString>

class QPainter;
class QWidget;

// Whether the widget's palette is a dark one (its window colour darker than mid grey).
bool PaletteIsDark(const QWidget& widget);
// symbol is "alphaBeta" or "DT".
void PaintParameterSymbol(QPainter& g, const QWidget& canvas, const QString& symbol);
