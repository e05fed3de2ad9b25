// The course panel's view of the active course: the writers that show one value each, the
// setters of the active course and of a course's modality, radionuclide and simulation mark,
// the refresh of the course buttons and menus, and the rule that shows and enables the dose
// fields by modality and lock.
#include "base/Palette.h"
#include "plan/VelquinWndw.h"
#include "state/DefaultColors.h"

#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/TissuePairs.h"
#include "hub/RefreshOperations.h"
#include "kit/CourseEditing.h"
#include "kit/ModelValues.h"
#include "kit/TextColors.h"
#include "kit/UpDownArrows.h"
#include "plan/StagedControls.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <cmath>

namespace {

// The colours are those of an enabled control: a disabled one, a locked field among them, keeps
// the desktop's disabled look, so that it is seen not to take input.
void SetEnabledColor(QPalette& colors, QPalette::ColorRole role, const QColor& color) {
    // Inactive is set along with Active because Qt draws with it while another window has the
    // focus; with Active alone the colour would change at every switch of window.
    colors.setColor(QPalette::Active, role, color);
    colors.setColor(QPalette::Inactive, role, color);
}

// A palette is written only when it changes the control's: a new one, even the same, restyles
// the control and its children and repaints them.
void WritePalette(QWidget* control, const QPalette& colors) {
    // Equal colours alone do not prove that the write is needless: palette() also returns what the
    // control inherits. WA_SetPalette tells that the control has a palette of its own, and the
    // resolve mask which roles are set on it rather than inherited.
    const QPalette& now = control->palette();
    if (control->testAttribute(Qt::WA_SetPalette) && colors == now &&
        colors.resolveMask() == now.resolveMask()) {
        return;
    }
    control->setPalette(colors);
}

// Starts from the control's present palette, so a background set earlier survives. Line and text
// edits draw their text with Text, labels with WindowText, so both are set and one helper serves
// either kind.
void SetTextColor(QWidget* control, const QColor& color) {
    QPalette colors = control->palette();
    SetEnabledColor(colors, QPalette::Text, color);
    SetEnabledColor(colors, QPalette::WindowText, color);
    WritePalette(control, colors);
}

// Base is the fill behind the text of an entry field; the text colours already in the palette are
// kept.
void SetBackgroundColor(QWidget* control, const QColor& color) {
    QPalette colors = control->palette();
    SetEnabledColor(colors, QPalette::Base, color);
    WritePalette(control, colors);
}

// Only stages the two states. A later rule may still stage another state for the same control, as
// SetLockedState does for the field that is locked.
void SetEnabledAndVisible(StagedControls& staged, QWidget* control, bool on) {
    staged.SetEnabled(control, on);
    staged.SetVisible(control, on);
}

// A locked field is read-only as well as disabled, so no input reaches its text while the lock
// rule would throw it away.
void SetLockedState(StagedControls& staged, QRadioButton* lock, QLineEdit* field, QWidget* arrows,
                    bool locked) {
    // The lock button is checked at once, while the three states below wait for Apply. The callers
    // compare one lock value with each field in turn, so at most one field of a set is passed as
    // locked.
    lock->setChecked(locked);
    staged.SetEnabled(field, !locked);
    staged.SetReadOnly(field, locked);
    staged.SetEnabled(arrows, !locked);
}

// A program write of a field's text: the field's text-change handler sees no user edit.
void WriteText(QLineEdit* field, const QString& text) {
    // Setting a line edit's text moves the cursor to the end and drops the selection and the undo
    // history, even when the text is the same, so equal text is left alone.
    if (field->text() != text) {
        field->setText(text);
    }
}

} // namespace

// --- Writers ------------------------------------------------------------------------------------

void VelquinWndw::UpdateTD() {
    // A changed text runs CourseTD_TextChange, which drops a held refusal when it takes no edit.
    // CourseTD_EditingFinished therefore takes the refusal out before it calls this.
    WriteText(Get<QLineEdit>("CourseTD"), Fmt(gPlan.ActiveCourse().totalDose, "#####.0"));
}

// The count comes from GetNumFractions, as in RefusedTotalMessage, so the field and the message
// name the same number.
void VelquinWndw::UpdateNF() {
    WriteText(Get<QLineEdit>("CourseNumF"), QString::number(GetNumFractions(gPlan.ActiveCourse())));
}

// Picks the warning colour from the prescribed dose per fraction and the acute tissue's DT. It is
// a function of its own because both UpdateDpF and UpdateCourseBtns colour the field and must
// agree.
QColor VelquinWndw::DpFTextColor() const {
    const RegimenClass& course = gPlan.ActiveCourse();
    switch (course.type) {
    case CourseType::EBRT:
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT: {
        // A DT of 0 or less names no transition dose, so there is nothing to warn of.
        const double dt = gTissue.Side(gAcute).DTInEffect();
        // DT is in Gy and RxFrac in cGy, hence the factor of 100. With a DT of 6, a fraction of
        // 600 cGy already warns and one of 599 does not. A DT that is not finite never warns.
        if (std::isfinite(dt) && dt > 0 && course.RxFrac >= 100 * dt) {
            return QColor(0xC0, 0x40, 0x40);
        }
        return ToQColor(palette::kNearBlack);
    }
    case CourseType::LDR:
    case CourseType::Perm:
        break;
    }
    // Reached by the two implant types, and by a type code that no case names.
    return ToQColor(palette::kNearBlack);
}

// The colour is written apart from the text because it also depends on the tissue's DT: it may
// have to change while the text stays the same. The label follows because it too shows a dose per
// fraction.
void VelquinWndw::UpdateDpF() {
    SetTextColor(Get<QLineEdit>("CourseRxF"), DpFTextColor());
    WriteText(Get<QLineEdit>("CourseRxF"), Fmt(gPlan.ActiveCourse().RxFrac, "####.0"));
    UpdateDpF2();
}

// The label shows what GetTxDpF returns, while the field shows RxFrac. This part can run alone and
// leaves the field's text and colour untouched.
void VelquinWndw::UpdateDpF2() {
    Get<QLabel>("CourseRxF2Label")
        ->setText(QStringLiteral("Dose/frac = ") + Fmt(GetTxDpF(gPlan.ActiveCourse()), "####.0") +
                  QStringLiteral(" cGy"));
}

void VelquinWndw::UpdateTime() {
    WriteText(Get<QLineEdit>("CourseTime"), Fmt(gPlan.ActiveCourse().time, "###.00"));
}

void VelquinWndw::UpdateDoseRate() {
    WriteText(Get<QLineEdit>("CourseDoseRate"), Fmt(gPlan.ActiveCourse().doseRate, "###.00"));
}

// ShowCourseFields has no branch for the RBE, so code that changes it has to call this itself, as
// SetCourseType does.
void VelquinWndw::UpdateRBE() {
    WriteText(Get<QLineEdit>("CourseRBE"), Fmt(gPlan.ActiveCourse().RBE, "##.00"));
}

// CourseTitle_TextChange stores the name before it refreshes anything, so a refresh during typing
// finds equal text here and leaves the cursor where it is.
void VelquinWndw::UpdateCourseTitle() {
    WriteText(Get<QLineEdit>("CourseTitle"), QString::fromStdString(gPlan.ActiveCourse().name));
}

// The handler of this field beeps at refused text but does not rewrite it, so such text stands
// until this writer puts the course's value back. The same holds for the treated isodose below.
void VelquinWndw::UpdateDoseRxPct() {
    WriteText(Get<QLineEdit>("CourseDoseRxPct"), Fmt(gPlan.ActiveCourse().doseRxPct, "###.0"));
}

void VelquinWndw::UpdateDoseTxPct() {
    WriteText(Get<QLineEdit>("CourseDoseTxPct"), Fmt(gPlan.ActiveCourse().doseTxPct, "###.0"));
}

// The half-life is looked up at each call from the isotope code and the user's radionuclide in the
// preferences, so the label has to be rewritten when either changes.
void VelquinWndw::UpdateThalf() {
    Get<QLabel>("CourseThalfLabel")
        ->setText(HalfLifeText(
            GetIsotopeHalfLife(IsotopeCodeOf(gPlan.ActiveCourse()), UserRadionuclideOf(gPrefs))));
}

// The three total-dose writers store the total that follows from the course's other values
// before they show it, so the field, the results and the report show the dose behind the BED.
void VelquinWndw::UpdateCourseEBRTTotalDose() {
    // The three bodies are alike: UpdateTotalDose gets the whole course, and nothing here checks
    // that its modality fits the method's name.
    UpdateTotalDose(gPlan.ActiveCourse(), UserRadionuclideOf(gPrefs));
    UpdateTD();
}

void VelquinWndw::UpdateCourseLDRTotalDose() {
    UpdateTotalDose(gPlan.ActiveCourse(), UserRadionuclideOf(gPrefs));
    UpdateTD();
}

void VelquinWndw::UpdateCoursePermTotalDose() {
    UpdateTotalDose(gPlan.ActiveCourse(), UserRadionuclideOf(gPrefs));
    UpdateTD();
}

// --- Setters ------------------------------------------------------------------------------------

void VelquinWndw::SetActiveCourse(int course) {
    // An index outside the plan's slots is ignored, and the active course and its pending edits
    // stay as they are.
    if (course < 0 || course >= Plan::kCourseSlots) {
        return;
    }
    // Must come before the switch. The refresh rewrites the fields, and a flag still set from the
    // old course would let that write pass for a user's edit and be stored in the new one.
    ClearCourseEditFlags();
    // The slot changes before the refresh because the writers all read gPlan.ActiveCourse().
    gPlan.SetActiveSlot(course);
    UpdateAllTreatment();
    HandleTRChanged();
}

// An included simulation is left out of scheduling and of the totals, so changing the mark changes
// the plan's results and not just a check box.
void VelquinWndw::SetSimulation(RegimenClass& course, bool simulation) {
    course.simulation = simulation;
    UpdateBtns();
    HandleTRChanged();
}

// UpdateRBE shows the active course, so the field follows this change only if that is the course
// passed in. Unlike SetSimulation, this does not call HandleTRChanged; the caller has to see to
// the recalculation.
void VelquinWndw::SetCourseType(RegimenClass& course, CourseType type) {
    ApplyCourseType(course, type, UserRadionuclideOf(gPrefs));
    UpdateRBE();
}

// The menu row is the index into kIsotopeCodes. A row outside the table, such as the -1 of a combo
// box with nothing selected, changes nothing. The caller refreshes the display and the results.
void VelquinWndw::SetCourseIsotope(RegimenClass& course, int menuRow) {
    if (menuRow < 0 || menuRow >= static_cast<int>(kIsotopeCodes.size())) {
        return;
    }
    ApplyIsotope(course, kIsotopeCodes[static_cast<std::size_t>(menuRow)],
                 UserRadionuclideOf(gPrefs));
}

// Turns a code back into its menu row by searching rows 0 to 9; the first match wins. A code found
// in row 3 gives 3, and a code in none of the ten gives row 10.
int VelquinWndw::GetIsotopeMenuIndex(int isotopeCode) {
    constexpr int kOtherRow = 10;
    for (int row = 0; row < kOtherRow; ++row) {
        if (kIsotopeCodes[static_cast<std::size_t>(row)] == isotopeCode) {
            return row;
        }
    }
    return kOtherRow;
}

// --- Course buttons and controls ----------------------------------------------------------------

void VelquinWndw::UpdateCourseBtns() {
    const RegimenClass& course = gPlan.ActiveCourse();
    const int slot = gPlan.ActiveSlot();
    // The order matters: entry k is the button of slot k. If kCourseSlots grew beyond eight, the
    // added entries would be null until their buttons were listed here.
    const std::array<QPushButton*, Plan::kCourseSlots> buttons = {
        Get<QPushButton>("BevelButton0"), Get<QPushButton>("BevelButton1"),
        Get<QPushButton>("BevelButton2"), Get<QPushButton>("BevelButton3"),
        Get<QPushButton>("BevelButton4"), Get<QPushButton>("BevelButton5"),
        Get<QPushButton>("BevelButton6"), Get<QPushButton>("BevelButton7")};
    // Every button is visited, not just the active one, because the button of the slot just left
    // has to be restyled too.
    for (int k = 0; k < Plan::kCourseSlots; ++k) {
        SetSelectedButtonBold(buttons[static_cast<std::size_t>(k)], k);
    }

    // Slots count from 0 and the user's courses from 1, so slot 0 reads "Course 1".
    const QString label = QStringLiteral("Course ") + QString::number(slot + 1);
    QString inclusion;
    // The simulation case is tested first, or an included simulation would be described as part of
    // the total BED. A simulation that is not included falls through to the last text.
    if (course.include && course.simulation) {
        inclusion = label + QStringLiteral(" is included as a simulation and will NOT be included "
                                           "in scheduling, calculation of total dose or total "
                                           "BED.");
    } else if (course.include) {
        inclusion = QStringLiteral("BEDn from ") + label +
                    QStringLiteral(" will be summed with BEDn from other included courses in the "
                                   "calculation of total BED.");
    } else {
        inclusion = label + QStringLiteral(" is currently NOT included in scheduling or the "
                                           "calculation of total BED. To include this course "
                                           "click the 'include' checkbox.");
    }
    // ExplainLockedField writes its hint into this same box, so the hint lasts until the next
    // refresh puts the inclusion text back.
    if (Get<QTextEdit>("InclText")->toPlainText() != inclusion) {
        Get<QTextEdit>("InclText")->setPlainText(inclusion);
    }

    const QColor background = ToQColor(kCourseColors[static_cast<std::size_t>(slot)]);
    // CourseNumF is left out on purpose: UpdateLockBtns, called at the end, gives it its colours,
    // which may be those of a warning.
    const std::array<QWidget*, 8> fields = {
        Get<QLineEdit>("CourseTD"),        Get<QLineEdit>("CourseRxF"),
        Get<QLineEdit>("CourseDoseRate"),  Get<QLineEdit>("CourseTime"),
        Get<QLineEdit>("CourseRBE"),       Get<QLineEdit>("CourseTitle"),
        Get<QLineEdit>("CourseDoseRxPct"), Get<QLineEdit>("CourseDoseTxPct")};
    for (QWidget* field : fields) {
        // The dose-per-fraction warning must outlive the refresh that follows every edit.
        SetTextColor(field, field == Get<QLineEdit>("CourseRxF") ? DpFTextColor()
                                                                 : ToQColor(palette::kNearBlack));
    }
    for (QWidget* field : fields) {
        SetBackgroundColor(field, background);
    }
    SetBackgroundColor(Get<QTextEdit>("InclText"), background);

    // A code outside the table (from a document) shows the first row.
    Get<QComboBox>("CourseTypeMenu")
        ->setCurrentIndex(IsKnownCourseType(course.type) ? MenuRowOfCourseType(course.type) : 0);
    // The range is checked before the code is narrowed to int. Otherwise 4294967299 could wrap to
    // 3 and select the row of another radionuclide; 0 is looked up in its place.
    const bool codeFits = course.isotope >= INT32_MIN && course.isotope <= INT32_MAX;
    Get<QComboBox>("CourseIsotopeMenu")
        ->setCurrentIndex(GetIsotopeMenuIndex(codeFits ? static_cast<int>(course.isotope) : 0));
    // CourseBIDCheckBox_Action returns at once while its flag is clear, so this write is not taken
    // as a user's edit. CoursePlanCheckBox_Action is guarded in the same way.
    Get<QCheckBox>("CourseBIDCheckBox")->setChecked(course.BID);

    Get<QLabel>("CourseSequence")
        ->setText(QString::fromStdString(GetSequenceName(course.sequence)));
    ShowModelTextColor(Get<QLabel>("CourseSequence"), ToQColor(GetSequenceColor(course.sequence)));

    Get<QCheckBox>("CourseSimCheckBox")->setChecked(course.simulation);
    Get<QCheckBox>("CourseIncludeCheckBox")->setChecked(course.include);
    Get<QCheckBox>("CoursePlanCheckBox")->setChecked(course.planComplete);
    // A week outside 1 to 7 (from a document) selects no row rather than a wrong one.
    const bool weekFits = course.TxDaysPerWk >= 1 && course.TxDaysPerWk <= 7;
    // Rows count from 0, so 5 treatment days per week select row 4.
    Get<QComboBox>("CourseTxDaysPerWkMenu")
        ->setCurrentIndex(weekFits ? course.TxDaysPerWk - 1 : -1);

    UpdateThalf();
    UpdateCourseTitle();
    UpdateLockBtns();
}

// --- Availability of the dose fields ------------------------------------------------------------

void VelquinWndw::EnableCourseTD(StagedControls& staged, bool enable) {
    // The field itself is never hidden. With enable false it still shows the total but takes no
    // input, and only its arrows and lock button disappear.
    staged.SetReadOnly(Get<QLineEdit>("CourseTD"), !enable);
    staged.SetEnabled(Get<QLineEdit>("CourseTD"), enable);
    SetEnabledAndVisible(staged, Get<UpDownArrows>("CourseTDArrows"), enable);
    SetEnabledAndVisible(staged, Get<QRadioButton>("CourseTDLock"), enable);
}

// The field and its lock button are governed separately: show covers the label, field and arrows,
// enable only the lock. A modality can thus have a number of fractions to edit without a lock for
// it.
void VelquinWndw::EnableCourseNumF(StagedControls& staged, bool show, bool enable, bool enableBID) {
    staged.SetVisible(Get<QLabel>("CourseNumFLabel"), show);
    SetEnabledAndVisible(staged, Get<QLineEdit>("CourseNumF"), show);
    SetEnabledAndVisible(staged, Get<UpDownArrows>("CourseNumFArrows"), show);
    SetEnabledAndVisible(staged, Get<QRadioButton>("CourseNumFLock"), enable);
    SetEnabledAndVisible(staged, Get<QCheckBox>("CourseBIDCheckBox"), enableBID);
}

// One flag is enough here because the dose per fraction belongs to both lock sets, so its lock
// button goes wherever the field goes.
void VelquinWndw::EnableCourseRxF(StagedControls& staged, bool enable) {
    staged.SetVisible(Get<QLabel>("CourseRxFLabel"), enable);
    SetEnabledAndVisible(staged, Get<QLineEdit>("CourseRxF"), enable);
    SetEnabledAndVisible(staged, Get<UpDownArrows>("CourseRxFArrows"), enable);
    SetEnabledAndVisible(staged, Get<QRadioButton>("CourseRxFLock"), enable);
}

// As with the fractions, the lock button has its own flag: a modality with a dose rate but without
// the implant locks shows the field alone.
void VelquinWndw::EnableCourseDoseRate(StagedControls& staged, bool show, bool enable) {
    staged.SetVisible(Get<QLabel>("CourseDRLabel"), show);
    SetEnabledAndVisible(staged, Get<QLineEdit>("CourseDoseRate"), show);
    SetEnabledAndVisible(staged, Get<UpDownArrows>("CourseDRArrows"), show);
    SetEnabledAndVisible(staged, Get<QRadioButton>("CourseDRLock"), enable);
}

// The lock button follows the field, not the implant lock set.
void VelquinWndw::EnableCourseTime(StagedControls& staged, bool enable) {
    staged.SetVisible(Get<QLabel>("CourseTimeLabel"), enable);
    SetEnabledAndVisible(staged, Get<QLineEdit>("CourseTime"), enable);
    SetEnabledAndVisible(staged, Get<UpDownArrows>("CourseTimeArrows"), enable);
    SetEnabledAndVisible(staged, Get<QRadioButton>("CourseTimeLock"), enable);
}

// Works in two layers: the modality decides which controls exist and are enabled, then the
// course's lock takes input away from one field. The order matters, since the modality step would
// enable the locked field again.
void VelquinWndw::UpdateLockBtns() {
    const RegimenClass& course = gPlan.ActiveCourse();
    const CourseType type = course.type;
    // FindModality's result is dereferenced below, so an unknown type has to leave first; the
    // controls then keep their last state.
    if (!IsKnownCourseType(type)) {
        return;
    }
    const Modality& modality = *FindModality(type);
    // At most one of the two is true. With neither, no lock step runs and the fields stay as the
    // modality step left them.
    const bool fractionated = modality.locks == LockSet::Fractionated;
    const bool implantLocks = modality.locks == LockSet::Implant;
    const auto shows = [&modality](unsigned field) { return (modality.fields & field) != 0; };
    // Every rule below decides its controls' states, and they are written once all have: the
    // field the lock holds is enabled by its modality and disabled by the lock, and written
    // once it keeps its state, and its pixels, through every keystroke in the course.
    StagedControls staged;
    // Only the lock step below makes a field read-only; the total dose is set by its Enable.
    for (QLineEdit* field : {Get<QLineEdit>("CourseNumF"), Get<QLineEdit>("CourseRxF"),
                             Get<QLineEdit>("CourseDoseRate"), Get<QLineEdit>("CourseTime")}) {
        // The lock step reaches only the fields of the course's own lock set. Without this reset,
        // a time locked in an implant would stay read-only after a change to a fractionated
        // course.
        staged.SetReadOnly(field, false);
    }
    // These are written directly and not staged, since no later rule here decides their visibility
    // again.
    for (QWidget* control : {static_cast<QWidget*>(Get<QLabel>("CourseRadionuclideLabel")),
                             static_cast<QWidget*>(Get<QComboBox>("CourseIsotopeMenu")),
                             static_cast<QWidget*>(Get<QLabel>("CourseThalfLabel"))}) {
        control->setVisible(shows(ModalityFields::Radionuclide));
    }

    EnableCourseTD(staged, fractionated);
    EnableCourseNumF(staged, shows(ModalityFields::Fractions), fractionated, fractionated);
    EnableCourseRxF(staged, shows(ModalityFields::DosePerFraction));
    EnableCourseDoseRate(staged, shows(ModalityFields::DoseRate), implantLocks);
    EnableCourseTime(staged, shows(ModalityFields::Time));

    Get<QLabel>("CourseTxDaysLabel")->setVisible(shows(ModalityFields::TreatmentWeek));
    Get<QComboBox>("CourseTxDaysPerWkMenu")->setVisible(shows(ModalityFields::TreatmentWeek));

    const QColor courseColor =
        ToQColor(kCourseColors[static_cast<std::size_t>(gPlan.ActiveSlot())]);
    // Five fractions keep the course's colour; a sixth turns the field white on light red. The
    // else branch is needed to take the warning back.
    if (IsStereotacticType(type) && course.numFractions > 5) {
        SetTextColor(Get<QLineEdit>("CourseNumF"), ToQColor(palette::kWhite));
        SetBackgroundColor(Get<QLineEdit>("CourseNumF"), ToQColor(palette::kLightRed));
    } else {
        SetTextColor(Get<QLineEdit>("CourseNumF"),
                     ToQColor(type == CourseType::EBRT ? palette::kNearBlack : palette::kBlack));
        SetBackgroundColor(Get<QLineEdit>("CourseNumF"), courseColor);
    }

    if (fractionated) {
        const int lock = course.EBRTLockedField;
        // The range test relies on the order of the LockedField values: TotalDose first,
        // DosePerFraction last, Fractions between. A value outside it locks nothing here. With
        // Fractions locked, the total and the dose per fraction stay open to typing.
        if (lock >= LockedField::TotalDose && lock <= LockedField::DosePerFraction) {
            SetLockedState(staged, Get<QRadioButton>("CourseTDLock"), Get<QLineEdit>("CourseTD"),
                           Get<UpDownArrows>("CourseTDArrows"), lock == LockedField::TotalDose);
            SetLockedState(staged, Get<QRadioButton>("CourseNumFLock"),
                           Get<QLineEdit>("CourseNumF"), Get<UpDownArrows>("CourseNumFArrows"),
                           lock == LockedField::Fractions);
            SetLockedState(staged, Get<QRadioButton>("CourseRxFLock"), Get<QLineEdit>("CourseRxF"),
                           Get<UpDownArrows>("CourseRxFArrows"),
                           lock == LockedField::DosePerFraction);
        }
    } else if (implantLocks) {
        // Implants keep their lock in a separate member. DosePerFraction ends the fractionated
        // range and begins this one, so both branches drive the same CourseRxF controls.
        const int lock = course.LDRLockedField;
        if (lock >= LockedField::DosePerFraction && lock <= LockedField::Time) {
            SetLockedState(staged, Get<QRadioButton>("CourseRxFLock"), Get<QLineEdit>("CourseRxF"),
                           Get<UpDownArrows>("CourseRxFArrows"),
                           lock == LockedField::DosePerFraction);
            SetLockedState(staged, Get<QRadioButton>("CourseDRLock"),
                           Get<QLineEdit>("CourseDoseRate"), Get<UpDownArrows>("CourseDRArrows"),
                           lock == LockedField::DoseRate);
            SetLockedState(staged, Get<QRadioButton>("CourseTimeLock"),
                           Get<QLineEdit>("CourseTime"), Get<UpDownArrows>("CourseTimeArrows"),
                           lock == LockedField::Time);
        }
    }
    // Nothing staged above takes effect before this call. ExplainLockedField relies on the
    // outcome: it explains a field that is disabled while its lock is checked and not hidden.
    staged.Apply();
}
