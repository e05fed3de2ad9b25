#pragma once

#include <QTableWidget>

#include <functional>

class PlanListDelegate;

// A list of plan rows with fixed columns and cells painted by the owner. Nothing sorts it by
// itself; SortRows orders the rows with the owner's comparison, and with the cell texts where the
// owner leaves a column to the list.
class PlanListBox : public QTableWidget {
    Q_OBJECT
public:
    // Fills result with -1, 0 or 1 and answers true, or answers false to compare the texts.
    using CompareRows = std::function<bool(int row1, int row2, int column, int& result)>;

    PlanListBox(int columns, QWidget* parent = nullptr);

    PlanListDelegate* Delegate() const { return delegate_; }
    CompareRows compareRows;

    // Orders the rows by column, ascending.
    void SortRows(int column);

private:
    PlanListDelegate* delegate_ = nullptr;
};
