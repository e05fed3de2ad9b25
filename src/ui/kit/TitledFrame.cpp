#include "kit/TitledFrame.h"

#include "kit/PaintedImage.h"

#include <QBrush>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTransform>

#include <cmath>

namespace {

// Beyond the title's own rectangle, what a style draws about it: the focus frame, the gap it
// cuts in the frame line.
constexpr int kTitleMargin = 8;

} // namespace

TitledFrame::TitledFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent) {}

QRect TitledFrame::TitleArea(const QStyleOptionGroupBox& option) {
    const QString font = this->font().key();
    if (!areaKnown_ || areaTitle_ != option.text || areaFont_ != font || areaSize_ != size() ||
        areaDirection_ != option.direction || areaStyle_ != style() ||
        areaAlignment_ != static_cast<int>(option.textAlignment) || areaFlat_ != isFlat()) {
        areaTitle_ = option.text;
        areaFont_ = font;
        areaSize_ = size();
        areaDirection_ = option.direction;
        areaStyle_ = style();
        areaAlignment_ = static_cast<int>(option.textAlignment);
        areaFlat_ = isFlat();
        areaKnown_ = true;
        const QRect label =
            style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
        titleArea_ = label.adjusted(-kTitleMargin, -kTitleMargin, kTitleMargin, kTitleMargin);
    }
    return titleArea_;
}

void TitledFrame::SetPictureKept(bool kept) {
    pictureKept_ = kept;
    picture_ = QImage();
}

std::optional<QColor> TitledFrame::Ground() const {
    // The widget that paints what lies under the box: the box itself when it fills its own
    // background or stands alone, else the nearest parent that does, every widget between them
    // a plain one that paints nothing of its own.
    const QWidget* filler = this;
    while (!filler->autoFillBackground() && !filler->isWindow()) {
        const QWidget* parent = filler->parentWidget();
        if (parent == nullptr) {
            return std::nullopt;
        }
        if (!parent->isWindow() && parent->metaObject() != &QWidget::staticMetaObject) {
            return std::nullopt;
        }
        // A sibling below the one on the way up, where it overlaps, lies under the box too.
        const QRect area = filler->geometry();
        for (const QObject* child : parent->children()) {
            if (child == filler) {
                break;
            }
            const auto* sibling = qobject_cast<const QWidget*>(child);
            if (sibling != nullptr && !sibling->isWindow() && sibling->isVisibleTo(parent) &&
                sibling->geometry().intersects(area)) {
                return std::nullopt;
            }
        }
        filler = parent;
    }
    for (const QWidget* w = this; w != nullptr; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (w->testAttribute(Qt::WA_StyledBackground) ||
            w->testAttribute(Qt::WA_NoSystemBackground) ||
            w->testAttribute(Qt::WA_TranslucentBackground)) {
            return std::nullopt;
        }
        if (w == filler) {
            break;
        }
    }
    const QBrush brush = filler->palette().brush(filler->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque()) {
        return std::nullopt;
    }
    return brush.color();
}

bool TitledFrame::PaintFromPicture(QPainter& g, const QStyleOptionGroupBox& option) {
    // The pixels g draws on: the window's buffer, or the picture a grab or render makes.
    const QImage* target = PaintedImage(g);
    const double ratio = target != nullptr ? target->devicePixelRatio() : 0;
    // The painter moves the box to its place and scales it by the ratio at most: the picture then
    // lies on the pixels pixel for pixel.
    const QTransform& placed = g.deviceTransform();
    const bool laidOn =
        placed.type() <= QTransform::TxTranslate ||
        (placed.type() == QTransform::TxScale && placed.m11() == ratio && placed.m22() == ratio &&
         placed.dx() == std::floor(placed.dx()) && placed.dy() == std::floor(placed.dy()));
    if (!pictureKept_ || target == nullptr || ratio < 1 || ratio != std::floor(ratio) || !laidOn ||
        width() <= 0 || height() <= 0) {
        return false;
    }
    const std::optional<QColor> ground = Ground();
    if (!ground) {
        return false;
    }
    PictureKey key;
    key.format = target->format();
    key.ratio = static_cast<int>(ratio);
    key.dpiX = logicalDpiX();
    key.dpiY = logicalDpiY();
    key.size = size();
    key.ground = ground->rgba();
    key.style = style();
    key.palette = option.palette.cacheKey();
    key.font = g.font().key();
    key.text = option.text;
    key.state = static_cast<int>(option.state);
    key.features = static_cast<int>(option.features);
    key.subControls = static_cast<int>(option.subControls);
    key.activeSubControls = static_cast<int>(option.activeSubControls);
    key.alignment = static_cast<int>(option.textAlignment);
    key.direction = static_cast<int>(option.direction);
    key.lineWidth = option.lineWidth;
    key.midLineWidth = option.midLineWidth;
    key.textColor = option.textColor.rgba();
    if (picture_.isNull() || !(key == pictureKey_)) {
        picture_ = QImage(width() * key.ratio, height() * key.ratio, key.format);
        if (picture_.isNull()) {
            return false;
        }
        picture_.setDevicePixelRatio(key.ratio);
        // Texts are sized by the resolution of the box, as when drawn on it.
        picture_.setDotsPerMeterX(static_cast<int>(std::lround(key.dpiX / 0.0254)));
        picture_.setDotsPerMeterY(static_cast<int>(std::lround(key.dpiY / 0.0254)));
        picture_.fill(*ground);
        QPainter p(&picture_);
        // As the painter on the box begins: its hints, its font, its text colour and background.
        p.setRenderHints(g.renderHints());
        p.setFont(font());
        p.setPen(palette().color(foregroundRole()));
        p.setBackground(palette().brush(backgroundRole()));
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &p, this);
        p.end();
        pictureKey_ = key;
        ++picturesDrawn_;
    }
    g.drawImage(QPointF(0, 0), picture_);
    ++picturesCopied_;
    return true;
}

void TitledFrame::paintEvent(QPaintEvent* event) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    leftTitleOut_ = false;
    const bool awayFromTitle =
        !isCheckable() && !option.text.isEmpty() && !event->region().intersects(TitleArea(option));
    if (PaintFromPicture(painter, option)) {
        leftTitleOut_ = awayFromTitle;
        return;
    }
    if (awayFromTitle) {
        // The frame stands where it stands for any title (its place follows the font's height,
        // not the title's width); the title itself would be drawn outside the region painted.
        option.text = QStringLiteral(" ");
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
        leftTitleOut_ = true;
    }
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
