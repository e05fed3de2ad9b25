#pragma once

#include <QFont>

// The interface fonts of the windows laid out in fixed pixel sizes.

// The font every window's layout is drawn for: DejaVu Sans at 9 points. The windows place their
// controls in fixed pixels, paint their canvases at fixed pixel places and carry pictures of a
// fixed size, so each window keeps this font whatever the desktop's own font is; a larger
// window is had from the screen's scale, which scales the window and its font together.
QFont LayoutFont();

// Makes the layout font the application's font in place of the desktop's. The start-up calls it
// once, before any window exists.
void UseLayoutFont();

// The layout's "System 10" and "System 12": Linux's standard interface font is wider than the
// one the pixel sizes were made for, so each is drawn a size smaller (9 and 10 points) to keep
// every caption and menu text whole in its control.
QFont SystemFont(int points, bool bold = false);

// The layout font's family at the given point size.
QFont GeneralFont(int points);

class QWidget;

// Gives a control its font unless it already has that font from its parent. A control made
// under a parent that carries the layout's font then keeps taking it from the parent, without a
// change of font of its own (at which a popup menu rebuilds its whole list, and every control
// recomputes its sizes).
void GiveFont(QWidget* control, const QFont& font);
