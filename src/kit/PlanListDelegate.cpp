/*
 * Draws a list cell in two passes, background then text, and lets the owner's handlers replace
 * either one. A handler that is unset or answers false leaves that pass to the code here. Both
 * handlers draw with the origin at the cell's top-left corner and are clipped to the cell.
 * ShownText shortens what does not fit.
 */
#include "kit/PlanListDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kTextPadding = 3;

} // namespace

PlanListDelegate::PlanListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void PlanListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QRect cell = opt.rect;
    const int row = index.row();
    const int column = index.column();

    painter->save();
    painter->setClipRect(cell);
    painter->translate(cell.topLeft());
    bool backgroundDone = false;
    if (backgroundPaint) {
        backgroundDone = backgroundPaint(*painter, row, column);
    }
    // Drops the handler's pen, font and origin, since the style below draws in the list's own
    // coordinates.
    painter->restore();

    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    if (!backgroundDone) {
        // Selection and alternating fill as the style draws them, without the text.
        QStyleOptionViewItem back = opt;
        // The style would otherwise draw the text too, and it would appear twice.
        back.text.clear();
        back.icon = QIcon();
        style->drawControl(QStyle::CE_ItemViewItem, &back, painter, opt.widget);
    } else if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
        // A handler's background covers the check box the style would have drawn, so it is drawn
        // again on top.
        QStyleOptionViewItem check = opt;
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
        check.state = check.state & ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, opt.widget);
    }

    if (opt.text.isEmpty()) {
        return;
    }
    painter->save();
    painter->setClipRect(cell);
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(QPalette::Text));
    const QFontMetrics metrics(opt.font);
    const int x = kTextPadding;
    // The baseline that centres the text: a height of 20, ascent 11 and descent 3 give 14, so the
    // text spans 3 to 17.
    const int y = (cell.height() + metrics.ascent() - metrics.descent()) / 2;
    painter->translate(cell.topLeft());
    bool textDone = false;
    if (textPaint) {
        textDone = textPaint(*painter, row, column, x, y);
    }
    if (!textDone) {
        // Measured from the painter, because the text handler may have changed its font.
        const QFontMetrics drawn(painter->font());
        QRect area(0, 0, cell.width(), cell.height());
        area.adjust(kTextPadding, 0, -kTextPadding, 0);
        if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
            // Starts the text after the check box; the cell's left is taken off because the
            // painter's origin is already there.
            area.setLeft(
                style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).left() -
                cell.left());
        }
        painter->drawText(area, int(opt.displayAlignment | Qt::AlignVCenter),
                          ShownText(opt.text, index.data(kShortTextRole).toString(), drawn,
                                    area.width(), column));
    }
    painter->restore();
}

QString PlanListDelegate::ShownText(const QString& text, const QString& shortText,
                                    const QFontMetrics& metrics, int width, int column) const {
    if (!shortText.isEmpty() && metrics.horizontalAdvance(text) > width) {
        // The empty second argument ends the recursion after one step; a short text that is still
        // too wide gets cut.
        return ShownText(shortText, QString(), metrics, width, column);
    }
    const bool middle = std::find(middleCutColumns.begin(), middleCutColumns.end(), column) !=
                        middleCutColumns.end();
    return metrics.elidedText(text, middle ? Qt::ElideMiddle : Qt::ElideRight, width);
}
