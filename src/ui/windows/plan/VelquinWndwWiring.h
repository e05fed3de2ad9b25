#pragma once

#include "kit/FieldInput.h"

class PlanCanvas;
class PopupArrow;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPainter;
class QToolButton;
class UpDownArrows;
class VelquinWndw;

// Connects the plan window's controls, one by name, to the window's handlers through the
// window's FieldInput while the window's panels are built; every call runs guarded, so a failing
// handler is reported and never escapes into the event loop. A press or key marks the control's
// flag (FieldInput::Marks).
class VelquinWndwWiring {
public:
    explicit VelquinWndwWiring(VelquinWndw& window) : window_(window) {}

    // A text field's press and key mark its flag as the user's input; a numeric field's key is
    // also refused, with one beep, when its kind of number cannot hold it. mouseDown, where
    // given, takes the press instead (a field its lock may keep fixed).
    void Field(const char* name, bool& flag, void (VelquinWndw::*textChange)(QLineEdit*),
               bool (VelquinWndw::*mouseDown)(QLineEdit*, int, int) = nullptr) const;
    // A button; flag null for a button whose click is its whole input.
    template <class T>
    void Button(const char* name, bool* flag, void (VelquinWndw::*action)(T*)) const;
    void BevelButton(const char* name, void (VelquinWndw::*action)(QToolButton*)) const;
    void PopupMenu(const char* name, bool& flag, void (VelquinWndw::*change)(QComboBox*),
                   FieldInput::MouseDown press = {}) const;
    // A popup arrow runs its own press and menu, and says when both are done.
    void ArrowMenu(const char* name, bool& flag,
                   bool (VelquinWndw::*construct)(PopupArrow*, QMenu&, int, int),
                   bool (VelquinWndw::*menuAction)(PopupArrow*, QAction*)) const;
    void Arrows(const char* name, void (VelquinWndw::*up)(UpDownArrows*),
                void (VelquinWndw::*down)(UpDownArrows*)) const;
    void Canvas(const char* name, void (VelquinWndw::*paint)(PlanCanvas*, QPainter&)) const;
    // The numeric fields' kinds and largest values, applied once the controls exist.
    void NumericFields() const;

private:
    VelquinWndw& window_;
};
