// The plan window used by keyboard and by screen reader, and under a dark palette: Tab through
// every control in reading order and out of the course list, a locked field that looks locked
// and tells why a click does nothing, a name for every input control, and custom-drawn text
// that stays readable on a dark background.
#include "FocusChain.h"
#include "PlanWindowFixture.h"
#include "VelquinWndwProbe.h"

#include "ScreenPixels.h"
#include "app/AppComponents.h"
#include "kit/AccessibleText.h"
#include "kit/PlanCanvas.h"
#include "kit/PlanListBox.h"
#include "kit/PopupArrow.h"
#include "kit/ShellServices.h"
#include "preview/PrinterSetup.h"
#include "settings/PersonsListClass.h"
#include "state/RegimenClass.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTextEdit>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class PlanKeyboardTest : public PlanWindowTest {
protected:
    void ShowActive() {
        window_->show();
        ASSERT_TRUE(gui::WaitExposed(window_));
        window_->activateWindow();
        gui::Settle();
        ASSERT_TRUE(window_->isActiveWindow());
    }
    RegimenClass& Course() { return gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)]; }
};

// The highest contrast of any pixel of image against its top-left pixel (the background).
double InkContrast(const QImage& image) {
    const QColor background = image.pixelColor(0, 0);
    double best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            best = std::max(best, gui::Contrast(image.pixelColor(x, y), background));
        }
    }
    return best;
}

// Where the windows' pictures are left for a look.
QString ShotPath(const char* name) {
    const QString folder = QDir::temp().filePath(QStringLiteral("velquin-shots"));
    QDir().mkpath(folder);
    return QDir(folder).filePath(QString::fromLatin1(name));
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(0x2b, 0x2b, 0x2b);
    const QColor text(0xee, 0xee, 0xee);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(group, QPalette::ButtonText, text);
    }
    dark.setColor(QPalette::Disabled, QPalette::Window, window);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(0x80, 0x80, 0x80));
    dark.setColor(QPalette::Disabled, QPalette::Base, window);
    return dark;
}

} // namespace

// Tab leaves the course list and reaches the course fields below it; every control is met once,
// in reading order, and Shift+Tab walks back the same way.
TEST_F(PlanKeyboardTest, TabWalksEveryControlInReadingOrderAndLeavesTheCourseList) {
    ShowActive();
    window_->grab().save(ShotPath("plan-light.png"));
    window_->Control<PlanListBox>("CourseListBox")->setFocus();
    QStringList problems;
    const std::vector<QWidget*> chain = gui::WalkFocusChain(window_, problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    const QStringList names = gui::NamesOf(chain);
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.front(), "CourseListBox");
    ASSERT_GT(names.size(), 4);
    // Straight below the list: the course buttons, then the editor's first line.
    EXPECT_EQ(names.mid(1, 4),
              QStringList({"BevelButton0", "BevelButton1", "BevelButton2", "BevelButton3"}));
    // The total dose is locked; the other two are met after the title line, in their lines.
    EXPECT_FALSE(names.contains("CourseTD"));
    const auto at = [&](const char* name) { return names.indexOf(QLatin1String(name)); };
    EXPECT_LT(at("CourseTitle"), at("CourseTxDaysPerWkMenu"));
    EXPECT_LT(at("CourseTxDaysPerWkMenu"), at("CourseNumF"));
    EXPECT_LT(at("CourseNumF"), at("CourseRxF"));
    EXPECT_LT(at("CourseRxF"), at("ResetBtn"));
}

// The whole order of a constructed window, read off the layout line by line: the patient group,
// the staff group, the biology panel, the course panel, then the bottom row of buttons.
TEST_F(PlanKeyboardTest, TheFocusChainIsTheReadingOrderOfTheLayout) {
    ShowActive();
    // An external beam course with the fractions locked: the total dose takes input.
    Course().type = CourseType::EBRT;
    Course().EBRTLockedField = 1;
    VelquinWndwProbe::ShowLocks(*window_);
    gui::Settle();
    window_->Control<QPushButton>("PatientInfoBtn")->setFocus();
    QStringList problems;
    const QStringList names = gui::NamesOf(gui::WalkFocusChain(window_, problems));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    const int td = names.indexOf("CourseTD");
    ASSERT_GE(td, 0);
    EXPECT_LT(names.indexOf("CourseTxDaysPerWkMenu"), td);
    // The locks are one set, met at the checked one, on the fractions' line after BID.
    EXPECT_FALSE(names.contains("CourseTDLock"));
    EXPECT_LT(td, names.indexOf("CourseBIDCheckBox"));
    EXPECT_LT(names.indexOf("CourseBIDCheckBox"), names.indexOf("CourseNumFLock"));
}

// Presses Tab (Shift+Tab when backward) from the control with the focus until control has it;
// false when it never comes.
bool TabTo(QWidget* window, QWidget* control, bool backward = false) {
    for (int press = 0; press < 120 && QApplication::focusWidget() != control; ++press) {
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        gui::KeyClick(focus, Qt::Key_Tab, backward ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return QApplication::focusWidget() == control;
}

// The window buttons and the popup arrows beside the name, site, title and staff fields.
const char* const kWindowButtons[] = {"ToleranceBtn",      "MakeupBtn",  "ESCBtn",
                                      "GraphBtn",          "PreviewBtn", "CalendarBtn",
                                      "PatientDatabaseBtn"};
const char* const kPopupArrows[] = {"PatientPopupArrow", "PatientSitePopup",
                                    "DoctorPopupArrow",  "ResidentPopupArrow",
                                    "UserPopupArrow",    "CourseTitlePopupArrow"};

// Every button of the window and every popup arrow is a Tab stop in its place of the reading
// order: 57 stops where there were 44 while the seven window buttons and the six arrows took
// none. Shift+Tab walks the same stops back.
TEST_F(PlanKeyboardTest, EveryButtonAndPopupArrowIsATabStopInReadingOrder) {
    ShowActive();
    window_->Control<QLineEdit>("PatientName")->setFocus();
    QStringList problems;
    const QStringList names = gui::NamesOf(gui::WalkFocusChain(window_, problems));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(names.size(), 57) << names.join(QLatin1Char(' ')).toStdString();
    for (const char* name : kWindowButtons) {
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    }
    for (const char* name : kPopupArrows) {
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    }
    const auto at = [&](const char* name) { return names.indexOf(QLatin1String(name)); };
    // Each arrow right after its field; the course panel's buttons line above the course list;
    // the bottom row left to right.
    EXPECT_EQ(at("PatientPopupArrow"), at("PatientName") + 1);
    EXPECT_EQ(at("DoctorPopupArrow"), at("DoctorName") + 1);
    EXPECT_EQ(at("CourseTitlePopupArrow"), at("CourseTitle") + 1);
    EXPECT_EQ(names.mid(at("ToleranceBtn"), 5),
              QStringList({"ToleranceBtn", "MakeupBtn", "ESCBtn", "GraphBtn", "CourseListBox"}));
    EXPECT_EQ(names.mid(at("PrintBtn"), 7),
              QStringList({"PrintBtn", "HelpBtn", "PreviewBtn", "CalendarBtn", "PatientDatabaseBtn",
                           "SaveBtn", "ResetBtn"}));
    // The focus is drawn on a picture button and on an arrow.
    ASSERT_TRUE(TabTo(window_, window_->Control<QToolButton>("MakeupBtn")));
    window_->grab().save(ShotPath("plan-focus-makeup.png"));
    ASSERT_TRUE(TabTo(window_, Find<QWidget>("DoctorPopupArrow")));
    window_->grab().save(ShotPath("plan-focus-arrow.png"));
    // Each names itself to a screen reader.
    for (const char* name : kPopupArrows) {
        QAccessibleInterface* arrow = QAccessible::queryAccessibleInterface(Find<QWidget>(name));
        ASSERT_NE(arrow, nullptr) << name;
        EXPECT_EQ(arrow->role(), QAccessible::ButtonMenu) << name;
        EXPECT_TRUE(arrow->text(QAccessible::Name).startsWith("Choose a")) << name;
    }
}

// A reader hears one focus at a time: Tab into the course list gives its current cell the
// focus, an arrow moves it, and once Tab leaves the list no cell of it claims the focus beside
// the control that has it. Each cell is the table's child at its place, with the list's text.
TEST_F(PlanKeyboardTest, TheCourseListsCellsHaveTheFocusOnlyWhileTheListHasIt) {
    ShowActive();
    auto* list = window_->Control<PlanListBox>("CourseListBox");
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->tableInterface(), nullptr);
    QStringList told;
    controls::SetScreenReaderListener([&](QAccessibleEvent& event) {
        if (event.type() == QAccessible::Focus && event.accessibleInterface()) {
            told << event.accessibleInterface()->text(QAccessible::Name);
        }
    });
    const auto focusedCells = [&] {
        QStringList focused;
        for (int i = 0; i < table->childCount(); ++i) {
            QAccessibleInterface* cell = table->child(i);
            if (cell && cell->state().focused) {
                focused << cell->text(QAccessible::Name);
            }
        }
        return focused;
    };
    ASSERT_TRUE(TabTo(window_, window_->Control<QToolButton>("GraphBtn")));
    ASSERT_TRUE(TabTo(window_, list));
    gui::Settle();
    EXPECT_EQ(focusedCells(), QStringList({"1"}));
    EXPECT_EQ(told.value(told.size() - 1), QStringLiteral("1"));
    gui::KeyClick(list, Qt::Key_Down);
    gui::Settle();
    EXPECT_EQ(focusedCells(), QStringList({"2"}));
    EXPECT_EQ(told.value(told.size() - 1), QStringLiteral("2"));
    gui::KeyClick(list, Qt::Key_Tab);
    gui::Settle();
    ASSERT_NE(QApplication::focusWidget(), list);
    EXPECT_EQ(focusedCells(), QStringList())
        << "beside " << QApplication::focusWidget()->objectName().toStdString();
    controls::SetScreenReaderListener({});

    QAccessibleTableInterface* cells = table->tableInterface();
    ASSERT_EQ(cells->rowCount(), 8);
    ASSERT_EQ(cells->columnCount(), 14);
    EXPECT_EQ(cells->columnDescription(0), QStringLiteral("#"));
    for (int row = 0; row < cells->rowCount(); ++row) {
        for (int column = 0; column < cells->columnCount(); ++column) {
            QAccessibleInterface* cell = cells->cellAt(row, column);
            ASSERT_NE(cell, nullptr) << row << "," << column;
            EXPECT_EQ(table->child(table->indexOfChild(cell)), cell) << row << "," << column;
            EXPECT_EQ(cell->tableCellInterface()->rowIndex(), row);
            EXPECT_EQ(cell->tableCellInterface()->columnIndex(), column);
            if (column != list->checkColumn) {
                EXPECT_EQ(cell->text(QAccessible::Name), list->item(row, column)->text())
                    << row << "," << column;
            } else {
                EXPECT_EQ(cell->state().checked,
                          list->item(row, column)->checkState() == Qt::Checked);
            }
        }
    }
}

// A popup arrow reached by Tab opens its list on Space, Enter, F4 and Alt+Down, as a click does;
// the name chosen from the list of staff goes into the field.
TEST_F(PlanKeyboardTest, APopupArrowOpensItsListFromTheKeyboard) {
    PersonClass doctor;
    doctor.Init();
    doctor.name = "Dr. L. Ames";
    gDoctors.persons = {doctor};
    gDoctors.numPersons = 1;
    ShowActive();
    auto* arrow = Find<PopupArrow>("DoctorPopupArrow");
    ASSERT_NE(arrow, nullptr);
    QStringList shown;
    arrow->runMenu = [&](QMenu& menu, const QPoint&) -> QAction* {
        shown << QString::number(menu.actions().size());
        for (QAction* item : menu.actions()) {
            if (!item->isSeparator() && item->isEnabled()) {
                return item;
            }
        }
        return nullptr;
    };
    window_->Control<QLineEdit>("DoctorName")->setFocus();
    ASSERT_TRUE(TabTo(window_, arrow));
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Space, {}},
                {Qt::Key_Return, {}},
                {Qt::Key_F4, {}},
                {Qt::Key_Down, Qt::AltModifier}};
    for (const auto& k : keys) {
        SCOPED_TRACE(k.key);
        const qsizetype before = shown.size();
        window_->Control<QLineEdit>("DoctorName")->clear();
        gui::KeyClick(arrow, k.key, k.modifiers);
        gui::Settle();
        EXPECT_EQ(shown.size(), before + 1) << "the list opened once";
        EXPECT_EQ(window_->Control<QLineEdit>("DoctorName")->text(), "Dr. L. Ames");
        EXPECT_FALSE(window_->InputArmed());
    }
    // Down alone, and a letter, are not the arrow's.
    const qsizetype before = shown.size();
    gui::KeyClick(arrow, Qt::Key_Down);
    gui::KeyClick(arrow, Qt::Key_D);
    EXPECT_EQ(shown.size(), before);
}

// Each window button, reached by Tab, opens its window on Space and on Enter; the makeup and
// tolerance dialogs open modal over the plan window and Escape ends them.
TEST_F(PlanKeyboardTest, EachWindowButtonOpensItsWindowOnSpaceAndOnEnter) {
    WindowRegistry::Reset();
    InstallAppComponents();
    // A page set up already, so that the preview asks for none.
    gPrinterSetup = PrinterSetup::MakeDefault();
    window_ = static_cast<VelquinWndw*>(WindowRegistry::Get(AppWindow::Plan));
    ASSERT_NE(window_, nullptr);
    ShowActive();
    const struct {
        const char* button;
        AppWindow window;
        bool modal;
    } cases[] = {
        {"ToleranceBtn", AppWindow::Tolerance, true},
        {"MakeupBtn", AppWindow::Makeup, true},
        {"ESCBtn", AppWindow::ESC, false},
        {"GraphBtn", AppWindow::Plot, false},
        {"PreviewBtn", AppWindow::Preview, false},
        {"CalendarBtn", AppWindow::Calendar, false},
        {"PatientDatabaseBtn", AppWindow::PatientDatabase, false},
    };
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.button) + (key == Qt::Key_Space ? " Space" : " Enter"));
            auto* button = window_->Control<QToolButton>(c.button);
            ASSERT_TRUE(TabTo(window_, button));
            if (c.modal) {
                bool overPlan = false;
                gui::ModalOptions options;
                options.find = [&] { return WindowRegistry::Existing(c.window); };
                EXPECT_TRUE(gui::AnswerModal([&] { gui::KeyClick(button, key); },
                                             [&](QWidget& dialog) {
                                                 overPlan = dialog.isVisible() &&
                                                            dialog.parentWidget() == window_ &&
                                                            dialog.isModal();
                                                 QWidget* focus = dialog.focusWidget()
                                                                      ? dialog.focusWidget()
                                                                      : &dialog;
                                                 gui::KeyClick(focus, Qt::Key_Escape);
                                             },
                                             options));
                EXPECT_TRUE(overPlan);
                gui::Settle();
                QWidget* dialog = WindowRegistry::Existing(c.window);
                EXPECT_TRUE(!dialog || !dialog->isVisible()) << "Escape ended it";
            } else {
                gui::KeyClick(button, key);
                gui::Settle();
                QWidget* shown = WindowRegistry::Existing(c.window);
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE(shown->isVisible());
                shown->hide();
            }
            ShowActive();
        }
    }
    EXPECT_FALSE(window_->InputArmed());
    SetShellServices({});
}

// The checked button of a radio set is its Tab stop: after the switch to Course 2, whose total
// dose is locked, Tab lands on "Lock total dose", not on the dose per fraction's lock that had
// the focus in Course 1.
TEST_F(PlanKeyboardTest, TabLandsOnTheCheckedLockAfterTheSwitchToAnotherCourse) {
    ShowActive();
    gPlan.courses[0].type = CourseType::EBRT;
    gPlan.courses[0].EBRTLockedField = LockedField::DosePerFraction;
    gPlan.courses[1].type = CourseType::EBRT;
    gPlan.courses[1].include = true;
    gPlan.courses[1].EBRTLockedField = LockedField::TotalDose;
    window_->SetActiveCourse(0);
    gui::Settle();
    const auto firstLockAfterTheTitle = [&]() -> QString {
        window_->Control<QLineEdit>("CourseTitle")->setFocus();
        for (int press = 0; press < 20; ++press) {
            gui::KeyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (auto* lock = qobject_cast<QRadioButton*>(QApplication::focusWidget())) {
                EXPECT_TRUE(lock->isChecked()) << lock->objectName().toStdString();
                return lock->objectName();
            }
        }
        return QStringLiteral("(no lock)");
    };
    EXPECT_EQ(firstLockAfterTheTitle(), "CourseRxFLock");
    // Course 2 by the keyboard: Shift+Tab back to its button, Space.
    ASSERT_TRUE(TabTo(window_, window_->Control<QPushButton>("BevelButton1"), true));
    gui::KeyClick(QApplication::focusWidget(), Qt::Key_Space);
    gui::Settle();
    ASSERT_EQ(gPlan.courseIndex, 1);
    ASSERT_TRUE(window_->Control<QRadioButton>("CourseTDLock")->isChecked());
    EXPECT_EQ(firstLockAfterTheTitle(), "CourseTDLock");
    // And back in Course 1, its own lock again.
    ASSERT_TRUE(TabTo(window_, window_->Control<QPushButton>("BevelButton0"), true));
    gui::KeyClick(QApplication::focusWidget(), Qt::Key_Return);
    gui::Settle();
    ASSERT_EQ(gPlan.courseIndex, 0);
    EXPECT_EQ(firstLockAfterTheTitle(), "CourseRxFLock");
}

// A click on the locked total dose moves no value and leaves no field taking the keys: "10"
// typed next lands nowhere, and the hint line says why.
TEST_F(PlanKeyboardTest, AClickOnALockedFieldTellsWhyAndTypedKeysGoNowhere) {
    ShowActive();
    ASSERT_FALSE(window_->Control<QLineEdit>("CourseTD")->isEnabled())
        << "the total dose is locked by default";
    const QString td = window_->Control<QLineEdit>("CourseTD")->text();
    const QString nf = window_->Control<QLineEdit>("CourseNumF")->text();
    const QString rxf = window_->Control<QLineEdit>("CourseRxF")->text();
    const double totalDose = Course().totalDose;
    const int fractions = Course().numFractions;

    // The focus is in the dose per fraction, reached by Tab.
    for (int press = 0;
         press < 80 && window_->focusWidget() != window_->Control<QLineEdit>("CourseRxF");
         ++press) {
        gui::KeyClick(window_->focusWidget() ? window_->focusWidget() : window_, Qt::Key_Tab);
    }
    ASSERT_EQ(window_->focusWidget(), window_->Control<QLineEdit>("CourseRxF"));
    gui::Click(window_->Control<QLineEdit>("CourseTD"));
    QWidget* focus = window_->focusWidget();
    gui::Type(focus ? focus : window_, QStringLiteral("10"));
    gui::Settle();

    EXPECT_NE(window_->focusWidget(), window_->Control<QLineEdit>("CourseRxF"));
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTD")->text(), td);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), nf);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseRxF")->text(), rxf);
    EXPECT_EQ(Course().totalDose, totalDose);
    EXPECT_EQ(Course().numFractions, fractions);
    const QString hint = window_->Control<QTextEdit>("InclText")->toPlainText();
    EXPECT_TRUE(hint.startsWith("Total dose is locked")) << hint.toStdString();
    EXPECT_TRUE(hint.contains("# Fractions or Rx fraction")) << hint.toStdString();
    window_->grab().save(ShotPath("plan-locked-hint.png"));

    // A field that is not locked takes the click and the keys as before.
    gui::TypeInto(window_->Control<QLineEdit>("CourseNumF"), QStringLiteral("20"));
    gui::Settle();
    EXPECT_EQ(Course().numFractions, 20);
}

// A locked field is drawn with the desktop's disabled look, not in the course's colour that the
// fields taking input show.
TEST_F(PlanKeyboardTest, ALockedFieldIsDrawnDisabled) {
    ShowActive();
    const QLineEdit* locked = window_->Control<QLineEdit>("CourseTD");
    const QLineEdit* open = window_->Control<QLineEdit>("CourseRxF");
    ASSERT_FALSE(locked->isEnabled());
    ASSERT_TRUE(open->isEnabled());
    const QColor courseColor = open->palette().color(QPalette::Base);
    EXPECT_NE(locked->palette().color(QPalette::Base), courseColor);
    EXPECT_EQ(locked->palette().color(QPalette::Base),
              QApplication::palette().color(QPalette::Disabled, QPalette::Base));
    EXPECT_EQ(locked->palette().color(QPalette::Text),
              QApplication::palette().color(QPalette::Disabled, QPalette::Text));
}

// Every input control the accessibility tree offers has a name, and the course fields each
// have their own.
TEST_F(PlanKeyboardTest, EveryInputControlHasItsOwnNameForScreenReaders) {
    ShowActive();
    const QSet<QAccessible::Role> inputs = {QAccessible::EditableText, QAccessible::ComboBox,
                                            QAccessible::CheckBox,     QAccessible::RadioButton,
                                            QAccessible::Button,       QAccessible::SpinBox,
                                            QAccessible::List,         QAccessible::Table};
    QStringList unnamed;
    for (QWidget* control : window_->findChildren<QWidget*>()) {
        QAccessibleInterface* item = QAccessible::queryAccessibleInterface(control);
        if (!item || !inputs.contains(item->role()) || control->objectName().isEmpty()) {
            continue;
        }
        if (item->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << control->objectName();
        }
    }
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char(' ')).toStdString();

    QStringList names;
    const std::vector<QWidget*> fields = {window_->Control<QLineEdit>("CourseTitle"),
                                          window_->Control<QLineEdit>("CourseTD"),
                                          window_->Control<QLineEdit>("CourseNumF"),
                                          window_->Control<QLineEdit>("CourseRxF"),
                                          window_->Control<QLineEdit>("CourseDoseRate"),
                                          window_->Control<QLineEdit>("CourseTime"),
                                          window_->Control<QLineEdit>("CourseRBE"),
                                          window_->Control<QLineEdit>("CourseDoseRxPct"),
                                          window_->Control<QLineEdit>("CourseDoseTxPct"),
                                          window_->Control<QRadioButton>("CourseTDLock"),
                                          window_->Control<QRadioButton>("CourseNumFLock"),
                                          window_->Control<QRadioButton>("CourseRxFLock"),
                                          window_->Control<QRadioButton>("CourseTimeLock"),
                                          window_->Control<QRadioButton>("CourseDRLock")};
    for (QWidget* field : fields) {
        names << QAccessible::queryAccessibleInterface(field)->text(QAccessible::Name);
    }
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size())
        << names.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(names[1], "Total dose (cGy):");
    EXPECT_FALSE(names.contains("Integrated Multicourse Regimen (IMR)"));
}

// Under a dark palette the formula line and the symbols are drawn in the palette's light text
// colour (a disabled symbol, DT under LQ, in the dimmer colour of disabled text), whether the
// dark palette is the whole application's or the plan window's own.
TEST_F(PlanKeyboardTest, FormulaAndSymbolsAreReadableUnderADarkPalette) {
    const QPalette light = QApplication::palette();
    for (const bool windowOnly : {false, true}) {
        SCOPED_TRACE(windowOnly ? "the window's palette" : "the application's palette");
        if (!windowOnly) {
            QApplication::setPalette(DarkPalette());
        }
        WindowRegistry::Reset();
        VelquinWndw::InstallFactory();
        window_ = VelquinWndw::Instance();
        if (windowOnly) {
            window_->setPalette(DarkPalette());
        }
        ShowActive();
        const struct {
            const char* name;
            double contrast;
        } canvases[] = {
            {"StdFormula", 4.5},
            {"AlphaBetaCanvas", 4.5},
            {"GARatioCanvas", 3.0}, // disabled under LQ
            {"DTCanvas", 3.0},      // disabled under LQ
        };
        for (const auto& c : canvases) {
            SCOPED_TRACE(c.name);
            auto* canvas = Find<PlanCanvas>(c.name);
            ASSERT_NE(canvas, nullptr);
            const QImage shot = canvas->grab().toImage();
            EXPECT_LT(gui::Luminance(shot.pixelColor(0, 0)), 0.1)
                << "the canvas shows the dark window";
            EXPECT_GE(InkContrast(shot), c.contrast);
        }
        window_->grab().save(ShotPath(windowOnly ? "plan-dark-window.png" : "plan-dark.png"));
        WindowRegistry::Reset();
        QApplication::setPalette(light);
    }
}
