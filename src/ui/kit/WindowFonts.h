#pragma once

#include <QFont>

// The interface fonts of the windows laid out in fixed pixel sizes.

// The font every window's layout is drawn for: DejaVu Sans at 9 points. The windows place their
// controls in fixed pixels, paint their canvases at fixed pixel places and carry pictures of a
// fixed size, so each window keeps this font whatever the desktop's own font is; a larger
// window is had from the screen's scale, which scales the window and its font together.
QFont LayoutFont();

// Makes the layout font the application's font in place of the desktop's, and keeps it so for
// as long as the application runs: a font set later (by the platform theme once the event loop
// runs or when the desktop's font setting changes, by any QApplication::setFont), a font the
// theme gives a kind of control (labels, buttons, menu bars) and the font declarations of an
// application style sheet are undone, so every window, dialog and menu has the layout font. The
// start-up calls it once, before any window exists; a second call only sets the font again.
void KeepLayoutFont();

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
