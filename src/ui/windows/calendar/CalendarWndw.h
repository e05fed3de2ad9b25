#pragma once

#include "base/DateTime.h"
#include "hub/CalendarView.h"
#include "hub/MenuHandler.h"
#include "hub/OpenEventHandler.h"
#include "kit/NamedControls.h"
#include "preview/PrintableWindow.h"
#include "schedule/CalendarMonth.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

struct DayCursor;
struct MonthFace;

class FieldInput;
class MonthCanvas;
class QLabel;
class QPainter;
class RegimenClass;

// The calendar's layout table, one row per control in creation order (CalendarWndwLayout.cpp).
std::span<const controls::Row> CalendarWndwLayout();

// "Velquin Course Calendar": four consecutive months with every shown course's treatment days in
// the course's colour, the clinic's holidays and the plan's skip days, over a course panel that
// binds to one course (the plan's selected course in IMR mode, the equivalent single course in
// ESC mode). The content area is fixed at 1000 x 660 pixels; the window has a close and a
// minimise button. The months' cells come from one Qt-free function (schedule/CalendarMonth.h)
// that the screen, the mouse and the printed page all call, so painting changes nothing.
//
// Every control is wired through the window's FieldInput and acts only on the user's own input
// (clicked, activated, textEdited, cell clicks); a value the window writes into a control itself
// never acts, and every handler runs guarded. The panel shows the model (the plan's active course
// or gESCCourse), never another window's controls, and each change ends in the plan-change
// service (app/PlanChanges.h).
//
// Its controls are made from the layout table CalendarWndwLayout() and reached by their names
// there (`Control<QComboBox>("HolidaysMenu")`), by the window's code and its tests alike.
class CalendarWndw : public QMainWindow,
                     public NamedControls,
                     public CalendarView,
                     public PrintableWindow,
                     public MenuHandler,
                     public OpenEventHandler {
    Q_OBJECT
public:
    // The window's single instance, created hidden (and opened) when none exists.
    static CalendarWndw* Instance();
    // The instance when it exists; never creates one.
    static CalendarWndw* Existing();
    // Installs the registry's factory of the calendar window.
    static void InstallFactory();

    static constexpr int kContentWidth = 1000;
    static constexpr int kContentHeight = 660;
    // Years the calendar can show: arrows, year field and month stepping keep within them.
    static constexpr int64_t kFirstYear = kCalendarFirstYear;
    static constexpr int64_t kLastYear = kCalendarLastYear;

    CalendarWndw();
    ~CalendarWndw() override;

    // --- Shown months and mode ------------------------------------------------------------------
    // Month 1 to 12 and year of each shown month, first to fourth (left to right).
    int64_t month1 = 0, year1 = 0;
    int64_t month2 = 0, year2 = 0;
    int64_t month3 = 0, year3 = 0;
    int64_t month4 = 0, year4 = 0;
    // The moment the window opened (and the last build of a month).
    DateTime today;
    // Noon of the day a plain click last picked; waiting for UpdateCourseDays while valid.
    DateTime clickedDay;
    bool clickedDayValid = false;
    // Noon of the day the keyboard's cursor is on. The month canvas with the focus shows it when
    // the day is in its month; the focus coming to a month that does not hold it puts it there.
    DateTime dayCursor;
    int64_t courseDayCounter = 0;
    // True: IMR (the plan's courses); false: ESC (the equivalent single course).
    bool TRCalendar = true;
    // The bound course; refers to gPlan.courses[gPlan.courseIndex] or gESCCourse, never owned.
    RegimenClass* pCourse = nullptr;

    // Whether the year field or the holidays menu holds the user's input not yet acted on (a key
    // in the field, a choice in the menu); tests ask it in place of the window's flags.
    bool InputArmed() const { return yearDirty || holidaysMenuDirty; }

    // The content area below the menu bar.
    QWidget* Content() const { return content_; }

    // --- CalendarView ---------------------------------------------------------------------------
    void BuildCalendarCourseList() override;
    void UpdateControls() override;
    void UpdateMenus() override;
    void UpdateWindow() override;
    void UpdatePatientInfo() override;

    // PrintableWindow: the calendar page, in the mode of TRCalendar.
    void DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, int64_t page,
                  int64_t pages) override;
    // MenuHandler
    bool HandleMenuItem(const QString& itemName) override;
    void EnableMenuItems() override;
    // OpenEventHandler
    void Open() override;

    // --- Months and navigation ------------------------------------------------------------------
    void NextMonth();
    void PrevMonth();
    // Sets the second to fourth months from the first.
    void ValidateMonths();
    // Writes year1 into the year field.
    void UpdateYear();
    // Repaints the four months, has the plan recalculated and rebuilds the course list.
    void UpdateCalendars();
    static int64_t PinYear(int64_t year);
    void MonthBack_Action();
    void MonthFwd_Action();
    void YearArrows_Down();
    void YearArrows_Up();
    void CurrentMonthBtn_Action();
    void AutoFitBtn_Action();
    void YearField_TextChange();
    // Makes year the first month's year and shows the months from there.
    void ApplyYear(int64_t year);
    // Clears the flags, sets IMR mode and binds the course.
    void Init();

    // --- Month cells, painting and clicks -------------------------------------------------------
    // The shown month and year of a slot 0 to 3.
    int64_t MonthOfSlot(int slot) const;
    int64_t YearOfSlot(int slot) const;
    // The cells of the month a slot shows, in the window's mode.
    CalendarMonthCells CellsOfSlot(int slot) const;
    // Paints one shown month into g at its on-screen size.
    void PaintMonth(QPainter& g, int slot);
    MonthFace FaceOfSlot(int slot) const;
    // A press on a month canvas: the day under the pointer, if any, takes the day cursor and
    // the action of CalendarDayAction.
    void CalendarMouseDown(int slot, int x, int y, Qt::KeyboardModifiers modifiers);
    // The one action on a day of a month, for a click and for Space or Enter alike: on cell
    // (0 to 41 of the slot's cells; -1 for none) Shift marks or unmarks a skip day, Meta sets
    // the outlook start, anything else starts the bound course on that day. Then the months
    // repaint and the plan recalculates (UpdateCalendars), whether a day acted or not.
    void CalendarDayAction(int slot, int cell, Qt::KeyboardModifiers modifiers);

    // --- The keyboard on the months (CalendarWndwKeys.cpp) --------------------------------------
    // A key on the focused month of slot; true when it acted. Left and Right step a day, Up and
    // Down a week, Page Up and Page Down a month (the same day, or the month's last), Home and
    // End go to the month's first and last day; Space, Return and Enter act on the cursor's day
    // as a click with the same modifiers does (CalendarDayAction).
    bool CalendarKeyDown(int slot, int key, Qt::KeyboardModifiers modifiers);
    // The focus came to (or left) the month of slot.
    void CalendarFocusChanged(int slot, bool focused);
    // Puts the cursor on day and the focus on the month that shows it; a day beyond the shown
    // months moves them, as the month buttons do, until it is shown. Outside the calendar's
    // years it beeps and nothing moves.
    void MoveDayCursor(const DateTime& day);
    // When the cursor is not in the month of slot: the clicked day, today, or the month's first
    // day, the first of them in that month.
    void PlaceDayCursorIn(int slot);
    // The slot 0 to 3 that shows the day's month, or -1.
    int SlotOfDay(const DateTime& day) const;
    // The slot whose month has the keyboard focus, or -1.
    int FocusedMonthSlot() const;
    // The cursor as the month of slot draws it: only while that month has the focus and the
    // cursor is in its month, in the canvas's highlight colours.
    std::optional<DayCursor> CursorOfSlot(int slot) const;
    // The cursor's day in the words a screen reader says (its date, the courses treated on it
    // with the fraction, the clinic's holiday, a skip day, today), while the month of slot
    // shows the cursor; empty otherwise.
    QString SpokenCursorDay(int slot) const;

    // --- Holiday sets and skip days -------------------------------------------------------------
    void BuildHolidaysMenu();
    void UpdateHolidaysMenu();
    void HolidaysMenu_Change();
    void ClearHolidaysBtn_Action();
    void HandleHolidayChange();
    bool _FileSaveHolidays_Action();
    bool _FileOpenHolidays_Action();
    void DoSaveHolidaysFile(const QString& suggestedName);
    // Reads the set into a staging list and makes it the rules in force when the whole file was
    // read; otherwise tells the user and keeps the rules in force. True when it took effect.
    bool LoadHolidaySet(const std::string& name);

    // --- Buttons of the bottom row --------------------------------------------------------------
    void OKButton_Action();
    void PrintTRBtn_Action();

    // ============================================================================================
    // Course panel, course list, treatment week, scheduling, shell and menus of the font and
    // size (implemented in CalendarWndwCourses.cpp and the files beside it).
    // ============================================================================================
    void ValidateCourse();
    void UpdateButtons();
    void UpdateFields();
    // The words in place of the hints when the months or courses shown reach past the last year
    // the holiday set lists its moving holidays for; the hints otherwise.
    void ShowHolidayHorizon();
    // A month's holiday names in its label, made to fit (smaller, on two lines) rather than cut.
    static void ShowHolidayNames(QLabel* label, QFont font, const QString& names);
    void UpdateNF();
    void UpdateCourseName();
    void UpdateDayBoxes();
    void InitCourseList();
    void UpdateCourseDays();
    void ValidateStartDate();
    void DoAutoSequence();
    void HandleTxDaysChange();
    void Handle2WeekOutlookChange();
    // Fills the Font and Size menus; Init calls it first.
    void InitFontAndSizeMenus();
    bool _FontFontName_Action(int index);
    bool _SizeFontSize_Action(int index);
    void ConnectCoursePanelControls();
    // The actions of the panel's controls, each on the user's own click or choice.
    void TRButton_Action();
    void ERButton_Action();
    void CourseButton_Action(int course);
    void CourseBIDCheckBox_Action();
    void CourseIncludeCheckBox_Action();
    void CourseSimCheckBox_Action();
    void CourseNumFArrows_Step(bool up);
    void CourseTxDaysPerWkMenu_Change(int row);
    void DayBox_Action(int day);
    void ResetDaysBtn_Action();
    void AutoCalcBtn_Action();
    void VelquinWndwBtn_Action();
    void PreviewBtn_Action();
    void SaveBtn_Action();
    // "Incl." of a row toggled; any other cell chooses the row's course.
    void CourseListBox_CellAction(int row, int column);
    void CourseListBox_Change(int row, int column);
    void CourseNameCanvas_Paint(QPainter& g);
    // The name strip's text: "k. title", "k. not included", or the equivalent course's title.
    QString CourseNameText() const;
    QFont CourseNameFont() const;
    // One shown month (block 0 to 3) into the page's 225-point square, in the given mode.
    void PrintMonth(QPainter& g, int block, bool imr) const;
    // The installed fonts the Font menu lists, in its order after "System".
    QStringList fonts_;
    // ============================================================================================

    // Brings every part of the window to the plan as it is now: the patient line, the course
    // panel, the course list and the months. A hidden window is not refreshed, so showing it
    // again starts here.
    void RefreshFromPlan();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // --- Dirty flags of the two controls whose signal cannot tell the user's input from the
    // window's own write: set by the user's key or choice, cleared by the acting handler.
    bool yearDirty = false;
    bool holidaysMenuDirty = false;

    void Layout();
    void CreateControls();
    // Makes the controls of the table's Custom rows.
    static QWidget* MakeControl(const controls::Row& row, QWidget* parent);
    void ConnectMonthAreaControls();
    void ConnectMonthKeys();
    // Empties the canvases' functions, so that no canvas calls into the window once its
    // destruction began (the focus leaving a canvas as the window goes, say).
    void DetachMonthCanvases();
    // Names each canvas after the month it shows, for a screen reader.
    void NameMonthCanvases();
    // The canvas of a slot 0 to 3; nullptr outside, and for a canvas that is gone.
    MonthCanvas* MonthCanvasOf(int slot) const;

    QWidget* content_ = nullptr;
    FieldInput* input_ = nullptr;
    // The four month canvases, first to fourth, which every refresh repaints. Held weakly: a
    // canvas destroyed before the window (with the focus, say) is forgotten, not used.
    std::array<QPointer<MonthCanvas>, 4> months_{};
};
