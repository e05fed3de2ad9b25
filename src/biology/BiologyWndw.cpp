// The radiobiology parameter editor: one layout and behaviour for the plan-course and the
// ESC-course classes. See BiologyWndw.h.
#include "biology/BiologyWndw.h"

#include "app/ModelValues.h"
#include "app/NumericKeyFilters.h"
#include "engine/RegimenClass.h"
#include "engine/TissuePairs.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"
#include "state/NumericParsers.h"
#include "state/UserAlerts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

bool gLastCloseChangedPlan = false;

QPointer<BiologyWndw>& PlanEditor() {
    static QPointer<BiologyWndw> editor;
    return editor;
}

QPointer<AltBiologyWndw>& EscEditor() {
    static QPointer<AltBiologyWndw> editor;
    return editor;
}

template <typename W>
W* Place(W* widget, const char* name, int left, int top, int width, int height,
         QWidget* origin = nullptr) {
    widget->setObjectName(QString::fromLatin1(name));
    const QPoint corner = origin ? origin->pos() : QPoint();
    widget->setGeometry(left - corner.x(), top - corner.y(), width, height);
    return widget;
}

QFont PixelFont(const QFont& base, int pixels) {
    QFont font = base;
    font.setPixelSize(pixels);
    return font;
}

// One numeric field: where its value lives, its pattern and whether it takes a sign.
struct NumberField {
    QLineEdit* field;
    std::function<double()> get;
    std::function<void(double)> set;
    bool isSigned;
};

} // namespace

bool BiologyEditor::LastCloseChangedPlan() {
    return gLastCloseChangedPlan;
}

BiologyEditor::BiologyEditor(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle(QStringLiteral("LQ and TDF Parameters"));
    setModal(true);
    setFixedSize(640, 539);
    setFont(PixelFont(font(), 12));
    CreateControls();
}

void BiologyEditor::CreateControls() {
    auto button = [this](const char* name, const char* text, int left, int width) {
        auto* b = Place(new QPushButton(QString::fromUtf8(text), this), name, left, 499, width, 20);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    PushButton1_ = button("PushButton1", "OK", 540, 80);
    PushButton2_ = button("PushButton2", "Cancel", 448, 80);
    DefaultBtn_ = button("DefaultBtn", "Default", 20, 80);
    GroupBox1_ = Place(new QGroupBox(QStringLiteral("LQ"), this), "GroupBox1", 20, 33, 600, 282);

    const QFont small = PixelFont(font(), 10);
    auto label = [&](QWidget* parent, const char* name, const char* text, int left, int top,
                     int width, int height, bool description = false) {
        auto* l = Place(new QLabel(QString::fromUtf8(text), parent), name, left, top, width, height,
                        parent == this ? nullptr : parent);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | (height > 20 ? Qt::AlignTop : Qt::AlignVCenter));
        if (description) {
            l->setFont(small);
            l->setWordWrap(height > 15);
        }
        return l;
    };
    auto field = [&](QWidget* parent, const char* name, int left, int top, const char* tip) {
        auto* f = Place(new QLineEdit(parent), name, left, top, 60, 20,
                        parent == this ? nullptr : parent);
        if (tip) {
            f->setToolTip(QString::fromUtf8(tip));
        }
        return f;
    };
    auto box = [&](const char* name, const char* text, int left, int top) {
        return Place(new QCheckBox(QString::fromUtf8(text), GroupBox1_), name, left, top, 66, 20,
                     GroupBox1_);
    };
    QWidget* g1 = GroupBox1_;
    label(g1, "StaticText11", "Alpha (1/Gy):", 36, 60, 100, 20);
    label(g1, "StaticText12",
          "constant for the linear component of the LQ dose response curve (log cell kill per "
          "Gy).",
          314, 58, 275, 30, true);
    label(g1, "StaticText13", "Generic repopulation rate parameter", 314, 159, 300, 15, true);
    label(g1, "StaticText14", "k (Gy/day):", 36, 156, 100, 20);
    label(g1, "StaticText15", "Days between brachytherapy fractions", 314, 255, 300, 15, true);
    label(g1, "StaticText16", "Rest (days):", 36, 251, 100, 20);
    label(g1, "StaticText17", "Tpot (days):", 36, 92, 100, 20);
    label(g1, "StaticText18", "T 1/2 (hrs):", 36, 124, 100, 20);
    label(g1, "StaticText19", "Half time for repair", 314, 126, 300, 15, true);
    label(g1, "StaticText20", "Potential doubling time", 314, 95, 300, 15, true);
    label(g1, "StaticText35", "Tk (days):", 36, 188, 100, 20);
    label(g1, "StaticText36", "Repopulation kick-in delay", 314, 191, 300, 15, true);
    LQUseKCheckBox_ = box("LQUseKCheckBox", "Auto", 236, 156);
    LQAlphaField_ = field(g1, "LQAlphaField", 165, 60,
                          "Alpha is the initial slope of the cell survival curve.");
    LQTpotField_ =
        field(g1, "LQTpotField", 165, 92, "Tpot is the potential doubling time of the tumor.");
    LQThalfField_ = field(g1, "LQThalfField", 165, 124, "The half time for repair in hours.");
    LQkField_ = field(g1, "LQkField", 165, 156,
                      "A generic repopulation rate parameter expressed in equivalent Gy per day.");
    LQTkField_ = field(g1, "LQTkField", 165, 188, "The \"kick-in\" delay for repopulation.");
    LQTgapField_ =
        field(g1, "LQTgapField", 165, 251, "The number of days between brachytherapy fractions.");
    LQLateRepairField_ = field(g1, "LQLateRepairField", 165, 283, nullptr);
    label(g1, "StaticText39", "Late repair (1/yr):", 36, 283, 117, 20);
    label(g1, "StaticText40", "Fractional repair of late effects per year", 314, 286, 300, 15,
          true);
    LQUseLateRepairCheckBox_ = box("LQUseLateRepairCheckBox", "Enable", 235, 283);
    label(g1, "StaticText351", "T (days):", 37, 218, 100, 20);
    LQUseTminus1CheckBox_ = box("LQUseTminus1CheckBox", "Tx-1", 236, 218);
    label(g1, "StaticText361",
          "Calc. repop. using either the total # of treatment days (Tx) or the elapsed time "
          "between the 1st and last fraction (Tx-1)",
          314, 216, 300, 30, true)
        // The longest description: one pixel smaller so that it keeps to two lines.
        ->setFont(PixelFont(font(), 9));
    LQTxLabel_ = label(g1, "LQTxLabel", "", 165, 221, 59, 15);
    LQTxLabel_->setAlignment(Qt::AlignCenter);
    LQTxLabel_->setAutoFillBackground(true);

    GroupBox4_ = Place(new QGroupBox(QStringLiteral("TDF"), this), "GroupBox4", 20, 391, 600, 92);
    QWidget* g4 = GroupBox4_;
    label(g4, "StaticText31", "Power of d", 34, 419, 100, 20);
    label(g4, "StaticText32", "Raise d to this power (default = 1.538)", 314, 421, 280, 15, true);
    label(g4, "StaticText33", "Power of T/N", 34, 450, 100, 20);
    label(g4, "StaticText34", "Raise T/N to this power (default = -0.169)", 314, 453, 280, 15,
          true);
    TDFdPower_ = field(g4, "TDFdPower", 163, 418, "A parameter used for NSD calculations.");
    TDFTNPower_ = field(g4, "TDFTNPower", 163, 450, "A parameter used for NSD calculations.");

    label(this, "StaticText1", "Title:", 20, 9, 46, 20);
    courseName_ =
        Place(new QLineEdit(QStringLiteral("Course #"), this), "courseName", 76, 11, 300, 20);
    courseName_->setReadOnly(true);
    CopyToAllBtn_ = button("CopyToAllBtn", "Copy to All Courses", 241, 158);
    GroupBox5_ = Place(new QGroupBox(QStringLiteral("LQ-L"), this), "GroupBox5", 20, 318, 600, 61);
    QWidget* g5 = GroupBox5_;
    label(g5, "StaticText38", "DTk:", 36, 348, 100, 20);
    DTkField_ = field(g5, "DTkField", 166, 349, nullptr);
    label(g5, "StaticText37",
          "Slope modifier when gamma is constrained to be the tangent to the LQ curve at DT "
          "(usually = 1.0) ",
          314, 345, 267, 30, true);

    QWidget* chain[] = {PushButton1_,          PushButton2_,       DefaultBtn_,
                        LQUseKCheckBox_,       LQAlphaField_,      LQTpotField_,
                        LQThalfField_,         LQkField_,          LQTkField_,
                        LQTgapField_,          LQLateRepairField_, LQUseLateRepairCheckBox_,
                        LQUseTminus1CheckBox_, TDFdPower_,         TDFTNPower_,
                        courseName_,           CopyToAllBtn_,      DTkField_};
    for (std::size_t i = 0; i + 1 < std::size(chain); ++i) {
        setTabOrder(chain[i], chain[i + 1]);
    }

    // The fields act on the user's own edits; the two TDF powers may be negative. The fields
    // refuse only what is no number at all: NumberEdited judges the values.
    for (QLineEdit* f : {LQAlphaField_, LQTpotField_, LQThalfField_, LQkField_, LQTkField_,
                         LQTgapField_, LQLateRepairField_, DTkField_, TDFdPower_, TDFTNPower_}) {
        const NumericKeyKind kind = f == TDFdPower_ || f == TDFTNPower_
                                        ? NumericKeyKind::SignedDecimal
                                        : NumericKeyKind::Decimal;
        input_.EditField(f, FieldInput::NumericKeys(kind), [this, f] { NumberEdited(f); });
        input_.NumericField(f, kind, std::numeric_limits<double>::max());
        input_.Connect(f, &QLineEdit::editingFinished, "EditingFinished", [this, f] {
            double value = 0;
            if (!ParseDouble(f->text().toStdString(), value)) {
                UpdateAll();
            }
        });
    }
    for (QCheckBox* b : {LQUseKCheckBox_, LQUseLateRepairCheckBox_, LQUseTminus1CheckBox_}) {
        input_.Button(b, nullptr, {}, [this, b] { BoxClicked(b); });
    }
    input_.Button(PushButton1_, nullptr, {}, [this] { PushButton1_Action(); });
    input_.Button(PushButton2_, nullptr, {}, [this] { PushButton2_Action(); });
    input_.Button(DefaultBtn_, nullptr, {}, [this] { DefaultBtn_Action(); });
    input_.Button(CopyToAllBtn_, nullptr, {}, [this] { CopyToAllBtn_Action(); });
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
    ValidateCourse();
    UpdateAll();
}

void BiologyEditor::Init() {
    ValidateCourse();
}

void BiologyEditor::ValidateCourse() {
    pCourse = BoundCourse();
    const QColor text = ToQColor(FieldText());
    const QColor back = ToQColor(FieldBackground());
    for (QLineEdit* f : {courseName_, LQAlphaField_, LQTpotField_, LQThalfField_, LQkField_,
                         LQTkField_, LQTgapField_, LQLateRepairField_, TDFdPower_, TDFTNPower_}) {
        QPalette p = f->palette();
        p.setColor(QPalette::Text, text);
        p.setColor(QPalette::Base, back);
        f->setPalette(p);
    }
    courseName_->setText(pCourse ? QString::fromStdString(pCourse->name) : QString());
}

BiologyEditor::Snapshot BiologyEditor::SnapshotOf(const RegimenClass& course) {
    return {course.Tpot, course.Thalf, course.k,         course.Tk,        course.Alpha,
            course.Tgap, course.useK,  course.TDFdPower, course.TDFTNPower};
}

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

void BiologyEditor::PushButton1_Action() {
    gBiologyOK = true;
    gLastCloseChangedPlan = true;
    done(QDialog::Accepted);
}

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

void BiologyEditor::reject() {
    PushButton2_Action();
}

void BiologyEditor::done(int result) {
    QDialog::done(result);
    deleteLater();
}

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

void BiologyEditor::CopyToOtherCourses() {
    if (!pCourse) {
        return;
    }
    auto copy = [this](RegimenClass& to) {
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

#define VELQUIN_FORMATTER(Name, FieldPtr, Member, Pattern)                                         \
    void BiologyEditor::Name() {                                                                   \
        FieldPtr->setText(pCourse ? Fmt(pCourse->Member, Pattern) : QString());                    \
    }
VELQUIN_FORMATTER(UpdateAlpha, LQAlphaField_, Alpha, "##.000")
VELQUIN_FORMATTER(UpdateTpot, LQTpotField_, Tpot, "###.000")
VELQUIN_FORMATTER(UpdateThalf, LQThalfField_, Thalf, "##.000")
VELQUIN_FORMATTER(Updatek, LQkField_, k, "##.000")
VELQUIN_FORMATTER(UpdateTk, LQTkField_, Tk, "##.00")
VELQUIN_FORMATTER(UpdateTgap, LQTgapField_, Tgap, "###.00")
VELQUIN_FORMATTER(UpdateLateRepair, LQLateRepairField_, LateRepair, "#.000")
VELQUIN_FORMATTER(UpdateTDFdPower, TDFdPower_, TDFdPower, "-##.000")
VELQUIN_FORMATTER(UpdateTDFTNPower, TDFTNPower_, TDFTNPower, "-##.000")
#undef VELQUIN_FORMATTER

void BiologyEditor::UpdateDTk() {
    DTkField_->setText(Fmt(GetDTk(gAcute), "#.000"));
}

void BiologyEditor::UpdateTx() {
    if (!pCourse) {
        LQTxLabel_->clear();
        return;
    }
    // The day count that the repopulation correction uses; never below 0.
    const int32_t days =
        std::max<int32_t>(0, pCourse->useTminus1 ? pCourse->numDays - 1 : pCourse->numDays);
    LQTxLabel_->setText(Fmt(days, "###"));
}

void BiologyEditor::UpdateUseK() {
    LQUseKCheckBox_->setChecked(pCourse && pCourse->useK);
}

void BiologyEditor::UpdateUseLateRepair() {
    LQUseLateRepairCheckBox_->setChecked(pCourse && pCourse->useLateRepair);
}

void BiologyEditor::UpdateUseTminus1() {
    LQUseTminus1CheckBox_->setChecked(pCourse && pCourse->useTminus1);
}

void BiologyEditor::NumberEdited(QLineEdit* field) {
    if (!pCourse) {
        return;
    }
    RegimenClass& c = *pCourse;
    const NumberField fields[] = {
        {LQAlphaField_, [&] { return c.Alpha; }, [&](double v) { c.Alpha = v; }, false},
        {LQTpotField_, [&] { return c.Tpot; }, [&](double v) { c.Tpot = v; }, false},
        {LQThalfField_, [&] { return c.Thalf; }, [&](double v) { c.Thalf = v; }, false},
        {LQkField_, [&] { return c.k; }, [&](double v) { c.k = v; }, false},
        {LQTkField_, [&] { return c.Tk; }, [&](double v) { c.Tk = v; }, false},
        {LQTgapField_, [&] { return c.Tgap; }, [&](double v) { c.Tgap = v; }, false},
        {LQLateRepairField_, [&] { return c.LateRepair; }, [&](double v) { c.LateRepair = v; },
         false},
        {DTkField_, [] { return GetDTk(gAcute); }, [](double v) { SetDTk(v, gAcute); }, false},
        {TDFdPower_, [&] { return c.TDFdPower; }, [&](double v) { c.TDFdPower = v; }, true},
        {TDFTNPower_, [&] { return c.TDFTNPower; }, [&](double v) { c.TDFTNPower = v; }, true},
    };
    for (const NumberField& f : fields) {
        if (f.field != field) {
            continue;
        }
        double value = 0;
        const std::string text = field->text().toStdString();
        // A text on its way to a number ("", "-", ".", "-.") is neither stored nor refused: the
        // field shows the stored value again when editing ends.
        if (text.empty() || text == "-" || text == "." || text == "-.") {
            return;
        }
        const bool ok = f.isSigned ? ParseDouble(text, value) : ParseNonNegativeDouble(text, value);
        if (!ok) {
            // The stored value stays exactly as it was; the field shows it again.
            Beep();
            UpdateAll();
            return;
        }
        // A DTk of 0 or less would make the late BED meaningless; the typed text stays, so
        // that "0.5" can still be typed key by key.
        if (f.field == DTkField_ && !(value > 0)) {
            Beep();
            return;
        }
        f.set(value);
        return;
    }
}

void BiologyEditor::BoxClicked(QCheckBox* box) {
    if (!pCourse) {
        return;
    }
    if (box == LQUseKCheckBox_) {
        pCourse->useK = !pCourse->useK;
        UpdateUseK();
    } else if (box == LQUseLateRepairCheckBox_) {
        pCourse->useLateRepair = !pCourse->useLateRepair;
        UpdateUseLateRepair();
    } else if (box == LQUseTminus1CheckBox_) {
        pCourse->useTminus1 = !pCourse->useTminus1;
        UpdateUseTminus1();
        UpdateTx();
    }
}

// --- The two classes ---------------------------------------------------------------------------

BiologyWndw::BiologyWndw(QWidget* parent) : BiologyEditor(parent) {
    setObjectName(QStringLiteral("BiologyWndw"));
}

BiologyWndw* BiologyWndw::Instance() {
    if (!PlanEditor()) {
        PlanEditor() = new BiologyWndw();
        PlanEditor()->Open();
    }
    return PlanEditor();
}

BiologyWndw* BiologyWndw::Existing() {
    return PlanEditor();
}

RegimenClass* BiologyWndw::BoundCourse() const {
    return gBiologyCourse;
}

Color BiologyWndw::FieldBackground() const {
    return gCourseColors[static_cast<std::size_t>(std::clamp(gCourseIndex, 0, 7))];
}

Color BiologyWndw::FieldText() const {
    return gNearBlack;
}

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
    return &gESCCourse;
}

Color AltBiologyWndw::FieldBackground() const {
    return gWhite;
}

Color AltBiologyWndw::FieldText() const {
    return gBlack;
}

void AltBiologyWndw::CopyToAllCourses() {
    CopyToOtherCourses();
    if (BiologyWndw* other = BiologyWndw::Existing()) {
        other->UpdateAll();
        other->update();
    }
    ShowMessage("These settings have been copied to the ESC course and all other IMR courses.");
}
