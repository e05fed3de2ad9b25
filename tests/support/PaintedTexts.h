#pragma once

// Every text a window paints, with the colour it is painted in, where it lands and what lies
// behind it: the window is rendered once onto a device that keeps each text its widgets draw
// (labels, buttons, fields, list cells and the texts the program's canvases draw themselves),
// and once into an image whose pixels say what each text stands on.

#include "ScreenPixels.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QTextItem>
#include <QWidget>

#include <memory>
#include <vector>

namespace gui {

struct PaintedText {
    QPointer<QWidget> widget; // the widget whose paint drew it
    QString text;
    QRectF rect;        // in the window's coordinates, as far as it is not clipped away
    QColor colour;      // the pen it was drawn with
    QColor behind;      // the commonest pixel of its rectangle in the rendered window
    bool large = false; // 18 pt, or 14 pt bold, and larger
    double contrast = 0;
};

namespace painted_texts_detail {

class TextEngine : public QPaintEngine {
public:
    TextEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    // Only the texts are kept: every other drawing is dropped.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        if (item.text().trimmed().isEmpty()) {
            return;
        }
        QPainter* g = painter();
        const QTransform toDevice = g->deviceTransform();
        QRectF rect = toDevice
                          .mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(),
                                          item.ascent() + item.descent()))
                          .toAlignedRect();
        if (g->hasClipping()) {
            // The part the clip lets through (a field's text around its selection, which is
            // drawn apart in the selection's colours).
            rect = QRectF((toDevice.map(g->clipRegion()) & rect.toAlignedRect()).boundingRect());
        }
        if (!systemClip().isEmpty()) {
            rect &= QRectF(systemClip().boundingRect());
        }
        if (rect.width() < 1 || rect.height() < 1) {
            return;
        }
        PaintedText text;
        text.widget = current;
        text.text = item.text();
        text.rect = rect;
        text.colour = g->pen().color();
        const QFont font = item.font();
        const double points =
            font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
        text.large = points >= 18 || (points >= 14 && font.bold());
        texts.push_back(text);
    }

    QPointer<QWidget> current;
    std::vector<PaintedText> texts;
};

class TextDevice : public QPaintDevice {
public:
    explicit TextDevice(const QWidget* window) : window_(window) {}
    QPaintEngine* paintEngine() const override { return &engine; }
    mutable TextEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return window_->width();
        case PdmHeight:
            return window_->height();
        case PdmWidthMM:
            return window_->widthMM();
        case PdmHeightMM:
            return window_->heightMM();
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return window_->logicalDpiX();
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return window_->logicalDpiY();
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    const QWidget* window_;
};

// Keeps which widget is painting: a render paints each widget whole after its paint event.
class PaintingWidget : public QObject {
public:
    explicit PaintingWidget(TextEngine& engine) : engine_(engine) {
        qApp->installEventFilter(this);
    }
    ~PaintingWidget() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            engine_.current = static_cast<QWidget*>(watched);
        }
        return false;
    }

private:
    TextEngine& engine_;
};

} // namespace painted_texts_detail

// The texts window paints as it stands now, each with its contrast against what is behind it.
inline std::vector<PaintedText> PaintedTextsOf(QWidget* window) {
    painted_texts_detail::TextDevice device(window);
    {
        const painted_texts_detail::PaintingWidget painting(device.engine);
        window->render(&device);
    }
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    std::vector<PaintedText> drawn = std::move(device.engine.texts);
    // A text drawn over by the same text in the same place (a selected field's text, drawn
    // again in the selection's colours) shows only as drawn last.
    std::vector<PaintedText> texts;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        bool covered = false;
        for (std::size_t j = i + 1; j < drawn.size() && !covered; ++j) {
            covered = drawn[j].widget == drawn[i].widget && drawn[j].text == drawn[i].text &&
                      drawn[j].rect.adjusted(-1, -1, 1, 1).contains(drawn[i].rect);
        }
        if (!covered) {
            texts.push_back(drawn[i]);
        }
    }
    for (PaintedText& text : texts) {
        // The background is the commonest colour of the text's box: the text's own pixels are
        // few and spread over the shades of its anti-aliased edges.
        QHash<QRgb, int> counts;
        const QRect box = text.rect.toAlignedRect() & image.rect();
        const QRgb ink = text.colour.rgb();
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (pixel != ink) {
                    ++counts[pixel];
                }
            }
        }
        QRgb commonest = ink;
        int most = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                commonest = it.key();
            }
        }
        text.behind = QColor(commonest);
        // A translucent pen shows blended with what is behind it.
        const double a = text.colour.alphaF();
        const QColor shown =
            QColor::fromRgbF(float(a * text.colour.redF() + (1 - a) * text.behind.redF()),
                             float(a * text.colour.greenF() + (1 - a) * text.behind.greenF()),
                             float(a * text.colour.blueF() + (1 - a) * text.behind.blueF()));
        text.contrast = Contrast(shown, text.behind);
    }
    return texts;
}

} // namespace gui
