#pragma once

#include <QWidget>

class PreviewWndw;

// The page area of the document preview: paints the window's current page and passes the
// mouse wheel on to the window's scroll bars.
class PreviewCanvas : public QWidget {
    Q_OBJECT
public:
    PreviewCanvas(PreviewWndw* window, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    PreviewWndw* window_;
};
