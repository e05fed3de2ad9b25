// The equivalent single course window: layout, refresh, field editing, presets, the title menu
// and the life cycle. The numbers come from the model (engine/EquivalentCourse.h); the page
// from esc/ESCPage.h.

#include "esc/ESCWndw.h"

#include "app/ControlKey.h"
#include "app/ModelValues.h"
#include "app/NamedControls.h"
#include "app/Pictures.h"
#include "app/PlanChanges.h"
#include "app/RefreshOperations.h"
#include "app/WindowFonts.h"
#include "app/WindowFrame.h"
#include "app/WindowRegistry.h"
#include "biology/BiologyWndw.h"
#include "engine/CourseRules.h"
#include "engine/EquivalentCourse.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/RegimenClass.h"
#include "engine/TissuePairs.h"
#include "esc/ESCPage.h"
#include "menus/ESCMenuBar.h"
#include "plan/CourseEditing.h"
#include "plan/PlanCanvas.h"
#include "plan/PlanFont.h"
#include "plan/PopupArrow.h"
#include "plan/UpDownArrows.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDriver.h"
#include "schedule/FractionDates.h"
#include "settings/WindowsStateClass.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/UserAlerts.h"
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
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// QColor built from a QRgb ignores the alpha byte, so this value without one still gives an opaque
// colour.
constexpr QRgb kDarkRed = 0xC04040;
// Upper limit handed to the input guard for the target, RBE and percentage fields. Fractions and
// implant hours have limits of their own.
constexpr double kLargestTyped = 9999;

// Colours are written only when they change: a new palette restyles and repaints the control.
void SetTextColor(QWidget* control, const QColor& color) {
    QPalette palette = control->palette();
    if (palette.color(QPalette::WindowText) == color && palette.color(QPalette::Text) == color) {
        return;
    }
    // Both roles are set because a label draws its text with WindowText and a line edit with Text.
    // The test above therefore skips the write only when both already have the colour.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    control->setPalette(palette);
}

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
    // Setting a line edit's text moves the cursor to the end and drops the undo history even when
    // the text is the same, so an equal text is left alone.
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
    // The captions and titles are string literals, so the pointers stay valid for the life of the
    // program.
    const char* caption;
    std::vector<const char*> titles;
};
const std::vector<TitleGroup>& TitleGroups() {
    // Built on the first call and kept, so the references handed out stay valid while a menu is
    // being filled.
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

ESCWndw::BiologyRunner& BiologyRunnerSlot() {
    // A static inside the function exists from the first call on, whatever the order in which
    // other files initialise their globals. An empty runner is the normal state and makes
    // AltBiologyBtn_Action open the editor itself.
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

ESCWndw* ESCWndw::Instance() {
    // A factory registered earlier is kept. The cast gives null when the registry holds a window
    // of another class, so the result depends on which factory was installed.
    if (!WindowRegistry::HasFactory(AppWindow::ESC)) {
        InstallFactory();
    }
    return qobject_cast<ESCWndw*>(WindowRegistry::Get(AppWindow::ESC));
}

void ESCWndw::SetBiologyRunner(BiologyRunner runner) {
    BiologyRunnerSlot() = std::move(runner);
}

ESCWndw::ESCWndw() : QMainWindow(nullptr, kMainWindowFlags), input_(this, "The ESC window") {
    setObjectName(QStringLiteral("ESCWndw"));
    // Closing the window destroys it, while the Hide button merely hides it and keeps its controls
    // and flags. Pointers to the window must not be kept across a close.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    // The controls need content_, which Layout creates. The two passes that follow work on the
    // finished controls, and the wiring comes last because it takes pointers to them.
    CreateControls();
    controls::ChainInReadingOrder(content_);
    controls::NameByLabels(content_);
    WireControls();
}

void ESCWndw::Layout() {
    ESCMenuBar::Instance().InstallOn(this);
    setWindowTitle(QStringLiteral("Equivalent Single Course (ESC)"));
    setFont(PlanFont(12));
    content_ = MakeWindowContent(this, "ESCContent", QSize(kContentWidth, kContentHeight), true);
}

void ESCWndw::CreateControls() {
    // Positions are given in the content's coordinates; a child of a group box is placed
    // relative to it.
    auto place = [](auto* control, const char* name, int left, int top, int width, int height,
                    const QWidget* box = nullptr) {
        // A box must have its geometry before its children are placed, since the offsets are read
        // from it. Example: GroupBox1_ at 156,490 lies in GroupBox2_ at 20,118 and so gets
        // 136,372. Its label at 164,500 then becomes 164 - 136 - 20 = 8 and 500 - 372 - 118 = 10.
        // An outer widget named ESCContent counts as the origin, and nesting deeper than two boxes
        // is not resolved.
        control->setObjectName(QString::fromLatin1(name));
        const QPoint origin = box ? box->geometry().topLeft() : QPoint();
        const QWidget* outer = box ? box->parentWidget() : nullptr;
        const QPoint outerOrigin = outer && outer->objectName() != QLatin1String("ESCContent")
                                       ? outer->geometry().topLeft()
                                       : QPoint();
        control->setGeometry(left - origin.x() - outerOrigin.x(),
                             top - origin.y() - outerOrigin.y(), width, height);
        return control;
    };
    GroupBox2_ = place(new QGroupBox(content_), "GroupBox2", 20, 118, 426, 506);
    // The group box is the default parent of the controls made by the helpers below. They take the
    // coordinates of the whole content, and place converts them.
    QGroupBox* g = GroupBox2_;
    auto label = [&](const char* name, const char* text, int left, int top, int width,
                     qreal points = 12, bool opaque = false, QWidget* parent = nullptr) {
        QWidget* box = parent ? parent : g;
        auto* l = place(new QLabel(QString::fromUtf8(text), box), name, left, top, width, 20, box);
        GiveFont(l, PlanLayoutFont(points));
        // Plain text keeps Qt from guessing that a caption with markup characters is rich text.
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setAutoFillBackground(opaque);
        return l;
    };
    auto field = [&](const char* name, int left, int top, int width, const char* tip) {
        auto* f = place(new QLineEdit(g), name, left, top, width, 20, g);
        GiveFont(f, PlanLayoutFont(12));
        if (tip) {
            f->setToolTip(QString::fromUtf8(tip));
        }
        return f;
    };
    auto popup = [&](const char* name, int left, int top, int width, QStringList rows,
                     const char* tip) {
        auto* m = place(new QComboBox(g), name, left, top, width, 20, g);
        GiveFont(m, PlanLayoutFont(12));
        m->addItems(rows);
        m->setToolTip(QString::fromUtf8(tip));
        return m;
    };
    auto check = [&](const char* name, const char* text, int left, int top, int width,
                     const char* tip) {
        auto* c = place(new QCheckBox(QString::fromUtf8(text), g), name, left, top, width, 20, g);
        GiveFont(c, PlanLayoutFont(12));
        c->setToolTip(QString::fromUtf8(tip));
        return c;
    };
    auto arrows = [&](const char* name, int left, int top) {
        return place(new UpDownArrows(g), name, left, top, 13, 23, g);
    };

    StaticText1_ = label("StaticText1", "Title:", 32, 250, 115);
    AltTitlePopupArrow_ = place(new PopupArrow(g), "AltTitlePopupArrow", 428, 256, 10, 13, g);
    AltTitlePopupArrow_->setToolTip(
        QStringLiteral("Select a title or enter manually in the title edit field."));
    StaticText2_ = label("StaticText2", "ESC Presets:", 32, 220, 115);
    // Starts without rows: UpdateAltPresetMenu fills it when the window opens and again whenever
    // the preset selection is dropped.
    AltPresetMenu_ =
        popup("AltPresetMenu", 156, 220, 280, {},
              "These presets save time by automatically configuring the ESC calculator for "
              "common calculations. The settings are defined in the VelquinPresets file. New "
              "presets can be added to the file using a spreadsheet such as Excel.");
    AltDaysText_ = label("AltDaysText", "", 310, 400, 128, 10, true);
    AltNumFLabel_ = label("AltNumFLabel", "# Fractions:", 32, 400, 115);
    StaticText3_ = label("StaticText3", "Total dose:", 32, 370, 115);
    AltTotalDose_ = label("AltTotalDose", "", 156, 370, 213, 12, true);
    AltTotalDose_->setToolTip(QStringLiteral("The total dose of the equivalent single course."));
    AltBIDCheckBox_ = check("AltBIDCheckBox", "BID", 243, 400, 55,
                            "When checked, the fractions will be delivered twice daily (BID).");
    AltDpfLabel_ = label("AltDpfLabel", "Rx fraction:", 32, 510, 115);
    AltDpfLabel_->setFont(PlanLayoutFont(14, true));
    // The row order is a contract with gCourseTypeOfMenuRow and gMenuRowOfCourseType, which
    // translate between rows and course types. Adding or moving a row means changing both tables
    // and the row limit in AltCourseTypemenu_Change.
    AltCourseTypemenu_ =
        popup("AltCourseTypemenu", 156, 280, 105,
              {QStringLiteral("EBRT"), QStringLiteral("SBRT"), QStringLiteral("SRS"),
               QStringLiteral("HDR"), QStringLiteral("LDR"), QStringLiteral("Perm")},
              "Select the modality to be used to deliver the treatment.");
    AltDRLabel_ = label("AltDRLabel", "Dose rate (cGy/hr):", 245, 562, 118);
    AltDRLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AltTimeLabel_ = label("AltTimeLabel", "Time/fraction (hr):", 32, 562, 115);
    StaticText5_ = label("StaticText5", "Modality:", 32, 280, 115);
    AltDoseRate_ = label("AltDoseRate", "0", 372, 562, 65);
    AltDoseRate_->setToolTip(QStringLiteral("The dose rate for LDR brachytherapy."));
    // Row n stands for gIsotopeCodes[n]. The last row, number 10, is also what UpdateAltCourseBtns
    // selects for an isotope that matches none of the first ten codes.
    AltIsotopeMenu_ =
        popup("AltIsotopeMenu", 156, 310, 105,
              {QStringLiteral("Co-60"), QStringLiteral("Pd-103"), QStringLiteral("Ru-106"),
               QStringLiteral("I-125"), QStringLiteral("Cs-131"), QStringLiteral("Cs-137"),
               QStringLiteral("Ir-192"), QStringLiteral("Au-198"), QStringLiteral("Rn-222"),
               QStringLiteral("Ra-226"), QStringLiteral("Other")},
              "Select the radionuclide used for the brachytherapy treatment.");
    StaticText6_ = label("StaticText6", "Radionuclide:", 32, 310, 115);
    AltRBELabel_ = label("AltRBELabel", "RBE:", 32, 594, 115);
    // The handlers compute with the row number and not with the text: row 0 is one day per week,
    // row 6 is seven.
    AltTxDaysPerWkMenu_ =
        popup("AltTxDaysPerWkMenu", 156, 340, 105,
              {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
               QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")},
              "Select the number of treatment days per week.");
    AltTxDaysLabel_ = label("AltTxDaysLabel", "Tx days/week:", 32, 340, 115);
    AltMatchTRCheckBox_ = check(
        "AltMatchTRCheckBox", "Match IMR BED", 295, 130, 120,
        "When checked, the target BED for this calculator will automatically match the BED "
        "calculated for the Integrated Multicourse Regimen (IMR) of the Velquin window. Uncheck "
        "this control to manually enter a different target BED.");
    TargetLabel_ = label("TargetLabel", "Target BED:", 32, 130, 115);
    AltThalfText_ = label("AltThalfText", "73.8 days", 279, 310, 101, 10);
    AltThalfText_->setToolTip(
        QStringLiteral("The radionuclide halflife (or avg life for permanent implants)."));
    GroupBox1_ = place(new QGroupBox(g), "GroupBox1", 156, 490, 280, 60, g);
    GroupBox1_->setAutoFillBackground(true);
    // The two result lines are children of GroupBox1_, which therefore has to exist and be placed
    // before this helper is called.
    auto display = [&](const char* name, const char* text, int top, int height, qreal points) {
        auto* d = place(new QLabel(QString::fromUtf8(text), GroupBox1_), name, 164, top, 264,
                        height, GroupBox1_);
        d->setFont(PlanLayoutFont(points));
        d->setTextFormat(Qt::PlainText);
        d->setAutoFillBackground(true);
        d->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        QPalette palette = d->palette();
        // The green background stays fixed. The text colour is just a start value for the Rx line,
        // because UpdateAltDpF recolours it on each refresh.
        palette.setColor(QPalette::Window, QColor(0xD8, 0xFF, 0xD8));
        palette.setColor(QPalette::WindowText, QColor(0x18, 0x18, 0x18));
        d->setPalette(palette);
        return d;
    };
    AltDosePerFraction_ = display("AltDosePerFraction", "0000 cGy", 500, 26, 14);
    AltDpF2Label_ = display("AltDpF2Label", "(Dose/frac=000.0 cGy)", 526, 17, 10);
    AltTargetBED_ = field("AltTargetBED", 156, 130, 60,
                          "Enter the desired BED or set the neighboring checkbox to automatically "
                          "match the BED of the integrated multicourse regimen (IMR) of the "
                          "Velquin window. ");
    AltTargetBED_->setText(QStringLiteral("000.00"));
    AltTitle_ =
        field("AltTitle", 156, 250, 265, "The name of this course (e.g. CyberKnife, etc...)");
    AltNumFractions_ = field("AltNumFractions", 156, 400, 60,
                             "The number of fractions in the equivalent single course regimen.");
    AltTime_ = field("AltTime", 156, 562, 60, "The implant duration for LDR brachytherapy.");
    AltRBE_ = field("AltRBE", 156, 594, 60, "The relative biological effect for the modality.");
    StaticText8_ = label("StaticText8", "Biological model:", 32, 190, 115);
    AltPCLabel_ = label("AltPCLabel", "Repopulation:", 32, 160, 115);
    AltPC_ = label("AltPC", "", 156, 160, 57, 12, true);
    AltStartDayCheckBox_ = check(
        "AltStartDayCheckBox", "Match IMR Calendar", 295, 160, 147,
        "When checked, the ESC treatment start date will match the earliest start date of the "
        "IMR. Uncheck this control to manually enter a different ESC start date from the "
        "calendar.");
    AltBiologyBtn_ = place(new QPushButton(QStringLiteral("Repopulation Settings..."), g),
                           "AltBiologyBtn", 156, 190, 280, 20, g);
    // In a dialog an auto-default button would react to the Enter key. Switching it off leaves
    // Enter to the field being edited.
    AltBiologyBtn_->setAutoDefault(false);
    AltBiologyBtn_->setToolTip(
        QStringLiteral("Press this button to reveal additional repopulation parameters and "
                       "settings for the TDF calculation."));
    AltNumFracArrows_ = arrows("AltNumFracArrows", 223, 399);
    AltTimeArrows_ = arrows("AltTimeArrows", 223, 561);
    AltRBEArrows_ = arrows("AltRBEArrows", 223, 593);
    AltTargetBEDArrows_ = arrows("AltTargetBEDArrows", 223, 129);
    AltTxPctLabel1_ = label("AltTxPctLabel1", "% of the Rx", 245, 429, 79, 10);
    AltDoseTxPctArrows_ = arrows("AltDoseTxPctArrows", 223, 429);
    AltDoseTxPct_ =
        field("AltDoseTxPct", 156, 430, 60,
              "BED will be calculated to this % of the prescribed (Rx) dose. To calculate BED to "
              "the Rx target volume set this field to 100%. If a critical site receives a dose "
              "different from the Rx dose (e.g. cord dose is 105% of the Rx dose) enter the "
              "difference here to calculate BED to the critical site.");
    AltTxPctLabel_ = label("AltTxPctLabel", "Calculate BED to:", 32, 430, 115);
    AltDoseRxPctArrows_ = arrows("AltDoseRxPctArrows", 223, 459);
    AltDoseRxPct_ = field("AltDoseRxPct", 156, 460, 60,
                          "The % isodose line to which the prescribed dose per fraction (in cGy) "
                          "is being delivered. For most calculations simply set this field to "
                          "100%.");
    AltRxPctLabel_ = label("AltRxPctLabel", "Rx to % isodose:", 32, 460, 115);

    auto push = [&](const char* name, const char* text, int left, const char* tip) {
        // The width depends on the first letter of the object name: OKButton gets 70 and PrintBtn
        // 80. Renaming a button can thus change its size.
        auto* b = place(new QPushButton(QString::fromUtf8(text), content_), name, left, 638,
                        name[0] == 'O' ? 70 : 80, 20);
        b->setFont(PlanLayoutFont(12));
        b->setAutoDefault(false);
        b->setDefault(false);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    auto bevel = [&](const char* name, const char* text, int left, int width, const char* icon,
                     const char* tip) {
        auto* b = place(new QToolButton(content_), name, left, 636, width, 24);
        b->setText(QString::fromUtf8(text));
        b->setIcon(Pictures::Icon(QString::fromLatin1(icon)));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Without a focus policy a click on the button does not take the keyboard focus away from
        // the field being edited.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    PrintBtn_ = push("PrintBtn", "Print", 20, "Prints the equivalent single course document.");
    VelquinWndwBtn_ = bevel("VelquinWndwBtn", "Velquin", 254, 110, "VelquinIcon_16x16.tif",
                            "Opens the Velquin window.");
    OKButton_ = push("OKButton", "Hide", 376, "Closes the ESC window.");
    PreviewBtn_ = bevel("PreviewBtn", "Doc. Preview", 111, 130, "PageIcon_16x16.tif",
                        "Opens the document preview window and sets the window to display the "
                        "ESC document.");
    AltBEDCanvas_ = place(new PlanCanvas(content_), "AltBEDCanvas", 20, 22, 426, 84);
    AltBEDCanvas_->SetBackdrop(Pictures::Get(QStringLiteral("BeveledBlue426x84.tif")));
    AltBEDCanvas_->setFocusPolicy(Qt::NoFocus);
    // The canvas keeps no copy of the result. Each paint reads gESCCourse anew, so a refresh
    // merely has to call update() on the canvas.
    AltBEDCanvas_->paint = [this](QPainter& p) {
        input_.Guarded("AltBEDCanvas_Paint", [&] { UpdateAlt2(p); });
    };

    // Stepping with the arrows leaves the keyboard focus where it was, so the user can go on
    // typing in the same field.
    for (UpDownArrows* a : {AltNumFracArrows_, AltTimeArrows_, AltRBEArrows_, AltTargetBEDArrows_,
                            AltDoseTxPctArrows_, AltDoseRxPctArrows_}) {
        a->setFocusPolicy(Qt::NoFocus);
    }
    // Tab follows the order of the fields' use, not their rows.
    QWidget::setTabOrder(AltTargetBED_, AltTitle_);
    QWidget::setTabOrder(AltTitle_, AltNumFractions_);
    QWidget::setTabOrder(AltNumFractions_, AltTime_);
    QWidget::setTabOrder(AltTime_, AltRBE_);
    QWidget::setTabOrder(AltRBE_, AltStartDayCheckBox_);
    QWidget::setTabOrder(AltStartDayCheckBox_, AltBiologyBtn_);
    QWidget::setTabOrder(AltBiologyBtn_, AltDoseTxPct_);
    QWidget::setTabOrder(AltDoseTxPct_, AltDoseRxPct_);
    QWidget::setTabOrder(AltDoseRxPct_, PrintBtn_);
    QWidget::setTabOrder(PrintBtn_, OKButton_);
}

void ESCWndw::WireControls() {
    // Every input control gets a flag that tells the user's action from a refresh. The input hooks
    // raise it, and the change handler acts when it finds it raised and lowers it. Handlers called
    // by a programmatic change find it down and return.
    const auto arm = &FieldInput::Marks;
    auto wireNumber = [&](QLineEdit* f, bool& flag, NumericKeyKind kind, double largest,
                          void (ESCWndw::*change)()) {
        // The flag is handed over by address and must be a member that lives as long as the
        // window. The member pointer is captured by value because wireNumber has returned long
        // before the first change arrives.
        input_.TextField(f, &flag, arm(flag), FieldInput::MarksKey(flag, kind),
                         [this, change] { (this->*change)(); });
        input_.NumericField(f, kind, largest);
    };
    wireNumber(AltTargetBED_, altTargetBEDDirty, NumericKeyKind::Decimal, kLargestTyped,
               &ESCWndw::AltTargetBED_TextChange);
    // The largest count given to the guard is the one NumericTextChange tests again, so text that
    // gets past the guard is still refused above kMaxFractions.
    wireNumber(AltNumFractions_, altNFDirty, NumericKeyKind::Integer, kMaxFractions,
               &ESCWndw::AltNumFractions_TextChange);
    wireNumber(AltTime_, altTimeDirty, NumericKeyKind::Decimal, kMaxImplantHours,
               &ESCWndw::AltTime_TextChange);
    wireNumber(AltRBE_, altRBEDirty, NumericKeyKind::Decimal, kLargestTyped,
               &ESCWndw::AltRBE_TextChange);
    wireNumber(AltDoseTxPct_, altDoseTxPctDirty, NumericKeyKind::Decimal, kLargestTyped,
               &ESCWndw::AltDoseTxPct_TextChange);
    wireNumber(AltDoseRxPct_, altDoseRxPctDirty, NumericKeyKind::Decimal, kLargestTyped,
               &ESCWndw::AltDoseRxPct_TextChange);
    // The title takes any text, so it gets no numeric guard and its key hook has no key kind.
    input_.TextField(AltTitle_, &altTitleDirty, arm(altTitleDirty),
                     FieldInput::MarksKey(altTitleDirty), [this] { AltTitle_TextChange(); });

    input_.PopupMenu(AltPresetMenu_, &altPresetMenuDirty, arm(altPresetMenuDirty),
                     [this] { AltPresetMenu_Change(); });
    input_.PopupMenu(AltCourseTypemenu_, &altCourseTypeDirty, arm(altCourseTypeDirty),
                     [this] { AltCourseTypemenu_Change(); });
    input_.PopupMenu(AltIsotopeMenu_, &altIsotopeDirty, arm(altIsotopeDirty),
                     [this] { AltIsotopeMenu_Change(); });
    input_.PopupMenu(AltTxDaysPerWkMenu_, &altTxDaysPerWkDirty, arm(altTxDaysPerWkDirty),
                     [this] { AltTxDaysPerWkMenu_Change(); });
    input_.Button(AltBIDCheckBox_, &altBIDDirty, arm(altBIDDirty),
                  [this] { AltBIDCheckBox_Action(); });
    input_.Button(AltMatchTRCheckBox_, &altMatchTRDirty, arm(altMatchTRDirty),
                  [this] { AltMatchTRCheckBox_Action(); });
    input_.Button(AltStartDayCheckBox_, &altStartDirty, arm(altStartDirty),
                  [this] { AltStartDayCheckBox_Action(); });
    // These three buttons change no course value on their own and have no state a refresh could
    // write, so they carry no flag.
    input_.Button(AltBiologyBtn_, nullptr, {}, [this] { AltBiologyBtn_Action(); });
    input_.Button(PrintBtn_, nullptr, {}, [this] { PrintBtn_Action(); });
    input_.Button(OKButton_, nullptr, {}, [this] { OKButton_Action(); });
    input_.Connect(VelquinWndwBtn_, &QToolButton::clicked, "VelquinWndwBtn_Action",
                   [this] { VelquinWndwBtn_Action(); });
    input_.Connect(PreviewBtn_, &QToolButton::clicked, "PreviewBtn_Action",
                   [this] { PreviewBtn_Action(); });

    // One step function serves both arrows; true stands for up. Step and this are captured by
    // value for the same reason as in wireNumber.
    auto wireArrows = [&](UpDownArrows* a, void (ESCWndw::*step)(bool)) {
        input_.Connect(a, &UpDownArrows::Up, "Up", [this, step] { (this->*step)(true); });
        input_.Connect(a, &UpDownArrows::Down, "Down", [this, step] { (this->*step)(false); });
    };
    wireArrows(AltNumFracArrows_, &ESCWndw::AltNumFracArrows_Step);
    wireArrows(AltTimeArrows_, &ESCWndw::AltTimeArrows_Step);
    wireArrows(AltRBEArrows_, &ESCWndw::AltRBEArrows_Step);
    wireArrows(AltTargetBEDArrows_, &ESCWndw::AltTargetBEDArrows_Step);
    wireArrows(AltDoseTxPctArrows_, &ESCWndw::AltDoseTxPctArrows_Step);
    wireArrows(AltDoseRxPctArrows_, &ESCWndw::AltDoseRxPctArrows_Step);

    PopupArrow* arrow = AltTitlePopupArrow_;
    input_.Watch(arrow, {&altTitleDisclosureDirty}, {}, nullptr, false);
    // The title arrow has its own flag in the cycle of one press: raised here, needed by the menu
    // action to accept a choice, and cleared after the press through pressDone, also when the menu
    // is dismissed without a choice.
    arrow->mouseDown = [this](int, int) {
        altTitleDisclosureDirty = true;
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
    arrow->pressDone = [this, arrow] { input_.ClearFlagsAfterInput(arrow); };
}

// --- Life cycle ---------------------------------------------------------------------------------

void ESCWndw::Open() {
    input_.Guarded("Event_Open", [this] {
        // The order matters. Flags go down first so that filling the controls is not taken for
        // user input. The presets are listed before the course is solved, and the course is solved
        // before the last two calls show its values.
        Init();
        UpdateAltPresetMenu();
        Solve();
        UpdateAltCourseBtns();
        UpdateAlt(true, true, true, true, true, true);
    });
}

void ESCWndw::Init() {
    for (bool* flag :
         {&altTxDaysPerWkDirty, &altBIDDirty, &altTargetBEDDirty, &altMatchTRDirty, &altNFDirty,
          &altTimeDirty, &altRBEDirty, &altTitleDirty, &altTitleDisclosureDirty,
          &altPresetMenuDirty, &altIsotopeDirty, &altCourseTypeDirty, &altStartDirty,
          &altDoseRxPctDirty, &altDoseTxPctDirty}) {
        *flag = false;
    }
}

void ESCWndw::closeEvent(QCloseEvent* event) {
    // The place is recorded before the event is accepted, because an accepted close deletes the
    // window. Hiding sends no close event, so the Hide button does not pass through here.
    RecordWindowPlace(this, gWindowsState.ESCWndwTop, gWindowsState.ESCWndwLeft);
    event->accept();
}

bool ESCWndw::HandleMenuItem(const QString& itemName) {
    if (itemName == QLatin1String("EditCopyCourse")) {
        return input_.Guarded("_EditCopyCourse_Action",
                              [this] { return _EditCopyCourse_Action(); });
    }
    // False tells the caller that this window did not handle the item. A new menu command needs
    // its own branch above.
    return false;
}

bool ESCWndw::_EditCopyCourse_Action() {
    // The adjustments below are made on the clipboard after the copy, so the equivalent course
    // itself keeps its locked field and its include setting.
    gESCCourse.Copy(gCourseClipboard, true);
    // A pasted equivalent course keeps its number of fractions when the plan edits it.
    gCourseClipboard.EBRTLockedField = LockedField::Fractions;
    // The equivalent course stands for the whole plan: pasted into the plan it would count the
    // plan twice, so it arrives excluded and the plan window tells how to include it.
    gCourseClipboard.include = false;
    // Marked as full once the clipboard course is complete.
    gCourseClipboardFull = true;
    return true;
}

void ESCWndw::OKButton_Action() {
    // The window object survives, so showing it again needs no new layout or wiring.
    hide();
}

void ESCWndw::VelquinWndwBtn_Action() {
    ShowWindow(WindowRegistry::Get(AppWindow::Plan));
}

void ESCWndw::PlanReplaced() {
    // The index is reset together with the name. UpdateAltPresetMenu uses both to find the row,
    // and an old index could favour a preset chosen for the previous plan.
    gPresetName = QStringLiteral("none");
    presetIndex = -1;
    UpdateAltPresetMenu();
}

// The leading :: below is needed: without it the name would find this member and not the free
// function. The count is applied first, then the course is solved, shown, and passed on to the
// other windows.
void ESCWndw::ApplyFractionCount(int numFractions) {
    ::ApplyFractionCount(gESCCourse, numFractions, FractionCountRule::EquivalentCourse);
    Solve();
    ShowFractionCountApplied();
    HandleESCChanged();
}

void ESCWndw::ShowFractionCountApplied() {
    // A count set from outside no longer agrees with the chosen preset, so the selection returns
    // to none before the fields are rewritten.
    InvalidatePreset();
    RefreshAll();
    update();
}

void ESCWndw::Solve() {
    CalcAltRegimen();
}

void ESCWndw::RefreshAll(int switchOff) {
    // The switch names the field whose own edit caused the refresh. It must not be rewritten while
    // the user types: 1 typed as RBE would turn into 1.00 with the cursor at the end. With kTime
    // the call becomes UpdateAlt(true, false, true, true, true, true). A value that equals no
    // switch refreshes all six fields.
    UpdateAlt(switchOff != kNF, switchOff != kTime, switchOff != kRBE, switchOff != kTarget,
              switchOff != kRxPct, switchOff != kTxPct);
}

// --- Display refresh -----------------------------------------------------------------------------

void ESCWndw::UpdateAlt(bool refreshNF, bool refreshTime, bool refreshRBE, bool refreshTarget,
                        bool refreshRxPct, bool refreshTxPct) {
    // Shows the solved course and computes nothing of it, so Solve has to run first. The six
    // parameters cover the typed fields; everything else is written on each call. Which rows are
    // visible is left to UpdateAltCourseBtns.
    const RegimenClass& c = gESCCourse;
    if (gBioModel == BioModel::BED) {
        TargetLabel_->setText(QStringLiteral("Target BED:"));
        AltMatchTRCheckBox_->setText(QStringLiteral("Match IMR BED"));
    } else if (gBioModel == BioModel::TDF) {
        TargetLabel_->setText(QStringLiteral("Target TDF:"));
        AltMatchTRCheckBox_->setText(QStringLiteral("Match IMR TDF"));
    }
    switch (c.type) {
    case CourseType::EBRT:
    case CourseType::SBRT:
        // An external course of fewer than five fractions shows its total dose in dark red: 4 is
        // red, 5 is black.
        SetTextColor(AltTotalDose_, c.numFractions < 5 ? QColor(kDarkRed) : ToQColor(gBlack));
        break;
    case CourseType::SRS:
        // The warning colours are set here as well as in UpdateAltNF, because that function is
        // skipped while the user types in the fraction field. The colour has to follow the typed
        // number even though the text is left alone.
        if (c.numFractions > 5) {
            SetFieldColors(AltNumFractions_, ToQColor(gWhite), ToQColor(gLightRed));
        } else {
            SetFieldColors(AltNumFractions_, ToQColor(gBlack), ToQColor(gWhite));
        }
        break;
    case CourseType::HDR:
    case CourseType::LDR:
    case CourseType::Perm:
        SetFieldColors(AltNumFractions_, ToQColor(gBlack), ToQColor(gWhite));
        break;
    default:
        break;
    }
    // Called whatever refreshTarget says, since the matching box may have been switched without a
    // change of the target.
    EnableAltTargetBED();
    if (refreshTarget) {
        UpdateAltTargetBED();
    }
    AltTotalDose_->setText(Fmt(c.totalDose, "-#####") + QStringLiteral(" cGy"));
    // Only requests a repaint. Painting happens later in the event loop and reads the course as it
    // is then.
    AltBEDCanvas_->update();
    // Should this write reach AltBIDCheckBox_Action, altBIDDirty is down and the handler returns
    // without solving again.
    AltBIDCheckBox_->setChecked(c.BID);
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

void ESCWndw::UpdateAltNF() {
    const RegimenClass& c = gESCCourse;
    switch (c.type) {
    case CourseType::EBRT:
    case CourseType::HDR:
    case CourseType::LDR:
    case CourseType::Perm:
        SetFieldColors(AltNumFractions_, ToQColor(gBlack), ToQColor(gWhite));
        break;
    case CourseType::SRS:
    case CourseType::SBRT:
        // More than five fractions do not fit SRS or SBRT: 5 is shown black on white, 6 white on
        // light red. The count is marked but not corrected.
        if (c.numFractions > 5) {
            SetFieldColors(AltNumFractions_, ToQColor(gWhite), ToQColor(gLightRed));
        } else {
            SetFieldColors(AltNumFractions_, ToQColor(gBlack), ToQColor(gWhite));
        }
        break;
    default:
        break;
    }
    WriteField(AltNumFractions_, Fmt(c.numFractions, "-###"));
}

void ESCWndw::UpdateAltTime() {
    WriteField(AltTime_, Fmt(gESCCourse.time, "###.00"));
}

void ESCWndw::UpdateAltRBE() {
    WriteField(AltRBE_, Fmt(gESCCourse.RBE, "##.00"));
}

void ESCWndw::UpdateAltTargetBED() {
    // The target is asked of EquivalentCourseTarget and not read from targetBED, which holds what
    // was typed while matching was off.
    WriteField(AltTargetBED_, Fmt(EquivalentCourseTarget(), "-####.00"));
}

void ESCWndw::UpdateAltDoseRxPct() {
    WriteField(AltDoseRxPct_, Fmt(gESCCourse.doseRxPct, "###.0"));
}

void ESCWndw::UpdateAltDoseTxPct() {
    WriteField(AltDoseTxPct_, Fmt(gESCCourse.doseTxPct, "###.0"));
}

void ESCWndw::UpdateAltDoseRate() {
    AltDoseRate_->setText(Fmt(gESCCourse.doseRate, "###.00"));
}

void ESCWndw::UpdateAltDpF() {
    const RegimenClass& c = gESCCourse;
    switch (c.type) {
    case CourseType::EBRT:
    case CourseType::SBRT:
    case CourseType::SRS:
    case CourseType::HDR:
        // The transition dose is in Gy and the Rx fraction in cGy, hence the factor 100. With a DT
        // of 6 Gy the figure turns dark red from 600 cGy on, the limit included. DT comes from the
        // side now shown, so switching between acute and late can change the colour.
        SetTextColor(AltDosePerFraction_,
                     c.RxFrac >= 100 * GetDT(gAcute) ? QColor(kDarkRed) : ToQColor(gBlack));
        break;
    case CourseType::LDR:
    case CourseType::Perm:
        SetTextColor(AltDosePerFraction_, ToQColor(gBlack));
        break;
    default:
        break;
    }
    AltDosePerFraction_->setText(QStringLiteral("Rx = ") + Fmt(c.RxFrac, "-####.0") +
                                 QStringLiteral(" cGy"));
    // The second line shows the dose from GetTxDpF, which is kept apart from the prescribed
    // fraction in the line above.
    AltDpF2Label_->setText(QStringLiteral("(Dose/frac = ") + Fmt(GetTxDpF(c), "-####.0") +
                           QStringLiteral(" cGy)"));
}

void ESCWndw::UpdateAltDays() {
    const RegimenClass& c = gESCCourse;
    const QString n = Fmt(c.numDays, "###");
    // The plural depends on the number before rounding to text, and the same ending serves both
    // wordings: "in 1 day", "in 30 days", "25 avg. days".
    const QString plural = c.numDays > 1 ? QStringLiteral("s") : QString();
    if (c.type == CourseType::Perm) {
        AltDaysText_->setText(n + QStringLiteral(" avg. day") + plural);
    } else {
        AltDaysText_->setText(QStringLiteral("in ") + n + QStringLiteral(" day") + plural);
    }
}

void ESCWndw::UpdateAltThalf() {
    AltThalfText_->setText(HalfLifeText(GetIsotopeHalfLife(IsotopeCodeOf(gESCCourse))));
}

void ESCWndw::UpdateAltMatchTR() {
    AltMatchTRCheckBox_->setChecked(gESCCourse.matchTR);
}

void ESCWndw::UpdateAltStartDay() {
    AltStartDayCheckBox_->setChecked(gESCCourse.autoStart);
}

void ESCWndw::EnablePC() {
    AltPC_->setEnabled(gIncludeRepopulation);
}

void ESCWndw::UpdateAltPC() {
    // GetPC gives the loss as a positive amount and the field shows it as a deduction: 3.2 appears
    // as -3.2. While repopulation is off the field reads "disabled" in place of a number that
    // would not count.
    AltPC_->setText(gIncludeRepopulation ? Fmt(-gESCCourse.GetPC(gAcute), "-###.0")
                                         : QStringLiteral("disabled"));
}

// --- Modality rows -------------------------------------------------------------------------------

void ESCWndw::UpdateAltCourseBtns() {
    // Brings the selections and the visible rows in line with the course. It is needed after
    // anything that can change the modality or load a whole course; a plain numeric edit gets by
    // with UpdateAlt. Selecting rows here runs no handler to its end, because the dirty flags are
    // down.
    const RegimenClass& c = gESCCourse;
    WriteField(AltTitle_, QString::fromStdString(c.name));
    // A code outside the table (from a document) selects no row rather than a wrong one.
    const bool knownType = IsKnownCourseType(c.type);
    AltCourseTypemenu_->setCurrentIndex(
        knownType ? static_cast<int>(gMenuRowOfCourseType[std::size_t(c.type)]) : -1);
    // Row 10, Other, is the answer unless one of the first ten codes matches. An isotope equal to
    // the third code gives row 2.
    int isotopeRow = 10;
    for (int row = 0; row < 10; ++row) {
        if (gIsotopeCodes[std::size_t(row)] == c.isotope) {
            isotopeRow = row;
            break;
        }
    }
    AltIsotopeMenu_->setCurrentIndex(isotopeRow);
    // Five days select row 4. A number outside 1 to 7 selects no row, and the course keeps its
    // value until the user picks one.
    const bool weekFits = c.TxDaysPerWk >= 1 && c.TxDaysPerWk <= 7;
    AltTxDaysPerWkMenu_->setCurrentIndex(weekFits ? c.TxDaysPerWk - 1 : -1);
    UpdateAltMatchTR();
    UpdateAltStartDay();
    EnableAltTargetBED();
    UpdateAltThalf();
    EnablePC();
    // Without a known type there is no rule for which rows belong to the course, so their
    // visibility stays as it was.
    if (!knownType) {
        return;
    }
    const int32_t t = c.type;
    const bool brachy = IsBrachytherapyType(t);
    const bool implant = IsImplantType(t);
    AltIsotopeMenu_->setVisible(brachy);
    AltThalfText_->setVisible(brachy);
    // A permanent implant has no fraction count to enter, and no implant can be given twice daily,
    // so the two parts of this row are switched separately.
    EnableAltNumF(t != CourseType::Perm, !implant);
    EnableAltDpF(t != CourseType::Perm);
    AltDRLabel_->setVisible(implant);
    AltDoseRate_->setVisible(implant);
    // Just LDR has a treatment time the user can enter. The dose rate is shown for all implants.
    AltTimeLabel_->setVisible(t == CourseType::LDR);
    AltTime_->setVisible(t == CourseType::LDR);
    AltTimeArrows_->setVisible(t == CourseType::LDR);
    AltTxDaysLabel_->setVisible(!implant);
    AltTxDaysPerWkMenu_->setVisible(!implant);
}

void ESCWndw::EnableAltNumF(bool fractions, bool bid) {
    AltNumFLabel_->setVisible(fractions);
    // Enabled state and visibility move together, so a hidden field cannot be left enabled.
    AltNumFractions_->setEnabled(fractions);
    AltNumFractions_->setVisible(fractions);
    AltNumFracArrows_->setEnabled(fractions);
    AltNumFracArrows_->setVisible(fractions);
    AltBIDCheckBox_->setEnabled(bid);
    AltBIDCheckBox_->setVisible(bid);
}

void ESCWndw::EnableAltDpF(bool show) {
    AltDpfLabel_->setVisible(show);
    AltDosePerFraction_->setVisible(show);
    AltDpF2Label_->setVisible(show);
}

void ESCWndw::EnableAltTargetBED() {
    // While the course is matched to the plan the target is not the user's to edit, so field and
    // arrows are locked together. AltTargetBED_TextChange and AltTargetBEDArrows_Step test matchTR
    // again themselves.
    AltTargetBED_->setEnabled(!gESCCourse.matchTR);
    AltTargetBEDArrows_->setEnabled(!gESCCourse.matchTR);
}

// --- Result canvas and propagation ---------------------------------------------------------------

void ESCWndw::UpdateAlt2(QPainter& g) {
    // Runs on every repaint of the canvas, so it reads the globals and lays out the text but
    // changes no state.
    const RegimenClass& c = gESCCourse;
    QString heading;
    QString result;
    QString subscript;
    if (gBioModel == BioModel::BED) {
        heading = QStringLiteral("Biologically Effective Dose");
        const double bed = gAcute ? c.AcuteBED : c.LateBED;
        result = QString::fromStdString(GetBEDModelName(gAcute, c.type)) +
                 (gAcute ? QStringLiteral(" Acute BED = ") : QStringLiteral(" Late BED = ")) +
                 Fmt(bed, "-####.00") + QStringLiteral(" Gy");
        // A negative result is still printed, and the question mark tells the reader not to take
        // it as a dose.
        if (bed < 0) {
            result += QLatin1Char('?');
        }
        // The alpha/beta ratio belongs to the BED notation. For a TDF the subscript stays empty,
        // has no width and leaves the centring to the result alone.
        subscript = QLatin1Char('(') + Fmt(gAcute ? gAcuteABRatio : gLateABRatio, "##.0") +
                    QLatin1Char(')');
    } else if (gBioModel == BioModel::TDF) {
        heading = QStringLiteral("Time Dose Factor");
        result = QStringLiteral("TDF = ") + Fmt(c.TDF, "-####.00");
        if (c.TDF < 0) {
            result += QLatin1Char('?');
        }
    }
    // The same limit as for the total dose label: below five fractions, for external beam types,
    // the result is drawn in dark red.
    const bool fewFractions = IsExternalBeamType(c.type) && c.numFractions < 5;
    const QColor resultColor = fewFractions ? QColor(kDarkRed) : QColor(Qt::black);
    const int W = AltBEDCanvas_->width();
    const int H2 = AltBEDCanvas_->height() / 2;

    g.setPen(Qt::black);
    g.setFont(PlanLayoutFont(12, true));
    const QFontMetrics m12(g.font());
    // drawText takes the baseline and not the top edge, so the ascent is added to the top margin.
    // A heading 200 pixels wide on a canvas of 426 starts at (426 - 200) / 2 = 113.
    g.drawText((W - m12.horizontalAdvance(heading)) / 2, 6 + m12.ascent() + 2, heading);

    g.setPen(resultColor);
    const QFont f20 = PlanLayoutFont(20, true);
    const QFont f18 = PlanLayoutFont(18, true);
    const QFontMetrics m20(f20);
    const QFontMetrics m18(f18);
    // Result and subscript are centred as one piece although they are drawn in two fonts. Each
    // width must come from the metrics of its own font. With widths of 300 and 40 on 426 pixels
    // the result starts at 43 and the subscript at 343.
    const int w1 = m20.horizontalAdvance(result);
    const int w2 = m18.horizontalAdvance(subscript);
    const int x = (W - w1 - w2) / 2;
    g.setFont(f20);
    g.drawText(x, m20.ascent() / 2 + H2, result);
    g.setFont(f18);
    // The subscript's baseline lies a full ascent below the middle, against half an ascent for the
    // result, which drops it below the line.
    g.drawText(x + w1, H2 + m18.ascent(), subscript);
}

void ESCWndw::HandleESCChanged() {
    // Call this after Solve: the calendar, the preview and the graph are told to update from the
    // course as it stands, so an earlier call would show the old result.
    AltUpdateCalendarCourse();
    UpdatePreviewFrom(this);
    UpdateBEDGraph();
}

void ESCWndw::AltUpdateCalendarCourse() {
    // The calendar rebuilds the courses of the mode it shows; it does nothing while hidden.
    UpdateCalendarWndw();
}

// --- Presets ------------------------------------------------------------------------------------

void ESCWndw::UpdateAltPresetMenu() {
    // Clearing and filling a combo box changes its current row, which would signal a selection the
    // user never made.
    QSignalBlocker block(AltPresetMenu_);
    AltPresetMenu_->clear();
    // presetOfRow_ translates a menu row into an index of gPresets. Row 0 is "none" and maps to
    // -1, and each row added below must push its index in the same step.
    presetOfRow_.assign(1, -1);
    AltPresetMenu_->addItem(QStringLiteral("none"));
    // The smaller of the two counts keeps the loop within gPresets when gNumPresets is larger.
    const int count = std::min<int>(gNumPresets, static_cast<int>(gPresets.size()));
    if (count < 1) {
        AltPresetMenu_->setCurrentIndex(-1);
        // Without presets no row is selected, and presetIndex and the preset name stay as the
        // caller set them.
        return;
    }
    int select = 0;
    for (int i = 0; i < count; ++i) {
        const PresetClass& preset = gPresets[std::size_t(i)];
        // A preset of a modality the calculator does not know is not offered.
        if (PresetCourseType(preset.modality) < 0) {
            // From here on rows and indexes can differ. If preset 1 of 0, 1 and 2 is skipped, the
            // rows are none, 0 and 2, and presetOfRow_ is -1, 0, 2.
            continue;
        }
        const QString name = QString::fromStdString(preset.menuName);
        AltPresetMenu_->addItem(name);
        presetOfRow_.push_back(i);
        const int row = AltPresetMenu_->count() - 1;
        // Several presets may share a name, so the index decides between them. With the name at 1
        // and 4 and presetIndex 4, preset 1 is taken first because nothing is selected yet, and 4
        // then replaces it. With presetIndex 1 the later match is refused. With no index the last
        // match wins.
        if (SameText(name, gPresetName) && (presetIndex < 0 || presetIndex == i || select == 0)) {
            select = row;
        }
    }
    AltPresetMenu_->setCurrentIndex(select);
    // The row found is written back to index and name, so a name that matched nothing ends as
    // "none" with index -1.
    presetIndex = presetOfRow_[std::size_t(select)];
    SetPresetName(AltPresetMenu_->currentText());
}

void ESCWndw::SetPresetName(const QString& name) {
    gPresetName = name;
}

void ESCWndw::GetPresetData() {
    // An index of -1, for the row "none", fails the first test and leaves the course as it is.
    if (presetIndex >= 0 && presetIndex < static_cast<int>(gPresets.size()) &&
        presetIndex < gNumPresets) {
        InstallPresetData(gPresets[std::size_t(presetIndex)]);
    }
}

void ESCWndw::InvalidatePreset() {
    // Unless a preset bears this name, UpdateAltPresetMenu matches nothing, selects row 0 and
    // replaces the name with the text of that row.
    gPresetName = QStringLiteral(" none");
    presetIndex = -1;
    UpdateAltPresetMenu();
}

void ESCWndw::AltPresetMenu_Change() {
    if (!altPresetMenuDirty) {
        return;
    }
    // The flag goes down before any work, so that selections written during the refresh below
    // cannot start this handler a second time.
    altPresetMenuDirty = false;
    const int row = AltPresetMenu_->currentIndex();
    // The row must be translated through presetOfRow_, since skipped presets shift the rows.
    presetIndex = row >= 0 && row < static_cast<int>(presetOfRow_.size())
                      ? presetOfRow_[std::size_t(row)]
                      : -1;
    SetPresetName(AltPresetMenu_->currentText());
    GetPresetData();
    Solve();
    RefreshAll();
    // A preset may bring another modality, so the visible rows are settled after the course is
    // solved. InvalidatePreset is not called here: it would undo the choice just made.
    UpdateAltCourseBtns();
    HandleESCChanged();
    update();
}

// --- Title menu ---------------------------------------------------------------------------------

bool ESCWndw::AltTitlePopupArrow_ConstructContextualMenu(QMenu& menu) {
    for (const TitleGroup& group : TitleGroups()) {
        QMenu* sub = menu.addMenu(QString::fromUtf8(group.caption));
        for (const char* title : group.titles) {
            // The action carries nothing but its text. That is enough for titles listed in two
            // groups, such as CyberKnife, because the handler applies the text whatever the group.
            sub->addAction(QString::fromUtf8(title));
        }
    }
    return true;
}

bool ESCWndw::AltTitlePopupArrow_ContextualMenuAction(QAction* item) {
    // A choice counts only within a press that began on the arrow.
    if (!altTitleDisclosureDirty || !item) {
        return false;
    }
    altTitleDisclosureDirty = false;
    // The chosen title is applied by one explicit call, also when the field already shows it.
    WriteField(AltTitle_, item->text());
    ApplyTitle(item->text());
    update();
    return false;
}

void ESCWndw::AltTitle_TextChange() {
    if (!altTitleDirty) {
        return;
    }
    altTitleDirty = false;
    ApplyTitle(AltTitle_->text());
}

void ESCWndw::ApplyTitle(const QString& title) {
    // The title enters no calculation here, so the course is not solved again. The preview is told
    // because the name can appear in the document.
    gESCCourse.name = title.toStdString();
    InvalidatePreset();
    UpdatePreviewFrom(this);
}

// --- Numeric fields -----------------------------------------------------------------------------

void ESCWndw::NumericTextChange(QLineEdit* field, bool& flag, bool integer, bool refuseZero,
                                const std::function<void()>& restore,
                                const std::function<void(double)>& store, bool invalidates,
                                int switchOff) {
    // Common path of the typed numbers: parse, refuse or store, solve, refresh, tell the other
    // windows. The text is parsed before the flag is looked at, but nothing is stored or sounded
    // unless the flag shows that the user made the change.
    const std::string text = field->text().toStdString();
    double value = 0;
    bool parsed = false;
    if (integer) {
        int64_t n = 0;
        // Counts are parsed as integers, so 2.5 is refused and not rounded, and so is a count
        // above kMaxFractions.
        parsed = ParseNonNegativeInteger(text, n) && n <= kMaxFractions;
        value = static_cast<double>(n);
    } else {
        parsed = ParseNonNegativeDouble(text, value) && std::isfinite(value);
    }
    if (parsed && refuseZero && !(value > 0)) {
        parsed = false;
    }
    if (!parsed) {
        // Only the user's text is judged; the refusal sounds once and the flag goes with it.
        if (!flag) {
            return;
        }
        // Lowered before the field is restored, so that one refusal does not lead to another.
        flag = false;
        Beep();
        // Fields with a restore function return to the course's value at once. The two percentage
        // fields pass none: their text stays as typed and the course keeps its last accepted
        // percentage.
        if (restore) {
            restore();
        }
        return;
    }
    if (!flag) {
        return;
    }
    // Lowered before the value is stored, so that what the refresh writes is not taken for further
    // typing.
    flag = false;
    store(value);
    // Invalidating comes before the solve and is left out for values that may vary while a preset
    // stays selected: the target and the two percentages.
    if (invalidates) {
        InvalidatePreset();
    }
    Solve();
    // The edited field is left out of the refresh and keeps the text exactly as typed.
    RefreshAll(switchOff);
    HandleESCChanged();
    update();
}

void ESCWndw::AltNumFractions_TextChange() {
    // Zero fractions are accepted as typed text, while the arrows stop at 1. The restore function
    // writes the course's count back after a refusal.
    NumericTextChange(
        AltNumFractions_, altNFDirty, true, false, [this] { UpdateAltNF(); },
        [](double v) { gESCCourse.numFractions = static_cast<int32_t>(v); }, true, kNF);
}

void ESCWndw::AltTime_TextChange() {
    NumericTextChange(
        AltTime_, altTimeDirty, false, false, [this] { UpdateAltTime(); },
        [](double v) { gESCCourse.time = v; }, true, kTime);
}

void ESCWndw::AltRBE_TextChange() {
    NumericTextChange(
        AltRBE_, altRBEDirty, false, false, [this] { UpdateAltRBE(); },
        [](double v) { gESCCourse.RBE = v; }, true, kRBE);
}

void ESCWndw::AltTargetBED_TextChange() {
    NumericTextChange(
        AltTargetBED_, altTargetBEDDirty, false, false, [this] { UpdateAltTargetBED(); },
        [](double v) {
            // A target typed while the course follows the plan is dropped, so targetBED keeps the
            // last value entered by hand for when matching is switched off again.
            if (!gESCCourse.matchTR) {
                gESCCourse.targetBED = v;
            }
        },
        false, kTarget);
}

void ESCWndw::AltDoseTxPct_TextChange() {
    // A percentage of 0 would divide the doses by nothing: refused like text that is no number.
    NumericTextChange(
        AltDoseTxPct_, altDoseTxPctDirty, false, true, {},
        [](double v) { gESCCourse.doseTxPct = v; }, false, kTxPct);
}

void ESCWndw::AltDoseRxPct_TextChange() {
    // Same rule as for the other percentage: zero is refused, and a refused text is not written
    // over.
    NumericTextChange(
        AltDoseRxPct_, altDoseRxPctDirty, false, true, {},
        [](double v) { gESCCourse.doseRxPct = v; }, false, kRxPct);
}

// --- Arrows -------------------------------------------------------------------------------------

void ESCWndw::ArrowStep(bool up, double step, double bigStep, double low, double high, double value,
                        bool& flag, QLineEdit* field, const std::function<void(double)>& write) {
    // The step goes from the course's value and not from the text of the field. From 3 fractions,
    // up gives 4, and up with the control key held gives 8. Down with the key held gives -2, which
    // the limit turns into 1.
    value += (up ? 1 : -1) * (ControlKeyHeld() ? bigStep : step);
    // Each limit is applied only when moving towards it. A percentage of 250 from a document steps
    // down to 249 and does not jump to the upper limit of 200.
    if (!up && value < low) {
        value = low;
    }
    if (up && value > high) {
        value = high;
    }
    // The flag must be up before the text is written, because the change handler runs inside
    // setText and would ignore the change otherwise.
    flag = true;
    const QString before = field->text();
    write(value);
    // At a limit the text does not change and nothing consumes the flag: it ends with the click.
    if (field->text() == before) {
        flag = false;
    }
}

void ESCWndw::AltNumFracArrows_Step(bool up) {
    // The arrows never write to the course. They set the text, and the change handler parses,
    // stores and solves as if it had been typed. WriteField would not do here, since it blocks the
    // signal this path depends on.
    ArrowStep(up, 1, 5, 1, kMaxFractions, gESCCourse.numFractions, altNFDirty, AltNumFractions_,
              [this](double v) { AltNumFractions_->setText(Fmt(v, "-###")); });
}

void ESCWndw::AltTimeArrows_Step(bool up) {
    // What is stored is the number read back from the formatted text, so the time cannot be finer
    // than the decimals shown.
    ArrowStep(up, 1.0, 5.0, 0, kMaxImplantHours, gESCCourse.time, altTimeDirty, AltTime_,
              [this](double v) { AltTime_->setText(Fmt(v, "###.00")); });
}

void ESCWndw::AltRBEArrows_Step(bool up) {
    ArrowStep(up, 0.1, 0.5, 0, 9999, gESCCourse.RBE, altRBEDirty, AltRBE_,
              [this](double v) { AltRBE_->setText(Fmt(v, "##.00")); });
}

void ESCWndw::AltTargetBEDArrows_Step(bool up) {
    // While matching, the handler would refuse to store the value and the field would show a
    // target that is not in use.
    if (gESCCourse.matchTR) {
        return;
    }
    ArrowStep(up, 1.0, 5.0, 0, 9999, gESCCourse.targetBED, altTargetBEDDirty, AltTargetBED_,
              [this](double v) { AltTargetBED_->setText(Fmt(v, "-####.00")); });
}

void ESCWndw::AltDoseTxPctArrows_Step(bool up) {
    // The lower limit is 1 and not 0, because the text handler refuses a percentage of zero.
    ArrowStep(up, 1.0, 5.0, 1, 200, gESCCourse.doseTxPct, altDoseTxPctDirty, AltDoseTxPct_,
              [this](double v) { AltDoseTxPct_->setText(Fmt(v, "###.0")); });
}

void ESCWndw::AltDoseRxPctArrows_Step(bool up) {
    ArrowStep(up, 1.0, 5.0, 1, 200, gESCCourse.doseRxPct, altDoseRxPctDirty, AltDoseRxPct_,
              [this](double v) { AltDoseRxPct_->setText(Fmt(v, "###.0")); });
}

// --- Popups and check boxes
// -----------------------------------------------------------------------

void ESCWndw::AltCourseTypemenu_Change() {
    if (!altCourseTypeDirty) {
        return;
    }
    altCourseTypeDirty = false;
    const int row = AltCourseTypemenu_->currentIndex();
    // No selection gives row -1, and the table lookup below needs a row from 0 to 5.
    if (row < 0 || row >= 6) {
        return;
    }
    SetEquivalentCourseType(gESCCourse,
                            static_cast<int32_t>(gCourseTypeOfMenuRow[std::size_t(row)]));
    UpdateAltRBE();
    InvalidatePreset();
    Solve();
    RefreshAll();
    // The new modality decides which rows belong to the course, such as the radionuclide for
    // brachytherapy or the time for LDR, so the rows are set again after the refresh.
    UpdateAltCourseBtns();
    HandleESCChanged();
    update();
}

void ESCWndw::AltIsotopeMenu_Change() {
    if (!altIsotopeDirty) {
        return;
    }
    altIsotopeDirty = false;
    const int row = AltIsotopeMenu_->currentIndex();
    // Checked against the code table as well as against the eleven rows of the menu, so the lookup
    // below stays within both.
    if (row < 0 || row >= static_cast<int>(gIsotopeCodes.size()) || row > 10) {
        return;
    }
    ApplyIsotope(gESCCourse, gIsotopeCodes[std::size_t(row)]);
    InvalidatePreset();
    Solve();
    RefreshAll();
    UpdateCalendarWndw();
    UpdatePreviewFrom(this);
    update();
}

void ESCWndw::AltTxDaysPerWkMenu_Change() {
    if (!altTxDaysPerWkDirty) {
        return;
    }
    altTxDaysPerWkDirty = false;
    const int row = AltTxDaysPerWkMenu_->currentIndex();
    if (row < 0 || row > 6) {
        return;
    }
    // Rows start at 0 and days at 1: the row showing 5 is row 4.
    SetTxDaysPerWk(gESCCourse, row + 1);
    InvalidatePreset();
    Solve();
    RefreshAll();
    HandleESCChanged();
    update();
}

void ESCWndw::AltBIDCheckBox_Action() {
    if (!altBIDDirty) {
        return;
    }
    altBIDDirty = false;
    // Taken from the box, which already shows the new state when the handler runs. The refresh
    // then writes the same state back.
    gESCCourse.BID = AltBIDCheckBox_->isChecked();
    InvalidatePreset();
    Solve();
    RefreshAll();
    HandleESCChanged();
    update();
}

void ESCWndw::AltMatchTRCheckBox_Action() {
    if (!altMatchTRDirty) {
        return;
    }
    altMatchTRDirty = false;
    // Set before solving, because it decides where the target comes from. The refresh then shows
    // that target and locks or frees the field. The preset stays selected, as this is a choice of
    // target and not a course parameter.
    gESCCourse.matchTR = AltMatchTRCheckBox_->isChecked();
    Solve();
    RefreshAll();
    UpdateCalendarWndw();
    UpdatePreviewFrom(this);
    update();
}

void ESCWndw::AltStartDayCheckBox_Action() {
    if (!altStartDirty) {
        return;
    }
    altStartDirty = false;
    // The start date can alter the result through the time corrections, so the course is solved
    // again and not just redrawn in the calendar.
    gESCCourse.autoStart = AltStartDayCheckBox_->isChecked();
    Solve();
    RefreshAll();
    UpdateCalendarWndw();
    UpdatePreviewFrom(this);
    update();
}

void ESCWndw::AltBiologyBtn_Action() {
    // Reset first, so that an OK from an earlier visit to the editor is not mistaken for one from
    // this visit.
    gBiologyOK = false;
    // A runner set through SetBiologyRunner takes the place of the modal window. It has to return
    // after the editing is finished, because the test below reads the outcome straight away.
    if (const BiologyRunner& runner = BiologyRunnerSlot()) {
        runner(this);
    } else {
        RunModalWithin(AltBiologyWndw::Instance(), this);
    }
    if (gBiologyOK || BiologyEditor::LastCloseChangedPlan()) {
        // The editor also changes the plan: the DTk of the tissue shown and, through Copy to
        // All Courses, every plan course. The plan is computed again first, so that a course
        // matched to the plan is solved against the new totals.
        PlanChanged();
        Solve();
        RefreshAll();
        HandleESCChanged();
        update();
    }
}

// --- Page
// -----------------------------------------------------------------------------------------

void ESCWndw::DrawPage(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height,
                       int64_t /*page*/, int64_t /*pages*/) {
    // The page number and count are ignored: the same drawing answers every page asked for, so the
    // document is meant to fit one page.
    DrawESCPage(g, x, y, width, height);
}

void ESCWndw::PrintBtn_Action() {
    // The window passes itself as the document, and DrawPage supplies the content.
    PrintDocument(this);
}

void ESCWndw::PreviewBtn_Action() {
    PreviewWndw::ShowDocument(kDocumentEquivalentCourse);
}
