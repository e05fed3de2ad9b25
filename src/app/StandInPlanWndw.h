#pragma once

#include "app/MenuHandler.h"

#include <QLabel>
#include <QMainWindow>

// Stands in for the plan window while this build has none, so the program always has a main
// window: the application menu bar and a short account of what start-up loaded. Closing it
// ends the program.
class StandInPlanWndw : public QMainWindow, public MenuHandler {
    Q_OBJECT
public:
    StandInPlanWndw();

    bool HandleMenuItem(const QString& itemName) override;
    void EnableMenuItems() override;
    // Rewrites the status lines from the program-wide state.
    void UpdateStatus();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenuBar();

    QLabel* status_ = nullptr;
};
