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
