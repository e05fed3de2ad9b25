/*
 * Runs a modal dialog that edits the global patient record directly. The constructor builds the
 * controls, wires them through FieldInput, then has Open save the four record values and fill the
 * controls from them. User input reaches the record only while the matching dirty flag is set,
 * which keeps the program's own writes to the controls out of it. Cancel restores the saved
 * values, and closing by either button ends in done, which calls the installed handler.
 */
#include "storage/ui/PatientWndw.h"

#include "app/FieldInput.h"
#include "state/Globals.h"
#include "storage/ui/PlainTextFields.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace {

// Not an owner: the constructor sets it and the destructor clears it.
PatientWndw* gOpenDialog = nullptr;

// A static inside the function is built on first use, so a handler can be installed before any
// dialog exists, and it serves every later one.
std::function<void()>& ClosedHandler() {
    static std::function<void()> handler;
    return handler;
}

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Returns the widget with its own type, so creating, naming, placing and storing it fit in one
// expression. Coordinates are relative to the widget's parent.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Push buttons in a QDialog start out auto-default, so without the two calls below Enter in a line
// edit could click one of them.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption,
                    const QString& tooltip, int left) {
    QPushButton* button = Place(new QPushButton(caption, parent), name, left, 258, 80, 20);
    button->setToolTip(tooltip);
    // Enter presses no button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

// exec blocks until the dialog closes. Its result is ignored because gPatient already holds the
// outcome, and leaving the scope destroys the dialog and clears Instance.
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

// The window flags ask for a title bar without a close button.
PatientWndw::PatientWndw(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      input_(new FieldInput(this, "The patient information window")) {
    setObjectName(QStringLiteral("PatientWndw"));
    setWindowTitle(QStringLiteral("Velquin Patient Info"));
    setModal(true);
    setFixedSize(525, 300);
    // The layout's sizes are for a 12-pixel system font: larger type would be clipped.
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);

    // Group children are placed in window coordinates less the group's corner (20, 87).
    GroupBox1 = Place(new QGroupBox(QStringLiteral("Email Settings for this Patient"), this),
                      "GroupBox1", 20, 87, 485, 152);
    // Window position (40, 141) less the corner becomes (20, 54) inside the group.
    StaticText5 =
        Place(new QLabel(QStringLiteral("When emailing the doctor, send cc notifications to:"),
                         GroupBox1),
              "StaticText5", 40 - 20, 141 - 87, 334, 20);
    EmailCC = Place(new PlainTextArea(GroupBox1), "EmailCC", 40 - 20, 165 - 87, 445, 52);
    EmailCC->setToolTip(QStringLiteral(
        "Other persons to cc when email regarding this patient is sent to their doctor."));
    EmailCC->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would be typed into the text and focus would not move on to the check box.
    EmailCC->setTabChangesFocus(true);
    emailOK = Place(new QCheckBox(QStringLiteral("Allow email regarding this patient to be sent to "
                                                 "doctors and planners"),
                                  GroupBox1),
                    "emailOK", 40 - 20, 113 - 87, 445, 20);
    emailOK->setToolTip(QStringLiteral(
        "When checked, doctors and planners will receive email regarding this patient's "
        "treatment progress and upcoming course changes. Patient email is enabled by default."));

    OKBtn = Button(this, "OKBtn", QStringLiteral("OK"), QStringLiteral("Keeps changes and exits."),
                   425);
    CancelBtn = Button(this, "CancelBtn", QStringLiteral("Cancel"),
                       QStringLiteral("Undoes changes and exits."), 333);
    DefaultBtn = Button(this, "DefaultBtn", QStringLiteral("Default"),
                        QStringLiteral("Clears all the fields."), 20);
    StaticText1 =
        Place(new QLabel(QStringLiteral("Disease stage:"), this), "StaticText1", 20, 14, 100, 20);
    StaticText3 =
        Place(new QLabel(QStringLiteral("Tx protocol:"), this), "StaticText3", 20, 46, 100, 20);
    Stage = Place(new QLineEdit(this), "Stage", 130, 13, 375, 22);
    Stage->setToolTip(QStringLiteral("Disease stage."));
    Protocol = Place(new QLineEdit(this), "Protocol", 130, 45, 375, 22);
    Protocol->setToolTip(QStringLiteral("Treatment protocol."));
    AcceptPlainTextOnly(Stage);
    AcceptPlainTextOnly(Protocol);
    for (QLabel* label : {StaticText5, StaticText1, StaticText3}) {
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    // Each call puts the second widget right after the first, so the pairs must run in chain
    // order.
    setTabOrder(EmailCC, emailOK);
    setTabOrder(emailOK, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, DefaultBtn);
    setTabOrder(DefaultBtn, Stage);
    setTabOrder(Stage, Protocol);

    // A press or a key in a field is the user's; the button's click is its whole input.
    const auto press = &FieldInput::Marks;
    const auto key = [](bool& flag) { return FieldInput::MarksKey(flag); };
    // Each control is registered with the address of its dirty flag and the handler that consumes
    // it, so the flags must live as long as the wiring; both belong to this dialog.
    input_->TextField(Stage, &stageDirty, press(stageDirty), key(stageDirty),
                      [this] { Stage_TextChange(); });
    input_->TextField(Protocol, &protocolDirty, press(protocolDirty), key(protocolDirty),
                      [this] { Protocol_TextChange(); });
    input_->TextArea(EmailCC, &emailccDirty, {}, {}, [this] { EmailCC_TextChange(); });
    // The space bar toggles the box as a click does.
    input_->Button(emailOK, &emailOKDirty, press(emailOKDirty), [this] { emailOK_Action(); });
    // These three handlers test no flag, so none is passed.
    input_->Button(OKBtn, nullptr, {}, [this] { OKBtn_Action(); });
    input_->Button(CancelBtn, nullptr, {}, [this] { CancelBtn_Action(); });
    input_->Button(DefaultBtn, nullptr, {}, [this] { DefaultBtn_Action(); });

    // Set once the controls exist, so Instance never returns a dialog whose control pointers are
    // still null.
    gOpenDialog = this;
    Open();
}

PatientWndw::~PatientWndw() {
    if (gOpenDialog == this) {
        gOpenDialog = nullptr;
    }
}

// The record is saved before the user can type, so Cancel has the untouched values.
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
    repaint();
}

// All three flags are cleared before the first write, because setting text can trigger the change
// handlers, which do nothing when their flag is clear.
void PatientWndw::UpdateFields() {
    // A program write is never taken as an edit.
    stageDirty = false;
    protocolDirty = false;
    emailccDirty = false;
    Stage->setText(FromStd(gPatient.stage));
    Protocol->setText(FromStd(gPatient.protocol));
    EmailCC->setPlainText(FromStd(gPatient.emailcc));
}

// The box follows the record, not the other way round.
void PatientWndw::UpdateBtns() {
    emailOKDirty = false;
    emailOK->setChecked(gPatient.emailOK);
}

// There is a single saved copy: calling this again after an edit would make the edited values the
// ones Cancel restores.
void PatientWndw::PushPatient() {
    saveStage = gPatient.stage;
    saveProtocol = gPatient.protocol;
    saveEmailCC = gPatient.emailcc;
    saveemailOK = gPatient.emailOK;
}

// Restores only the record; the controls show the old values once UpdateFields and UpdateBtns have
// run.
void PatientWndw::PopPatient() {
    gPatient.stage = saveStage;
    gPatient.protocol = saveProtocol;
    gPatient.emailcc = saveEmailCC;
    gPatient.emailOK = saveemailOK;
}

// The flag is used up by one change, so the next edit needs a new mark before it is stored.
void PatientWndw::Stage_TextChange() {
    if (stageDirty) {
        stageDirty = false;
        gPatient.stage = Stage->text().toStdString();
    }
}

void PatientWndw::Protocol_TextChange() {
    if (protocolDirty) {
        protocolDirty = false;
        gPatient.protocol = Protocol->text().toStdString();
    }
}

// Line breaks typed in the area are stored as newline characters.
void PatientWndw::EmailCC_TextChange() {
    if (emailccDirty) {
        emailccDirty = false;
        gPatient.emailcc = EmailCC->toPlainText().toStdString();
    }
}

// Flips the record, then sets the box from it. With the record at true, one marked click stores
// false and leaves the box unchecked.
void PatientWndw::emailOK_Action() {
    if (emailOKDirty) {
        emailOKDirty = false;
        gPatient.emailOK = !gPatient.emailOK;
        UpdateBtns();
    }
}

// Nothing is left to store, since the handlers have already written each edit.
void PatientWndw::OKBtn_Action() {
    accept();
}

void PatientWndw::CancelBtn_Action() {
    PopPatient();
    UpdateFields();
    UpdateBtns();
    UpdateWindow();
    // The base class must be named: this class's own reject calls CancelBtn_Action, so an
    // unqualified call would recurse without end.
    QDialog::reject();
}

// Changes the record but not the saved copy, so Cancel can still undo it. E-mail permission goes
// to true, not to off.
void PatientWndw::DefaultBtn_Action() {
    gPatient.stage.clear();
    gPatient.protocol.clear();
    gPatient.emailcc.clear();
    gPatient.emailOK = true;
    UpdateFields();
    UpdateBtns();
    UpdateWindow();
}

// Escape arrives here, and passing it to Cancel restores the record before closing.
void PatientWndw::reject() {
    CancelBtn_Action();
}

// The base call hides the dialog first. Cancel has restored the record by then, so the handler
// sees the final values.
void PatientWndw::done(int result) {
    QDialog::done(result);
    if (ClosedHandler()) {
        ClosedHandler()();
    }
}
