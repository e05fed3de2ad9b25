#pragma once

#include <QGlyphRun>
#include <QList>
#include <QString>

#include <cstdint>

class QPainter;

// Text laid out once as DrawWrappedText (PageFrame.h) lays it out, for drawing again and again
// without shaping it each time: its glyphs, positioned from the top left of its first line.
struct LaidOutText {
    QList<QGlyphRun> glyphs;
    double firstAscent = 0;
};

// Lays text out in g's font on g's device, wrapped at width (0: not wrapped).
LaidOutText LayOutWrappedText(QPainter& g, const QString& text, int64_t width);

// Draws what LayOutWrappedText laid out with its first baseline at (x, baseline), in g's pen.
void DrawLaidOutText(QPainter& g, const LaidOutText& text, int64_t x, int64_t baseline);
