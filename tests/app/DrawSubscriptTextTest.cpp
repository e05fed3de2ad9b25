/*
 * Checks subscript drawing by comparing pixels: marked-up text goes through DrawSubscriptText into
 * one image, the same text split by hand into pieces goes through plain painter calls into
 * another, and the two images must be equal. Both are made by Render, so canvas, font and pen
 * cannot differ between them. The last test compares no image and looks only at the painter's font
 * afterwards.
 */
#include "kit/DrawSubscriptText.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The fill is needed because a new QImage holds uninitialised pixels, which would make equal
// drawings compare as different.
QImage Render(int points, const std::function<void(QPainter&)>& draw) {
    QImage image(320, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter g(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(points);
    g.setFont(font);
    g.setPen(Qt::black);
    draw(g);
    return image;
}

struct Piece {
    QString text;
    bool subscript;
};

// The same text drawn piece by piece as the markup describes it.
QImage Expected(int points, const std::vector<Piece>& pieces, int x, int y) {
    return Render(points, [&](QPainter& g) {
        const QFont normal = g.font();
        QFont small = normal;
        // At 12 points a subscript is drawn at 10 and at 14 points at 12, while at 9 it stays at
        // 9.
        if (points >= 12) {
            small.setPointSize(points - 2);
        }
        // Height less ascent is the normal font's descent; it is read before the loop changes the
        // font, so each subscript is lowered by the same amount.
        const int drop = g.fontMetrics().height() - g.fontMetrics().ascent();
        int at = x;
        for (const Piece& piece : pieces) {
            g.setFont(piece.subscript ? small : normal);
            g.drawText(at, piece.subscript ? y + drop + 1 : y, piece.text);
            // The advance is measured in the font just set for this piece, so a smaller subscript
            // moves the next piece by its own narrower width.
            at += g.fontMetrics().horizontalAdvance(piece.text);
        }
    });
}

QImage Drawn(int points, const QString& text, int x, int y) {
    return Render(points, [&](QPainter& g) { DrawSubscriptText(g, text, x, y); });
}

TEST(DrawSubscriptTextTest, SubscriptsAreSmallerAndLoweredFromTwelvePoints) {
    EXPECT_EQ(Drawn(12, "D<sub>T</sub> = 5", 10, 30),
              Expected(12, {{"D", false}, {"T", true}, {" = 5", false}}, 10, 30));
    // The markers are matched whatever their case, and one string may hold several subscripts.
    EXPECT_EQ(Drawn(14, "BED Gy<SUB>(3)</Sub> and LQ<sub>6</sub>-L<sub>7.5</sub>", 4, 30),
              Expected(14,
                       {{"BED Gy", false},
                        {"(3)", true},
                        {" and LQ", false},
                        {"6", true},
                        {"-L", false},
                        {"7.5", true}},
                       4, 30));
}

TEST(DrawSubscriptTextTest, BelowTwelvePointsTheSubscriptKeepsItsSize) {
    // Only the size stays the same below twelve points; the subscript is still lowered.
    EXPECT_EQ(Drawn(9, "D<sub>0</sub> = 1.2", 10, 30),
              Expected(9, {{"D", false}, {"0", true}, {" = 1.2", false}}, 10, 30));
}

TEST(DrawSubscriptTextTest, PlainTextAndStrayMarkersAreDrawnAsText) {
    EXPECT_EQ(Drawn(12, "no markup", 10, 30), Expected(12, {{"no markup", false}}, 10, 30));
    // No subscript is open here, so the closing marker is drawn as it stands.
    EXPECT_EQ(Drawn(12, "a</sub>b", 10, 30), Expected(12, {{"a</sub>b", false}}, 10, 30));
    // A marker inside a subscript is text; the tail is plain.
    EXPECT_EQ(Drawn(12, "a<sub>b<sub>c</sub>d</sub>", 10, 30),
              Expected(12, {{"a", false}, {"b<sub>c", true}, {"d</sub>", false}}, 10, 30));
}

TEST(DrawSubscriptTextTest, AnUnclosedSubscriptRunsToTheEnd) {
    EXPECT_EQ(Drawn(12, "Gy<sub>3", 10, 30), Expected(12, {{"Gy", false}, {"3", true}}, 10, 30));
}

TEST(DrawSubscriptTextTest, TheFontIsLeftAsItWas) {
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter g(&image);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(14);
    g.setFont(font);
    // At 14 points the subscript needs a smaller font, so the painter's own has to be put back.
    DrawSubscriptText(g, "x<sub>1</sub>", 0, 8);
    EXPECT_EQ(g.font().pointSize(), 14);
}

} // namespace
