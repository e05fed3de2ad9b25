#include "graphs/PlotSurface.h"

#include "kit/DrawSubscriptText.h"
#include "kit/KeptText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QTransform>

#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

bool Finite(double a, double b) {
    return std::isfinite(a) && std::isfinite(b);
}

// Coordinates within this bound are whole pixels of an int once rounded.
constexpr double kFillBound = 1e6;

// A coordinate rounded as the pen rounds a line's ends: halves upward, below zero too.
int HalfUp(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// The pixels the painter's one-pixel, flat-capped, unsmoothed pen lays down for a horizontal or
// vertical line of some length, under a transform that moves by whole pixels at most: the row
// (or column) the line's coordinate falls in, from the rounded start to the rounded end, the
// end's pixel left out. Null for any other line, which the painter draws.
std::optional<QRect> AxisLinePixels(const QLineF& line) {
    const double x1 = line.x1(), y1 = line.y1(), x2 = line.x2(), y2 = line.y2();
    if (!(std::fabs(x1) < kFillBound && std::fabs(y1) < kFillBound && std::fabs(x2) < kFillBound &&
          std::fabs(y2) < kFillBound)) {
        return std::nullopt;
    }
    if (y1 == y2 && x1 != x2) {
        const int from = HalfUp(std::min(x1, x2));
        const int to = HalfUp(std::max(x1, x2));
        return QRect(from, static_cast<int>(std::floor(y1)), to - from, 1);
    }
    if (x1 == x2 && y1 != y2) {
        const int from = HalfUp(std::min(y1, y2));
        const int to = HalfUp(std::max(y1, y2));
        return QRect(static_cast<int>(std::floor(x1)), from, 1, to - from);
    }
    return std::nullopt;
}

} // namespace

struct PlotTextLayouts::Kept {
    // Per text, its layout in each font it was drawn in.
    std::unordered_map<QString, std::vector<std::pair<QFont, KeptText>>> texts;
};

PlotTextLayouts::PlotTextLayouts()
    : now_(std::make_unique<Kept>()), last_(std::make_unique<Kept>()) {}
PlotTextLayouts::~PlotTextLayouts() = default;

KeptText& PlotTextLayouts::Of(const QString& text, const QFont& font) {
    std::vector<std::pair<QFont, KeptText>>& now = now_->texts[text];
    for (auto& [kept, layout] : now) {
        if (kept == font) {
            return layout;
        }
    }
    if (const auto last = last_->texts.find(text); last != last_->texts.end()) {
        std::vector<std::pair<QFont, KeptText>>& lastFonts = last->second;
        for (auto kept = lastFonts.begin(); kept != lastFonts.end(); ++kept) {
            if (kept->first == font) {
                now.push_back(std::move(*kept));
                lastFonts.erase(kept);
                return now.back().second;
            }
        }
    }
    now.emplace_back(font, KeptText());
    return now.back().second;
}

void PlotTextLayouts::EndPaint() {
    std::swap(now_, last_);
    now_->texts.clear();
}

void PlotTextLayouts::Clear() {
    now_->texts.clear();
    last_->texts.clear();
}

PainterSurface::PainterSurface(QPainter& painter, PlotTextLayouts* texts)
    : p_(painter), texts_(texts) {
    p_.save();
    p_.setRenderHint(QPainter::Antialiasing, false);
    ApplyPen();
}

PainterSurface::~PainterSurface() {
    while (clipDepth_ > 0) {
        EndClip();
    }
    p_.restore();
}

void PainterSurface::ApplyPen() {
    QPen pen(QColor(color_.r, color_.g, color_.b));
    pen.setWidth(penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    p_.setPen(pen);
}

void PainterSurface::SetColor(const Color& color) {
    color_ = color;
    ApplyPen();
}

void PainterSurface::SetPenWidth(int width) {
    penWidth_ = width < 1 ? 1 : width;
    ApplyPen();
}

void PainterSurface::SetFont(const QString& family, int points, bool bold, bool italic) {
    family_ = family;
    points_ = points < 1 ? 1 : points;
    bold_ = bold;
    italic_ = italic;
    QFont font = family.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0
                     ? QApplication::font()
                     : QFont(family);
    font.setPointSize(points_);
    font.setBold(bold);
    font.setItalic(italic);
    p_.setFont(font);
}

int PainterSurface::TextHeight() {
    return p_.fontMetrics().height();
}

int PainterSurface::TextAscent() {
    return p_.fontMetrics().ascent();
}

int PainterSurface::TextWidth(const QString& text) {
    return p_.fontMetrics().horizontalAdvance(text);
}

void PainterSurface::FillRect(double x, double y, double width, double height) {
    if (!Finite(x, y) || !Finite(width, height)) {
        return;
    }
    p_.fillRect(QRectF(x, y, width, height), QColor(color_.r, color_.g, color_.b));
}

void PainterSurface::DrawRect(double x, double y, double width, double height) {
    if (!Finite(x, y) || !Finite(width, height)) {
        return;
    }
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(QRectF(x, y, width, height));
}

void PainterSurface::FillEllipse(double x, double y, double width, double height) {
    if (!Finite(x, y) || !Finite(width, height)) {
        return;
    }
    const QColor c(color_.r, color_.g, color_.b);
    p_.setBrush(c);
    p_.drawEllipse(QRectF(x, y, width, height));
    p_.setBrush(Qt::NoBrush);
}

void PainterSurface::DrawLine(double x1, double y1, double x2, double y2) {
    const QLineF line(x1, y1, x2, y2);
    DrawLines(&line, 1);
}

bool PainterSurface::FillsAxisLines() const {
    // The pen draws as AxisLinePixels has it only so: one pixel wide, flat caps, no smoothing, an
    // opaque colour laid over what is there, moved by whole pixels.
    const QTransform& t = p_.deviceTransform();
    return penWidth_ == 1 && !p_.testRenderHint(QPainter::Antialiasing) &&
           p_.compositionMode() == QPainter::CompositionMode_SourceOver && p_.opacity() == 1.0 &&
           p_.pen().capStyle() == Qt::FlatCap && p_.pen().style() == Qt::SolidLine &&
           !p_.pen().isCosmetic() && t.type() <= QTransform::TxTranslate &&
           t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy()) &&
           std::fabs(t.dx()) < kFillBound && std::fabs(t.dy()) < kFillBound;
}

void PainterSurface::DrawLines(const QLineF* lines, std::size_t count) {
    // A horizontal or vertical line of the one-pixel pen is the row or column of pixels the pen
    // would lay down, filled at once; the others go to the painter together, in runs between the
    // lines that are not finite, which are left out. The lines are of one opaque colour, so the
    // order they are laid down in changes no pixel.
    const bool fill = count > 0 && FillsAxisLines();
    const QColor colour(color_.r, color_.g, color_.b);
    std::size_t from = 0;
    const auto flush = [&](std::size_t to) {
        if (to > from) {
            p_.drawLines(lines + from, static_cast<int>(to - from));
        }
    };
    for (std::size_t i = 0; i < count; ++i) {
        const QLineF& line = lines[i];
        if (!Finite(line.x1(), line.y1()) || !Finite(line.x2(), line.y2())) {
            flush(i);
            from = i + 1;
            continue;
        }
        if (fill) {
            if (const std::optional<QRect> pixels = AxisLinePixels(line)) {
                flush(i);
                from = i + 1;
                p_.fillRect(*pixels, colour);
            }
        }
    }
    flush(count);
}

void PainterSurface::DrawText(const QString& text, double x, double y) {
    if (!Finite(x, y)) {
        return;
    }
    if (texts_ != nullptr) {
        texts_->Of(text, p_.font()).Draw(p_, QPointF(x, y), text);
        return;
    }
    p_.drawText(QPointF(x, y), text);
}

void PainterSurface::DrawSubscriptText(const QString& text, int x, int y) {
    if (texts_ == nullptr) {
        ::DrawSubscriptText(p_, text, x, y);
        return;
    }
    ::DrawSubscriptText(p_, text, x, y,
                        [this](const QString& part, const QFont& font) -> KeptText& {
                            return texts_->Of(part, font);
                        });
}

void PainterSurface::DrawRotatedText(const QString& text, double x, double y, double degrees) {
    if (!Finite(x, y)) {
        return;
    }
    p_.save();
    p_.translate(x, y);
    p_.rotate(degrees);
    const int w = p_.fontMetrics().horizontalAdvance(text);
    p_.drawText(QPointF(-w / 2.0, 0), text);
    p_.restore();
}

void PainterSurface::DrawImage(const QImage& image, const QRectF& target, const QRectF& source) {
    if (image.isNull() || !target.isValid() || !source.isValid() ||
        !Finite(target.x(), target.y()) || !Finite(target.width(), target.height())) {
        return;
    }
    const QRectF inside = source.intersected(QRectF(image.rect()));
    if (inside.isEmpty()) {
        return;
    }
    // Only what exists of the image is drawn, at the place the full source rectangle maps it.
    const double sx = target.width() / source.width();
    const double sy = target.height() / source.height();
    const QRectF to(target.x() + (inside.x() - source.x()) * sx,
                    target.y() + (inside.y() - source.y()) * sy, inside.width() * sx,
                    inside.height() * sy);
    p_.drawImage(to, image, inside);
}

void PainterSurface::BeginClip(double x, double y, double width, double height) {
    p_.save();
    ++clipDepth_;
    p_.translate(x, y);
    p_.setClipRect(QRectF(0, 0, std::max(0.0, width), std::max(0.0, height)), Qt::IntersectClip);
}

void PainterSurface::EndClip() {
    if (clipDepth_ == 0) {
        return;
    }
    --clipDepth_;
    p_.restore();
    ApplyPen();
    SetFont(family_, points_, bold_, italic_);
}
