/*
 * Puts the program-wide tissue model and graph settings back to their defaults by writing gTissue,
 * gGraph and a few single globals in place. The two tissue resets split gTissue between them, so
 * they may run in either order.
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

// Assigning the whole default and then putting back two values per side means that a field added
// to Tissue is reset here without further code.
void ResetModelDefaults() {
    // Everything but the alpha/beta ratios and the stored transition doses.
    const Tissue kept = gTissue;
    gTissue = kDefaultTissue;
    for (const bool acute : {true, false}) {
        gTissue.Side(acute).abRatio = kept.Side(acute).abRatio;
        gTissue.Side(acute).DT = kept.Side(acute).DT;
    }
}

// Touches only the ranges and the two curve switches; colours and fonts keep their values.
void ResetGraphRanges(bool xRangeAuto) {
    gGraph.plotAcute = true;
    gGraph.plotLate = true;
    gGraph.lowBED = 0;
    gGraph.hiBED = 200;
    gGraph.firstF = 0;
    gGraph.numF = 50;
    gGraph.lateF = 1;
    gGraph.plotDivisions = 10;
    gGraph.yRangeAuto = true;
    gGraph.xRangeAuto = xRangeAuto;
}

void ResetGraphAppearance() {
    gGraph.xAxisBED = true;
    InitDefaultColors();
    gGraph.plotFontName = "System";
    gGraph.plotFontSize = 0;
}
