/*
 * Copies a plan between the program-wide variables and a PlanState value. A single list of pairs
 * serves both directions: Capture and Apply walk it with a small function that decides which side
 * is assigned. Both only assign; neither recalculates or redraws anything. The elements of the
 * longer arrays that the document does not hold are left alone.
 */
#include "state/PlanState.h"

#include "state/Globals.h"

#include <cstddef>

namespace {

// Pairs every program-wide variable of a plan with its member, so that taking the plan and
// giving it back cannot drift apart. visit(global, member) is called once per pair.
template <typename State, typename Visit> void ForEachVariable(State& state, Visit&& visit) {
    // A variable without a pair here is lost without any error: Capture leaves its member at the
    // default and Apply leaves the program's value as it was. The pairs are grouped by kind of
    // value, and their order carries no meaning for the copy.
    visit(gCourseIndex, state.courseIndex);
    visit(gTissue.bioModel, state.bioModel);
    visit(gPreviewSource, state.previewSource);
    visit(gNumF, state.numF);
    visit(gPlotType, state.plotType);
    visit(gPlotFontSize, state.plotFontSize);
    visit(gPlotWidth, state.plotWidth);
    visit(gPlotHeight, state.plotHeight);
    visit(gFirstF, state.firstF);
    visit(gPlotDivisions, state.plotDivisions);
    visit(gCalendarFontSize, state.calendarFontSize);
    visit(gNumYLogs, state.numYLogs);
    visit(gToleranceColumn, state.toleranceColumn);
    visit(gToleranceIndex, state.toleranceIndex);
    // The picture's source rectangle is here and its destination rectangle is among the real
    // numbers below; all eight values are needed to restore the placement.
    visit(gPicSrcLeft, state.picSrcLeft);
    visit(gPicSrcTop, state.picSrcTop);
    visit(gPicSrcWidth, state.picSrcWidth);
    visit(gPicSrcHeight, state.picSrcHeight);
    visit(gXMajorIncr, state.xMajorIncr);
    visit(gRecipIsoMode, state.recipIsoMode);
    visit(gNumXLogs, state.numXLogs);
    visit(gTissue.acute.bedModel, state.acuteBEDModel);
    visit(gTissue.late.bedModel, state.lateBEDModel);

    // The parameters in gTissue are spread over three groups: model codes above, ratios, times and
    // the like here, and switches further down. Adding one for acute tissue usually means adding
    // its late twin as well.
    visit(gTargetAcuteBED, state.targetAcuteBED);
    visit(gToleranceDpF, state.toleranceDpF);
    visit(gTissue.acute.abRatio, state.acuteABRatio);
    visit(gTissue.late.abRatio, state.lateABRatio);
    visit(gLowBED, state.lowBED);
    visit(gHiBED, state.hiBED);
    visit(gLateF, state.lateF);
    visit(gOutlookStart, state.outlookStart);
    visit(gPicDestWidth, state.picDestWidth);
    visit(gPicDestHeight, state.picDestHeight);
    visit(gPicDestLeft, state.picDestLeft);
    visit(gPicDestTop, state.picDestTop);
    visit(gTissue.acute.DT, state.acuteDT);
    visit(gTissue.late.DT, state.lateDT);
    visit(gIsoYMax, state.isoYMax);
    visit(gIsoXMax, state.isoXMax);
    visit(gTissue.acute.DTk, state.acuteDTk);
    visit(gTissue.late.DTk, state.lateDTk);
    visit(gTissue.acute.gammaAlpha, state.acuteGammaAlpha);
    visit(gTissue.late.gammaAlpha, state.lateGammaAlpha);

    visit(gYRangeAuto, state.yRangeAuto);
    visit(gAcute, state.acute);
    visit(gTissue.includeRepopulation, state.includeRepopulation);
    visit(gTissue.useK, state.useK);
    visit(gOutlookAuto, state.outlookAuto);
    visit(gPlotAcute, state.plotAcute);
    visit(gPlotLate, state.plotLate);
    visit(gPlotAlpha, state.plotAlpha);
    visit(gPlotBeta, state.plotBeta);
    visit(gPlotLQ, state.plotLQ);
    visit(gPlotLQL, state.plotLQL);
    visit(gPlotLegend, state.plotLegend);
    visit(gPlotData, state.plotData);
    visit(gPlotLQLX, state.plotLQLX);
    visit(gPlotN, state.plotN);
    visit(gAcute2Heavy, state.acute2Heavy);
    visit(gLate2Heavy, state.late2Heavy);
    visit(gAcuteHeavy, state.acuteHeavy);
    visit(gLateHeavy, state.lateHeavy);
    visit(gAcute2Dashed, state.acute2Dashed);
    visit(gLate2Dashed, state.late2Dashed);
    visit(gAcuteDashed, state.acuteDashed);
    visit(gLateDashed, state.lateDashed);
    visit(gLandscape, state.landscape);
    visit(gPlotDRF, state.plotDRF);
    visit(gXMajor, state.xMajor);
    visit(gXMinor, state.xMinor);
    visit(gYMajor, state.yMajor);
    visit(gYMinor, state.yMinor);
    // The automatic switches travel with the values they belong to, so a restored DT or gammaAlpha
    // comes back together with its own setting.
    visit(gTissue.acute.autoDT, state.acuteAutoDT);
    visit(gPlotDpF, state.plotDpF);
    visit(gTissue.acute.autoGammaAlpha, state.acuteAutoGammaAlpha);
    visit(gTissue.late.autoGammaAlpha, state.lateAutoGammaAlpha);
    visit(gTissue.late.autoDT, state.lateAutoDT);
    visit(gXRangeAuto, state.xRangeAuto);
    visit(gXAxisBED, state.xAxisBED);
    visit(gToleranceBED, state.toleranceBED);

    visit(gAcuteTissueName, state.acuteTissueName);
    visit(gLateTissueName, state.lateTissueName);
    visit(gResidentName, state.residentName);
    visit(gPlannerName, state.plannerName);
    visit(gDocSpareText, state.docSpareText);
    visit(gDoctorName, state.doctorName);
    visit(gHolidaySet, state.holidaySet);
    visit(gPlotFontName, state.plotFontName);
    visit(gCalendarFontName, state.calendarFontName);
    visit(gPatient, state.patient);

    visit(gAcuteColor, state.acuteColor);
    visit(gLateColor, state.lateColor);
    visit(gLate2Color, state.late2Color);
    visit(gAcute2Color, state.acute2Color);
    visit(gGridColor, state.gridColor);
    visit(gMinorGridColor, state.minorGridColor);

    // Of the separate courses only this one travels; gMakeupCourse and gCourseClipboard have no
    // pair, so Apply leaves them untouched. Likewise gPlanHolidays is carried, but not gHolidays
    // or gScanHolidays.
    visit(gESCCourse, state.escCourse);
    visit(gPlanHolidays, state.planHolidays);
    visit(gDataDoses, state.dataDoses);
    visit(gDataSF, state.dataSF);
    visit(gIsoCurves, state.isoCurves);

    // The lists below are longer in the program than in the document: only the document's
    // elements travel.
    for (std::size_t i = 0; i < PlanState::kCourseSlots; ++i) {
        // The bound comes from PlanState and not from gCourses, so gCourses must have at least
        // kCourseSlots elements. Program slots beyond that keep their contents when a plan is
        // applied.
        visit(gCourses[i], state.courses[i]);
    }
    for (std::size_t i = 0; i < PlanState::kBEDCurves; ++i) {
        // Weight, dash and colour of one curve share the index, so the three arrays must stay
        // aligned and each hold at least kBEDCurves elements.
        visit(gBEDHeavy[i], state.bedHeavy[i]);
        visit(gBEDDashed[i], state.bedDashed[i]);
        visit(gBEDColors[i], state.bedColors[i]);
    }
}

} // namespace

PlanState PlanState::Capture() {
    PlanState state;
    // The variable is taken as const, so a swapped assignment would not compile.
    ForEachVariable(state, [](const auto& global, auto& member) { member = global; });
    return state;
}

// Overwrites the current plan, so a caller that wants it back must Capture first. The totals such
// as gTotalAcuteBED and the date gTreatmentStart are not in the list and keep their old values
// until they are worked out again; gTargetAcuteBED is in it and is restored directly.
void PlanState::Apply() const {
    // As the method is const, State is deduced as a const PlanState and the members can only be
    // read. One stored state can therefore be applied repeatedly.
    ForEachVariable(*this, [](auto& global, const auto& member) { global = member; });
}
