// A kept text draws what QPainter::drawText draws, pixel for pixel, over a table of texts,
// fonts, positions and alignments; it lays out again when its text, font or device changed, and
// only then; it follows the pen it is drawn with.
#include "kit/KeptText.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The texts probe what a kept layout could get wrong: ligature and kerning pairs, leading, double
// and trailing spaces, and characters outside ASCII, one of them an e followed by a separate
// combining accent. The literal with the umlaut is split after \x9c because b and e are hex digits
// and would otherwise be read as part of the escape.
const char* const kTexts[] = {
    "Biologically Effective Dose",
    "Acute BED = 72.00 Gy",
    "(10.0)",
    "Late BED = -3.45 Gy?",
    "12 Jan 2025",
    "fi ffl AV Wa To",
    "25  LQ-L ",
    "  36(35)",
    "\xc3\x9c" "ber \xc3\xb1 e\xcc\x81",
    "1",
};

// The layout font and the desktops' fonts the text-fit test renders every window under.
const char* const kFamilies[] = {"DejaVu Sans", "Noto Sans", "Cantarell"};

QFont FontOf(double points, bool bold, bool underline, const char* family = kFamilies[0]) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// Both pictures of a comparison start from this same size, format and opaque colour, so any
// differing pixel comes from the text drawn on them.
QImage Blank() {
    QImage image(360, 48, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xE0, 0xF0, 0xFF));
    return image;
}

struct FontCase {
    double points;
    bool bold;
    bool underline;
    const char* family = kFamilies[0];
};
// Cases that name no family take kFamilies[0]; the other two families appear once each, with a
// size and weight of their own.
const FontCase kFonts[] = {{9, false, false},           {12, true, false},
                           {20, true, false},           {10, false, true},
                           {9, false, false, kFamilies[1]}, {11, true, false, kFamilies[2]}};

// Six fonts, ten texts and three origins give 180 comparisons. Each one uses a fresh KeptText, so
// LaidOutAgain must be true every time; reuse of a layout has its own tests below.
TEST(KeptText, DrawsAtABaselineAsThePainterDoes) {
    for (const FontCase& f : kFonts) {
        for (const char* utf8 : kTexts) {
            // The last origin lies off the pixel grid in both directions, so a kept text that
            // rounds its position differently from the painter shows up here.
            for (const QPointF origin : {QPointF(0, 30), QPointF(3, 33), QPointF(17.5, 29.5)}) {
                const QString text = QString::fromUtf8(utf8);
                const QFont font = FontOf(f.points, f.bold, f.underline, f.family);
                QImage expected = Blank();
                QImage drawn = Blank();
                {
                    // Each painter lives in its own block so that it has finished with its image
                    // before the images are compared.
                    QPainter g(&expected);
                    g.setFont(font);
                    g.setPen(QColor(0x80, 0x20, 0x20));
                    g.drawText(origin, text);
                }
                KeptText kept;
                {
                    QPainter g(&drawn);
                    g.setFont(font);
                    g.setPen(QColor(0x80, 0x20, 0x20));
                    kept.Draw(g, origin, text);
                }
                EXPECT_EQ(drawn, expected) << utf8 << " at " << f.points << " pt";
                EXPECT_TRUE(kept.LaidOutAgain()) << utf8;
                // The width must equal the font metrics' exactly, with no tolerance. The metrics
                // are made for the same image, since a point size becomes pixels only through the
                // device's resolution.
                EXPECT_EQ(kept.Advance(text, font, &drawn),
                          QFontMetricsF(font, &drawn).horizontalAdvance(text))
                    << utf8;
            }
        }
    }
}

// DrawIn may refuse a text, so this test checks two things: that it refuses exactly when the
// text's advance exceeds the box's width, and that whatever it does draw matches the painter.
// Height is no ground for refusal: the box 9 pixels high still has to be drawn.
TEST(KeptText, DrawsInABoxAsThePainterDoes) {
    const int alignments[] = {Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                              Qt::AlignHCenter | Qt::AlignVCenter, Qt::AlignLeft | Qt::AlignTop,
                              Qt::AlignRight | Qt::AlignBottom, Qt::AlignCenter};
    // A box as tall as a list row, one lower than the text (drawn clipped), one wide.
    const QRect boxes[] = {QRect(3, 2, 200, 17), QRect(10, 5, 240, 9), QRect(0, 0, 359, 48)};
    for (const FontCase& f : kFonts) {
        for (const char* utf8 : kTexts) {
            for (const int flags : alignments) {
                // No pen is set in this loop, so both painters draw with QPainter's default black.
                for (const QRect& box : boxes) {
                    const QString text = QString::fromUtf8(utf8);
                    QImage expected = Blank();
                    QImage drawn = Blank();
                    const QFont font = FontOf(f.points, f.bold, f.underline, f.family);
                    {
                        QPainter g(&expected);
                        g.setFont(font);
                        g.drawText(box, flags, text);
                    }
                    KeptText kept;
                    bool done = false;
                    {
                        QPainter g(&drawn);
                        g.setFont(font);
                        done = kept.DrawIn(g, box, flags, text);
                    }
                    // A text wider than its box is the caller's to shorten.
                    const bool fits =
                        QFontMetricsF(font, &drawn).horizontalAdvance(text) <= box.width();
                    EXPECT_EQ(done, fits) << utf8;
                    // After a refusal there is nothing to compare: the expected image holds the
                    // painter's overlong text, which DrawIn left to its caller.
                    if (!done) {
                        continue;
                    }
                    EXPECT_EQ(drawn, expected)
                        << utf8 << " at " << f.points << " pt, flags " << flags;
                }
            }
        }
    }
}

// One KeptText goes through all the cases, so a refusal must hold whatever the calls before it
// left behind. The wrapping flag and the scaled painter are tried with "1", a text short enough
// that its width is not the reason for the refusal.
TEST(KeptText, LeavesToTheCallerWhatItDoesNotLayOut) {
    QImage image = Blank();
    QPainter g(&image);
    g.setFont(FontOf(9, false, false));
    KeptText kept;
    const QRect narrow(0, 0, 20, 17);
    const std::pair<const char*, int> cases[] = {
        {"Biologically Effective Dose", Qt::AlignLeft}, // wider than the box
        {"two\nlines", Qt::AlignLeft},
        {"a\ttab", Qt::AlignLeft},
        {"\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d", Qt::AlignLeft}, // right to left
        {"", Qt::AlignLeft},
        {"1", Qt::AlignLeft | Qt::TextWordWrap},
    };
    for (const auto& [utf8, flags] : cases) {
        EXPECT_FALSE(kept.DrawIn(g, narrow, flags, QString::fromUtf8(utf8))) << utf8;
    }
    // The scale stays on the painter from here on, so this check has to come after the unscaled
    // cases.
    g.scale(2, 2);
    EXPECT_FALSE(kept.DrawIn(g, narrow, Qt::AlignLeft, QStringLiteral("1")));
}

// Advance alone is enough to make the layout, so no painter is needed. LaidOutAgain then tells
// whether that latest call had to lay out or could use what was kept.
TEST(KeptText, LaysOutAgainOnlyWhenTheTextFontOrDeviceChanged) {
    QImage image = Blank();
    QImage sharper(360, 48, QImage::Format_ARGB32_Premultiplied);
    // Twice the dots per metre makes the same point size twice as many pixels, so a layout made
    // for the first image would be wrong on this one although text and font are equal.
    sharper.setDotsPerMeterX(image.dotsPerMeterX() * 2);
    sharper.setDotsPerMeterY(image.dotsPerMeterY() * 2);
    KeptText kept;
    const QFont font = FontOf(12, true, false);
    QFont italic = font;
    italic.setItalic(true);
    struct Step {
        QString text;
        QFont font;
        const QImage* device;
        bool again;
    };
    // Each row's last value is relative to the row before it, so the order matters. Row two
    // repeats row one and expects false; row three changes only 72.00 to 72.01 and expects true;
    // the italic font and the sharper device then each force one more layout, and the final repeat
    // forces none.
    const Step steps[] = {
        {QStringLiteral("72.00"), font, &image, true},
        {QStringLiteral("72.00"), font, &image, false},
        {QStringLiteral("72.01"), font, &image, true},
        {QStringLiteral("72.01"), italic, &image, true},
        {QStringLiteral("72.01"), italic, &sharper, true},
        {QStringLiteral("72.01"), italic, &sharper, false},
    };
    for (const Step& step : steps) {
        kept.Advance(step.text, step.font, step.device);
        EXPECT_EQ(kept.LaidOutAgain(), step.again) << step.text.toStdString();
    }
}

TEST(KeptText, ShowsTheNewTextFontAndPen) {
    // One kept text drawn in turn with what a repaint may bring: each draw shows what the painter
    // would draw now, never what was kept from the draw before.
    KeptText kept;
    struct Draw {
        const char* text;
        QFont font;
        QColor pen;
    };
    // The first four rows change one thing at a time: the text from 25 to 26, then the weight,
    // then the pen from black to white. The last changes size and family together. The pen row
    // matters most, because a new colour needs no new layout and could be missed.
    const Draw draws[] = {
        {"25", FontOf(12, false, false), Qt::black},
        {"26", FontOf(12, false, false), Qt::black},
        {"26", FontOf(12, true, false), Qt::black},
        {"26", FontOf(12, true, false), Qt::white},
        {"26", FontOf(14, true, false, kFamilies[1]), Qt::white},
    };
    for (const Draw& d : draws) {
        QImage expected = Blank();
        QImage drawn = Blank();
        // Font and pen are set in the same lines for both images; only the address decides whether
        // the kept text or the painter itself draws.
        for (QImage* image : {&expected, &drawn}) {
            QPainter g(image);
            g.setFont(d.font);
            g.setPen(d.pen);
            if (image == &drawn) {
                kept.Draw(g, QPointF(4, 30), QString::fromLatin1(d.text));
            } else {
                g.drawText(QPointF(4, 30), QString::fromLatin1(d.text));
            }
        }
        EXPECT_EQ(drawn, expected) << d.text << " " << d.font.key().toStdString();
    }
}

} // namespace
