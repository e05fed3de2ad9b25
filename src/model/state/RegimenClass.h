#pragma once

#include "base/Color.h"
#include "base/DateTime.h"
#include "state/CourseBiology.h"
#include "state/FractionDateSlots.h"

#include <array>
#include <cstdint>
#include <string>

class BinaryStream;
class PrefsClass;

// Modality of RegimenClass::type; the values are the codes plan documents, the database and the
// restore image store. A stored code the program does not know stays representable and is kept
// as read (IsKnownCourseType). What each modality is and shows: state/Modalities.h.
enum class CourseType : int32_t { EBRT = 0, SRS = 1, HDR = 2, LDR = 3, Perm = 4, SBRT = 5 };

// Codes of the locked quantity: EBRTLockedField holds TotalDose, Fractions or DosePerFraction;
// LDRLockedField holds DosePerFraction, DoseRate or Time. The values are the stored ones.
struct LockedField {
    enum : int32_t { TotalDose = 0, Fractions = 1, DosePerFraction = 2, DoseRate = 3, Time = 4 };
};

// What a new course takes besides its fixed defaults (CourseDefaults): its slot's colour and
// its treatment week.
struct CourseStart {
    Color color;
    int32_t txDaysPerWk = 0;
    std::array<bool, 7> dayEnabled{};

    // The program's own: slot n's default colour (DefaultCourseColor) and the preferences' own
    // week, five days Monday to Friday.
    static CourseStart Defaults(int32_t n);
    // What the program's courses take: slot n's colour, as in Defaults, and the treatment week
    // of the preferences given (the program hands its own).
    static CourseStart OfProgram(int32_t n, const PrefsClass& prefs);
};

// The prescription and parameters of a new course, as one value: RegimenClass::Init writes
// them and the clinical quantities (engine/ClinicalQuantities.h) declare them as the defaults.
struct CourseDefaults {
    double RxFrac = 200;
    double totalDose = 6000;
    int32_t numFractions = 30;
    double doseRate = 50;
    double time = 0;
    double RBE = 1.0;
    double Tgap = 14;
    double Beta = 3.0;
    double doseRxPct = 100;
    double doseTxPct = 100;
    CourseBiology biology{.Alpha = 0.3,
                          .Tpot = 5,
                          .Thalf = 1.5,
                          .k = 0.1,
                          .Tk = 28,
                          .useK = true,
                          .TDFdPower = 1.538,
                          .TDFTNPower = -0.169,
                          .LateRepair = 0,
                          .useLateRepair = false,
                          .useTminus1 = true};
};
inline constexpr CourseDefaults kDefaultCourse{};

// One treatment course. Fields are public and unguarded; the operations keep the weekday mask
// and its count consistent. Doses in cGy, dose rates in cGy per hour, times as commented.
class RegimenClass {
public:
    // Slots of fractionDate and dayEnabled; no operation resizes them. fractionDate holds slot 0,
    // a slot for each of the most fractions a course holds (kMaxFractions) and one never written.
    static constexpr int kFractionDateSlots = 1001;
    static constexpr int kDayEnabledSlots = 8;

    int32_t EBRTLockedField = 0; // LockedField: TotalDose, Fractions or DosePerFraction
    double RxFrac = 0;           // cGy, at the isodose doseRxPct
    double totalDose = 0;        // cGy
    int32_t numFractions = 0;    // for LDR: number of implants
    double doseRate = 0;         // cGy per hour
    double time = 0;             // hours per implant
    bool BID = false;
    int32_t numDays = 0; // overall treatment time, days
    double ppPC = 0;     // unused; never set, copied, saved or read
    bool include = false;
    CourseType type = CourseType::EBRT;
    int32_t LDRLockedField = 0; // LockedField: DosePerFraction, DoseRate or Time
    int64_t isotope = 0;        // radionuclide code
    double RBE = 0;
    // Alpha, repopulation, repair half-time, TDF exponents, late repair, T - 1.
    CourseBiology biology;
    double Tgap = 0; // days
    double Beta = 0;
    int32_t gap = 0;       // days
    int32_t courseNum = 0; // slot 0 to 7
    std::string name;
    int32_t TxDaysPerWk = 0;
    bool matchTR = false;
    double targetBED = 0;
    int32_t sequence = 0; // 0 Sequential, 1 Overlapping, 2 Concomitant
    DateTime startDate;   // held at 12:00 local time
    Color bColor;
    // Seconds since 1970 of fraction i in slot i (1 to kMaxFractions); 0 means no fraction. It
    // knows from which slot on it holds no dates (FractionDateSlots.h).
    FractionDateSlots fractionDate;
    DateTime endDate; // held at 12:00 local time
    bool simulation = false;
    int32_t savenumFractions = 0;
    double savetotalDose = 0;
    double savedosePerFrac = 0;
    bool planComplete = false;
    double doseRxPct = 0;
    double AcuteBED = 0; // Gy, or the TDF value under the TDF model
    double LateBED = 0;
    double AcutePC = 0; // Gy
    double LateRC = 0;  // fraction 0 to 1
    bool autoStart = false;
    // Treatment weekdays, 0 Sunday to 6 Saturday; slot 7 is never used.
    std::array<bool, kDayEnabledSlots> dayEnabled{};
    int32_t numEnabledDays = 0;
    double TDF = 0;
    double NTCP_N0 = 0;
    double NTCP = 0;
    std::string NTCP_comment;
    double doseTxPct = 0; // percent of the Rx dose
    bool AcuteIntended = false;
    bool LateIntended = false;

    // Not stored. The total dose (cGy) that the total-dose lock divides: the total the user typed
    // or locked, which fractions x dose per fraction can fall short of by a truncated fraction.
    // It holds only while totalDose still equals lockedTotalFor, the total shown beside it; any
    // other write of totalDose (a document, a preset, another window) makes totalDose the locked
    // total again. See LockedTotalDose in engine/CourseRules.h.
    double lockedTotalDose = 0;
    double lockedTotalFor = 0;

    // Binary form inside plan documents (RegimenClassBinary.cpp).
    void Write(BinaryStream& stream) const;
    void Read(BinaryStream& stream);

    // The defaults of course slot n, with what start gives it: its colour and treatment week. n
    // must be a slot of kCourseColors (0 to 9); another throws std::out_of_range.
    void Init(int32_t n, const CourseStart& start);
    // Makes target a copy of this course; target keeps its courseNum, bColor and ppPC, and is
    // never marked as an intended course. keepName false titles it "copy of " + name.
    void Copy(RegimenClass& target, bool keepName) const;

    int32_t CalcEnabledDays() const;
    // day 0 to 6. A week left empty becomes standardWeek (the program hands its preferences').
    void SetDayEnabled(int64_t day, bool enabled, const std::array<bool, 7>& standardWeek);
    // Weekday indexes 0 to 6, or -1 when there is none.
    int32_t FirstDisabledDay() const;
    int32_t FirstEnabledDay() const;
    int32_t LastEnabledDay() const;
    // Treatment days per week and weekday mask from the preferences given.
    void InitTxDays(const PrefsClass& prefs);

    double GetPC(bool acute) const { return acute ? AcutePC : LateRC; }
    double GetBED(bool acute) const { return acute ? AcuteBED : LateBED; }
    void SetBED(double value, bool acute) { (acute ? AcuteBED : LateBED) = value; }
    void SetPC(double value, bool acute) { (acute ? AcutePC : LateRC) = value; }
};

// The most fractions a course holds: the bound of the fields and arrows, well within what the
// fraction scheduler lays on dates, so the course's days (and its repopulation) stay right.
inline constexpr int32_t kMaxFractions = 999;
static_assert(RegimenClass::kFractionDateSlots == kMaxFractions + 2,
              "every fraction of a course has a date slot");
static_assert(FractionDateSlots::kSlots == RegimenClass::kFractionDateSlots);

// A course never spans more than a hundred years: fractions past that leave it unscheduled.
inline constexpr int32_t kMaxCourseSpanDays = 36525;

// Radionuclide codes that the program itself chooses or tests for; every code is the stored
// value of RegimenClass::isotope.
struct IsotopeCode {
    enum : int32_t { Pd103 = 103, I125 = 125, Ir192 = 192, Other = 999 };
};

// Texts and colours of the course sequence codes.
std::string GetSequenceName(int32_t sequence);
Color GetSequenceColor(int32_t sequence);
