#pragma once

#include <QColor>
#include <QImage>
#include <QString>

#include <optional>

// Draws the program's pictures. Pictures meant to show their background are drawn on a
// transparent canvas and never use pure white; backdrops are drawn opaque.
class PictureArtist {
public:
    // The picture of a resource name of the picture table; nullopt for any other name.
    static std::optional<QImage> Draw(const QString& resourceName);
    // The program icon at size x size pixels.
    static QImage DrawAppIcon(int size);
    // A parameter symbol ("alphaBeta", "twoAlphaBeta", "DT" or "gammaAlpha") in ink on a
    // transparent 30 x 20 canvas.
    static QImage DrawSymbol(const QString& symbol, const QColor& ink);
};
