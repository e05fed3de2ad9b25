#include "kit/PlanListDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int kTextPadding = 3;
// A long list scrolled through paints a cell of each of its rows in turn: the kept texts are
// let go past this many, more than any window shows at once.
constexpr std::size_t kMostKeptTexts = 4096;

// The palette a check box is drawn with on an owner-painted cell: white inside, a black tick,
// a grey frame, for every state.
QPalette LightCheckPalette(QPalette palette) {
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, QColor(0xFF, 0xFF, 0xFF));
        palette.setColor(group, QPalette::Text, QColor(0x00, 0x00, 0x00));
        palette.setColor(group, QPalette::WindowText, QColor(0x00, 0x00, 0x00));
        palette.setColor(group, QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
        palette.setColor(group, QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
        palette.setColor(group, QPalette::ButtonText, QColor(0x00, 0x00, 0x00));
        palette.setColor(group, QPalette::Light, QColor(0xFF, 0xFF, 0xFF));
        palette.setColor(group, QPalette::Midlight, QColor(0xCA, 0xCA, 0xCA));
        palette.setColor(group, QPalette::Mid, QColor(0xB8, 0xB8, 0xB8));
        palette.setColor(group, QPalette::Dark, QColor(0x9F, 0x9F, 0x9F));
        palette.setColor(group, QPalette::Shadow, QColor(0x76, 0x76, 0x76));
        palette.setColor(group, QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
        palette.setColor(group, QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xEF, 0xEF, 0xEF));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    palette.setColor(QPalette::Disabled, QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    return palette;
}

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
    painter->restore();

    QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
    if (!backgroundDone) {
        // Selection and alternating fill as the style draws them, without the text.
        QStyleOptionViewItem back = opt;
        back.text.clear();
        back.icon = QIcon();
        style->drawControl(QStyle::CE_ItemViewItem, &back, painter, opt.widget);
    } else if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
        QStyleOptionViewItem check = opt;
        check.rect = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, opt.widget);
        check.state = check.state & ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        // The owner painted the cell in the list's own light colours, whatever the desktop's
        // palette: the box is drawn in light colours too, so that a dark palette's box is not a
        // black square on the white row, with its tick in the palette's light text.
        check.palette = LightCheckPalette(check.palette);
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
    const int y = (cell.height() + metrics.ascent() - metrics.descent()) / 2;
    painter->translate(cell.topLeft());
    bool textDone = false;
    if (textPaint) {
        textDone = textPaint(*painter, row, column, x, y);
    }
    if (!textDone) {
        QRect area(0, 0, cell.width(), cell.height());
        area.adjust(kTextPadding, 0, -kTextPadding, 0);
        if (opt.features & QStyleOptionViewItem::HasCheckIndicator) {
            area.setLeft(
                style->subElementRect(QStyle::SE_ItemViewItemText, &opt, opt.widget).left() -
                cell.left());
        }
        const int flags = int(opt.displayAlignment | Qt::AlignVCenter);
        // A text that fits is drawn as laid out; a longer one is shortened first.
        if (!KeptTextOf(row, column).DrawIn(*painter, area, flags, opt.text)) {
            const QFontMetrics drawn(painter->font());
            painter->drawText(area, flags,
                              ShownText(opt.text, index.data(kShortTextRole).toString(), drawn,
                                        area.width(), column));
        }
    }
    painter->restore();
}

KeptText& PlanListDelegate::KeptTextOf(int row, int column) const {
    if (kept_.size() >= kMostKeptTexts) {
        kept_.clear();
    }
    const uint64_t key =
        (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(column);
    return kept_[key];
}

QString PlanListDelegate::ShownText(const QString& text, const QString& shortText,
                                    const QFontMetrics& metrics, int width, int column) const {
    if (!shortText.isEmpty() && metrics.horizontalAdvance(text) > width) {
        return ShownText(shortText, QString(), metrics, width, column);
    }
    const bool middle = std::find(middleCutColumns.begin(), middleCutColumns.end(), column) !=
                        middleCutColumns.end();
    return metrics.elidedText(text, middle ? Qt::ElideMiddle : Qt::ElideRight, width);
}
