#pragma once

// The group box of the layout tables. A repaint of part of it away from its title (the parent's
// background under a child field or label that changed, as on every keystroke) draws its frame
// without laying its title out: the title lies outside what is painted, so the pixels are those
// the whole box draws. A repaint that reaches the title, or of a box with a check box, paints it
// as the style always does.
#include <QGroupBox>
#include <QRect>
#include <QSize>
#include <QString>

class QStyle;

class TitledFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit TitledFrame(const QString& title, QWidget* parent = nullptr);

    // Whether the last paint left the title out (for tests).
    bool LastPaintLeftTitleOut() const { return leftTitleOut_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the title and what the style draws about it lie, with a margin: worked out again
    // when the title, the font, the size, the direction or the style changed.
    QRect TitleArea(const QStyleOptionGroupBox& option);

    QRect titleArea_;
    QString areaTitle_;
    QString areaFont_;
    QSize areaSize_;
    Qt::LayoutDirection areaDirection_ = Qt::LeftToRight;
    const QStyle* areaStyle_ = nullptr;
    int areaAlignment_ = 0;
    bool areaFlat_ = false;
    bool areaKnown_ = false;
    bool leftTitleOut_ = false;
};
