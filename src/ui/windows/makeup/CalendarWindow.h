#pragma once

// The "Choose a Date" picker: one calendar day, a month at a time, within a range of years the
// caller sets. A new picker is made for every choice; the caller sets startYear, endYear and
// callingWndw, calls GetDate with the day to show and drops the picker when it returns. OK
// answers the chosen day at 12:00 local time; Cancel, Escape or any other close answers the date
// it was given. The calendar rules are in schedule/DatePicker.

#include "base/DateTime.h"
#include "schedule/DatePicker.h"

#include <QDialog>
#include <QLabel>
#include <QToolButton>

#include <array>
#include <cstdint>
#include <functional>

class FieldInput;
class QComboBox;
class QPushButton;

class CalendarWindow : public QDialog {
    Q_OBJECT
public:
    // A day button of the grid; Index() is its place, 0 to 36.
    class CalendarDateButton : public QToolButton {
    public:
        CalendarDateButton(int index, QWidget* parent);
        int Index() const { return index_; }

    private:
        int index_;
    };
    // A weekday heading; Index() 0 Sunday to 6 Saturday.
    class DayOfWeekLabel : public QLabel {
    public:
        DayOfWeekLabel(int index, QWidget* parent);
        int Index() const { return index_; }

    private:
        int index_;
    };

    explicit CalendarWindow(QWidget* parent = nullptr);

    // Set by the caller before GetDate.
    int64_t startYear = 1970;
    int64_t endYear = 2040;
    QWidget* callingWndw = nullptr;
    // What the caller tells a reader of a day beyond its date (", holiday Labor Day"), or
    // nothing; the picker itself knows nothing of plans.
    std::function<QString(const DateTime& day)> dayWords;

    // Shows `date` (its day) with the focus on it, runs modal within callingWndw and returns the
    // answer in seconds since 1970.
    double GetDate(const DateTime& date);

    // Controls.
    QComboBox* MonthPopup() const { return MonthPopup_; }
    QComboBox* YearPopup() const { return YearPopup_; }
    CalendarDateButton* DateButton(int index) const;
    DayOfWeekLabel* DayLabel(int index) const;
    QPushButton* NextMonthButton() const { return NextMonthButton_; }
    QPushButton* PreviousMonthButton() const { return PreviousMonthButton_; }
    QPushButton* CancelButton() const { return CancelButton_; }
    QPushButton* OKButton() const { return OKButton_; }

    // The day being edited.
    const DatePickerState& State() const { return state_; }

    // Handlers.
    void MonthPopup_Change();
    void YearPopup_Change();
    void CalendarDateButton_Action(CalendarDateButton* sender);
    void NextMonthButton_Action();
    void PreviousMonthButton_Action();
    void CurrentMonthButton_Action();
    void CancelButton_Action();
    void OKButton_Action();

public slots:
    // Escape and every close other than OK: the given date.
    void reject() override;

protected:
    // The keys of the day grid: the chosen day's button is the grid's one Tab stop; the arrows,
    // Page Up/Down and Home/End move the chosen day (and the focus with it), Space and Enter
    // answer it as OK does.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool DayGridKey(int key);
    void CreateControls();
    void LoadYearPopup();
    void UpdateAll();
    void UpdateDays();
    QString SpokenDay(int64_t day) const;

    FieldInput* input_ = nullptr;
    DatePickerState state_;
    DateTime defaultDate;
    DateTime mSelectedDate;
    bool answered_ = false;
    // The popups' input flags; their choice is their whole input (activated is the user's).
    bool monthDirty_ = false;
    bool yearDirty_ = false;

    QComboBox* MonthPopup_ = nullptr;
    QComboBox* YearPopup_ = nullptr;
    std::array<CalendarDateButton*, kPickerDayButtons> dateButtons_{};
    std::array<DayOfWeekLabel*, 7> dayLabels_{};
    QPushButton* NextMonthButton_ = nullptr;
    QPushButton* PreviousMonthButton_ = nullptr;
    QPushButton* CurrentMonthButton_ = nullptr;
    QPushButton* CancelButton_ = nullptr;
    QPushButton* OKButton_ = nullptr;
    QLabel* monthLabel_ = nullptr;
};
