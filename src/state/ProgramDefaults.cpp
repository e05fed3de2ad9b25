/*
 * Puts the global tissue and graph settings back to their defaults. The tissue reset is split: one
 * function restores the alpha/beta ratios and stored transition doses, the other the remaining
 * Tissue fields, so running both, in either order, leaves gTissue equal to kDefaultTissue.
 */
#include "state/ProgramDefaults.h"

#include "state/DefaultColors.h"
#include "state/Globals.h"
#include "state/Tissue.h"

double DefaultABRatio(bool acute) {
    return kDefaultTissue.Side(acute).abRatio;
}

void ResetTissueDefaults() {
    for (const bool acute : {true, false}) {
        TissueSide& side = gTissue.Side(acute);
        side.abRatio = kDefaultTissue.Side(acute).abRatio;
        side.DT = kDefaultTissue.Side(acute).DT;
    }
    gAcute = true;
    gAcuteTissueName = "none";
    gLateTissueName = "none";
}

void ResetModelDefaults() {
    // Everything but the alpha/beta ratios and the stored transition doses.
    const Tissue kept = gTissue;
    // This also turns autoDT back on, so the kept DT is stored but not in effect: with a kept
    // abRatio of 4, DTInEffect gives 8.
    gTissue = kDefaultTissue;
    for (const bool acute : {true, false}) {
        gTissue.Side(acute).abRatio = kept.Side(acute).abRatio;
        gTissue.Side(acute).DT = kept.Side(acute).DT;
    }
}

void ResetGraphRanges(bool xRangeAuto) {
    gPlotAcute = true;
    gPlotLate = true;
    gLowBED = 0;
    gHiBED = 200;
    gFirstF = 0;
    gNumF = 50;
    gLateF = 1;
    gPlotDivisions = 10;
    gYRangeAuto = true;
    gXRangeAuto = xRangeAuto;
}

void ResetGraphAppearance() {
    gXAxisBED = true;
    InitDefaultColors();
    gPlotFontName = "System";
    gPlotFontSize = 0;
}
