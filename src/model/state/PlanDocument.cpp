/*
 * Turns a PlanState into the bytes of a plan document and back. WritePlanDocument writes the
 * newest layout only; ReadBody walks the same fields in the same order and leaves out the groups
 * that the document's version predates. Nothing in the bytes names a field, so writer and reader
 * have to change together, with a new version constant for an added group. Reading fills a copy
 * that replaces the caller's state only at the end; damaged contents leave by exception and come
 * back as a result code. WriteDocument and ReadDocument connect this to the program-wide variables
 * through PlanState.
 */
#include "state/PlanDocument.h"

#include "base/AppVersion.h"
#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "base/NumericGuards.h"
#include "base/Palette.h"
#include "base/ParseColor.h"
#include "state/Globals.h"
#include "state/HolidayRules.h"
#include "state/IsoEffectClass.h"
#include "state/PlanState.h"
#include "state/WindowCodes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <exception>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

// Versions at which the layout grew: a field group is present when the version is above the
// constant.
constexpr int32_t kLastWithOldTDFPowers = 103; // up to here courses take the standard exponents
constexpr int32_t kLastWithoutPlanHolidays = 104;
constexpr int32_t kLastWithoutPatientDetails = 105;
// Unlike its neighbours this is not a last version. It is also compared for equality, because
// documents of exactly this version hold 16 course records whatever their count field says.
constexpr int32_t kSixteenCourseVersion = 107;
constexpr int32_t kLastWithoutColors = 112;
constexpr int32_t kLastWithoutPlotLayout = 113;
constexpr int32_t kLastWithoutSurvivalFlags = 124;
constexpr int32_t kLastWithoutSurvivalData = 125;
constexpr int32_t kLastWithoutBEDColors = 126;
constexpr int32_t kLastWithOldGridColors = 127;
constexpr int32_t kLastWithoutCurveStyles = 128;
constexpr int32_t kLastWithoutPicture = 129;
constexpr int32_t kLastWithoutBEDHeavy = 130;
constexpr int32_t kLastWithoutPageFlags = 131;
constexpr int32_t kLastWithoutLQLParameters = 135;
constexpr int32_t kLastWithoutIsoCurves = 136;
constexpr int32_t kLastWithoutBEDModels = 137;
constexpr int32_t kLastWithoutAutoFlags = 138;

// A first word above this is no program version: the file is not a plan document.
constexpr int32_t kNewestPlausibleVersion = 9999;

// Course records of documents before version 107, and the most that any document may hold.
constexpr int32_t kOldCourseRecords = 4;
constexpr int32_t kMaxCourseRecords = 16;
// Survival data points are edited by hand; far more than this is a damaged count.
constexpr int32_t kMaxDataPoints = 10000;

// What a document may hold of a course is what the course editor can make: fraction counts up
// to the editor's bound (kMaxFractions) and start dates in the years the calendar shows.
// Anything beyond would only make every recalculation slow.
constexpr int64_t kFirstPlanYear = 1904;
// Inclusive: InPlanYears builds its upper bound from the year after this one.
constexpr int64_t kLastPlanYear = 9899;

// Fillers for the reserved text places. The reader reads and drops them, so what matters is that
// they are there, not what they say.
constexpr const char* kReservedColorText = "000000";
constexpr const char* kReservedText = "none";

// Thrown inside the reader for contents that cannot be a plan of this program.
class DamagedDocument : public std::exception {};

// Values that are not finite would reach the formulas and the screen: the writer puts 0 in
// their place, and a reader that meets one takes the document as damaged.
void WriteFinite(BinaryStream& stream, double value) {
    // Without this replacement a single NaN in the state would produce a file that ReadFinite then
    // refuses as damaged.
    stream.WriteDouble(std::isfinite(value) ? value : 0.0);
}

double ReadFinite(BinaryStream& stream) {
    const double value = stream.ReadDouble();
    if (!std::isfinite(value)) {
        throw DamagedDocument();
    }
    return value;
}

// A selector of the windows outside its range falls back to its first choice.
int32_t InRangeOrZero(int32_t value, int32_t last) {
    // last is itself a valid choice, so callers pass their count minus one. For the 8 course slots
    // last is 7: a stored 7 stays, while 8 and -1 become 0.
    return value >= 0 && value <= last ? value : 0;
}

// The model selectors decide every BED the plan shows: a code the program does not know means
// the document is damaged.
int32_t ModelCode(int32_t value) {
    if (value != 0 && value != 1) {
        throw DamagedDocument();
    }
    return value;
}

// Fills the targets in list order, which is the order on disk. Swapping two entries at a call
// would exchange their values without any error.
void ReadFiniteInto(BinaryStream& stream, std::initializer_list<double*> values) {
    for (double* value : values) {
        *value = ReadFinite(stream);
    }
}

void ReadBooleansInto(BinaryStream& stream, std::initializer_list<bool*> values) {
    for (bool* value : values) {
        *value = stream.ReadBoolean();
    }
}

// Repairs a count where other checks refuse the document: -3 becomes 0, and a value above highest
// becomes highest.
int32_t ClampedCount(int32_t value, int32_t highest) {
    return std::clamp(value, int32_t{0}, highest);
}

bool InPlanYears(const DateTime& date) {
    // The lower bound is included and the upper one excluded. Taking the upper bound from the year
    // 9900 keeps the whole of 9899 inside.
    const double seconds = date.SecondsFrom1970();
    return seconds >= DateTime::FromLocal(kFirstPlanYear, 1, 1).SecondsFrom1970() &&
           seconds < DateTime::FromLocal(kLastPlanYear + 1, 1, 1).SecondsFrom1970();
}

// A start outside the plan's years is taken as now, as a plan course's missing one is.
void ReadCourse(BinaryStream& stream, RegimenClass& course, int32_t slot, int32_t version,
                const DateTime& now, bool planCourse) {
    // Has to come first, as everything below corrects what it stored in the course.
    course.Read(stream);
    // The position decides the number, not the record, so courseNum stays equal to the slot that
    // holds the course.
    course.courseNum = slot;
    course.numFractions = ClampedCount(course.numFractions, kMaxFractions);
    course.savenumFractions = ClampedCount(course.savenumFractions, kMaxFractions);
    // Recomputed from the dates; bounded so that nothing reckons with a stored extreme first.
    course.numDays = ClampedCount(course.numDays, kMaxCourseSpanDays + 1);
    course.gap = ClampedCount(course.gap, kMaxCourseSpanDays);
    // A start of exactly 0 seconds from 1970 means that a plan course has no start. That moment
    // lies within the plan's years, so InPlanYears alone would accept it. For the course read with
    // planCourse false such a start is kept.
    if ((planCourse && course.startDate.SecondsFrom1970() == 0) || !InPlanYears(course.startDate)) {
        course.startDate = now;
    }
    // Comes after the repair of the start, since a bad end takes over the start and would
    // otherwise copy an unusable date.
    if (!InPlanYears(course.endDate)) {
        course.endDate = course.startDate;
    }
    // Applies to versions 102 and 103: the two exponents that Read delivered are replaced by those
    // of the default course.
    if (version <= kLastWithOldTDFPowers) {
        course.biology.TDFdPower = kDefaultCourse.biology.TDFdPower;
        course.biology.TDFTNPower = kDefaultCourse.biology.TDFTNPower;
    }
}

// Reads everything behind the version word into s. The order of the statements is the layout, so
// no read can move, and each version test must consume exactly the bytes that version wrote. It
// throws on damage, when s may already be half filled; it therefore has to work on a copy, as
// ReadPlanDocument gives it.
void ReadBody(BinaryStream& stream, int32_t version, PlanState& s) {
    const int32_t v = version;

    s.courseIndex = InRangeOrZero(stream.ReadInt32(), Plan::kCourseSlots - 1);
    s.tissue.bioModel = ModelCode(stream.ReadInt32());
    s.previewSource = InRangeOrZero(stream.ReadInt32(), kDocumentKindCount - 1);
    // The records themselves come much later. Whether this count is used for them is decided
    // there, by the version.
    int32_t courseRecords = stream.ReadInt32();
    s.numF = stream.ReadInt32();
    s.plotType = InRangeOrZero(stream.ReadInt32(), kPlotTypeCount - 1);
    s.plotFontSize = stream.ReadInt32();

    // A document of version 113 has nothing here and goes on with the next test; one of version
    // 114 has eight integers, 32 bytes. Testing against the wrong constant would shift every field
    // that follows.
    if (v > kLastWithoutPlotLayout) {
        s.plotWidth = stream.ReadInt32();
        s.plotHeight = stream.ReadInt32();
        s.firstF = stream.ReadInt32();
        s.plotDivisions = stream.ReadInt32();
        s.calendarFontSize = stream.ReadInt32();
        s.numYLogs = stream.ReadInt32();
        // Zero and negative values become 12; a positive one is taken as stored.
        if (s.numYLogs <= 0) {
            s.numYLogs = 12;
        }
        s.toleranceColumn = stream.ReadInt32();
        s.toleranceIndex = stream.ReadInt32();
    }
    if (v > kLastWithoutPicture) {
        s.picSrcLeft = stream.ReadInt32();
        s.picSrcTop = stream.ReadInt32();
        s.picSrcWidth = stream.ReadInt32();
        s.picSrcHeight = stream.ReadInt32();
        s.xMajorIncr = stream.ReadInt32();
        s.recipIsoMode = stream.ReadInt32();
        s.numXLogs = stream.ReadInt32();
        // Passes over the single 0 that the writer puts behind numXLogs.
        stream.Skip(4);
    }
    if (v > kLastWithoutBEDModels) {
        s.tissue.acute.bedModel = ModelCode(stream.ReadInt32());
        s.tissue.late.bedModel = ModelCode(stream.ReadInt32());
        // Six reserved integers, 24 bytes, which the writer fills with zeros.
        stream.Skip(6 * 4);
    } else {
        // Set explicitly, although other absent fields keep the value in the state. Otherwise an
        // old plan would be evaluated under the BED model of whichever plan was open before it.
        s.tissue.acute.bedModel = BEDModel::LQ;
        s.tissue.late.bedModel = BEDModel::LQ;
    }

    s.targetAcuteBED = ReadFinite(stream);
    s.toleranceDpF = ReadFinite(stream);
    // ReadFinite lets zero and negative numbers through, so the sign is checked here: 0 and -5
    // become 180, while 200 stays.
    if (s.toleranceDpF <= 0) {
        s.toleranceDpF = 180;
    }
    s.tissue.acute.abRatio = ReadFinite(stream);
    s.tissue.late.abRatio = ReadFinite(stream);
    stream.Skip(8); // reserved
    // Ten doubles, 80 bytes, that every readable version holds. They match the writer's list from
    // lowBED to the DT of the late tissue.
    ReadFiniteInto(stream, {&s.lowBED, &s.hiBED, &s.lateF, &s.outlookStart, &s.picDestWidth,
                            &s.picDestHeight, &s.picDestLeft, &s.picDestTop, &s.tissue.acute.DT,
                            &s.tissue.late.DT});
    stream.Skip(8); // reserved
    if (v > kLastWithoutLQLParameters) {
        ReadFiniteInto(stream, {&s.isoYMax, &s.isoXMax, &s.tissue.acute.DTk, &s.tissue.late.DTk,
                                &s.tissue.acute.gammaAlpha, &s.tissue.late.gammaAlpha});
        stream.Skip(2 * 8); // reserved
    }
    // Stands outside the version test, so a DTk carried over from the state for a document of
    // version 135 or older is checked as well.
    if (s.tissue.acute.DTk <= 0) {
        s.tissue.acute.DTk = 1;
    }
    if (s.tissue.late.DTk <= 0) {
        s.tissue.late.DTk = 1;
    }

    // The flag groups below follow the layout, not the versions that introduced them. The auto
    // flags, present from 139, stand before bedHeavy, present from 131; a document of version 131
    // therefore passes over the former and still has the latter.
    ReadBooleansInto(stream,
                     {&s.yRangeAuto, &s.acute, &s.tissue.includeRepopulation, &s.tissue.useK,
                      &s.outlookAuto, &s.plotAcute, &s.plotLate, &s.patient.emailOK});
    if (v > kLastWithoutSurvivalFlags) {
        ReadBooleansInto(stream, {&s.plotAlpha, &s.plotBeta, &s.plotLQ, &s.plotLQL, &s.plotLegend,
                                  &s.plotData, &s.plotLQLX, &s.plotN});
    }
    if (v > kLastWithoutCurveStyles) {
        ReadBooleansInto(stream, {&s.acute2Heavy, &s.late2Heavy, &s.acuteHeavy, &s.lateHeavy,
                                  &s.acute2Dashed, &s.late2Dashed, &s.acuteDashed, &s.lateDashed});
    }
    if (v > kLastWithoutPageFlags) {
        ReadBooleansInto(stream, {&s.landscape, &s.plotDRF, &s.xMajor, &s.xMinor, &s.yMajor,
                                  &s.yMinor, &s.tissue.acute.autoDT, &s.plotDpF});
    }
    if (v > kLastWithoutAutoFlags) {
        ReadBooleansInto(stream,
                         {&s.tissue.acute.autoGammaAlpha, &s.tissue.late.autoGammaAlpha,
                          &s.tissue.late.autoDT, &s.xRangeAuto, &s.xAxisBED, &s.toleranceBED});
        // The two false flags at the end of the writer's list, one byte each.
        stream.Skip(2);
    }
    if (v > kLastWithoutBEDHeavy) {
        for (bool& heavy : s.bedHeavy) {
            heavy = stream.ReadBoolean();
        }
    }
    if (v > kLastWithoutPageFlags) {
        for (bool& dashed : s.bedDashed) {
            dashed = stream.ReadBoolean();
        }
    }

    s.acuteTissueName = stream.ReadText();
    s.lateTissueName = stream.ReadText();
    s.patient.revision = stream.ReadText();
    s.residentName = stream.ReadText();
    s.patient.name = stream.ReadText();
    s.plannerName = stream.ReadText();
    s.docSpareText = stream.ReadText();
    s.doctorName = stream.ReadText();
    if (v > kLastWithoutPatientDetails) {
        s.patient.ID = stream.ReadText();
        s.holidaySet = stream.ReadText();
        s.patient.site = stream.ReadText();
        s.patient.stage = stream.ReadText();
        s.patient.protocol = stream.ReadText();
        s.patient.misc = stream.ReadText();
        s.patient.gender = stream.ReadText();
        s.patient.emailcc = stream.ReadText();
    }
    if (v > kLastWithoutColors) {
        // late2 comes before acute2 here, the reverse of their order among the heavy and dashed
        // flags.
        s.acuteColor = ParseColor(stream.ReadText());
        s.lateColor = ParseColor(stream.ReadText());
        s.late2Color = ParseColor(stream.ReadText());
        s.acute2Color = ParseColor(stream.ReadText());
        // The two texts are in every document that has colors and must be consumed in any case.
        // Their contents count only above version 127; older documents get the two palette grays.
        const std::string gridText = stream.ReadText();
        const std::string minorGridText = stream.ReadText();
        if (v > kLastWithOldGridColors) {
            s.gridColor = ParseColor(gridText);
            s.minorGridColor = ParseColor(minorGridText);
        } else {
            s.gridColor = palette::kGray224;
            s.minorGridColor = palette::kGray244;
        }
        // A text has no fixed length, so a reserved one has to be read and dropped; Skip serves
        // only for fields of known size.
        stream.ReadText(); // reserved
        stream.ReadText();
        if (v > kLastWithoutBEDColors) {
            for (Color& color : s.bedColors) {
                color = ParseColor(stream.ReadText());
            }
        }
        s.plotFontName = stream.ReadText();
        s.calendarFontName = stream.ReadText();
        for (int i = 0; i < 6; ++i) {
            stream.ReadText(); // reserved
        }
    }

    // front() needs a non-empty string, hence the test. Only the first letter counts: "male"
    // becomes "M", and anything that does not begin with M or m, an empty text included, becomes
    // "F".
    const char first = s.patient.gender.empty() ? '\0' : s.patient.gender.front();
    s.patient.gender = (first == 'M' || first == 'm') ? "M" : "F";

    // The clock is read once, so all courses that need a replacement start get the same moment.
    const DateTime now = DateTime::Now();
    ReadCourse(stream, s.escCourse, 0, v, now, false);

    // The stored count is overridden up to version 107: 16 records for 107 itself, 4 for anything
    // older. From 108 on it is used, and a negative count or one above 16 is damage. The present
    // writer stores 8.
    if (v == kSixteenCourseVersion) {
        courseRecords = kMaxCourseRecords;
    } else if (v < kSixteenCourseVersion) {
        courseRecords = kOldCourseRecords;
    } else if (courseRecords < 0 || courseRecords > kMaxCourseRecords) {
        throw DamagedDocument();
    }
    // Every record has to be read, even one that is overwritten at once, because the next field
    // follows the last record. With 16 records, record 3 goes to slot 3 and records 7 to 15 all go
    // to slot 7, where record 15 remains. With 4 records, slots 4 to 7 keep what the state held.
    for (int32_t i = 0; i < courseRecords; ++i) {
        // Records beyond the eighth pass through the last slot, which keeps the last of them.
        const int32_t slot = i < Plan::kCourseSlots ? i : Plan::kCourseSlots - 1;
        RegimenClass& course = s.courses[static_cast<std::size_t>(slot)];
        ReadCourse(stream, course, slot, v, now, true);
    }

    if (v > kLastWithoutPlanHolidays) {
        s.planHolidays.Init();
        s.planHolidays.ReadBinary(stream, v);
    }

    if (v > kLastWithoutSurvivalData) {
        const int32_t points = stream.ReadInt32();
        // A pair takes 16 bytes, two doubles. Checking the count against the bytes left stops a
        // damaged count before memory is taken for it: 100 points with 1599 bytes left give 1599 /
        // 16 = 99, so the document is refused. The test for points > 0 keeps a negative count out
        // of the cast, where it would become a huge unsigned number.
        if (points > kMaxDataPoints ||
            (points > 0 && static_cast<std::size_t>(points) > stream.Remaining() / 16)) {
            throw DamagedDocument();
        }
        if (points > 0) {
            s.dataDoses.assign(static_cast<std::size_t>(points), 0.0);
            s.dataSF.assign(static_cast<std::size_t>(points), 0.0);
            // The pairs are interleaved on disk, each dose followed by its dataSF value; the two
            // lists are not stored one after the other.
            for (std::size_t i = 0; i < static_cast<std::size_t>(points); ++i) {
                s.dataDoses[i] = ReadFinite(stream);
                s.dataSF[i] = ReadFinite(stream);
            }
        }
    }

    if (v > kLastWithoutIsoCurves) {
        // The program keeps 16 curves; a document with more is not one of its own.
        const std::size_t countAt = stream.Position();
        // Only looks at the count. The position is set back afterwards because ReadIsoCurves
        // starts at the count itself.
        if (stream.ReadInt32() > IsoEffectClass::kCurveCount) {
            throw DamagedDocument();
        }
        stream.SetPosition(countAt);
        ReadIsoCurves(stream, s.isoCurves);
    }

    // A document of this program or an older one ends with the layout; bytes beyond it mean
    // the file is something else. Later versions may have appended fields.
    if (v <= AppVersionWord() && !stream.IsEOF()) {
        throw DamagedDocument();
    }
}

} // namespace

void WritePlanDocument(BinaryStream& stream, const PlanState& s) {
    // A fresh stream drops earlier bytes and the old position, so the version word ends up at the
    // very start, where ReadPlanDocument looks for it.
    stream = BinaryStream();

    // The reader decides from this number alone which groups are present, so all groups of the
    // current layout have to be written, even those holding only defaults.
    stream.WriteInt32(AppVersionWord());
    stream.WriteInt32(s.courseIndex);
    stream.WriteInt32(s.tissue.bioModel);
    stream.WriteInt32(s.previewSource);
    // Has to equal the number of records that the loop over courses writes further down. escCourse
    // stands before them and is not counted.
    stream.WriteInt32(Plan::kCourseSlots);
    stream.WriteInt32(s.numF);
    stream.WriteInt32(s.plotType);
    stream.WriteInt32(s.plotFontSize);
    // The elements of the braced list must share one type, and the font size is brought to int32_t
    // by ClampToInt32. The literal zeros fill reserved places: one behind numXLogs and six behind
    // the two BED models, matching the reader's Skip(4) and Skip(6 * 4).
    for (int32_t value : {s.plotWidth,
                          s.plotHeight,
                          s.firstF,
                          s.plotDivisions,
                          ClampToInt32(s.calendarFontSize),
                          s.numYLogs,
                          s.toleranceColumn,
                          s.toleranceIndex,
                          s.picSrcLeft,
                          s.picSrcTop,
                          s.picSrcWidth,
                          s.picSrcHeight,
                          s.xMajorIncr,
                          s.recipIsoMode,
                          s.numXLogs,
                          0,
                          s.tissue.acute.bedModel,
                          s.tissue.late.bedModel,
                          0,
                          0,
                          0,
                          0,
                          0,
                          0}) {
        stream.WriteInt32(value);
    }

    // 24 doubles, 192 bytes. The zeros at the fifth, the sixteenth and the last two places are the
    // ones the reader skips.
    for (double value : {s.targetAcuteBED,
                         s.toleranceDpF,
                         s.tissue.acute.abRatio,
                         s.tissue.late.abRatio,
                         0.0,
                         s.lowBED,
                         s.hiBED,
                         s.lateF,
                         s.outlookStart,
                         s.picDestWidth,
                         s.picDestHeight,
                         s.picDestLeft,
                         s.picDestTop,
                         s.tissue.acute.DT,
                         s.tissue.late.DT,
                         0.0,
                         s.isoYMax,
                         s.isoXMax,
                         s.tissue.acute.DTk,
                         s.tissue.late.DTk,
                         s.tissue.acute.gammaAlpha,
                         s.tissue.late.gammaAlpha,
                         0.0,
                         0.0}) {
        WriteFinite(stream, value);
    }

    // 40 flags: four groups of eight, the six auto and axis flags, and two reserved ones. The
    // reader tests the version per group, so a new flag cannot be slipped into the middle of one.
    for (bool flag : {s.yRangeAuto,
                      s.acute,
                      s.tissue.includeRepopulation,
                      s.tissue.useK,
                      s.outlookAuto,
                      s.plotAcute,
                      s.plotLate,
                      s.patient.emailOK,
                      s.plotAlpha,
                      s.plotBeta,
                      s.plotLQ,
                      s.plotLQL,
                      s.plotLegend,
                      s.plotData,
                      s.plotLQLX,
                      s.plotN,
                      s.acute2Heavy,
                      s.late2Heavy,
                      s.acuteHeavy,
                      s.lateHeavy,
                      s.acute2Dashed,
                      s.late2Dashed,
                      s.acuteDashed,
                      s.lateDashed,
                      s.landscape,
                      s.plotDRF,
                      s.xMajor,
                      s.xMinor,
                      s.yMajor,
                      s.yMinor,
                      s.tissue.acute.autoDT,
                      s.plotDpF,
                      s.tissue.acute.autoGammaAlpha,
                      s.tissue.late.autoGammaAlpha,
                      s.tissue.late.autoDT,
                      s.xRangeAuto,
                      s.xAxisBED,
                      s.toleranceBED,
                      false,
                      false}) {
        stream.WriteBoolean(flag);
    }
    // All heavy flags come before all dashed ones, not curve by curve, because the reader takes
    // the two arrays under different version tests.
    for (bool heavy : s.bedHeavy) {
        stream.WriteBoolean(heavy);
    }
    for (bool dashed : s.bedDashed) {
        stream.WriteBoolean(dashed);
    }

    // WriteText cuts each text to 255 bytes at a character boundary.
    for (const std::string* text :
         {&s.acuteTissueName, &s.lateTissueName, &s.patient.revision, &s.residentName,
          &s.patient.name, &s.plannerName, &s.docSpareText, &s.doctorName, &s.patient.ID,
          &s.holidaySet, &s.patient.site, &s.patient.stage, &s.patient.protocol, &s.patient.misc,
          &s.patient.gender, &s.patient.emailcc}) {
        stream.WriteText(*text);
    }
    for (const Color* color : {&s.acuteColor, &s.lateColor, &s.late2Color, &s.acute2Color,
                               &s.gridColor, &s.minorGridColor}) {
        stream.WriteText(ColorText(*color));
    }
    stream.WriteText(kReservedColorText);
    stream.WriteText(kReservedColorText);
    for (const Color& color : s.bedColors) {
        stream.WriteText(ColorText(color));
    }
    stream.WriteText(s.plotFontName);
    stream.WriteText(s.calendarFontName);
    for (int i = 0; i < 6; ++i) {
        stream.WriteText(kReservedText);
    }

    s.escCourse.Write(stream);
    for (const RegimenClass& course : s.courses) {
        course.Write(stream);
    }
    s.planHolidays.WriteBinary(stream);

    // The survival data lists are kept equally long; only complete pairs are written.
    const std::size_t points = std::min(s.dataDoses.size(), s.dataSF.size());
    // The count and the loop apply the same limit. With 10050 pairs, 10000 is written and 10000
    // pairs follow; a count that disagreed with the loop would make the reader take pairs for iso
    // curves.
    stream.WriteInt32(static_cast<int32_t>(std::min<std::size_t>(points, kMaxDataPoints)));
    for (std::size_t i = 0; i < points && i < static_cast<std::size_t>(kMaxDataPoints); ++i) {
        WriteFinite(stream, s.dataDoses[i]);
        WriteFinite(stream, s.dataSF[i]);
    }
    WriteIsoCurves(stream, s.isoCurves);
}

DocumentReadResult ReadPlanDocument(BinaryStream& stream, PlanState& state) {
    stream.SetPosition(0);
    try {
        // Read inside the try block, so a stream too short to hold even the version is reported as
        // damaged.
        const int32_t version = stream.ReadInt32();
        // Plausibility is tested before age, so that a foreign file is not called too old. -5 and
        // 20000 are damaged, 101 is too old and 102 is read. A version newer than this program is
        // still attempted.
        if (version < 0 || version > kNewestPlausibleVersion) {
            return DocumentReadResult::kDamaged;
        }
        if (version < kOldestReadableDocument) {
            return DocumentReadResult::kTooOld;
        }
        // Starting from a copy is what lets fields absent from an older document keep their
        // values. It also leaves state untouched when ReadBody throws halfway.
        PlanState staged = state;
        ReadBody(stream, version, staged);
        state = std::move(staged);
        return DocumentReadResult::kRead;
    } catch (const std::exception&) {
        // A stream that ends early, or contents no plan can hold.
        return DocumentReadResult::kDamaged;
    }
}

bool WriteDocument(BinaryStream& stream) {
    WritePlanDocument(stream, PlanState::Capture());
    return true;
}

DocumentReadResult ReadDocument(BinaryStream& stream) {
    // The open plan is the base, so whatever an older document does not hold stays as it is in the
    // program.
    PlanState state = PlanState::Capture();
    const DocumentReadResult result = ReadPlanDocument(stream, state);
    if (result == DocumentReadResult::kRead) {
        // Only a complete read reaches the program-wide variables; after any other result the open
        // plan is as before. The holiday set can be followed only once Apply has put the new plan
        // in place.
        state.Apply();
        // The plan is scheduled under the holidays it names, not under those last loaded.
        FollowPlanHolidaySet();
    }
    return result;
}

std::string DocumentReadProblem(DocumentReadResult result, const std::string& documentName) {
    switch (result) {
    case DocumentReadResult::kRead:
        return {};
    case DocumentReadResult::kTooOld:
        return "The file " + documentName +
               " was written by a version of Velquin too old to be read. Nothing was opened.";
    case DocumentReadResult::kNotRead:
        return "The file " + documentName + " could not be read. Nothing was opened.";
    case DocumentReadResult::kNotRegular:
        return documentName + " is not a regular file, so it was not read. Nothing was opened.";
    case DocumentReadResult::kDamaged:
        // Leaves the switch for the general sentence below. Without a default label, a compiler
        // can warn when a new result is added and not handled here.
        break;
    }
    return "The file " + documentName + " is damaged or is not a Velquin plan. Nothing was opened.";
}
