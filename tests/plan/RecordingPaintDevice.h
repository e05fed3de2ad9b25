/*
 * Lets a test find out what a QPainter drew without comparing pixels. A painter opened on the
 * device is served by the private Engine, which keeps the current pen, brush and transform and
 * appends text items and rectangles to the device's own vectors, in device coordinates. Tests then
 * read those vectors directly, as joined lines, or by looking up one text. Records add up over
 * successive painters and are not cleared, so a separate drawing needs a new device.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

// A paint device at 72 dots per inch that keeps what is drawn on it: every text run with its
// baseline position, colour and font, and every filled rectangle with its colour.
class RecordingPaintDevice : public QPaintDevice {
public:
    struct TextRun {
        QString text;
        QPointF position; // start of the baseline
        QColor color;
        QFont font;
    };
    struct FilledRect {
        QRectF rect;
        QColor color;
    };

    RecordingPaintDevice(int width, int height)
        : width_(width), height_(height), engine_(std::make_unique<Engine>(this)) {}

    QPaintEngine* paintEngine() const override { return engine_.get(); }

    const std::vector<TextRun>& Texts() const { return texts_; }
    const std::vector<FilledRect>& Fills() const { return fills_; }

    // The runs of one baseline joined left to right, lines from top to bottom.
    std::vector<QString> Lines() const {
        std::map<int, std::vector<const TextRun*>> byBaseline;
        for (const TextRun& run : texts_) {
            byBaseline[static_cast<int>(std::lround(run.position.y()))].push_back(&run);
        }
        std::vector<QString> lines;
        for (auto& [y, runs] : byBaseline) {
            std::sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
                return a->position.x() < b->position.x();
            });
            QString line;
            for (const TextRun* run : runs) {
                // The bar goes between runs, not before the first: "Dose" at x 10 and "72" at x 60
                // give "Dose|72".
                if (!line.isEmpty()) {
                    line += QLatin1Char('|');
                }
                line += run->text;
            }
            lines.push_back(line);
        }
        return lines;
    }

    // The first run whose text equals text, or nullptr.
    const TextRun* Find(const QString& text) const {
        // The result points into texts_, so it must not be used after more drawing, which can move
        // the vector's elements.
        for (const TextRun& run : texts_) {
            if (run.text == text) {
                return &run;
            }
        }
        return nullptr;
    }
    bool Has(const QString& text) const { return Find(text) != nullptr; }

    // The box a run's glyphs take on this device.
    QRectF BoxOf(const TextRun& run) const {
        const QFontMetricsF metrics(run.font, this);
        // The recorded position is on the baseline, so the top of the box lies one ascent above
        // it.
        return QRectF(run.position.x(), run.position.y() - metrics.ascent(),
                      metrics.horizontalAdvance(run.text), metrics.ascent() + metrics.descent());
    }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return width_;
        case PdmHeight:
            return height_;
        case PdmWidthMM:
            // Truncated to whole millimetres: a width of 426 gives 150.28, reported as 150.
            return static_cast<int>(width_ * 25.4 / 72);
        case PdmHeightMM:
            return static_cast<int>(height_ * 25.4 / 72);
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt expects this ratio as a scaled integer, so a ratio of 1 is the scale factor
            // itself; the default of 0 would be no valid ratio.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming all features makes QPainter pass coordinates untransformed, which is why the
        // engine has to map them itself.
        explicit Engine(RecordingPaintDevice* owner)
            : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            // Qt flags just the parts that changed, so the others must keep the values of earlier
            // calls.
            if (state.state() & DirtyPen) {
                pen_ = state.pen();
            }
            if (state.state() & DirtyBrush) {
                brush_ = state.brush();
            }
            if (state.state() & DirtyTransform) {
                transform_ = state.transform();
            }
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawTextItem(const QPointF& p, const QTextItem& item) override {
            // With a translation of (5, 10), text drawn at (20, 30) is stored at (25, 40).
            owner_->texts_.push_back({item.text(), transform_.map(p), pen_.color(), item.font()});
        }
        void drawRects(const QRectF* rects, int count) override {
            for (int i = 0; i < count; ++i) {
                owner_->fills_.push_back({transform_.mapRect(rects[i]), brush_.color()});
            }
        }
        void drawRects(const QRect* rects, int count) override {
            for (int i = 0; i < count; ++i) {
                owner_->fills_.push_back({transform_.mapRect(QRectF(rects[i])), brush_.color()});
            }
        }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        Type type() const override { return QPaintEngine::User; }

    private:
        RecordingPaintDevice* owner_;
        QPen pen_;
        QBrush brush_;
        QTransform transform_;
    };

    int width_;
    int height_;
    std::vector<TextRun> texts_;
    std::vector<FilledRect> fills_;
    // Holds a plain pointer back to this device and writes into the vectors above.
    std::unique_ptr<Engine> engine_;
};
