#pragma once

// Every window inside its screen's available area (the screen less the desktop's panels).
//
// The windows are laid out in fixed pixels, most of them at one fixed size. A window that fits
// the area is moved into it, right and bottom edges first and then top and left, so that a
// window is never placed past the screen's bottom edge and its title bar is never above the
// top. A window larger than the area is cut to the area: its content then scrolls (in a
// QScrollArea, which shows each control that takes the focus), and the window can be resized
// up to its whole size.

#include <QMargins>
#include <QRect>

class QWidget;

// The frame rectangle a window of outer rectangle frame takes to lie inside available: moved
// in, and cut to the area where it is larger.
QRect PlaceInside(QRect frame, QRect available);

// The thickness of the frame the window system draws around window: its own once it is shown
// and framed, else that of another framed window of the program, else none.
QMargins FrameMarginsOf(const QWidget* window);

// Puts window inside the available area of its screen: moves it there, and cuts a window larger
// than the area to it. A resizable window whose least size fits is only resized; one of a fixed
// size (or whose least size is larger than the area) has its content put in a scroll area and
// can then be resized between a small size and its whole size.
void KeepInsideScreen(QWidget* window);

// The frame rectangle of a dialog of outer size frame centred over the window owner (its frame
// rectangle), and then moved inside available.
QRect CentredOver(QSize frame, QRect owner, QRect available);

// Puts a dialog that belongs to a window (its parent) and that the program has not placed
// itself centred over that window and inside its screen: a message, the print dialog, a picker
// opens where the user is working, whatever the window system would do with it.
void PlaceOverItsWindow(QWidget* dialog);

// From now on, keeps every window of the application inside its screen's available area each
// time it is shown, and again once the window system has framed it, a dialog of a window over
// that window (PlaceOverItsWindow). The start-up calls it once.
void KeepWindowsInsideScreens();
// Stops what KeepWindowsInsideScreens started; windows are left where they are. For a test that
// leaves the program as it found it.
void StopKeepingWindowsInsideScreens();

// The window a dialog opened now belongs to: the modal dialog or the active window, else the
// program's front-most visible window; nullptr when the program shows none.
QWidget* OwnerForDialog();
