/*
 * Supplies the controls' fonts: SystemFont reduces the requested size to 10 points from 12 upwards
 * and 9 below, while GeneralFont takes it as given.
 */
#include "kit/WindowFonts.h"

#include <QWidget>

#include <QFontDatabase>
#include <QGuiApplication>

QFont SystemFont(int points, bool bold) {
    QFont font = QGuiApplication::font();
    font.setPointSize(points >= 12 ? 10 : 9);
    font.setBold(bold);
    return font;
}

QFont GeneralFont(int points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
    return font;
}

void GiveFont(QWidget* control, const QFont& font) {
    if (control->font() != font) {
        control->setFont(font);
    }
}
