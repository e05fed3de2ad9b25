#pragma once

#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

// The enabled, shown and read-only states that one refresh decides for a group of controls,
// written to the controls only once the whole refresh has decided them. A refresh may turn a
// control off by one rule and on again by the next; staged, the control is written once with
// the state it ends in, so a control whose state ends as it began neither repaints nor raises
// a change.
class StagedControls {
public:
    void SetEnabled(QWidget* control, bool on);
    void SetVisible(QWidget* control, bool on);
    void SetReadOnly(QLineEdit* field, bool on);

    // Writes each control's last decided states, in the order the controls were first staged.
    void Apply();

private:
    struct State {
        QWidget* control = nullptr;
        QLineEdit* field = nullptr;
        std::optional<bool> enabled;
        std::optional<bool> visible;
        std::optional<bool> readOnly;
    };
    State& Of(QWidget* control);

    std::vector<State> states_;
};
