#pragma once

#include "graphs/PlotSurface.h"

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <map>
#include <tuple>
#include <vector>

// A graph's drawing kept as the calls it made, to be drawn again, whole or in parts, on another
// surface: the graph window's canvas draws the frame of a graph (what it draws before its first
// clip) into a picture once, and over the picture only the rest while the frame's calls stay
// the same (PlotBackdrop). Drawn again in order, the calls give the pixels the drawing gives.
//
// Its text metrics are those of another surface, the one on the device the drawing is for, so
// that the graph lays its texts out as it would drawing there; they are remembered in a
// PlotTextMetrics that outlives the recording.

// Text metrics per font, as a surface measured them: each font's height and ascent and the
// widths of the texts measured in it. Valid for one device: forgotten (Clear) when the fonts,
// the screen or its resolution change.
class PlotTextMetrics {
public:
    struct Font {
        QString family;
        int points = 0;
        bool bold = false;
        bool italic = false;
        friend bool operator<(const Font& a, const Font& b) {
            return std::tie(a.family, a.points, a.bold, a.italic) <
                   std::tie(b.family, b.points, b.bold, b.italic);
        }
    };
    struct Measures {
        int height = 0;
        int ascent = 0;
        QHash<QString, int> widths;
    };
    // The measures of font; null before they were measured.
    Measures* Find(const Font& font);
    Measures& Add(const Font& font, int height, int ascent);
    // Widths kept per font, at most: the legend's numbers change from paint to paint.
    static constexpr qsizetype kMostWidths = 4096;
    void Clear() { fonts_.clear(); }

private:
    std::map<Font, Measures> fonts_;
};

class PlotRecording : public PlotSurface {
public:
    // metrics: the surface the texts are measured on; memo keeps what it measured.
    PlotRecording(PlotSurface& metrics, PlotTextMetrics& memo);

    enum class Kind {
        Color,
        Pen,
        Font,
        Fill,
        Rect,
        Ellipse,
        Line,
        Text,
        SubText,
        Rotated,
        Image,
        BeginClip,
        EndClip
    };
    // One call: x, y, w, h are its coordinates in the order of its arguments (a line's two ends,
    // a rotated text's anchor and degrees); n is the pen width or the font's points.
    struct Op {
        Kind kind = Kind::Color;
        double x = 0, y = 0, w = 0, h = 0;
        QString text; // the text drawn, or the font's family
        Color color;
        int n = 0;
        bool bold = false;
        bool italic = false;
        QImage image;
        QRectF source;
        // Same call with the same arguments (an image by its contents' key).
        bool operator==(const Op& other) const;
    };
    const std::vector<Op>& Ops() const { return ops_; }
    // The calls before the first clip: the frame of a graph, drawn under its curves.
    std::size_t FrameEnd() const;
    // Whether the calls [0, end) begin by filling the whole box (0, 0, width, height), so that
    // they leave no pixel of it as it was.
    bool CoversBox(std::size_t end, int width, int height) const;
    // Draws the calls [from, to) on target, after the colour, pen and font that the calls
    // before `from` left set.
    void Replay(PlotSurface& target, std::size_t from, std::size_t to) const;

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
    PlotTextMetrics::Font FontSet() const { return {family_, points_, bold_, italic_}; }
    // The measures of the font last set; the metrics surface measures it first when new.
    PlotTextMetrics::Measures& Current();
    // Sets the font last set on the metrics surface, when it has another.
    void MeasureIn();
    static Op Call(Kind kind, double x = 0, double y = 0, double w = 0, double h = 0);
    static void Play(PlotSurface& target, const Op& op);

    PlotSurface& metrics_;
    PlotTextMetrics& memo_;
    PlotTextMetrics::Measures* current_ = nullptr; // of the font last set, once looked up
    bool fontSet_ = false;
    bool metricsFontSet_ = false;
    PlotTextMetrics::Font metricsFont_;
    std::vector<Op> ops_;
};
