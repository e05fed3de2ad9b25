#pragma once

#include "kit/NumericKeyFilters.h"

#include <QObject>

#include <functional>

// Guards a line edit with a numeric key filter: installed as an event filter on the field, it
// calls keyDown for every key press (where the window sets the field's dirty flag) and then
// consumes the keys that the filter of its kind refuses.
class NumericKeyFilter : public QObject {
    Q_OBJECT
public:
    NumericKeyFilter(NumericKeyKind kind, std::function<void()> keyDown, QObject* parent);

    // Installs a filter owned by field.
    static NumericKeyFilter* Install(QObject* field, NumericKeyKind kind,
                                     std::function<void()> keyDown = {});

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    NumericKeyKind kind_;
    std::function<void()> keyDown_;
};
