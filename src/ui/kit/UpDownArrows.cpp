/*
 * Builds two step buttons, passes their clicks on as the widget's own signals and stacks them
 * again at each resize.
 */
#include "kit/UpDownArrows.h"

#include <QToolButton>

namespace {

QToolButton* MakeStepButton(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    // A button held down emits clicked after 400 ms, then every 80 ms, so the clicked connections
    // serve holding too.
    button->setAutoRepeat(true);
    button->setAutoRepeatDelay(400);
    button->setAutoRepeatInterval(80);
    button->setIconSize(QSize(7, 5));
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    return button;
}

} // namespace

UpDownArrows::UpDownArrows(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    up_ = MakeStepButton(this, Qt::UpArrow);
    down_ = MakeStepButton(this, Qt::DownArrow);
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setAccessibleName(QStringLiteral("Step up"));
    down_->setAccessibleName(QStringLiteral("Step down"));
    connect(up_, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(down_, &QToolButton::clicked, this, &UpDownArrows::Down);
}

void UpDownArrows::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int upper = height() / 2;
    up_->setGeometry(0, 0, width(), upper);
    // The lower button takes the odd pixel: a height of 21 gives 10 above and 11 below, with no
    // gap.
    down_->setGeometry(0, upper, width(), height() - upper);
}
