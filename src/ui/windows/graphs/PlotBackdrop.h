#pragma once

#include "graphs/PlotRecording.h"
#include "graphs/PlotSurface.h"

#include <QFont>
#include <QImage>
#include <QSize>

#include <cstdint>
#include <functional>
#include <vector>

class PlotSurface;
class QBrush;
class QPainter;
class QWidget;

// The frame of the graph a canvas drew last (background, titles, grid, ticks, labels and axes:
// every call a graph makes before its first clip), kept as a picture at the device pixel ratio
// of the canvas's pixels, so that a paint whose frame is the same draws only the curves and
// legend over the picture. Each paint records the graph's calls first (PlotRecording) and
// compares its frame with the picture's, call by call, so that whatever changes an axis, the
// grid or a label (the plan, the settings, the type of graph, the size) draws the frame again.
// A frame that changed from one paint to the next at a call of its own (a line that follows
// the plan, as a keystroke moves it) is pictured up to that call and drawn from there over the
// picture, until it stands still from one paint to the next and is pictured whole again.
// A change of the device, its pixel ratio or resolution, the fonts or the palette forgets the
// picture and the text metrics. The pixels are those of the graph drawn straight onto the canvas.
class PlotBackdrop {
public:
    using Draw = std::function<void(PlotSurface&)>;

    // Draws on g, a painter on `canvas` (or on a picture of it) whose box is (0, 0, width,
    // height), what `draw` draws. Drawn straight on g when the frame is not kept, when g's
    // pixels are not an image at a whole pixel ratio, or when the graph does not begin by
    // filling the whole box. Every pixel of the box is painted: where the graph may leave some
    // (drawn straight, or a graph that does not fill its box), the box is filled with `ground`
    // first, what the canvas's parents would have shown under it.
    void Paint(QPainter& g, const QWidget& canvas, int width, int height, const QBrush& ground,
               const Draw& draw);

    // Forgets the picture and the text metrics.
    void Invalidate();

    // Whether the frame is kept between paints (true unless set otherwise).
    void SetKept(bool kept);
    bool Kept() const { return kept_; }

    // Paints that drew the frame into the picture, and paints that drew the picture as it was.
    int64_t FramesDrawn() const { return framesDrawn_; }
    int64_t FramesReused() const { return framesReused_; }

private:
    // What the picture and the metrics were made for.
    struct Device {
        QImage::Format format = QImage::Format_Invalid;
        int ratio = 0;
        QSize size;
        int dpiX = 0;
        int dpiY = 0;
        QFont applicationFont;
        QFont canvasFont;
        int64_t palette = 0;
        bool operator==(const Device&) const = default;
    };

    bool kept_ = true;
    Device device_;
    QImage picture_;
    std::vector<PlotRecording::Op> frame_;     // the calls that drew the picture
    std::vector<PlotRecording::Op> lastFrame_; // the frame's calls at the last paint
    PlotTextMetrics metrics_;
    PlotTextLayouts texts_; // of what is drawn over the picture
    int64_t framesDrawn_ = 0;
    int64_t framesReused_ = 0;
};
