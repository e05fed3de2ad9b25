/*
 * Edits four values of the global gPatient in place while keeping copies to go back to. Opening
 * the dialog saves the record, then fills the controls from it. A user's press or key raises a
 * control's dirty flag, and the change handler writes to the record only when it finds the flag
 * raised, then lowers it. Program writes lower the flags first, so filling the controls never
 * changes the record. OK just closes, Cancel restores the copies first, and both end in done(),
 * which runs the closed handler.
 */
#include "patient/PatientWndw.h"

#include "kit/FieldInput.h"
#include "state/Globals.h"
#include "patient/PlainTextFields.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <array>
#include <utility>

namespace {

// Not an owner: the constructor sets it and the destructor clears it.
PatientWndw* gOpenDialog = nullptr;

// One handler serves every showing of the dialog; the static is made on first use, so it can be
// installed before any dialog exists.
std::function<void()>& ClosedHandler() {
    static std::function<void()> handler;
    return handler;
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

using controls::Kind;
using controls::Row;

constexpr int kInherit = controls::kPlatformFont;

// clang-format off
constexpr std::array kRows = {
    Row{"GroupBox1", Kind::GroupBox, "", 20, 87, 485, 152, "Email Settings for this Patient", "", kInherit},
    Row{"StaticText5", Kind::Label, "GroupBox1", 20, 54, 334, 20,
        "When emailing the doctor, send cc notifications to:", "", kInherit},
    Row{"EmailCC", Kind::Custom, "GroupBox1", 20, 78, 445, 52, "",
        "Other persons to cc when email regarding this patient is sent to their doctor.", kInherit},
    Row{"emailOK", Kind::CheckBox, "GroupBox1", 20, 26, 445, 20,
        "Allow email regarding this patient to be sent to doctors and planners",
        "When checked, doctors and planners will receive email regarding this patient's treatment "
        "progress and upcoming course changes. Patient email is enabled by default.", kInherit},
    // Push buttons made from the table never answer Enter.
    Row{"OKBtn", Kind::PushButton, "", 425, 258, 80, 20, "&OK", "Keeps changes and exits.", kInherit},
    Row{"CancelBtn", Kind::PushButton, "", 333, 258, 80, 20, "&Cancel", "Undoes changes and exits.", kInherit},
    Row{"DefaultBtn", Kind::PushButton, "", 20, 258, 80, 20, "&Default", "Clears all the fields.", kInherit},
    Row{"StaticText1", Kind::Label, "", 20, 14, 100, 20, "Disease stage:", "", kInherit},
    Row{"StaticText3", Kind::Label, "", 20, 46, 100, 20, "Tx protocol:", "", kInherit},
    Row{"Stage", Kind::TextField, "", 130, 13, 375, 22, "", "Disease stage.", kInherit},
    Row{"Protocol", Kind::TextField, "", 130, 45, 375, 22, "", "Treatment protocol.", kInherit},
};
// clang-format on

} // namespace

std::span<const controls::Row> PatientWndw::LayoutRows() {
    return kRows;
}

// The dialog lives on the stack, so Instance() is nullptr again once this returns. The outcome is
// found in gPatient, since the result of exec() is dropped.
void PatientWndw::ShowModal(QWidget* parent) {
    PatientWndw dialog(parent);
    dialog.exec();
}

PatientWndw* PatientWndw::Instance() {
    return gOpenDialog;
}

void PatientWndw::SetClosedHandler(std::function<void()> handler) {
    ClosedHandler() = std::move(handler);
}

PatientWndw::PatientWndw(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      NamedControls("The patient information window"),
      input_(new FieldInput(this, "The patient information window")) {
    setObjectName(QStringLiteral("PatientWndw"));
    setWindowTitle(QStringLiteral("Velquin Patient Info"));
    setModal(true);
    // Fits the layout table: fields and buttons end at x 505, which leaves the same margin of 20
    // as on the left.
    setFixedSize(525, 300);
    // The layout's sizes are for a 12-pixel system font: larger type would be clipped.
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);

    // Must come before the Get calls below, which look the controls up by name.
    BuildControls(this, kRows, [](const controls::Row&, QWidget* parent) {
        // The one custom row: the cc addresses, a plain text area.
        auto* area = new PlainTextArea(parent);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves on to the next control instead of typing a tab into the addresses.
        area->setTabChangesFocus(true);
        return area;
    });
    auto* stage = Get<QLineEdit>("Stage");
    auto* protocol = Get<QLineEdit>("Protocol");
    auto* emailCC = Get<QPlainTextEdit>("EmailCC");
    auto* emailOK = Get<QCheckBox>("emailOK");
    AcceptPlainTextOnly(stage);
    AcceptPlainTextOnly(protocol);

    // A press or a key in a field is the user's; the button's click is its whole input.
    const auto press = &FieldInput::Marks;
    const auto key = [](bool& flag) { return FieldInput::MarksKey(flag); };
    input_->TextField(stage, &stageDirty, press(stageDirty), key(stageDirty),
                      [this] { Stage_TextChange(); });
    input_->TextField(protocol, &protocolDirty, press(protocolDirty), key(protocolDirty),
                      [this] { Protocol_TextChange(); });
    // The area is given its flag but no press or key handlers, unlike the one-line fields.
    input_->TextArea(emailCC, &emailccDirty, {}, {}, [this] { EmailCC_TextChange(); });
    // The space bar toggles the box as a click does.
    input_->Button(emailOK, &emailOKDirty, press(emailOKDirty), [this] { emailOK_Action(); });
    // The three push buttons have no flag, so their actions run without a dirty check.
    input_->Button(Get<QPushButton>("OKBtn"), nullptr, {}, [this] { OKBtn_Action(); });
    input_->Button(Get<QPushButton>("CancelBtn"), nullptr, {}, [this] { CancelBtn_Action(); });
    input_->Button(Get<QPushButton>("DefaultBtn"), nullptr, {}, [this] { DefaultBtn_Action(); });

    // Comes last because Open() needs the finished controls and their wiring.
    gOpenDialog = this;
    Open();
}

PatientWndw::~PatientWndw() {
    // Clears the pointer only if it is still this dialog's, so a dialog made later would keep its
    // own.
    if (gOpenDialog == this) {
        gOpenDialog = nullptr;
    }
}

// The record is saved before the user can touch a control, so Cancel has the values from the time
// of opening.
void PatientWndw::Open() {
    Init();
    PushPatient();
    UpdateFields();
    UpdateBtns();
    UpdateWindow();
}

void PatientWndw::Init() {
    stageDirty = false;
    protocolDirty = false;
    emailccDirty = false;
    emailOKDirty = false;
}

void PatientWndw::UpdateWindow() {
    update();
}

void PatientWndw::UpdateFields() {
    // A program write is never taken as an edit.
    stageDirty = false;
    protocolDirty = false;
    emailccDirty = false;
    // A change handler set off by these writes finds its flag lowered and leaves gPatient alone.
    Get<QLineEdit>("Stage")->setText(FromStd(gPatient.stage));
    Get<QLineEdit>("Protocol")->setText(FromStd(gPatient.protocol));
    Get<QPlainTextEdit>("EmailCC")->setPlainText(FromStd(gPatient.emailcc));
}

void PatientWndw::UpdateBtns() {
    emailOKDirty = false;
    Get<QCheckBox>("emailOK")->setChecked(gPatient.emailOK);
}

void PatientWndw::PushPatient() {
    saveStage = gPatient.stage;
    saveProtocol = gPatient.protocol;
    saveEmailCC = gPatient.emailcc;
    saveemailOK = gPatient.emailOK;
}

void PatientWndw::PopPatient() {
    gPatient.stage = saveStage;
    gPatient.protocol = saveProtocol;
    gPatient.emailcc = saveEmailCC;
    gPatient.emailOK = saveemailOK;
}

// Lowering the flag uses up the mark: the next change counts as an edit only if the flag has been
// raised again.
void PatientWndw::Stage_TextChange() {
    if (stageDirty) {
        stageDirty = false;
        gPatient.stage = Get<QLineEdit>("Stage")->text().toStdString();
    }
}

void PatientWndw::Protocol_TextChange() {
    if (protocolDirty) {
        protocolDirty = false;
        gPatient.protocol = Get<QLineEdit>("Protocol")->text().toStdString();
    }
}

void PatientWndw::EmailCC_TextChange() {
    if (emailccDirty) {
        emailccDirty = false;
        gPatient.emailcc = Get<QPlainTextEdit>("EmailCC")->toPlainText().toStdString();
    }
}

void PatientWndw::emailOK_Action() {
    if (emailOKDirty) {
        emailOKDirty = false;
        // The record is the master: it is flipped first, then the box is set from it, so true
        // becomes false and the box ends unchecked.
        gPatient.emailOK = !gPatient.emailOK;
        UpdateBtns();
    }
}

void PatientWndw::OKBtn_Action() {
    accept();
}

void PatientWndw::CancelBtn_Action() {
    // The record goes back first, because the two updates below read the controls' contents from
    // it.
    PopPatient();
    UpdateFields();
    UpdateBtns();
    UpdateWindow();
    // Names the base class on purpose: this class's reject() calls CancelBtn_Action, so a plain
    // reject() would recurse without end.
    QDialog::reject();
}

// Changes the record at once but not the saved copies, so Cancel still brings back the values from
// before Default.
void PatientWndw::DefaultBtn_Action() {
    gPatient.stage.clear();
    gPatient.protocol.clear();
    gPatient.emailcc.clear();
    gPatient.emailOK = true;
    UpdateFields();
    UpdateBtns();
    UpdateWindow();
}

void PatientWndw::reject() {
    CancelBtn_Action();
}

void PatientWndw::done(int result) {
    // The base call hides the dialog first. The object itself still exists while the handler runs,
    // so Instance() does not yet return nullptr.
    QDialog::done(result);
    // Calling an empty std::function would throw, so no handler means nothing to run.
    if (ClosedHandler()) {
        ClosedHandler()();
    }
}
