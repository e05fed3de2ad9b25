/*
 * Tests how a plan is written to a byte stream and read back, in the current layout, in those of
 * other versions and when the bytes are damaged. FilledState builds plans from a seed, and many
 * tests read the bytes of one seed into the plan of another, so that a field left behind shows as
 * the other seed's value. DocumentBytes serves as the equality test for whole plans. CraftDocument
 * lays out versions by hand, apart from the program's writer. Tests that go through the program's
 * variables call InitGlobals first, since those are shared by the whole process.
 */
#include "state/PlanDocument.h"
#include "base/AppVersion.h"
#include "base/BinaryStream.h"
#include "base/Palette.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/IsoEffectClass.h"
#include "state/PlanState.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// A plan in which every value differs from the start-up values and between the two seeds, so
// that a field read into the wrong place, or not read at all, shows.
PlanState FilledState(int seed) {
    // The result depends on the program's gPrefs as well as on the seed, since the course starts
    // are taken from it. Two seeds compared with each other should be one odd and one even, or
    // their flags would agree.
    PlanState s;
    const bool on = seed % 2 == 1;
    // The counter moves by the same steps for every seed up to the survival data, so one field in
    // neighbouring seeds differs by 100: numF is 101 for seed 1 and 201 for seed 2, plotFontSize
    // 102 and 202. Adding or removing a call shifts the values after it but keeps that distance.
    int n = seed * 100;
    const auto next = [&n] { return ++n; };
    // A quarter is exact in binary, so a value survives the trip through a Double unchanged and
    // can be compared with ==.
    const auto nextDouble = [&n] { return ++n + 0.25; };

    // Codes are reduced to small ranges because the reader corrects or refuses others: a
    // courseIndex of 9 comes back as 0, and a bioModel of 2 makes the document damaged. A raw
    // counter value here would break the round trip.
    s.courseIndex = seed % 8;
    s.tissue.bioModel = on ? 1 : 0;
    s.previewSource = seed % 6;
    s.numF = next();
    s.plotType = seed % 10;
    s.plotFontSize = next();
    s.plotWidth = next();
    s.plotHeight = next();
    s.firstF = next();
    s.plotDivisions = next();
    s.calendarFontSize = next();
    s.numYLogs = next();
    s.toleranceColumn = next();
    s.toleranceIndex = next();
    s.picSrcLeft = next();
    s.picSrcTop = next();
    s.picSrcWidth = next();
    s.picSrcHeight = next();
    s.xMajorIncr = next();
    s.recipIsoMode = next();
    s.numXLogs = next();
    s.tissue.acute.bedModel = on ? 1 : 0;
    s.tissue.late.bedModel = on ? 1 : 0;

    // The counter has made 17 values by now, so for seed 1 targetAcuteBED gets 118.25 and
    // toleranceDpF 119.25. None is zero or negative, which matters for toleranceDpF and the two
    // DTk values, as the reader would replace them.
    for (double* value : {&s.targetAcuteBED,
                          &s.toleranceDpF,
                          &s.tissue.acute.abRatio,
                          &s.tissue.late.abRatio,
                          &s.lowBED,
                          &s.hiBED,
                          &s.lateF,
                          &s.outlookStart,
                          &s.picDestWidth,
                          &s.picDestHeight,
                          &s.picDestLeft,
                          &s.picDestTop,
                          &s.tissue.acute.DT,
                          &s.tissue.late.DT,
                          &s.isoYMax,
                          &s.isoXMax,
                          &s.tissue.acute.DTk,
                          &s.tissue.late.DTk,
                          &s.tissue.acute.gammaAlpha,
                          &s.tissue.late.gammaAlpha}) {
        *value = nextDouble();
    }

    // Flags alternate within the plan and are inverted between odd and even seeds.
    bool flag = on;
    // The order is that of the flags in the document, so neighbours hold opposite values and a
    // reader that is off by one place gets them wrong. For seed 1 yRangeAuto is true and acute
    // false; for seed 2 it is the other way round.
    for (bool* value : {&s.yRangeAuto,
                        &s.acute,
                        &s.tissue.includeRepopulation,
                        &s.tissue.useK,
                        &s.outlookAuto,
                        &s.plotAcute,
                        &s.plotLate,
                        &s.patient.emailOK,
                        &s.plotAlpha,
                        &s.plotBeta,
                        &s.plotLQ,
                        &s.plotLQL,
                        &s.plotLegend,
                        &s.plotData,
                        &s.plotLQLX,
                        &s.plotN,
                        &s.acute2Heavy,
                        &s.late2Heavy,
                        &s.acuteHeavy,
                        &s.lateHeavy,
                        &s.acute2Dashed,
                        &s.late2Dashed,
                        &s.acuteDashed,
                        &s.lateDashed,
                        &s.landscape,
                        &s.plotDRF,
                        &s.xMajor,
                        &s.xMinor,
                        &s.yMajor,
                        &s.yMinor,
                        &s.tissue.acute.autoDT,
                        &s.plotDpF,
                        &s.tissue.acute.autoGammaAlpha,
                        &s.tissue.late.autoGammaAlpha,
                        &s.tissue.late.autoDT,
                        &s.xRangeAuto,
                        &s.xAxisBED,
                        &s.toleranceBED}) {
        *value = flag;
        flag = !flag;
    }
    for (std::size_t i = 0; i < s.bedHeavy.size(); ++i) {
        // Heavy flags repeat by two and dashed ones by three, so the arrays differ from each
        // other: for seed 1 heavy is set at 0, 2, 4 and dashed at 0, 3, 6. An even seed inverts
        // both.
        s.bedHeavy[i] = (i % 2 == 0) == on;
        s.bedDashed[i] = (i % 3 == 0) == on;
    }

    const std::string tag = "s" + std::to_string(seed) + "-";
    for (std::string* text :
         {&s.acuteTissueName, &s.lateTissueName, &s.residentName, &s.plannerName, &s.docSpareText,
          &s.doctorName, &s.holidaySet, &s.plotFontName, &s.calendarFontName, &s.patient.name,
          &s.patient.ID, &s.patient.site, &s.patient.stage, &s.patient.misc, &s.patient.protocol,
          &s.patient.emailcc, &s.patient.revision}) {
        *text = tag + std::to_string(next());
    }
    s.patient.gender = on ? "F" : "M";

    // Steps by three so that neighbouring colours share no byte; for seed 1 the first is 157, 158,
    // 159 and the next 160, 161, 162. The casts wrap above 255, but values 100 apart still differ
    // after that.
    const auto color = [&n]() {
        n += 3;
        return Color{static_cast<uint8_t>(n), static_cast<uint8_t>(n + 1),
                     static_cast<uint8_t>(n + 2)};
    };
    for (Color* value : {&s.acuteColor, &s.lateColor, &s.late2Color, &s.acute2Color, &s.gridColor,
                         &s.minorGridColor}) {
        *value = color();
    }
    for (Color& value : s.bedColors) {
        value = color();
    }

    // A treatment week of Monday to Friday, as every stored course has one.
    const auto monToFri = [](RegimenClass& course) {
        course.dayEnabled = {false, true, true, true, true, true, false, false};
        course.numEnabledDays = 5;
    };
    s.escCourse.Init(0, CourseStart::OfProgram(0, gPrefs));
    monToFri(s.escCourse);
    s.escCourse.name = tag + "equivalent";
    s.escCourse.totalDose = nextDouble();
    for (int i = 0; i < Plan::kCourseSlots; ++i) {
        RegimenClass& course = s.courses[static_cast<std::size_t>(i)];
        course.Init(i, CourseStart::OfProgram(i, gPrefs));
        monToFri(course);
        course.courseNum = i;
        course.name = tag + "course " + std::to_string(i);
        course.totalDose = nextDouble();
        course.numFractions = next();
        course.biology.TDFdPower = nextDouble();
        course.biology.TDFTNPower = -nextDouble();
        course.include = on;
    }

    s.planHolidays.Init();
    MyDateClass closed;
    closed.schedule = MyDateClass::kSpecificDate;
    // The day stays at 28 or below, so the date exists in any month. Seeds 1 and 2 differ in month
    // and day, 2 and 2 against 3 and 3, which the version tests rely on.
    closed.year = 2000 + seed;
    closed.month = 1 + seed % 12;
    closed.day = 1 + seed % 28;
    closed.enabled = MyDateClass::kClosed;
    closed.name = tag + "closed";
    closed.comment = tag + "comment";
    s.planHolidays.dateList.push_back(closed);

    s.dataDoses.clear();
    s.dataSF.clear();
    // The number of points changes with the seed, 6 for seed 1 and 7 for seed 2, so a list that
    // was not replaced differs in length too. Both lists must grow together, as the document
    // stores them as pairs under a single count.
    for (int i = 0; i < 5 + seed % 3; ++i) {
        s.dataDoses.push_back(nextDouble());
        s.dataSF.push_back(1.0 / (i + 2 + seed));
    }

    s.isoCurves.assign(IsoEffectClass::kCurveCount, IsoEffectClass());
    for (IsoEffectClass& curve : s.isoCurves) {
        curve.abRatio = nextDouble();
        curve.enable = on;
        curve.acuteStyle.colour = color();
    }
    return s;
}

std::string DocumentBytes(const PlanState& state) {
    // The bytes cover just the fields a document carries, so equal bytes say nothing of other
    // members of the state.
    BinaryStream stream;
    WritePlanDocument(stream, state);
    return stream.BytesAsString();
}

template <typename Record> std::string RecordBytes(const Record& record) {
    BinaryStream stream;
    record.Write(stream);
    return stream.BytesAsString();
}

DocumentReadResult ReadBytes(const std::string& bytes, PlanState& state) {
    // state is both input and output: fields that the document lacks keep what the caller put
    // there, and a refused document must leave it as it was.
    BinaryStream stream(bytes);
    return ReadPlanDocument(stream, state);
}

TEST(PlanDocument, RoundTripCarriesEveryField) {
    const PlanState written = FilledState(3);
    PlanState read = FilledState(4);
    ASSERT_EQ(ReadBytes(DocumentBytes(written), read), DocumentReadResult::kRead);

    // Every field lands where it came from: writing what was read gives the same bytes.
    EXPECT_EQ(DocumentBytes(read), DocumentBytes(written));

    // The bytes alone would not show a field that both writer and reader leave out, so these
    // compare the members themselves.
    EXPECT_EQ(read.patient.name, written.patient.name);
    EXPECT_EQ(read.patient.ID, written.patient.ID);
    EXPECT_EQ(read.patient.site, written.patient.site);
    EXPECT_EQ(read.patient.stage, written.patient.stage);
    EXPECT_EQ(read.patient.misc, written.patient.misc);
    EXPECT_EQ(read.patient.protocol, written.patient.protocol);
    EXPECT_EQ(read.patient.emailcc, written.patient.emailcc);
    EXPECT_EQ(read.patient.revision, written.patient.revision);
    EXPECT_EQ(read.patient.gender, "F");
    EXPECT_EQ(read.patient.emailOK, written.patient.emailOK);
    EXPECT_EQ(read.calendarFontSize, written.calendarFontSize);
    EXPECT_EQ(read.tissue.acute.abRatio, written.tissue.acute.abRatio);
    EXPECT_EQ(read.tissue.late.abRatio, written.tissue.late.abRatio);
    EXPECT_EQ(read.bedColors, written.bedColors);
    EXPECT_EQ(read.minorGridColor, written.minorGridColor);
    EXPECT_EQ(read.dataDoses, written.dataDoses);
    EXPECT_EQ(read.dataSF, written.dataSF);
    EXPECT_EQ(read.planHolidays.dateList, written.planHolidays.dateList);
    for (int i = 0; i < Plan::kCourseSlots; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        EXPECT_EQ(RecordBytes(read.courses[slot]), RecordBytes(written.courses[slot])) << i;
        EXPECT_EQ(read.courses[slot].courseNum, i);
    }
    EXPECT_EQ(RecordBytes(read.escCourse), RecordBytes(written.escCourse));
    ASSERT_EQ(read.isoCurves.size(), written.isoCurves.size());
    for (std::size_t i = 0; i < read.isoCurves.size(); ++i) {
        EXPECT_EQ(RecordBytes(read.isoCurves[i]), RecordBytes(written.isoCurves[i])) << i;
    }
}

// --- The program's variables, one by one ----------------------------------------------------

// A value as text, so that variables of every kind compare alike and a difference reads plainly.
std::string Shown(bool value) {
    return value ? "true" : "false";
}
std::string Shown(int32_t value) {
    return std::to_string(value);
}
std::string Shown(int64_t value) {
    return std::to_string(value);
}
std::string Shown(double value) {
    // to_chars gives the shortest text that reads back as the same double, without regard to the
    // locale, so for finite values equal texts mean equal values. That text takes at most 24
    // characters, so 32 are enough and the error code needs no test.
    std::array<char, 32> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
    return std::string(text.data(), end);
}
std::string Shown(const std::string& value) {
    return '"' + value + '"';
}
std::string Shown(const Color& value) {
    return ColorText(value);
}
// Turns each byte into two digits, high half first: 0xBE gives 11 and 14, so "be". The cast comes
// before the shift because a plain char can be negative, and a negative index would fall outside
// the digits.
std::string Hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (const char c : bytes) {
        hex += kDigits[static_cast<uint8_t>(c) >> 4];
        hex += kDigits[static_cast<uint8_t>(c) & 15];
    }
    return hex;
}
std::string Shown(const RegimenClass& value) {
    return Hex(RecordBytes(value));
}
std::string Shown(const HolidayClass& value) {
    BinaryStream stream;
    value.WriteBinary(stream);
    return Hex(stream.BytesAsString());
}
std::string Shown(const std::vector<double>& values) {
    std::string text;
    for (const double value : values) {
        text += Shown(value) + ' ';
    }
    return text;
}
std::string Shown(const std::vector<IsoEffectClass>& curves) {
    BinaryStream stream;
    WriteIsoCurves(stream, curves);
    return Hex(stream.BytesAsString());
}

// One program-wide variable of a plan and the member of PlanState that carries it.
struct PlanVariable {
    std::string name;
    // Both functions return text, so variables of different types fit in one list. This one reads
    // the variable at the moment of the call, which lets the same entry be asked before and after
    // a reset or a read.
    std::function<std::string()> global;
    std::function<std::string(const PlanState&)> member;
};

// The member's name becomes the label, and Shown picks its overload by the type at hand, so a
// global and its member should have the same type for their texts to compare. The lambdas capture
// nothing, which is why the entries that need an index are added by hand further down.
#define PLAN_VARIABLE(global, member)                                                              \
    PlanVariable {                                                                                 \
#member, [] { return Shown(global); }, [](const PlanState& s) { return Shown(s.member); }  \
    }

// Every variable a plan document carries, written out here apart from the program's own table
// of pairs: a pair missing there leaves its variable behind, and this list still asks for it.
std::vector<PlanVariable> PlanVariables() {
    std::vector<PlanVariable> v = {
        PLAN_VARIABLE(gPlan.courseIndex, courseIndex),
        PLAN_VARIABLE(gTissue.bioModel, tissue.bioModel),
        PLAN_VARIABLE(gPreviewSource, previewSource),
        PLAN_VARIABLE(gGraph.numF, numF),
        PLAN_VARIABLE(gGraph.plotType, plotType),
        PLAN_VARIABLE(gGraph.plotFontSize, plotFontSize),
        PLAN_VARIABLE(gGraph.plotWidth, plotWidth),
        PLAN_VARIABLE(gGraph.plotHeight, plotHeight),
        PLAN_VARIABLE(gGraph.firstF, firstF),
        PLAN_VARIABLE(gGraph.plotDivisions, plotDivisions),
        PLAN_VARIABLE(gCalendarFontSize, calendarFontSize),
        PLAN_VARIABLE(gGraph.numYLogs, numYLogs),
        PLAN_VARIABLE(gToleranceColumn, toleranceColumn),
        PLAN_VARIABLE(gToleranceIndex, toleranceIndex),
        PLAN_VARIABLE(gGraph.picture.srcLeft, picSrcLeft),
        PLAN_VARIABLE(gGraph.picture.srcTop, picSrcTop),
        PLAN_VARIABLE(gGraph.picture.srcWidth, picSrcWidth),
        PLAN_VARIABLE(gGraph.picture.srcHeight, picSrcHeight),
        PLAN_VARIABLE(gGraph.xMajorIncr, xMajorIncr),
        PLAN_VARIABLE(gGraph.recipIsoMode, recipIsoMode),
        PLAN_VARIABLE(gGraph.numXLogs, numXLogs),
        PLAN_VARIABLE(gTissue.acute.bedModel, tissue.acute.bedModel),
        PLAN_VARIABLE(gTissue.late.bedModel, tissue.late.bedModel),

        PLAN_VARIABLE(gPlan.targetAcuteBED, targetAcuteBED),
        PLAN_VARIABLE(gToleranceDpF, toleranceDpF),
        PLAN_VARIABLE(gTissue.acute.abRatio, tissue.acute.abRatio),
        PLAN_VARIABLE(gTissue.late.abRatio, tissue.late.abRatio),
        PLAN_VARIABLE(gGraph.lowBED, lowBED),
        PLAN_VARIABLE(gGraph.hiBED, hiBED),
        PLAN_VARIABLE(gGraph.lateF, lateF),
        PLAN_VARIABLE(gOutlookStart, outlookStart),
        PLAN_VARIABLE(gGraph.picture.destWidth, picDestWidth),
        PLAN_VARIABLE(gGraph.picture.destHeight, picDestHeight),
        PLAN_VARIABLE(gGraph.picture.destLeft, picDestLeft),
        PLAN_VARIABLE(gGraph.picture.destTop, picDestTop),
        PLAN_VARIABLE(gTissue.acute.DT, tissue.acute.DT),
        PLAN_VARIABLE(gTissue.late.DT, tissue.late.DT),
        PLAN_VARIABLE(gGraph.isoYMax, isoYMax),
        PLAN_VARIABLE(gGraph.isoXMax, isoXMax),
        PLAN_VARIABLE(gTissue.acute.DTk, tissue.acute.DTk),
        PLAN_VARIABLE(gTissue.late.DTk, tissue.late.DTk),
        PLAN_VARIABLE(gTissue.acute.gammaAlpha, tissue.acute.gammaAlpha),
        PLAN_VARIABLE(gTissue.late.gammaAlpha, tissue.late.gammaAlpha),

        PLAN_VARIABLE(gGraph.yRangeAuto, yRangeAuto),
        PLAN_VARIABLE(gAcute, acute),
        PLAN_VARIABLE(gTissue.includeRepopulation, tissue.includeRepopulation),
        PLAN_VARIABLE(gTissue.useK, tissue.useK),
        PLAN_VARIABLE(gOutlookAuto, outlookAuto),
        PLAN_VARIABLE(gGraph.plotAcute, plotAcute),
        PLAN_VARIABLE(gGraph.plotLate, plotLate),
        PLAN_VARIABLE(gGraph.plotAlpha, plotAlpha),
        PLAN_VARIABLE(gGraph.plotBeta, plotBeta),
        PLAN_VARIABLE(gGraph.plotLQ, plotLQ),
        PLAN_VARIABLE(gGraph.plotLQL, plotLQL),
        PLAN_VARIABLE(gGraph.plotLegend, plotLegend),
        PLAN_VARIABLE(gGraph.plotData, plotData),
        PLAN_VARIABLE(gGraph.plotLQLX, plotLQLX),
        PLAN_VARIABLE(gGraph.plotN, plotN),
        PLAN_VARIABLE(gGraph.acute2.heavy, acute2Heavy),
        PLAN_VARIABLE(gGraph.late2.heavy, late2Heavy),
        PLAN_VARIABLE(gGraph.acute.heavy, acuteHeavy),
        PLAN_VARIABLE(gGraph.late.heavy, lateHeavy),
        PLAN_VARIABLE(gGraph.acute2.dashed, acute2Dashed),
        PLAN_VARIABLE(gGraph.late2.dashed, late2Dashed),
        PLAN_VARIABLE(gGraph.acute.dashed, acuteDashed),
        PLAN_VARIABLE(gGraph.late.dashed, lateDashed),
        PLAN_VARIABLE(gLandscape, landscape),
        PLAN_VARIABLE(gGraph.plotDRF, plotDRF),
        PLAN_VARIABLE(gGraph.xMajor, xMajor),
        PLAN_VARIABLE(gGraph.xMinor, xMinor),
        PLAN_VARIABLE(gGraph.yMajor, yMajor),
        PLAN_VARIABLE(gGraph.yMinor, yMinor),
        PLAN_VARIABLE(gTissue.acute.autoDT, tissue.acute.autoDT),
        PLAN_VARIABLE(gGraph.plotDpF, plotDpF),
        PLAN_VARIABLE(gTissue.acute.autoGammaAlpha, tissue.acute.autoGammaAlpha),
        PLAN_VARIABLE(gTissue.late.autoGammaAlpha, tissue.late.autoGammaAlpha),
        PLAN_VARIABLE(gTissue.late.autoDT, tissue.late.autoDT),
        PLAN_VARIABLE(gGraph.xRangeAuto, xRangeAuto),
        PLAN_VARIABLE(gGraph.xAxisBED, xAxisBED),
        PLAN_VARIABLE(gToleranceBED, toleranceBED),

        PLAN_VARIABLE(gAcuteTissueName, acuteTissueName),
        PLAN_VARIABLE(gLateTissueName, lateTissueName),
        PLAN_VARIABLE(gResidentName, residentName),
        PLAN_VARIABLE(gPlannerName, plannerName),
        PLAN_VARIABLE(gDocSpareText, docSpareText),
        PLAN_VARIABLE(gDoctorName, doctorName),
        PLAN_VARIABLE(gHolidaySet, holidaySet),
        PLAN_VARIABLE(gGraph.plotFontName, plotFontName),
        PLAN_VARIABLE(gCalendarFontName, calendarFontName),
        PLAN_VARIABLE(gPatient.name, patient.name),
        PLAN_VARIABLE(gPatient.ID, patient.ID),
        PLAN_VARIABLE(gPatient.site, patient.site),
        PLAN_VARIABLE(gPatient.stage, patient.stage),
        PLAN_VARIABLE(gPatient.misc, patient.misc),
        PLAN_VARIABLE(gPatient.protocol, patient.protocol),
        PLAN_VARIABLE(gPatient.gender, patient.gender),
        PLAN_VARIABLE(gPatient.emailcc, patient.emailcc),
        PLAN_VARIABLE(gPatient.revision, patient.revision),
        PLAN_VARIABLE(gPatient.emailOK, patient.emailOK),

        PLAN_VARIABLE(gGraph.acute.colour, acuteColor),
        PLAN_VARIABLE(gGraph.late.colour, lateColor),
        PLAN_VARIABLE(gGraph.late2.colour, late2Color),
        PLAN_VARIABLE(gGraph.acute2.colour, acute2Color),
        PLAN_VARIABLE(gGraph.gridColour, gridColor),
        PLAN_VARIABLE(gGraph.minorGridColour, minorGridColor),

        PLAN_VARIABLE(gESCCourse, escCourse),
        PLAN_VARIABLE(gPlanHolidays, planHolidays),
        PLAN_VARIABLE(gGraph.dataDoses, dataDoses),
        PLAN_VARIABLE(gGraph.dataSF, dataSF),
        PLAN_VARIABLE(gIsoCurves, isoCurves),
    };
    // The arrays get one entry per element, so a failure names the slot, such as courses[3]. i is
    // captured by value because the functions are called after the loop has ended.
    for (std::size_t i = 0; i < Plan::kCourseSlots; ++i) {
        v.push_back({"courses[" + std::to_string(i) + "]", [i] { return Shown(gPlan.courses[i]); },
                     [i](const PlanState& s) { return Shown(s.courses[i]); }});
    }
    for (std::size_t i = 0; i < PlanState::kBEDCurves; ++i) {
        const std::string index = "[" + std::to_string(i) + "]";
        v.push_back({"bedHeavy" + index, [i] { return Shown(gGraph.bed[i].heavy); },
                     [i](const PlanState& s) { return Shown(s.bedHeavy[i]); }});
        v.push_back({"bedDashed" + index, [i] { return Shown(gGraph.bed[i].dashed); },
                     [i](const PlanState& s) { return Shown(s.bedDashed[i]); }});
        v.push_back({"bedColors" + index, [i] { return Shown(gGraph.bed[i].colour); },
                     [i](const PlanState& s) { return Shown(s.bedColors[i]); }});
    }
    return v;
}

#undef PLAN_VARIABLE

// A plan made the program's and written, then read back into a fresh program: every variable
// holds what the applied plan held, taken one by one from the applied plan itself (comparing
// with a state captured through the program's own table would let a pair missing there cancel
// out). The two plans hold values other than the start-up ones, their flags inverted between
// them, so that every variable left behind shows in one of them.
TEST(PlanDocument, ProgramStateSurvivesWriteAndRead) {
    InitGlobals();
    const std::vector<PlanVariable> variables = PlanVariables();
    std::vector<std::string> startUp;
    for (const PlanVariable& variable : variables) {
        startUp.push_back(variable.global());
    }
    const PlanState plans[] = {FilledState(5), FilledState(6)};
    // Without this check a variable equal to its start-up value in both plans would pass below
    // even if it was never moved. One plan may match: previewSource is 5 in the first plan and 0
    // in the second, and a flag always matches in one of them.
    for (std::size_t i = 0; i < variables.size(); ++i) {
        ASSERT_TRUE(variables[i].member(plans[0]) != startUp[i] ||
                    variables[i].member(plans[1]) != startUp[i])
            << variables[i].name << " is never anything but its start-up value";
    }

    for (const PlanState& applied : plans) {
        InitGlobals();
        applied.Apply();
        for (const PlanVariable& variable : variables) {
            EXPECT_EQ(variable.global(), variable.member(applied))
                << variable.name << " was not made the program's";
        }
        BinaryStream stream;
        ASSERT_TRUE(WriteDocument(stream));

        // The reset wipes the applied plan, so a match further down has to come from the document,
        // unless it is the start-up value, which the other plan rules out.
        InitGlobals();
        ASSERT_EQ(ReadDocument(stream), DocumentReadResult::kRead);
        for (const PlanVariable& variable : variables) {
            EXPECT_EQ(variable.global(), variable.member(applied))
                << variable.name << " did not come back from the document";
        }
    }
    InitGlobals();
}

// Hand-checked positions of a version 1.9.0 document.
TEST(PlanDocument, ByteLayout) {
    PlanState s = FilledState(1);
    s.courseIndex = 2;
    s.targetAcuteBED = 72.5;
    s.patient.emailOK = true;
    s.yRangeAuto = true;
    s.acuteTissueName = "Skin";
    s.acuteColor = Color{0xFF, 0x80, 0x40};
    const std::string bytes = DocumentBytes(s);
    const auto at = [&bytes](std::size_t i) { return static_cast<uint8_t>(bytes.at(i)); };

    ASSERT_EQ(AppVersionWord(), 190);
    // 190 is 0xBE, written with the high byte first. The explicit length is needed because a
    // literal that starts with a zero byte would otherwise give an empty string.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x00\x00\x00\xBE", 4));
    EXPECT_EQ(bytes.substr(4, 4), std::string("\x00\x00\x00\x02", 4));  // course index
    EXPECT_EQ(bytes.substr(16, 4), std::string("\x00\x00\x00\x08", 4)); // course records
    // The first Double, after 32 Int32: 72.5 is 0x4052200000000000.
    EXPECT_EQ(bytes.substr(128, 8), std::string("\x40\x52\x20\x00\x00\x00\x00\x00", 8));
    // 24 Doubles later the 40 flags, emailOK the eighth, then 32 curve flags.
    EXPECT_EQ(at(320), 1);
    // 128 + 24 * 8 is 320, the first flag, and the eighth lies 7 bytes on. Adding 40 flags and 32
    // curve flags to 320 gives 392, where the texts start.
    EXPECT_EQ(at(327), 1);
    // Then the texts: the acute tissue name with its length byte.
    EXPECT_EQ(bytes.substr(392, 5), std::string("\x04Skin", 5));

    // The first colour follows the 16 texts of tissues, staff and patient.
    BinaryStream stream(bytes);
    stream.SetPosition(392);
    for (int i = 0; i < 16; ++i) {
        stream.ReadText();
    }
    EXPECT_EQ(stream.ReadText(), "&hFF8040");
}

TEST(PlanDocument, LongTextsAreCutAtACharacterBoundary) {
    PlanState s = FilledState(1);
    std::string name;
    // The loop ends at 300 bytes, 150 characters. A length byte can announce no more than 255, and
    // 255 would split the 128th character, so 254 bytes, 127 characters, are left.
    while (name.size() < 300) {
        name += "\xC3\xA9"; // é, two bytes
    }
    s.patient.name = name;
    PlanState read = FilledState(2);
    ASSERT_EQ(ReadBytes(DocumentBytes(s), read), DocumentReadResult::kRead);
    EXPECT_EQ(read.patient.name.size(), 254u);
    EXPECT_EQ(read.patient.name, name.substr(0, 254));
}

TEST(PlanDocument, NonFiniteValuesAreWrittenAsZero) {
    PlanState s = FilledState(1);
    // A NaN written as it stands could make the document unreadable: RefusedDocumentsChangeNothing
    // shows the reader turning one down in the alpha/beta field. The plan read into starts at
    // 222.25 for lowBED, so the 0 has to come from the document.
    s.lowBED = std::numeric_limits<double>::quiet_NaN();
    s.hiBED = std::numeric_limits<double>::infinity();
    PlanState read = FilledState(2);
    ASSERT_EQ(ReadBytes(DocumentBytes(s), read), DocumentReadResult::kRead);
    EXPECT_EQ(read.lowBED, 0.0);
    EXPECT_EQ(read.hiBED, 0.0);
}

// --- Documents of older and later versions -------------------------------------------------------

// Writes the document of state as a program of the given version laid it out.
// records, when given, replace the plan's courses as the records that follow the equivalent
// course; otherwise courseRecords of the plan's courses are written.
std::string CraftDocument(int32_t v, const PlanState& s, int32_t courseRecords = 8,
                          const std::vector<RegimenClass>& records = {}) {
    // Each group of the layout appears when v is greater than its gate, so v > 113 means from
    // version 114 on. The gates repeat what the reader must know, and changing one of them here
    // changes what the version tests demand.
    BinaryStream out;
    out.WriteInt32(v);
    // The record count goes out as given, even when records holds another number; the version 107
    // test depends on that mismatch.
    for (int32_t value : {s.courseIndex, s.tissue.bioModel, s.previewSource, courseRecords, s.numF,
                          s.plotType, s.plotFontSize}) {
        out.WriteInt32(value);
    }
    if (v > 113) {
        for (int32_t value : {s.plotWidth, s.plotHeight, s.firstF, s.plotDivisions,
                              static_cast<int32_t>(s.calendarFontSize), s.numYLogs,
                              s.toleranceColumn, s.toleranceIndex}) {
            out.WriteInt32(value);
        }
    }
    if (v > 129) {
        // The 77 here, and the 7, 9.0, 000000 and none further down, fill places that hold no plan
        // field. FilledState's counter starts above 100, so a reader that takes one of these
        // numbers for a counter field gives itself away.
        for (int32_t value : {s.picSrcLeft, s.picSrcTop, s.picSrcWidth, s.picSrcHeight,
                              s.xMajorIncr, s.recipIsoMode, s.numXLogs, 77}) {
            out.WriteInt32(value);
        }
    }
    if (v > 137) {
        for (int32_t value : {s.tissue.acute.bedModel, s.tissue.late.bedModel, 7, 7, 7, 7, 7, 7}) {
            out.WriteInt32(value);
        }
    }
    for (double value :
         {s.targetAcuteBED, s.toleranceDpF, s.tissue.acute.abRatio, s.tissue.late.abRatio, 9.0,
          s.lowBED, s.hiBED, s.lateF, s.outlookStart, s.picDestWidth, s.picDestHeight,
          s.picDestLeft, s.picDestTop, s.tissue.acute.DT, s.tissue.late.DT, 9.0}) {
        out.WriteDouble(value);
    }
    if (v > 135) {
        for (double value : {s.isoYMax, s.isoXMax, s.tissue.acute.DTk, s.tissue.late.DTk,
                             s.tissue.acute.gammaAlpha, s.tissue.late.gammaAlpha, 9.0, 9.0}) {
            out.WriteDouble(value);
        }
    }
    const auto flags = [&out](std::initializer_list<bool> values) {
        for (bool value : values) {
            out.WriteBoolean(value);
        }
    };
    flags({s.yRangeAuto, s.acute, s.tissue.includeRepopulation, s.tissue.useK, s.outlookAuto,
           s.plotAcute, s.plotLate, s.patient.emailOK});
    if (v > 124) {
        flags({s.plotAlpha, s.plotBeta, s.plotLQ, s.plotLQL, s.plotLegend, s.plotData, s.plotLQLX,
               s.plotN});
    }
    if (v > 128) {
        flags({s.acute2Heavy, s.late2Heavy, s.acuteHeavy, s.lateHeavy, s.acute2Dashed,
               s.late2Dashed, s.acuteDashed, s.lateDashed});
    }
    if (v > 131) {
        flags({s.landscape, s.plotDRF, s.xMajor, s.xMinor, s.yMajor, s.yMinor,
               s.tissue.acute.autoDT, s.plotDpF});
    }
    if (v > 138) {
        flags({s.tissue.acute.autoGammaAlpha, s.tissue.late.autoGammaAlpha, s.tissue.late.autoDT,
               s.xRangeAuto, s.xAxisBED, s.toleranceBED, true, true});
    }
    if (v > 130) {
        for (bool value : s.bedHeavy) {
            out.WriteBoolean(value);
        }
    }
    if (v > 131) {
        for (bool value : s.bedDashed) {
            out.WriteBoolean(value);
        }
    }
    for (const std::string* text :
         {&s.acuteTissueName, &s.lateTissueName, &s.patient.revision, &s.residentName,
          &s.patient.name, &s.plannerName, &s.docSpareText, &s.doctorName}) {
        out.WriteText(*text);
    }
    if (v > 105) {
        for (const std::string* text :
             {&s.patient.ID, &s.holidaySet, &s.patient.site, &s.patient.stage, &s.patient.protocol,
              &s.patient.misc, &s.patient.gender, &s.patient.emailcc}) {
            out.WriteText(*text);
        }
    }
    if (v > 112) {
        for (const Color* color : {&s.acuteColor, &s.lateColor, &s.late2Color, &s.acute2Color,
                                   &s.gridColor, &s.minorGridColor}) {
            out.WriteText(ColorText(*color));
        }
        out.WriteText("000000");
        out.WriteText("000000");
        // The curve colours sit between the general colours and the fonts. In versions 113 to 126
        // the font names follow the two fillers directly, so this gate must stay inside the outer
        // one.
        if (v > 126) {
            for (const Color& color : s.bedColors) {
                out.WriteText(ColorText(color));
            }
        }
        out.WriteText(s.plotFontName);
        out.WriteText(s.calendarFontName);
        for (int i = 0; i < 6; ++i) {
            out.WriteText("none");
        }
    }
    // Course records have the same form for every version here, powers included; for versions up
    // to 103 the reader is expected to replace the powers it finds.
    s.escCourse.Write(out);
    if (records.empty()) {
        for (int i = 0; i < courseRecords; ++i) {
            s.courses[static_cast<std::size_t>(i % 8)].Write(out);
        }
    }
    for (const RegimenClass& record : records) {
        record.Write(out);
    }
    if (v > 108) {
        s.planHolidays.WriteBinary(out);
    } else if (v > 104) {
        // Closed dates of these versions carry no year.
        out.WriteInt32(static_cast<int32_t>(s.planHolidays.dateList.size()));
        for (const MyDateClass& date : s.planHolidays.dateList) {
            for (int32_t value : {date.month, date.day, date.schedule, date.enabled}) {
                out.WriteInt32(value);
            }
            out.WriteText(date.name);
            out.WriteText(date.comment);
        }
    }
    if (v > 125) {
        out.WriteInt32(static_cast<int32_t>(s.dataDoses.size()));
        // Dose and SF value alternate, 16 bytes a point, under one count. dataSF is indexed by the
        // size of dataDoses, so it must be at least as long.
        for (std::size_t i = 0; i < s.dataDoses.size(); ++i) {
            out.WriteDouble(s.dataDoses[i]);
            out.WriteDouble(s.dataSF[i]);
        }
    }
    if (v > 136) {
        WriteIsoCurves(out, s.isoCurves);
    }
    return out.BytesAsString();
}

// The number of course records that follow the equivalent course: 4 up to version 106, 16 for 107
// alone and 8 from 108 on. 107 is tested first because it would otherwise count as 8.
int32_t RecordsOfVersion(int32_t v) {
    return v == 107 ? 16 : v < 107 ? 4 : 8;
}

// One group of fields that appears at a version: after reading a document of version v, the
// group must hold the document's values when v is above the gate, otherwise the earlier ones.
struct FieldGroup {
    const char* name;
    // The last version without the group, not the first with it: plot layout has 113 and is
    // expected from 114 on.
    int32_t gate;
    std::function<bool(const PlanState& read, const PlanState& expected)> same;
};

// Each function compares a few fields of its group, not necessarily the whole of it. The seeds
// compared must differ in these fields, or a kept value could pass for one that was read.
const std::vector<FieldGroup>& FieldGroups() {
    static const std::vector<FieldGroup> groups = {
        {"always", 101,
         [](const PlanState& r, const PlanState& e) {
             // Version 101 is refused, so this group must be read from every version tested. Slot
             // 3 is the last one that a document with four courses fills.
             return r.numF == e.numF && r.plotFontSize == e.plotFontSize &&
                    r.targetAcuteBED == e.targetAcuteBED && r.tissue.late.DT == e.tissue.late.DT &&
                    r.plotLate == e.plotLate && r.patient.emailOK == e.patient.emailOK &&
                    r.patient.name == e.patient.name && r.patient.revision == e.patient.revision &&
                    r.doctorName == e.doctorName && r.escCourse.name == e.escCourse.name &&
                    r.courses[3].name == e.courses[3].name;
         }},
        {"plot layout", 113,
         [](const PlanState& r, const PlanState& e) {
             return r.plotWidth == e.plotWidth && r.calendarFontSize == e.calendarFontSize &&
                    r.toleranceIndex == e.toleranceIndex;
         }},
        {"picture", 129,
         [](const PlanState& r, const PlanState& e) {
             return r.picSrcLeft == e.picSrcLeft && r.numXLogs == e.numXLogs;
         }},
        {"LQ-L parameters", 135,
         [](const PlanState& r, const PlanState& e) {
             return r.isoYMax == e.isoYMax && r.tissue.acute.DTk == e.tissue.acute.DTk &&
                    r.tissue.late.gammaAlpha == e.tissue.late.gammaAlpha;
         }},
        {"survival flags", 124,
         [](const PlanState& r, const PlanState& e) {
             return r.plotAlpha == e.plotAlpha && r.plotN == e.plotN;
         }},
        {"curve styles", 128,
         [](const PlanState& r, const PlanState& e) {
             return r.acute2Heavy == e.acute2Heavy && r.lateDashed == e.lateDashed;
         }},
        {"page flags and BED dashes", 131,
         [](const PlanState& r, const PlanState& e) {
             return r.landscape == e.landscape && r.plotDpF == e.plotDpF &&
                    r.bedDashed == e.bedDashed;
         }},
        {"BED heavy", 130,
         [](const PlanState& r, const PlanState& e) { return r.bedHeavy == e.bedHeavy; }},
        {"automatic LQ-L", 138,
         [](const PlanState& r, const PlanState& e) {
             return r.tissue.acute.autoGammaAlpha == e.tissue.acute.autoGammaAlpha &&
                    r.toleranceBED == e.toleranceBED;
         }},
        {"patient details", 105,
         [](const PlanState& r, const PlanState& e) {
             return r.patient.ID == e.patient.ID && r.holidaySet == e.holidaySet &&
                    r.patient.site == e.patient.site && r.patient.emailcc == e.patient.emailcc;
         }},
        {"colours and fonts", 112,
         [](const PlanState& r, const PlanState& e) {
             // The two grid colours are left out because versions 113 to 127 have them replaced by
             // fixed greys; the version test checks them on its own.
             return r.acuteColor == e.acuteColor && r.acute2Color == e.acute2Color &&
                    r.plotFontName == e.plotFontName && r.calendarFontName == e.calendarFontName;
         }},
        {"BED colours", 126,
         [](const PlanState& r, const PlanState& e) { return r.bedColors == e.bedColors; }},
        {"plan holidays", 104,
         [](const PlanState& r, const PlanState& e) {
             // The year of a closed date is stored from version 109 on.
             const auto& a = r.planHolidays.dateList;
             const auto& b = e.planHolidays.dateList;
             return a.size() == b.size() && a.front().name == b.front().name &&
                    a.front().month == b.front().month && a.front().day == b.front().day;
         }},
        {"survival data", 125,
         [](const PlanState& r, const PlanState& e) {
             return r.dataDoses == e.dataDoses && r.dataSF == e.dataSF;
         }},
        {"iso-effect curves", 136,
         [](const PlanState& r, const PlanState& e) {
             return RecordBytes(r.isoCurves[4]) == RecordBytes(e.isoCurves[4]);
         }},
    };
    return groups;
}

class DocumentVersion : public ::testing::TestWithParam<int32_t> {};

TEST_P(DocumentVersion, ReadsExactlyTheFieldsOfItsVersion) {
    const int32_t v = GetParam();
    const PlanState document = FilledState(1);
    const PlanState before = FilledState(2);
    PlanState read = before;
    ASSERT_EQ(ReadBytes(CraftDocument(v, document, RecordsOfVersion(v)), read),
              DocumentReadResult::kRead);

    for (const FieldGroup& group : FieldGroups()) {
        const bool present = v > group.gate;
        EXPECT_TRUE(group.same(read, present ? document : before))
            << group.name << (present ? " should be read" : " should be kept");
    }

    // Values the reader sets for documents that lack them.
    EXPECT_EQ(read.tissue.acute.bedModel, v > 137 ? document.tissue.acute.bedModel : 0);
    EXPECT_EQ(read.tissue.late.bedModel, v > 137 ? document.tissue.late.bedModel : 0);
    // Documents of versions 113 to 127 do contain grid colours, but the reader is to put two fixed
    // greys in their place. Up to 112 there is nothing to read and the earlier colours stay; from
    // 128 on the document's own count.
    if (v > 112 && v <= 127) {
        EXPECT_EQ(read.gridColor, palette::kGray224);
        EXPECT_EQ(read.minorGridColor, palette::kGray244);
    } else {
        EXPECT_EQ(read.gridColor, v > 127 ? document.gridColor : before.gridColor);
        EXPECT_EQ(read.minorGridColor, v > 127 ? document.minorGridColor : before.minorGridColor);
    }
    // Up to version 103 the powers in the course records are passed over in favour of 1.538 and
    // -0.169, for the equivalent course and the plan's courses alike.
    const bool standardPowers = v <= 103;
    EXPECT_EQ(read.escCourse.biology.TDFdPower,
              standardPowers ? 1.538 : document.escCourse.biology.TDFdPower);
    EXPECT_EQ(read.courses[2].biology.TDFTNPower,
              standardPowers ? -0.169 : document.courses[2].biology.TDFTNPower);
    EXPECT_EQ(read.escCourse.courseNum, 0);
    // Documents before 107 hold four courses; the other slots keep theirs.
    EXPECT_EQ(read.courses[5].name, v < 107 ? before.courses[5].name : document.courses[5].name);
    // Gender is normalised whatever the version: the document's "F", or the kept "M".
    EXPECT_EQ(read.patient.gender, v > 105 ? "F" : "M");
}

// For each gate in FieldGroups above 101 the list has the gate itself and the next version, so a
// comparison that is off by one fails on one side: 113 must keep the old plot width and 114 must
// read the new one. 102 is the oldest version that is read, 190 the current one. A new gate needs
// its own pair.
INSTANTIATE_TEST_SUITE_P(Gates, DocumentVersion,
                         ::testing::Values(102, 103, 104, 105, 106, 107, 108, 112, 113, 114, 124,
                                           125, 126, 127, 128, 129, 130, 131, 132, 135, 136, 137,
                                           138, 139, 190));

TEST(PlanDocument, Version107PassesExtraCoursesThroughTheLastSlot) {
    const PlanState document = FilledState(1);
    std::vector<RegimenClass> records;
    // Each record gets a name of its own. CraftDocument's repetition of the eight slots would give
    // records 8 and 16 the same name, so it could not show which of them ended up in the last
    // slot.
    for (int i = 0; i < 16; ++i) {
        records.push_back(document.courses[static_cast<std::size_t>(i % 8)]);
        records.back().name = "record " + std::to_string(i + 1);
    }
    // The count field says 8; version 107 documents hold 16 whatever it says.
    PlanState read = FilledState(2);
    ASSERT_EQ(ReadBytes(CraftDocument(107, document, 8, records), read), DocumentReadResult::kRead);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(read.courses[static_cast<std::size_t>(i)].name,
                  "record " + std::to_string(i + 1));
    }
    // Slots 0 to 6 take records 1 to 7; records 8 to 16 all pass through slot 7, each replacing
    // the one before, and the sixteenth stays.
    EXPECT_EQ(read.courses[7].name, "record 16");
    EXPECT_EQ(read.courses[7].courseNum, 7);
}

TEST(PlanDocument, LaterVersionIsReadWithEveryFieldAndMayCarryMore) {
    const PlanState document = FilledState(1);
    PlanState read = FilledState(2);
    // Bytes left over are accepted here because the version, 200, is above the program's 190; a
    // surplus in a document of the current version counts as damage. The comparison works although
    // the version words differ, since DocumentBytes writes both plans with the program's own.
    const std::string bytes = CraftDocument(200, document) + std::string("later fields");
    ASSERT_EQ(ReadBytes(bytes, read), DocumentReadResult::kRead);
    EXPECT_EQ(DocumentBytes(read), DocumentBytes(document));
}

TEST(PlanDocument, ReaderCorrections) {
    // These values are out of range yet the document is accepted, and the reader puts a default in
    // their place. CraftDocument writes them as they stand, so the result doesn't rest on what the
    // program's writer does with them.
    PlanState document = FilledState(1);
    document.numYLogs = 0;
    document.toleranceDpF = -5;
    document.tissue.acute.DTk = 0;
    document.tissue.late.DTk = -2;
    document.courses[1].startDate = DateTime(0);
    document.courseIndex = 9;
    document.previewSource = 6;
    document.plotType = -1;
    PlanState read = FilledState(2);
    ASSERT_EQ(ReadBytes(CraftDocument(190, document), read), DocumentReadResult::kRead);
    EXPECT_EQ(read.numYLogs, 12);
    EXPECT_EQ(read.toleranceDpF, 180);
    EXPECT_EQ(read.tissue.acute.DTk, 1);
    EXPECT_EQ(read.tissue.late.DTk, 1);
    EXPECT_NEAR(read.courses[1].startDate.SecondsFrom1970(), DateTime::Now().SecondsFrom1970(), 60);
    EXPECT_EQ(read.courseIndex, 0);
    EXPECT_EQ(read.previewSource, 0);
    EXPECT_EQ(read.plotType, 0);

    // A document older than the DTk fields still corrects the kept values.
    PlanState kept = FilledState(2);
    // Version 120 lies below the gate at 135, so DTk is not in the document and the 0 comes from
    // the plan read into. The correction therefore has to cover kept values, not just those taken
    // from the stream.
    kept.tissue.acute.DTk = 0;
    ASSERT_EQ(ReadBytes(CraftDocument(120, FilledState(1)), kept), DocumentReadResult::kRead);
    EXPECT_EQ(kept.tissue.acute.DTk, 1);
}

TEST(PlanDocument, GenderIsNormalised) {
    // The cases that begin with m, small or capital, give M, and the rest, the empty text
    // included, give F. The plan read into holds M, so an F can't be a value that was merely kept.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"male", "M"}, {"M", "M"}, {"m", "M"}, {"Female", "F"}, {"X", "F"}, {"", "F"}};
    for (const auto& [stored, expected] : cases) {
        PlanState document = FilledState(1);
        document.patient.gender = stored;
        PlanState read = FilledState(2);
        ASSERT_EQ(ReadBytes(DocumentBytes(document), read), DocumentReadResult::kRead);
        EXPECT_EQ(read.patient.gender, expected) << stored;
    }
}

TEST(PlanDocument, SurvivalDataCount) {
    // A count of 0 or less is valid and means no points: the earlier lists are kept, not emptied.
    // The run with 3 shows that the same document is read normally when its count is left alone.
    for (int points : {0, -3, 3}) {
        PlanState document = FilledState(1);
        document.dataDoses.assign(3, 50.0);
        document.dataSF.assign(3, 0.5);
        std::string bytes = CraftDocument(190, document);
        // The count follows the holidays, after the courses; patch it in place.
        BinaryStream patch(bytes);
        // Counted back from the end, as the texts before it vary in length: 16 curve records, the
        // 4 bytes of their count, 3 points of 16 bytes and the 4 bytes of this count. It holds as
        // long as each curve record has the same length.
        const std::size_t countAt =
            bytes.size() - RecordBytes(document.isoCurves[0]).size() * 16 - 4 - 3 * 16 - 4;
        patch.SetPosition(countAt);
        // Proves the offset before anything is overwritten. The read moves the position 4 bytes
        // on, so it is set again before the write.
        ASSERT_EQ(patch.ReadInt32(), 3);
        if (points != 3) {
            patch.SetPosition(countAt);
            patch.WriteInt32(points);
            // The points themselves go: a count of 0 or less announces none.
            std::string shorter = patch.BytesAsString();
            shorter.erase(countAt + 4, 3 * 16);
            bytes = shorter;
        }
        PlanState read = FilledState(2);
        ASSERT_EQ(ReadBytes(bytes, read), DocumentReadResult::kRead) << points;
        if (points == 3) {
            EXPECT_EQ(read.dataDoses, std::vector<double>(3, 50.0));
            EXPECT_EQ(read.dataSF, std::vector<double>(3, 0.5));
        } else {
            EXPECT_EQ(read.dataDoses, FilledState(2).dataDoses) << points;
        }
    }
}

// --- Documents that must change nothing ----------------------------------------------------------

TEST(PlanDocument, RefusedDocumentsChangeNothing) {
    const PlanState document = FilledState(1);
    const std::string valid = DocumentBytes(document);

    struct Case {
        const char* name;
        std::string bytes;
        DocumentReadResult result;
    };
    // Old versions and damage have different results: 101 (0x65) and 0 are too old, while the word
    // 0xFFFFFFF0 is -16 and counts as damage. The text file's first four letters form a positive
    // word far above 101, so it doesn't fall under too old either. One byte too many is damage for
    // a document of the program's own version.
    std::vector<Case> cases = {
        {"empty", "", DocumentReadResult::kDamaged},
        {"version 101", std::string("\x00\x00\x00\x65", 4) + valid.substr(4),
         DocumentReadResult::kTooOld},
        {"version 0", std::string(64, '\0'), DocumentReadResult::kTooOld},
        {"negative version", std::string("\xFF\xFF\xFF\xF0", 4) + valid.substr(4),
         DocumentReadResult::kDamaged},
        {"text file", "Velquin Preferences\nwhatever", DocumentReadResult::kDamaged},
        {"trailing bytes", valid + "x", DocumentReadResult::kDamaged},
    };
    const auto patched = [&valid](std::size_t at, const std::string& bytes) {
        std::string copy = valid;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    cases.push_back({"TDF model code 2", patched(8, std::string("\x00\x00\x00\x02", 4)),
                     DocumentReadResult::kDamaged});
    cases.push_back({"17 course records", patched(16, std::string("\x00\x00\x00\x11", 4)),
                     DocumentReadResult::kDamaged});
    cases.push_back({"negative course records", patched(16, std::string("\xFF\xFF\xFF\xFF", 4)),
                     DocumentReadResult::kDamaged});
    // 24 Int32 values lie before this one, the version included, which makes it the acute
    // bedModel.
    cases.push_back({"LQ-L code 5", patched(4 * 24, std::string("\x00\x00\x00\x05", 4)),
                     DocumentReadResult::kDamaged});
    // Two Doubles, targetAcuteBED and toleranceDpF, precede the acute ratio. The bytes 7F F8 and
    // six zeros are a quiet NaN.
    cases.push_back({"NaN alpha/beta", patched(128 + 2 * 8, std::string("\x7F\xF8\0\0\0\0\0\0", 8)),
                     DocumentReadResult::kDamaged});
    {
        const std::size_t curvesAt =
            valid.size() - RecordBytes(document.isoCurves[0]).size() * 16 - 4;
        cases.push_back({"17 curves", patched(curvesAt, std::string("\x00\x00\x00\x11", 4)),
                         DocumentReadResult::kDamaged});
        const std::size_t pointsAt = curvesAt - document.dataDoses.size() * 16 - 4;
        // This stream serves just to confirm that pointsAt is the place of the count, 6 for seed
        // 1. The patched count, 2147483647 points of 16 bytes, would need about 34 GB, so it has
        // to be refused before room is set aside for it.
        BinaryStream check(valid);
        check.SetPosition(pointsAt);
        ASSERT_EQ(check.ReadInt32(), static_cast<int32_t>(document.dataDoses.size()));
        cases.push_back({"two billion survival points",
                         patched(pointsAt, std::string("\x7F\xFF\xFF\xFF", 4)),
                         DocumentReadResult::kDamaged});
    }

    for (const Case& c : cases) {
        PlanState state = FilledState(2);
        const std::string before = DocumentBytes(state);
        EXPECT_EQ(ReadBytes(c.bytes, state), c.result) << c.name;
        EXPECT_EQ(DocumentBytes(state), before) << c.name;
    }
}

TEST(PlanDocument, EveryTruncationIsRefusedAndChangesNothing) {
    const std::string valid = DocumentBytes(FilledState(1));
    PlanState state = FilledState(2);
    const std::string before = DocumentBytes(state);
    for (std::size_t length = 0; length < valid.size(); ++length) {
        // One state serves for all lengths; since each read has to leave it alone, a single
        // comparison at the end covers them all. Length 0 is included, and so is the loss of just
        // the last byte.
        const DocumentReadResult result = ReadBytes(valid.substr(0, length), state);
        ASSERT_EQ(result, DocumentReadResult::kDamaged) << length;
    }
    EXPECT_EQ(DocumentBytes(state), before);
}

TEST(PlanDocument, RandomCorruptionNeverHalfReads) {
    const std::string valid = DocumentBytes(FilledState(1));
    const PlanState pristine = FilledState(2);
    const std::string before = DocumentBytes(pristine);
    // A fixed seed repeats the same run, so a failing round can be found again; the bytes chosen
    // may still differ between standard libraries, whose distributions need not be alike.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<std::size_t> position(0, valid.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> changes(1, 8);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = valid;
        for (int i = changes(random); i > 0; --i) {
            bytes[position(random)] = static_cast<char>(byte(random));
        }
        PlanState state = pristine;
        const DocumentReadResult result = ReadBytes(bytes, state);
        // A document that is still accepted may change the plan, so nothing is asked of it; a
        // refused one must leave the plan's bytes as they were.
        if (result != DocumentReadResult::kRead) {
            ++refused;
            ASSERT_EQ(DocumentBytes(state), before) << round;
        }
    }
    // Most corruptions land in values that any byte can hold; some must be caught.
    EXPECT_GT(refused, 0);
}

TEST(PlanDocument, ProgramStateIsUntouchedByADamagedDocument) {
    InitGlobals();
    // The program must hold something other than its start-up values, or a reset by the failed
    // read would go unnoticed.
    FilledState(3).Apply();
    const std::string before = DocumentBytes(PlanState::Capture());
    std::string damaged = DocumentBytes(FilledState(1));
    // The cut falls in the iso-effect curves at the very end, so the fields before them are
    // intact; a reader that set variables on the way would have changed most of them before it met
    // the damage.
    damaged.resize(damaged.size() - 10);
    BinaryStream stream(damaged);
    EXPECT_EQ(ReadDocument(stream), DocumentReadResult::kDamaged);
    EXPECT_EQ(DocumentBytes(PlanState::Capture()), before);
}

TEST(PlanDocument, ProblemTexts) {
    EXPECT_EQ(DocumentReadProblem(DocumentReadResult::kRead, "a.vqn"), "");
    // The presence of the file name and the difference between the two messages are what is fixed
    // here, so their wording can otherwise change.
    EXPECT_NE(DocumentReadProblem(DocumentReadResult::kTooOld, "a.vqn").find("a.vqn"),
              std::string::npos);
    EXPECT_NE(DocumentReadProblem(DocumentReadResult::kDamaged, "a.vqn"),
              DocumentReadProblem(DocumentReadResult::kTooOld, "a.vqn"));
}

} // namespace
