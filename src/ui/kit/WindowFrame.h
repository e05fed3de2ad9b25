#pragma once

#include <QSize>
#include <Qt>

#include <cstdint>

class QMainWindow;
class QWidget;

// The frame of the program's main windows other than the plan window: a title bar with the
// system menu, minimize and close, and no maximize.
inline constexpr Qt::WindowFlags kMainWindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;

// Makes the window's central widget, named `name`, on which its controls are laid out at
// `size`, and sizes the window to it below its menu bar (install the menu bar first). A fixed
// window keeps exactly that size; a resizable one opens at it and may grow but not shrink.
QWidget* MakeWindowContent(QMainWindow* window, const char* name, QSize size, bool fixed);

// Writes where the window is, its content's top and left on the screen, into the two fields of
// the window-states record that keep its place.
void RecordWindowPlace(const QWidget* window, int32_t& top, int32_t& left);
