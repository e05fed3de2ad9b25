#pragma once

#include "kit/NamedControls.h"

#include <QDialog>

#include <functional>
#include <span>
#include <string>

class FieldInput;

// "Velquin Patient Info": the modal dialog in which the user edits the patient's disease stage,
// treatment protocol and e-mail settings. It edits gPatient in place as the user types; OK keeps
// the edits, Cancel (or Escape, or the window manager's close) puts back the four values the record held when
// it opened. Its controls are made from its layout table (LayoutRows()) and reached by their
// names: "Stage", "Protocol", "EmailCC", "emailOK", "OKBtn", "CancelBtn", "DefaultBtn".
class PatientWndw : public QDialog, public NamedControls {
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

    // One row per control in creation order; a control in the group box "GroupBox1" is placed
    // relative to the box's corner (20, 87).
    static std::span<const controls::Row> LayoutRows();

    explicit PatientWndw(QWidget* parent = nullptr);
    ~PatientWndw() override;

    // Shows the record's texts in the fields; a program write is never taken as an edit.
    void UpdateFields();

    // Escape, and any other way of closing but OK, presses Cancel.
    void reject() override;
    // Every close ends here: the closed handler runs once the dialog is gone from the screen.
    void done(int result) override;

private:
    void Open();
    void Init();
    void UpdateWindow();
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
    bool emailccDirty = false;
    bool emailOKDirty = false;
    std::string saveProtocol;
    std::string saveStage;
    std::string saveEmailCC;
    bool saveemailOK = true;

    // Wires the fields and buttons; owned by the dialog.
    FieldInput* input_ = nullptr;
};
