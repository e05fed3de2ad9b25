/*
 * Keeps a graph's drawing as a list of operations and plays any span of it on another surface. The
 * drawing overrides append one operation each and draw nothing themselves, while the text
 * measuring calls are not recorded: they are answered from the memo, and the metrics surface is
 * asked only for what the memo lacks. SetFont serves both sides, since it records an operation and
 * also chooses the font that later measurements use. FrameEnd and CoversBox inspect the list so
 * that a caller can split it, and Replay restores the drawing state before it plays the chosen
 * part.
 */
#include "graphs/PlotRecording.h"

#include <algorithm>
#include <cmath>

namespace {

// Equal values, NaN equal to NaN: a call is the same call when it draws the same.
bool Same(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

// The four numbers are compared exactly, because QRectF's own == allows a small tolerance and
// would take two slightly different rectangles for one.
bool Same(const QRectF& a, const QRectF& b) {
    return Same(a.x(), b.x()) && Same(a.y(), b.y()) && Same(a.width(), b.width()) &&
           Same(a.height(), b.height());
}

// The font that stands for "no font set yet": the surface's own, measured as it is.
const PlotTextMetrics::Font kSurfaceFont{QStringLiteral("\x01surface"), 0, false, false};

} // namespace

// Fields that a kind does not use keep their defaults, so operator== can compare every field
// without asking which kind it has.
PlotRecording::Op PlotRecording::Call(Kind kind, double x, double y, double w, double h) {
    Op op;
    op.kind = kind;
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    return op;
}

// The pointer stays valid while other fonts are added, since a std::map does not move its entries,
// but Clear destroys what it points to.
PlotTextMetrics::Measures* PlotTextMetrics::Find(const Font& font) {
    const auto found = fonts_.find(font);
    return found == fonts_.end() ? nullptr : &found->second;
}

// A font that is already present gets the new height and ascent and keeps its widths.
PlotTextMetrics::Measures& PlotTextMetrics::Add(const Font& font, int height, int ascent) {
    Measures& measures = fonts_[font];
    measures.height = height;
    measures.ascent = ascent;
    return measures;
}

// Images are compared by cache key and not by pixels: copies that share their data are equal,
// while the same picture loaded twice counts as different.
bool PlotRecording::Op::operator==(const Op& other) const {
    return kind == other.kind && Same(x, other.x) && Same(y, other.y) && Same(w, other.w) &&
           Same(h, other.h) && text == other.text && color == other.color && n == other.n &&
           bold == other.bold && italic == other.italic &&
           image.cacheKey() == other.image.cacheKey() && Same(source, other.source);
}

// Both references are kept, so the surface and the memo must outlive the recording.
PlotRecording::PlotRecording(PlotSurface& metrics, PlotTextMetrics& memo)
    : metrics_(metrics), memo_(memo) {
    ops_.reserve(512);
}

// With no clip the whole recording is the frame. For Color, Fill, Text, BeginClip the result is 3,
// the index of the clip itself.
std::size_t PlotRecording::FrameEnd() const {
    for (std::size_t i = 0; i < ops_.size(); ++i) {
        if (ops_[i].kind == Kind::BeginClip) {
            return i;
        }
    }
    return ops_.size();
}

bool PlotRecording::CoversBox(std::size_t end, int width, int height) const {
    for (std::size_t i = 0; i < end && i < ops_.size(); ++i) {
        const Op& op = ops_[i];
        if (op.kind == Kind::Color || op.kind == Kind::Pen || op.kind == Kind::Font) {
            continue;
        }
        // The first drawing call decides: a fill of the whole box, or not.
        return op.kind == Kind::Fill && op.x <= 0 && op.y <= 0 && op.x + op.w >= width &&
               op.y + op.h >= height;
    }
    // Nothing was drawn before end, so the box is not covered.
    return false;
}

void PlotRecording::Play(PlotSurface& target, const Op& op) {
    switch (op.kind) {
    case Kind::Color:
        target.SetColor(op.color);
        break;
    case Kind::Pen:
        target.SetPenWidth(op.n);
        break;
    case Kind::Font:
        target.SetFont(op.text, op.n, op.bold, op.italic);
        break;
    case Kind::Fill:
        target.FillRect(op.x, op.y, op.w, op.h);
        break;
    case Kind::Rect:
        target.DrawRect(op.x, op.y, op.w, op.h);
        break;
    case Kind::Ellipse:
        target.FillEllipse(op.x, op.y, op.w, op.h);
        break;
    case Kind::Line:
        target.DrawLine(op.x, op.y, op.w, op.h);
        break;
    case Kind::Text:
        target.DrawText(op.text, op.x, op.y);
        break;
    case Kind::SubText:
        // The coordinates came in as int, and a double holds them exactly, so the casts lose
        // nothing.
        target.DrawSubscriptText(op.text, static_cast<int>(op.x), static_cast<int>(op.y));
        break;
    case Kind::Rotated:
        target.DrawRotatedText(op.text, op.x, op.y, op.w);
        break;
    case Kind::Image:
        target.DrawImage(op.image, QRectF(op.x, op.y, op.w, op.h), op.source);
        break;
    case Kind::BeginClip:
        target.BeginClip(op.x, op.y, op.w, op.h);
        break;
    case Kind::EndClip:
        target.EndClip();
        break;
    }
}

// A clip opened before `from` is not opened again, so a span should start outside any clip or at
// its BeginClip, as FrameEnd gives it.
void PlotRecording::Replay(PlotSurface& target, std::size_t from, std::size_t to) const {
    // `to` is clamped first so that from <= to <= size: with 10 calls, the span 12 to 20 becomes
    // 10 to 10, which sets the last state and draws nothing.
    to = std::min(to, ops_.size());
    from = std::min(from, to);
    // The state the calls before `from` left: the last colour, pen and font they set.
    const Op* color = nullptr;
    const Op* pen = nullptr;
    const Op* font = nullptr;
    for (std::size_t i = 0; i < from; ++i) {
        const Op& op = ops_[i];
        if (op.kind == Kind::Color) {
            color = &op;
        } else if (op.kind == Kind::Pen) {
            pen = &op;
        } else if (op.kind == Kind::Font) {
            font = &op;
        }
    }
    for (const Op* op : {color, pen, font}) {
        if (op != nullptr) {
            Play(target, *op);
        }
    }
    // Lines in a row go to the target together: a curve is hundreds of them.
    std::vector<QLineF> lines;
    // The inner loop moves i past a whole run of lines. Line, Line, Color, Line plays as a batch
    // of two, the colour, then a batch of one, so no batch crosses a change of state.
    for (std::size_t i = from; i < to;) {
        if (ops_[i].kind != Kind::Line) {
            Play(target, ops_[i]);
            ++i;
            continue;
        }
        lines.clear();
        for (; i < to && ops_[i].kind == Kind::Line; ++i) {
            const Op& op = ops_[i];
            lines.emplace_back(op.x, op.y, op.w, op.h);
        }
        target.DrawLines(lines.data(), lines.size());
    }
}

void PlotRecording::SetColor(const Color& color) {
    Op op = Call(Kind::Color);
    op.color = color;
    ops_.push_back(std::move(op));
}

void PlotRecording::SetPenWidth(int width) {
    Op op = Call(Kind::Pen);
    op.n = width;
    ops_.push_back(std::move(op));
}

void PlotRecording::SetFont(const QString& family, int points, bool bold, bool italic) {
    family_ = family;
    points_ = points;
    bold_ = bold;
    italic_ = italic;
    fontSet_ = true;
    // The measures looked up belong to the font before; the next measurement must look up again.
    current_ = nullptr;
    Op op = Call(Kind::Font);
    op.text = family;
    op.n = points;
    op.bold = bold;
    op.italic = italic;
    ops_.push_back(std::move(op));
}

void PlotRecording::MeasureIn() {
    if (!fontSet_) {
        return; // the metrics surface still has its own font
    }
    const PlotTextMetrics::Font font = FontSet();
    // Font defines only <, so neither being less than the other means equal. The check relies on
    // no one else changing the metrics surface's font during the recording.
    if (metricsFontSet_ && !(font < metricsFont_) && !(metricsFont_ < font)) {
        return;
    }
    metrics_.SetFont(font.family, font.points, font.bold, font.italic);
    metricsFont_ = font;
    metricsFontSet_ = true;
}

PlotTextMetrics::Measures& PlotRecording::Current() {
    if (current_ != nullptr) {
        return *current_;
    }
    // Until a font is set, the measures go under a key of their own and do not mix with those of a
    // named font.
    const PlotTextMetrics::Font font = fontSet_ ? FontSet() : kSurfaceFont;
    current_ = memo_.Find(font);
    if (current_ == nullptr) {
        // The surface must have the font before its height and ascent are read.
        MeasureIn();
        current_ = &memo_.Add(font, metrics_.TextHeight(), metrics_.TextAscent());
    }
    return *current_;
}

int PlotRecording::TextHeight() {
    return Current().height;
}

int PlotRecording::TextAscent() {
    return Current().ascent;
}

int PlotRecording::TextWidth(const QString& text) {
    PlotTextMetrics::Measures& measures = Current();
    if (const auto found = measures.widths.constFind(text); found != measures.widths.cend()) {
        return *found;
    }
    // Needed even after Current(): when that found the font in the memo, the surface may still
    // have another one.
    MeasureIn();
    const int width = metrics_.TextWidth(text);
    // The widths are dropped all at once before the insertion, so there are never more than
    // kMostWidths.
    if (measures.widths.size() >= PlotTextMetrics::kMostWidths) {
        measures.widths.clear();
    }
    measures.widths.insert(text, width);
    return width;
}

void PlotRecording::FillRect(double x, double y, double width, double height) {
    ops_.push_back(Call(Kind::Fill, x, y, width, height));
}

void PlotRecording::DrawRect(double x, double y, double width, double height) {
    ops_.push_back(Call(Kind::Rect, x, y, width, height));
}

void PlotRecording::FillEllipse(double x, double y, double width, double height) {
    ops_.push_back(Call(Kind::Ellipse, x, y, width, height));
}

void PlotRecording::DrawLine(double x1, double y1, double x2, double y2) {
    ops_.push_back(Call(Kind::Line, x1, y1, x2, y2));
}

void PlotRecording::DrawText(const QString& text, double x, double y) {
    Op op = Call(Kind::Text, x, y);
    op.text = text;
    ops_.push_back(std::move(op));
}

void PlotRecording::DrawSubscriptText(const QString& text, int x, int y) {
    Op op = Call(Kind::SubText, static_cast<double>(x), static_cast<double>(y));
    op.text = text;
    ops_.push_back(std::move(op));
}

void PlotRecording::DrawRotatedText(const QString& text, double x, double y, double degrees) {
    Op op = Call(Kind::Rotated, x, y, degrees);
    op.text = text;
    ops_.push_back(std::move(op));
}

void PlotRecording::DrawImage(const QImage& image, const QRectF& target, const QRectF& source) {
    Op op = Call(Kind::Image, target.x(), target.y(), target.width(), target.height());
    // QImage shares its data, so this copies no pixels, and a later change to the caller's image
    // does not reach the recording.
    op.image = image;
    op.source = source;
    ops_.push_back(std::move(op));
}

void PlotRecording::BeginClip(double x, double y, double width, double height) {
    ops_.push_back(Call(Kind::BeginClip, x, y, width, height));
}

void PlotRecording::EndClip() {
    ops_.push_back(Call(Kind::EndClip));
}
