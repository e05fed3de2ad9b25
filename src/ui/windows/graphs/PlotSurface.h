#pragma once

#include "base/Color.h"

#include <QImage>
#include <QRectF>
#include <QString>

#include <cstdint>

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

class QPainter;

// A PlotSurface over a QPainter, in the painter's own units.
class PainterSurface : public PlotSurface {
public:
    explicit PainterSurface(QPainter& painter);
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
    void DrawText(const QString& text, double x, double y) override;
    void DrawSubscriptText(const QString& text, int x, int y) override;
    void DrawRotatedText(const QString& text, double x, double y, double degrees) override;
    void DrawImage(const QImage& image, const QRectF& target, const QRectF& source) override;
    void BeginClip(double x, double y, double width, double height) override;
    void EndClip() override;

private:
    void ApplyPen();
    QPainter& p_;
    Color color_;
    int penWidth_ = 1;
    int clipDepth_ = 0;
};
