/*
 * Gathers the states asked for in a list with one entry per control, then writes them out in one
 * pass that empties the list for the next refresh.
 */
#include "plan/StagedControls.h"

#include <QLineEdit>
#include <QWidget>

// The reference holds only until the next new control is added, which may move the vector's
// entries.
StagedControls::State& StagedControls::Of(QWidget* control) {
    for (State& state : states_) {
        if (state.control == control) {
            return state;
        }
    }
    State& added = states_.emplace_back();
    added.control = control;
    return added;
}

void StagedControls::SetEnabled(QWidget* control, bool on) {
    Of(control).enabled = on;
}

void StagedControls::SetVisible(QWidget* control, bool on) {
    Of(control).visible = on;
}

void StagedControls::SetReadOnly(QLineEdit* field, bool on) {
    State& state = Of(field);
    state.field = field;
    state.readOnly = on;
}

void StagedControls::Apply() {
    // A state nobody staged stays untouched. Controls are not owned and must still exist here.
    for (const State& state : states_) {
        if (state.enabled) {
            state.control->setEnabled(*state.enabled);
        }
        if (state.readOnly) {
            state.field->setReadOnly(*state.readOnly);
        }
        if (state.visible) {
            state.control->setVisible(*state.visible);
        }
    }
    states_.clear();
}
