#pragma once

// A text a paint draws every time, kept laid out between paints while it, the painter's font and
// the painter's device stay the same: a repaint that shows the same text shapes nothing, and one
// that measures the text and then draws it shapes it once. It draws what QPainter::drawText
// draws, pixel for pixel, in the pen the painter holds then (so a palette change is followed
// without laying anything out again); what it cannot lay out the same way (several lines, tabs,
// right-to-left text, a transformed painter, a text wider than its box) it leaves to drawText.
// A KeptText keeps one text: one per place a paint draws a text.
#include <QFont>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>

class QPaintDevice;
class QPainter;
class QTextLayout;

class KeptText {
public:
    KeptText();
    ~KeptText();
    KeptText(KeptText&&) noexcept;
    KeptText& operator=(KeptText&&) noexcept;
    KeptText(const KeptText&) = delete;
    KeptText& operator=(const KeptText&) = delete;

    // Draws text with its baseline starting at origin, as g.drawText(origin, text).
    void Draw(QPainter& g, const QPointF& origin, const QString& text);
    // Draws a one-line text in area as g.drawText(area, flags, text) does, flags being an
    // alignment. Answers false, drawing nothing, when the text is wider than area or is one this
    // class leaves to the painter: the caller then shortens or draws it itself.
    bool DrawIn(QPainter& g, const QRect& area, int flags, const QString& text);
    // The advance of text in font on device, as QFontMetricsF(font, device).horizontalAdvance.
    qreal Advance(const QString& text, const QFont& font, const QPaintDevice* device);

    // Whether the last call laid the text out anew, to draw or measure it from that layout (for
    // tests).
    bool LaidOutAgain() const { return laidOutAgain_; }

private:
    // Lays text out in font on device unless that is what is kept; false when it is a text this
    // class leaves to the painter.
    bool Lay(const QString& text, const QFont& font, const QPaintDevice* device);

    QString text_;
    QFont font_;
    int dpiX_ = 0;
    int dpiY_ = 0;
    int generation_ = -1;
    bool plain_ = false;
    bool laidOutAgain_ = false;
    std::unique_ptr<QTextLayout> layout_;
};
