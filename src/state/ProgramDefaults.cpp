#include "state/ProgramDefaults.h"

#include "state/DefaultColors.h"
#include "state/Globals.h"

double DefaultABRatio(bool acute) {
    return acute ? 10.0 : 3.0;
}

void ResetTissueDefaults() {
    gAcuteABRatio = DefaultABRatio(true);
    gLateABRatio = DefaultABRatio(false);
    gAcuteDT = 20;
    gLateDT = 6;
    gAcute = true;
    gAcuteTissueName = "none";
    gLateTissueName = "none";
}

void ResetModelDefaults() {
    gBioModel = BioModel::BED;
    gAcuteBEDModel = BEDModel::LQ;
    gLateBEDModel = BEDModel::LQ;
    gAcuteDTk = 1;
    gLateDTk = 1;
    gAcuteGammaAlpha = 5;
    gLateGammaAlpha = 5;
    gAcuteAutoDT = true;
    gLateAutoDT = true;
    gAcuteAutoGammaAlpha = true;
    gLateAutoGammaAlpha = true;
    gIncludeRepopulation = false;
    gUseK = true;
}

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
