#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

// The pixels a painter paints on when they are an image in memory: the window's buffer, or the
// picture a grab or render makes; nullptr for any other device (a printer, a PDF, a picture).
inline const QImage* PaintedImage(const QPainter& g) {
    const QPaintEngine* engine = g.paintEngine();
    const QPaintDevice* pixels = engine != nullptr ? engine->paintDevice() : nullptr;
    return pixels != nullptr && pixels->devType() == QInternal::Image
               ? static_cast<const QImage*>(pixels)
               : nullptr;
}
