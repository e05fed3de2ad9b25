// The equivalent single course window: layout, refresh, field editing, presets, the title menu
// and the life cycle. The numbers come from the model (engine/EquivalentCourse.h); the page
// from esc/ESCPage.h.

#include "esc/ESCWndw.h"

#include "base/Palette.h"
#include "base/UserAlerts.h"
#include "biologyeditor/BiologyWndw.h"
#include "engine/CourseRules.h"
#include "engine/EquivalentCourse.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/TissuePairs.h"
#include "esc/ESCPage.h"
#include "hub/PlanChanges.h"
#include "hub/PlanNeighbours.h"
#include "hub/WindowRegistry.h"
#include "kit/ControlKey.h"
#include "kit/CourseEditing.h"
#include "kit/ModelValues.h"
#include "kit/NamedControls.h"
#include "kit/Pictures.h"
#include "kit/PlanCanvas.h"
#include "kit/PlanFont.h"
#include "kit/PopupArrow.h"
#include "kit/TextColors.h"
#include "kit/UpDownArrows.h"
#include "kit/WindowFonts.h"
#include "kit/WindowFrame.h"
#include "menus/ESCMenuBar.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDriver.h"
#include "settings/PrefsClass.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/RegimenClass.h"
#include "state/WindowCodes.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Written without an alpha part: QColor made from a QRgb ignores the alpha and is opaque.
constexpr QRgb kDarkRed = 0xC04040;
// The target is typed and stepped within 0 .. 9999.
constexpr double kLargestTarget = 9999;
constexpr QuantityBounds kTargetBounds{0, kLargestTarget, 0, kLargestTarget, false};

// The quantity must have a view in the ESC window, as the result of ViewIn is dereferenced at
// once. The reference points into the declaration and copies nothing.
const QuantityView& EquivalentView(Quantity quantity) {
    return *Declared(quantity).ViewIn(EditingWindow::ESC);
}

const QuantityBounds& EquivalentBounds(Quantity quantity) {
    return Declared(quantity).BoundsIn(EditingWindow::ESC);
}

// Colours are written only when they change: a new palette restyles and repaints the control.
void SetTextColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    // Both roles are compared and set, because a label paints its text with WindowText and an edit
    // field with Text.
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color) {
        return;
    }
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    control->setPalette(palette);
}

// Sets the text and the ground together, for the warning look of a field; as above, an unchanged
// pair leaves the palette alone.
void SetFieldColors(QLineEdit* field, const QColor& text, const QColor& background) {
    QPalette palette = field->palette();
    if (palette.color(QPalette::Text) == text && palette.color(QPalette::Base) == background) {
        return;
    }
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Base, background);
    field->setPalette(palette);
}

// A refresh's write of a field: no change handler runs and the field's guard does not judge
// it, so that a value from a document (a negative plan total) never beeps.
void WriteField(QLineEdit* field, const QString& text) {
    // Equal text is not written again, because setText would move the cursor to the end and clear
    // the selection and the undo history.
    if (field->text() == text) {
        return;
    }
    const QSignalBlocker block(field);
    field->setText(text);
}

bool SameText(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The title menu's groups, in order.
struct TitleGroup {
    // The captions and titles are string literals, so plain pointers to them stay valid for the
    // whole run.
    const char* caption;
    std::vector<const char*> titles;
};
// Built at the first call and kept. A title may stand in more than one group, as the choice is
// applied by its text and not by its place.
const std::vector<TitleGroup>& TitleGroups() {
    static const std::vector<TitleGroup> groups = {
        {"External Beam",
         {"3D Conformal", "Arc", "Cone Down", "Electron", "EBRT", "IGRT", "IMRT", "Proton"}},
        {"Boosts",
         {"Boost 1", "Boost 2", "Concomitant Boost", "CyberKnife Boost", "Electron Boost",
          "IMRT Boost"}},
        {"Radiosurgery", {"Radiosurgery", "CyberKnife", "GammaKnife", "BrainLab"}},
        {"Brachytherapy", {"HDR", "LDR", "Mammosite", "Permanent Implant"}},
        {"Machines",
         {"Clinac", "CyberKnife", "GammaKnife", "Mevatron", "Synergy", "Theratron", "Tomotherapy",
          "Trilogy"}},
    };
    return groups;
}

// Holds an empty function until SetBiologyRunner stores one; while it is empty,
// AltBiologyBtn_Action runs the real editor.
ESCWndw::BiologyRunner& BiologyRunnerSlot() {
    static ESCWndw::BiologyRunner runner;
    return runner;
}

// Index of the UpdateAlt switch a field's own edit leaves off.
enum Switch { kNF = 0, kTime, kRBE, kTarget, kRxPct, kTxPct };

} // namespace

// --- The single instance -----------------------------------------------------------------------

void ESCWndw::InstallFactory() {
    WindowRegistry::SetFactory(AppWindow::ESC, [] { return new ESCWndw(); });
}

// Installs the factory only when the registry has none, so one registered earlier stays in force.
// The result is null when the registered window is not an ESCWndw.
ESCWndw* ESCWndw::Instance() {
    if (!WindowRegistry::HasFactory(AppWindow::ESC)) {
        InstallFactory();
    }
    return qobject_cast<ESCWndw*>(WindowRegistry::Get(AppWindow::ESC));
}

// An empty function puts the real editor back in use.
void ESCWndw::SetBiologyRunner(BiologyRunner runner) {
    BiologyRunnerSlot() = std::move(runner);
}

// The order matters: Layout makes content_, which is the parent of the controls, and WireControls
// looks those controls up by name. No course value is shown yet; that is left to Open.
ESCWndw::ESCWndw()
    : QMainWindow(nullptr, kMainWindowFlags), NamedControls("The ESC window"),
      input_(this, "The ESC window") {
    setObjectName(QStringLiteral("ESCWndw"));
    // Closing destroys the window, whereas the OK button only hides it and keeps it for the next
    // time.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    WireControls();
}

void ESCWndw::Layout() {
    ESCMenuBar::Instance().InstallOn(this);
    setWindowTitle(QStringLiteral("Equivalent Single Course (ESC)"));
    setFont(PlanFont(12));
    content_ = MakeWindowContent(this, "ESCContent", QSize(kContentWidth, kContentHeight), true);
}

void ESCWndw::CreateControls() {
    const std::span<const controls::Row> layout = ESCWndwLayout();
    // The table's sizes are of the layout font, which the shared builder does not make: the
    // controls are built with their parent's font and given their size below.
    std::vector<controls::Row> rows(layout.begin(), layout.end());
    for (controls::Row& row : rows) {
        row.fontPoints = controls::kPlatformFont;
    }
    // Called back for the controls the builder does not make itself, which are told apart by name.
    // Whatever passes the tests below becomes a picture button, so a new control of another kind
    // needs its own branch before the end.
    BuildControls(content_, rows, [this](const controls::Row& row, QWidget* parent) -> QWidget* {
        const QString name = QString::fromLatin1(row.name);
        if (name.endsWith(QLatin1String("Arrows"))) {
            auto* arrows = new UpDownArrows(parent);
            // Without focus of its own, a click on the arrows does not take the cursor out of the
            // field being edited.
            arrows->setFocusPolicy(Qt::NoFocus);
            return arrows;
        }
        if (name == QLatin1String("AltTitlePopupArrow")) {
            return new PopupArrow(parent);
        }
        if (name == QLatin1String("AltBEDCanvas")) {
            auto* canvas = new PlanCanvas(parent);
            canvas->SetBackdrop(Pictures::Get(QStringLiteral("BeveledBlue426x84.tif")));
            canvas->setFocusPolicy(Qt::NoFocus);
            // The canvas asks look for a string that describes the result and calls paint to draw
            // it; both get their texts from ResultDisplayLines.
            canvas->paint = [this](QPainter& p) {
                input_.Guarded("AltBEDCanvas_Paint", [&] { UpdateAlt2(p); });
            };
            canvas->look = [this] {
                return input_.Guarded("AltBEDCanvas_Look", [&] { return ResultLook(); });
            };
            return canvas;
        }
        // The two bevel buttons with pictures.
        return controls::MakePictureButton(row,
                                           name == QLatin1String("PreviewBtn")
                                               ? QStringLiteral("PageIcon_16x16.tif")
                                               : QStringLiteral("VelquinIcon_16x16.tif"),
                                           parent);
    });
    // Goes through the table itself and not through rows, whose font sizes were overwritten above.
    for (const controls::Row& row : layout) {
        if (row.fontPoints != controls::kPlatformFont) {
            GiveFont(Get<QWidget>(row.name), PlanLayoutFont(row.fontPoints, row.bold));
        }
    }
    // The values the course fills in stand on an opaque ground.
    for (const char* name : {"AltDaysText", "AltTotalDose", "AltPC", "GroupBox1"}) {
        Get<QWidget>(name)->setAutoFillBackground(true);
    }
    // These two labels get fixed colours on light green; UpdateAltDpF later changes only the text
    // colour of the first.
    for (const char* name : {"AltDosePerFraction", "AltDpF2Label"}) {
        auto* display = Get<QLabel>(name);
        display->setAutoFillBackground(true);
        QPalette palette = display->palette();
        palette.setColor(QPalette::Window, QColor(0xD8, 0xFF, 0xD8));
        palette.setColor(QPalette::WindowText, QColor(0x18, 0x18, 0x18));
        display->setPalette(palette);
    }
}

// Every input control is tied to a flag in armed_ that user input sets. A change handler does
// nothing while its flag is clear, which keeps the window's own writes during a refresh from being
// taken for edits and solving the course again.
void ESCWndw::WireControls() {
    const auto arm = &FieldInput::Marks;
    // Ties an edit field to its flag, its key filter, its largest typed value and its change
    // handler, so that all number fields behave alike.
    auto wireNumber = [&](QLineEdit* f, bool& flag, NumericKeyKind kind, double largest,
                          void (ESCWndw::*change)()) {
        input_.TextField(f, &flag, arm(flag), FieldInput::MarksKey(flag, kind),
                         [this, change] { (this->*change)(); });
        input_.NumericField(f, kind, largest);
    };
    wireNumber(Get<QLineEdit>("AltTargetBED"), armed_.targetBED, NumericKeyKind::Decimal,
               kLargestTarget, &ESCWndw::AltTargetBED_TextChange);
    // Field name, key filter and limit come from the quantity's declaration. The target has none,
    // which is why it is wired by itself above.
    const auto wireQuantity = [&](Quantity quantity, bool& flag, void (ESCWndw::*change)()) {
        const QuantityDeclaration& declared = Declared(quantity);
        wireNumber(Get<QLineEdit>(declared.ViewIn(EditingWindow::ESC)->field), flag,
                   quantity == Quantity::Fractions ? NumericKeyKind::Integer
                                                   : NumericKeyKind::Decimal,
                   declared.TypedLargestIn(EditingWindow::ESC), change);
    };
    wireQuantity(Quantity::Fractions, armed_.numFractions, &ESCWndw::AltNumFractions_TextChange);
    wireQuantity(Quantity::Time, armed_.time, &ESCWndw::AltTime_TextChange);
    wireQuantity(Quantity::RBE, armed_.rbe, &ESCWndw::AltRBE_TextChange);
    wireQuantity(Quantity::TxIsodose, armed_.doseTxPct, &ESCWndw::AltDoseTxPct_TextChange);
    wireQuantity(Quantity::RxIsodose, armed_.doseRxPct, &ESCWndw::AltDoseRxPct_TextChange);
    input_.TextField(Get<QLineEdit>("AltTitle"), &armed_.title, arm(armed_.title),
                     FieldInput::MarksKey(armed_.title), [this] { AltTitle_TextChange(); });

    input_.PopupMenu(Get<QComboBox>("AltPresetMenu"), &armed_.presetMenu, arm(armed_.presetMenu),
                     [this] { AltPresetMenu_Change(); });
    input_.PopupMenu(Get<QComboBox>("AltCourseTypemenu"), &armed_.courseType,
                     arm(armed_.courseType), [this] { AltCourseTypemenu_Change(); });
    input_.PopupMenu(Get<QComboBox>("AltIsotopeMenu"), &armed_.isotope, arm(armed_.isotope),
                     [this] { AltIsotopeMenu_Change(); });
    input_.PopupMenu(Get<QComboBox>("AltTxDaysPerWkMenu"), &armed_.txDaysPerWk,
                     arm(armed_.txDaysPerWk), [this] { AltTxDaysPerWkMenu_Change(); });
    input_.Button(Get<QCheckBox>("AltBIDCheckBox"), &armed_.bid, arm(armed_.bid),
                  [this] { AltBIDCheckBox_Action(); });
    input_.Button(Get<QCheckBox>("AltMatchTRCheckBox"), &armed_.matchTR, arm(armed_.matchTR),
                  [this] { AltMatchTRCheckBox_Action(); });
    input_.Button(Get<QCheckBox>("AltStartDayCheckBox"), &armed_.startDay, arm(armed_.startDay),
                  [this] { AltStartDayCheckBox_Action(); });
    // The command buttons carry no value that a refresh could write, so they need no flag and act
    // on each click.
    input_.Button(Get<QPushButton>("AltBiologyBtn"), nullptr, {},
                  [this] { AltBiologyBtn_Action(); });
    input_.Button(Get<QPushButton>("PrintBtn"), nullptr, {}, [this] { PrintBtn_Action(); });
    input_.Button(Get<QPushButton>("OKButton"), nullptr, {}, [this] { OKButton_Action(); });
    input_.Button(Get<QToolButton>("VelquinWndwBtn"), nullptr, {},
                  [this] { VelquinWndwBtn_Action(); });
    input_.Button(Get<QToolButton>("PreviewBtn"), nullptr, {}, [this] { PreviewBtn_Action(); });

    // One step method serves both directions: true is up, false is down.
    auto wireArrows = [&](UpDownArrows* a, void (ESCWndw::*step)(bool)) {
        input_.Connect(a, &UpDownArrows::Up, "Up", [this, step] { (this->*step)(true); });
        input_.Connect(a, &UpDownArrows::Down, "Down", [this, step] { (this->*step)(false); });
    };
    wireArrows(Get<UpDownArrows>("AltNumFracArrows"), &ESCWndw::AltNumFracArrows_Step);
    wireArrows(Get<UpDownArrows>("AltTimeArrows"), &ESCWndw::AltTimeArrows_Step);
    wireArrows(Get<UpDownArrows>("AltRBEArrows"), &ESCWndw::AltRBEArrows_Step);
    wireArrows(Get<UpDownArrows>("AltTargetBEDArrows"), &ESCWndw::AltTargetBEDArrows_Step);
    wireArrows(Get<UpDownArrows>("AltDoseTxPctArrows"), &ESCWndw::AltDoseTxPctArrows_Step);
    wireArrows(Get<UpDownArrows>("AltDoseRxPctArrows"), &ESCWndw::AltDoseRxPctArrows_Step);

    PopupArrow* arrow = Get<PopupArrow>("AltTitlePopupArrow");
    // A Tab stop with no caption: a screen reader is told what it offers, as the plan window's
    // arrows tell theirs.
    arrow->setAccessibleName(QStringLiteral("Choose a title"));
    input_.Watch(arrow, {&armed_.titleMenu}, {}, nullptr, false);
    // Set at the press, before the menu exists, because the menu's action is refused while the
    // flag is clear.
    arrow->mouseDown = [this](int, int) {
        armed_.titleMenu = true;
        return false;
    };
    arrow->constructMenu = [this](QMenu& menu, int, int) {
        return input_.Guarded("AltTitlePopupArrow_ConstructContextualMenu",
                              [&] { return AltTitlePopupArrow_ConstructContextualMenu(menu); });
    };
    arrow->menuAction = [this](QAction* item) {
        return input_.Guarded("AltTitlePopupArrow_ContextualMenuAction",
                              [&] { return AltTitlePopupArrow_ContextualMenuAction(item); });
    };
    // A menu left without a choice runs no action that would clear titleMenu, so the flag is
    // cleared once the press is over.
    arrow->pressDone = [this, arrow] { input_.ClearFlagsAfterInput(arrow); };
}

// --- Life cycle ---------------------------------------------------------------------------------

void ESCWndw::Open() {
    // The flags are cleared first and the course is solved before the last refresh, which shows
    // the solved doses. UpdateAltCourseBtns decides which controls the modality shows, and
    // UpdateAlt then fills all six fields.
    input_.Guarded("Event_Open", [this] {
        Init();
        UpdateAltPresetMenu();
        Solve();
        UpdateAltCourseBtns();
        UpdateAlt(true, true, true, true, true, true);
    });
}

void ESCWndw::Init() {
    // A fresh Armed has to have every flag clear, so that filling the window is not taken for
    // input.
    armed_ = Armed{};
}

// True while some input still waits for its handler. The flags are listed by hand: one added to
// Armed and wired above has to be added here as well.
bool ESCWndw::InputArmed() const {
    const Armed& a = armed_;
    return a.bid || a.courseType || a.isotope || a.matchTR || a.numFractions || a.presetMenu ||
           a.rbe || a.targetBED || a.time || a.title || a.titleMenu || a.txDaysPerWk ||
           a.startDay || a.doseRxPct || a.doseTxPct;
}

void ESCWndw::closeEvent(QCloseEvent* event) {
    // Recorded before the event is accepted, while the window still has its place; after that it
    // is deleted.
    RecordWindowPlace(this, gWindowsState.ESCWndwTop, gWindowsState.ESCWndwLeft);
    event->accept();
}

// Returns false for an item that is not this window's.
bool ESCWndw::HandleMenuItem(const QString& itemName) {
    if (itemName == QLatin1String("EditCopyCourse")) {
        return input_.Guarded("_EditCopyCourse_Action",
                              [this] { return _EditCopyCourse_Action(); });
    }
    return false;
}

bool ESCWndw::_EditCopyCourse_Action() {
    // The fields below are changed on the clipboard and not on gESCCourse, and only after the
    // copy, so that the copy cannot write over them.
    gESCCourse.Copy(gCourseClipboard, true);
    // A pasted equivalent course keeps its number of fractions when the plan edits it.
    gCourseClipboard.EBRTLockedField = LockedField::Fractions;
    // The equivalent course stands for the whole plan: pasted into the plan it would count the
    // plan twice, so it arrives excluded and the plan window tells how to include it.
    gCourseClipboard.include = false;
    gCourseClipboardFull = true;
    // Marks the clipboard as a copy, so that nothing left from an earlier cut is taken to belong
    // to this course.
    gCourseClipboardCut = false;
    return true;
}

void ESCWndw::OKButton_Action() {
    // Hiding sends no close event, so the window's place is not recorded here.
    hide();
}

void ESCWndw::VelquinWndwBtn_Action() {
    ShowWindow(WindowRegistry::Get(AppWindow::Plan));
}

// Only the choice of preset is dropped. Nothing is solved and no other control is refreshed by
// this call.
void ESCWndw::PlanReplaced() {
    gPresetName = QStringLiteral("none");
    presetIndex = -1;
    UpdateAltPresetMenu();
}

// For a count that does not come from this window's field. The leading :: reaches the free
// function, which the method of the same name would hide. The course is solved before it is shown,
// and the other windows are told last.
void ESCWndw::ApplyFractionCount(int numFractions) {
    ::ApplyFractionCount(gESCCourse, numFractions, FractionCountRule::EquivalentCourse,
                         UserRadionuclideOf(gPrefs));
    Solve();
    ShowFractionCountApplied();
    EquivalentCourseChangedIn(*this);
}

// Display only: the count must have been applied to gESCCourse and the course solved before.
void ESCWndw::ShowFractionCountApplied() {
    InvalidatePreset();
    RefreshAll();
    update();
}

// Takes no argument and returns nothing: the refresh methods read the result from gESCCourse, so
// each call is followed by a refresh.
void ESCWndw::Solve() {
    SolveEquivalentCourse();
}

// Leaves out the one field named by switchOff, so that text being typed is not reformatted under
// the cursor. RefreshAll(kTime) passes false for the time and true for the other five; a value
// outside the list refreshes all six.
void ESCWndw::RefreshAll(int switchOff) {
    UpdateAlt(switchOff != kNF, switchOff != kTime, switchOff != kRBE, switchOff != kTarget,
              switchOff != kRxPct, switchOff != kTxPct);
}

// --- Display refresh -----------------------------------------------------------------------------

void ESCWndw::UpdateAlt(bool refreshNF, bool refreshTime, bool refreshRBE, bool refreshTarget,
                        bool refreshRxPct, bool refreshTxPct) {
    // The six arguments guard only the edit fields. The labels, the result canvas and the BID box
    // are brought up to date on every call.
    const RegimenClass& c = gESCCourse;
    if (gTissue.bioModel == BioModel::BED) {
        Get<QLabel>("TargetLabel")->setText(QStringLiteral("Target BED:"));
        Get<QCheckBox>("AltMatchTRCheckBox")->setText(QStringLiteral("Match IMR BED"));
    } else if (gTissue.bioModel == BioModel::TDF) {
        Get<QLabel>("TargetLabel")->setText(QStringLiteral("Target TDF:"));
        Get<QCheckBox>("AltMatchTRCheckBox")->setText(QStringLiteral("Match IMR TDF"));
    }
    switch (c.type) {
    case CourseType::EBRT:
    case CourseType::SBRT:
        // Fewer than 5 fractions turn the total dose dark red: 4 does, 5 does not.
        // ResultDisplayLines uses the same limit for the result line.
        if (c.numFractions < 5) {
            ShowTextInColor(Get<QLabel>("AltTotalDose"), QColor(kDarkRed));
        } else {
            UsePaletteText(Get<QLabel>("AltTotalDose"));
        }
        break;
    case CourseType::SRS:
        // UpdateAltNF is skipped while the count itself is being typed, so for SRS the warning
        // colour is set here too: 5 fractions look normal, 6 show white on light red.
        if (c.numFractions > 5) {
            SetFieldColors(Get<QLineEdit>("AltNumFractions"), ToQColor(palette::kWhite),
                           ToQColor(palette::kLightRed));
        } else {
            UsePaletteField(Get<QLineEdit>("AltNumFractions"));
        }
        break;
    case CourseType::HDR:
    case CourseType::LDR:
    case CourseType::Perm:
        // Takes away the warning colours that an earlier SRS or SBRT course may have left on the
        // field.
        UsePaletteField(Get<QLineEdit>("AltNumFractions"));
        break;
    }
    EnableAltTargetBED();
    if (refreshTarget) {
        UpdateAltTargetBED();
    }
    Get<QLabel>("AltTotalDose")->setText(Fmt(c.totalDose, "-#####") + QStringLiteral(" cGy"));
    // Painted only when the result or its look differs from the one shown.
    Get<PlanCanvas>("AltBEDCanvas")->Refresh();
    // If the write raises a signal, armed_.bid is clear at this point and the handler returns
    // without solving again.
    Get<QCheckBox>("AltBIDCheckBox")->setChecked(c.BID);
    if (refreshNF) {
        UpdateAltNF();
    }
    UpdateAltThalf();
    UpdateAltDpF();
    if (refreshRxPct) {
        UpdateAltDoseRxPct();
    }
    if (refreshTxPct) {
        UpdateAltDoseTxPct();
    }
    UpdateAltDoseRate();
    if (refreshTime) {
        UpdateAltTime();
    }
    if (refreshRBE) {
        UpdateAltRBE();
    }
    UpdateAltDays();
    EnablePC();
    UpdateAltPC();
}

// Also the way back after refused input: it puts the course's own count into the field again.
void ESCWndw::UpdateAltNF() {
    const RegimenClass& c = gESCCourse;
    switch (c.type) {
    case CourseType::EBRT:
    case CourseType::HDR:
    case CourseType::LDR:
    case CourseType::Perm:
        UsePaletteField(Get<QLineEdit>("AltNumFractions"));
        break;
    case CourseType::SRS:
    case CourseType::SBRT:
        if (c.numFractions > 5) {
            SetFieldColors(Get<QLineEdit>("AltNumFractions"), ToQColor(palette::kWhite),
                           ToQColor(palette::kLightRed));
        } else {
            UsePaletteField(Get<QLineEdit>("AltNumFractions"));
        }
        break;
    }
    WriteField(Get<QLineEdit>("AltNumFractions"), Fmt(c.numFractions, "-###"));
}

void ESCWndw::UpdateAltTime() {
    WriteField(Get<QLineEdit>("AltTime"), Fmt(gESCCourse.time, "###.00"));
}

void ESCWndw::UpdateAltRBE() {
    WriteField(Get<QLineEdit>("AltRBE"), Fmt(gESCCourse.RBE, "##.00"));
}

// Shows the target worked out from course and plan and not gESCCourse.targetBED itself, because a
// course matched to the plan does not take its target from the typed value.
void ESCWndw::UpdateAltTargetBED() {
    WriteField(Get<QLineEdit>("AltTargetBED"),
               Fmt(EquivalentCourseTarget(gESCCourse, gPlan, gAcute), "-####.00"));
}

void ESCWndw::UpdateAltDoseRxPct() {
    WriteField(Get<QLineEdit>("AltDoseRxPct"), Fmt(gESCCourse.doseRxPct, "###.0"));
}

void ESCWndw::UpdateAltDoseTxPct() {
    WriteField(Get<QLineEdit>("AltDoseTxPct"), Fmt(gESCCourse.doseTxPct, "###.0"));
}

void ESCWndw::UpdateAltDoseRate() {
    Get<QLabel>("AltDoseRate")->setText(Fmt(gESCCourse.doseRate, "###.00"));
}

void ESCWndw::UpdateAltDpF() {
    // RxFrac is in cGy and the transition dose in Gy, hence the factor 100: with a transition dose
    // of 6 Gy the text turns dark red from 600 cGy on. LDR and permanent implants have no such
    // limit and are set back to black.
    const RegimenClass& c = gESCCourse;
    switch (c.type) {
    case CourseType::EBRT:
    case CourseType::SBRT:
    case CourseType::SRS:
    case CourseType::HDR:
        // On the light green of its own box: dark red at the limit, else black.
        SetTextColor(Get<QLabel>("AltDosePerFraction"),
                     c.RxFrac >= 100 * gTissue.Side(gAcute).DTInEffect()
                         ? QColor(kDarkRed)
                         : ToQColor(palette::kBlack));
        break;
    case CourseType::LDR:
    case CourseType::Perm:
        SetTextColor(Get<QLabel>("AltDosePerFraction"), ToQColor(palette::kBlack));
        break;
    }
    Get<QLabel>("AltDosePerFraction")
        ->setText(QStringLiteral("Rx = ") + Fmt(c.RxFrac, "-####.0") + QStringLiteral(" cGy"));
    // The second label gives the dose per fraction that GetTxDpF works out, beside the prescribed
    // one above.
    Get<QLabel>("AltDpF2Label")
        ->setText(QStringLiteral("(Dose/frac = ") + Fmt(GetTxDpF(c), "-####.0") +
                  QStringLiteral(" cGy)"));
}

void ESCWndw::UpdateAltDays() {
    const RegimenClass& c = gESCCourse;
    const QString n = Fmt(c.numDays, "###");
    // Gives "in 1 day" but "in 2 days". A permanent implant reads "avg. day", because its numDays
    // is a mean life.
    const QString plural = c.numDays > 1 ? QStringLiteral("s") : QString();
    if (c.type == CourseType::Perm) {
        Get<QLabel>("AltDaysText")->setText(n + QStringLiteral(" avg. day") + plural);
    } else {
        Get<QLabel>("AltDaysText")
            ->setText(QStringLiteral("in ") + n + QStringLiteral(" day") + plural);
    }
}

// The radionuclide the user defined is passed along, as its half-life comes from the preferences.
void ESCWndw::UpdateAltThalf() {
    Get<QLabel>("AltThalfText")
        ->setText(HalfLifeText(
            GetIsotopeHalfLife(IsotopeCodeOf(gESCCourse), UserRadionuclideOf(gPrefs))));
}

void ESCWndw::UpdateAltMatchTR() {
    Get<QCheckBox>("AltMatchTRCheckBox")->setChecked(gESCCourse.matchTR);
}

void ESCWndw::UpdateAltStartDay() {
    Get<QCheckBox>("AltStartDayCheckBox")->setChecked(gESCCourse.autoStart);
}

void ESCWndw::EnablePC() {
    Get<QLabel>("AltPC")->setEnabled(gTissue.includeRepopulation);
}

void ESCWndw::UpdateAltPC() {
    // The sign is turned, as on the printed page. When repopulation is off, the word "disabled"
    // replaces the number and EnablePC greys the label.
    Get<QLabel>("AltPC")->setText(gTissue.includeRepopulation
                                      ? Fmt(-gESCCourse.GetPC(gAcute), "-###.0")
                                      : QStringLiteral("disabled"));
}

// --- Modality rows -------------------------------------------------------------------------------

void ESCWndw::UpdateAltCourseBtns() {
    // Brings the title, the menus and the check boxes in line with the course and then shows only
    // the controls its modality uses. Needed whenever the type may have changed; after other edits
    // RefreshAll is enough.
    const RegimenClass& c = gESCCourse;
    WriteField(Get<QLineEdit>("AltTitle"), QString::fromStdString(c.name));
    // A code outside the table (from a document) selects no row rather than a wrong one.
    const bool knownType = IsKnownCourseType(c.type);
    Get<QComboBox>("AltCourseTypemenu")->setCurrentIndex(MenuRowOfCourseType(c.type));
    // Rows 0 to 9 are compared with the course's code. A code found at index 3 selects row 3, and
    // one that matches none of the ten falls to row 10.
    int isotopeRow = 10;
    for (int row = 0; row < 10; ++row) {
        if (kIsotopeCodes[std::size_t(row)] == c.isotope) {
            isotopeRow = row;
            break;
        }
    }
    Get<QComboBox>("AltIsotopeMenu")->setCurrentIndex(isotopeRow);
    // Row 0 stands for one day a week, so 5 days select row 4. A count outside 1 to 7 selects no
    // row.
    const bool weekFits = c.TxDaysPerWk >= 1 && c.TxDaysPerWk <= 7;
    Get<QComboBox>("AltTxDaysPerWkMenu")->setCurrentIndex(weekFits ? c.TxDaysPerWk - 1 : -1);
    UpdateAltMatchTR();
    UpdateAltStartDay();
    EnableAltTargetBED();
    UpdateAltThalf();
    EnablePC();
    // Has to come before FindModality, whose result is dereferenced unchecked. The controls keep
    // the visibility they had.
    if (!knownType) {
        return;
    }
    const Modality& modality = *FindModality(c.type);
    // Each field is one bit of the modality's mask, so a control is shown when its bit is set.
    const auto shows = [&modality](unsigned field) { return (modality.fields & field) != 0; };
    Get<QComboBox>("AltIsotopeMenu")->setVisible(shows(ModalityFields::Radionuclide));
    Get<QLabel>("AltThalfText")->setVisible(shows(ModalityFields::Radionuclide));
    // The BID box does not follow the mask: it is hidden for implants and shown for the other
    // modalities.
    EnableAltNumF(shows(ModalityFields::Fractions), !modality.implant);
    EnableAltDpF(shows(ModalityFields::DosePerFraction));
    Get<QLabel>("AltDRLabel")->setVisible(shows(ModalityFields::DoseRate));
    Get<QLabel>("AltDoseRate")->setVisible(shows(ModalityFields::DoseRate));
    Get<QLabel>("AltTimeLabel")->setVisible(shows(ModalityFields::Time));
    Get<QLineEdit>("AltTime")->setVisible(shows(ModalityFields::Time));
    Get<UpDownArrows>("AltTimeArrows")->setVisible(shows(ModalityFields::Time));
    Get<QLabel>("AltTxDaysLabel")->setVisible(shows(ModalityFields::TreatmentWeek));
    Get<QComboBox>("AltTxDaysPerWkMenu")->setVisible(shows(ModalityFields::TreatmentWeek));
}

// Hidden controls are also disabled.
void ESCWndw::EnableAltNumF(bool fractions, bool bid) {
    Get<QLabel>("AltNumFLabel")->setVisible(fractions);
    Get<QLineEdit>("AltNumFractions")->setEnabled(fractions);
    Get<QLineEdit>("AltNumFractions")->setVisible(fractions);
    Get<UpDownArrows>("AltNumFracArrows")->setEnabled(fractions);
    Get<UpDownArrows>("AltNumFracArrows")->setVisible(fractions);
    Get<QCheckBox>("AltBIDCheckBox")->setEnabled(bid);
    Get<QCheckBox>("AltBIDCheckBox")->setVisible(bid);
}

void ESCWndw::EnableAltDpF(bool show) {
    Get<QLabel>("AltDpfLabel")->setVisible(show);
    Get<QLabel>("AltDosePerFraction")->setVisible(show);
    Get<QLabel>("AltDpF2Label")->setVisible(show);
}

// While the course matches the plan, the target cannot be typed or stepped; the store and the
// arrows of the target check matchTR as well.
void ESCWndw::EnableAltTargetBED() {
    Get<QLineEdit>("AltTargetBED")->setEnabled(!gESCCourse.matchTR);
    Get<UpDownArrows>("AltTargetBEDArrows")->setEnabled(!gESCCourse.matchTR);
}

// --- Result canvas and propagation ---------------------------------------------------------------

ESCWndw::ResultLines ESCWndw::ResultDisplayLines() {
    // The only place where the result's wording and colour are made. UpdateAlt2 draws these lines
    // and ResultLook compares them, so the two cannot disagree about what is shown.
    const RegimenClass& c = gESCCourse;
    ResultLines lines;
    QString& heading = lines.heading;
    QString& result = lines.result;
    QString& subscript = lines.subscript;
    if (gTissue.bioModel == BioModel::BED) {
        heading = QStringLiteral("Biologically Effective Dose");
        const double bed = gAcute ? c.AcuteBED : c.LateBED;
        result = QString::fromStdString(GetBEDModelName(gTissue.Side(gAcute), c.type)) +
                 (gAcute ? QStringLiteral(" Acute BED = ") : QStringLiteral(" Late BED = ")) +
                 Fmt(bed, "-####.00") + QStringLiteral(" Gy");
        // A negative result is marked with a question mark and not hidden, as the printed page
        // does with its target.
        if (bed < 0) {
            result += QLatin1Char('?');
        }
        subscript = QLatin1Char('(') +
                    Fmt(gAcute ? gTissue.acute.abRatio : gTissue.late.abRatio, "##.0") +
                    QLatin1Char(')');
    } else if (gTissue.bioModel == BioModel::TDF) {
        heading = QStringLiteral("Time Dose Factor");
        result = QStringLiteral("TDF = ") + Fmt(c.TDF, "-####.00");
        if (c.TDF < 0) {
            result += QLatin1Char('?');
        }
    }
    const bool fewFractions = IsExternalBeamType(c.type) && c.numFractions < 5;
    lines.resultColor = fewFractions ? QColor(kDarkRed) : QColor(Qt::black);
    return lines;
}

// Joins the texts, the colour, the fonts and the canvas size into one string, and a difference in
// it brings about a repaint. Whatever else the drawing comes to depend on has to join the list, or
// a change of it would stay unseen.
QString ESCWndw::ResultLook() {
    const ResultLines lines = ResultDisplayLines();
    const PlanCanvas* canvas = Get<PlanCanvas>("AltBEDCanvas");
    return QStringList{lines.heading,
                       lines.result,
                       lines.subscript,
                       QString::number(lines.resultColor.rgba()),
                       PlanLayoutFont(20, true).key(),
                       PlanLayoutFont(12, true).key(),
                       QString::number(canvas->width()),
                       QString::number(canvas->height())}
        .join(QLatin1Char('\n'));
}

bool ESCWndw::ResultLaidOutAgain() const {
    // Goes through both sets, the texts as drawn and the texts as measured; one new layout in
    // either is enough for true.
    for (const auto* texts : {&resultTexts_, &resultMeasures_}) {
        for (const KeptText& text : *texts) {
            if (text.LaidOutAgain()) {
                return true;
            }
        }
    }
    return false;
}

void ESCWndw::UpdateAlt2(QPainter& g) {
    const ResultLines lines = ResultDisplayLines();
    const QString& heading = lines.heading;
    const QString& result = lines.result;
    const QString& subscript = lines.subscript;
    const QColor& resultColor = lines.resultColor;
    const int W = Get<PlanCanvas>("AltBEDCanvas")->width();
    // The heading stands in the upper half, the result and its subscript in the lower one.
    const int H2 = Get<PlanCanvas>("AltBEDCanvas")->height() / 2;

    // Each line keeps its layouts, measured and drawn, while its text stays.
    KeptText& headingText = resultTexts_[0];
    KeptText& resultText = resultTexts_[1];
    KeptText& subscriptText = resultTexts_[2];
    g.setPen(Qt::black);
    g.setFont(PlanLayoutFont(12, true));
    const QFontMetrics m12(g.font());
    const int headingWidth = qRound(resultMeasures_[0].Advance(heading, g.font(), nullptr));
    headingText.Draw(g, QPointF((W - headingWidth) / 2, 6 + m12.ascent() + 2), heading);

    g.setPen(resultColor);
    const QFont f20 = PlanLayoutFont(20, true);
    const QFont f18 = PlanLayoutFont(18, true);
    const QFontMetrics m20(f20);
    const QFontMetrics m18(f18);
    const int w1 = qRound(resultMeasures_[1].Advance(result, f20, nullptr));
    const int w2 = qRound(resultMeasures_[2].Advance(subscript, f18, nullptr));
    // The result and its subscript are centred as one piece: with W = 400 and widths of 300 and
    // 40, x is 30 and the subscript starts at 330.
    const int x = (W - w1 - w2) / 2;
    g.setFont(f20);
    resultText.Draw(g, QPointF(x, m20.ascent() / 2 + H2), result);
    g.setFont(f18);
    // The baseline is lower than that of the result. With ascents of 20 and 18 the result stands
    // at H2 + 10 and the subscript at H2 + 18. It keeps the result's colour, as the pen is not
    // changed in between.
    subscriptText.Draw(g, QPointF(x + w1, H2 + m18.ascent()), subscript);
}

// --- Presets ------------------------------------------------------------------------------------

void ESCWndw::UpdateAltPresetMenu() {
    // Blocked for the whole rebuild, since clearing and filling the box would otherwise report
    // changes of the current row.
    QSignalBlocker block(Get<QComboBox>("AltPresetMenu"));
    Get<QComboBox>("AltPresetMenu")->clear();
    // Maps each menu row to its index in gPresets. Row and index differ, because row 0 is "none"
    // and unknown modalities are skipped: of three presets with the second skipped, the rows map
    // to -1, 0 and 2.
    presetOfRow_.assign(1, -1);
    Get<QComboBox>("AltPresetMenu")->addItem(QStringLiteral("none"));
    const int count = static_cast<int>(gPresets.size());
    // Without presets no row is selected, and the name and index are left as they are.
    if (count < 1) {
        Get<QComboBox>("AltPresetMenu")->setCurrentIndex(-1);
        return;
    }
    int select = 0;
    for (int i = 0; i < count; ++i) {
        const PresetClass& preset = gPresets[std::size_t(i)];
        // A preset of a modality the calculator does not know is not offered.
        if (!PresetCourseType(preset.modality)) {
            continue;
        }
        const QString name = QString::fromStdString(preset.menuName);
        Get<QComboBox>("AltPresetMenu")->addItem(name);
        presetOfRow_.push_back(i);
        const int row = Get<QComboBox>("AltPresetMenu")->count() - 1;
        // Presets may share a name. With "A" at 2 and 5 and presetIndex 5, the first match is
        // taken for the moment and then replaced by 5; with presetIndex 2 the later one is passed
        // over. Without a known index the last match wins.
        if (SameText(name, gPresetName) && (presetIndex < 0 || presetIndex == i || select == 0)) {
            select = row;
        }
    }
    Get<QComboBox>("AltPresetMenu")->setCurrentIndex(select);
    // The index and the name are written back from the row selected, so they agree with the menu
    // even when the former preset is gone.
    presetIndex = presetOfRow_[std::size_t(select)];
    SetPresetName(Get<QComboBox>("AltPresetMenu")->currentText());
}

void ESCWndw::SetPresetName(const QString& name) {
    gPresetName = name;
}

void ESCWndw::GetPresetData() {
    // An index of -1, the row "none", leaves the course as it is.
    if (presetIndex >= 0 && presetIndex < static_cast<int>(gPresets.size())) {
        InstallPresetData(gESCCourse, gPresets[std::size_t(presetIndex)], gTissue,
                          UserRadionuclideOf(gPrefs), gPlan, gAcute);
    }
}

void ESCWndw::InvalidatePreset() {
    // With the leading space the name does not match a preset that is itself called "none", so row
    // 0 is selected; the rebuild then stores that row's text as the name.
    gPresetName = QStringLiteral(" none");
    presetIndex = -1;
    UpdateAltPresetMenu();
}

void ESCWndw::AltPresetMenu_Change() {
    if (!armed_.presetMenu) {
        return;
    }
    armed_.presetMenu = false;
    const int row = Get<QComboBox>("AltPresetMenu")->currentIndex();
    // The row is translated through presetOfRow_; a row outside it counts as no preset.
    presetIndex = row >= 0 && row < static_cast<int>(presetOfRow_.size())
                      ? presetOfRow_[std::size_t(row)]
                      : -1;
    SetPresetName(Get<QComboBox>("AltPresetMenu")->currentText());
    // Does not go through CourseEdited(true), which would drop the preset just chosen. A preset
    // may bring another modality, so the modality controls are brought up to date too.
    GetPresetData();
    Solve();
    RefreshAll();
    UpdateAltCourseBtns();
    EquivalentCourseChangedIn(*this);
    update();
}

// --- Title menu ---------------------------------------------------------------------------------

bool ESCWndw::AltTitlePopupArrow_ConstructContextualMenu(QMenu& menu) {
    for (const TitleGroup& group : TitleGroups()) {
        // The menu owns its submenus and their actions, so nothing has to be deleted here.
        QMenu* sub = menu.addMenu(QString::fromUtf8(group.caption));
        for (const char* title : group.titles) {
            sub->addAction(QString::fromUtf8(title));
        }
    }
    return true;
}

bool ESCWndw::AltTitlePopupArrow_ContextualMenuAction(QAction* item) {
    // Refuses an action that no press on the arrow came before, and a menu closed without an item.
    if (!armed_.titleMenu || !item) {
        return false;
    }
    armed_.titleMenu = false;
    // The chosen title is applied by one explicit call, also when the field already shows it.
    WriteField(Get<QLineEdit>("AltTitle"), item->text());
    ApplyTitle(item->text());
    update();
    return false;
}

void ESCWndw::AltTitle_TextChange() {
    if (!armed_.title) {
        return;
    }
    armed_.title = false;
    ApplyTitle(Get<QLineEdit>("AltTitle")->text());
}

void ESCWndw::ApplyTitle(const QString& title) {
    // The course is not solved again for a new title, but the title no longer being the preset's,
    // the choice of preset is dropped.
    gESCCourse.name = title.toStdString();
    InvalidatePreset();
    // The calendar shows the title in its course strip, the preview in its pages.
    EquivalentCourseChangedIn(*this);
}

// --- Numeric fields -----------------------------------------------------------------------------

void ESCWndw::NumericTextChange(QLineEdit* field, bool& flag, bool integer,
                                const QuantityBounds& bounds, const std::function<void()>& restore,
                                const std::function<void(double)>& store, bool invalidates,
                                int switchOff) {
    // The common path of the typed numbers: parse, check the bounds, then store, solve and
    // refresh. Text that fails either test beeps and leaves the course untouched. While the flag
    // is clear nothing happens, whether the text is good or bad.
    const std::string text = field->text().toStdString();
    double value = 0;
    bool parsed = false;
    if (integer) {
        int64_t n = 0;
        parsed = ParseNonNegativeInteger(text, n);
        value = static_cast<double>(n);
    } else {
        // A result that is not finite is refused like text that is no number.
        parsed = ParseNonNegativeDouble(text, value) && std::isfinite(value);
    }
    if (parsed && !bounds.Accepts(value)) {
        parsed = false;
    }
    if (!parsed) {
        // Only the user's text is judged; the refusal sounds once and the flag goes with it.
        if (!flag) {
            return;
        }
        flag = false;
        Beep();
        // Without a restore function, as for the two percentages, the refused text stays in the
        // field for the user to correct.
        if (restore) {
            restore();
        }
        return;
    }
    if (!flag) {
        return;
    }
    // Cleared before the store, so that the refresh started below cannot be taken for further
    // input.
    flag = false;
    store(value);
    CourseEdited(invalidates, switchOff);
}

// The common end of an edit, after gESCCourse has been changed. The order counts: the course is
// solved before it is shown, and the other windows are told once it is final. Edits that pass
// false for invalidates keep the preset chosen.
void ESCWndw::CourseEdited(bool invalidates, int switchOff) {
    if (invalidates) {
        InvalidatePreset();
    }
    Solve();
    RefreshAll(switchOff);
    EquivalentCourseChangedIn(*this);
    update();
}

namespace {

// The store of a prescription field: its quantity's rule for the equivalent single course.
std::function<void(double)> StorePrescription(Quantity quantity) {
    // The quantity is captured by value, as the function returned outlives the parameter. The
    // user's radionuclide is read when the value is stored, not when the function is made.
    return [quantity](double v) {
        ApplyPrescriptionEdit(EditingWindow::ESC, quantity, gESCCourse, v,
                              UserRadionuclideOf(gPrefs));
    };
}

} // namespace

// The only number field parsed as a whole number. kNF keeps the refresh from rewriting the count
// while it is typed.
void ESCWndw::AltNumFractions_TextChange() {
    NumericTextChange(
        Get<QLineEdit>("AltNumFractions"), armed_.numFractions, true,
        EquivalentBounds(Quantity::Fractions), [this] { UpdateAltNF(); },
        StorePrescription(Quantity::Fractions), true, kNF);
}

void ESCWndw::AltTime_TextChange() {
    NumericTextChange(
        Get<QLineEdit>("AltTime"), armed_.time, false, EquivalentBounds(Quantity::Time),
        [this] { UpdateAltTime(); }, StorePrescription(Quantity::Time), true, kTime);
}

void ESCWndw::AltRBE_TextChange() {
    NumericTextChange(
        Get<QLineEdit>("AltRBE"), armed_.rbe, false, EquivalentBounds(Quantity::RBE),
        [this] { UpdateAltRBE(); },
        [](double v) { ApplyCourseQuantity(Quantity::RBE, gESCCourse, v); }, true, kRBE);
}

void ESCWndw::AltTargetBED_TextChange() {
    NumericTextChange(
        Get<QLineEdit>("AltTargetBED"), armed_.targetBED, false, kTargetBounds,
        [this] { UpdateAltTargetBED(); },
        [](double v) {
            // A matched course takes its target from the plan, so a typed value must not replace
            // the one kept for when the match is switched off.
            if (!gESCCourse.matchTR) {
                gESCCourse.targetBED = v;
            }
        },
        false, kTarget);
}

void ESCWndw::AltDoseTxPct_TextChange() {
    // A percentage of 0 would divide the doses by nothing: its bounds refuse it like text that
    // is no number.
    NumericTextChange(Get<QLineEdit>("AltDoseTxPct"), armed_.doseTxPct, false,
                      EquivalentBounds(Quantity::TxIsodose), {},
                      StorePrescription(Quantity::TxIsodose), false, kTxPct);
}

void ESCWndw::AltDoseRxPct_TextChange() {
    NumericTextChange(Get<QLineEdit>("AltDoseRxPct"), armed_.doseRxPct, false,
                      EquivalentBounds(Quantity::RxIsodose), {},
                      StorePrescription(Quantity::RxIsodose), false, kRxPct);
}

// --- Arrows -------------------------------------------------------------------------------------

void ESCWndw::ArrowStep(bool up, double step, double bigStep, double low, double high, double value,
                        bool& flag, QLineEdit* field, const std::function<void(double)>& write) {
    // Holding the Control key takes the larger step. The result is held at the limit in the
    // direction of the step: from 9998 a step of 5 up gives 10003 and ends at 9999.
    value += (up ? 1 : -1) * (ControlKeyHeld() ? bigStep : step);
    if (!up && value < low) {
        value = low;
    }
    if (up && value > high) {
        value = high;
    }
    // The arrows do not change the course themselves. They set the flag and write the text, and
    // the field's change handler then checks and stores it as if it had been typed.
    flag = true;
    const QString before = field->text();
    write(value);
    // At a limit the text does not change and nothing consumes the flag: it ends with the click.
    if (field->text() == before) {
        flag = false;
    }
}

void ESCWndw::StepPrescription(Quantity quantity, bool up, bool invalidates) {
    // Unlike ArrowStep, this changes the course directly and uses neither the field's text nor its
    // flag. The stepped value is first brought to the form the field shows, so the course holds no
    // digits the user cannot see.
    const double value = CourseValue(quantity, gESCCourse);
    const double stepped =
        ShownIn(EditingWindow::ESC, quantity,
                SteppedIn(EditingWindow::ESC, quantity, value, up, ControlKeyHeld()));
    // At an end of the arrows nothing changes.
    if (stepped == value) {
        return;
    }
    ApplyPrescriptionEdit(EditingWindow::ESC, quantity, gESCCourse, stepped,
                          UserRadionuclideOf(gPrefs), QuantityInput::Stepped);
    // No field is left out of the refresh, because the stepped field has to be rewritten from the
    // course as well.
    CourseEdited(invalidates);
}

void ESCWndw::AltNumFracArrows_Step(bool up) {
    StepPrescription(Quantity::Fractions, up, true);
}

void ESCWndw::AltTimeArrows_Step(bool up) {
    StepPrescription(Quantity::Time, up, true);
}

// The limits and steps come from the declaration. Capturing shown by reference holds, as the
// function is called before ArrowStep returns.
void ESCWndw::AltRBEArrows_Step(bool up) {
    const QuantityView& shown = EquivalentView(Quantity::RBE);
    const QuantityBounds& bounds = EquivalentBounds(Quantity::RBE);
    ArrowStep(up, shown.step, shown.controlStep, bounds.smallest, bounds.largest, gESCCourse.RBE,
              armed_.rbe, Get<QLineEdit>("AltRBE"),
              [this, &shown](double v) { Get<QLineEdit>("AltRBE")->setText(Fmt(v, shown.mask)); });
}

void ESCWndw::AltTargetBEDArrows_Step(bool up) {
    // The arrows are disabled in this state; the test also covers a step that arrives in another
    // way.
    if (gESCCourse.matchTR) {
        return;
    }
    ArrowStep(up, 1.0, 5.0, kTargetBounds.smallest, kTargetBounds.largest, gESCCourse.targetBED,
              armed_.targetBED, Get<QLineEdit>("AltTargetBED"),
              [this](double v) { Get<QLineEdit>("AltTargetBED")->setText(Fmt(v, "-####.00")); });
}

// A change of either percentage keeps the preset, for typing and arrows alike.
void ESCWndw::AltDoseTxPctArrows_Step(bool up) {
    StepPrescription(Quantity::TxIsodose, up, false);
}

void ESCWndw::AltDoseRxPctArrows_Step(bool up) {
    StepPrescription(Quantity::RxIsodose, up, false);
}

// --- Popups and check boxes
// -----------------------------------------------------------------------

void ESCWndw::AltCourseTypemenu_Change() {
    if (!armed_.courseType) {
        return;
    }
    armed_.courseType = false;
    const int row = Get<QComboBox>("AltCourseTypemenu")->currentIndex();
    const std::optional<CourseType> type = CourseTypeOfMenuRow(row);
    // A row that stands for no modality leaves the course unchanged.
    if (!type) {
        return;
    }
    // Written out and not passed to CourseEdited, because a new modality also changes which
    // controls are visible and UpdateAltCourseBtns has to run before the other windows are told.
    SetEquivalentCourseType(gESCCourse, *type, UserRadionuclideOf(gPrefs));
    UpdateAltRBE();
    InvalidatePreset();
    Solve();
    RefreshAll();
    UpdateAltCourseBtns();
    EquivalentCourseChangedIn(*this);
    update();
}

void ESCWndw::AltIsotopeMenu_Change() {
    if (!armed_.isotope) {
        return;
    }
    armed_.isotope = false;
    const int row = Get<QComboBox>("AltIsotopeMenu")->currentIndex();
    // Accepts rows 0 to 10 that the table of codes also has, the same rows UpdateAltCourseBtns can
    // select.
    if (row < 0 || row >= static_cast<int>(kIsotopeCodes.size()) || row > 10) {
        return;
    }
    ApplyIsotope(gESCCourse, kIsotopeCodes[std::size_t(row)], UserRadionuclideOf(gPrefs));
    CourseEdited(true);
}

void ESCWndw::AltTxDaysPerWkMenu_Change() {
    if (!armed_.txDaysPerWk) {
        return;
    }
    armed_.txDaysPerWk = false;
    const int row = Get<QComboBox>("AltTxDaysPerWkMenu")->currentIndex();
    if (row < 0 || row > 6) {
        return;
    }
    // The reverse of UpdateAltCourseBtns: row 0 is one day a week and row 6 is seven.
    SetTxDaysPerWk(gESCCourse, row + 1);
    CourseEdited(true);
}

void ESCWndw::AltBIDCheckBox_Action() {
    if (!armed_.bid) {
        return;
    }
    // Cleared before the work, as in the other handlers, because the refresh below writes the box
    // again.
    armed_.bid = false;
    gESCCourse.BID = Get<QCheckBox>("AltBIDCheckBox")->isChecked();
    CourseEdited(true);
}

void ESCWndw::AltMatchTRCheckBox_Action() {
    if (!armed_.matchTR) {
        return;
    }
    armed_.matchTR = false;
    gESCCourse.matchTR = Get<QCheckBox>("AltMatchTRCheckBox")->isChecked();
    // The refresh also runs EnableAltTargetBED, so the target field is locked or freed at once.
    CourseEdited(false);
}

void ESCWndw::AltStartDayCheckBox_Action() {
    if (!armed_.startDay) {
        return;
    }
    armed_.startDay = false;
    gESCCourse.autoStart = Get<QCheckBox>("AltStartDayCheckBox")->isChecked();
    CourseEdited(false);
}

void ESCWndw::AltBiologyBtn_Action() {
    // Reset first, so that an OK from an earlier run of the editor does not count for this one.
    gBiologyOK = false;
    if (const BiologyRunner& runner = BiologyRunnerSlot()) {
        runner(this);
    } else {
        RunModalWithin(AltBiologyWndw::Instance(), this);
    }
    // Either sign is enough: the editor may have changed the plan even when it was not left with
    // OK.
    if (gBiologyOK || BiologyEditor::LastCloseChangedPlan()) {
        // The editor also changes the plan: the DTk of the tissue shown and, through Copy to
        // All Courses, every plan course. The plan is computed again first, so that a course
        // matched to the plan is solved against the new totals.
        PlanChanged();
        CourseEdited(false);
    }
}

// --- Page
// -----------------------------------------------------------------------------------------

void ESCWndw::DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                       int64_t /*page*/, int64_t /*pages*/) {
    // The document has a single page, so the page number and count are not used.
    DrawESCPage(g, x, y, width, height);
}

void ESCWndw::PrintBtn_Action() {
    PrintDocument(this);
}

void ESCWndw::PreviewBtn_Action() {
    // Names the kind of document and not this window; the page is drawn from gESCCourse.
    PreviewWndw::ShowDocument(kDocumentEquivalentCourse);
}
