#pragma once

#include "kit/KeptText.h"

#include <QFontMetrics>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

// Paints the cells of a plan list through the owner's handlers: the background first (the
// handler answers true when it painted it), then the text, whose colour and style the text
// handler may set on the painter's pen and font before the list draws it.
class PlanListDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using BackgroundPaint = std::function<bool(QPainter& g, int row, int column)>;
    using TextPaint = std::function<bool(QPainter& g, int row, int column, int x, int y)>;

    explicit PlanListDelegate(QObject* parent = nullptr);

    BackgroundPaint backgroundPaint;
    TextPaint textPaint;
    // A cell's shorter text of the same value (under this role), shown when its text is wider
    // than the cell: a date in the locale's numeric form ("17/12/2026" for "17 de dic de 2026").
    static constexpr int kShortTextRole = Qt::UserRole + 7;
    // The columns whose text, when even the shorter one is wider than its cell, is cut in the
    // middle so that its end stays: a date keeps its year. Other columns are cut at the end.
    std::vector<int> middleCutColumns;

    // The text a cell of column shows in width pixels of metrics' font: text when it fits, else
    // shortText when the cell has one, cut to the width.
    QString ShownText(const QString& text, const QString& shortText, const QFontMetrics& metrics,
                      int width, int column) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    // The text of each cell painted, kept laid out while it stays the same, so that a repaint of a
    // cell whose text did not change lays nothing out, and one whose text did lays it out once.
    KeptText& KeptTextOf(int row, int column) const;
    mutable std::unordered_map<uint64_t, KeptText> kept_;
};
