// The course editor's fields: the dose, fraction and implant fields, the RBE and isodose
// fields, the title, the lock buttons and the BID and "RTP complete" boxes.
//
// Every numeric field runs one edit cycle: its whole text is parsed first, and text that is
// refused beeps; text that parses is taken as an edit only while the field's dirty flag is set
// (the user's own key, press or arrow), which it clears before it hands the value to the
// field's lock rule (engine/CourseRules), rewrites the fields the rule changed and recomputes
// the plan. The change hub rewrites and marks for painting only what changed; no edit paints
// the whole window.
#include "plan/VelquinWndw.h"

#include "base/UserAlerts.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "hub/PlanChanges.h"
#include "kit/CourseEditing.h"
#include "kit/ModelValues.h"
#include "kit/NumericKeyFilters.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NumericParsers.h"
#include "state/RegimenClass.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// The value of a quantity's field, taken only within the quantity's bounds in this window (a
// percentage that the doses are divided by refuses 0 like text that is no number).
bool ParseQuantity(const QLineEdit* field, Quantity quantity, double& value) {
    const std::string text = field->text().toStdString();
    if (quantity == Quantity::Fractions) {
        int64_t count = 0;
        if (!ParseNonNegativeInteger(text, count)) {
            return false;
        }
        value = static_cast<double>(count);
    } else if (!ParseNonNegativeDouble(text, value)) {
        return false;
    }
    return Declared(quantity).BoundsIn(EditingWindow::Plan).Accepts(value);
}

// Refused text: the beep, the edit ends, and the field shows the course's value again. The flag
// is cleared first so that the rewrite is not taken as an edit of its own.
template <class Rewrite> void Refuse(bool& flag, Rewrite rewrite) {
    Beep();
    flag = false;
    rewrite();
}

// The value of a numeric field's text change when it is the user's own edit. Refused text is
// refused; a program write (flag clear) is no edit. The flag is cleared and the field repainted
// before the caller changes the model (painted when the event loop next runs).
template <class Rewrite>
bool TakeDoseEdit(QLineEdit* field, Quantity quantity, bool& flag, Rewrite rewrite, double& value) {
    if (!ParseQuantity(field, quantity, value)) {
        Refuse(flag, rewrite);
        return false;
    }
    if (!flag) {
        return false;
    }
    flag = false;
    field->update();
    return true;
}

// Rewrites the fields a course rule changed; the field being edited is never among them.
void ShowChanged(VelquinWndw& window, unsigned changed) {
    window.ShowCourseFields(changed);
}

} // namespace

void VelquinWndw::ShowCourseFields(unsigned changed) {
    if (changed & CourseFields::TotalDose) {
        UpdateTD();
    }
    if (changed & CourseFields::Fractions) {
        UpdateNF();
    }
    if (changed & CourseFields::DosePerFraction) {
        UpdateDpF();
    }
    if (changed & CourseFields::DoseRate) {
        UpdateDoseRate();
    }
    if (changed & CourseFields::Time) {
        UpdateTime();
    }
}

void VelquinWndw::EditPrescription(Quantity quantity, double value, QuantityInput input) {
    RegimenClass& course = gPlan.ActiveCourse();
    // Only an implant has a dose rate to edit.
    if (quantity == Quantity::DoseRate && !IsImplantType(course.type)) {
        return;
    }
    unsigned changed = ApplyPrescriptionEdit(EditingWindow::Plan, quantity, course, value,
                                             UserRadionuclideOf(gPrefs), input);
    if (changed & QuantityChange::Refused) {
        return;
    }
    // The treated isodose leaves the prescribed dose per fraction as it is.
    if (quantity == Quantity::TxIsodose) {
        changed &= CourseFields::TotalDose;
    }
    ShowChanged(*this, changed);
    HandleTRChanged();
}

// --- Locked fields --------------------------------------------------------------------------

bool VelquinWndw::ExplainLockedField(QLineEdit* field) {
    struct Lockable {
        QLineEdit* field;
        QRadioButton* lock;
        const char* name;
        bool implant; // one of the implant's three quantities, else the fractionated course's
    };
    const Lockable lockables[] = {
        {Get<QLineEdit>("CourseTD"), Get<QRadioButton>("CourseTDLock"), "Total dose", false},
        {Get<QLineEdit>("CourseNumF"), Get<QRadioButton>("CourseNumFLock"), "# Fractions", false},
        {Get<QLineEdit>("CourseRxF"), Get<QRadioButton>("CourseRxFLock"), "Rx fraction", false},
        {Get<QLineEdit>("CourseRxF"), Get<QRadioButton>("CourseRxFLock"), "Rx fraction", true},
        {Get<QLineEdit>("CourseDoseRate"), Get<QRadioButton>("CourseDRLock"), "Dose rate", true},
        {Get<QLineEdit>("CourseTime"), Get<QRadioButton>("CourseTimeLock"), "Time/fraction", true},
    };
    if (field->isEnabled()) {
        return false;
    }
    const bool implant = IsImplantType(gPlan.ActiveCourse().type);
    const Lockable* pressed = nullptr;
    for (const Lockable& entry : lockables) {
        if (entry.field == field && entry.implant == implant && entry.lock->isChecked() &&
            !entry.lock->isHidden()) {
            pressed = &entry;
        }
    }
    if (!pressed) {
        return false;
    }
    QStringList others;
    for (const Lockable& entry : lockables) {
        if (entry.implant == implant && entry.field != field && !entry.field->isHidden()) {
            others << QString::fromLatin1(entry.name);
        }
    }
    const QString name = QString::fromLatin1(pressed->name);
    QString hint = name + QStringLiteral(" is locked: it stays as it is while the other fields "
                                         "change.");
    if (!others.isEmpty()) {
        hint += QStringLiteral(" To type it, first click the Lock beside ") +
                others.join(QStringLiteral(" or ")) + QStringLiteral(".");
    }
    if (Get<QTextEdit>("InclText")->toPlainText() != hint) {
        Get<QTextEdit>("InclText")->setPlainText(hint);
    }
    if (QWidget* focus = focusWidget()) {
        focus->clearFocus();
    }
    return true;
}

// --- Total dose, number of fractions, dose per fraction ----------------------------------------

bool VelquinWndw::CourseTD_MouseDown(QLineEdit* sender, int, int) {
    if (ExplainLockedField(sender)) {
        return true;
    }
    armed_.courseTD = true;
    return false;
}

void VelquinWndw::CourseTD_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, Quantity::TotalDose, armed_.courseTD, [this] { UpdateTD(); }, value)) {
        // The field shows the course's total again, or the program wrote it: nothing is held.
        heldTotalRefusal_ = TotalDoseRefusal::None;
        return;
    }
    // A total the lock cannot give (150 cGy of 200 cGy fractions) is not taken: the course would
    // be left without fractions. The field keeps the typing, for "5" is on the way to "5100".
    heldTotalRefusal_ = RefusalOfTypedTotalDose(gPlan.ActiveCourse(), value);
    if (heldTotalRefusal_ != TotalDoseRefusal::None) {
        return;
    }
    EditPrescription(Quantity::TotalDose, value, QuantityInput::Typed);
}

namespace {

std::string RefusedTotalMessage(TotalDoseRefusal refusal, const QString& typed,
                                const RegimenClass& course) {
    std::string why;
    switch (refusal) {
    case TotalDoseRefusal::LessThanOneFraction:
        why = "A total dose of " + typed.trimmed().toStdString() +
              " cGy is less than one fraction of " + Fmt(GetTxDpF(course), "####.0").toStdString() +
              " cGy, the dose per fraction that is locked.";
        break;
    case TotalDoseRefusal::NoDoseInFractions:
        why = "A total dose of " + typed.trimmed().toStdString() + " cGy gives the " +
              std::to_string(GetNumFractions(course)) +
              " fractions that are locked no dose. Type a total dose above 0, or the dose per "
              "fraction.";
        break;
    case TotalDoseRefusal::NoDosePerFraction:
        why = "The total dose cannot be given in fractions: the dose per fraction is locked at 0. "
              "Type the dose per fraction first, or click the Lock beside # Fractions.";
        break;
    case TotalDoseRefusal::NoFractions:
        why = "The total dose cannot be given in fractions: the number of fractions is locked at "
              "0. Type the number of fractions first, or click the Lock beside Rx fraction.";
        break;
    case TotalDoseRefusal::NoLock:
    case TotalDoseRefusal::None:
        why = "The total dose cannot be given: neither the number of fractions nor the dose per "
              "fraction is locked. Click the Lock beside # Fractions or Rx fraction first.";
        break;
    }
    return why + " The course keeps " + Fmt(course.totalDose, "#####.0").toStdString() +
           " cGy in " + std::to_string(GetNumFractions(course)) + " fractions.";
}

} // namespace

void VelquinWndw::CourseTD_EditingFinished() {
    const TotalDoseRefusal refusal = std::exchange(heldTotalRefusal_, TotalDoseRefusal::None);
    const QString typed = Get<QLineEdit>("CourseTD")->text();
    // The field shows the total the course holds, behind the message.
    UpdateTD();
    if (refusal != TotalDoseRefusal::None) {
        Beep();
        ShowMessage(RefusedTotalMessage(refusal, typed, gPlan.ActiveCourse()));
    }
}

bool VelquinWndw::CourseNumF_MouseDown(QLineEdit* sender, int, int) {
    if (ExplainLockedField(sender)) {
        return true;
    }
    armed_.courseNF = true;
    return false;
}

void VelquinWndw::CourseNumF_TextChange(QLineEdit* field) {
    double count = 0;
    if (!TakeDoseEdit(
            field, Quantity::Fractions, armed_.courseNF, [this] { UpdateNF(); }, count)) {
        return;
    }
    EditPrescription(Quantity::Fractions, count, QuantityInput::Typed);
}

bool VelquinWndw::CourseRxF_MouseDown(QLineEdit* sender, int, int) {
    if (ExplainLockedField(sender)) {
        return true;
    }
    armed_.courseRxF = true;
    return false;
}

void VelquinWndw::CourseRxF_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, Quantity::DosePerFraction, armed_.courseRxF, [this] { UpdateDpF(); }, value)) {
        return;
    }
    EditPrescription(Quantity::DosePerFraction, value, QuantityInput::Typed);
}

// --- Implant fields, RBE, Rx isodose, title, "RTP complete" ------------------------------------

bool VelquinWndw::CourseDoseRate_MouseDown(QLineEdit* sender, int, int) {
    if (ExplainLockedField(sender)) {
        return true;
    }
    armed_.courseDR = true;
    return false;
}

void VelquinWndw::CourseDoseRate_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, Quantity::DoseRate, armed_.courseDR, [this] { UpdateDoseRate(); }, value)) {
        return;
    }
    EditPrescription(Quantity::DoseRate, value, QuantityInput::Typed);
}

bool VelquinWndw::CourseTime_MouseDown(QLineEdit* sender, int, int) {
    if (ExplainLockedField(sender)) {
        return true;
    }
    armed_.courseTime = true;
    return false;
}

void VelquinWndw::CourseTime_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, Quantity::Time, armed_.courseTime, [this] { UpdateTime(); }, value)) {
        return;
    }
    EditPrescription(Quantity::Time, value, QuantityInput::Typed);
}

void VelquinWndw::CourseRBE_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, Quantity::RBE, armed_.courseRBE, [this] { UpdateRBE(); }, value)) {
        return;
    }
    CourseQuantityEditedIn(*this, Quantity::RBE, gPlan.ActiveCourse(), value, QuantityInput::Typed);
}

void VelquinWndw::CourseDoseRxPct_TextChange(QLineEdit* field) {
    double value = 0;
    if (!ParseQuantity(field, Quantity::RxIsodose, value)) {
        // The typed text stays, so the user can go on typing; the course keeps its isodose.
        Beep();
        return;
    }
    if (!armed_.courseDoseRxPct) {
        return;
    }
    armed_.courseDoseRxPct = false;
    field->update();
    EditPrescription(Quantity::RxIsodose, value, QuantityInput::Typed);
}

void VelquinWndw::CourseTitle_TextChange(QLineEdit* field) {
    if (!armed_.courseTitle) {
        return;
    }
    armed_.courseTitle = false;
    field->update();
    RegimenClass& course = gPlan.ActiveCourse();
    course.name = field->text().toStdString();
    BuildCourseList();
    // The calendar lists the included courses only.
    PlanTextChangedIn(*this, course.include ? PlanTextShown::CalendarCourses : PlanTextShown::None);
    update();
}

void VelquinWndw::CoursePlanCheckBox_Action(QCheckBox* box) {
    if (!armed_.coursePlan) {
        return;
    }
    armed_.coursePlan = false;
    gPlan.ActiveCourse().planComplete = box->isChecked();
    HandleTRChanged();
}

// --- Lock buttons, treated isodose, BID ---------------------------------------------------------

void VelquinWndw::CourseTDLock_Action(QRadioButton*) {
    if (!armed_.courseTDLock) {
        return;
    }
    armed_.courseTDLock = false;
    ApplyLock(gPlan.ActiveCourse(), LockedField::TotalDose);
    UpdateLockBtns();
}

void VelquinWndw::CourseNumFLock_Action(QRadioButton*) {
    if (!armed_.courseNFLock) {
        return;
    }
    armed_.courseNFLock = false;
    ApplyLock(gPlan.ActiveCourse(), LockedField::Fractions);
    UpdateLockBtns();
}

void VelquinWndw::CourseRxFLock_Action(QRadioButton*) {
    if (!armed_.courseRxFLock) {
        return;
    }
    armed_.courseRxFLock = false;
    ApplyLock(gPlan.ActiveCourse(), LockedField::DosePerFraction);
    UpdateLockBtns();
}

void VelquinWndw::CourseTimeLock_Action(QRadioButton*) {
    if (!armed_.courseTimeLock) {
        return;
    }
    armed_.courseTimeLock = false;
    ApplyLock(gPlan.ActiveCourse(), LockedField::Time);
    UpdateLockBtns();
}

void VelquinWndw::CourseDRLock_Action(QRadioButton*) {
    if (!armed_.courseDRLock) {
        return;
    }
    armed_.courseDRLock = false;
    ApplyLock(gPlan.ActiveCourse(), LockedField::DoseRate);
    UpdateLockBtns();
}

void VelquinWndw::CourseDoseTxPct_TextChange(QLineEdit* field) {
    double value = 0;
    if (!ParseQuantity(field, Quantity::TxIsodose, value)) {
        Beep();
        return;
    }
    if (!armed_.courseDoseTxPct) {
        return;
    }
    armed_.courseDoseTxPct = false;
    field->update();
    EditPrescription(Quantity::TxIsodose, value, QuantityInput::Typed);
}

void VelquinWndw::CourseBIDCheckBox_Action(QCheckBox* box) {
    if (!armed_.courseBID) {
        return;
    }
    armed_.courseBID = false;
    RegimenClass& course = gPlan.ActiveCourse();
    course.BID = box->isChecked();
    course.numDays = CalcFractionDates(course);
    HandleTRChanged();
}

// --- Number of fractions for a target -----------------------------------------------------------

int64_t CalcNumFractions(double targetBED, double, int64_t dosePerFraction, double RBE,
                         double alphaBeta) {
    const double d = 0.01 * static_cast<double>(dosePerFraction);
    const double effect = alphaBeta > 0 ? RBE + d / alphaBeta : RBE;
    const double perEffect = d != 0 ? targetBED / d : 0;
    if (effect == 0) {
        return 0;
    }
    const double count = std::round(perEffect / effect);
    // Half-way counts round away from zero; a count beyond the integer range is no count.
    if (!std::isfinite(count) || std::fabs(count) >= 9.0e18) {
        return 0;
    }
    return static_cast<int64_t>(count);
}
