// The course calendar window: its single instance, its 67 controls made from the layout table
// (CalendarWndwLayout.cpp) and the wiring of the navigation strip, the month canvases and the
// bottom row. The months, their painting and clicks live in CalendarWndwMonths.cpp, the keyboard
// on them in CalendarWndwKeys.cpp, the holiday sets in CalendarWndwHolidays.cpp, the course panel
// in CalendarWndwCourses.cpp.
#include "calendar/CalendarWndw.h"

#include "calendar/CalendarCourseList.h"
#include "calendar/MonthCanvas.h"
#include "hub/AppWindow.h"
#include "hub/WindowRegistry.h"
#include "kit/AccessibleText.h"
#include "kit/FieldInput.h"
#include "kit/NumericKeyFilter.h"
#include "kit/PlanCanvas.h"
#include "kit/UpDownArrows.h"
#include "kit/WindowFrame.h"
#include "menus/CalendarMenuBar.h"
#include "settings/WindowsStateClass.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <array>
#include <span>
#include <utility>

namespace {

constexpr std::array<const char*, 4> kMonthCanvases = {"Calendar1", "Calendar2", "Calendar3",
                                                       "Calendar4"};

// A one-line label whose text is wider than its place at the layout's size is drawn a size
// smaller, down to 7 points, rather than cut.
void FitOneLine(QLabel* label) {
    QFont font = label->font();
    while (font.pointSize() > 7 &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPointSize(font.pointSize() - 1);
    }
    label->setFont(font);
}

} // namespace

// --- The single instance -----------------------------------------------------------------------

void CalendarWndw::InstallFactory() {
    WindowRegistry::SetFactory(AppWindow::Calendar, [] { return new CalendarWndw(); });
}

CalendarWndw* CalendarWndw::Instance() {
    if (!WindowRegistry::HasFactory(AppWindow::Calendar)) {
        InstallFactory();
    }
    return qobject_cast<CalendarWndw*>(WindowRegistry::Get(AppWindow::Calendar));
}

CalendarWndw* CalendarWndw::Existing() {
    return qobject_cast<CalendarWndw*>(WindowRegistry::Existing(AppWindow::Calendar));
}

CalendarWndw::CalendarWndw()
    : QMainWindow(nullptr, kMainWindowFlags), NamedControls("The course calendar") {
    setObjectName(QStringLiteral("CalendarWndw"));
    setAttribute(Qt::WA_DeleteOnClose);
    input_ = new FieldInput(this, "The course calendar");
    Layout();
    CreateControls();
}

CalendarWndw::~CalendarWndw() {
    DetachMonthCanvases();
}

void CalendarWndw::Layout() {
    CalendarMenuBar::Instance().InstallOn(this);
    setWindowTitle(QStringLiteral("Velquin Course Calendar"));
    content_ =
        MakeWindowContent(this, "CalendarContent", QSize(kContentWidth, kContentHeight), true);
}

void CalendarWndw::closeEvent(QCloseEvent* event) {
    RecordWindowPlace(this, gWindowsState.CalendarWndwTop, gWindowsState.CalendarWndwLeft);
    QMainWindow::closeEvent(event);
}

MonthCanvas* CalendarWndw::MonthCanvasOf(int slot) const {
    return slot >= 0 && slot < 4 ? months_[static_cast<std::size_t>(slot)] : nullptr;
}

// What the window draws itself is marked for painting, and painted once when the event loop next
// runs, however many refreshes a keystroke brings; the toolkit's controls repaint themselves
// where their text or state changed. A hidden window paints nothing.
void CalendarWndw::UpdateWindow() {
    for (int slot = 0; slot < 4; ++slot) {
        if (MonthCanvas* month = MonthCanvasOf(slot)) {
            month->Refresh();
        }
    }
    Get<PlanCanvas>("CourseNameCanvas")->Refresh();
}

// --- Controls ----------------------------------------------------------------------------------

void CalendarWndw::CreateControls() {
    BuildControls(content_, CalendarWndwLayout(), &CalendarWndw::MakeControl);
    // Every label shows its text as it is: the patient line holds the plan's own text.
    for (const controls::Row& row : CalendarWndwLayout()) {
        if (row.kind == controls::Kind::Label) {
            Get<QLabel>(row.name)->setTextFormat(Qt::PlainText);
        }
    }
    // The two mode buttons are set by the window from the mode, never by each other.
    Get<QRadioButton>("TRButton")->setAutoExclusive(false);
    Get<QRadioButton>("ERButton")->setAutoExclusive(false);
    // A reader hears them as the radio pair they are, and the month buttons by what they do.
    controls::ReadAsRadioButton(Get<QRadioButton>("TRButton"));
    controls::ReadAsRadioButton(Get<QRadioButton>("ERButton"));
    Get<QPushButton>("MonthBack")->setAccessibleName(QStringLiteral("Previous month"));
    Get<QPushButton>("MonthFwd")->setAccessibleName(QStringLiteral("Next month"));
    // The count is a label, not a field: its arrows are named after it as other arrows are
    // after their field, and a reader is told the caption it stands under.
    auto* countArrows = Get<UpDownArrows>("CourseNumFArrows");
    countArrows->UpButton()->setAccessibleName(QStringLiteral("Step up # Fractions"));
    countArrows->DownButton()->setAccessibleName(QStringLiteral("Step down # Fractions"));
    Get<QLabel>("CourseNumFLabel")->setBuddy(Get<QLabel>("CourseNumF"));
    FitOneLine(Get<QLabel>("StaticText2"));
    FitOneLine(Get<QLabel>("StaticText3"));
    for (std::size_t slot = 0; slot < months_.size(); ++slot) {
        months_[slot] = Get<MonthCanvas>(kMonthCanvases[slot]);
    }
    ConnectMonthAreaControls();
    ConnectCoursePanelControls();
}

QWidget* CalendarWndw::MakeControl(const controls::Row& row, QWidget* parent) {
    const QLatin1StringView name(row.name);
    if (name == QLatin1StringView("CourseNameCanvas")) {
        return new PlanCanvas(parent);
    }
    if (name == QLatin1StringView("CourseListBox")) {
        return new CalendarCourseList(parent);
    }
    if (name == QLatin1StringView("CourseNumFArrows") || name == QLatin1StringView("YearArrows")) {
        return new UpDownArrows(parent);
    }
    for (int slot = 0; slot < 4; ++slot) {
        if (name == QLatin1StringView(kMonthCanvases[static_cast<std::size_t>(slot)])) {
            auto* month = new MonthCanvas(slot, parent);
            month->setAccessibleDescription(QStringLiteral(
                "The arrow keys move the day, Page Up and Page Down the month; Space or Enter "
                "starts the course on the day, Shift+Space marks or unmarks it as a skip day."));
            return month;
        }
    }
    // The bevel buttons of the bottom row: a picture beside the caption, Tab stops.
    const char* picture = name == QLatin1StringView("VelquinWndwBtn") ? "VelquinIcon_16x16.tif"
                          : name == QLatin1StringView("PreviewBtn")   ? "PageIcon_16x16.tif"
                                                                      : nullptr;
    if (!picture) {
        return nullptr;
    }
    return controls::MakePictureButton(row, QString::fromLatin1(picture), parent);
}

void CalendarWndw::ConnectMonthAreaControls() {
    for (int slot = 0; slot < 4; ++slot) {
        MonthCanvas* month = MonthCanvasOf(slot);
        month->paint = [this](QPainter& g, int which) { PaintMonth(g, which); };
        month->face = [this](int which) { return FaceOfSlot(which); };
        input_->Connect(month, &MonthCanvas::Pressed, "Calendar_MouseDown",
                        [this](int which, int x, int y, Qt::KeyboardModifiers modifiers) {
                            CalendarMouseDown(which, x, y, modifiers);
                        });
    }
    ConnectMonthKeys();
    const std::pair<const char*, void (CalendarWndw::*)()> buttons[] = {
        {"MonthBack", &CalendarWndw::MonthBack_Action},
        {"MonthFwd", &CalendarWndw::MonthFwd_Action},
        {"CurrentMonthBtn", &CalendarWndw::CurrentMonthBtn_Action},
        {"AutoFitBtn", &CalendarWndw::AutoFitBtn_Action},
        {"ClearHolidaysBtn", &CalendarWndw::ClearHolidaysBtn_Action},
        {"OKButton", &CalendarWndw::OKButton_Action},
        {"PrintTRBtn", &CalendarWndw::PrintTRBtn_Action},
    };
    for (const auto& [button, action] : buttons) {
        input_->Button(Get<QAbstractButton>(button), nullptr, {},
                       [this, action] { (this->*action)(); });
    }
    auto* yearArrows = Get<UpDownArrows>("YearArrows");
    input_->Connect(yearArrows, &UpDownArrows::Down, "YearArrows_Down",
                    [this] { YearArrows_Down(); });
    input_->Connect(yearArrows, &UpDownArrows::Up, "YearArrows_Up", [this] { YearArrows_Up(); });
    // activated comes from the user alone: the choice is the menu's whole input.
    input_->PopupMenu(Get<QComboBox>("HolidaysMenu"), &holidaysMenuDirty, {}, [this] {
        holidaysMenuDirty = true;
        HolidaysMenu_Change();
    });
    // The year acts on textEdited, which Qt sends for the user's own edits alone, so that the
    // window's writes of the year never act, whatever key was pressed in the field before.
    auto* yearField = Get<QLineEdit>("YearField");
    NumericKeyFilter::Install(yearField, NumericKeyKind::Integer, [this] { yearDirty = true; });
    input_->Connect(yearField, &QLineEdit::textEdited, "YearField_TextChange", [this] {
        yearDirty = true;
        YearField_TextChange();
    });
}
