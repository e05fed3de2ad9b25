// The course panel's view of the active course: the writers that show one value each, the
// setters of the active course and of a course's modality, radionuclide and simulation mark,
// the refresh of the course buttons and menus, and the rule that shows and enables the dose
// fields by modality and lock.
#include "plan/VelquinWndw.h"

#include "app/ModelValues.h"
#include "app/RefreshOperations.h"
#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/RegimenClass.h"
#include "engine/TissuePairs.h"
#include "plan/CourseEditing.h"
#include "plan/StagedControls.h"
#include "plan/UpDownArrows.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"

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
    colors.setColor(QPalette::Active, role, color);
    colors.setColor(QPalette::Inactive, role, color);
}

void SetTextColor(QWidget* control, const QColor& color) {
    QPalette colors = control->palette();
    SetEnabledColor(colors, QPalette::Text, color);
    SetEnabledColor(colors, QPalette::WindowText, color);
    control->setPalette(colors);
}

void SetBackgroundColor(QWidget* control, const QColor& color) {
    QPalette colors = control->palette();
    SetEnabledColor(colors, QPalette::Base, color);
    control->setPalette(colors);
}

void SetEnabledAndVisible(StagedControls& staged, QWidget* control, bool on) {
    staged.SetEnabled(control, on);
    staged.SetVisible(control, on);
}

// A locked field is read-only as well as disabled, so no input reaches its text while the lock
// rule would throw it away.
void SetLockedState(StagedControls& staged, QRadioButton* lock, QLineEdit* field, QWidget* arrows,
                    bool locked) {
    lock->setChecked(locked);
    staged.SetEnabled(field, !locked);
    staged.SetReadOnly(field, locked);
    staged.SetEnabled(arrows, !locked);
}

// A program write of a field's text: the field's text-change handler sees no user edit.
void WriteText(QLineEdit* field, const QString& text) {
    if (field->text() != text) {
        field->setText(text);
    }
}

} // namespace

RegimenClass& ActiveCourse() {
    return gCourses[static_cast<std::size_t>(ActiveCourseSlot())];
}

int ActiveCourseSlot() {
    return gCourseIndex >= 0 && gCourseIndex < kPlanCourseSlots ? gCourseIndex : 0;
}

// --- Writers ------------------------------------------------------------------------------------

void VelquinWndw::UpdateTD() {
    WriteText(CourseTD(), Fmt(ActiveCourse().totalDose, "#####.0"));
}

void VelquinWndw::UpdateNF() {
    WriteText(CourseNumF(), QString::number(GetNumFractions(ActiveCourse())));
}

QColor VelquinWndw::DpFTextColor() const {
    const RegimenClass& course = ActiveCourse();
    switch (course.type) {
    case CourseType::EBRT:
    case CourseType::SRS:
    case CourseType::HDR:
    case CourseType::SBRT: {
        // A DT of 0 or less names no transition dose, so there is nothing to warn of.
        const double dt = GetDT(gAcute);
        if (std::isfinite(dt) && dt > 0 && course.RxFrac >= 100 * dt) {
            return QColor(0xC0, 0x40, 0x40);
        }
        return ToQColor(gNearBlack);
    }
    default:
        return ToQColor(gNearBlack);
    }
}

void VelquinWndw::UpdateDpF() {
    SetTextColor(CourseRxF(), DpFTextColor());
    WriteText(CourseRxF(), Fmt(ActiveCourse().RxFrac, "####.0"));
    UpdateDpF2();
}

void VelquinWndw::UpdateDpF2() {
    CourseRxF2Label()->setText(QStringLiteral("Dose/frac = ") +
                               Fmt(GetTxDpF(ActiveCourse()), "####.0") + QStringLiteral(" cGy"));
}

void VelquinWndw::UpdateTime() {
    WriteText(CourseTime(), Fmt(ActiveCourse().time, "###.00"));
}

void VelquinWndw::UpdateDoseRate() {
    WriteText(CourseDoseRate(), Fmt(ActiveCourse().doseRate, "###.00"));
}

void VelquinWndw::UpdateRBE() {
    WriteText(CourseRBE(), Fmt(ActiveCourse().RBE, "##.00"));
}

void VelquinWndw::UpdateCourseTitle() {
    WriteText(CourseTitle(), QString::fromStdString(ActiveCourse().name));
}

void VelquinWndw::UpdateDoseRxPct() {
    WriteText(CourseDoseRxPct(), Fmt(ActiveCourse().doseRxPct, "###.0"));
}

void VelquinWndw::UpdateDoseTxPct() {
    WriteText(CourseDoseTxPct(), Fmt(ActiveCourse().doseTxPct, "###.0"));
}

QString HalfLifeText(double hours) {
    const double days = hours / 24;
    if (!std::isfinite(days)) {
        return {};
    }
    if (days < 365.25) {
        return Fmt(days, "###.0") + QStringLiteral(" days");
    }
    const double years = days / 365.25;
    if (years < 10) {
        return Fmt(years, "###.000") + QStringLiteral(" years");
    }
    return Fmt(years, "####") + QStringLiteral(" years");
}

void VelquinWndw::UpdateThalf() {
    CourseThalfLabel()->setText(HalfLifeText(GetIsotopeHalfLife(IsotopeCodeOf(ActiveCourse()))));
}

// The three total-dose writers store the total that follows from the course's other values
// before they show it, so the field, the results and the report show the dose behind the BED.
void VelquinWndw::UpdateCourseEBRTTotalDose() {
    UpdateTotalDose(ActiveCourse());
    UpdateTD();
}

void VelquinWndw::UpdateCourseLDRTotalDose() {
    UpdateTotalDose(ActiveCourse());
    UpdateTD();
}

void VelquinWndw::UpdateCoursePermTotalDose() {
    UpdateTotalDose(ActiveCourse());
    UpdateTD();
}

// --- Setters ------------------------------------------------------------------------------------

void VelquinWndw::SetActiveCourse(int course) {
    if (course < 0 || course >= kPlanCourseSlots) {
        return;
    }
    ClearCourseEditFlags();
    gCourseIndex = course;
    UpdateAllTreatment();
    HandleTRChanged();
}

void VelquinWndw::SetSimulation(RegimenClass& course, bool simulation) {
    course.simulation = simulation;
    UpdateBtns();
    HandleTRChanged();
}

void VelquinWndw::SetCourseType(RegimenClass& course, int typeCode) {
    ApplyCourseType(course, typeCode);
    UpdateRBE();
}

void VelquinWndw::SetCourseIsotope(RegimenClass& course, int menuRow) {
    if (menuRow < 0 || menuRow >= static_cast<int>(gIsotopeCodes.size())) {
        return;
    }
    ApplyIsotope(course, gIsotopeCodes[static_cast<std::size_t>(menuRow)]);
}

int VelquinWndw::GetIsotopeMenuIndex(int isotopeCode) {
    constexpr int kOtherRow = 10;
    for (int row = 0; row < kOtherRow; ++row) {
        if (gIsotopeCodes[static_cast<std::size_t>(row)] == isotopeCode) {
            return row;
        }
    }
    return kOtherRow;
}

// --- Course buttons and controls ----------------------------------------------------------------

void VelquinWndw::UpdateCourseBtns() {
    const RegimenClass& course = ActiveCourse();
    const int slot = ActiveCourseSlot();
    const std::array<QPushButton*, kPlanCourseSlots> buttons = {
        BevelButton0(), BevelButton1(), BevelButton2(), BevelButton3(),
        BevelButton4(), BevelButton5(), BevelButton6(), BevelButton7()};
    for (int k = 0; k < kPlanCourseSlots; ++k) {
        SetSelectedButtonBold(buttons[static_cast<std::size_t>(k)], k);
    }

    const QString label = QStringLiteral("Course ") + QString::number(slot + 1);
    QString inclusion;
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
    if (InclText()->toPlainText() != inclusion) {
        InclText()->setPlainText(inclusion);
    }

    const QColor background = ToQColor(gCourseColors[static_cast<std::size_t>(slot)]);
    const std::array<QWidget*, 8> fields = {CourseTD(),        CourseRxF(),      CourseDoseRate(),
                                            CourseTime(),      CourseRBE(),      CourseTitle(),
                                            CourseDoseRxPct(), CourseDoseTxPct()};
    for (QWidget* field : fields) {
        // The dose-per-fraction warning must outlive the refresh that follows every edit.
        SetTextColor(field, field == CourseRxF() ? DpFTextColor() : ToQColor(gNearBlack));
    }
    for (QWidget* field : fields) {
        SetBackgroundColor(field, background);
    }
    SetBackgroundColor(InclText(), background);

    const bool knownType =
        course.type >= 0 && course.type < static_cast<int>(gMenuRowOfCourseType.size());
    CourseTypeMenu()->setCurrentIndex(
        knownType ? static_cast<int>(gMenuRowOfCourseType[static_cast<std::size_t>(course.type)])
                  : 0);
    const bool codeFits = course.isotope >= INT32_MIN && course.isotope <= INT32_MAX;
    CourseIsotopeMenu()->setCurrentIndex(
        GetIsotopeMenuIndex(codeFits ? static_cast<int>(course.isotope) : 0));
    CourseBIDCheckBox()->setChecked(course.BID);

    CourseSequence()->setText(QString::fromStdString(GetSequenceName(course.sequence)));
    SetTextColor(CourseSequence(), ToQColor(GetSequenceColor(course.sequence)));

    CourseSimCheckBox()->setChecked(course.simulation);
    CourseIncludeCheckBox()->setChecked(course.include);
    CoursePlanCheckBox()->setChecked(course.planComplete);
    // A week outside 1 to 7 (from a document) selects no row rather than a wrong one.
    const bool weekFits = course.TxDaysPerWk >= 1 && course.TxDaysPerWk <= 7;
    CourseTxDaysPerWkMenu()->setCurrentIndex(weekFits ? course.TxDaysPerWk - 1 : -1);

    UpdateThalf();
    UpdateCourseTitle();
    UpdateLockBtns();
}

// --- Availability of the dose fields ------------------------------------------------------------

void VelquinWndw::EnableCourseTD(StagedControls& staged, bool enable) {
    staged.SetReadOnly(CourseTD(), !enable);
    staged.SetEnabled(CourseTD(), enable);
    SetEnabledAndVisible(staged, CourseTDArrows(), enable);
    SetEnabledAndVisible(staged, CourseTDLock(), enable);
}

void VelquinWndw::EnableCourseNumF(StagedControls& staged, bool show, bool enable, bool enableBID) {
    staged.SetVisible(CourseNumFLabel(), show);
    SetEnabledAndVisible(staged, CourseNumF(), show);
    SetEnabledAndVisible(staged, CourseNumFArrows(), show);
    SetEnabledAndVisible(staged, CourseNumFLock(), enable);
    SetEnabledAndVisible(staged, CourseBIDCheckBox(), enableBID);
}

void VelquinWndw::EnableCourseRxF(StagedControls& staged, bool enable) {
    staged.SetVisible(CourseRxFLabel(), enable);
    SetEnabledAndVisible(staged, CourseRxF(), enable);
    SetEnabledAndVisible(staged, CourseRxFArrows(), enable);
    SetEnabledAndVisible(staged, CourseRxFLock(), enable);
}

void VelquinWndw::EnableCourseDoseRate(StagedControls& staged, bool show, bool enable) {
    staged.SetVisible(CourseDRLabel(), show);
    SetEnabledAndVisible(staged, CourseDoseRate(), show);
    SetEnabledAndVisible(staged, CourseDRArrows(), show);
    SetEnabledAndVisible(staged, CourseDRLock(), enable);
}

void VelquinWndw::EnableCourseTime(StagedControls& staged, bool enable) {
    staged.SetVisible(CourseTimeLabel(), enable);
    SetEnabledAndVisible(staged, CourseTime(), enable);
    SetEnabledAndVisible(staged, CourseTimeArrows(), enable);
    SetEnabledAndVisible(staged, CourseTimeLock(), enable);
}

void VelquinWndw::UpdateLockBtns() {
    const RegimenClass& course = ActiveCourse();
    const int type = course.type;
    if (!IsKnownCourseType(type)) {
        return;
    }
    const bool fractionated = IsFractionatedType(type);
    const bool brachy = IsBrachytherapyType(type);
    // Every rule below decides its controls' states, and they are written once all have: the
    // field the lock holds is enabled by its modality and disabled by the lock, and written
    // once it keeps its state, and its pixels, through every keystroke in the course.
    StagedControls staged;
    // Only the lock step below makes a field read-only; the total dose is set by its Enable.
    for (QLineEdit* field : {CourseNumF(), CourseRxF(), CourseDoseRate(), CourseTime()}) {
        staged.SetReadOnly(field, false);
    }
    for (QWidget* control :
         {static_cast<QWidget*>(CourseRadionuclideLabel()),
          static_cast<QWidget*>(CourseIsotopeMenu()), static_cast<QWidget*>(CourseThalfLabel())}) {
        control->setVisible(brachy);
    }

    const bool ldr = type == CourseType::LDR;
    const bool perm = type == CourseType::Perm;
    EnableCourseTD(staged, fractionated);
    EnableCourseNumF(staged, !perm, fractionated, fractionated);
    EnableCourseRxF(staged, !perm);
    EnableCourseDoseRate(staged, ldr || perm, ldr);
    EnableCourseTime(staged, ldr);

    CourseTxDaysLabel()->setVisible(fractionated);
    CourseTxDaysPerWkMenu()->setVisible(fractionated);

    const QColor courseColor =
        ToQColor(gCourseColors[static_cast<std::size_t>(ActiveCourseSlot())]);
    if (IsStereotacticType(type) && course.numFractions > 5) {
        SetTextColor(CourseNumF(), ToQColor(gWhite));
        SetBackgroundColor(CourseNumF(), ToQColor(gLightRed));
    } else {
        SetTextColor(CourseNumF(), ToQColor(type == CourseType::EBRT ? gNearBlack : gBlack));
        SetBackgroundColor(CourseNumF(), courseColor);
    }

    if (fractionated) {
        const int lock = course.EBRTLockedField;
        if (lock >= LockedField::TotalDose && lock <= LockedField::DosePerFraction) {
            SetLockedState(staged, CourseTDLock(), CourseTD(), CourseTDArrows(),
                           lock == LockedField::TotalDose);
            SetLockedState(staged, CourseNumFLock(), CourseNumF(), CourseNumFArrows(),
                           lock == LockedField::Fractions);
            SetLockedState(staged, CourseRxFLock(), CourseRxF(), CourseRxFArrows(),
                           lock == LockedField::DosePerFraction);
        }
    } else if (ldr) {
        const int lock = course.LDRLockedField;
        if (lock >= LockedField::DosePerFraction && lock <= LockedField::Time) {
            SetLockedState(staged, CourseRxFLock(), CourseRxF(), CourseRxFArrows(),
                           lock == LockedField::DosePerFraction);
            SetLockedState(staged, CourseDRLock(), CourseDoseRate(), CourseDRArrows(),
                           lock == LockedField::DoseRate);
            SetLockedState(staged, CourseTimeLock(), CourseTime(), CourseTimeArrows(),
                           lock == LockedField::Time);
        }
    }
    staged.Apply();
}
