// The radiobiology parameter editor: one layout and behaviour for the plan-course and the
// ESC-course classes. See BiologyWndw.h.
#include "biology/BiologyWndw.h"

#include "app/AccessKeys.h"
#include "app/ModelValues.h"
#include "app/NumericKeyFilters.h"
#include "engine/RegimenClass.h"
#include "engine/TissuePairs.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/UserAlerts.h"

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

// Shared by both editors and kept outside them, because a closed editor deletes itself and its
// caller can ask only afterwards. Open resets it.
bool gLastCloseChangedPlan = false;

// The QPointer becomes null by itself when the dialog is deleted, so a later Instance call creates
// a new editor instead of returning a dead one.
QPointer<BiologyWndw>& PlanEditor() {
    static QPointer<BiologyWndw> editor;
    return editor;
}

QPointer<AltBiologyWndw>& EscEditor() {
    static QPointer<AltBiologyWndw> editor;
    return editor;
}

QFont PixelFont(const QFont& base, int pixels) {
    // Sizes in pixels do not scale with the font's point size, which suits the fixed window size
    // and control positions.
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

// One numeric field: where its value lives and whether it takes a sign.
struct NumberField {
    // The object name of the line edit, by which NumberEdited finds the row.
    const char* name;
    std::function<double()> get;
    std::function<void(double)> set;
    bool isSigned;
};

} // namespace

bool BiologyEditor::LastCloseChangedPlan() {
    return gLastCloseChangedPlan;
}

BiologyEditor::BiologyEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      NamedControls("The biology editor") {
    // The window flags ask for a title bar without a close box, so the user leaves through the
    // buttons or Escape.
    setWindowTitle(QStringLiteral("LQ and TDF Parameters"));
    setModal(true);
    setFixedSize(640, 539);
    setFont(PixelFont(font(), 12));
    CreateControls();
}

// Runs once, from the constructor, before a course is bound: it may wire handlers but must not
// read pCourse. The controls come from the table in ControlRows and are found again by name.
void BiologyEditor::CreateControls() {
    BuildControls(this, ControlRows());
    for (const controls::Row& row : ControlRows()) {
        if (row.kind == controls::Kind::Label) {
            Get<QLabel>(row.name)->setTextFormat(Qt::PlainText);
        }
    }
    Get<QLineEdit>("courseName")->setReadOnly(true);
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
        // When editing ends on something that is no number, such as a lone "-", the fields are
        // rewritten from the stored values. A text that parses is left as typed.
        input_.Connect(f, &QLineEdit::editingFinished, "EditingFinished", [this, f] {
            double value = 0;
            if (!ParseDouble(f->text().toStdString(), value)) {
                UpdateAll();
            }
        });
    }
    for (const char* name : {"LQUseKCheckBox", "LQUseLateRepairCheckBox", "LQUseTminus1CheckBox"}) {
        auto* b = Get<QCheckBox>(name);
        input_.Button(b, nullptr, {}, [this, b] { BoxClicked(b); });
    }
    input_.Button(Get<QPushButton>("PushButton1"), nullptr, {}, [this] { PushButton1_Action(); });
    input_.Button(Get<QPushButton>("PushButton2"), nullptr, {}, [this] { PushButton2_Action(); });
    input_.Button(Get<QPushButton>("DefaultBtn"), nullptr, {}, [this] { DefaultBtn_Action(); });
    input_.Button(Get<QPushButton>("CopyToAllBtn"), nullptr, {}, [this] { CopyToAllBtn_Action(); });
}

// --- Opening, binding, closing -----------------------------------------------------------------

void BiologyEditor::Open() {
    gLastCloseChangedPlan = false;
    Init();
    PushBio();
    opened_ = LastingNow();
    UpdateAll();
}

void BiologyEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Binding again on each showing brings the course name and the field colours up to date with
    // the current selection.
    ValidateCourse();
    UpdateAll();
}

void BiologyEditor::Init() {
    ValidateCourse();
}

// Points pCourse at the course the derived class names and colours the fields to match. With no
// course the name is cleared, and the other methods treat the null pointer as nothing to edit.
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

// The initialiser is positional, so its order must stay that of Snapshot's members. LateRepair,
// useLateRepair and useTminus1 are left out; LastingNow follows those.
BiologyEditor::Snapshot BiologyEditor::SnapshotOf(const RegimenClass& course) {
    return {course.Tpot, course.Thalf, course.k,         course.Tk,        course.Alpha,
            course.Tgap, course.useK,  course.TDFdPower, course.TDFTNPower};
}

// Must name the same nine values as SnapshotOf: one missing here would survive a cancel without
// being reported as changed.
void BiologyEditor::Restore(RegimenClass& course, const Snapshot& saved) {
    course.Tpot = saved.Tpot;
    course.Thalf = saved.Thalf;
    course.k = saved.k;
    course.Tk = saved.Tk;
    course.Alpha = saved.Alpha;
    course.Tgap = saved.Tgap;
    course.useK = saved.useK;
    course.TDFdPower = saved.TDFdPower;
    course.TDFTNPower = saved.TDFTNPower;
}

// There is one saved set, not a stack: a second call would overwrite the values that cancelling
// returns to.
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

// Collects the values that cancelling does not take back, for comparison with those at opening.
// Both DTk values are read, since the field edits the one that gAcute selects. Without a course
// the three course values keep their defaults.
BiologyEditor::Lasting BiologyEditor::LastingNow() const {
    Lasting now;
    if (pCourse) {
        now.LateRepair = pCourse->LateRepair;
        now.useLateRepair = pCourse->useLateRepair;
        now.useTminus1 = pCourse->useTminus1;
    }
    now.acuteDTk = GetDTk(true);
    now.lateDTk = GetDTk(false);
    return now;
}

// Edits were stored as they were typed, so accepting has nothing left to write. It reports a
// changed plan even when no value was touched.
void BiologyEditor::PushButton1_Action() {
    gBiologyOK = true;
    gLastCloseChangedPlan = true;
    done(QDialog::Accepted);
}

// Cancelling restores the snapshot values but not the lasting ones. If LateRepair was 0.5 at
// opening and was edited to 0.7, it stays 0.7, differs from opened_ and makes the close count as a
// plan change, so the caller knows to recalculate.
void BiologyEditor::PushButton2_Action() {
    PopBio();
    UpdateAll();
    gBiologyOK = false;
    const Lasting now = LastingNow();
    gLastCloseChangedPlan = copiedToAll_ || now.LateRepair != opened_.LateRepair ||
                            now.useLateRepair != opened_.useLateRepair ||
                            now.useTminus1 != opened_.useTminus1 ||
                            now.acuteDTk != opened_.acuteDTk || now.lateDTk != opened_.lateDTk;
    done(QDialog::Rejected);
}

// Escape arrives here. The base version would close the dialog without restoring the saved values.
void BiologyEditor::reject() {
    PushButton2_Action();
}

// Both ways of closing end here. deleteLater waits for the event loop, so the button handler that
// called this can still return through a living object.
void BiologyEditor::done(int result) {
    QDialog::done(result);
    deleteLater();
}

// Passes a fresh course through the snapshot, so exactly the nine snapshot values are reset; DTk
// and the lasting course values stay. The saved set is untouched, and cancelling still returns to
// the values from opening.
void BiologyEditor::DefaultBtn_Action() {
    if (pCourse) {
        // The parameters a new course starts with.
        RegimenClass defaults;
        defaults.Init(0);
        Restore(*pCourse, SnapshotOf(defaults));
    }
    UpdateAll();
}

void BiologyEditor::CopyToAllBtn_Action() {
    CopyToAllCourses();
}

// Copies the nine snapshot values and useTminus1 into the eight plan courses and the ESC course.
// Without a bound course nothing is copied and copiedToAll_ stays as it was.
void BiologyEditor::CopyToOtherCourses() {
    if (!pCourse) {
        return;
    }
    auto copy = [this](RegimenClass& to) {
        // The source is itself one of the targets, a plan slot or the ESC course, and is
        // recognised by its address.
        if (&to == pCourse) {
            return;
        }
        to.Tpot = pCourse->Tpot;
        to.Thalf = pCourse->Thalf;
        to.k = pCourse->k;
        to.Tk = pCourse->Tk;
        to.Alpha = pCourse->Alpha;
        to.Tgap = pCourse->Tgap;
        to.useK = pCourse->useK;
        to.useTminus1 = pCourse->useTminus1;
        to.TDFdPower = pCourse->TDFdPower;
        to.TDFTNPower = pCourse->TDFTNPower;
    };
    for (std::size_t slot = 0; slot < 8; ++slot) {
        copy(gCourses[slot]);
    }
    copy(gESCCourse);
    // PopBio restores the bound course alone, so the copies outlast a cancel; this flag makes
    // PushButton2_Action report them.
    copiedToAll_ = true;
}

// --- Fields ------------------------------------------------------------------------------------

void BiologyEditor::UpdateAll() {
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

// Generates one display method per numeric member of the course: the value formatted by its
// pattern, or an empty field when no course is bound. The stored number keeps its full precision,
// since only the text is rounded.
#define VELQUIN_FORMATTER(Name, Field, Member, Pattern)                                            \
    void BiologyEditor::Name() {                                                                   \
        Get<QLineEdit>(Field)->setText(pCourse ? Fmt(pCourse->Member, Pattern) : QString());       \
    }
VELQUIN_FORMATTER(UpdateAlpha, "LQAlphaField", Alpha, "##.000")
VELQUIN_FORMATTER(UpdateTpot, "LQTpotField", Tpot, "###.000")
VELQUIN_FORMATTER(UpdateThalf, "LQThalfField", Thalf, "##.000")
VELQUIN_FORMATTER(Updatek, "LQkField", k, "##.000")
VELQUIN_FORMATTER(UpdateTk, "LQTkField", Tk, "##.00")
VELQUIN_FORMATTER(UpdateTgap, "LQTgapField", Tgap, "###.00")
VELQUIN_FORMATTER(UpdateLateRepair, "LQLateRepairField", LateRepair, "#.000")
VELQUIN_FORMATTER(UpdateTDFdPower, "TDFdPower", TDFdPower, "-##.000")
VELQUIN_FORMATTER(UpdateTDFTNPower, "TDFTNPower", TDFTNPower, "-##.000")
#undef VELQUIN_FORMATTER

void BiologyEditor::UpdateDTk() {
    // DTk is not a member of the course: the value that gAcute selects is shown, even when no
    // course is bound.
    Get<QLineEdit>("DTkField")->setText(Fmt(GetDTk(gAcute), "#.000"));
}

// A course of 39 days shows 38 with useTminus1 set and 39 without; one of 0 days would give -1 and
// is shown as 0.
void BiologyEditor::UpdateTx() {
    auto* label = Get<QLabel>("LQTxLabel");
    if (!pCourse) {
        label->clear();
        return;
    }
    // The day count that the repopulation correction uses; never below 0.
    const int32_t days =
        std::max<int32_t>(0, pCourse->useTminus1 ? pCourse->numDays - 1 : pCourse->numDays);
    label->setText(Fmt(days, "###"));
}

void BiologyEditor::UpdateUseK() {
    Get<QCheckBox>("LQUseKCheckBox")->setChecked(pCourse && pCourse->useK);
}

void BiologyEditor::UpdateUseLateRepair() {
    Get<QCheckBox>("LQUseLateRepairCheckBox")->setChecked(pCourse && pCourse->useLateRepair);
}

void BiologyEditor::UpdateUseTminus1() {
    Get<QCheckBox>("LQUseTminus1CheckBox")->setChecked(pCourse && pCourse->useTminus1);
}

// Stores an edit at once, so typing "12" stores 1 and then 12. The field's row is found by object
// name, and a field without a row is ignored. The lambdas refer to the local c, so the table must
// not outlive this call.
void BiologyEditor::NumberEdited(QLineEdit* field) {
    if (!pCourse) {
        return;
    }
    RegimenClass& c = *pCourse;
    const NumberField fields[] = {
        {"LQAlphaField", [&] { return c.Alpha; }, [&](double v) { c.Alpha = v; }, false},
        {"LQTpotField", [&] { return c.Tpot; }, [&](double v) { c.Tpot = v; }, false},
        {"LQThalfField", [&] { return c.Thalf; }, [&](double v) { c.Thalf = v; }, false},
        {"LQkField", [&] { return c.k; }, [&](double v) { c.k = v; }, false},
        {"LQTkField", [&] { return c.Tk; }, [&](double v) { c.Tk = v; }, false},
        {"LQTgapField", [&] { return c.Tgap; }, [&](double v) { c.Tgap = v; }, false},
        {"LQLateRepairField", [&] { return c.LateRepair; }, [&](double v) { c.LateRepair = v; },
         false},
        {"DTkField", [] { return GetDTk(gAcute); }, [](double v) { SetDTk(v, gAcute); }, false},
        {"TDFdPower", [&] { return c.TDFdPower; }, [&](double v) { c.TDFdPower = v; }, true},
        {"TDFTNPower", [&] { return c.TDFTNPower; }, [&](double v) { c.TDFTNPower = v; }, true},
    };
    for (const NumberField& f : fields) {
        if (field->objectName() != QLatin1String(f.name)) {
            continue;
        }
        double value = 0;
        const std::string text = field->text().toStdString();
        // A text on its way to a number ("", "-", ".", "-.") is neither stored nor refused: the
        // field shows the stored value again when editing ends.
        if (text.empty() || text == "-" || text == "." || text == "-.") {
            return;
        }
        // Only the two TDF powers take a sign: "-0.11" is stored for TDFdPower but refused for
        // LQAlphaField. The key filter stops a typed minus there, yet a paste can still bring one
        // in.
        const bool ok = f.isSigned ? ParseDouble(text, value) : ParseNonNegativeDouble(text, value);
        if (!ok) {
            // The stored value stays exactly as it was; the field shows it again.
            Beep();
            UpdateAll();
            return;
        }
        // A DTk of 0 or less would make the late BED meaningless; the typed text stays, so
        // that "0.5" can still be typed key by key.
        if (field->objectName() == QLatin1String("DTkField") && !(value > 0)) {
            Beep();
            return;
        }
        f.set(value);
        return;
    }
}

// The model's flag is flipped and the box is then set from it, rather than the other way round, so
// that both agree whatever state the click left the box in. Only useTminus1 also changes the day
// count shown.
void BiologyEditor::BoxClicked(QCheckBox* box) {
    if (!pCourse) {
        return;
    }
    const QString name = box->objectName();
    if (name == QLatin1String("LQUseKCheckBox")) {
        pCourse->useK = !pCourse->useK;
        UpdateUseK();
    } else if (name == QLatin1String("LQUseLateRepairCheckBox")) {
        pCourse->useLateRepair = !pCourse->useLateRepair;
        UpdateUseLateRepair();
    } else if (name == QLatin1String("LQUseTminus1CheckBox")) {
        pCourse->useTminus1 = !pCourse->useTminus1;
        UpdateUseTminus1();
        UpdateTx();
    }
}

// --- The two classes ---------------------------------------------------------------------------

BiologyWndw::BiologyWndw(QWidget* parent) : BiologyEditor(parent) {
    setObjectName(QStringLiteral("BiologyWndw"));
}

// Gives the open editor, or creates and opens one. An editor that exists is returned as it is,
// without a new snapshot, so its cancel still goes back to the first opening.
BiologyWndw* BiologyWndw::Instance() {
    if (!PlanEditor()) {
        PlanEditor() = new BiologyWndw();
        PlanEditor()->Open();
    }
    return PlanEditor();
}

// Unlike Instance, this creates nothing and gives null when no editor exists.
BiologyWndw* BiologyWndw::Existing() {
    return PlanEditor();
}

RegimenClass* BiologyWndw::BoundCourse() const {
    // The caller must set gBiologyCourse before Instance creates the editor, because Open binds
    // and saves the course immediately; a null pointer gives an empty editor.
    return gBiologyCourse;
}

Color BiologyWndw::FieldBackground() const {
    // The background is the colour of the active plan course, with the index held within 0 to 7.
    return gCourseColors[static_cast<std::size_t>(std::clamp(gCourseIndex, 0, 7))];
}

Color BiologyWndw::FieldText() const {
    return gNearBlack;
}

// Copying also changes the ESC course, so an ESC editor that exists is redrawn before the message
// waits for the user; otherwise it would go on showing its old numbers.
void BiologyWndw::CopyToAllCourses() {
    CopyToOtherCourses();
    if (AltBiologyWndw* other = AltBiologyWndw::Existing()) {
        other->UpdateAll();
        other->update();
    }
    ShowMessage("These settings have been copied to the ESC course and all other IMR courses.");
}

AltBiologyWndw::AltBiologyWndw(QWidget* parent) : BiologyEditor(parent) {
    setObjectName(QStringLiteral("AltBiologyWndw"));
}

// Has its own pointer, so an ESC editor and a plan editor can exist side by side, each with its
// own saved values.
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

RegimenClass* AltBiologyWndw::BoundCourse() const {
    // The ESC course is a global object, so this editor always has a course, unlike the plan
    // editor, whose pointer may be null.
    return &gESCCourse;
}

Color AltBiologyWndw::FieldBackground() const {
    return gWhite;
}

Color AltBiologyWndw::FieldText() const {
    return gBlack;
}

// The mirror of the plan editor's version: here the plan editor is the one redrawn, as its course
// has just received the ESC values.
void AltBiologyWndw::CopyToAllCourses() {
    CopyToOtherCourses();
    if (BiologyWndw* other = BiologyWndw::Existing()) {
        other->UpdateAll();
        other->update();
    }
    ShowMessage("These settings have been copied to the ESC course and all other IMR courses.");
}
