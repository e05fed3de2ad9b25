// The biology panel's work: the model and LQ mode, the tissue library and alpha/beta, DT and
// gamma/alpha, the acute or late side shown, and the repopulation switches. Every change ends in
// the change hub.
#include "plan/VelquinWndw.h"

#include "engine/ClinicalQuantities.h"
#include "hub/PlanChanges.h"
#include "kit/ControlKey.h"
#include "kit/CourseEditing.h"
#include "kit/ModelValues.h"

#include "base/UserAlerts.h"
#include "biologyeditor/BiologyWndw.h"
#include "engine/CourseRules.h"
#include "engine/TissueBounds.h"
#include "engine/TissuePairs.h"
#include "hub/WindowRegistry.h"
#include "kit/CourseEditing.h"
#include "kit/NumericKeyFilters.h"
#include "kit/PlanCanvas.h"
#include "kit/SymbolPainter.h"
#include "kit/UpDownArrows.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/ProgramDefaults.h"
#include "state/RegimenClass.h"
#include "state/VelquinClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// The value a field shows after the arrows: what reading its two-decimal text back gives.
double ToHundredths(double value) {
    return std::round(value * 100.0) / 100.0;
}

// Writes a program value into a field; the field's own flag is held clear meanwhile, so the
// write is never taken as an edit.
void WriteField(QLineEdit* field, bool& flag, const QString& text) {
    if (field->text() == text) {
        return;
    }
    const bool held = flag;
    flag = false;
    field->setText(text);
    flag = held;
}

void SetChecked(QAbstractButton* button, bool checked) {
    if (button->isChecked() != checked) {
        button->setChecked(checked);
    }
}

void SetRow(QComboBox* menu, int row) {
    if (row >= -1 && row < menu->count() && menu->currentIndex() != row) {
        menu->setCurrentIndex(row);
    }
}

bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

const std::vector<VelquinClass>& Tissues(bool acute) {
    return acute ? gAcuteTissues : gLateTissues;
}

// The number of a side's sets.
int TissueCount(bool acute) {
    return static_cast<int>(Tissues(acute).size());
}

// The library's set of that name on one side, or null.
const VelquinClass* NamedSet(const std::string& name, bool acute) {
    const std::vector<VelquinClass>& sets = Tissues(acute);
    const int count = TissueCount(acute);
    for (int i = 0; i < count; ++i) {
        const VelquinClass& set = sets[static_cast<std::size_t>(i)];
        if (SameName(set.name, name)) {
            return &set;
        }
    }
    return nullptr;
}

// Both sides install their set's course values into the same course fields, so a course holds
// the library's values when it holds those of either side's named set.
bool HoldsNamedSet(const RegimenClass& course, bool acute) {
    const VelquinClass* set = NamedSet(acute ? gAcuteTissueName : gLateTissueName, acute);
    return set && HoldsTissueSet(course, *set);
}

void DrawSymbol(PlanCanvas* canvas, QPainter& g, const char* symbol) {
    // In the palette's text colour; a disabled symbol in its disabled text colour.
    PaintParameterSymbol(g, *canvas, QString::fromLatin1(symbol), true);
}

// An arrow of a tissue quantity of the side shown: its step in the plan window from the value in
// force, within the quantity's arrow ends, as its two-decimal text shows it, through its route.
void StepTissueQuantity(VelquinWndw& window, Quantity quantity, bool up) {
    const double value =
        ToHundredths(SteppedIn(EditingWindow::Plan, quantity,
                               TissueValue(gTissue, quantity, gAcute), up, ControlKeyHeld()));
    TissueQuantityEditedIn(window, quantity, gAcute, value, QuantityInput::Stepped);
    window.update();
}

} // namespace

// --- Model and LQ mode ----------------------------------------------------------------------

void VelquinWndw::SetBioModel(int model) {
    gTissue.bioModel = model;
    UpdateBioModel();
    UpdateLQMode();
    UpdateBtns();
    UpdateABMenu();
    UpdateAllTreatment();
    HandleTRChanged();
    update();
}

void VelquinWndw::UpdateBioModel() {
    SetRow(Get<QComboBox>("BioModelMenu"),
           gTissue.bioModel >= 0 && gTissue.bioModel < Get<QComboBox>("BioModelMenu")->count()
               ? gTissue.bioModel
               : -1);
}

void VelquinWndw::SetLQMode(int mode) {
    (gAcute ? gTissue.acute.bedModel : gTissue.late.bedModel) = mode;
    UpdateLQMode();
    UpdateABState();
    UpdateBtns();
    UpdateABMenu();
    UpdateAllTreatment();
    HandleTRChanged();
    update();
}

void VelquinWndw::UpdateLQMode() {
    if (gTissue.bioModel == BioModel::BED) {
        Get<QComboBox>("LQModeMenu")->setEnabled(true);
    } else if (gTissue.bioModel == BioModel::TDF) {
        Get<QComboBox>("LQModeMenu")->setEnabled(false);
    }
    const int mode = gAcute ? gTissue.acute.bedModel : gTissue.late.bedModel;
    SetRow(Get<QComboBox>("LQModeMenu"),
           mode >= 0 && mode < Get<QComboBox>("LQModeMenu")->count() ? mode : -1);
}

void VelquinWndw::UpdateABState() {
    const int mode = gAcute ? gTissue.acute.bedModel : gTissue.late.bedModel;
    const auto setAlphaBeta = [this](bool on) {
        Get<PlanCanvas>("AlphaBetaCanvas")->setEnabled(on);
        Get<QLabel>("AlphaBetaLabel")->setEnabled(on);
        Get<QLineEdit>("AlphaBetaField")->setEnabled(on);
        Get<UpDownArrows>("AlphaBetaArrows")->setEnabled(on);
    };
    const auto setDT = [this](bool on) {
        Get<PlanCanvas>("DTCanvas")->setEnabled(on);
        Get<QLineEdit>("DTField")->setEnabled(on);
        Get<UpDownArrows>("DTArrows")->setEnabled(on);
    };
    const auto setGammaAlpha = [this](bool on) {
        Get<PlanCanvas>("GARatioCanvas")->setEnabled(on);
        Get<QLineEdit>("GARatioField")->setEnabled(on);
        Get<UpDownArrows>("GARatioArrows")->setEnabled(on);
    };
    if (gTissue.bioModel == BioModel::BED) {
        setAlphaBeta(true);
        if (mode == 0 || mode == 1) {
            const bool lql = mode == 1;
            Get<QCheckBox>("Use2ABCheckBox")->setEnabled(lql);
            Get<PlanCanvas>("Use2ABCanvas")->setEnabled(lql);
            Get<QCheckBox>("UseTangentCheckBox")->setEnabled(lql);
            setDT(lql && !gTissue.Side(gAcute).autoDT);
            setGammaAlpha(lql && !gTissue.Side(gAcute).autoGammaAlpha);
        }
    } else if (gTissue.bioModel == BioModel::TDF) {
        // The TDF model uses none of these, so they are all disabled.
        setAlphaBeta(false);
        Get<QCheckBox>("Use2ABCheckBox")->setEnabled(false);
        Get<PlanCanvas>("Use2ABCanvas")->setEnabled(false);
        Get<QCheckBox>("UseTangentCheckBox")->setEnabled(false);
        setDT(false);
        setGammaAlpha(false);
    }
}

void VelquinWndw::UpdateUse2ABBtn() {
    SetChecked(Get<QCheckBox>("Use2ABCheckBox"), gTissue.Side(gAcute).autoDT);
}

void VelquinWndw::UpdateUseTangentBtn() {
    SetChecked(Get<QCheckBox>("UseTangentCheckBox"), gTissue.Side(gAcute).autoGammaAlpha);
}

void VelquinWndw::UpdateGARatio() {
    const TissueSide& side = gTissue.Side(gAcute);
    const double value = CalcGammaAlpha(side, side.abRatio, side.DTInEffect(), side.DTk);
    WriteField(Get<QLineEdit>("GARatioField"), armed_.gaRatio, Fmt(value, "##.00"));
}

void VelquinWndw::BioModelMenu_Change(QComboBox* sender) {
    if (!armed_.bioModel) {
        return;
    }
    armed_.bioModel = false;
    SetBioModel(sender->currentIndex());
}

void VelquinWndw::LQModeMenu_Change(QComboBox* sender) {
    if (!armed_.lqModel) {
        return;
    }
    armed_.lqModel = false;
    SetLQMode(sender->currentIndex());
}

void VelquinWndw::Use2ABCheckBox_Action(QCheckBox* sender) {
    if (!armed_.use2ab) {
        return;
    }
    armed_.use2ab = false;
    // The box's new state, not an inversion of the flag: a box and flag that ever disagreed
    // would otherwise stay swapped.
    (gAcute ? gTissue.acute.autoDT : gTissue.late.autoDT) = sender->isChecked();
    UpdateDT();
    UpdateGARatio();
    UpdateABState();
    HandleTRChanged();
    update();
}

void VelquinWndw::UseTangentCheckBox_Action(QCheckBox* sender) {
    if (!armed_.useTangent) {
        return;
    }
    armed_.useTangent = false;
    (gAcute ? gTissue.acute.autoGammaAlpha : gTissue.late.autoGammaAlpha) = sender->isChecked();
    UpdateGARatio();
    UpdateABState();
    HandleTRChanged();
    update();
}

void VelquinWndw::GARatioField_TextChange(QLineEdit* sender) {
    double value = 0;
    if (!ParseNonNegativeDouble(sender->text().toStdString(), value)) {
        Beep();
        UpdateGARatio();
        return;
    }
    if (!armed_.gaRatio) {
        return;
    }
    armed_.gaRatio = false;
    TissueQuantityEditedIn(*this, Quantity::GammaAlpha, gAcute, value, QuantityInput::Typed);
    update();
}

void VelquinWndw::GARatioArrows_Down(UpDownArrows*) {
    StepTissueQuantity(*this, Quantity::GammaAlpha, false);
}

void VelquinWndw::GARatioArrows_Up(UpDownArrows*) {
    StepTissueQuantity(*this, Quantity::GammaAlpha, true);
}

void VelquinWndw::Use2ABCanvas_Paint(PlanCanvas* sender, QPainter& g) {
    DrawSymbol(sender, g, "twoAlphaBeta");
}

void VelquinWndw::DTCanvas_Paint(PlanCanvas* sender, QPainter& g) {
    DrawSymbol(sender, g, "DT");
}

void VelquinWndw::GARatioCanvas_Paint(PlanCanvas* sender, QPainter& g) {
    DrawSymbol(sender, g, "gammaAlpha");
}

// --- Tissue library and alpha/beta --------------------------------------------------------

void VelquinWndw::UpdateABMenu() {
    // A pending library flag outlives no press: once the menu has closed without a choice, a
    // later selection must not install a set again.
    if (!armed_.abMenu) {
        armed_.namedData = false;
    }
    QComboBox* menu = Get<QComboBox>("ABMenu");
    const bool enabled = gTissue.bioModel == BioModel::BED;
    if (gTissue.bioModel == BioModel::BED || gTissue.bioModel == BioModel::TDF) {
        menu->setEnabled(enabled);
        Get<QLabel>("ABMenuTitle")->setEnabled(enabled);
    }
    std::string& name = gAcute ? gAcuteTissueName : gLateTissueName;
    QStringList rows{QStringLiteral("none")};
    int selected = 0;
    bool named = false;
    if (gBiologyLoaded) {
        // The named set is shown only while the active course holds its values (or those of
        // the other side's named set, installed into the same fields after it); a course that
        // holds none of them (a cleared one holds the defaults) shows "none" and keeps the
        // plan's name for the courses that do.
        const RegimenClass& course = gPlan.ActiveCourse();
        const bool otherSideHeld = HoldsNamedSet(course, !gAcute);
        const std::vector<VelquinClass>& sets = Tissues(gAcute);
        const int count = TissueCount(gAcute);
        for (int i = 0; i < count; ++i) {
            const VelquinClass& set = sets[static_cast<std::size_t>(i)];
            rows.append(QString::fromStdString(set.name));
            if (SameName(set.name, name)) {
                named = true;
                if (HoldsTissueSet(course, set) || otherSideHeld) {
                    selected = i + 1;
                }
            }
        }
    }
    // A set this installation's library lacks (a plan made elsewhere) keeps its name and
    // shows it, rather than silently becoming "none".
    if (selected == 0 && !named && !SameName(name, "none") && !name.empty()) {
        rows.append(QString::fromStdString(name));
        selected = static_cast<int>(rows.size()) - 1;
    }
    bool same = menu->count() == rows.size();
    for (int row = 0; same && row < rows.size(); ++row) {
        same = menu->itemText(row) == rows[row];
    }
    if (!same) {
        const QSignalBlocker quiet(menu);
        menu->clear();
        menu->addItems(rows);
    }
    SetRow(menu, selected);
    if (selected != 0 || !named) {
        name = rows[selected].toStdString();
    }
}

void VelquinWndw::SetName(const QString& name, bool acute) {
    (acute ? gAcuteTissueName : gLateTissueName) = name.toStdString();
}

QString VelquinWndw::GetName(bool acute) const {
    return QString::fromStdString(acute ? gAcuteTissueName : gLateTissueName);
}

void VelquinWndw::GetNamedData(bool acute) {
    if (!gBiologyLoaded) {
        return;
    }
    const VelquinClass* set = NamedSet(acute ? gAcuteTissueName : gLateTissueName, acute);
    if (!set) {
        return;
    }
    gTissue.Side(acute).abRatio = set->abRatio;
    SetDT(gTissue.Side(acute), set->DT);
    gTissue.Side(acute).gammaAlpha = set->gaRatio;
    (acute ? abAcuteMin_ : abLateMin_) = set->abRatioMin;
    (acute ? abAcuteMax_ : abLateMax_) = set->abRatioMax;
    InstallNamedData(*set);
}

void VelquinWndw::InstallNamedData(const VelquinClass& tissue) {
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        InstallTissueSet(gPlan.courses[static_cast<std::size_t>(slot)], tissue);
    }
    InstallTissueSet(gESCCourse, tissue);
    if (tissue.biology.useK) {
        gTissue.useK = true;
        UpdateBtns();
    }
}

std::pair<double, double> VelquinWndw::LibraryAlphaBetaRange(bool acute) const {
    return acute ? std::pair{abAcuteMin_, abAcuteMax_} : std::pair{abLateMin_, abLateMax_};
}

void VelquinWndw::SetDefaultAB() {
    const double value = DefaultABRatio(gAcute);
    SetName(QStringLiteral("none"), gAcute);
    gTissue.Side(gAcute).abRatio = value;
    (gAcute ? abAcuteMin_ : abLateMin_) = value;
    (gAcute ? abAcuteMax_ : abLateMax_) = value;
}

void VelquinWndw::ValidateABRatio() {
    const double ratio = gTissue.Side(gAcute).abRatio;
    const double low = gAcute ? abAcuteMin_ : abLateMin_;
    const double high = gAcute ? abAcuteMax_ : abLateMax_;
    if (ratio < low || ratio > high) {
        SetName(QStringLiteral("none"), gAcute);
        armed_.abMenu = false;
        SetRow(Get<QComboBox>("ABMenu"), 0);
    }
}

void VelquinWndw::UpdateAB() {
    WriteField(Get<QLineEdit>("AlphaBetaField"), armed_.abRatio,
               Fmt(gTissue.Side(gAcute).abRatio, "##.00"));
}

void VelquinWndw::ABMenu_Change(QComboBox* sender) {
    if (!armed_.abMenu) {
        return;
    }
    armed_.abMenu = false;
    // A set holding a value its quantity refuses (a damaged or edited library) is not
    // installed: the plan keeps its tissue and the menu shows it again.
    if (armed_.namedData && gBiologyLoaded) {
        const std::string chosen = sender->currentText().toStdString();
        const VelquinClass* set = NamedSet(chosen, gAcute);
        const std::string fault = set ? TissueSetFault(*set) : std::string();
        if (!fault.empty()) {
            armed_.namedData = false;
            UpdateABMenu();
            ShowMessage("The tissue \"" + chosen +
                        "\" of the library holds a value that cannot be "
                        "used (" +
                        fault + "). The tissue parameters are unchanged.");
            return;
        }
    }
    SetName(sender->currentText(), gAcute);
    if (armed_.namedData) {
        armed_.namedData = false;
        if (!SameName(GetName(gAcute).toStdString(), "none")) {
            GetNamedData(gAcute);
        }
    }
    UpdateABState();
    UpdateAB();
    UpdateBtns();
    UpdateAllTreatment();
    HandleTRChanged();
    update();
}

void VelquinWndw::AlphaBetaField_TextChange(QLineEdit* sender) {
    double value = 0;
    // Every formula divides by alpha/beta, so 0 is refused like text that is not a number.
    if (!ParseNonNegativeDouble(sender->text().toStdString(), value) ||
        !Declared(Quantity::AlphaBeta).bounds.Accepts(value)) {
        Beep();
        UpdateAB();
        return;
    }
    if (!armed_.abRatio) {
        return;
    }
    armed_.abRatio = false;
    TissueQuantityEditedIn(*this, Quantity::AlphaBeta, gAcute, value, QuantityInput::Typed);
    update();
}

void VelquinWndw::AlphaBetaArrows_Down(UpDownArrows*) {
    StepTissueQuantity(*this, Quantity::AlphaBeta, false);
}

void VelquinWndw::AlphaBetaArrows_Up(UpDownArrows*) {
    StepTissueQuantity(*this, Quantity::AlphaBeta, true);
}

void VelquinWndw::AlphaBetaCanvas_Paint(PlanCanvas* sender, QPainter& g) {
    DrawSymbol(sender, g, "alphaBeta");
}

// --- Acute or late, DT, repopulation ------------------------------------------------------

void VelquinWndw::UpdateAcuteBtns() {
    if (gTissue.bioModel == BioModel::BED || gTissue.bioModel == BioModel::TDF) {
        Get<QRadioButton>("AcuteBtn")->setEnabled(gTissue.bioModel == BioModel::BED);
        Get<QRadioButton>("LateBtn")->setEnabled(gTissue.bioModel == BioModel::BED);
    }
    SetChecked(gAcute ? Get<QRadioButton>("AcuteBtn") : Get<QRadioButton>("LateBtn"), true);
}

void VelquinWndw::UpdateDT() {
    WriteField(Get<QLineEdit>("DTField"), armed_.DT,
               Fmt(gTissue.Side(gAcute).DTInEffect(), "##.00"));
}

void VelquinWndw::UpdateRepopBtns() {
    if (gTissue.bioModel == BioModel::BED || gTissue.bioModel == BioModel::TDF) {
        Get<QCheckBox>("ProlifCheckBox")->setEnabled(gTissue.bioModel == BioModel::BED);
        Get<QCheckBox>("GenericBtn")->setEnabled(gTissue.bioModel == BioModel::BED);
    }
    SetChecked(Get<QCheckBox>("ProlifCheckBox"), gTissue.includeRepopulation);
    SetChecked(Get<QCheckBox>("GenericBtn"), gTissue.useK);
}

void VelquinWndw::ShowSide(bool acute) {
    gAcute = acute;
    UpdateLQMode();
    UpdateABMenu();
    UpdateAB();
    UpdateDT();
    UpdateGARatio();
    UpdateABState();
    HandleTRChanged();
    update();
}

void VelquinWndw::AcuteBtn_Action(QRadioButton*) {
    if (!armed_.acute) {
        return;
    }
    armed_.acute = false;
    ShowSide(true);
}

void VelquinWndw::LateBtn_Action(QRadioButton*) {
    if (!armed_.late) {
        return;
    }
    armed_.late = false;
    ShowSide(false);
}

void VelquinWndw::DTField_TextChange(QLineEdit* sender) {
    double value = 0;
    if (!ParseNonNegativeDouble(sender->text().toStdString(), value)) {
        Beep();
        UpdateDT();
        return;
    }
    // A transition dose of 0 names no LQ-L branch and makes the high-dose BED meaningless: it
    // beeps and is not stored, and the text stays so that "0.5" can still be typed.
    if (!Declared(Quantity::TransitionDose).bounds.Accepts(value)) {
        if (armed_.DT) {
            Beep();
        }
        return;
    }
    if (!armed_.DT) {
        return;
    }
    armed_.DT = false;
    TissueQuantityEditedIn(*this, Quantity::TransitionDose, gAcute, value, QuantityInput::Typed);
    update();
}

void VelquinWndw::DTArrows_Down(UpDownArrows*) {
    StepTissueQuantity(*this, Quantity::TransitionDose, false);
}

void VelquinWndw::DTArrows_Up(UpDownArrows*) {
    StepTissueQuantity(*this, Quantity::TransitionDose, true);
}

void VelquinWndw::ProlifCheckBox_Action(QCheckBox* sender) {
    if (!armed_.proliferation) {
        return;
    }
    armed_.proliferation = false;
    gTissue.includeRepopulation = sender->isChecked();
    HandleTRChanged();
    update();
}

void VelquinWndw::GenericBtn_Action(QCheckBox* sender) {
    if (!armed_.generic) {
        return;
    }
    armed_.generic = false;
    gTissue.useK = sender->isChecked();
    HandleTRChanged();
    update();
}

void VelquinWndw::StdBiologyBtn_Action(QPushButton*) {
    gBiologyCourse = &gPlan.courses[static_cast<std::size_t>(gPlan.ActiveSlot())];
    gBiologyOK = false;
    RunModalWithin(BiologyWndw::Instance(), this);
    // After OK, and after a Cancel that left late repair, Tx-1, DTk or copies to other courses
    // changed, the plan is computed again.
    if (BiologyEditor::LastCloseChangedPlan()) {
        HandleTRChanged();
    }
}
