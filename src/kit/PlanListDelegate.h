#pragma once

#include <QStyledItemDelegate>

#include <functional>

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

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
