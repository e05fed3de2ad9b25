// The biology panel: model and LQ mode, tissue library, repopulation, the alpha/beta, DT and
// gamma/alpha fields with their constraints, acute or late reactions, and the BED display.
#include "plan/VelquinWndw.h"

#include "app/NumericKeyFilters.h"
#include "plan/PlanCanvas.h"
#include "plan/UpDownArrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void VelquinWndw::BuildBiologyPanelStart() {
    QGroupBox* panel = AddGroupBox("GroupBox6", nullptr, 20, 116, 960, 110, QString());
    WireButton(AddCheckBox("ProlifCheckBox", panel, 85, 187, 70, 20, QStringLiteral("Include"),
                           QStringLiteral("Enables cell repopulation correction using either the "
                                          "more generic k parameter method or the more complex "
                                          "Alpha, Tpot and Time parameters.")),
               &proliferationDirty, &VelquinWndw::ProlifCheckBox_MouseDown,
               &VelquinWndw::ProlifCheckBox_Action);
    QComboBox* library = AddPopupMenu(
        "ABMenu", panel, 85, 157, 210, 20, {},
        QStringLiteral("Select the alpha/beta ratio and repopulation parameters from data for "
                       "various tissues which is stored in the VelquinData.txt file. See the help "
                       "window for more information about this file and how you can modify it."));
    WirePopupMenu(library, &abMenuDirty, &VelquinWndw::ABMenu_MouseDown,
                  &VelquinWndw::ABMenu_Change);
}

void VelquinWndw::_CreateControls1() {
    QGroupBox* panel = Group("GroupBox6");
    AddLabel("ABMenuTitle", panel, 32, 157, 50, 20, QStringLiteral("Library:"));
    WirePopupMenu(AddPopupMenu("BioModelMenu", panel, 85, 127, 135, 20,
                               {QStringLiteral("Linear Quadratic"), QStringLiteral("TDF")},
                               QStringLiteral("Select between the linear-quadratic (LQ) and older "
                                              "TDF calculation models.")),
                  &bioModelDirty, &VelquinWndw::BioModelMenu_MouseDown,
                  &VelquinWndw::BioModelMenu_Change);
    AddLabel("StaticText22", panel, 32, 127, 50, 20, QStringLiteral("Model:"));
    WireButton(AddRadio("AcuteBtn", panel, 470, 157, 65, 20, QStringLiteral("Acute"),
                        QStringLiteral("Adjusts the LQ model for acute reactions.")),
               &acuteDirty, &VelquinWndw::AcuteBtn_MouseDown, &VelquinWndw::AcuteBtn_Action);
    WireButton(AddRadio("LateBtn", panel, 470, 187, 65, 20, QStringLiteral("Late"),
                        QStringLiteral("Adjusts the LQ model for late reactions.")),
               &lateDirty, &VelquinWndw::LateBtn_MouseDown, &VelquinWndw::LateBtn_Action);
    WireButton(AddCheckBox("GenericBtn", panel, 160, 187, 70, 20, QStringLiteral("Generic"),
                           QStringLiteral("Enables a simpler, more generic version of the LQ "
                                          "repopulation model based on a single parameter k.")),
               &genericDirty, &VelquinWndw::GenericBtn_MouseDown, &VelquinWndw::GenericBtn_Action);
    AddLabel("StaticText23", panel, 32, 187, 50, 20, QStringLiteral("Repop:"));
    WirePushAction(
        AddPushButton("StdBiologyBtn", panel, 235, 187, 59, 20, QStringLiteral("Set..."), {}),
        &VelquinWndw::StdBiologyBtn_Action);
    AddSeparator("Separator1", panel, 460, 128, 5, 85);
    WireCanvas(
        AddCanvas("BEDCanvas", panel, 540, 126, 426, 84, QStringLiteral("BeveledBlue426x84.tif")),
        &VelquinWndw::BEDCanvas_Paint);
    WireCanvas(AddCanvas("StdFormula", panel, 540, 211, 426, 12, QString()),
               &VelquinWndw::StdFormula_Paint);
    WireCanvas(
        AddCanvas("AlphaBetaCanvas", panel, 306, 126, 30, 20, QStringLiteral("alphaBeta.tif")),
        &VelquinWndw::AlphaBetaCanvas_Paint);
    AddLabel("AlphaBetaLabel", panel, 470, 127, 65, 20, QStringLiteral("Reactions:"));
    WireTextField(AddField("AlphaBetaField", panel, 341, 127, 45, 20,
                           QStringLiteral("The LQ alpha/beta ratio.")),
                  &abRatioDirty, &VelquinWndw::AlphaBetaField_MouseDown,
                  &VelquinWndw::AlphaBetaField_KeyDown, &VelquinWndw::AlphaBetaField_TextChange);
    WireTextField(AddField("DTField", panel, 341, 157, 45, 20,
                           QStringLiteral("The LQ-L transition dose DT in Gy.")),
                  &DTDirty, &VelquinWndw::DTField_MouseDown, &VelquinWndw::DTField_KeyDown,
                  &VelquinWndw::DTField_TextChange);
    QCheckBox* use2ab =
        AddCheckBox("Use2ABCheckBox", panel, 408, 158, 20, 20, QString(),
                    QStringLiteral("Constrains the LQ-L transition dose DT to equal twice the "
                                   "alpha/beta ratio."));
    use2ab->setAutoFillBackground(true);
    WireButton(use2ab, &use2abDirty, &VelquinWndw::Use2ABCheckBox_MouseDown,
               &VelquinWndw::Use2ABCheckBox_Action);
    WireCanvas(
        AddCanvas("Use2ABCanvas", panel, 428, 158, 30, 20, QStringLiteral("twoAlphaBeta.tif")),
        &VelquinWndw::Use2ABCanvas_Paint);
    WireCanvas(AddCanvas("DTCanvas", panel, 305, 157, 30, 20, QStringLiteral("DT.tif")),
               &VelquinWndw::DTCanvas_Paint);
    WireArrows(AddArrows("AlphaBetaArrows", panel, 392, 126), &VelquinWndw::AlphaBetaArrows_Up,
               &VelquinWndw::AlphaBetaArrows_Down);
    WireArrows(AddArrows("DTArrows", panel, 392, 156), &VelquinWndw::DTArrows_Up,
               &VelquinWndw::DTArrows_Down);
    WirePopupMenu(
        AddPopupMenu(
            "LQModeMenu", panel, 230, 127, 65, 20, {QStringLiteral("LQ"), QStringLiteral("LQ-L")},
            QStringLiteral("Select between linear-quadratic (LQ) and linear-quadratic-linear "
                           "(LQ-L) dose-response. To enable LQ-L calculations you must set the "
                           "course modality to SBRT, SRS or HDR and also select LQ-L from this "
                           "menu. All other course modalities (e.g. EBRT) ignore this menu setting "
                           "and assume LQ response.")),
        &lqModelDirty, &VelquinWndw::LQModeMenu_MouseDown, &VelquinWndw::LQModeMenu_Change);
    WireButton(AddCheckBox("UseTangentCheckBox", panel, 408, 187, 50, 20, QStringLiteral("Tan"),
                           QStringLiteral("Constrains the LQ-L final slope (gamma) to be the "
                                          "tangent to the LQ formula at DT.")),
               &useTangentDirty, &VelquinWndw::UseTangentCheckBox_MouseDown,
               &VelquinWndw::UseTangentCheckBox_Action);
    WireTextField(
        AddField("GARatioField", panel, 341, 187, 45, 20,
                 QStringLiteral(
                     "The LQ-L gamma/alpha ratio. Note: when DT is constrained to be twice the "
                     "alpha/beta ratio and the final slope gamma is also constrained to be the "
                     "tangent at DT, then gamma/alpha = 5. This approximation is intended only "
                     "for hypothetical modeling of dose response. It should not be used for any "
                     "clinical purposes.")),
        &gaRatioDirty, &VelquinWndw::GARatioField_MouseDown, &VelquinWndw::GARatioField_KeyDown,
        &VelquinWndw::GARatioField_TextChange);
    WireArrows(AddArrows("GARatioArrows", panel, 392, 186), &VelquinWndw::GARatioArrows_Up,
               &VelquinWndw::GARatioArrows_Down);
    WireCanvas(
        AddCanvas("GARatioCanvas", panel, 306, 186, 30, 20, QStringLiteral("gammaAlpha.tif")),
        &VelquinWndw::GARatioCanvas_Paint);
    AddSeparator("Separator2", panel, 299, 128, 5, 85);

    BuildCoursePanelStart();
}
