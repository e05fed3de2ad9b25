/*
 * Shows a modal month grid in which the user picks one day, and hands the answer back as seconds
 * from GetDate, which blocks until the window closes. The chosen year, month and day live in
 * state_ alone: buttons, popups and keys change it through helper functions and then call
 * UpdateAll, which shows the controls anew from it. A caller sets the year range and, if wanted,
 * the parent window and the extra spoken words before GetDate. OK takes the day from state_; other
 * ways out give back the date passed in.
 */
#include "makeup/CalendarWindow.h"

#include "base/UserAlerts.h"
#include "kit/AccessKeys.h"
#include "kit/AccessibleText.h"
#include "kit/FieldInput.h"
#include "kit/ModelValues.h"
#include "kit/TextColors.h"
#include "state/NoonDates.h"

#include <QComboBox>
#include <QDate>
#include <QFont>
#include <QKeyEvent>
#include <QPalette>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace {

// Indexed by month - 1. SpokenDay uses these English names as they are, whatever the locale.
const char* const kMonthNames[] = {"January",   "February", "March",    "April",
                                   "May",       "June",     "July",     "August",
                                   "September", "October",  "November", "December"};

// Returns the widget in its own type, so that it can be created, named, placed and stored in one
// expression. The name is what the widget can be found by.
template <typename Widget>
Widget* Place(Widget* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Works on its own copy of the font. Sizes are in pixels because the layout is in fixed pixels as
// well.
QFont Sized(QFont font, int pixels, bool bold = false) {
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPushButton* Push(QWidget* parent, const char* name, const char* caption, int left, int top,
                  int width) {
    auto* button = Place(new QPushButton(QString::fromLatin1(caption), parent),
                         QString::fromLatin1(name), left, top, width, 20);
    // Push buttons in a dialog are auto-default, so the focused one would take over Return.
    // Switched off, Return stays with OK.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CalendarWindow::CalendarDateButton::CalendarDateButton(int index, QWidget* parent)
    : QToolButton(parent), index_(index) {
    // Stands in until UpdateDays writes the day number.
    setText(QStringLiteral("1"));
    // The chosen day's button alone takes the focus (UpdateDays), by Tab and not by a click.
    setFocusPolicy(Qt::NoFocus);
    setAutoRaise(false);
}

CalendarWindow::DayOfWeekLabel::DayOfWeekLabel(int index, QWidget* parent)
    : QLabel(parent), index_(index) {}

// The flags leave a title bar without a close button, so the user leaves through OK, Cancel or
// Escape. input_ must exist before CreateControls, which wires the controls through it.
CalendarWindow::CalendarWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      input_(new FieldInput(this, "The date picker")) {
    setObjectName(QStringLiteral("CalendarWindow"));
    setWindowTitle(QStringLiteral("Choose a Date"));
    setModal(true);
    setFixedSize(282, 260);
    setFont(Sized(font(), 12));
    CreateControls();
    // The window's open: the construction values shown.
    LoadYearPopup();
    // Comes after the year range is set and before anything is shown, since the popups take their
    // rows from the date in state_.
    ValidateDate(state_);
    UpdateAll();
}

// Builds the controls once; later calls change their contents and state, not their places. The
// order matters: widgets first, then the Tab chain, then the wiring and the key filter.
void CalendarWindow::CreateControls() {
    MonthPopup_ = Place(new QComboBox(this), QStringLiteral("MonthPopup"), 20, 11, 102, 20);
    // The month names in the user's locale, as the course calendar's headings.
    for (int month = 1; month <= 12; ++month) {
        MonthPopup_->addItem(MonthHeadingName(month, kMonthNames[month - 1]));
    }
    YearPopup_ = Place(new QComboBox(this), QStringLiteral("YearPopup"), 182, 11, 79, 20);
    for (QComboBox* popup : {MonthPopup_, YearPopup_}) {
        popup->setFont(Sized(font(), 11));
    }
    // Seven columns 35 pixels apart and rows 23 apart: button 10 is in column 3 of row 1, at 125,
    // 82.
    for (int i = 0; i < kPickerDayButtons; ++i) {
        auto* button = new CalendarDateButton(i, this);
        Place(button, QStringLiteral("CalendarDateButton%1").arg(i), 20 + 35 * (i % 7),
              59 + 23 * (i / 7), 32, 20);
        dateButtons_[static_cast<std::size_t>(i)] = button;
        controls::ReadAsChoice(button);
        // The button is captured by value, as the loop variable changes with each turn.
        input_->Button(button, nullptr, {}, [this, button] { CalendarDateButton_Action(button); });
    }
    // Made from the left, so that a reader meets them in the order they stand.
    PreviousMonthButton_ = Push(this, "PreviousMonthButton", "<", 94, 220, 28);
    CurrentMonthButton_ = Push(this, "CurrentMonthButton", "-", 125, 220, 32);
    NextMonthButton_ = Push(this, "NextMonthButton", ">", 160, 220, 28);
    for (int i = 0; i < 7; ++i) {
        auto* label = new DayOfWeekLabel(i, this);
        // Same left edge and column width as the day buttons, so each initial stands over its
        // column.
        Place(label, QStringLiteral("DayOfWeekLabel%1").arg(i), 20 + 35 * i, 40, 32, 16);
        label->setText(WeekdayInitial(i));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(Sized(font(), 11, true));
        // The weekdays in blue, the weekend in the palette's own text colour.
        if (i != 0 && i != 6) {
            ShowTextInColor(label, QColor(0x47, 0x50, 0xFF));
        }
        dayLabels_[static_cast<std::size_t>(i)] = label;
    }
    CancelButton_ = Push(this, "CancelButton", "Cancel", 20, 220, 68);
    OKButton_ = Push(this, "OKButton", "OK", 194, 220, 68);
    // Return presses OK; Escape runs reject, the Cancel answer.
    OKButton_->setDefault(true);
    monthLabel_ = Place(new QLabel(QStringLiteral("Month"), this), QStringLiteral("monthLabel"),
                        117, 201, 48, 16);
    monthLabel_->setAlignment(Qt::AlignCenter);
    monthLabel_->setFont(Sized(font(), 11, true));

    // Names for screen readers: the popups have no label, the month buttons only a sign.
    MonthPopup_->setAccessibleName(QStringLiteral("Month"));
    YearPopup_->setAccessibleName(QStringLiteral("Year"));
    PreviousMonthButton_->setAccessibleName(QStringLiteral("Previous month"));
    CurrentMonthButton_->setAccessibleName(QStringLiteral("Current month"));
    NextMonthButton_->setAccessibleName(QStringLiteral("Next month"));

    // Tab goes in reading order: the popups, the chosen day (the grid's one stop), then the
    // bottom row from the left: Cancel, the month buttons, OK.
    QWidget* previous = MonthPopup_;
    // setTabOrder links two widgets at a time, so the chain remembers the last one and hangs the
    // next on it.
    const auto chain = [&previous, this](QWidget* next) {
        setTabOrder(previous, next);
        previous = next;
    };
    chain(YearPopup_);
    // All day buttons are chained although one at a time accepts Tab, because the chosen day can
    // move to any of them.
    for (CalendarDateButton* button : dateButtons_) {
        chain(button);
    }
    chain(CancelButton_);
    chain(PreviousMonthButton_);
    chain(CurrentMonthButton_);
    chain(NextMonthButton_);
    chain(OKButton_);
    GiveButtonsAccessKeys(this);

    input_->PopupMenu(MonthPopup_, &monthDirty_, {}, [this] { MonthPopup_Change(); });
    input_->PopupMenu(YearPopup_, &yearDirty_, {}, [this] { YearPopup_Change(); });
    input_->Button(NextMonthButton_, nullptr, {}, [this] { NextMonthButton_Action(); });
    input_->Button(PreviousMonthButton_, nullptr, {}, [this] { PreviousMonthButton_Action(); });
    input_->Button(CurrentMonthButton_, nullptr, {}, [this] { CurrentMonthButton_Action(); });
    input_->Button(CancelButton_, nullptr, {}, [this] { CancelButton_Action(); });
    input_->Button(OKButton_, nullptr, {}, [this] { OKButton_Action(); });
    // After the wiring, so that the grid's keys are judged here first.
    for (CalendarDateButton* button : dateButtons_) {
        // Qt asks the filter installed last before the earlier ones.
        button->installEventFilter(this);
    }
}

// Sees the keys of the day buttons before they do. True means the key is used up here; false lets
// it go on to the button.
bool CalendarWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !qobject_cast<QToolButton*>(watched)) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // Arrow keys on the keypad carry the keypad modifier, so that one is tolerated. Keys with
    // Shift, Ctrl or Alt are left to their usual meaning.
    if (key->modifiers() & ~Qt::KeypadModifier) {
        return false;
    }
    // Stays false if the guarded call ends without an answer, and the key then goes on as usual.
    bool taken = false;
    input_->Guarded("CalendarDateButton_KeyDown", [&] { taken = DayGridKey(key->key()); });
    return taken;
}

// Returns whether the key belongs to the grid, not whether the day moved. The moves report false
// when they cannot be made.
bool CalendarWindow::DayGridKey(int key) {
    bool moved = true;
    switch (key) {
    case Qt::Key_Left:
        moved = MoveChosenDay(state_, -1);
        break;
    case Qt::Key_Right:
        moved = MoveChosenDay(state_, 1);
        break;
    case Qt::Key_Up:
        // One row up is the same weekday a week earlier: the 15th becomes the 8th.
        moved = MoveChosenDay(state_, -7);
        break;
    case Qt::Key_Down:
        moved = MoveChosenDay(state_, 7);
        break;
    case Qt::Key_PageUp:
        moved = StepChosenMonth(state_, -1);
        break;
    case Qt::Key_PageDown:
        moved = StepChosenMonth(state_, 1);
        break;
    case Qt::Key_Home:
        // The ends of a month can be reached from any day in it, so moved stays true.
        ChooseMonthEnd(state_, false);
        break;
    case Qt::Key_End:
        ChooseMonthEnd(state_, true);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepts the chosen day. A plain Space would otherwise click the button, which merely
        // chooses the day it already shows.
        OKButton_Action();
        return true;
    default:
        return false;
    }
    // A refused move beeps but still counts as taken; passed on, an arrow key would shift the
    // focus to a neighbouring button while the chosen day stayed put.
    if (!moved) {
        Beep();
        return true;
    }
    UpdateAll();
    return true;
}

// Null for an index outside the grid.
CalendarWindow::CalendarDateButton* CalendarWindow::DateButton(int index) const {
    return index >= 0 && index < kPickerDayButtons ? dateButtons_[static_cast<std::size_t>(index)]
                                                   : nullptr;
}

// Null unless the index is 0 to 6.
CalendarWindow::DayOfWeekLabel* CalendarWindow::DayLabel(int index) const {
    return index >= 0 && index < 7 ? dayLabels_[static_cast<std::size_t>(index)] : nullptr;
}

// Runs at construction and again in each GetDate, because a caller sets startYear and endYear in
// between.
void CalendarWindow::LoadYearPopup() {
    SetYearRange(state_, startYear, endYear);
    // The range as held, so the caller reads back what the picker offers.
    startYear = state_.startYear;
    endYear = state_.endYear;
    YearPopup_->clear();
    // Rows are in year order without gaps, which UpdateAll relies on: with a start of 2020, the
    // year 2027 is row 7.
    for (int64_t y = state_.startYear; y <= state_.endYear; ++y) {
        YearPopup_->addItem(QString::number(y));
    }
}

// Shows state_ in all the controls. Months count from 1 and rows from 0, hence the subtraction.
void CalendarWindow::UpdateAll() {
    MonthPopup_->setCurrentIndex(static_cast<int>(state_.month - 1));
    YearPopup_->setCurrentIndex(static_cast<int>(state_.year - state_.startYear));
    UpdateDays();
}

// Lays the month out anew over the fixed set of buttons: those without a day in this month are
// hidden, the others get number, font, colour, focus policy and spoken name.
void CalendarWindow::UpdateDays() {
    const auto faces = LayOutMonth(state_);
    // Before a button is hidden, which would move the focus on by itself.
    const bool gridHadFocus =
        std::find(dateButtons_.begin(), dateButtons_.end(), focusWidget()) != dateButtons_.end();
    const QFont plain = Sized(font(), 12);
    const QFont bold = Sized(font(), 12, true);
    for (int i = 0; i < kPickerDayButtons; ++i) {
        const DayButtonFace& face = faces[static_cast<std::size_t>(i)];
        CalendarDateButton* button = dateButtons_[static_cast<std::size_t>(i)];
        // A hidden button keeps its old number, which does no harm while it cannot be clicked.
        if (face.visible) {
            button->setText(QString::number(face.number));
        }
        button->setVisible(face.visible);
        button->setFont(face.chosen ? bold : plain);
        // The chosen day is the grid's one Tab stop; the focus follows it when it moves.
        button->setFocusPolicy(face.visible && face.chosen ? Qt::TabFocus : Qt::NoFocus);
        if (face.visible) {
            const QString name = SpokenDay(face.number);
            // Set only when it differs, so that a screen reader is not told of a change that is
            // none.
            if (button->accessibleName() != name) {
                button->setAccessibleName(name);
            }
        }
        controls::SetReadAsSelected(button, face.visible && face.chosen);
        // The chosen day in red, the others in the palette's button text.
        if (face.chosen) {
            ShowTextInColor(button, QColor(0xFF, 0, 0));
        } else {
            UsePaletteText(button);
        }
    }
    // The focus was on the grid: it goes with the chosen day.
    if (gridHadFocus) {
        // A second pass, because the chosen button must already be visible and accept focus, and
        // the others have their final state.
        for (int i = 0; i < kPickerDayButtons; ++i) {
            if (faces[static_cast<std::size_t>(i)].visible &&
                faces[static_cast<std::size_t>(i)].chosen) {
                dateButtons_[static_cast<std::size_t>(i)]->setFocus(Qt::OtherFocusReason);
            }
        }
    }
}

// A day as the course calendar's cursor tells it, "Friday 22 January 2027", with what the
// caller says of it and whether it is today.
QString CalendarWindow::SpokenDay(int64_t day) const {
    const DateTime date = MakeDate(state_.year, state_.month, day);
    // Used for the weekday alone.
    const QDate local(static_cast<int>(state_.year), static_cast<int>(state_.month),
                      static_cast<int>(day));
    static const char* const kWeekdays[] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                            "Friday", "Saturday", "Sunday"};
    // Qt numbers the days from Monday = 1 to Sunday = 7, so 22 January 2027 gives 5 and index 4,
    // Friday. An invalid date gives 0, which the clamp keeps from becoming index -1.
    QString words = QString::fromLatin1(kWeekdays[std::clamp(local.dayOfWeek(), 1, 7) - 1]) +
                    QLatin1Char(' ') + QString::number(day) + QLatin1Char(' ') +
                    QString::fromLatin1(kMonthNames[state_.month - 1]) + QLatin1Char(' ') +
                    QString::number(state_.year);
    // Optional. Its words are appended as they come, so they must bring their own comma or space.
    if (dayWords) {
        words += dayWords(date);
    }
    if (IsSameDay(date.SecondsFrom1970(), GetToday().SecondsFrom1970())) {
        words += QStringLiteral(", today");
    }
    return words;
}

// Can be called again on the same window, since the range, the date, the focus and the answer flag
// are all set anew. After Cancel the result is the date passed in, so the value alone does not
// tell it from OK on that same day.
double CalendarWindow::GetDate(const DateTime& date) {
    LoadYearPopup();
    defaultDate = date;
    mSelectedDate = date;
    state_.year = date.Year();
    state_.month = date.Month();
    state_.day = date.Day();
    // The date passed in may lie outside the offered years, so it is checked after the range is
    // loaded and before it is shown.
    ValidateDate(state_);
    UpdateAll();
    // The window opens on the day grid: the arrows move the day at once.
    for (CalendarDateButton* button : dateButtons_) {
        if (button->focusPolicy() == Qt::TabFocus) {
            button->setFocus(Qt::OtherFocusReason);
        }
    }
    answered_ = false;
    if (callingWndw && parentWidget() != callingWndw) {
        // The flags are passed along because setParent without them would turn the dialog into a
        // child widget inside the caller's window.
        setParent(callingWndw, windowFlags());
    }
    // Blocks the parent window rather than the whole program, and has to be set before exec shows
    // the dialog.
    setWindowModality(Qt::WindowModal);
    exec();
    // Covers a close that went through neither OK nor reject.
    if (!answered_) {
        mSelectedDate = defaultDate;
    }
    return mSelectedDate.SecondsFrom1970();
}

// The popup's row 0 is January, month 1.
void CalendarWindow::MonthPopup_Change() {
    ChooseMonth(state_, MonthPopup_->currentIndex() + 1);
    UpdateAll();
}

void CalendarWindow::YearPopup_Change() {
    bool ok = false;
    // Read from the row's text, so it does not depend on where the range starts. If the text is no
    // number, state_ stays and UpdateAll shows its year again.
    const int64_t year = YearPopup_->currentText().toLongLong(&ok);
    if (ok) {
        ChooseYear(state_, year);
    }
    UpdateAll();
}

// Takes the day from the button's caption, as the same button stands for different days in
// different months. The window stays open until OK.
void CalendarWindow::CalendarDateButton_Action(CalendarDateButton* sender) {
    bool ok = false;
    const int64_t day = sender->text().toLongLong(&ok);
    if (ok) {
        ChooseDay(state_, day);
    }
    UpdateAll();
}

// Unlike the Page keys, the month buttons use StepMonth and give no beep.
void CalendarWindow::NextMonthButton_Action() {
    StepMonth(state_, 1);
    UpdateAll();
}

void CalendarWindow::PreviousMonthButton_Action() {
    StepMonth(state_, -1);
    UpdateAll();
}

// Passes on today's year and month but not its day.
void CalendarWindow::CurrentMonthButton_Action() {
    const DateTime today = GetToday();
    GoToMonthOf(state_, today.Year(), today.Month());
    UpdateAll();
}

void CalendarWindow::CancelButton_Action() {
    // The same way out as Escape, so both restore the default date in one place.
    reject();
}

// The date is stored before accept, which ends exec and lets GetDate read it.
void CalendarWindow::OKButton_Action() {
    mSelectedDate = MakeDate(state_.year, state_.month, state_.day);
    answered_ = true;
    accept();
}

// Overrides the dialog's own reject, which Qt calls for Escape, so the date is restored before the
// window closes.
void CalendarWindow::reject() {
    mSelectedDate = defaultDate;
    answered_ = true;
    QDialog::reject();
}
