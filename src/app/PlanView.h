#pragma once

#include <QString>

// What the application object asks of the plan window.
class PlanView {
public:
    virtual ~PlanView() = default;
    // Opens a plan document as the current plan; reports its own failures. True when read.
    virtual bool OpenFile(const QString& path) = 0;
};
