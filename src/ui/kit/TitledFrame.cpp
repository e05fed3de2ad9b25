#include "kit/TitledFrame.h"

#include <QPaintEvent>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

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

void TitledFrame::paintEvent(QPaintEvent* event) {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    leftTitleOut_ = false;
    if (!isCheckable() && !option.text.isEmpty() &&
        !event->region().intersects(TitleArea(option))) {
        // The frame stands where it stands for any title (its place follows the font's height,
        // not the title's width); the title itself would be drawn outside the region painted.
        option.text = QStringLiteral(" ");
        option.subControls &= ~QStyle::SC_GroupBoxLabel;
        leftTitleOut_ = true;
    }
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
}
