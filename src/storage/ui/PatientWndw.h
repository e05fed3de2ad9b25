#pragma once

#include <QDialog>

#include <functional>
#include <string>

class FieldInput;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Velquin Patient Info": the modal dialog in which the user edits the patient's disease stage,
// treatment protocol and e-mail settings. It edits gPatient in place as the user types; OK keeps
// the edits, Cancel (or Escape) puts back the four values the record held when it opened.
class PatientWndw : public QDialog {
    Q_OBJECT

public:
    // Creates the dialog, shows it modally within parent and returns when it has closed; every
    // showing starts afresh from the record.
    static void ShowModal(QWidget* parent);
    // The open dialog, or nullptr when none is shown.
    static PatientWndw* Instance();

    // Run when the dialog closes; the application installs the refresh of the document preview
    // with the patient database window as the source of the change.
    static void SetClosedHandler(std::function<void()> handler);

    explicit PatientWndw(QWidget* parent = nullptr);
    ~PatientWndw() override;

    void Init();
    void UpdateWindow();
    void UpdateFields();
    void UpdateBtns();
    void PushPatient();
    void PopPatient();

    void Stage_TextChange();
    void Protocol_TextChange();
    void EmailCC_TextChange();
    void emailOK_Action();
    void OKBtn_Action();
    void CancelBtn_Action();
    void DefaultBtn_Action();

    bool stageDirty = false;
    bool protocolDirty = false;
    std::string saveProtocol;
    std::string saveStage;
    bool emailccDirty = false;
    std::string saveEmailCC;
    bool emailOKDirty = false;
    bool saveemailOK = true;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* StaticText5 = nullptr;
    QPlainTextEdit* EmailCC = nullptr;
    QCheckBox* emailOK = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QPushButton* DefaultBtn = nullptr;
    QLabel* StaticText1 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* Stage = nullptr;
    QLineEdit* Protocol = nullptr;

    // Escape, and any other way of closing but OK, presses Cancel.
    void reject() override;
    // Every close ends here: the closed handler runs once the dialog is gone from the screen.
    void done(int result) override;

private:
    void Open();

    // Wires the fields and buttons; owned by the dialog.
    FieldInput* input_ = nullptr;
};
