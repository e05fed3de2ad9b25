// The course calendar window: its single instance, its fixed layout of 67 controls and the
// wiring of the navigation strip, the month canvases and the bottom row. The months, their
// painting and clicks live in CalendarWndwMonths.cpp, the holiday sets in
// CalendarWndwHolidays.cpp, the course panel in CalendarWndwCourses.cpp.
#include "calendar/CalendarWndw.h"

#include "app/AppWindow.h"
#include "app/FieldInput.h"
#include "app/NumericKeyFilter.h"
#include "app/Pictures.h"
#include "app/WindowFonts.h"
#include "app/WindowFrame.h"
#include "app/WindowRegistry.h"
#include "calendar/CalendarCourseList.h"
#include "calendar/MonthCanvas.h"
#include "menus/CalendarMenuBar.h"
#include "plan/PlanCanvas.h"
#include "plan/UpDownArrows.h"
#include "settings/WindowsStateClass.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include <iterator>
#include <utility>

namespace {

// Both flags go: the auto-default flag lets a focused button in a dialog take over as the default,
// and the default flag makes it the default outright, so that the Enter key would press it.
void NoDefault(QPushButton* button) {
    button->setAutoDefault(false);
    button->setDefault(false);
}

// Names and places a control given in window coordinates inside parent, whose own place in the
// window is origin.
void Place(QWidget* control, QWidget* parent, QPoint origin, const char* name, int left, int top,
           int width, int height) {
    // The order matters: setParent moves a widget to (0, 0) in its new parent, so a geometry set
    // before it would lose its position. The parent also takes ownership and deletes the control
    // with itself.
    control->setParent(parent);
    control->setObjectName(QString::fromLatin1(name));
    // Qt counts a child's geometry from its parent's corner, so the parent's own place is taken
    // off. BevelButton0 is given at (32, 496) inside a box at (20, 316) and lands at (12, 180) in
    // that box.
    control->setGeometry(left - origin.x(), top - origin.y(), width, height);
}

// A one-line label whose text is wider than its place at the layout's size is drawn a size
// smaller, down to 7 points, rather than cut.
void FitOneLine(QLabel* label) {
    // The label needs its final text, font and width before this call, since all three go into the
    // measurement. It measures once; a text set later is not fitted again.
    QFont font = label->font();
    // The size is tested before the width, so the loop ends at 7 points even if the text is still
    // too wide. A label that starts at 10 points takes at most three steps: 9, 8, 7.
    while (font.pointSize() > 7 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPointSize(font.pointSize() - 1);
    }
    label->setFont(font);
}

} // namespace

// --- The single instance -----------------------------------------------------------------------

void CalendarWndw::InstallFactory() {
    // This only hands the registry the way to make the window; no window is built until the lambda
    // is called.
    WindowRegistry::SetFactory(AppWindow::Calendar, [] { return new CalendarWndw(); });
}

CalendarWndw* CalendarWndw::Instance() {
    // The factory is installed on demand, so a caller need not have run InstallFactory first, and
    // a factory already set is left in place.
    if (!WindowRegistry::HasFactory(AppWindow::Calendar)) {
        InstallFactory();
    }
    // qobject_cast gives null when the registry returns null or a window of another class.
    return qobject_cast<CalendarWndw*>(WindowRegistry::Get(AppWindow::Calendar));
}

// Unlike Instance, this installs no factory and asks only for a window the registry already has. A
// null passes through the cast, so callers must test the result.
CalendarWndw* CalendarWndw::Existing() {
    return qobject_cast<CalendarWndw*>(WindowRegistry::Existing(AppWindow::Calendar));
}

// The construction order is fixed: input_ first, then Layout, then CreateControls, as each later
// step uses what an earlier one has set.
CalendarWndw::CalendarWndw() : QMainWindow(nullptr, kMainWindowFlags) {
    setObjectName(QStringLiteral("CalendarWndw"));
    // Once a close is accepted, Qt deletes the object, so a pointer to the window or its controls
    // must not be kept across a close.
    setAttribute(Qt::WA_DeleteOnClose);
    // The wiring done in CreateControls registers its handlers through input_, so it has to exist
    // by then.
    input_ = new FieldInput(this, "The course calendar");
    Layout();
    CreateControls();
}

CalendarWndw::~CalendarWndw() = default;

void CalendarWndw::Layout() {
    CalendarMenuBar::Instance().InstallOn(this);
    setWindowTitle(QStringLiteral("Velquin Course Calendar"));
    // Control coordinates in this window are counted from the top left corner of content_, which
    // is also the parent of both group boxes, the canvases and the bottom row. It must therefore
    // be set before CreateControls runs.
    content_ =
        MakeWindowContent(this, "CalendarContent", QSize(kContentWidth, kContentHeight), true);
}

void CalendarWndw::closeEvent(QCloseEvent* event) {
    // The place is recorded before the base class handles the event, while the window is still
    // open.
    RecordWindowPlace(this, gWindowsState.CalendarWndwTop, gWindowsState.CalendarWndwLeft);
    QMainWindow::closeEvent(event);
}

// Maps slots 0 to 3 to the months from left to right and gives null for any other number.
// UpdateWindow and ConnectMonthAreaControls use the result without a test, which holds because
// their loops stay within 0 to 3 and run after the canvases are made.
MonthCanvas* CalendarWndw::MonthCanvasOf(int slot) const {
    switch (slot) {
    case 0:
        return Calendar1Canvas;
    case 1:
        return Calendar2Canvas;
    case 2:
        return Calendar3Canvas;
    case 3:
        return Calendar4Canvas;
    default:
        return nullptr;
    }
}

// These four accessors count from 1 where slots count from 0, so Calendar1 is slot 0 and Calendar4
// is slot 3. They expose the canvases as plain widgets.
QWidget* CalendarWndw::Calendar1() {
    return Calendar1Canvas;
}
QWidget* CalendarWndw::Calendar2() {
    return Calendar2Canvas;
}
QWidget* CalendarWndw::Calendar3() {
    return Calendar3Canvas;
}
QWidget* CalendarWndw::Calendar4() {
    return Calendar4Canvas;
}

// What the window draws itself is marked for painting, and painted once when the event loop next
// runs, however many refreshes a keystroke brings; the toolkit's controls repaint themselves
// where their text or state changed. A hidden window paints nothing.
void CalendarWndw::UpdateWindow() {
    // All five canvases are used without a null test, so this may be called only after
    // CreateControls has made them.
    for (int slot = 0; slot < 4; ++slot) {
        MonthCanvasOf(slot)->Refresh();
    }
    CourseNameCanvas->Refresh();
}

// --- Controls ----------------------------------------------------------------------------------

void CalendarWndw::CreateControls() {
    // Creation comes before wiring because the connections use the control pointers directly.
    // Making the course panel first also puts its controls ahead of the month area in Qt's default
    // focus order, which follows the order in which widgets join the window.
    CreateCoursePanelControls();
    CreateMonthAreaControls();
    ConnectMonthAreaControls();
    ConnectCoursePanelControls();
}

void CalendarWndw::CreateCoursePanelControls() {
    GroupBox1 = new QGroupBox();
    // Children of this box are given in window coordinates too, through the in offset below, so
    // they can be compared directly with controls outside the box.
    Place(GroupBox1, content_, QPoint(0, 0), "GroupBox1", 20, 316, 963, 270);
    GroupBox1->setFont(SystemFont(12));
    // This must equal the left and top given to GroupBox1 above. If only one of the two changes,
    // the whole panel shifts against its box; if both change, the box moves and its children keep
    // their place in the window.
    const QPoint in(20, 316);
    QWidget* box = GroupBox1;

    // Callers pass the horizontal alignment alone; vertical centring is added here.
    auto label = [&](const char* name, const QString& text, int left, int top, int width,
                     int height, Qt::Alignment alignment, int points, bool bold = false) {
        auto* made = new QLabel(text);
        Place(made, box, in, name, left, top, width, height);
        made->setAlignment(alignment | Qt::AlignVCenter);
        made->setFont(SystemFont(points, bold));
        // Plain text keeps characters such as < and & in a label from being read as markup.
        made->setTextFormat(Qt::PlainText);
        return made;
    };
    // The height is fixed at 20, so callers give only the width. The seven day boxes pass no tip.
    auto check = [&](const char* name, const QString& text, int left, int top, int width,
                     const QString& tip = QString()) {
        auto* made = new QCheckBox(text);
        Place(made, box, in, name, left, top, width, 20);
        made->setFont(SystemFont(12));
        made->setToolTip(tip);
        return made;
    };
    const QString courseTip = QStringLiteral(
        "When this button is enabled, the buttons, menus and edit fields below apply to the "
        "indicated course.");
    // The eight course buttons share one row and size, so only the left edge varies. The caption
    // counts from 1 while the member names count from 0: BevelButton0 reads "Course 1".
    auto course = [&](const char* name, int number, int left) {
        auto* made = new QPushButton(QStringLiteral("Course %1").arg(number));
        Place(made, box, in, name, left, 496, 105, 22);
        made->setToolTip(courseTip);
        NoDefault(made);
        return made;
    };

    TRButton = new QRadioButton(QStringLiteral("IMR"));
    Place(TRButton, box, in, "TRButton", 846, 323, 55, 20);
    TRButton->setFont(SystemFont(12));
    // Radio buttons with the same parent exclude each other by default, and a checked one cannot
    // be clicked off. With this turned off on both, IMR and ESC are independent and can be on
    // together or both off.
    TRButton->setAutoExclusive(false);
    ERButton = new QRadioButton(QStringLiteral("ESC"));
    Place(ERButton, box, in, "ERButton", 909, 323, 60, 20);
    ERButton->setFont(SystemFont(12));
    ERButton->setAutoExclusive(false);
    BevelButton0 = course("BevelButton0", 1, 32);
    BevelButton1 = course("BevelButton1", 2, 150);
    BevelButton2 = course("BevelButton2", 3, 268);
    BevelButton3 = course("BevelButton3", 4, 387);
    CourseNumFLabel = label("CourseNumFLabel", QStringLiteral("# Fractions:"), 318, 553, 75, 20,
                            Qt::AlignLeft, 12);
    CourseBIDCheckBox =
        check("CourseBIDCheckBox", QStringLiteral("BID"), 451, 553, 51,
              QStringLiteral("When checked, the fractions will be delivered twice daily (BID)."));
    Separator1 = new QFrame();
    Place(Separator1, box, in, "Separator1", 835, 323, 5, 20);
    Separator1->setFrameShape(QFrame::VLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    // This canvas is drawn by the window rather than by a toolkit control, which is why
    // UpdateWindow refreshes it along with the four months.
    CourseNameCanvas = new PlanCanvas();
    Place(CourseNameCanvas, box, in, "CourseNameCanvas", 32, 528, 341, 20);
    CourseIncludeCheckBox =
        check("CourseIncludeCheckBox", QStringLiteral("Include"), 33, 553, 75,
              QStringLiteral("Checking this box includes this course in schedules and includes "
                             "BEDn from this course in the calculation of total BED."));
    BevelButton4 = course("BevelButton4", 5, 505);
    BevelButton5 = course("BevelButton5", 6, 624);
    BevelButton6 = course("BevelButton6", 7, 742);
    BevelButton7 = course("BevelButton7", 8, 861);
    CourseSimCheckBox =
        check("CourseSimCheckBox", QStringLiteral("Simulation"), 208, 553, 95,
              QStringLiteral("When a course is marked as a simulation it is included in scheduling "
                             "functions but is not included in the calculation of total BED."));

    CourseListBox = new CalendarCourseList();
    Place(CourseListBox, box, in, "CourseListBox", 35, 348, 934, 142);
    CourseListBox->setFont(SystemFont(10));

    CourseTxDaysPerWkMenu = new QComboBox();
    Place(CourseTxDaysPerWkMenu, box, in, "CourseTxDaysPerWkMenu", 614, 553, 50, 20);
    CourseTxDaysPerWkMenu->setFont(SystemFont(12));
    // Items are added in rising order, so the number of days is the index plus one: index 0 is 1
    // day, index 6 is 7 days.
    for (int days = 1; days <= 7; ++days) {
        CourseTxDaysPerWkMenu->addItem(QString::number(days));
    }
    CourseTxDaysPerWkMenu->setCurrentIndex(0);
    CourseTxDaysPerWkMenu->setToolTip(
        QStringLiteral("Select the number of treatment days per week."));
    CourseTxDaysLabel = label("CourseTxDaysLabel", QStringLiteral("Tx days/week:"), 512, 553, 95,
                              20, Qt::AlignRight, 12);
    PatientNameText = label("PatientNameText", QStringLiteral("Patient name:"), 35, 326, 790, 15,
                            Qt::AlignLeft, 10, true);
    CourseNumF = label("CourseNumF", QStringLiteral("000"), 401, 553, 25, 20, Qt::AlignLeft, 12);
    CourseSequence =
        label("CourseSequence", QStringLiteral("Concomitant"), 113, 553, 90, 20, Qt::AlignLeft, 12);
    StaticText5 =
        label("StaticText5", QStringLiteral("Tx days:"), 670, 554, 60, 18, Qt::AlignRight, 12);
    // The table holds the addresses of the members, so the loop can fill in the members
    // themselves. Its order is the weekday order, with daybox0 for Sunday, and must match dayNames
    // and the initials below.
    QCheckBox** days[] = {&daybox0, &daybox1, &daybox2, &daybox3, &daybox4, &daybox5, &daybox6};
    const char* dayNames[] = {"daybox0", "daybox1", "daybox2", "daybox3",
                              "daybox4", "daybox5", "daybox6"};
    // The boxes stand 20 apart without gaps: Sunday at 734, Saturday at 734 + 20 * 6 = 854, ending
    // at 874, short of the button at 886.
    for (int weekday = 0; weekday < 7; ++weekday) {
        *days[weekday] = check(dayNames[weekday], QString(), 734 + 20 * weekday, 553, 20);
    }
    // StaticText6 to StaticText12 stand for Sunday to Saturday, so the member's number is the
    // weekday plus 6.
    QLabel** letters[] = {&StaticText6,  &StaticText7,  &StaticText8, &StaticText9,
                          &StaticText10, &StaticText11, &StaticText12};
    const char* letterNames[] = {"StaticText6",  "StaticText7",  "StaticText8", "StaticText9",
                                 "StaticText10", "StaticText11", "StaticText12"};
    const char* initials = "SMTWTFS";
    // Each letter uses the same left edge and width as its day box and is centred over it. The
    // letters run from 534 to 552, just above the boxes at 553.
    for (int weekday = 0; weekday < 7; ++weekday) {
        *letters[weekday] =
            label(letterNames[weekday], QString(QChar::fromLatin1(initials[weekday])),
                  734 + 20 * weekday, 534, 20, 18, Qt::AlignHCenter, 10);
    }
    ResetDaysBtn = new QPushButton(QStringLiteral("Std. Week"));
    Place(ResetDaysBtn, box, in, "ResetDaysBtn", 886, 553, 80, 20);
    ResetDaysBtn->setToolTip(
        QStringLiteral("Resets Tx days to the standard week as defined in preferences."));
    NoDefault(ResetDaysBtn);
    CourseNumFArrows = new UpDownArrows();
    Place(CourseNumFArrows, box, in, "CourseNumFArrows", 431, 552, 13, 23);
}

void CalendarWndw::CreateMonthAreaControls() {
    GroupBox2 = new QGroupBox();
    Place(GroupBox2, content_, QPoint(0, 0), "GroupBox2", 20, 8, 963, 44);
    GroupBox2->setFont(SystemFont(12));
    // As with the course panel, this must equal the left and top of GroupBox2; MonthBack, given at
    // (30, 20), lands at (10, 12) in the strip.
    const QPoint in(20, 8);
    // Controls placed directly in content_ use this zero offset, so their window coordinates apply
    // unchanged.
    const QPoint window(0, 0);

    // With system12 false the button keeps the font Qt resolves for it. The strip's buttons pass
    // false, those of the bottom row true.
    auto button = [&](QWidget* parent, QPoint origin, const char* name, const QString& caption,
                      int left, int top, int width, int height, bool system12) {
        auto* made = new QPushButton(caption);
        Place(made, parent, origin, name, left, top, width, height);
        if (system12) {
            made->setFont(SystemFont(12));
        }
        NoDefault(made);
        return made;
    };
    auto label = [&](QWidget* parent, QPoint origin, const char* name, const QString& text,
                     int left, int top, int width, int height, int points) {
        auto* made = new QLabel(text);
        Place(made, parent, origin, name, left, top, width, height);
        made->setFont(SystemFont(points));
        made->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        made->setTextFormat(Qt::PlainText);
        // FitOneLine measures the text as a single line, so its labels must not wrap.
        made->setWordWrap(false);
        return made;
    };
    auto bevel = [&](const char* name, const QString& caption, const QString& picture, int left,
                     int width, const QString& tip) {
        auto* made = new QToolButton();
        // These are 24 high against 20 for the row's other buttons, so they start at 618 instead
        // of 620; both kinds are then centred on 630.
        Place(made, content_, window, name, left, 618, width, 24);
        made->setIcon(Pictures::Icon(picture));
        made->setIconSize(QSize(16, 16));
        made->setText(caption);
        made->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Without a focus policy the button stays out of the tab chain, and a click on it leaves
        // the keyboard focus in the field being edited.
        made->setFocusPolicy(Qt::NoFocus);
        made->setToolTip(tip);
        return made;
    };
    // The slot number passed here has to agree with MonthCanvasOf, and the left edges have to rise
    // with it for slots to run from left to right.
    auto canvas = [&](int slot, const char* name, int left) {
        auto* made = new MonthCanvas(slot);
        Place(made, content_, window, name, left, 61, 225, 225);
        return made;
    };

    MonthBack =
        button(GroupBox2, in, "MonthBack", QStringLiteral("Month <"), 30, 20, 80, 22, false);
    MonthFwd = button(GroupBox2, in, "MonthFwd", QStringLiteral("> Month"), 385, 20, 80, 22, false);
    YearArrows = new UpDownArrows();
    Place(YearArrows, GroupBox2, in, "YearArrows", 575, 21, 13, 23);
    StaticText1 = label(GroupBox2, in, "StaticText1", QStringLiteral("Year:"), 480, 21, 37, 20, 12);
    CurrentMonthBtn = button(GroupBox2, in, "CurrentMonthBtn", QStringLiteral("Near Future"), 122,
                             20, 120, 22, false);
    ClearHolidaysBtn = button(GroupBox2, in, "ClearHolidaysBtn", QStringLiteral("Clear Skip Days"),
                              606, 20, 140, 22, false);
    HolidaysMenu = new QComboBox();
    Place(HolidaysMenu, GroupBox2, in, "HolidaysMenu", 830, 21, 143, 20);
    HolidaysMenu->setFont(SystemFont(12));
    StaticText4 =
        label(GroupBox2, in, "StaticText4", QStringLiteral("Holidays:"), 760, 21, 65, 20, 12);
    YearField = new QLineEdit();
    Place(YearField, GroupBox2, in, "YearField", 519, 21, 50, 22);
    YearField->setFont(SystemFont(12));
    AutoFitBtn = button(GroupBox2, in, "AutoFitBtn", QStringLiteral("Fit to Patient"), 254, 20, 120,
                        22, false);

    // The object name is "Calendar1", without the member's suffix, so a lookup by object name must
    // use the shorter form.
    Calendar1Canvas = canvas(0, "Calendar1", 20);
    Calendar2Canvas = canvas(1, "Calendar2", 267);
    Calendar3Canvas = canvas(2, "Calendar3", 514);
    OKButton = button(content_, window, "OKButton", QStringLiteral("Hide"), 900, 620, 80, 20, true);
    OKButton->setToolTip(QStringLiteral("Hides this window."));
    // The last month starts at 758 and not at an even step of 247, so that it ends at 983, level
    // with the right edge of both group boxes (20 + 963).
    Calendar4Canvas = canvas(3, "Calendar4", 758);
    PrintTRBtn =
        button(content_, window, "PrintTRBtn", QStringLiteral("Print"), 20, 620, 80, 20, true);
    Month1Holidays =
        label(content_, window, "Month1Holidays", QStringLiteral("Untitled"), 20, 291, 225, 15, 10);
    Month2Holidays = label(content_, window, "Month2Holidays", QStringLiteral("Untitled"), 267, 291,
                           225, 15, 10);
    Month3Holidays = label(content_, window, "Month3Holidays", QStringLiteral("Untitled"), 514, 291,
                           225, 15, 10);
    Month4Holidays = label(content_, window, "Month4Holidays", QStringLiteral("Untitled"), 758, 292,
                           225, 15, 10);
    StaticText2 = label(content_, window, "StaticText2",
                        QStringLiteral("Shift-click on a calendar day to mark it as a non "
                                       "treatment \"skip over\" day."),
                        470, 590, 511, 15, 10);
    AutoCalcBtn = button(content_, window, "AutoCalcBtn", QStringLiteral("Auto Sequence Courses"),
                         174, 620, 180, 20, true);
    AutoCalcBtn->setToolTip(
        QStringLiteral("Automatically schedules included courses in sequential order."));
    StaticText3 = label(content_, window, "StaticText3",
                        QStringLiteral("Select a course and then click the calendar day the "
                                       "course starts."),
                        35, 590, 430, 15, 10);
    // The two hints share the row: the skip-day hint, the longer one, takes the row's right part
    // and ends at the months' right edge.
    StaticText2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Both hints already have their text, font and width here, as the fitting needs. Each is
    // fitted by itself, so the two may end up at different sizes.
    FitOneLine(StaticText2);
    FitOneLine(StaticText3);
    // The bottom row leaves little room: Document Preview ends at 600, this button runs from 610
    // to 720, Save to Database from 730 to 890 and Hide starts at 900. Widening one means moving
    // its neighbours.
    VelquinWndwBtn = bevel("VelquinWndwBtn", QStringLiteral("Velquin Plan"),
                           QStringLiteral("VelquinIcon_16x16.tif"), 610, 110,
                           QStringLiteral("Opens the Velquin Plan window."));
    SaveBtn = button(content_, window, "SaveBtn", QStringLiteral("Save to Database"), 730, 620, 160,
                     20, true);
    SaveBtn->setToolTip(QStringLiteral("Saves the current patient in the SQL database."));
    PreviewBtn = bevel("PreviewBtn", QStringLiteral("Document Preview"),
                       QStringLiteral("PageIcon_16x16.tif"), 445, 155,
                       QStringLiteral("Opens the document preview window and sets the displayed "
                                      "document to be the Course Calendar."));
}

void CalendarWndw::ConnectMonthAreaControls() {
    for (int slot = 0; slot < 4; ++slot) {
        MonthCanvas* month = MonthCanvasOf(slot);
        // The canvas holds only callbacks and leaves the drawing to the window. They capture this,
        // so a canvas must not call them once the window is gone.
        month->paint = [this](QPainter& g, int which) { PaintMonth(g, which); };
        month->face = [this](int which) { return FaceOfSlot(which); };
        // With input_ as the context object, Qt drops the connection when input_ is destroyed.
        connect(month, &MonthCanvas::Pressed, input_,
                [this](int which, int x, int y, Qt::KeyboardModifiers modifiers) {
                    // The inner lambda takes the click's values by reference, so it is valid only
                    // while this slot is running and must not be stored for later.
                    input_->Guarded("Calendar_MouseDown",
                                    [&] { CalendarMouseDown(which, x, y, modifiers); });
                });
    }
    // Each button is paired with a member function that takes no arguments, so another such button
    // needs only one more row.
    const std::pair<QAbstractButton*, void (CalendarWndw::*)()> buttons[] = {
        {MonthBack, &CalendarWndw::MonthBack_Action},
        {MonthFwd, &CalendarWndw::MonthFwd_Action},
        {CurrentMonthBtn, &CalendarWndw::CurrentMonthBtn_Action},
        {AutoFitBtn, &CalendarWndw::AutoFitBtn_Action},
        {ClearHolidaysBtn, &CalendarWndw::ClearHolidaysBtn_Action},
        {OKButton, &CalendarWndw::OKButton_Action},
        {PrintTRBtn, &CalendarWndw::PrintTRBtn_Action},
    };
    for (const auto& [button, action] : buttons) {
        // The member pointer is captured by value because the table is local and gone when this
        // method returns, while the handler runs on later clicks.
        input_->Button(button, nullptr, {}, [this, action] { (this->*action)(); });
    }
    input_->Connect(YearArrows, &UpDownArrows::Down, "YearArrows_Down",
                    [this] { YearArrows_Down(); });
    input_->Connect(YearArrows, &UpDownArrows::Up, "YearArrows_Up", [this] { YearArrows_Up(); });
    // activated comes from the user alone: the choice is the menu's whole input.
    input_->PopupMenu(HolidaysMenu, &holidaysMenuDirty, {}, [this] {
        // The flag is raised before the handler, so it is already set when HolidaysMenu_Change
        // runs.
        holidaysMenuDirty = true;
        HolidaysMenu_Change();
    });
    // The year acts on textEdited, which Qt sends for the user's own edits alone, so that the
    // window's writes of the year never act, whatever key was pressed in the field before.
    NumericKeyFilter::Install(YearField, NumericKeyKind::Integer, [this] { yearDirty = true; });
    input_->Connect(YearField, &QLineEdit::textEdited, "YearField_TextChange", [this] {
        // An edit can come without a typed digit, for instance by a paste from the field's context
        // menu, so the flag is raised here as well as in the key filter, and before the handler
        // runs.
        yearDirty = true;
        YearField_TextChange();
    });

    // Keyboard focus: the course panel first, then the strip, then the bottom row.
    QWidget* order[] = {MonthBack,    MonthFwd,    CurrentMonthBtn, ClearHolidaysBtn,
                        HolidaysMenu, YearField,   AutoFitBtn,      OKButton,
                        PrintTRBtn,   AutoCalcBtn, SaveBtn};
    // Each call puts one control right after the one before it, so the loop starts at 1 and must
    // go forwards; 11 entries make 10 links. MonthBack itself is not moved, so the chain hangs
    // from its existing place in the window's focus order.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
}
