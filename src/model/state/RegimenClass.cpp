/*
 * Fills, copies and edits the record of one treatment course. A CourseStart supplies the slot's
 * colour and treatment week, and Init combines it with kDefaultCourse into a complete course. The
 * weekday mask dayEnabled and its count numEnabledDays are stored separately, so the operations
 * here that change the mask recount it afterwards. Code that writes dayEnabled directly has to do
 * the same.
 */
#include "state/RegimenClass.h"

#include "base/Palette.h"
#include "settings/PrefsClass.h"
#include "state/DefaultColors.h"
#include "state/NoonDates.h"

#include <stdexcept>
#include <utility>

CourseStart CourseStart::Defaults(int32_t n) {
    CourseStart start;
    start.color = DefaultCourseColor(n);
    start.txDaysPerWk = PrefsClass::kStandardTxDaysPerWk;
    start.dayEnabled = PrefsClass::kStandardWeek;
    return start;
}

// Starts from Defaults for the colour, then replaces both parts of the week together, since the
// day count and the mask describe the same week.
CourseStart CourseStart::OfProgram(int32_t n, const PrefsClass& prefs) {
    CourseStart start = Defaults(n);
    start.txDaysPerWk = prefs.TxDaysPerWk;
    start.dayEnabled = prefs.dayEnabled;
    return start;
}

void RegimenClass::Init(int32_t n, const CourseStart& start) {
    // Checked before the first write, so a rejected slot leaves the course as it was.
    if (n < 0 || n >= static_cast<int32_t>(kCourseColors.size())) {
        throw std::out_of_range("course slot out of range");
    }
    courseNum = n;
    bColor = start.color;
    // Slots count from 0 but titles from 1: slot 0 becomes "Course #1".
    name = "Course #" + std::to_string(n + 1);
    startDate = GetToday();
    endDate = GetToday();
    fractionDate.ClearDates();

    const CourseDefaults& d = kDefaultCourse;
    EBRTLockedField = LockedField::TotalDose;
    RxFrac = d.RxFrac;
    totalDose = d.totalDose;
    // Both lock fields start equal to totalDose (6000), so the locked total counts as valid from
    // the outset. Setting only one of them would break that match.
    lockedTotalDose = d.totalDose;
    lockedTotalFor = d.totalDose;
    numFractions = d.numFractions;
    doseRate = d.doseRate;
    time = d.time;
    BID = false;
    numDays = 40;
    include = false;
    type = CourseType::EBRT;
    LDRLockedField = LockedField::DosePerFraction;
    isotope = IsotopeCode::I125;
    RBE = d.RBE;
    biology = d.biology;
    Tgap = d.Tgap;
    Beta = d.Beta;
    gap = 0;
    matchTR = true;
    targetBED = 0;
    sequence = 0;
    simulation = false;
    savenumFractions = d.numFractions;
    savetotalDose = d.totalDose;
    savedosePerFrac = d.RxFrac;
    planComplete = false;
    doseRxPct = d.doseRxPct;
    AcuteBED = 0;
    LateBED = 0;
    AcutePC = 0;
    LateRC = 0;
    autoStart = true;
    TDF = 0;
    NTCP_N0 = 0;
    NTCP = 0;
    NTCP_comment.clear();
    doseTxPct = d.doseTxPct;
    AcuteIntended = false;
    LateIntended = false;

    TxDaysPerWk = start.txDaysPerWk;
    // Copied day by day because the mask has eight slots and the start week seven; slot 7 keeps
    // its value.
    for (size_t i = 0; i < 7; ++i) {
        dayEnabled[i] = start.dayEnabled[i];
    }
    numEnabledDays = CalcEnabledDays();
}

void RegimenClass::Copy(RegimenClass& target, bool keepName) const {
    if (&target == this) {
        // Only the effects that differ from the fields themselves remain.
        target.AcuteIntended = false;
        target.LateIntended = false;
        if (!keepName) {
            target.name = "copy of " + name;
        }
        return;
    }
    // The target's own values have to be saved before the assignment below overwrites the whole
    // record.
    const int32_t keptCourseNum = target.courseNum;
    const Color keptColor = target.bColor;
    const double keptPPPC = target.ppPC;
    const double keptLastDateSlot = std::as_const(target.fractionDate)[kFractionDateSlots - 1];
    const bool keptUnusedDay = target.dayEnabled[kDayEnabledSlots - 1];

    // Whole-record assignment also carries over fields added later, including the pair that holds
    // the locked total. Whatever must stay the target's own has to be saved above and restored
    // below.
    target = *this;

    target.courseNum = keptCourseNum;
    target.bColor = keptColor;
    target.ppPC = keptPPPC;
    target.AcuteIntended = false;
    target.LateIntended = false;
    target.name = keepName ? name : "copy of " + name;
    // Only the date slots 0 to kMaxFractions and weekdays 0 to 6 are copied; the unused last slots
    // stay the target's own.
    target.fractionDate[kFractionDateSlots - 1] = keptLastDateSlot;
    target.dayEnabled[kDayEnabledSlots - 1] = keptUnusedDay;
    // Recounted from the copied mask rather than trusted, since the fields are public and the
    // source's count may be stale.
    target.numEnabledDays = target.CalcEnabledDays();
}

int32_t RegimenClass::CalcEnabledDays() const {
    int32_t count = 0;
    for (int day = 0; day < 7; ++day) {
        count += dayEnabled[static_cast<size_t>(day)] ? 1 : 0;
    }
    return count;
}

void RegimenClass::SetDayEnabled(int64_t day, bool enabled,
                                 const std::array<bool, 7>& standardWeek) {
    // A negative day turns into a huge index, on which at() throws before anything has changed.
    dayEnabled.at(static_cast<size_t>(day)) = enabled;
    numEnabledDays = CalcEnabledDays();
    // Clearing the last treatment day brings in the standard week: with only Monday set, switching
    // day 1 off gives count 0, and a Monday to Friday standardWeek then makes it 5. The
    // standardWeek passed in needs at least one day, or the count stays 0.
    if (numEnabledDays <= 0) {
        for (size_t i = 0; i < 7; ++i) {
            dayEnabled[i] = standardWeek[i];
        }
        numEnabledDays = CalcEnabledDays();
    }
}

// For a Monday to Friday week this gives 0, FirstEnabledDay 1 and LastEnabledDay 5. Test for -1
// before using a result as an index.
int32_t RegimenClass::FirstDisabledDay() const {
    for (int32_t day = 0; day < 7; ++day) {
        if (!dayEnabled[static_cast<size_t>(day)]) {
            return day;
        }
    }
    return -1;
}

int32_t RegimenClass::FirstEnabledDay() const {
    for (int32_t day = 0; day < 7; ++day) {
        if (dayEnabled[static_cast<size_t>(day)]) {
            return day;
        }
    }
    return -1;
}

int32_t RegimenClass::LastEnabledDay() const {
    for (int32_t day = 6; day >= 0; --day) {
        if (dayEnabled[static_cast<size_t>(day)]) {
            return day;
        }
    }
    return -1;
}

// TxDaysPerWk is taken as the preferences state it, not derived from the mask, and an empty week
// is copied as it is, without the fallback of SetDayEnabled.
void RegimenClass::InitTxDays(const PrefsClass& prefs) {
    TxDaysPerWk = prefs.TxDaysPerWk;
    for (size_t i = 0; i < 7; ++i) {
        dayEnabled[i] = prefs.dayEnabled[i];
    }
    numEnabledDays = CalcEnabledDays();
}

std::string GetSequenceName(int32_t sequence) {
    switch (sequence) {
    case 0:
        return "Sequential";
    case 1:
        return "Overlapping";
    case 2:
        return "Concomitant";
    // Reading a plan document stores the sequence code unchecked, so an unknown code can arrive
    // here.
    default:
        return "?";
    }
}

Color GetSequenceColor(int32_t sequence) {
    switch (sequence) {
    case 1:
        return palette::kDarkRed;
    case 2:
        return palette::kRed;
    // Covers Sequential as well as unknown codes, so only the name tells those apart.
    default:
        return palette::kBlack;
    }
}
