/*
 * Walks the text from left to right, one subscript per pass: the plain part before the tag is
 * drawn, then the subscript, and what follows is left to the next pass. The painter's current font
 * carries over between passes, so each part must be measured and drawn while its own font is set.
 */
#include "kit/DrawSubscriptText.h"

#include "kit/KeptText.h"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace {

const QString kOpen = QStringLiteral("<sub>");
const QString kClose = QStringLiteral("</sub>");

int TruncatedPoints(const QFont& font) {
    const double points = font.pointSizeF();
    // A font sized in pixels reports -1 points and gives 0 here, which leaves its size alone.
    return points > 0 && std::isfinite(points) ? static_cast<int>(points) : 0;
}

} // namespace

void DrawSubscriptText(QPainter& g, const QString& text, int x, int y) {
    // The empty function selects plain QPainter drawing and measuring.
    DrawSubscriptText(g, text, x, y, KeptTextOf());
}

void DrawSubscriptText(QPainter& g, const QString& text, int x, int y, const KeptTextOf& keptOf) {
    const auto draw = [&g, &keptOf](int at, int baseline, const QString& part) {
        if (keptOf) {
            keptOf(part, g.font()).Draw(g, QPointF(at, baseline), part);
        } else {
            g.drawText(at, baseline, part);
        }
    };
    // The advance QFontMetrics gives, rounded to whole pixels.
    const auto advance = [&g, &keptOf](const QString& part) {
        if (keptOf) {
            return qRound(keptOf(part, g.font()).Advance(part, g.font(), g.device()));
        }
        return g.fontMetrics().horizontalAdvance(part);
    };
    QString rest = text;
    for (;;) {
        const QFontMetrics metrics = g.fontMetrics();
        // Taken before the font shrinks, so the lowering follows the surrounding text.
        const int drop = metrics.height() - metrics.ascent();
        const qsizetype open = rest.indexOf(kOpen, 0, Qt::CaseInsensitive);
        if (open < 0) {
            draw(x, y, rest);
            return;
        }
        const qsizetype subStart = open + kOpen.size();
        const qsizetype close = rest.indexOf(kClose, subStart, Qt::CaseInsensitive);
        const QString head = rest.left(open);
        const QString sub = close < 0 ? rest.mid(subStart) : rest.mid(subStart, close - subStart);
        // An unclosed subscript leaves an empty tail, and the next pass then ends the loop.
        const QString tail = close < 0 ? QString() : rest.mid(close + kClose.size());

        const int headWidth = advance(head);
        const QFont original = g.font();
        const int points = TruncatedPoints(original);
        draw(x, y, head);
        // The truncated size decides: 12.7 counts as 12 and draws at 10, while 11.9 counts as 11
        // and is not reduced.
        if (points >= 12) {
            QFont smaller = original;
            smaller.setPointSize(points - 2);
            g.setFont(smaller);
        }
        const int subWidth = advance(sub);
        draw(x + headWidth, y + drop + 1, sub);
        if (points > 0) {
            QFont restored = original;
            // Text after a subscript goes on in whole points, 12.7 as 12, and the painter keeps
            // that font on return.
            restored.setPointSize(points);
            g.setFont(restored);
        } else {
            g.setFont(original);
        }
        x += headWidth + subWidth;
        rest = tail;
    }
}
