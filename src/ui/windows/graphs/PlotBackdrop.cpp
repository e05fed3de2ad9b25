#include "graphs/PlotBackdrop.h"

#include "graphs/PlotSurface.h"
#include "kit/PaintedImage.h"

#include <QApplication>
#include <QBrush>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>

void PlotBackdrop::Invalidate() {
    picture_ = QImage();
    frame_.clear();
    lastFrame_.clear();
    device_ = Device();
    metrics_.Clear();
    texts_.Clear();
}

void PlotBackdrop::SetKept(bool kept) {
    kept_ = kept;
    if (!kept) {
        Invalidate();
    }
}

void PlotBackdrop::Paint(QPainter& g, const QWidget& canvas, int width, int height,
                         const QBrush& ground, const Draw& draw) {
    const auto fillGround = [&] { g.fillRect(QRect(0, 0, width, height), ground); };
    // The pixels g draws on: the window's buffer, or the picture a grab or render makes.
    const QImage* target = PaintedImage(g);
    const double ratio = target != nullptr ? target->devicePixelRatio() : 0;
    // At a fractional ratio the canvas's edges fall inside device pixels: the picture could not
    // be laid on them pixel for pixel.
    if (!kept_ || target == nullptr || ratio < 1 || ratio != std::floor(ratio) || width <= 0 ||
        height <= 0) {
        fillGround();
        PainterSurface surface(g);
        draw(surface);
        return;
    }
    Device now;
    now.format = target->format();
    now.ratio = static_cast<int>(ratio);
    now.size = QSize(width, height);
    now.dpiX = canvas.logicalDpiX();
    now.dpiY = canvas.logicalDpiY();
    now.applicationFont = QApplication::font();
    now.canvasFont = canvas.font();
    now.palette = canvas.palette().cacheKey();
    if (!(now == device_)) {
        Invalidate();
        device_ = now;
    }

    std::optional<PainterSurface> measure(std::in_place, g);
    PlotRecording recording(*measure, metrics_);
    draw(recording);
    measure.reset();

    const std::size_t frameEnd = recording.FrameEnd();
    const std::vector<PlotRecording::Op>& ops = recording.Ops();
    if (!recording.CoversBox(frameEnd, width, height)) {
        // What the graph leaves of the box shows what lies under it: no picture stands for it.
        fillGround();
        PainterSurface surface(g);
        recording.Replay(surface, 0, ops.size());
        return;
    }
    // The picture holds the calls frame_ of an earlier frame: it stands for this one's first
    // calls when they are the same.
    const bool held = !picture_.isNull() && frame_.size() <= frameEnd &&
                      std::equal(frame_.cbegin(), frame_.cend(), ops.cbegin());
    // The frame as the last paint drew it, call for call.
    const bool stable = lastFrame_.size() == frameEnd &&
                        std::equal(lastFrame_.cbegin(), lastFrame_.cend(), ops.cbegin());
    // A picture of part of the frame is drawn whole again once the frame stands still.
    std::size_t pictured = frame_.size();
    if (held && (frame_.size() == frameEnd || !stable)) {
        ++framesReused_;
    } else {
        // A frame that changed from the last paint's at a call (a line that follows the plan)
        // is pictured up to that call, and the rest of it drawn over the picture at each paint:
        // the next paint, changed at the same call again, finds its picture still true.
        pictured = frameEnd;
        if (!lastFrame_.empty() && !stable) {
            const std::size_t common = static_cast<std::size_t>(
                std::mismatch(lastFrame_.cbegin(), lastFrame_.cend(), ops.cbegin(),
                              ops.cbegin() + static_cast<std::ptrdiff_t>(frameEnd))
                    .first -
                lastFrame_.cbegin());
            if (recording.CoversBox(common, width, height)) {
                pictured = common;
            }
        }
        picture_ = QImage(width * now.ratio, height * now.ratio, now.format);
        if (picture_.isNull()) {
            // No memory for the picture: the graph is drawn straight, as before there was one.
            frame_.clear();
            lastFrame_.clear();
            PainterSurface surface(g);
            recording.Replay(surface, 0, ops.size());
            return;
        }
        picture_.setDevicePixelRatio(now.ratio);
        // Texts are sized by the resolution of the canvas, as when drawn on it.
        picture_.setDotsPerMeterX(static_cast<int>(std::lround(now.dpiX / 0.0254)));
        picture_.setDotsPerMeterY(static_cast<int>(std::lround(now.dpiY / 0.0254)));
        QPainter p(&picture_);
        p.setFont(canvas.font());
        {
            PainterSurface surface(p);
            recording.Replay(surface, 0, pictured);
        }
        p.end();
        frame_.assign(ops.cbegin(), ops.cbegin() + static_cast<std::ptrdiff_t>(pictured));
        ++framesDrawn_;
    }
    lastFrame_.assign(ops.cbegin(), ops.cbegin() + static_cast<std::ptrdiff_t>(frameEnd));
    g.drawImage(QPointF(0, 0), picture_);
    {
        PainterSurface surface(g, &texts_);
        recording.Replay(surface, pictured, ops.size());
    }
    texts_.EndPaint();
}
