/*
 * Lays out a main window around a central widget of a given size and reads back the content's
 * screen position for saving.
 */
#include "kit/WindowFrame.h"

#include <QMainWindow>
#include <QWidget>

QWidget* MakeWindowContent(QMainWindow* window, const char* name, QSize size, bool fixed) {
    auto* content = new QWidget(window);
    content->setObjectName(QString::fromLatin1(name));
    if (fixed) {
        content->setFixedSize(size);
    } else {
        content->setMinimumSize(size);
        content->setMaximumSize(32000, 32000);
    }
    window->setCentralWidget(content);
    // The hint serves because the bar has no laid-out height before showing; a 22 pixel bar over
    // 400 pixel content gives 422, and no bar adds 0.
    const int bar = window->menuWidget() ? window->menuWidget()->sizeHint().height() : 0;
    const QSize outer(size.width(), size.height() + bar);
    if (fixed) {
        window->setFixedSize(outer);
    } else {
        window->resize(outer);
    }
    return content;
}

void RecordWindowPlace(const QWidget* window, int32_t& top, int32_t& left) {
    const QRect area = window->geometry();
    top = static_cast<int32_t>(area.top());
    left = static_cast<int32_t>(area.left());
}
