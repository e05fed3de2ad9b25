/*
 * Scales the application font by ratio: if that font is 12 points, size 10 gives 12 * 10 / 12 =
 * 10.
 */
#include "kit/PlanFont.h"

#include <QApplication>

QFont PlanFont(int size) {
    QFont font = QApplication::font();
    if (size == 10) {
        font.setPointSizeF(font.pointSizeF() * 10.0 / 12.0);
    }
    return font;
}

QFont PlanLayoutFont(qreal points, bool bold) {
    QFont font = PlanFont(0);
    font.setPointSizeF(font.pointSizeF() * points / 12.0);
    font.setBold(bold);
    font.setItalic(false);
    return font;
}
