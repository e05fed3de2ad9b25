#include "kit/KeptText.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QTransform>

namespace {

// Counts the changes of the system's fonts: a text laid out before one is laid out again, since
// the same font may now be drawn from another file.
int FontGeneration() {
    static int generation = 0;
    static const bool watching = [] {
        if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QObject::connect(app, &QGuiApplication::fontDatabaseChanged, [] { ++generation; });
        }
        return true;
    }();
    (void)watching;
    return generation;
}

// One line of left-to-right text without tabs or breaks: what a single line of a QTextLayout
// lays out as the painter's text functions do.
bool IsPlainLine(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029 || u == 0x9C) {
            return false;
        }
        switch (c.direction()) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
        case QChar::DirAN:
            return false;
        default:
            break;
        }
    }
    return true;
}

// A painter that draws text as a layout line does: left to right (or as the text reads, which
// for the texts laid out here, with no right-to-left letters, under a left-to-right
// application, is left to right), moved at most.
bool LaysOutAsLine(const QPainter& g) {
    const bool leftToRight =
        g.layoutDirection() == Qt::LeftToRight ||
        (g.layoutDirection() == Qt::LayoutDirectionAuto &&
         QGuiApplication::layoutDirection() == Qt::LeftToRight);
    return leftToRight &&
           g.worldTransform().type() <= QTransform::TxTranslate &&
           g.deviceTransform().type() <= QTransform::TxTranslate;
}

} // namespace

KeptText::KeptText() = default;
KeptText::~KeptText() = default;
KeptText::KeptText(KeptText&&) noexcept = default;
KeptText& KeptText::operator=(KeptText&&) noexcept = default;

bool KeptText::Lay(const QString& text, const QFont& font, const QPaintDevice* device) {
    laidOutAgain_ = false;
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    const int generation = FontGeneration();
    if (layout_ && text_ == text && font_ == font && dpiX_ == dpiX && dpiY_ == dpiY &&
        generation_ == generation) {
        return plain_;
    }
    text_ = text;
    font_ = font;
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    generation_ = generation;
    plain_ = !text.isEmpty() && IsPlainLine(text);
    layout_ = std::make_unique<QTextLayout>(text, font, device);
    if (!plain_) {
        return false;
    }
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout_->setTextOption(option);
    // Keeps the shaped glyphs after the layout, so that drawing it shapes nothing.
    layout_->setCacheEnabled(true);
    layout_->beginLayout();
    QTextLine line = layout_->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout_->endLayout();
    plain_ = layout_->lineCount() == 1;
    laidOutAgain_ = plain_;
    return plain_;
}

void KeptText::Draw(QPainter& g, const QPointF& origin, const QString& text) {
    if (!LaysOutAsLine(g) || !Lay(text, g.font(), g.device())) {
        g.drawText(origin, text);
        return;
    }
    const QTextLine line = layout_->lineAt(0);
    line.draw(&g, QPointF(origin.x(), origin.y() - line.ascent()));
}

bool KeptText::DrawIn(QPainter& g, const QRect& area, int flags, const QString& text) {
    constexpr int kAlignments = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop |
                                Qt::AlignBottom | Qt::AlignVCenter;
    if ((flags & ~kAlignments) != 0 || !LaysOutAsLine(g) || !Lay(text, g.font(), g.device())) {
        return false;
    }
    const QTextLine line = layout_->lineAt(0);
    const qreal advance = line.horizontalAdvance();
    if (advance > area.width()) {
        return false;
    }
    const QRectF box(area);
    const qreal width = line.naturalTextWidth();
    // The line's own height, not rounded up to whole pixels as QTextLine::height() gives it.
    const qreal height = line.ascent() + line.descent();
    qreal top = 0;
    if (flags & Qt::AlignBottom) {
        top = box.height() - height;
    } else if (flags & Qt::AlignVCenter) {
        top = (box.height() - height) / 2;
    }
    qreal left = 0;
    if (flags & Qt::AlignRight) {
        left = box.width() - width;
    } else if (flags & Qt::AlignHCenter) {
        left = (box.width() - width) / 2;
    }
    const QRectF bounds(box.x() + left, box.y() + top, width, height);
    qreal x = 0;
    if (flags & Qt::AlignRight) {
        x = box.width() - advance;
    } else if (flags & Qt::AlignHCenter) {
        x = (box.width() - advance) / 2;
    }
    const bool clip = !box.contains(bounds);
    if (clip) {
        g.save();
        g.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&g, QPointF(box.x() + x, box.y() + top));
    if (clip) {
        g.restore();
    }
    return true;
}

qreal KeptText::Advance(const QString& text, const QFont& font, const QPaintDevice* device) {
    if (!Lay(text, font, device)) {
        return QFontMetricsF(font, device).horizontalAdvance(text);
    }
    return layout_->lineAt(0).horizontalAdvance();
}
