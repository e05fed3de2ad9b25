// The radiobiology parameter editor: one layout and behaviour for the plan-course and the
// ESC-course classes. See BiologyWndw.h.
#include "biologyeditor/BiologyWndw.h"

#include "base/Palette.h"
#include "base/UserAlerts.h"
#include "engine/ClinicalQuantities.h"
#include "engine/CourseRules.h"
#include "engine/TissuePairs.h"
#include "kit/AccessKeys.h"
#include "kit/ModelValues.h"
#include "kit/NumericKeyFilters.h"
#include "settings/PrefsClass.h"
#include "state/DefaultColors.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/RegimenClass.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <limits>
#include <utility>

namespace {

// Kept outside the editors because each one deletes itself on closing, while its opener asks for
// the answer afterwards. Both classes share it: Open clears it, OK sets it, and Cancel works it
// out, so it speaks for the editor last opened or closed.
bool gLastCloseChangedPlan = false;

// The QPointer turns null by itself once the editor is destroyed, which is how Instance knows to
// make a new one and Existing reports that there is none.
QPointer<BiologyWndw>& PlanEditor() {
    static QPointer<BiologyWndw> editor;
    return editor;
}

// Held apart from the plan editor's pointer so that both editors can exist together; a copy made
// in one then refreshes the other.
QPointer<AltBiologyWndw>& EscEditor() {
    static QPointer<AltBiologyWndw> editor;
    return editor;
}

// A pixel size replaces any point size in the copy, so text keeps its proportion to the fixed
// pixel places of the layout; the base font is left as it was.
QFont PixelFont(const QFont& base, int pixels) {
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

// This editor's view of a quantity: its field and mask.
const QuantityView& EditorView(Quantity quantity) {
    // The view is dereferenced without a test, so pass only quantities that declare a field in
    // this editor. The loops over all quantities, which also meet others, test the pointer first.
    return *Declared(quantity).ViewIn(EditingWindow::ParameterEditor);
}

// Whether the quantity of the editor's field named field refuses value.
bool Refuses(const QString& field, double value) {
    // Finds the quantity by its field name and asks its bounds without storing anything, so it can
    // judge a finished text after NumberEdited has already dealt with the keystrokes.
    for (const QuantityDeclaration& declared : AllQuantities()) {
        const QuantityView* view = declared.ViewIn(EditingWindow::ParameterEditor);
        if (view && field == QLatin1String(view->field)) {
            return !declared.bounds.Accepts(value);
        }
    }
    // A field that belongs to no declared quantity has no bounds to break, so nothing is refused
    // for it.
    return false;
}

} // namespace

bool BiologyEditor::LastCloseChangedPlan() {
    return gLastCloseChangedPlan;
}

// The font is set before the controls are made so that they inherit its 12 pixels. No course is
// bound here: BoundCourse is pure virtual at this level and cannot be called until the derived
// object exists, so pCourse stays null until Open. The title bar has no close button, which leaves
// OK, Cancel and the Escape key as the user's ways out.
BiologyEditor::BiologyEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      NamedControls("The biology editor") {
    setWindowTitle(QStringLiteral("LQ and TDF Parameters"));
    setModal(true);
    setFixedSize(640, 539);
    setFont(PixelFont(font(), 12));
    CreateControls();
}

void BiologyEditor::CreateControls() {
    // Everything below finds its control by row name, so the controls have to be built first.
    BuildControls(this, ControlRows());
    for (const controls::Row& row : ControlRows()) {
        if (row.kind == controls::Kind::Label) {
            // By default a QLabel guesses from its text whether it is rich text; plain text shows
            // every caption literally.
            Get<QLabel>(row.name)->setTextFormat(Qt::PlainText);
        }
    }
    Get<QLineEdit>("courseName")->setReadOnly(true);
    // A label normally lets its parent show through; this makes it paint the background colour of
    // its own palette.
    Get<QLabel>("LQTxLabel")->setAutoFillBackground(true);
    GiveButtonsAccessKeys(this);

    // The fields act on the user's own edits; the two TDF powers may be negative. The fields
    // refuse only what is no number at all: NumberEdited judges the values.
    constexpr NumericKeyKind kPlain = NumericKeyKind::Decimal;
    constexpr NumericKeyKind kSigned = NumericKeyKind::SignedDecimal;
    const std::pair<const char*, NumericKeyKind> numbers[] = {
        {"LQAlphaField", kPlain},      {"LQTpotField", kPlain}, {"LQThalfField", kPlain},
        {"LQkField", kPlain},          {"LQTkField", kPlain},   {"LQTgapField", kPlain},
        {"LQLateRepairField", kPlain}, {"DTkField", kPlain},    {"TDFdPower", kSigned},
        {"TDFTNPower", kSigned},
    };
    for (const auto& [name, kind] : numbers) {
        auto* f = Get<QLineEdit>(name);
        input_.EditField(f, FieldInput::NumericKeys(kind), [this, f] { NumberEdited(f); });
        input_.NumericField(f, kind, std::numeric_limits<double>::max());
        // Leaving a field settles what typing left open. An alpha of "0" was refused by
        // NumberEdited but is still on screen; here it is refused again, and UpdateAll brings back
        // the stored value. An accepted text stays as typed, without being reformatted to the
        // mask.
        input_.Connect(f, &QLineEdit::editingFinished, "EditingFinished", [this, f] {
            double value = 0;
            if (!ParseDouble(f->text().toStdString(), value) || Refuses(f->objectName(), value)) {
                UpdateAll();
            }
        });
    }
    // A screen reader is told what each box switches, not its one-word caption alone.
    const std::pair<const char*, const char*> boxes[] = {
        {"LQUseKCheckBox", "Auto: repopulation rate from k (else from alpha and Tpot)"},
        {"LQUseLateRepairCheckBox", "Enable late repair"},
        {"LQUseTminus1CheckBox", "Tx-1: repopulation time from the first to the last fraction"},
    };
    for (const auto& [name, spoken] : boxes) {
        auto* b = Get<QCheckBox>(name);
        b->setAccessibleName(QString::fromUtf8(spoken));
        input_.Button(b, nullptr, {}, [this, b] { BoxClicked(b); });
    }
    input_.Button(Get<QPushButton>("PushButton1"), nullptr, {}, [this] { PushButton1_Action(); });
    input_.Button(Get<QPushButton>("PushButton2"), nullptr, {}, [this] { PushButton2_Action(); });
    input_.Button(Get<QPushButton>("DefaultBtn"), nullptr, {}, [this] { DefaultBtn_Action(); });
    input_.Button(Get<QPushButton>("CopyToAllBtn"), nullptr, {}, [this] { CopyToAllBtn_Action(); });
}

// --- Opening, binding, closing -----------------------------------------------------------------

void BiologyEditor::Open() {
    // The order matters: Init binds the course, PushBio and LastingNow then read it before any
    // edit can reach it, and only then are the fields filled. Between them the two records hold
    // what Cancel puts back and what it merely compares.
    gLastCloseChangedPlan = false;
    Init();
    PushBio();
    opened_ = LastingNow();
    UpdateAll();
}

// Binding again on each showing picks up the current course, title and colours. The values saved
// by Open are not taken again, so edits made before a later showing can still be cancelled.
void BiologyEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    ValidateCourse();
    UpdateAll();
}

void BiologyEditor::Init() {
    ValidateCourse();
}

// Asks the derived class for the course and the colours, so one body serves both editors. Each
// palette is copied and changed in two roles only, which keeps the rest of the field's look.
// DTkField is not in the list and keeps its own colours. Without a course the title is empty.
void BiologyEditor::ValidateCourse() {
    pCourse = BoundCourse();
    const QColor text = ToQColor(FieldText());
    const QColor back = ToQColor(FieldBackground());
    for (const char* name :
         {"courseName", "LQAlphaField", "LQTpotField", "LQThalfField", "LQkField", "LQTkField",
          "LQTgapField", "LQLateRepairField", "TDFdPower", "TDFTNPower"}) {
        auto* f = Get<QLineEdit>(name);
        QPalette p = f->palette();
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Base, back);
        f->setPalette(p);
    }
    Get<QLineEdit>("courseName")
        ->setText(pCourse ? QString::fromStdString(pCourse->name) : QString());
}

// The values are matched to Snapshot's members by position alone. Eight of the nine are doubles,
// so two swapped entries would compile and silently exchange parameters on Cancel and on Default;
// keep this order equal to the declaration.
BiologyEditor::Snapshot BiologyEditor::SnapshotOf(const RegimenClass& course) {
    return {course.biology.Tpot, course.biology.Thalf,     course.biology.k,
            course.biology.Tk,   course.biology.Alpha,     course.Tgap,
            course.biology.useK, course.biology.TDFdPower, course.biology.TDFTNPower};
}

// Serves both Cancel and Default, so a parameter left out here survives both. Late repair, its box
// and Tx-1 are such parameters. One added to Snapshot must be added here and in SnapshotOf as
// well; one that Cancel leaves alone belongs in Lasting and its comparison instead.
void BiologyEditor::Restore(RegimenClass& course, const Snapshot& saved) {
    course.biology.Tpot = saved.Tpot;
    course.biology.Thalf = saved.Thalf;
    course.biology.k = saved.k;
    course.biology.Tk = saved.Tk;
    course.biology.Alpha = saved.Alpha;
    course.Tgap = saved.Tgap;
    course.biology.useK = saved.useK;
    course.biology.TDFdPower = saved.TDFdPower;
    course.biology.TDFTNPower = saved.TDFTNPower;
}

void BiologyEditor::PushBio() {
    if (!pCourse) {
        return;
    }
    save_ = SnapshotOf(*pCourse);
}

void BiologyEditor::PopBio() {
    if (!pCourse) {
        return;
    }
    Restore(*pCourse, save_);
}

// Both tissues' DTk are read, not just the one shown, so an edit counts whichever tissue it went
// to. Without a course the first three members keep their defaults, which compare equal at opening
// and at Cancel.
BiologyEditor::Lasting BiologyEditor::LastingNow() const {
    Lasting now;
    if (pCourse) {
        now.LateRepair = pCourse->biology.LateRepair;
        now.useLateRepair = pCourse->biology.useLateRepair;
        now.useTminus1 = pCourse->biology.useTminus1;
    }
    now.acuteDTk = gTissue.acute.DTk;
    now.lateDTk = gTissue.late.DTk;
    return now;
}

// Nothing is stored here, since each accepted edit is already in the course. The plan counts as
// changed even when nothing was edited.
void BiologyEditor::PushButton1_Action() {
    gBiologyOK = true;
    gLastCloseChangedPlan = true;
    done(QDialog::Accepted);
}

// Suppose alpha went from 0.3 to 0.35 and nothing else changed: PopBio brings back 0.3 and the
// flag ends false. If late repair went from 0.1 to 0.2, it stays 0.2, differs from opened_, and
// the flag ends true. A copy to all courses counts by itself, because the other courses keep what
// they received. Exact comparison is enough, as an untouched double keeps its value.
void BiologyEditor::PushButton2_Action() {
    PopBio();
    UpdateAll();
    gBiologyOK = false;
    const Lasting now = LastingNow();
    gLastCloseChangedPlan = copiedToAll_ || now.LateRepair != opened_.LateRepair ||
                            now.useLateRepair != opened_.useLateRepair ||
                            now.useTminus1 != opened_.useTminus1 ||
                            now.acuteDTk != opened_.acuteDTk || now.lateDTk != opened_.lateDTk;
    // The results must be set before this call, because QDialog::done announces the end and lets a
    // waiting exec return to the opener.
    done(QDialog::Rejected);
}

// Escape arrives here rather than at the Cancel button, so it is sent the same way; otherwise the
// edits would stay in the course. PushButton2_Action ends in done, not in reject, so the two do
// not call each other in a circle.
void BiologyEditor::reject() {
    PushButton2_Action();
}

// Both ways of closing pass through here. The deletion waits for the event loop because this
// usually runs inside a click handler of one of the dialog's own buttons, which an immediate
// delete would destroy under it.
void BiologyEditor::done(int result) {
    QDialog::done(result);
    deleteLater();
}

void BiologyEditor::DefaultBtn_Action() {
    if (pCourse) {
        // The parameters a new course starts with.
        RegimenClass defaults;
        // Only the nine Snapshot values are taken from this temporary course, so the bound course
        // keeps its name, its days, its late repair and Tx-1 settings. save_ is untouched as well,
        // so Cancel after Default still returns to the values at opening.
        defaults.Init(0, CourseStart::OfProgram(0, gPrefs));
        Restore(*pCourse, SnapshotOf(defaults));
    }
    UpdateAll();
}

void BiologyEditor::CopyToAllBtn_Action() {
    CopyToAllCourses();
}

// Copies the course as it stands now, including edits not yet confirmed with OK. A later Cancel
// restores only the bound course; copiedToAll_ records that the others have changed.
void BiologyEditor::CopyToOtherCourses() {
    if (!pCourse) {
        return;
    }
    auto copy = [this](RegimenClass& to) {
        // The bound course may itself be one of the eight slots or the ESC course, so the source
        // is recognised by address and passed over.
        if (&to == pCourse) {
            return;
        }
        // Late repair goes with the rest, so that every course recovers as the one shown.
        to.biology = pCourse->biology;
        // The rest time lies in the course itself, outside its biology record, so the assignment
        // above does not carry it.
        to.Tgap = pCourse->Tgap;
    };
    for (std::size_t slot = 0; slot < 8; ++slot) {
        copy(gPlan.courses[slot]);
    }
    copy(gESCCourse);
    copiedToAll_ = true;
}

// --- Fields ------------------------------------------------------------------------------------

void BiologyEditor::UpdateAll() {
    // Every field is rewritten from the stored values, so a refused or half-typed text anywhere in
    // the editor disappears. Call it after a change made to the course from outside the fields, as
    // Default, Cancel and the other editor's copy do.
    UpdateAlpha();
    UpdateTpot();
    UpdateThalf();
    Updatek();
    UpdateTk();
    UpdateTx();
    UpdateTgap();
    UpdateLateRepair();
    UpdateUseK();
    UpdateUseLateRepair();
    UpdateUseTminus1();
    UpdateDTk();
    UpdateTDFdPower();
    UpdateTDFTNPower();
}

// Each field shows its quantity in the editor's mask: the bound course's, and for DTk the
// tissue's that the plan window shows; a field is empty without a course.
#define VELQUIN_FORMATTER(Name, Q)                                                                 \
    void BiologyEditor::Name() {                                                                   \
        const QuantityView& view = EditorView(Q);                                                  \
        Get<QLineEdit>(view.field)                                                                 \
            ->setText(pCourse ? Fmt(CourseValue(Q, *pCourse), view.mask) : QString());             \
    }
// Each line defines one whole method; field name and mask come from the quantity's declaration.
// The text is for display only: values are stored from what the user types, so refilling a field
// does not alter its parameter.
VELQUIN_FORMATTER(UpdateAlpha, Quantity::Alpha)
VELQUIN_FORMATTER(UpdateTpot, Quantity::Tpot)
VELQUIN_FORMATTER(UpdateThalf, Quantity::Thalf)
VELQUIN_FORMATTER(Updatek, Quantity::K)
VELQUIN_FORMATTER(UpdateTk, Quantity::Tk)
VELQUIN_FORMATTER(UpdateTgap, Quantity::Tgap)
VELQUIN_FORMATTER(UpdateLateRepair, Quantity::LateRepair)
VELQUIN_FORMATTER(UpdateTDFdPower, Quantity::TDFdPower)
VELQUIN_FORMATTER(UpdateTDFTNPower, Quantity::TDFTNPower)
#undef VELQUIN_FORMATTER

void BiologyEditor::UpdateDTk() {
    // Filled even when no course is bound, because the value comes from gTissue and gAcute says
    // which tissue is shown.
    const QuantityView& view = EditorView(Quantity::DTk);
    Get<QLineEdit>(view.field)
        ->setText(Fmt(TissueValue(gTissue, Quantity::DTk, gAcute), view.mask));
}

void BiologyEditor::UpdateTx() {
    auto* label = Get<QLabel>("LQTxLabel");
    if (!pCourse) {
        label->clear();
        return;
    }
    // The day count that the repopulation correction uses; never below 0.
    const int32_t days =
        std::max<int32_t>(0, pCourse->biology.useTminus1 ? pCourse->numDays - 1 : pCourse->numDays);
    // With Tx-1 on, 35 days show as 34; a course of 0 days would give -1 and shows as 0.
    label->setText(Fmt(days, "###"));
}

// The course is tested first, so with none bound the box is cleared and no flag is read.
void BiologyEditor::UpdateUseK() {
    Get<QCheckBox>("LQUseKCheckBox")->setChecked(pCourse && pCourse->biology.useK);
}

void BiologyEditor::UpdateUseLateRepair() {
    Get<QCheckBox>("LQUseLateRepairCheckBox")
        ->setChecked(pCourse && pCourse->biology.useLateRepair);
}

void BiologyEditor::UpdateUseTminus1() {
    Get<QCheckBox>("LQUseTminus1CheckBox")->setChecked(pCourse && pCourse->biology.useTminus1);
}

// Runs on each edit, so the course follows the typing: "35" stores 3 and then 35 if the bounds
// accept both. The field is matched to its quantity by object name, and the first match ends the
// search. Nothing is stored without a course, not even DTk.
void BiologyEditor::NumberEdited(QLineEdit* field) {
    if (!pCourse) {
        return;
    }
    for (const QuantityDeclaration& declared : AllQuantities()) {
        const QuantityView* view = declared.ViewIn(EditingWindow::ParameterEditor);
        if (!view || field->objectName() != QLatin1String(view->field)) {
            continue;
        }
        double value = 0;
        const std::string text = field->text().toStdString();
        // A text on its way to a number ("", "-", ".", "-.") is neither stored nor refused: the
        // field shows the stored value again when editing ends.
        if (text.empty() || text == "-" || text == "." || text == "-.") {
            return;
        }
        // The lower bound decides whether a minus sign can be read. For a quantity that cannot be
        // negative, "-1" counts as unreadable and the stored value is shown again. This has to
        // agree with the fields given kSigned in CreateControls.
        const bool isSigned = declared.bounds.least < 0;
        const bool ok = isSigned ? ParseDouble(text, value) : ParseNonNegativeDouble(text, value);
        if (!ok) {
            // The stored value stays exactly as it was; the field shows it again.
            Beep();
            UpdateAll();
            return;
        }
        // The quantity's rule stores it into the course (DTk: the tissue shown); the plan is
        // computed again when the editor closes. A value the rule refuses (a DTk or alpha of
        // 0) beeps and its text stays, so that "0.5" can still be typed key by key.
        const unsigned changed = declared.holder == QuantityHolder::Tissue
                                     ? ApplyTissueQuantity(declared.id, gTissue, gAcute, value)
                                     : ApplyCourseQuantity(declared.id, *pCourse, value);
        // The result is a set of bits, so refusal is tested as one bit among others. The fields
        // are not refilled here, which would wipe the digits being typed.
        if (changed & QuantityChange::Refused) {
            Beep();
        }
        return;
    }
}

// The stored flag is flipped, not read from the box, and the box is then set from the flag so that
// the two agree. This relies on being called once for each click.
void BiologyEditor::BoxClicked(QCheckBox* box) {
    if (!pCourse) {
        return;
    }
    const QString name = box->objectName();
    if (name == QLatin1String("LQUseKCheckBox")) {
        pCourse->biology.useK = !pCourse->biology.useK;
        UpdateUseK();
    } else if (name == QLatin1String("LQUseLateRepairCheckBox")) {
        pCourse->biology.useLateRepair = !pCourse->biology.useLateRepair;
        UpdateUseLateRepair();
    } else if (name == QLatin1String("LQUseTminus1CheckBox")) {
        pCourse->biology.useTminus1 = !pCourse->biology.useTminus1;
        UpdateUseTminus1();
        // The day count shown depends on this box alone among the three, so only this branch
        // refreshes it.
        UpdateTx();
    }
}

// --- The two classes ---------------------------------------------------------------------------

BiologyWndw::BiologyWndw(QWidget* parent) : BiologyEditor(parent) {
    setObjectName(QStringLiteral("BiologyWndw"));
}

// Open is called after construction because it needs this class's BoundCourse. Set gBiologyCourse
// before the first call, since Open takes the values for Cancel from it. The editor has no parent;
// its own done ends its life.
BiologyWndw* BiologyWndw::Instance() {
    if (!PlanEditor()) {
        PlanEditor() = new BiologyWndw();
        PlanEditor()->Open();
    }
    return PlanEditor();
}

// May return null. The ESC editor's copy uses it so as not to create a plan editor merely to
// refresh it.
BiologyWndw* BiologyWndw::Existing() {
    return PlanEditor();
}

// Read afresh at each binding and may be null, in which case the course's fields stay empty and
// edits are ignored.
RegimenClass* BiologyWndw::BoundCourse() const {
    return gBiologyCourse;
}

// The colour follows the plan's active slot, not the bound course pointer.
Color BiologyWndw::FieldBackground() const {
    return kCourseColors[static_cast<std::size_t>(gPlan.ActiveSlot())];
}

Color BiologyWndw::FieldText() const {
    return palette::kNearBlack;
}

// The other editor, if open, is refilled before the message appears, so that it already shows the
// copied values while the user reads.
void BiologyWndw::CopyToAllCourses() {
    CopyToOtherCourses();
    if (AltBiologyWndw* other = AltBiologyWndw::Existing()) {
        other->UpdateAll();
        other->update();
    }
    ShowMessage(kCopiedToAllCoursesText);
}

AltBiologyWndw::AltBiologyWndw(QWidget* parent) : BiologyEditor(parent) {
    setObjectName(QStringLiteral("AltBiologyWndw"));
}

AltBiologyWndw* AltBiologyWndw::Instance() {
    if (!EscEditor()) {
        EscEditor() = new AltBiologyWndw();
        EscEditor()->Open();
    }
    return EscEditor();
}

AltBiologyWndw* AltBiologyWndw::Existing() {
    return EscEditor();
}

// The address of a global object is never null, so the checks for a missing course do not stop
// this editor once it is bound.
RegimenClass* AltBiologyWndw::BoundCourse() const {
    return &gESCCourse;
}

Color AltBiologyWndw::FieldBackground() const {
    return palette::kWhite;
}

Color AltBiologyWndw::FieldText() const {
    return palette::kBlack;
}

// Mirrors the plan editor's version: the copy starts from the ESC course and the plan editor is
// the one refreshed.
void AltBiologyWndw::CopyToAllCourses() {
    CopyToOtherCourses();
    if (BiologyWndw* other = BiologyWndw::Existing()) {
        other->UpdateAll();
        other->update();
    }
    ShowMessage(kCopiedToAllCoursesText);
}
