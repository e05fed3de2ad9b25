/*
 * Paints the program's pictures in code with QPainter, so no image file is read here. A picture
 * function makes a canvas of fixed size, turns smoothing on and paints in layers, later shapes
 * covering earlier ones, so the order of the paint calls is part of the picture. Draw looks a
 * resource name up in a table of such functions, built once, and runs the one it finds; each call
 * paints anew, and keeping the result is left to the caller. The program icon and the freely
 * coloured symbols bypass that table because their size or colour comes in as an argument.
 */
#include "kit/PictureArtist.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <functional>
#include <map>

namespace {

// The house colours: a deep ink blue, the steel blues of the clock, teal and orange accents.
const QColor kInk(31, 58, 95);
const QColor kSteel(79, 129, 203);
const QColor kLightSteel(157, 178, 226);
const QColor kTeal(62, 170, 150);
const QColor kPaleTeal(156, 226, 209);
const QColor kOrange(255, 175, 32);
// Pictures turns exact opaque white into clear pixels for the rows marked so, and a pure white
// fill in such an icon would become a hole.
const QColor kPaper(244, 247, 251); // the light fill of icons: never pure white
// The ink of a disabled symbol on a light window; the two colours below are the enabled and the
// disabled ink on a dark one.
const QColor kSymbolGray(150, 156, 166);
const QColor kDarkSymbol(226, 234, 246);
const QColor kDarkSymbolGray(112, 120, 134);

// A new QImage holds undefined pixels, so the fill is needed even where a backdrop later covers
// everything. Premultiplied ARGB is the format QPainter blends into fastest.
QImage Canvas(int width, int height, bool transparent) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(transparent ? Qt::transparent : Qt::white);
    return image;
}

void Smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// The style hint lets Qt choose another serif face where the named family is not installed, so
// text widths can differ between machines. setPixelSize takes whole pixels, hence the rounding:
// 14.6 becomes 15.
QFont SymbolFont(double pixels, bool italic = true) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setStyleHint(QFont::Serif);
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setItalic(italic);
    return font;
}

QFont SansFont(double pixels, QFont::Weight weight = QFont::Normal) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setWeight(weight);
    return font;
}

// --- parameter symbols (30 x 20) ------------------------------------------------------------

struct SymbolPart {
    QString text;
    bool subscript = false;
};

// Works in two passes: the first adds up the advances of the parts, the second draws them from
// left to right. Both must pick the same font for a part, or the symbol is no longer centred.
QImage DrawSymbol(const std::vector<SymbolPart>& parts, const QColor& color) {
    QImage image = Canvas(30, 20, true);
    QPainter p(&image);
    Smooth(p);
    const QFont main = SymbolFont(15);
    const QFont small = SymbolFont(10, false);
    double width = 0;
    for (const SymbolPart& part : parts) {
        width += QFontMetricsF(part.subscript ? small : main).horizontalAdvance(part.text);
    }
    // Narrow the symbol when a font draws it wider than the canvas.
    const double scale = width > 28 ? 28 / width : 1.0;
    // Half the scaled width is taken off the middle, x = 15. A width of 20 starts at 5 unscaled; a
    // width of 35 gets the scale 0.8, starts at 1 and ends at 29. The translation comes before the
    // scale so that it counts in canvas pixels, and only x is scaled, so the height stays.
    p.translate(15 - width * scale / 2, 0);
    p.scale(scale, 1.0);
    p.setPen(color);
    double x = 0;
    for (const SymbolPart& part : parts) {
        p.setFont(part.subscript ? small : main);
        // The y values are baselines: a subscript sits 3 pixels below the main text.
        p.drawText(QPointF(x, part.subscript ? 17.5 : 14.5), part.text);
        x += QFontMetricsF(p.font()).horizontalAdvance(part.text);
    }
    return image;
}

// Splits a symbol name into the runs of text that DrawSymbol draws. Any name but the three tested
// gives γ/α, and this is how "gammaAlpha" is served, so a new symbol needs its own test before the
// last return.
std::vector<SymbolPart> SymbolParts(const QString& symbol) {
    if (symbol == QLatin1String("alphaBeta")) {
        return {{QStringLiteral("α/β")}};
    }
    if (symbol == QLatin1String("twoAlphaBeta")) {
        return {{QStringLiteral("2α/β")}};
    }
    if (symbol == QLatin1String("DT")) {
        return {{QStringLiteral("D")}, {QStringLiteral("T"), true}};
    }
    return {{QStringLiteral("γ/α")}};
}

// --- the About window's clock ----------------------------------------------------------------

QImage DrawClockFace() {
    QImage image = Canvas(128, 128, true);
    QPainter p(&image);
    Smooth(p);
    const QPointF centre(64, 63.5);
    // A deep face under the light hands, ringed in steel.
    QRadialGradient rim(centre, 62);
    // The face drawn later has radius 55 and covers the rim up to 55 / 62 = 0.887 of this
    // gradient. The first stop at 0.88 therefore puts nearly the whole colour change into the ring
    // that stays visible, from 55 to 61.
    rim.setColorAt(0.88, kLightSteel);
    rim.setColorAt(1.0, kSteel);
    p.setPen(Qt::NoPen);
    p.setBrush(rim);
    p.drawEllipse(centre, 61, 61);
    QRadialGradient face(QPointF(52, 48), 78);
    face.setColorAt(0, QColor(44, 78, 128));
    face.setColorAt(1, QColor(18, 36, 64));
    p.setBrush(face);
    p.drawEllipse(centre, 55, 55);
    for (int tick = 0; tick < 60; ++tick) {
        // Ticks are 6 degrees apart, clockwise from the top: x takes the sine and y the negative
        // cosine, as y grows downwards. Tick 15 is 90 degrees, so s = 1 and c = 0, which is three
        // o'clock.
        const double angle = tick * 6 * M_PI / 180;
        const double s = std::sin(angle);
        const double c = std::cos(angle);
        const bool hour = tick % 5 == 0;
        // All ticks end at radius 53, so a smaller inner radius means a longer tick: 9 long at the
        // quarters, 6 at the other hours and 2 at the minutes. The round cap of an hour tick adds
        // 1.1 and still stays inside the face.
        const double inner = hour ? (tick % 15 == 0 ? 44 : 47) : 51;
        QPen pen(hour ? kPaleTeal : QColor(92, 122, 168), hour ? 2.2 : 1.0);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(QPointF(centre.x() + inner * s, centre.y() - inner * c),
                   QPointF(centre.x() + 53 * s, centre.y() - 53 * c));
    }
    return image;
}

QImage DrawClockSymbol(const QString& glyph) {
    QImage image = Canvas(20, 20, true);
    QPainter p(&image);
    Smooth(p);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(226, 235, 247, 235));
    p.drawEllipse(QPointF(10, 10), 9, 9);
    QFont font = SymbolFont(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kInk);
    // The box begins one pixel above the canvas, which lifts the glyph slightly within the disc.
    p.drawText(QRectF(0, -1, 20, 20), Qt::AlignCenter, glyph);
    return image;
}

// --- backdrops -------------------------------------------------------------------------------

// Faint iso-effect curves that run through the backdrops.
void DrawCurves(QPainter& p, const QRectF& area, int count, int alpha) {
    // Each curve rises from the lower left corner and flattens to the right; a larger i gives a
    // larger k and a steeper rise. At the right edge curve 0 has k = 0.55 and reaches (1 -
    // exp(-1.76)) * 0.92, about 0.76 of the height. The factor 0.92 keeps every curve below the
    // top of the area, whatever the count.
    for (int i = 0; i < count; ++i) {
        QPainterPath path;
        const double k = 0.55 + 0.22 * i;
        for (int step = 0; step <= 60; ++step) {
            const double t = step / 60.0;
            const double x = area.left() + t * area.width();
            const double y = area.bottom() - area.height() * (1 - std::exp(-3.2 * k * t)) * 0.92;
            if (step == 0) {
                path.moveTo(x, y);
            } else {
                path.lineTo(x, y);
            }
        }
        QColor color = i % 2 == 0 ? kSteel : kTeal;
        // The alpha runs from 0 to 255, so the backdrops' values of 46 and 40 leave the curves
        // under a fifth opaque.
        color.setAlpha(alpha);
        p.setPen(QPen(color, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
}

void DrawBackdropBase(QPainter& p, int width, int height) {
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(252, 253, 255));
    sky.setColorAt(1, QColor(222, 233, 247));
    p.fillRect(QRect(0, 0, width, height), sky);
}

// Only the left edge, top and width of box are used. The title's height comes from its font
// metrics and the subtitle hangs from it, so with a substitute font the two lines still follow
// each other, but they may reach lower towards the rule, whose place is fixed by the caller.
void DrawWordmark(QPainter& p, const QRectF& box, double titlePixels, double subtitlePixels,
                  Qt::Alignment alignment) {
    p.setFont(SansFont(titlePixels, QFont::Bold));
    p.setPen(kInk);
    const QFontMetricsF title(p.font());
    QRectF titleBox(box.left(), box.top(), box.width(), title.height());
    p.drawText(titleBox, alignment | Qt::AlignTop, QStringLiteral("Velquin"));
    p.setFont(SansFont(subtitlePixels));
    p.setPen(kSteel);
    const QRectF subtitleBox(box.left(), titleBox.bottom() - 2, box.width(), subtitlePixels * 1.6);
    p.drawText(subtitleBox, alignment | Qt::AlignTop,
               QStringLiteral("Planner for Radiation Therapy"));
}

// The thin teal rule under the wordmark, fading to clear at fadeLeft and fadeRight (x).
void DrawFadingRule(QPainter& p, const QRectF& rule, double fadeLeft, double fadeRight) {
    QLinearGradient fade(fadeLeft, 0, fadeRight, 0);
    // The end stops repeat the red, green and blue of kTeal with alpha 0; if kTeal changes, they
    // must change with it, or the rule shifts in hue as it fades.
    fade.setColorAt(0, QColor(62, 170, 150, 0));
    fade.setColorAt(0.5, kTeal);
    fade.setColorAt(1, QColor(62, 170, 150, 0));
    p.fillRect(rule, fade);
}

QImage DrawAboutBackdrop() {
    QImage image = Canvas(550, 350, false);
    QPainter p(&image);
    Smooth(p);
    // The base covers the whole canvas and has to come first; the curves come before the wordmark
    // so that they run behind the letters.
    DrawBackdropBase(p, 550, 350);
    DrawCurves(p, QRectF(180, 20, 350, 115), 4, 46);
    DrawWordmark(p, QRectF(180, 42, 330, 100), 46, 15, Qt::AlignHCenter);
    // The fade is strongest midway between 180 and 510, at x = 345, which is also the middle of
    // the wordmark's box (180 + 330 / 2). The rule begins at 200, inside the fade, so its ends are
    // faint rather than fully clear.
    DrawFadingRule(p, QRectF(200, 132, 290, 2), 180, 510);
    p.fillRect(QRectF(0, 346, 550, 4), kSteel);
    return image;
}

QImage DrawLaunchBackdrop() {
    QImage image = Canvas(500, 225, false);
    QPainter p(&image);
    Smooth(p);
    DrawBackdropBase(p, 500, 225);
    DrawCurves(p, QRectF(0, 10, 500, 150), 5, 40);
    DrawWordmark(p, QRectF(0, 48, 500, 100), 50, 16, Qt::AlignHCenter);
    // Here the fade ends exactly where the rule does, at 60 and 440, with the middle at 250, half
    // the canvas width.
    DrawFadingRule(p, QRectF(60, 160, 380, 2), 60, 440);
    p.fillRect(QRectF(0, 221, 500, 4), kSteel);
    return image;
}

QImage DrawBeveledBlue() {
    QImage image = Canvas(426, 84, false);
    QPainter p(&image);
    Smooth(p);
    QLinearGradient fill(0, 0, 0, 84);
    fill.setColorAt(0, QColor(238, 245, 253));
    fill.setColorAt(1, QColor(204, 222, 244));
    p.fillRect(QRect(0, 0, 426, 84), fill);
    // The bevel needs hard lines one pixel wide. With antialiasing on, a line at whole coordinates
    // would spread over two rows of pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(250, 252, 255));
    p.drawLine(1, 1, 424, 1);
    p.drawLine(1, 1, 1, 82);
    p.setPen(QColor(168, 192, 226));
    p.drawLine(2, 82, 424, 82);
    p.drawLine(424, 2, 424, 82);
    p.setPen(QColor(120, 150, 196));
    // A one-pixel outline of a rectangle 425 x 83 covers 426 x 84 pixels, thus the very edge of
    // the canvas. The light and dark lines lie one pixel further in: light at the top and left,
    // dark at the bottom and right.
    p.drawRect(0, 0, 425, 83);
    return image;
}

// --- logos and icons -------------------------------------------------------------------------

// The program's mark: a rounded tile with a "V" over two isodose arcs and a target point.
void DrawMark(QPainter& p, double size) {
    const double r = size * 0.22;
    QLinearGradient tile(0, 0, size, size);
    tile.setColorAt(0, QColor(58, 108, 180));
    tile.setColorAt(1, QColor(24, 48, 84));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0, 0, size, size), r, r);
    // Everything below is laid out on a 32 x 32 grid and multiplied by u, pen widths included. At
    // size 16, u is 0.5 and the pen of the "V" is 1.7 pixels wide.
    const double u = size / 32.0;
    QPen arc(kPaleTeal, 1.6 * u);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    p.setBrush(Qt::NoBrush);
    // Angles of drawArc are in sixteenths of a degree, counted anticlockwise from three o'clock,
    // so this is the upper left quarter. Both arc boxes are centred on (26, 26), the point where
    // the orange dot is drawn; the three must move together.
    p.drawArc(QRectF(14 * u, 14 * u, 24 * u, 24 * u), 90 * 16, 90 * 16);
    p.drawArc(QRectF(19 * u, 19 * u, 14 * u, 14 * u), 90 * 16, 90 * 16);
    // Slightly off white, since the 16 pixel icon drawn from this mark has its pure white cleared
    // by Pictures.
    QPen v(QColor(250, 251, 253), 3.4 * u);
    v.setCapStyle(Qt::RoundCap);
    v.setJoinStyle(Qt::RoundJoin);
    p.setPen(v);
    const QPointF points[] = {{7 * u, 8 * u}, {14 * u, 24 * u}, {21 * u, 8 * u}};
    p.drawPolyline(points, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawEllipse(QPointF(26 * u, 26 * u), 2.4 * u, 2.4 * u);
}

// The picture table does not mark this picture for clearing white, and so its corners stay white.
QImage DrawLogo32() {
    // Printed on white paper: the corners are white, the picture opaque.
    QImage image = Canvas(32, 32, false);
    QPainter p(&image);
    Smooth(p);
    DrawMark(p, 32);
    return image;
}

QImage DrawMakerLogo() {
    QImage image = Canvas(200, 200, true);
    QPainter p(&image);
    Smooth(p);
    const QPointF centre(100, 82);
    // Three arcs, each smaller and thinner inwards: radii 64, 47 and 30, pens 9, 7 and 5. The
    // start moves on by 25 degrees per ring while the span shrinks by 50, which keeps every gap
    // centred on the left. Ring 0 runs from 220 to 500 degrees, that is 140, and leaves 80 degrees
    // open; ring 2 runs from 270 to 450 and leaves the whole left half open.
    for (int ring = 0; ring < 3; ++ring) {
        QPen pen(ring == 1 ? kTeal : kSteel, 9 - ring * 2);
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        const double radius = 64 - ring * 17;
        p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius),
                  (220 + ring * 25) * 16, (280 - ring * 50) * 16);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(kOrange);
    p.drawEllipse(centre, 9, 9);
    p.setFont(SansFont(30, QFont::Bold));
    p.setPen(kInk);
    p.drawText(QRectF(0, 150, 200, 40), Qt::AlignCenter, QStringLiteral("Dravik"));
    return image;
}

// Gives draw a painter that is already smoothed, in plain pixel coordinates. The icons place
// one-pixel outlines at half coordinates, such as 2.5, because such a line then fills exactly one
// column of pixels instead of half of two.
QImage Icon16(const std::function<void(QPainter&)>& draw) {
    QImage image = Canvas(16, 16, true);
    QPainter p(&image);
    Smooth(p);
    draw(p);
    return image;
}

void DrawCalculator(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kSteel);
    p.drawRoundedRect(QRectF(2.5, 0.5, 11, 15), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaleTeal);
    p.drawRect(QRectF(4, 2, 8, 3.5));
    p.setBrush(kPaper);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            p.drawRect(QRectF(4 + col * 3, 7 + row * 2.8, 2, 1.8));
        }
    }
    p.setBrush(kOrange);
    // Paints over the last key of the grid above: column 2 gives x = 4 + 6 = 10, row 2 gives y = 7
    // + 5.6 = 12.6.
    p.drawRect(QRectF(10, 12.6, 2, 1.8));
}

void DrawCalendar(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 14), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 86, 70));
    p.drawRect(QRectF(1, 2, 14, 3.5));
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            p.setBrush(row == 1 && col == 2 ? kOrange : kLightSteel);
            p.drawRect(QRectF(2.5 + col * 3, 7 + row * 2.7, 2, 1.8));
        }
    }
    // The two binding rings overlap the red header and the outline, so they come last.
    p.setBrush(kInk);
    p.drawRect(QRectF(4, 0, 1.5, 3.5));
    p.drawRect(QRectF(10.5, 0, 1.5, 3.5));
}

void DrawDatabase(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(kSteel);
    QPainterPath body;
    body.moveTo(2.5, 3);
    body.lineTo(2.5, 13);
    // arcTo takes whole degrees, unlike drawArc further down. Starting at 180 and sweeping +180
    // leads from the left side through the bottom to (13.5, 13), which gives the body its round
    // foot.
    body.arcTo(QRectF(2.5, 11, 11, 4), 180, 180);
    body.lineTo(13.5, 3);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(kPaleTeal);
    // The lid is centred on y = 3 and hides the straight closing edge of the body, so it has to
    // follow the body.
    p.drawEllipse(QRectF(2.5, 1, 11, 4));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kPaleTeal, 1));
    p.drawArc(QRectF(2.5, 5.5, 11, 4), 180 * 16, 180 * 16);
    p.drawArc(QRectF(2.5, 8.5, 11, 4), 180 * 16, 180 * 16);
}

void DrawPage(QPainter& p) {
    QPainterPath page;
    page.moveTo(2.5, 0.5);
    page.lineTo(10, 0.5);
    page.lineTo(13.5, 4);
    page.lineTo(13.5, 15.5);
    page.lineTo(2.5, 15.5);
    page.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.setBrush(kLightSteel);
    // The folded corner fills the notch that the outline cuts between (10, 0.5) and (13.5, 4).
    p.drawPolygon(QPolygonF({{10, 0.5}, {10, 4}, {13.5, 4}}));
    p.setPen(QPen(kSteel, 1));
    for (int line = 0; line < 4; ++line) {
        p.drawLine(QPointF(4.5, 6.5 + line * 2.2), QPointF(line == 3 ? 9 : 11.5, 6.5 + line * 2.2));
    }
}

void DrawPlot(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.drawLine(QPointF(1.5, 1), QPointF(1.5, 14.5));
    p.drawLine(QPointF(1.5, 14.5), QPointF(15, 14.5));
    QPainterPath curve;
    curve.moveTo(2.5, 13);
    curve.cubicTo(6, 12.5, 7, 3, 14.5, 2.5);
    p.setPen(QPen(kOrange, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
    QPainterPath second;
    second.moveTo(2.5, 13.5);
    second.cubicTo(8, 13, 10, 8, 14.5, 7.5);
    p.setPen(QPen(kSteel, 1.4));
    p.drawPath(second);
}

QImage Icon32(const std::function<void(QPainter&)>& draw) {
    QImage image = Canvas(32, 32, true);
    QPainter p(&image);
    Smooth(p);
    draw(p);
    return image;
}

void DrawServer(QPainter& p) {
    for (int unit = 0; unit < 3; ++unit) {
        const double top = 3 + unit * 9;
        p.setPen(QPen(kInk, 1.2));
        // Gradient coordinates are absolute, not relative to the shape, so each unit needs a
        // gradient of its own, from its top downwards. The tops are at 3, 12 and 21.
        QLinearGradient fill(0, top, 0, top + 8);
        fill.setColorAt(0, kSteel.lighter(118));
        fill.setColorAt(1, kSteel);
        p.setBrush(fill);
        p.drawRoundedRect(QRectF(5.5, top, 21, 7.5), 1.5, 1.5);
        p.setPen(Qt::NoPen);
        p.setBrush(unit == 0 ? kOrange : kPaleTeal);
        p.drawEllipse(QPointF(10, top + 3.75), 1.4, 1.4);
        p.setBrush(kPaper);
        p.drawRect(QRectF(15, top + 3, 8, 1.5));
    }
}

void DrawGlobe(QPainter& p, const QPointF& centre, double radius) {
    // The light centre is moved up and to the left by a third of the radius, which makes the disc
    // look round.
    QRadialGradient sea(centre - QPointF(radius / 3, radius / 3), radius * 1.4);
    sea.setColorAt(0, kPaleTeal);
    sea.setColorAt(1, kSteel);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(sea);
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(QColor(238, 244, 252), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.45, radius);
    p.drawLine(QPointF(centre.x(), centre.y() - radius), QPointF(centre.x(), centre.y() + radius));
    p.drawLine(QPointF(centre.x() - radius, centre.y()), QPointF(centre.x() + radius, centre.y()));
    const double dy = radius * 0.5;
    // Half the length of a chord at height dy, by Pythagoras, so that the two parallels end on the
    // outline. For radius 13, dy is 6.5 and dx about 11.26.
    const double dx = std::sqrt(radius * radius - dy * dy);
    p.drawLine(QPointF(centre.x() - dx, centre.y() - dy),
               QPointF(centre.x() + dx, centre.y() - dy));
    p.drawLine(QPointF(centre.x() - dx, centre.y() + dy),
               QPointF(centre.x() + dx, centre.y() + dy));
}

void DrawNetwork(QPainter& p) {
    DrawGlobe(p, QPointF(16, 16), 13);
}

void DrawEnvelopeClock(QPainter& p) {
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(2.5, 7.5, 22, 16), 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kSteel, 1.4));
    p.drawPolyline(QPolygonF({{3.5, 9}, {13.5, 17}, {23.5, 9}}));
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(kOrange);
    // The clock is drawn over the envelope's lower right corner. With its pen it reaches x = 23.5
    // + 7 + 0.6 = 31.1, which just fits the 32 pixel canvas.
    p.drawEllipse(QPointF(23.5, 21.5), 7, 7);
    p.setPen(QPen(kInk, 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(23.5, 21.5), QPointF(23.5, 17.5));
    p.drawLine(QPointF(23.5, 21.5), QPointF(26.5, 22.5));
}

// Sizes hang from the head's centre and grow with scale, except the outline. The shoulders are one
// cubic curve whose control points lie at top; such a curve climbs three quarters of the way, so
// at scale 1 it peaks 8.75 below the head's centre, clear of the head, whose radius is 4.5.
void DrawPerson(QPainter& p, const QPointF& head, double scale, const QColor& color) {
    p.setPen(QPen(kInk, 1.1));
    p.setBrush(color);
    p.drawEllipse(head, 4.5 * scale, 4.5 * scale);
    QPainterPath body;
    const double top = head.y() + 6 * scale;
    body.moveTo(head.x() - 8 * scale, top + 11 * scale);
    body.cubicTo(head.x() - 8 * scale, top, head.x() + 8 * scale, top, head.x() + 8 * scale,
                 top + 11 * scale);
    body.closeSubpath();
    p.drawPath(body);
}

void DrawStaff(QPainter& p) {
    // The smaller figure stands behind and must be drawn first.
    DrawPerson(p, QPointF(21, 8.5), 0.85, kPaleTeal);
    DrawPerson(p, QPointF(12, 11), 1.0, kSteel);
}

void DrawLocalization(QPainter& p) {
    DrawGlobe(p, QPointF(14, 18), 11);
    QPainterPath pin;
    pin.moveTo(23, 17);
    pin.cubicTo(18, 11, 17, 8, 17, 7);
    // The negative sweep goes clockwise over the top, from (17, 7) to (29, 7); a positive one
    // would cut through the pin from below. The two cubic curves mirror each other about x = 23,
    // the x of the tip.
    pin.arcTo(QRectF(17, 1, 12, 12), 180, -180);
    pin.cubicTo(29, 8, 28, 11, 23, 17);
    p.setPen(QPen(kInk, 1.1));
    p.setBrush(kOrange);
    p.drawPath(pin);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(23, 7), 2.2, 2.2);
}

using Painter = std::function<QImage()>;

// Maps a resource name to the function that paints it. The map is built at the first call and
// holds functions, not images, so looking a name up paints nothing. Keys are matched exactly,
// blanks and letter case included, and have to agree with the picture table in Pictures: Get
// refuses a name without a row there before it asks the artist.
const std::map<QString, Painter>& Painters() {
    static const std::map<QString, Painter> painters = [] {
        std::map<QString, Painter> made;
        made[QStringLiteral("clock4.tif")] = DrawClockFace;
        made[QStringLiteral("alpha.tif")] = [] { return DrawClockSymbol(QStringLiteral("α")); };
        made[QStringLiteral("Beta.tif")] = [] { return DrawClockSymbol(QStringLiteral("β")); };
        made[QStringLiteral("VelquinAboutBkgNew550x350.tif")] = DrawAboutBackdrop;
        made[QStringLiteral("VelquinNewLaunchBkg500x225.tif")] = DrawLaunchBackdrop;
        made[QStringLiteral("DravikLogo200x200.tif")] = DrawMakerLogo;
        made[QStringLiteral("Velquin logo_32x32.png")] = DrawLogo32;
        made[QStringLiteral("VelquinIcon_16x16.tif")] = [] {
            return Icon16([](QPainter& p) { DrawMark(p, 16); });
        };
        made[QStringLiteral("CalculatorIcon_16x16.tif")] = [] { return Icon16(DrawCalculator); };
        made[QStringLiteral("ICal logo_16x16.tif")] = [] { return Icon16(DrawCalendar); };
        made[QStringLiteral("DatabaseIcon_16x16.tif")] = [] { return Icon16(DrawDatabase); };
        made[QStringLiteral("PageIcon_16x16.tif")] = [] { return Icon16(DrawPage); };
        made[QStringLiteral("PlotIcon_16x16.tif")] = [] { return Icon16(DrawPlot); };
        made[QStringLiteral("BeveledBlue426x84.tif")] = DrawBeveledBlue;
        // Adds four pictures per symbol, enabled and disabled for a light and a dark window: "DT"
        // gives DT.tif, DTGray.tif, DT_Dark.png and DTGray_Dark.png. Pictures::Symbol puts its
        // names together by the same pattern.
        for (const char* symbol : {"alphaBeta", "twoAlphaBeta", "DT", "gammaAlpha"}) {
            const QString base = QLatin1String(symbol);
            const std::vector<SymbolPart> parts = SymbolParts(base);
            // The parts are captured by value because the functions outlive this loop.
            made[base + ".tif"] = [parts] { return DrawSymbol(parts, kInk); };
            made[base + "Gray.tif"] = [parts] { return DrawSymbol(parts, kSymbolGray); };
            made[base + "_Dark.png"] = [parts] { return DrawSymbol(parts, kDarkSymbol); };
            made[base + "Gray_Dark.png"] = [parts] { return DrawSymbol(parts, kDarkSymbolGray); };
        }
        made[QStringLiteral("VelquinServer.png")] = [] { return Icon32(DrawServer); };
        made[QStringLiteral("Network.png")] = [] { return Icon32(DrawNetwork); };
        made[QStringLiteral("VelquinAmpersand.png")] = [] { return Icon32(DrawEnvelopeClock); };
        made[QStringLiteral("VelquinStaff.png")] = [] { return Icon32(DrawStaff); };
        made[QStringLiteral("VelquinLocalization.png")] = [] { return Icon32(DrawLocalization); };
        return made;
    }();
    return painters;
}

} // namespace

std::optional<QImage> PictureArtist::Draw(const QString& resourceName) {
    const auto found = Painters().find(resourceName);
    if (found == Painters().end()) {
        return std::nullopt;
    }
    return found->second();
}

QImage PictureArtist::DrawSymbol(const QString& symbol, const QColor& ink) {
    // The leading colons are needed: inside the class the plain name finds this member and hides
    // the function above.
    return ::DrawSymbol(SymbolParts(symbol), ink);
}

// Drawn directly at the wanted size rather than scaled from another, so edges stay sharp. The size
// must be above zero, as QImage makes a null image otherwise and there is nothing to paint on.
QImage PictureArtist::DrawAppIcon(int size) {
    QImage image = Canvas(size, size, true);
    QPainter p(&image);
    Smooth(p);
    DrawMark(p, size);
    return image;
}
