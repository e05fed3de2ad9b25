// The course editor's fields: the dose, fraction and implant fields with their lock rules, the
// RBE and isodose fields, the title, the lock buttons and the BID and "RTP complete" boxes.
//
// Every numeric field runs one edit cycle: its whole text is parsed first, and text that is
// refused beeps; text that parses is taken as an edit only while the field's dirty flag is set
// (the user's own key, press or arrow), which it clears before it stores the value, applies the
// field's lock rule and recomputes the plan.
#include "plan/VelquinWndw.h"

#include "app/NumericKeyFilters.h"
#include "app/RefreshOperations.h"
#include "engine/FractionatedBED.h"
#include "engine/RegimenClass.h"
#include "plan/CourseEditing.h"
#include "schedule/FractionDates.h"
#include "state/NumericParsers.h"
#include "state/UserAlerts.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

bool IsFractionated(int32_t type) {
    return type == 0 || type == 1 || type == 2 || type == 5;
}

bool ParseDose(const QLineEdit* field, double& value) {
    return ParseNonNegativeDouble(field->text().toStdString(), value);
}

// A percentage that the doses are divided by: 0 is refused like text that is no number.
bool ParsePercentage(const QLineEdit* field, double& value) {
    return ParseDose(field, value) && value > 0;
}

bool ParseFractions(const QLineEdit* field, int32_t& count) {
    int64_t value = 0;
    if (!ParseNonNegativeInteger(field->text().toStdString(), value) || value > kMaxFractions) {
        return false;
    }
    count = static_cast<int32_t>(value);
    return true;
}

// Refused text: the beep, the edit ends, and the field shows the course's value again. The flag
// is cleared first so that the rewrite is not taken as an edit of its own.
template <class Rewrite> void Refuse(bool& flag, Rewrite rewrite) {
    Beep();
    flag = false;
    rewrite();
}

// The value of a dose-like field's text change when it is the user's own edit. Refused text is
// refused; a program write (flag clear) is no edit. The flag is cleared and the field repainted
// before the caller changes the model.
template <class Rewrite>
bool TakeDoseEdit(QLineEdit* field, bool& flag, Rewrite rewrite, double& value) {
    if (!ParseDose(field, value)) {
        Refuse(flag, rewrite);
        return false;
    }
    if (!flag) {
        return false;
    }
    flag = false;
    field->repaint();
    return true;
}

// Whole fractions of the course's treated dose per fraction in a total dose; the quotient is
// truncated, with a hair of tolerance so that 5400 / 180 stays 30 whatever the last bit of a
// derived dose per fraction. A quotient that is not finite (a treated dose of 0) gives none.
int32_t FractionsIn(double totalDose, const RegimenClass& course) {
    if (course.RxFrac <= 0) {
        return 0;
    }
    const double quotient = totalDose / GetTxDpF(course);
    if (!std::isfinite(quotient) || quotient <= 0) {
        return 0;
    }
    return static_cast<int32_t>(
        std::min(std::trunc(quotient * (1 + 1e-12)), static_cast<double>(kMaxFractions)));
}

void SetDosePerFractionFrom(RegimenClass& course, double totalDose) {
    const int32_t n = GetNumFractions(course);
    SetDosePerFraction(course, n > 0 ? totalDose / n : 0);
}

double Quotient(double dividend, double divisor) {
    const double value = divisor > 0 ? dividend / divisor : 0;
    return std::isfinite(value) ? value : 0;
}

} // namespace

// --- Total dose, number of fractions, dose per fraction ----------------------------------------

bool VelquinWndw::CourseTD_KeyDown(QLineEdit*, const QKeyEvent& key) {
    courseTDDirty = true;
    return NumericKeyRefused(key, NumericKeyKind::Decimal);
}

bool VelquinWndw::CourseTD_MouseDown(QLineEdit*, int, int) {
    courseTDDirty = true;
    return false;
}

void VelquinWndw::CourseTD_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, courseTDDirty, [this] { UpdateTD(); }, value)) {
        return;
    }
    RegimenClass& course = ActiveCourse();
    switch (course.EBRTLockedField) {
    case 1:
        course.totalDose = value;
        SetDosePerFractionFrom(course, course.totalDose);
        UpdateDpF();
        break;
    case 2:
        course.totalDose = value;
        SetNumFractions(course, FractionsIn(course.totalDose, course));
        UpdateNF();
        break;
    default:
        break;
    }
    HandleTRChanged();
    repaint();
}

bool VelquinWndw::CourseNumF_KeyDown(QLineEdit*, const QKeyEvent& key) {
    courseNFDirty = true;
    return NumericKeyRefused(key, NumericKeyKind::Integer);
}

bool VelquinWndw::CourseNumF_MouseDown(QLineEdit*, int, int) {
    courseNFDirty = true;
    return false;
}

void VelquinWndw::CourseNumF_TextChange(QLineEdit* field) {
    int32_t count = 0;
    if (!ParseFractions(field, count)) {
        Refuse(courseNFDirty, [this] { UpdateNF(); });
        return;
    }
    if (!courseNFDirty) {
        return;
    }
    courseNFDirty = false;
    field->repaint();
    RegimenClass& course = ActiveCourse();
    if (IsFractionated(course.type)) {
        switch (course.EBRTLockedField) {
        case 0:
            SetNumFractions(course, count);
            SetDosePerFractionFrom(course, course.totalDose);
            UpdateDpF();
            break;
        case 2:
            SetNumFractions(course, count);
            course.totalDose = GetNumFractions(course) * GetTxDpF(course);
            UpdateTD();
            break;
        default:
            break;
        }
    } else if (course.type == 3) {
        SetNumFractions(course, count);
        UpdateCourseLDRTotalDose();
    }
    HandleTRChanged();
    repaint();
}

bool VelquinWndw::CourseRxF_KeyDown(QLineEdit*, const QKeyEvent& key) {
    CourseRxFDirty = true;
    return NumericKeyRefused(key, NumericKeyKind::Decimal);
}

bool VelquinWndw::CourseRxF_MouseDown(QLineEdit*, int, int) {
    CourseRxFDirty = true;
    return false;
}

void VelquinWndw::CourseRxF_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, CourseRxFDirty, [this] { UpdateDpF(); }, value)) {
        return;
    }
    RegimenClass& course = ActiveCourse();
    if (IsFractionated(course.type)) {
        switch (course.EBRTLockedField) {
        case 0:
            course.RxFrac = value;
            SetNumFractions(course, FractionsIn(course.totalDose, course));
            UpdateNF();
            break;
        case 1:
            course.RxFrac = value;
            course.totalDose = GetNumFractions(course) * GetTxDpF(course);
            UpdateTD();
            break;
        default:
            break;
        }
    } else if (course.type == 3) {
        switch (course.LDRLockedField) {
        case 3:
            course.RxFrac = value;
            course.time = Quotient(GetTxDpF(course), course.doseRate);
            UpdateTime();
            break;
        case 4:
            course.RxFrac = value;
            course.doseRate = Quotient(GetTxDpF(course), course.time);
            UpdateDoseRate();
            break;
        default:
            break;
        }
        UpdateCourseLDRTotalDose();
    }
    HandleTRChanged();
    repaint();
}

// --- Implant fields, RBE, Rx isodose, title, "RTP complete" ------------------------------------

bool VelquinWndw::CourseDoseRate_KeyDown(QLineEdit*, const QKeyEvent& key) {
    courseDRDirty = true;
    return NumericKeyRefused(key, NumericKeyKind::Decimal);
}

bool VelquinWndw::CourseDoseRate_MouseDown(QLineEdit*, int, int) {
    courseDRDirty = true;
    return false;
}

void VelquinWndw::CourseDoseRate_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, courseDRDirty, [this] { UpdateDoseRate(); }, value)) {
        return;
    }
    RegimenClass& course = ActiveCourse();
    if (course.type == 3) {
        switch (course.LDRLockedField) {
        case 2:
            course.doseRate = value;
            course.time = Quotient(GetTxDpF(course), course.doseRate);
            UpdateTime();
            break;
        case 4:
            course.doseRate = value;
            SetDosePerFraction(course, course.time * course.doseRate);
            UpdateDpF();
            break;
        default:
            break;
        }
        UpdateCourseLDRTotalDose();
    } else if (course.type == 4) {
        course.doseRate = value;
        UpdateCoursePermTotalDose();
    } else {
        return;
    }
    HandleTRChanged();
    repaint();
}

bool VelquinWndw::CourseTime_KeyDown(QLineEdit*, const QKeyEvent& key) {
    courseTimeDirty = true;
    return NumericKeyRefused(key, NumericKeyKind::Decimal);
}

bool VelquinWndw::CourseTime_MouseDown(QLineEdit*, int, int) {
    courseTimeDirty = true;
    return false;
}

void VelquinWndw::CourseTime_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, courseTimeDirty, [this] { UpdateTime(); }, value)) {
        return;
    }
    RegimenClass& course = ActiveCourse();
    switch (course.LDRLockedField) {
    case 2:
        course.time = value;
        course.doseRate = Quotient(GetTxDpF(course), course.time);
        UpdateDoseRate();
        break;
    case 3:
        course.time = value;
        SetDosePerFraction(course, course.time * course.doseRate);
        UpdateDpF();
        break;
    default:
        break;
    }
    UpdateCourseLDRTotalDose();
    HandleTRChanged();
    repaint();
}

bool VelquinWndw::CourseRBE_KeyDown(QLineEdit*, const QKeyEvent& key) {
    courseRBEDirty = true;
    return NumericKeyRefused(key, NumericKeyKind::Decimal);
}

bool VelquinWndw::CourseRBE_MouseDown(QLineEdit*, int, int) {
    courseRBEDirty = true;
    return false;
}

void VelquinWndw::CourseRBE_TextChange(QLineEdit* field) {
    double value = 0;
    if (!TakeDoseEdit(
            field, courseRBEDirty, [this] { UpdateRBE(); }, value)) {
        return;
    }
    ActiveCourse().RBE = value;
    HandleTRChanged();
    repaint();
}

bool VelquinWndw::CourseDoseRxPct_KeyDown(QLineEdit*, const QKeyEvent& key) {
    courseDoseRxPctDirty = true;
    return NumericKeyRefused(key, NumericKeyKind::Decimal);
}

bool VelquinWndw::CourseDoseRxPct_MouseDown(QLineEdit*, int, int) {
    courseDoseRxPctDirty = true;
    return false;
}

void VelquinWndw::CourseDoseRxPct_TextChange(QLineEdit* field) {
    double value = 0;
    if (!ParsePercentage(field, value)) {
        // The typed text stays, so the user can go on typing; the course keeps its isodose.
        Beep();
        return;
    }
    if (!courseDoseRxPctDirty) {
        return;
    }
    courseDoseRxPctDirty = false;
    field->repaint();
    ActiveCourse().doseRxPct = value;
    HandleTRChanged();
    repaint();
}

bool VelquinWndw::CourseTitle_KeyDown(QLineEdit*, const QKeyEvent&) {
    courseTitleDirty = true;
    return false;
}

bool VelquinWndw::CourseTitle_MouseDown(QLineEdit*, int, int) {
    courseTitleDirty = true;
    return false;
}

void VelquinWndw::CourseTitle_TextChange(QLineEdit* field) {
    if (!courseTitleDirty) {
        return;
    }
    courseTitleDirty = false;
    field->repaint();
    RegimenClass& course = ActiveCourse();
    course.name = field->text().toStdString();
    BuildCourseList();
    if (course.include) {
        UpdateCalendarCourse();
    }
    UpdatePreviewFrom(this);
    repaint();
}

bool VelquinWndw::CoursePlanCheckBox_MouseDown(QCheckBox*, int, int) {
    coursePlanDirty = true;
    return false;
}

void VelquinWndw::CoursePlanCheckBox_Action(QCheckBox* box) {
    if (!coursePlanDirty) {
        return;
    }
    coursePlanDirty = false;
    ActiveCourse().planComplete = box->isChecked();
    HandleTRChanged();
    repaint();
}

// --- Lock buttons, treated isodose, BID ---------------------------------------------------------

bool VelquinWndw::CourseTDLock_MouseDown(QRadioButton*, int, int) {
    courseTDLockDirty = true;
    return false;
}

void VelquinWndw::CourseTDLock_Action(QRadioButton*) {
    if (!courseTDLockDirty) {
        return;
    }
    courseTDLockDirty = false;
    ActiveCourse().EBRTLockedField = 0;
    UpdateLockBtns();
}

bool VelquinWndw::CourseNumFLock_MouseDown(QRadioButton*, int, int) {
    courseNFLockDirty = true;
    return false;
}

void VelquinWndw::CourseNumFLock_Action(QRadioButton*) {
    if (!courseNFLockDirty) {
        return;
    }
    courseNFLockDirty = false;
    ActiveCourse().EBRTLockedField = 1;
    UpdateLockBtns();
}

bool VelquinWndw::CourseRxFLock_MouseDown(QRadioButton*, int, int) {
    CourseRxFLockDirty = true;
    return false;
}

void VelquinWndw::CourseRxFLock_Action(QRadioButton*) {
    if (!CourseRxFLockDirty) {
        return;
    }
    CourseRxFLockDirty = false;
    RegimenClass& course = ActiveCourse();
    if (IsFractionated(course.type)) {
        course.EBRTLockedField = 2;
    } else if (course.type == 3) {
        course.LDRLockedField = 2;
    }
    UpdateLockBtns();
}

bool VelquinWndw::CourseTimeLock_MouseDown(QRadioButton*, int, int) {
    courseTimeLockDirty = true;
    return false;
}

void VelquinWndw::CourseTimeLock_Action(QRadioButton*) {
    if (!courseTimeLockDirty) {
        return;
    }
    courseTimeLockDirty = false;
    ActiveCourse().LDRLockedField = 4;
    UpdateLockBtns();
}

bool VelquinWndw::CourseDRLock_MouseDown(QRadioButton*, int, int) {
    courseDRLockDirty = true;
    return false;
}

void VelquinWndw::CourseDRLock_Action(QRadioButton*) {
    if (!courseDRLockDirty) {
        return;
    }
    courseDRLockDirty = false;
    ActiveCourse().LDRLockedField = 3;
    UpdateLockBtns();
}

bool VelquinWndw::CourseDoseTxPct_KeyDown(QLineEdit*, const QKeyEvent& key) {
    courseDoseTxPctDirty = true;
    return NumericKeyRefused(key, NumericKeyKind::Decimal);
}

bool VelquinWndw::CourseDoseTxPct_MouseDown(QLineEdit*, int, int) {
    courseDoseTxPctDirty = true;
    return false;
}

void VelquinWndw::CourseDoseTxPct_TextChange(QLineEdit* field) {
    double value = 0;
    if (!ParsePercentage(field, value)) {
        Beep();
        return;
    }
    if (!courseDoseTxPctDirty) {
        return;
    }
    courseDoseTxPctDirty = false;
    field->repaint();
    RegimenClass& course = ActiveCourse();
    course.doseTxPct = value;
    // A permanent implant's total follows its dose rate and source, not the isodoses.
    course.totalDose =
        course.type == 4 ? PermTotalDose(course) : GetNumFractions(course) * GetTxDpF(course);
    UpdateTD();
    HandleTRChanged();
    repaint();
}

bool VelquinWndw::CourseBIDCheckBox_MouseDown(QCheckBox*, int, int) {
    courseBIDDirty = true;
    return false;
}

void VelquinWndw::CourseBIDCheckBox_Action(QCheckBox* box) {
    if (!courseBIDDirty) {
        return;
    }
    courseBIDDirty = false;
    RegimenClass& course = ActiveCourse();
    course.BID = box->isChecked();
    course.numDays = CalcFractionDates(course);
    HandleTRChanged();
    repaint();
}

// --- Number of fractions for a target -----------------------------------------------------------

int64_t VelquinWndw::CalcNumFractions(double targetBED, double, int64_t dosePerFraction, double RBE,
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
