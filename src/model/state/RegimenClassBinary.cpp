// The binary form of a course record inside plan documents.

#include "base/AppVersion.h"
#include "base/BinaryStream.h"
#include "state/Modalities.h"
#include "state/RegimenClass.h"

#include <cmath>
#include <limits>

namespace {

// Versions at which the record's layout grew.
constexpr int32_t kFirstVersionWord = 100; // below: no version word, the Int32 is the type
constexpr int32_t kLastWithoutRepairBlock = 122;
constexpr int32_t kFirstWithLateRepairFlag = 141;
constexpr int32_t kLastWithoutIntendedFlags = 154;
constexpr int32_t kFirstWith1970Dates = 181;

constexpr int kReservedTexts = 6;

// The carried doses are stored as whole numbers, cut toward zero. Values that are not finite or
// do not fit an Int32 would make the conversion undefined: they go out as 0 or the nearest
// limit.
int32_t WholeNumber(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double cut = std::trunc(value);
    if (cut <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
        return std::numeric_limits<int32_t>::min();
    }
    if (cut >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(cut);
}

int32_t WeekdayMask(const RegimenClass& course) {
    int32_t mask = 0;
    for (int day = 0; day < 7; ++day) {
        if (course.dayEnabled[static_cast<std::size_t>(day)]) {
            mask |= 1 << day;
        }
    }
    return mask;
}

// Seconds from 1970 of 1904-01-01 00:00 local time, the epoch of the dates of old records.
double Epoch1904() {
    return DateTime::FromLocal(1904, 1, 1).SecondsFrom1970();
}

// A stored Double that is not a number or infinite (a damaged file) is taken as 0, so that no
// value read from a plan reaches the formulas or the screen as NaN or infinity.
double ReadFinite(BinaryStream& stream) {
    const double value = stream.ReadDouble();
    return std::isfinite(value) ? value : 0.0;
}

// The isodose percentages divide doses: a stored value that is not above 0 means 100.
double ValidPercentage(double value) {
    return value > 0 ? value : 100.0;
}

void ReadRecord(BinaryStream& stream, RegimenClass& course) {
    int32_t version = stream.ReadInt32();
    if (version < kFirstVersionWord) {
        course.type = CourseTypeFromStored(version);
        version = 0;
    } else {
        course.type = CourseTypeFromStored(stream.ReadInt32());
    }

    course.EBRTLockedField = stream.ReadInt32();
    stream.Skip(2 * 4);
    course.numDays = stream.ReadInt32();
    course.numFractions = stream.ReadInt32();
    course.LDRLockedField = stream.ReadInt32();
    course.isotope = stream.ReadInt32();
    course.gap = stream.ReadInt32();
    course.courseNum = stream.ReadInt32();
    course.savedosePerFrac = stream.ReadInt32();
    course.TxDaysPerWk = stream.ReadInt32();
    course.sequence = stream.ReadInt32();
    const int32_t mask = stream.ReadInt32();
    course.savetotalDose = stream.ReadInt32();
    course.savenumFractions = stream.ReadInt32();

    for (double* value :
         {&course.TDF, &course.NTCP, &course.doseRate, &course.time, &course.targetBED, &course.RBE,
          &course.RxFrac, &course.biology.Tk, &course.biology.TDFdPower, &course.biology.TDFTNPower,
          &course.Tgap, &course.biology.Thalf, &course.biology.k, &course.biology.Tpot,
          &course.biology.Alpha, &course.Beta}) {
        *value = ReadFinite(stream);
    }

    if (version > kLastWithoutRepairBlock) {
        course.biology.LateRepair = ReadFinite(stream);
        course.NTCP_N0 = ReadFinite(stream);
        course.biology.Thalf = ReadFinite(stream);
        stream.Skip(4 * 8);
        course.doseTxPct = ValidPercentage(ReadFinite(stream));
    }
    course.doseRxPct = ValidPercentage(ReadFinite(stream));

    course.AcuteBED = ReadFinite(stream);
    course.LateBED = ReadFinite(stream);
    course.AcutePC = ReadFinite(stream);
    course.LateRC = ReadFinite(stream);
    course.totalDose = ReadFinite(stream);

    const double start = ReadFinite(stream);
    const double end = ReadFinite(stream);
    const double base = version < kFirstWith1970Dates ? Epoch1904() : 0.0;
    course.startDate = DateTime(start + base);
    course.endDate = DateTime(end + base);

    for (bool* flag :
         {&course.BID, &course.include, &course.planComplete, &course.biology.useK, &course.matchTR,
          &course.biology.useLateRepair, &course.simulation, &course.autoStart}) {
        *flag = stream.ReadBoolean();
    }
    if (version < kFirstWithLateRepairFlag) {
        course.biology.useLateRepair = false;
    }
    if (version > kLastWithoutIntendedFlags) {
        course.AcuteIntended = stream.ReadBoolean();
        course.LateIntended = stream.ReadBoolean();
        course.biology.useTminus1 = stream.ReadBoolean();
        stream.Skip(5);
    } else {
        course.AcuteIntended = false;
        course.LateIntended = false;
        course.biology.useTminus1 = false;
    }

    course.name = stream.ReadText();
    for (int i = 0; i < kReservedTexts; ++i) {
        stream.ReadText();
    }
    course.NTCP_comment = stream.ReadText();

    if ((mask & 0x7F) == 0) {
        // An empty week in a stored record means Monday to Friday. Bits above Saturday alone
        // would leave the course with no treatment day at all, so they read the same way.
        for (int day = 0; day < 7; ++day) {
            course.dayEnabled[static_cast<std::size_t>(day)] = day >= 1 && day <= 5;
        }
    } else {
        for (int day = 0; day < 7; ++day) {
            course.dayEnabled[static_cast<std::size_t>(day)] = (mask & (1 << day)) != 0;
        }
    }
    course.numEnabledDays = course.CalcEnabledDays();
}

} // namespace

void RegimenClass::Write(BinaryStream& stream) const {
    const int32_t mask = WeekdayMask(*this);
    const CourseBiology& b = biology;

    stream.WriteInt32(AppVersionWord());
    stream.WriteInt32(StoredCode(type));
    stream.WriteInt32(EBRTLockedField);
    stream.WriteInt32(0);
    stream.WriteInt32(0);
    stream.WriteInt32(numDays);
    stream.WriteInt32(numFractions);
    stream.WriteInt32(LDRLockedField);
    // Only the low 32 bits of the radionuclide code are stored.
    stream.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(isotope)));
    stream.WriteInt32(gap);
    stream.WriteInt32(courseNum);
    stream.WriteInt32(WholeNumber(savedosePerFrac));
    stream.WriteInt32(TxDaysPerWk);
    stream.WriteInt32(sequence);
    stream.WriteInt32(mask);
    stream.WriteInt32(WholeNumber(savetotalDose));
    stream.WriteInt32(savenumFractions);

    for (double value : {TDF, NTCP, doseRate, time, targetBED, RBE, RxFrac, b.Tk, b.TDFdPower,
                         b.TDFTNPower, Tgap, b.Thalf, b.k, b.Tpot, b.Alpha, Beta}) {
        stream.WriteDouble(value);
    }
    for (double value : {b.LateRepair, NTCP_N0, b.Thalf, 0.0, 0.0, 0.0, 0.0, doseTxPct}) {
        stream.WriteDouble(value);
    }
    for (double value : {doseRxPct, AcuteBED, LateBED, AcutePC, LateRC, totalDose,
                         startDate.SecondsFrom1970(), endDate.SecondsFrom1970()}) {
        stream.WriteDouble(value);
    }

    for (bool flag :
         {BID, include, planComplete, b.useK, matchTR, b.useLateRepair, simulation, autoStart,
          AcuteIntended, LateIntended, b.useTminus1, false, false, false, false, false}) {
        stream.WriteBoolean(flag);
    }

    stream.WriteText(name);
    for (const char* reserved :
         {"string2", "string3", "string4", "string5", "string6", "string7"}) {
        stream.WriteText(reserved);
    }
    stream.WriteText(NTCP_comment);
}

void RegimenClass::Read(BinaryStream& stream) {
    // Parse into a copy so that a record cut short changes neither this course nor the stream.
    const std::size_t start = stream.Position();
    RegimenClass staged = *this;
    try {
        ReadRecord(stream, staged);
        staged.lockedTotalDose = staged.totalDose;
        staged.lockedTotalFor = staged.totalDose;
    } catch (const BinaryStreamError&) {
        stream.SetPosition(start);
        throw;
    }
    *this = staged;
}
