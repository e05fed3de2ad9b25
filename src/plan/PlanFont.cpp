/*
 * Scales the application font by 10/12 for size 10, so 9 points become 7.5, and returns it
 * unchanged for every other size.
 */
#include "plan/PlanFont.h"

#include <QApplication>

QFont PlanFont(int size) {
    QFont font = QApplication::font();
    if (size == 10) {
        font.setPointSizeF(font.pointSizeF() * 10.0 / 12.0);
    }
    return font;
}
