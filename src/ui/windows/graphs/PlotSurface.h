#pragma once

#include "base/Color.h"

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

// What the graphs draw on: colour, pen, fonts and their metrics, lines, texts, rectangles and
// ellipses, pictures, and a clip rectangle that also moves the origin to its top-left corner.
// The screen and the printed page draw through PainterSurface; tests record the calls.
// Metrics are whole pixels (truncated), as the graphs lay their texts out with them.
class PlotSurface {
public:
    virtual ~PlotSurface() = default;

    virtual void SetColor(const Color& color) = 0;
    virtual void SetPenWidth(int width) = 0;
    // family "System" stands for the system's default font.
    virtual void SetFont(const QString& family, int points, bool bold, bool italic) = 0;
    void SetBold(bool bold) { SetFont(family_, points_, bold, italic_); }

    virtual int TextHeight() = 0;
    virtual int TextAscent() = 0;
    virtual int TextWidth(const QString& text) = 0;

    virtual void FillRect(double x, double y, double width, double height) = 0;
    virtual void DrawRect(double x, double y, double width, double height) = 0;
    virtual void FillEllipse(double x, double y, double width, double height) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    // The lines one after another, each as DrawLine draws it.
    virtual void DrawLines(const QLineF* lines, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            DrawLine(lines[i].x1(), lines[i].y1(), lines[i].x2(), lines[i].y2());
        }
    }
    // Left end of the baseline at (x, y).
    virtual void DrawText(const QString& text, double x, double y) = 0;
    // As DrawText, "<sub>" ... "</sub>" parts drawn as subscripts.
    virtual void DrawSubscriptText(const QString& text, int x, int y) = 0;
    // Turned by `degrees` clockwise about the middle of its baseline, which lies at (x, y).
    virtual void DrawRotatedText(const QString& text, double x, double y, double degrees) = 0;
    virtual void DrawImage(const QImage& image, const QRectF& target, const QRectF& source) = 0;

    // Until EndClip: drawing is cut to the rectangle and its top-left corner is the origin.
    virtual void BeginClip(double x, double y, double width, double height) = 0;
    virtual void EndClip() = 0;

protected:
    QString family_ = QStringLiteral("System");
    int points_ = 12;
    bool bold_ = false;
    bool italic_ = false;
};

class KeptText;
class QFont;
class QPainter;

// The texts a canvas drew at its last paint, kept laid out for the next (KeptText): a text drawn
// again in the same font lays nothing out, a new one is laid out once. What a paint does not
// draw is forgotten at its end, so that only the texts of two paints are kept.
class PlotTextLayouts {
public:
    PlotTextLayouts();
    ~PlotTextLayouts();
    PlotTextLayouts(const PlotTextLayouts&) = delete;
    PlotTextLayouts& operator=(const PlotTextLayouts&) = delete;

    // The layout kept for text in font.
    KeptText& Of(const QString& text, const QFont& font);
    // A paint is over: the texts it drew are the ones kept.
    void EndPaint();
    void Clear();

private:
    struct Kept;
    std::unique_ptr<Kept> now_;
    std::unique_ptr<Kept> last_;
};

// A PlotSurface over a QPainter, in the painter's own units. With texts, the texts are drawn and
// measured through the layouts it keeps: the same pixels as the painter draws.
class PainterSurface : public PlotSurface {
public:
    explicit PainterSurface(QPainter& painter, PlotTextLayouts* texts = nullptr);
    ~PainterSurface() override;

    void SetColor(const Color& color) override;
    void SetPenWidth(int width) override;
    void SetFont(const QString& family, int points, bool bold, bool italic) override;
    int TextHeight() override;
    int TextAscent() override;
    int TextWidth(const QString& text) override;
    void FillRect(double x, double y, double width, double height) override;
    void DrawRect(double x, double y, double width, double height) override;
    void FillEllipse(double x, double y, double width, double height) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    // In one call of the painter: the raster engine lays each line down by itself, as one call
    // for each would, at a fraction of the cost.
    void DrawLines(const QLineF* lines, std::size_t count) override;
    void DrawText(const QString& text, double x, double y) override;
    void DrawSubscriptText(const QString& text, int x, int y) override;
    void DrawRotatedText(const QString& text, double x, double y, double degrees) override;
    void DrawImage(const QImage& image, const QRectF& target, const QRectF& source) override;
    void BeginClip(double x, double y, double width, double height) override;
    void EndClip() override;

private:
    void ApplyPen();
    // Whether the pen and the painter draw a horizontal or vertical line as the row or column of
    // pixels a fill gives.
    bool FillsAxisLines() const;
    QPainter& p_;
    PlotTextLayouts* texts_ = nullptr;
    Color color_;
    int penWidth_ = 1;
    int clipDepth_ = 0;
};
