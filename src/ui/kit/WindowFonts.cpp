#include "kit/WindowFonts.h"

#include <QWidget>

#include <QApplication>
#include <QGuiApplication>

QFont LayoutFont() {
    QFont font(QStringLiteral("DejaVu Sans"), 9);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void UseLayoutFont() {
    QApplication::setFont(LayoutFont());
}

QFont SystemFont(int points, bool bold) {
    QFont font = QGuiApplication::font();
    font.setPointSize(points >= 12 ? 10 : 9);
    font.setBold(bold);
    return font;
}

QFont GeneralFont(int points) {
    QFont font = LayoutFont();
    font.setPointSize(points);
    return font;
}

void GiveFont(QWidget* control, const QFont& font) {
    if (control->font() != font) {
        control->setFont(font);
    }
}
