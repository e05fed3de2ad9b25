// The wiring of the plan window's controls to its handlers, control by control.
#include "plan/VelquinWndwWiring.h"

#include "engine/ClinicalQuantities.h"
#include "kit/NumericKeyFilters.h"
#include "kit/PlanCanvas.h"
#include "kit/PopupArrow.h"
#include "kit/UpDownArrows.h"
#include "plan/VelquinWndw.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstring>
#include <utility>

namespace {

// The clinical quantity whose plan-window field is named name, or nullptr for a field of text.
// Its field refuses typed or pasted text beyond the quantity's typed limit in this window, so an
// oversized number is never taken and shown as something else.
const QuantityDeclaration* QuantityOfField(const char* name) {
    // The table is walked in its own order and the first match wins. A quantity with no field in
    // the plan window gives a null view, so the view is tested before its field name is read; the
    // names are compared by content because name may point at another copy of the same characters.
    for (const QuantityDeclaration& declared : AllQuantities()) {
        const QuantityView* view = declared.ViewIn(EditingWindow::Plan);
        if (view && std::strcmp(view->field, name) == 0) {
            return &declared;
        }
    }
    return nullptr;
}

// Fractions are counted in whole numbers, so that field's keys are filtered as an integer's; the
// other quantities may take a decimal point.
NumericKeyKind KeyKindOf(const QuantityDeclaration& declared) {
    return declared.id == Quantity::Fractions ? NumericKeyKind::Integer : NumericKeyKind::Decimal;
}

} // namespace

// The walk goes over the declared quantities, not the controls, so a quantity given a plan-window
// view gets its key kind and largest typed value here without a change to this method.
void VelquinWndwWiring::NumericFields() const {
    for (const QuantityDeclaration& declared : AllQuantities()) {
        if (const QuantityView* view = declared.ViewIn(EditingWindow::Plan)) {
            window_.input_.NumericField(window_.Get<QLineEdit>(view->field), KeyKindOf(declared),
                                        declared.TypedLargestIn(EditingWindow::Plan));
        }
    }
}

// The flag's address goes into the window's input object and into the press and key callbacks, so
// the bool must live as long as the field does. A local variable would not do.
void VelquinWndwWiring::Field(const char* name, bool& flag,
                              void (VelquinWndw::*textChange)(QLineEdit*),
                              bool (VelquinWndw::*mouseDown)(QLineEdit*, int, int)) const {
    // The callbacks below capture this pointer and the control by value, never the wiring object,
    // so they do not depend on how long the wiring object lives.
    VelquinWndw* window = &window_;
    auto* field = window->Get<QLineEdit>(name);
    // The plain key filter stands for fields of text. It is replaced when the name belongs to a
    // declared quantity, which brings the quantity's kind of number with it.
    FieldInput::KeyDown key = FieldInput::MarksKey(flag);
    if (const QuantityDeclaration* declared = QuantityOfField(name)) {
        key = FieldInput::MarksKey(flag, KeyKindOf(*declared));
    }
    FieldInput::MouseDown press = FieldInput::Marks(flag);
    // A given mouseDown replaces the callback that raises the flag on a press. Such a handler must
    // raise the flag itself if the press is to count as input.
    if (mouseDown) {
        press = [window, field, mouseDown](int x, int y) {
            return (window->*mouseDown)(field, x, y);
        };
    }
    window->input_.TextField(field, &flag, std::move(press), std::move(key),
                             [window, field, textChange] { (window->*textChange)(field); });
}

template <class T>
void VelquinWndwWiring::Button(const char* name, bool* flag,
                               void (VelquinWndw::*action)(T*)) const {
    VelquinWndw* window = &window_;
    T* button = window->Get<T>(name);
    // A null flag leads to an empty press callback. The empty FieldInput::MouseDown is spelled out
    // so that both branches of the choice have the same type and a null pointer is never
    // dereferenced.
    window->input_.Button(button, flag, flag ? FieldInput::Marks(*flag) : FieldInput::MouseDown(),
                          [window, button, action] { (window->*action)(button); });
}

// The template's body is in this source file alone, so callers elsewhere link against the three
// instances named here. A button of another class needs its own line, or the program fails to
// link.
template void VelquinWndwWiring::Button(const char*, bool*,
                                        void (VelquinWndw::*)(QPushButton*)) const;
template void VelquinWndwWiring::Button(const char*, bool*,
                                        void (VelquinWndw::*)(QCheckBox*)) const;
template void VelquinWndwWiring::Button(const char*, bool*,
                                        void (VelquinWndw::*)(QRadioButton*)) const;

void VelquinWndwWiring::BevelButton(const char* name,
                                    void (VelquinWndw::*action)(QToolButton*)) const {
    VelquinWndw* window = &window_;
    auto* button = window->Get<QToolButton>(name);
    window->input_.Button(button, nullptr, {},
                          [window, button, action] { (window->*action)(button); });
}

void VelquinWndwWiring::PopupMenu(const char* name, bool& flag,
                                  void (VelquinWndw::*change)(QComboBox*),
                                  FieldInput::MouseDown press) const {
    VelquinWndw* window = &window_;
    auto* menu = window->Get<QComboBox>(name);
    // A press callback given by the caller takes the place of the flag-raising one, so it has to
    // raise the flag itself where the change handler expects it.
    window->input_.PopupMenu(menu, &flag, press ? std::move(press) : FieldInput::Marks(flag),
                             [window, menu, change] { (window->*change)(menu); });
}

void VelquinWndwWiring::ArrowMenu(const char* name, bool& flag,
                                  bool (VelquinWndw::*construct)(PopupArrow*, QMenu&, int, int),
                                  bool (VelquinWndw::*menuAction)(PopupArrow*, QAction*)) const {
    VelquinWndw* window = &window_;
    auto* arrow = window->Get<PopupArrow>(name);
    window->input_.Watch(arrow, {&flag}, {}, nullptr, false);
    arrow->mouseDown = FieldInput::Marks(flag);
    // The outer callback is kept by the arrow and copies what it needs. The inner one refers to
    // this call's menu, x and y, so it may be used only while the call lasts.
    arrow->constructMenu = [window, arrow, construct](QMenu& menu, int x, int y) {
        return window->Guarded("ConstructContextualMenu",
                               [&] { return (window->*construct)(arrow, menu, x, y); });
    };
    arrow->menuAction = [window, arrow, menuAction](QAction* item) {
        return window->Guarded("ContextualMenuAction",
                               [&] { return (window->*menuAction)(arrow, item); });
    };
    // The flag is lowered only once the press and its menu are finished, so it is still up while
    // construct and menuAction run.
    arrow->pressDone = [window, arrow] { window->input_.ClearFlagsAfterInput(arrow); };
}

void VelquinWndwWiring::Arrows(const char* name, void (VelquinWndw::*up)(UpDownArrows*),
                               void (VelquinWndw::*down)(UpDownArrows*)) const {
    VelquinWndw* window = &window_;
    auto* arrows = window->Get<UpDownArrows>(name);
    // Up and Down are connected separately and carry no flag: each click is a complete input, and
    // the text names the handler for the guard.
    window->input_.Connect(arrows, &UpDownArrows::Up, "Up",
                           [window, arrows, up] { (window->*up)(arrows); });
    window->input_.Connect(arrows, &UpDownArrows::Down, "Down",
                           [window, arrows, down] { (window->*down)(arrows); });
}

void VelquinWndwWiring::Canvas(const char* name,
                               void (VelquinWndw::*paint)(PlanCanvas*, QPainter&)) const {
    VelquinWndw* window = &window_;
    auto* canvas = window->Get<PlanCanvas>(name);
    canvas->paint = [window, canvas, paint](QPainter& g) {
        window->Guarded("Paint", [&] { (window->*paint)(canvas, g); });
    };
}
