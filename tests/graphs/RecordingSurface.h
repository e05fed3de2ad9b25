/*
 * Stands in for a real drawing surface so that tests can inspect what graph code drew. The setters
 * and clip calls only update current state; a drawing call goes through Add, which stamps that
 * state onto a new Op and appends it to ops. Colour, pen, font and clip must therefore be set
 * before the drawing they should apply to. The queries at the end scan ops in drawing order, and
 * nothing here empties the list between drawings.
 */
#pragma once

#include "graphs/PlotSurface.h"

#include <QString>

#include <cmath>
#include <vector>

// A PlotSurface that records every call with fixed metrics: text height = points + points / 4,
// ascent = points, width = characters * points / 2 (whole pixels). Coordinates are recorded as
// drawn, in the current clip's origin; `clipped` tells whether a clip was in force.
class RecordingSurface : public PlotSurface {
public:
    enum class Kind { Fill, Rect, Ellipse, Line, Text, SubText, Rotated, Image };
    struct Op {
        Kind kind;
        // Two corners, not a corner and a size: FillRect(10, 20, 30, 5) is stored as 10, 20, 40,
        // 25. Text has no extent, so both points are its anchor.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        QString text;
        Color color;
        int pen = 1;
        int points = 0;
        bool bold = false;
        bool clipped = false;
        // Meaningful only while clipped is true, since EndClip leaves the last rectangle in place
        // and later ops still copy it.
        double clipX = 0, clipY = 0, clipW = 0, clipH = 0;
    };
    std::vector<Op> ops;

    void SetColor(const Color& c) override { color_ = c; }
    void SetPenWidth(int w) override { pen_ = w; }
    void SetFont(const QString& family, int points, bool bold, bool italic) override {
        family_ = family;
        points_ = points;
        bold_ = bold;
        italic_ = italic;
    }
    int TextHeight() override { return points_ + points_ / 4; }
    int TextAscent() override { return points_; }
    int TextWidth(const QString& text) override {
        // Multiplies before halving, so only the final result is truncated: 3 characters at 9
        // points give 27 / 2 = 13.
        return static_cast<int>(text.size()) * points_ / 2;
    }
    void FillRect(double x, double y, double w, double h) override {
        Add(Kind::Fill, x, y, x + w, y + h);
    }
    void DrawRect(double x, double y, double w, double h) override {
        Add(Kind::Rect, x, y, x + w, y + h);
    }
    void FillEllipse(double x, double y, double w, double h) override {
        Add(Kind::Ellipse, x, y, x + w, y + h);
    }
    void DrawLine(double x1, double y1, double x2, double y2) override {
        Add(Kind::Line, x1, y1, x2, y2);
    }
    void DrawText(const QString& t, double x, double y) override { Add(Kind::Text, x, y, x, y, t); }
    void DrawSubscriptText(const QString& t, int x, int y) override {
        Add(Kind::SubText, x, y, x, y, t);
    }
    // The angle is dropped, so a test can check the text and its anchor but not the rotation.
    void DrawRotatedText(const QString& t, double x, double y, double) override {
        Add(Kind::Rotated, x, y, x, y, t);
    }
    void DrawImage(const QImage&, const QRectF& target, const QRectF&) override {
        Add(Kind::Image, target.left(), target.top(), target.right(), target.bottom());
    }
    // Clips do not nest: a second call replaces the rectangle, and a single EndClip ends clipping.
    void BeginClip(double x, double y, double w, double h) override {
        clipped_ = true;
        clip_[0] = x;
        clip_[1] = y;
        clip_[2] = w;
        clip_[3] = h;
    }
    void EndClip() override { clipped_ = false; }

    std::vector<Op> Of(Kind kind) const {
        std::vector<Op> out;
        for (const Op& op : ops) {
            if (op.kind == kind) {
                out.push_back(op);
            }
        }
        return out;
    }
    bool HasText(const QString& text) const {
        for (const Op& op : ops) {
            if ((op.kind == Kind::Text || op.kind == Kind::SubText || op.kind == Kind::Rotated) &&
                op.text == text) {
                return true;
            }
        }
        return false;
    }
    bool HasTextStarting(const QString& start) const {
        for (const Op& op : ops) {
            // Looks at ops of every kind, unlike HasText; shapes carry an empty text.
            if (op.text.startsWith(start)) {
                return true;
            }
        }
        return false;
    }
    // Whether every coordinate is finite and no text reads as nan or inf.
    bool AllFinite() const {
        for (const Op& op : ops) {
            for (double v : {op.x1, op.y1, op.x2, op.y2}) {
                if (!std::isfinite(v)) {
                    return false;
                }
            }
            const QString t = op.text.toLower();
            // A substring match on the lowercased text, so a label such as "Info" also makes the
            // result false.
            if (t.contains(QLatin1String("nan")) || t.contains(QLatin1String("inf"))) {
                return false;
            }
        }
        return true;
    }
    std::vector<Op> ClippedLines() const {
        std::vector<Op> out;
        for (const Op& op : ops) {
            if (op.kind == Kind::Line && op.clipped) {
                out.push_back(op);
            }
        }
        return out;
    }

private:
    void Add(Kind kind, double x1, double y1, double x2, double y2, const QString& t = {}) {
        // Filled by position, so this list must follow the order in which Op declares its fields.
        Op op{kind,    x1,    y1,       x2,       y2,       t,        color_,  pen_,
              points_, bold_, clipped_, clip_[0], clip_[1], clip_[2], clip_[3]};
        ops.push_back(op);
    }
    Color color_;
    int pen_ = 1;
    bool clipped_ = false;
    double clip_[4] = {0, 0, 0, 0};
};
