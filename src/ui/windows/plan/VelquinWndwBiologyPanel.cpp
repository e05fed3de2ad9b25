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
    WireButton("ProlifCheckBox", &armed_.proliferation, &VelquinWndw::ProlifCheckBox_Action);
    // A press on the library arms both its own flag and that of the named data it installs; both
    // last until the list closes, chosen or not.
    auto* library = Get<QComboBox>("ABMenu");
    input_.PopupMenu(
        library, {&armed_.abMenu, &armed_.namedData},
        [this](int, int) {
            armed_.abMenu = true;
            armed_.namedData = true;
            return false;
        },
        [this, library] { ABMenu_Change(library); });
    WirePopupMenu("BioModelMenu", armed_.bioModel, &VelquinWndw::BioModelMenu_Change);
    WireButton("AcuteBtn", &armed_.acute, &VelquinWndw::AcuteBtn_Action);
    WireButton("LateBtn", &armed_.late, &VelquinWndw::LateBtn_Action);
    WireButton("GenericBtn", &armed_.generic, &VelquinWndw::GenericBtn_Action);
    WireButton("StdBiologyBtn", nullptr, &VelquinWndw::StdBiologyBtn_Action);
    WireCanvas("BEDCanvas", &VelquinWndw::BEDCanvas_Paint);
    Get<PlanCanvas>("BEDCanvas")->look = [this] { return BEDLook(); };
    WireCanvas("StdFormula", &VelquinWndw::StdFormula_Paint);
    Get<PlanCanvas>("StdFormula")->look = [this] { return FormulaLook(); };
    WireCanvas("AlphaBetaCanvas", &VelquinWndw::AlphaBetaCanvas_Paint);
    WireField("AlphaBetaField", armed_.abRatio, &VelquinWndw::AlphaBetaField_TextChange);
    WireField("DTField", armed_.DT, &VelquinWndw::DTField_TextChange);
    WireButton("Use2ABCheckBox", &armed_.use2ab, &VelquinWndw::Use2ABCheckBox_Action);
    WireCanvas("Use2ABCanvas", &VelquinWndw::Use2ABCanvas_Paint);
    WireCanvas("DTCanvas", &VelquinWndw::DTCanvas_Paint);
    WireArrows("AlphaBetaArrows", &VelquinWndw::AlphaBetaArrows_Up,
               &VelquinWndw::AlphaBetaArrows_Down);
    WireArrows("DTArrows", &VelquinWndw::DTArrows_Up, &VelquinWndw::DTArrows_Down);
    WirePopupMenu("LQModeMenu", armed_.lqModel, &VelquinWndw::LQModeMenu_Change);
    WireButton("UseTangentCheckBox", &armed_.useTangent, &VelquinWndw::UseTangentCheckBox_Action);
    WireField("GARatioField", armed_.gaRatio, &VelquinWndw::GARatioField_TextChange);
    WireArrows("GARatioArrows", &VelquinWndw::GARatioArrows_Up, &VelquinWndw::GARatioArrows_Down);
    WireCanvas("GARatioCanvas", &VelquinWndw::GARatioCanvas_Paint);
}
