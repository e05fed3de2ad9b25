// The control and menu-item accessors: each finds its object by name in what the window built.
#include "plan/VelquinWndw.h"

#include "menus/MenuItem.h"
#include "menus/VelquinMenuBar.h"
#include "plan/PlanCanvas.h"
#include "plan/PlanListBox.h"
#include "plan/PopupArrow.h"
#include "plan/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>

// The name is the key into byName_, and T is the type the caller expects to find under it. The
// compiler does not check the string, so a renamed control must be changed both where it is
// registered and in the accessor that asks for it. Each call does a fresh lookup and keeps no
// pointer. The template body sits in this source file, so code elsewhere should use the named
// accessors rather than instantiate it for a new type.
template <class T> T* VelquinWndw::Control(const char* name) const {
    // value() gives null for a name that byName_ does not hold, and qobject_cast passes null
    // through. The cast also gives null when the object exists but is not a T, so a missing
    // control and a wrongly typed one look the same to the caller. T must be a complete class with
    // Q_OBJECT, which is why the widget headers are included above.
    return qobject_cast<T*>(byName_.value(QLatin1String(name)));
}

// Asks the single menu bar object instead of byName_, and passes nothing about the window. Two
// windows that ask for one name put the same question to the same bar, so treat a change to the
// returned item as shared between them.
MenuItem* VelquinWndw::BarItem(const char* name) const {
    return VelquinMenuBar::Instance().Item(QLatin1String(name));
}

// Keys match as whole strings, with case. "GroupBox10" and "GroupBox1" are unrelated entries, and
// since both are fetched as a QGroupBox, the cast would not catch one being typed for the other.
QGroupBox* VelquinWndw::GroupBox10() const {
    return Control<QGroupBox>("GroupBox10");
}

QLabel* VelquinWndw::StaticText26() const {
    return Control<QLabel>("StaticText26");
}

// PopupArrow is a class of this program, so it must keep its Q_OBJECT macro or the cast to it no
// longer compiles. The same holds for UpDownArrows, PlanCanvas and PlanListBox below.
PopupArrow* VelquinWndw::PatientPopupArrow() const {
    return Control<PopupArrow>("PatientPopupArrow");
}

QLabel* VelquinWndw::StaticText42() const {
    return Control<QLabel>("StaticText42");
}

QPushButton* VelquinWndw::PatientInfoBtn() const {
    return Control<QPushButton>("PatientInfoBtn");
}

PopupArrow* VelquinWndw::PatientSitePopup() const {
    return Control<PopupArrow>("PatientSitePopup");
}

QLabel* VelquinWndw::StaticText1() const {
    return Control<QLabel>("StaticText1");
}

// Qt makes radio buttons with the same parent exclusive by default, so checking this one can clear
// another without any call to that one. Read the state from the buttons rather than assume it from
// the last one set.
QRadioButton* VelquinWndw::PatientMaleBtn() const {
    return Control<QRadioButton>("PatientMaleBtn");
}

QLabel* VelquinWndw::StaticText2() const {
    return Control<QLabel>("StaticText2");
}

QRadioButton* VelquinWndw::PatientFemaleBtn() const {
    return Control<QRadioButton>("PatientFemaleBtn");
}

QLabel* VelquinWndw::StaticText43() const {
    return Control<QLabel>("StaticText43");
}

QLabel* VelquinWndw::StaticText63() const {
    return Control<QLabel>("StaticText63");
}

// Until the name is registered in byName_ this returns null, so code that runs while the window is
// being built must not dereference it too early.
QLineEdit* VelquinWndw::PatientName() const {
    return Control<QLineEdit>("PatientName");
}

QLineEdit* VelquinWndw::PatientID() const {
    return Control<QLineEdit>("PatientID");
}

QLineEdit* VelquinWndw::PatientSite() const {
    return Control<QLineEdit>("PatientSite");
}

QLineEdit* VelquinWndw::PatientMisc() const {
    return Control<QLineEdit>("PatientMisc");
}

QLineEdit* VelquinWndw::PatientRevision() const {
    return Control<QLineEdit>("PatientRevision");
}

QGroupBox* VelquinWndw::GroupBox1() const {
    return Control<QGroupBox>("GroupBox1");
}

QLabel* VelquinWndw::StaticText41() const {
    return Control<QLabel>("StaticText41");
}

QLabel* VelquinWndw::StaticText27() const {
    return Control<QLabel>("StaticText27");
}

PopupArrow* VelquinWndw::DoctorPopupArrow() const {
    return Control<PopupArrow>("DoctorPopupArrow");
}

// The key cannot be worked out from the text fields: there are DoctorName, ResidentName and
// PlannerName, but the arrows are keyed Doctor, User and Resident.
PopupArrow* VelquinWndw::UserPopupArrow() const {
    return Control<PopupArrow>("UserPopupArrow");
}

QLabel* VelquinWndw::StaticText28() const {
    return Control<QLabel>("StaticText28");
}

PopupArrow* VelquinWndw::ResidentPopupArrow() const {
    return Control<PopupArrow>("ResidentPopupArrow");
}

QLineEdit* VelquinWndw::DoctorName() const {
    return Control<QLineEdit>("DoctorName");
}

QLineEdit* VelquinWndw::ResidentName() const {
    return Control<QLineEdit>("ResidentName");
}

QLineEdit* VelquinWndw::PlannerName() const {
    return Control<QLineEdit>("PlannerName");
}

QGroupBox* VelquinWndw::GroupBox6() const {
    return Control<QGroupBox>("GroupBox6");
}

// WireBiologyPanel uses the same string to attach ProlifCheckBox_Action and proliferationDirty, so
// a rename has to reach that call as well. The other controls wired there depend on their names in
// the same way.
QCheckBox* VelquinWndw::ProlifCheckBox() const {
    return Control<QCheckBox>("ProlifCheckBox");
}

// A QComboBox reports index -1 when nothing is selected, for instance after it is cleared, so
// check the index before using it to look something up.
QComboBox* VelquinWndw::ABMenu() const {
    return Control<QComboBox>("ABMenu");
}

QLabel* VelquinWndw::ABMenuTitle() const {
    return Control<QLabel>("ABMenuTitle");
}

QComboBox* VelquinWndw::BioModelMenu() const {
    return Control<QComboBox>("BioModelMenu");
}

QLabel* VelquinWndw::StaticText22() const {
    return Control<QLabel>("StaticText22");
}

QRadioButton* VelquinWndw::AcuteBtn() const {
    return Control<QRadioButton>("AcuteBtn");
}

QRadioButton* VelquinWndw::LateBtn() const {
    return Control<QRadioButton>("LateBtn");
}

// A QCheckBox despite the Btn ending it shares with AcuteBtn and LateBtn, which are radio buttons.
// Asking for it as a QRadioButton would give null, because neither class derives from the other.
QCheckBox* VelquinWndw::GenericBtn() const {
    return Control<QCheckBox>("GenericBtn");
}

QLabel* VelquinWndw::StaticText23() const {
    return Control<QLabel>("StaticText23");
}

// Wired with nullptr where the other buttons of the biology panel pass a flag, so a press has no
// dirty flag of its own to mark.
QPushButton* VelquinWndw::StdBiologyBtn() const {
    return Control<QPushButton>("StdBiologyBtn");
}

// QLabel and QTextEdit also derive from QFrame, so this cast checks less than the others: a label
// registered under this name would still be returned.
QFrame* VelquinWndw::Separator1() const {
    return Control<QFrame>("Separator1");
}

PlanCanvas* VelquinWndw::BEDCanvas() const {
    return Control<PlanCanvas>("BEDCanvas");
}

PlanCanvas* VelquinWndw::StdFormula() const {
    return Control<PlanCanvas>("StdFormula");
}

PlanCanvas* VelquinWndw::AlphaBetaCanvas() const {
    return Control<PlanCanvas>("AlphaBetaCanvas");
}

QLabel* VelquinWndw::AlphaBetaLabel() const {
    return Control<QLabel>("AlphaBetaLabel");
}

// The flag wired to this field is abRatioDirty, not one named after the control. QLineEdit emits
// textChanged when setText alters the text, but textEdited only for user edits, so check which
// signal the wiring uses before filling the field from code.
QLineEdit* VelquinWndw::AlphaBetaField() const {
    return Control<QLineEdit>("AlphaBetaField");
}

QLineEdit* VelquinWndw::DTField() const {
    return Control<QLineEdit>("DTField");
}

QCheckBox* VelquinWndw::Use2ABCheckBox() const {
    return Control<QCheckBox>("Use2ABCheckBox");
}

PlanCanvas* VelquinWndw::Use2ABCanvas() const {
    return Control<PlanCanvas>("Use2ABCanvas");
}

PlanCanvas* VelquinWndw::DTCanvas() const {
    return Control<PlanCanvas>("DTCanvas");
}

// The arrows are wired to separate Up and Down handlers and are given no dirty flag, unlike
// AlphaBetaField.
UpDownArrows* VelquinWndw::AlphaBetaArrows() const {
    return Control<UpDownArrows>("AlphaBetaArrows");
}

UpDownArrows* VelquinWndw::DTArrows() const {
    return Control<UpDownArrows>("DTArrows");
}

// Its flag is lqModelDirty, while BioModelMenu has bioModelDirty. The two menus are tracked apart,
// so marking one does not mark the other.
QComboBox* VelquinWndw::LQModeMenu() const {
    return Control<QComboBox>("LQModeMenu");
}

QCheckBox* VelquinWndw::UseTangentCheckBox() const {
    return Control<QCheckBox>("UseTangentCheckBox");
}

QLineEdit* VelquinWndw::GARatioField() const {
    return Control<QLineEdit>("GARatioField");
}

UpDownArrows* VelquinWndw::GARatioArrows() const {
    return Control<UpDownArrows>("GARatioArrows");
}

PlanCanvas* VelquinWndw::GARatioCanvas() const {
    return Control<PlanCanvas>("GARatioCanvas");
}

QFrame* VelquinWndw::Separator2() const {
    return Control<QFrame>("Separator2");
}

QGroupBox* VelquinWndw::IMRGroupBox() const {
    return Control<QGroupBox>("IMRGroupBox");
}

QLabel* VelquinWndw::AbsDoseInNumDays() const {
    return Control<QLabel>("AbsDoseInNumDays");
}

QLabel* VelquinWndw::StaticText12() const {
    return Control<QLabel>("StaticText12");
}

QLabel* VelquinWndw::CourseNumFLabel() const {
    return Control<QLabel>("CourseNumFLabel");
}

QLabel* VelquinWndw::CourseRxFLabel() const {
    return Control<QLabel>("CourseRxFLabel");
}

QLabel* VelquinWndw::CourseTimeLabel() const {
    return Control<QLabel>("CourseTimeLabel");
}

QLabel* VelquinWndw::CourseDRLabel() const {
    return Control<QLabel>("CourseDRLabel");
}

QCheckBox* VelquinWndw::CourseBIDCheckBox() const {
    return Control<QCheckBox>("CourseBIDCheckBox");
}

// First of five lock radio buttons: TD, NumF, RxF, Time and DR. Under Qt's default exclusivity,
// checking one clears its siblings, so code that restores a lock needs to check just the wanted
// one.
QRadioButton* VelquinWndw::CourseTDLock() const {
    return Control<QRadioButton>("CourseTDLock");
}

QRadioButton* VelquinWndw::CourseNumFLock() const {
    return Control<QRadioButton>("CourseNumFLock");
}

QRadioButton* VelquinWndw::CourseRxFLock() const {
    return Control<QRadioButton>("CourseRxFLock");
}

QRadioButton* VelquinWndw::CourseTimeLock() const {
    return Control<QRadioButton>("CourseTimeLock");
}

QRadioButton* VelquinWndw::CourseDRLock() const {
    return Control<QRadioButton>("CourseDRLock");
}

QComboBox* VelquinWndw::CourseTypeMenu() const {
    return Control<QComboBox>("CourseTypeMenu");
}

QComboBox* VelquinWndw::CourseIsotopeMenu() const {
    return Control<QComboBox>("CourseIsotopeMenu");
}

QLabel* VelquinWndw::CourseRBELabel() const {
    return Control<QLabel>("CourseRBELabel");
}

QLabel* VelquinWndw::StaticText60() const {
    return Control<QLabel>("StaticText60");
}

QLabel* VelquinWndw::CourseRadionuclideLabel() const {
    return Control<QLabel>("CourseRadionuclideLabel");
}

// The numbering starts at 0 and runs to 7, with BevelButton4 to BevelButton7 further down. A loop
// over them must cover 0 to 7; one over 1 to 8 would miss the first and get null for the last
// unless that name is registered.
QPushButton* VelquinWndw::BevelButton0() const {
    return Control<QPushButton>("BevelButton0");
}

QPushButton* VelquinWndw::BevelButton1() const {
    return Control<QPushButton>("BevelButton1");
}

QPushButton* VelquinWndw::BevelButton2() const {
    return Control<QPushButton>("BevelButton2");
}

QPushButton* VelquinWndw::BevelButton3() const {
    return Control<QPushButton>("BevelButton3");
}

QLabel* VelquinWndw::StaticText62() const {
    return Control<QLabel>("StaticText62");
}

// setChecked emits toggled when the state changes but never clicked, so whether setting the box
// from code runs its handler depends on the signal that was connected.
QCheckBox* VelquinWndw::CourseIncludeCheckBox() const {
    return Control<QCheckBox>("CourseIncludeCheckBox");
}

QLabel* VelquinWndw::CourseThalfLabel() const {
    return Control<QLabel>("CourseThalfLabel");
}

PopupArrow* VelquinWndw::CourseTitlePopupArrow() const {
    return Control<PopupArrow>("CourseTitlePopupArrow");
}

QComboBox* VelquinWndw::CourseTxDaysPerWkMenu() const {
    return Control<QComboBox>("CourseTxDaysPerWkMenu");
}

QLabel* VelquinWndw::CourseTxDaysLabel() const {
    return Control<QLabel>("CourseTxDaysLabel");
}

PlanListBox* VelquinWndw::CourseListBox() const {
    return Control<PlanListBox>("CourseListBox");
}

// A QToolButton, not a QPushButton like PatientInfoBtn. Both derive from QAbstractButton but not
// from each other, so the type here must match the widget that was built.
QToolButton* VelquinWndw::ESCBtn() const {
    return Control<QToolButton>("ESCBtn");
}

QPushButton* VelquinWndw::BevelButton4() const {
    return Control<QPushButton>("BevelButton4");
}

QPushButton* VelquinWndw::BevelButton5() const {
    return Control<QPushButton>("BevelButton5");
}

QPushButton* VelquinWndw::BevelButton6() const {
    return Control<QPushButton>("BevelButton6");
}

QPushButton* VelquinWndw::BevelButton7() const {
    return Control<QPushButton>("BevelButton7");
}

QLabel* VelquinWndw::AbsDoseLabel() const {
    return Control<QLabel>("AbsDoseLabel");
}

QCheckBox* VelquinWndw::CourseSimCheckBox() const {
    return Control<QCheckBox>("CourseSimCheckBox");
}

PlanListBox* VelquinWndw::TotalsListBox() const {
    return Control<PlanListBox>("TotalsListBox");
}

QGroupBox* VelquinWndw::GroupBox11() const {
    return Control<QGroupBox>("GroupBox11");
}

// The text is held by a QTextEdit, so it is read with toPlainText() and may span several lines,
// unlike the QLineEdit fields around it.
QTextEdit* VelquinWndw::InclText() const {
    return Control<QTextEdit>("InclText");
}

QCheckBox* VelquinWndw::CoursePlanCheckBox() const {
    return Control<QCheckBox>("CoursePlanCheckBox");
}

// The label's key lacks the "Dose" found in CourseDoseRxPct and CourseDoseRxPctArrows, so the
// three names cannot be formed by adding a suffix to one stem.
QLabel* VelquinWndw::CourseRxPctLabel() const {
    return Control<QLabel>("CourseRxPctLabel");
}

QLineEdit* VelquinWndw::CourseTitle() const {
    return Control<QLineEdit>("CourseTitle");
}

QLineEdit* VelquinWndw::CourseTD() const {
    return Control<QLineEdit>("CourseTD");
}

QLineEdit* VelquinWndw::CourseNumF() const {
    return Control<QLineEdit>("CourseNumF");
}

QLineEdit* VelquinWndw::CourseRxF() const {
    return Control<QLineEdit>("CourseRxF");
}

QLineEdit* VelquinWndw::CourseDoseRxPct() const {
    return Control<QLineEdit>("CourseDoseRxPct");
}

// The field is keyed "CourseDoseRate", but its lock, label and arrows use the short form
// "CourseDR".
QLineEdit* VelquinWndw::CourseDoseRate() const {
    return Control<QLineEdit>("CourseDoseRate");
}

QLineEdit* VelquinWndw::CourseTime() const {
    return Control<QLineEdit>("CourseTime");
}

QLineEdit* VelquinWndw::CourseRBE() const {
    return Control<QLineEdit>("CourseRBE");
}

QToolButton* VelquinWndw::GraphBtn() const {
    return Control<QToolButton>("GraphBtn");
}

// A QLabel, so the user cannot type into it as into CourseTitle; its text changes when code sets
// it.
QLabel* VelquinWndw::CourseSequence() const {
    return Control<QLabel>("CourseSequence");
}

QToolButton* VelquinWndw::ToleranceBtn() const {
    return Control<QToolButton>("ToleranceBtn");
}

UpDownArrows* VelquinWndw::CourseTDArrows() const {
    return Control<UpDownArrows>("CourseTDArrows");
}

UpDownArrows* VelquinWndw::CourseNumFArrows() const {
    return Control<UpDownArrows>("CourseNumFArrows");
}

UpDownArrows* VelquinWndw::CourseRxFArrows() const {
    return Control<UpDownArrows>("CourseRxFArrows");
}

UpDownArrows* VelquinWndw::CourseTimeArrows() const {
    return Control<UpDownArrows>("CourseTimeArrows");
}

UpDownArrows* VelquinWndw::CourseDRArrows() const {
    return Control<UpDownArrows>("CourseDRArrows");
}

UpDownArrows* VelquinWndw::CourseRBEArrows() const {
    return Control<UpDownArrows>("CourseRBEArrows");
}

UpDownArrows* VelquinWndw::CourseDoseRxPctArrows() const {
    return Control<UpDownArrows>("CourseDoseRxPctArrows");
}

UpDownArrows* VelquinWndw::CourseDoseTxPctArrows() const {
    return Control<UpDownArrows>("CourseDoseTxPctArrows");
}

QLineEdit* VelquinWndw::CourseDoseTxPct() const {
    return Control<QLineEdit>("CourseDoseTxPct");
}

QLabel* VelquinWndw::CourseTxPctLabel() const {
    return Control<QLabel>("CourseTxPctLabel");
}

// Differs from CourseTxPctLabel by the last digit alone. Both are QLabels, so mixing them up
// compiles, passes the cast and writes to the wrong label.
QLabel* VelquinWndw::CourseTxPctLabel1() const {
    return Control<QLabel>("CourseTxPctLabel1");
}

QLabel* VelquinWndw::CourseRxF2Label() const {
    return Control<QLabel>("CourseRxF2Label");
}

QToolButton* VelquinWndw::MakeupBtn() const {
    return Control<QToolButton>("MakeupBtn");
}

QPushButton* VelquinWndw::ResetBtn() const {
    return Control<QPushButton>("ResetBtn");
}

QPushButton* VelquinWndw::HelpBtn() const {
    return Control<QPushButton>("HelpBtn");
}

// This button lives in byName_ while FilePrint comes from the menu bar. They are separate objects,
// so disabling one here leaves the other as it was.
QPushButton* VelquinWndw::PrintBtn() const {
    return Control<QPushButton>("PrintBtn");
}

QToolButton* VelquinWndw::CalendarBtn() const {
    return Control<QToolButton>("CalendarBtn");
}

QToolButton* VelquinWndw::PreviewBtn() const {
    return Control<QToolButton>("PreviewBtn");
}

QPushButton* VelquinWndw::SaveBtn() const {
    return Control<QPushButton>("SaveBtn");
}

QToolButton* VelquinWndw::PatientDatabaseBtn() const {
    return Control<QToolButton>("PatientDatabaseBtn");
}

// From here on the accessors go through BarItem. Whole menus and their entries come back as the
// same MenuItem type, so the compiler cannot tell a menu from an entry passed in its place.
MenuItem* VelquinWndw::HelpMenu() const {
    return BarItem("HelpMenu");
}

MenuItem* VelquinWndw::HelpUpdates() const {
    return BarItem("HelpUpdates");
}

// The number in these separator names is part of the key, not a position: 6 and 5 lie among the
// Help entries, 4 among the Edit ones and the rest among the File ones.
MenuItem* VelquinWndw::UntitledSeparator6() const {
    return BarItem("UntitledSeparator6");
}

MenuItem* VelquinWndw::HelpInternet() const {
    return BarItem("HelpInternet");
}

MenuItem* VelquinWndw::HelpLocal() const {
    return BarItem("HelpLocal");
}

MenuItem* VelquinWndw::UntitledSeparator5() const {
    return BarItem("UntitledSeparator5");
}

MenuItem* VelquinWndw::HelpReadMe() const {
    return BarItem("HelpReadMe");
}

MenuItem* VelquinWndw::WindowMenu() const {
    return BarItem("WindowMenu");
}

MenuItem* VelquinWndw::WindowBEDGraphs() const {
    return BarItem("WindowBEDGraphs");
}

MenuItem* VelquinWndw::WindowDocumentPreview() const {
    return BarItem("WindowDocumentPreview");
}

MenuItem* VelquinWndw::WindowPatientDatabase() const {
    return BarItem("WindowPatientDatabase");
}

MenuItem* VelquinWndw::WindowCourseCalendar() const {
    return BarItem("WindowCourseCalendar");
}

MenuItem* VelquinWndw::WindowESCCalculator() const {
    return BarItem("WindowESCCalculator");
}

MenuItem* VelquinWndw::WindowVelquin() const {
    return BarItem("WindowVelquin");
}

MenuItem* VelquinWndw::EditMenu() const {
    return BarItem("EditMenu");
}

// Not the same item as EditClear. Cut, Copy, Paste and Clear each have a second key ending in
// "Course", so enabling one of a pair leaves the other alone.
MenuItem* VelquinWndw::EditClearCourse() const {
    return BarItem("EditClearCourse");
}

MenuItem* VelquinWndw::EditPasteCourse() const {
    return BarItem("EditPasteCourse");
}

MenuItem* VelquinWndw::EditCopyCourse() const {
    return BarItem("EditCopyCourse");
}

MenuItem* VelquinWndw::EditCutCourse() const {
    return BarItem("EditCutCourse");
}

MenuItem* VelquinWndw::UntitledSeparator4() const {
    return BarItem("UntitledSeparator4");
}

MenuItem* VelquinWndw::EditSelectAll() const {
    return BarItem("EditSelectAll");
}

MenuItem* VelquinWndw::UntitledMenu0() const {
    return BarItem("UntitledMenu0");
}

MenuItem* VelquinWndw::EditClear() const {
    return BarItem("EditClear");
}

MenuItem* VelquinWndw::EditPaste() const {
    return BarItem("EditPaste");
}

MenuItem* VelquinWndw::EditCopy() const {
    return BarItem("EditCopy");
}

MenuItem* VelquinWndw::EditCut() const {
    return BarItem("EditCut");
}

MenuItem* VelquinWndw::UntitledMenu1() const {
    return BarItem("UntitledMenu1");
}

MenuItem* VelquinWndw::EditUndo() const {
    return BarItem("EditUndo");
}

MenuItem* VelquinWndw::FileMenu() const {
    return BarItem("FileMenu");
}

MenuItem* VelquinWndw::FileQuit() const {
    return BarItem("FileQuit");
}

MenuItem* VelquinWndw::FilePreferences() const {
    return BarItem("FilePreferences");
}

MenuItem* VelquinWndw::FileAboutDravik() const {
    return BarItem("FileAboutDravik");
}

MenuItem* VelquinWndw::FileAbout() const {
    return BarItem("FileAbout");
}

MenuItem* VelquinWndw::UntitledSeparator3() const {
    return BarItem("UntitledSeparator3");
}

MenuItem* VelquinWndw::FilePrint() const {
    return BarItem("FilePrint");
}

MenuItem* VelquinWndw::FilePageSetup() const {
    return BarItem("FilePageSetup");
}

// The one separator key with no digit. It is a different entry from UntitledSeparator0, so a loop
// that appends 0 to 6 would pass it by.
MenuItem* VelquinWndw::UntitledSeparator() const {
    return BarItem("UntitledSeparator");
}

MenuItem* VelquinWndw::FileExport() const {
    return BarItem("FileExport");
}

MenuItem* VelquinWndw::UntitledSeparator0() const {
    return BarItem("UntitledSeparator0");
}

MenuItem* VelquinWndw::FileSaveAs() const {
    return BarItem("FileSaveAs");
}

// The item is fetched from the bar on each call, so its state should be set again when the window
// it reflects changes, rather than taken as belonging to this window.
MenuItem* VelquinWndw::FileSave() const {
    return BarItem("FileSave");
}

MenuItem* VelquinWndw::UntitledSeparator1() const {
    return BarItem("UntitledSeparator1");
}

MenuItem* VelquinWndw::FileOpen() const {
    return BarItem("FileOpen");
}

MenuItem* VelquinWndw::UntitledSeparator2() const {
    return BarItem("UntitledSeparator2");
}

MenuItem* VelquinWndw::FileNew() const {
    return BarItem("FileNew");
}
