#pragma once

#include <QString>

// What the application object asks of the plan window.
class PlanView {
public:
    virtual ~PlanView() = default;
    // Opens a plan document as the current plan; reports its own failures. True when read.
    virtual bool OpenFile(const QString& path) = 0;
    // Asked before a document handed to the program replaces the plan: false keeps the plan
    // (the user cancelled, or the unsaved edits could not be saved).
    virtual bool MayReplacePlan() { return true; }
};
