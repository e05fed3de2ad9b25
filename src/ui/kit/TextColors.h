#pragma once

// The colours of a control's text. Text takes the palette's roles (WindowText, Text,
// ButtonText), so that it reads on the desktop's light and dark palettes alike; a fixed colour
// is kept only where the colour says something (a warning, a course's colour), and then on a
// background of its own whenever the background it stands on would not carry it.

#include <QColor>
#include <QPalette>

class QWidget;

// The contrast of two colours, 1 to 21, from their relative luminances (the accessibility
// guidelines' measure: 4.5 is legible for body text, 3 for large text).
double ContrastRatio(const QColor& a, const QColor& b);

// Black or white, whichever stands out more from background.
QColor TextColorOn(const QColor& background);

// The control's text in the palette's own roles again: a fixed text colour it was given
// (WindowText, Text, ButtonText) is dropped, its other colours kept.
void UsePaletteText(QWidget* control);

// The control's text in colour, a colour that says something. Where the background the text
// stands on (a button's face; else the control's own fill, or the window's) would not carry it
// (below 4.5:1; below 3:1 on a light background, where these colours have always shown), the
// control gets a background of its own behind the text, which carries it at 4.5:1; where it
// would, the control shows the background it had.
void ShowTextInColor(QWidget* control, const QColor& color);

// A field's fixed background and the text that reads on it: black or white, whichever stands
// out more, unless text is given.
void SetFieldBackground(QWidget* field, const QColor& background, QColor text = QColor());

// The field's text and background in the palette's own roles again (Text on Base).
void UsePaletteField(QWidget* field);

// A text colour the model gives (a course's sequence, a day's state): its black, the printed
// page's ink, is the palette's text colour on screen; any other colour says something and is
// shown with ShowTextInColor.
void ShowModelTextColor(QWidget* control, const QColor& color);
