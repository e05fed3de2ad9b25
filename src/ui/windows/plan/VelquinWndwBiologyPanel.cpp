// The biology panel: model and LQ mode, tissue library, repopulation, the alpha/beta, DT and
// gamma/alpha fields with their constraints, acute or late reactions, and the BED display.
#include "plan/VelquinWndw.h"

#include "kit/NumericKeyFilters.h"
#include "kit/PlanCanvas.h"
#include "kit/UpDownArrows.h"
#include "plan/VelquinWndwWiring.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void VelquinWndw::WireBiologyPanel() {
    const VelquinWndwWiring wire(*this);
    wire.Button("ProlifCheckBox", &armed_.proliferation, &VelquinWndw::ProlifCheckBox_Action);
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
    wire.PopupMenu("BioModelMenu", armed_.bioModel, &VelquinWndw::BioModelMenu_Change);
    wire.Button("AcuteBtn", &armed_.acute, &VelquinWndw::AcuteBtn_Action);
    wire.Button("LateBtn", &armed_.late, &VelquinWndw::LateBtn_Action);
    wire.Button("GenericBtn", &armed_.generic, &VelquinWndw::GenericBtn_Action);
    wire.Button("StdBiologyBtn", nullptr, &VelquinWndw::StdBiologyBtn_Action);
    wire.Canvas("BEDCanvas", &VelquinWndw::BEDCanvas_Paint);
    Get<PlanCanvas>("BEDCanvas")->look = [this] { return BEDLook(); };
    wire.Canvas("StdFormula", &VelquinWndw::StdFormula_Paint);
    Get<PlanCanvas>("StdFormula")->look = [this] { return FormulaLook(); };
    wire.Canvas("AlphaBetaCanvas", &VelquinWndw::AlphaBetaCanvas_Paint);
    wire.Field("AlphaBetaField", armed_.abRatio, &VelquinWndw::AlphaBetaField_TextChange);
    wire.Field("DTField", armed_.DT, &VelquinWndw::DTField_TextChange);
    wire.Button("Use2ABCheckBox", &armed_.use2ab, &VelquinWndw::Use2ABCheckBox_Action);
    wire.Canvas("Use2ABCanvas", &VelquinWndw::Use2ABCanvas_Paint);
    wire.Canvas("DTCanvas", &VelquinWndw::DTCanvas_Paint);
    wire.Arrows("AlphaBetaArrows", &VelquinWndw::AlphaBetaArrows_Up,
                &VelquinWndw::AlphaBetaArrows_Down);
    wire.Arrows("DTArrows", &VelquinWndw::DTArrows_Up, &VelquinWndw::DTArrows_Down);
    wire.PopupMenu("LQModeMenu", armed_.lqModel, &VelquinWndw::LQModeMenu_Change);
    wire.Button("UseTangentCheckBox", &armed_.useTangent, &VelquinWndw::UseTangentCheckBox_Action);
    wire.Field("GARatioField", armed_.gaRatio, &VelquinWndw::GARatioField_TextChange);
    wire.Arrows("GARatioArrows", &VelquinWndw::GARatioArrows_Up, &VelquinWndw::GARatioArrows_Down);
    wire.Canvas("GARatioCanvas", &VelquinWndw::GARatioCanvas_Paint);
}
