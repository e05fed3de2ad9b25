// The course calendar window as built: fixed size, hidden start, every control by name in its
// place with its caption, fonts and tooltips, and the keyboard focus order.
#include "calendar/CalendarWndw.h"

#include "GuiInput.h"
#include "LayoutRows.h"
#include "base/Clock.h"
#include "calendar/MonthCanvas.h"
#include "hub/WindowRegistry.h"
#include "kit/WindowFonts.h"
#include "state/Globals.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class CalendarLayout : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        WindowRegistry::Reset();
        CalendarWndw::InstallFactory();
    }
    void TearDown() override {
        WindowRegistry::Reset();
        SetClock({});
        InitGlobals();
    }
};

struct Placed {
    const char* name;
    int left, top, width, height;
};

// Window coordinates of the content area.
QRect InContent(const CalendarWndw& w, const QWidget* control) {
    const QPoint at = control->mapTo(w.Content(), QPoint(0, 0));
    return QRect(at, control->size());
}

TEST_F(CalendarLayout, EveryControlStandsAtItsPlace) {
    CalendarWndw* w = CalendarWndw::Instance();
    ASSERT_NE(w, nullptr);
    const Placed controls[] = {
        {"GroupBox1", 20, 316, 963, 270},
        {"TRButton", 846, 323, 55, 20},
        {"ERButton", 909, 323, 60, 20},
        {"BevelButton0", 32, 496, 105, 22},
        {"BevelButton3", 387, 496, 105, 22},
        {"BevelButton7", 861, 496, 105, 22},
        {"CourseNumFLabel", 318, 553, 81, 20},
        {"CourseBIDCheckBox", 451, 553, 51, 20},
        {"CourseNameCanvas", 32, 528, 341, 20},
        {"CourseListBox", 35, 348, 934, 142},
        {"CourseTxDaysPerWkMenu", 614, 553, 50, 20},
        {"PatientNameText", 35, 326, 790, 15},
        {"daybox0", 734, 553, 20, 20},
        {"daybox6", 854, 553, 20, 20},
        {"StaticText12", 854, 534, 20, 18},
        {"ResetDaysBtn", 886, 553, 80, 20},
        {"CourseNumFArrows", 431, 552, 13, 23},
        {"GroupBox2", 20, 8, 963, 44},
        {"MonthBack", 30, 20, 80, 22},
        {"MonthFwd", 385, 20, 80, 22},
        {"YearArrows", 575, 21, 13, 23},
        {"YearField", 519, 21, 50, 22},
        {"HolidaysMenu", 830, 21, 143, 20},
        {"Calendar1", 20, 61, 225, 225},
        {"Calendar2", 267, 61, 225, 225},
        {"Calendar3", 514, 61, 225, 225},
        {"Calendar4", 758, 61, 225, 225},
        {"Month4Holidays", 758, 291, 225, 25},
        {"OKButton", 900, 620, 80, 20},
        {"PrintTRBtn", 20, 620, 80, 20},
        {"AutoCalcBtn", 174, 620, 180, 20},
        {"VelquinWndwBtn", 610, 618, 110, 24},
        {"SaveBtn", 730, 620, 160, 20},
        {"PreviewBtn", 445, 618, 155, 24},
    };
    for (const Placed& c : controls) {
        SCOPED_TRACE(c.name);
        auto* control = w->findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(InContent(*w, control), QRect(c.left, c.top, c.width, c.height));
    }
    EXPECT_EQ(w->findChildren<MonthCanvas*>().size(), 4);
}

// Every row of the layout table stands in the opened window as the row says: its kind, its
// parent, its place, its caption, its tooltip and its font; and the window has no control of
// its own beside the table's.
TEST_F(CalendarLayout, EveryRowOfTheLayoutTableIsTheWindowsControl) {
    CalendarWndw* w = CalendarWndw::Instance();
    ASSERT_NE(w, nullptr);
    // Texts the window writes from the plan as it opens, and the two hints, drawn smaller when
    // the machine's font would cut them, are the window's.
    gui::ExpectControlsOfRows(*w, w->Content(), CalendarWndwLayout(),
                              {"PatientNameText", "CourseNumF", "CourseSequence", "Month1Holidays",
                               "Month2Holidays", "Month3Holidays", "Month4Holidays", "HolidaysMenu",
                               "YearField", "StaticText2", "StaticText3"});
    std::set<const QWidget*> tabled;
    for (const controls::Row& row : CalendarWndwLayout()) {
        QWidget* control = w->Control(QString::fromLatin1(row.name));
        tabled.insert(control);
        if (row.fontPoints == controls::kPlatformFont) {
            // The parent's font, whatever weight the window gives a selected course's button.
            const QWidget* parent = control->parentWidget();
            EXPECT_EQ(control->font().family(), parent->font().family()) << row.name;
            EXPECT_EQ(control->font().pointSize(), parent->font().pointSize()) << row.name;
        }
    }
    EXPECT_EQ(w->ControlCount(), static_cast<int>(CalendarWndwLayout().size()));
    for (const QWidget* area : {w->Content(), w->Control("GroupBox1"), w->Control("GroupBox2")}) {
        for (const QWidget* child : area->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(tabled.contains(child)) << child->objectName().toStdString();
        }
    }
    // The month canvases are the four slots, left to right.
    const char* months[] = {"Calendar1", "Calendar2", "Calendar3", "Calendar4"};
    for (int slot = 0; slot < 4; ++slot) {
        const auto* month = w->Control<MonthCanvas>(months[slot]);
        ASSERT_NE(month, nullptr);
        EXPECT_EQ(month->Slot(), slot);
    }
}

TEST_F(CalendarLayout, WindowIsFixedHiddenAndRegistered) {
    CalendarWndw* w = CalendarWndw::Instance();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Calendar), w);
    EXPECT_EQ(w->Content()->size(), QSize(1000, 660));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(w->findChild<QAbstractButton*>("VelquinWndwBtn")->text(), "Velquin Plan");
    for (const char* box : {"daybox0", "daybox3", "daybox6"}) {
        EXPECT_TRUE(w->findChild<QWidget*>(box)->toolTip().isEmpty()) << box;
    }
    EXPECT_EQ(w->findChild<QAbstractButton*>("OKButton")->toolTip(), "Hides this window.");
    EXPECT_EQ(w->findChild<QTableWidget*>("CourseListBox")->columnCount(), 12);
}

TEST_F(CalendarLayout, TheKeyboardFocusTakesTheMonthsAndTheBevelButtonsAndSkipsArrows) {
    CalendarWndw* w = CalendarWndw::Instance();
    // Reading order: the navigation strip left to right, the four months, the course panel
    // below them, then the bottom row left to right.
    const std::vector<std::vector<const char*>> lines = {
        {"MonthBack", "CurrentMonthBtn", "AutoFitBtn", "MonthFwd", "YearField", "ClearHolidaysBtn",
         "HolidaysMenu", "Calendar1", "Calendar2", "Calendar3", "Calendar4", "TRButton"},
        {"PrintTRBtn", "AutoCalcBtn", "PreviewBtn", "VelquinWndwBtn", "SaveBtn", "OKButton"},
    };
    for (const auto& order : lines) {
        for (std::size_t i = 1; i < order.size(); ++i) {
            // The next control that Tab reaches.
            QWidget* next = w->findChild<QWidget*>(order[i - 1])->nextInFocusChain();
            while (!(next->focusPolicy() & Qt::TabFocus)) {
                next = next->nextInFocusChain();
            }
            EXPECT_EQ(next->objectName().toStdString(), order[i]) << order[i - 1];
        }
    }
    // The bevel buttons take the focus by Tab alone: a click leaves it where it was.
    for (const char* name : {"VelquinWndwBtn", "PreviewBtn"}) {
        EXPECT_EQ(w->findChild<QWidget*>(name)->focusPolicy(), Qt::TabFocus) << name;
    }
    // Neither Return nor Escape clicks a button of the window.
    for (QPushButton* button : w->findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault() || button->autoDefault())
            << button->objectName().toStdString();
    }
}

} // namespace
