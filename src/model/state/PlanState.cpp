/*
 * Copies the open plan out of the program-wide variables into a PlanState value and back.
 * ForEachVariable holds the single list of pairs; Capture walks it assigning global to member,
 * Apply walks it assigning member to global. A variable without a pair is neither taken nor given
 * back, so a new plan setting needs its line here before a document can carry it.
 */
#include "state/PlanState.h"

#include "state/Globals.h"

#include <cstddef>

namespace {

// Pairs every program-wide variable of a plan with its member, so that taking the plan and
// giving it back cannot drift apart. visit(global, member) is called once per pair.
template <typename State, typename Visit> void ForEachVariable(State& state, Visit&& visit) {
    // Takes the index as stored, not through ActiveSlot(), so it survives the round trip
    // unchanged: 12 comes back as 12, not as 7.
    visit(gPlan.courseIndex, state.courseIndex);
    // Travels as a whole struct, so a field added to it is covered at once. gGraph is paired field
    // by field, and a new field there needs a line of its own.
    visit(gTissue, state.tissue);
    visit(gPreviewSource, state.previewSource);
    visit(gGraph.numF, state.numF);
    visit(gGraph.plotType, state.plotType);
    visit(gGraph.plotFontSize, state.plotFontSize);
    visit(gGraph.plotWidth, state.plotWidth);
    visit(gGraph.plotHeight, state.plotHeight);
    visit(gGraph.firstF, state.firstF);
    visit(gGraph.plotDivisions, state.plotDivisions);
    visit(gCalendarFontSize, state.calendarFontSize);
    visit(gGraph.numYLogs, state.numYLogs);
    visit(gToleranceColumn, state.toleranceColumn);
    visit(gToleranceIndex, state.toleranceIndex);
    visit(gGraph.picture.srcLeft, state.picSrcLeft);
    visit(gGraph.picture.srcTop, state.picSrcTop);
    visit(gGraph.picture.srcWidth, state.picSrcWidth);
    visit(gGraph.picture.srcHeight, state.picSrcHeight);
    visit(gGraph.xMajorIncr, state.xMajorIncr);
    visit(gGraph.recipIsoMode, state.recipIsoMode);
    visit(gGraph.numXLogs, state.numXLogs);

    // The only one of gPlan's totals in the list. The other totals, the doses and the treatment
    // dates are not paired, so Apply leaves them as they were until the plan is recalculated.
    visit(gPlan.targetAcuteBED, state.targetAcuteBED);
    visit(gToleranceDpF, state.toleranceDpF);
    visit(gGraph.lowBED, state.lowBED);
    visit(gGraph.hiBED, state.hiBED);
    visit(gGraph.lateF, state.lateF);
    visit(gOutlookStart, state.outlookStart);
    visit(gGraph.picture.destWidth, state.picDestWidth);
    visit(gGraph.picture.destHeight, state.picDestHeight);
    visit(gGraph.picture.destLeft, state.picDestLeft);
    visit(gGraph.picture.destTop, state.picDestTop);
    visit(gGraph.isoYMax, state.isoYMax);
    visit(gGraph.isoXMax, state.isoXMax);

    visit(gGraph.yRangeAuto, state.yRangeAuto);
    visit(gAcute, state.acute);
    visit(gOutlookAuto, state.outlookAuto);
    visit(gGraph.plotAcute, state.plotAcute);
    visit(gGraph.plotLate, state.plotLate);
    visit(gGraph.plotAlpha, state.plotAlpha);
    visit(gGraph.plotBeta, state.plotBeta);
    visit(gGraph.plotLQ, state.plotLQ);
    visit(gGraph.plotLQL, state.plotLQL);
    visit(gGraph.plotLegend, state.plotLegend);
    visit(gGraph.plotData, state.plotData);
    visit(gGraph.plotLQLX, state.plotLQLX);
    visit(gGraph.plotN, state.plotN);
    visit(gGraph.acute2.heavy, state.acute2Heavy);
    visit(gGraph.late2.heavy, state.late2Heavy);
    visit(gGraph.acute.heavy, state.acuteHeavy);
    visit(gGraph.late.heavy, state.lateHeavy);
    visit(gGraph.acute2.dashed, state.acute2Dashed);
    visit(gGraph.late2.dashed, state.late2Dashed);
    visit(gGraph.acute.dashed, state.acuteDashed);
    visit(gGraph.late.dashed, state.lateDashed);
    visit(gLandscape, state.landscape);
    visit(gGraph.plotDRF, state.plotDRF);
    visit(gGraph.xMajor, state.xMajor);
    visit(gGraph.xMinor, state.xMinor);
    visit(gGraph.yMajor, state.yMajor);
    visit(gGraph.yMinor, state.yMinor);
    visit(gGraph.plotDpF, state.plotDpF);
    visit(gGraph.xRangeAuto, state.xRangeAuto);
    visit(gGraph.xAxisBED, state.xAxisBED);
    visit(gToleranceBED, state.toleranceBED);

    visit(gAcuteTissueName, state.acuteTissueName);
    visit(gLateTissueName, state.lateTissueName);
    visit(gResidentName, state.residentName);
    visit(gPlannerName, state.plannerName);
    visit(gDocSpareText, state.docSpareText);
    visit(gDoctorName, state.doctorName);
    visit(gHolidaySet, state.holidaySet);
    visit(gGraph.plotFontName, state.plotFontName);
    visit(gCalendarFontName, state.calendarFontName);
    visit(gPatient, state.patient);

    visit(gGraph.acute.colour, state.acuteColor);
    visit(gGraph.late.colour, state.lateColor);
    visit(gGraph.late2.colour, state.late2Color);
    visit(gGraph.acute2.colour, state.acute2Color);
    visit(gGraph.gridColour, state.gridColor);
    visit(gGraph.minorGridColour, state.minorGridColor);

    visit(gESCCourse, state.escCourse);
    visit(gPlanHolidays, state.planHolidays);
    visit(gGraph.dataDoses, state.dataDoses);
    visit(gGraph.dataSF, state.dataSF);
    visit(gIsoCurves, state.isoCurves);

    // The lists below are longer in the program than in the document: only the document's
    // elements travel.
    for (std::size_t i = 0; i < Plan::kCourseSlots; ++i) {
        // gPlan.courses has nine elements. The loop ends after slot 7, so the extra element is
        // neither captured nor overwritten.
        visit(gPlan.courses[i], state.courses[i]);
    }
    for (std::size_t i = 0; i < PlanState::kBEDCurves; ++i) {
        // The program keeps the three properties of a curve together, the state in three separate
        // arrays; the shared index i holds them together.
        visit(gGraph.bed[i].heavy, state.bedHeavy[i]);
        visit(gGraph.bed[i].dashed, state.bedDashed[i]);
        visit(gGraph.bed[i].colour, state.bedColors[i]);
    }
}

} // namespace

PlanState PlanState::Capture() {
    PlanState state;
    // Taking the global by const reference makes the compiler reject a Capture that would write to
    // the program.
    ForEachVariable(state, [](const auto& global, auto& member) { member = global; });
    return state;
}

void PlanState::Apply() const {
    // In this const method State is deduced as const PlanState, which is why ForEachVariable has
    // the state's type as a template parameter. The call only assigns and recomputes nothing.
    ForEachVariable(*this, [](auto& global, const auto& member) { global = member; });
}
