#pragma once

// The group box of the layout tables. A repaint of part of it away from its title (the parent's
// background under a child field or label that changed, as on every keystroke) draws its frame
// without laying its title out: the title lies outside what is painted, so the pixels are those
// the whole box draws. A repaint that reaches the title, or of a box with a check box, paints it
// as the style always does.
//
// Where what lies under the box is one plain colour (the window's background, the box standing
// on plain widgets with no sibling under it), the box keeps a picture of itself drawn by the
// style over that colour, at the pixel ratio and in the pixel format of what it paints on, and a
// repaint copies the part it repaints from the picture: the same pixels as the style draws there,
// without the style's work. The picture is drawn again when anything the style reads changed.
#include <QColor>
#include <QGroupBox>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;
class QStyle;

class TitledFrame : public QGroupBox {
    Q_OBJECT
public:
    explicit TitledFrame(const QString& title, QWidget* parent = nullptr);

    // Whether the last paint left the title out (for tests).
    bool LastPaintLeftTitleOut() const { return leftTitleOut_; }
    // Whether the box keeps its picture (true unless set otherwise), and how many pictures it drew
    // and paints it copied from one (for tests).
    void SetPictureKept(bool kept);
    int64_t PicturesDrawn() const { return picturesDrawn_; }
    int64_t PicturesCopied() const { return picturesCopied_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the title and what the style draws about it lie, with a margin: worked out again
    // when the title, the font, the size, the direction or the style changed.
    QRect TitleArea(const QStyleOptionGroupBox& option);
    // The one colour under the box, when what lies under it is that alone.
    std::optional<QColor> Ground() const;
    // Copies the part g repaints from the picture (drawn first when it is not the box as option
    // draws it); false, drawing nothing, when the box paints straight.
    bool PaintFromPicture(QPainter& g, const QStyleOptionGroupBox& option);

    // What the picture was drawn for.
    struct PictureKey {
        QImage::Format format = QImage::Format_Invalid;
        int ratio = 0;
        int dpiX = 0;
        int dpiY = 0;
        QSize size;
        QRgb ground = 0;
        const QStyle* style = nullptr;
        int64_t palette = 0;
        QString font;
        QString text;
        int state = 0;
        int features = 0;
        int subControls = 0;
        int activeSubControls = 0;
        int alignment = 0;
        int direction = 0;
        int lineWidth = 0;
        int midLineWidth = 0;
        QRgb textColor = 0;
        bool operator==(const PictureKey&) const = default;
    };
    bool pictureKept_ = true;
    QImage picture_;
    PictureKey pictureKey_;
    int64_t picturesDrawn_ = 0;
    int64_t picturesCopied_ = 0;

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
