// The biology panel: model and LQ mode, tissue library, repopulation, the alpha/beta, DT and
// gamma/alpha fields with their constraints, acute or late reactions, and the BED display.
#include "plan/VelquinWndw.h"

#include "kit/NumericKeyFilters.h"
#include "kit/PlanCanvas.h"
#include "kit/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void VelquinWndw::WireBiologyPanel() {
    WireButton("ProlifCheckBox", &proliferationDirty, &VelquinWndw::ProlifCheckBox_Action);
    // A press on the library marks both its own flag and that of the named data it installs.
    WirePopupMenu("ABMenu", abMenuDirty, &VelquinWndw::ABMenu_Change, [this](int, int) {
        abMenuDirty = true;
        namedDataDirty = true;
        return false;
    });
    WirePopupMenu("BioModelMenu", bioModelDirty, &VelquinWndw::BioModelMenu_Change);
    WireButton("AcuteBtn", &acuteDirty, &VelquinWndw::AcuteBtn_Action);
    WireButton("LateBtn", &lateDirty, &VelquinWndw::LateBtn_Action);
    WireButton("GenericBtn", &genericDirty, &VelquinWndw::GenericBtn_Action);
    WireButton("StdBiologyBtn", nullptr, &VelquinWndw::StdBiologyBtn_Action);
    WireCanvas("BEDCanvas", &VelquinWndw::BEDCanvas_Paint);
    WireCanvas("StdFormula", &VelquinWndw::StdFormula_Paint);
    WireCanvas("AlphaBetaCanvas", &VelquinWndw::AlphaBetaCanvas_Paint);
    WireField("AlphaBetaField", abRatioDirty, &VelquinWndw::AlphaBetaField_TextChange);
    WireField("DTField", DTDirty, &VelquinWndw::DTField_TextChange);
    WireButton("Use2ABCheckBox", &use2abDirty, &VelquinWndw::Use2ABCheckBox_Action);
    WireCanvas("Use2ABCanvas", &VelquinWndw::Use2ABCanvas_Paint);
    WireCanvas("DTCanvas", &VelquinWndw::DTCanvas_Paint);
    WireArrows("AlphaBetaArrows", &VelquinWndw::AlphaBetaArrows_Up,
               &VelquinWndw::AlphaBetaArrows_Down);
    WireArrows("DTArrows", &VelquinWndw::DTArrows_Up, &VelquinWndw::DTArrows_Down);
    WirePopupMenu("LQModeMenu", lqModelDirty, &VelquinWndw::LQModeMenu_Change);
    WireButton("UseTangentCheckBox", &useTangentDirty, &VelquinWndw::UseTangentCheckBox_Action);
    WireField("GARatioField", gaRatioDirty, &VelquinWndw::GARatioField_TextChange);
    WireArrows("GARatioArrows", &VelquinWndw::GARatioArrows_Up, &VelquinWndw::GARatioArrows_Down);
    WireCanvas("GARatioCanvas", &VelquinWndw::GARatioCanvas_Paint);
}
