// The patient and staff header: the patient group on the left, the plan's staff on the right.
#include "plan/VelquinWndw.h"

#include "plan/PopupArrow.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void VelquinWndw::_CreateControls0() {
    BuildPatientAndStaffHeader();
    BuildBiologyPanelStart();
}

void VelquinWndw::BuildPatientAndStaffHeader() {
    const auto right = Qt::AlignRight;
    QGroupBox* patient = AddGroupBox("GroupBox10", nullptr, 20, 8, 670, 100, QString());
    AddLabel("StaticText26", patient, 32, 19, 110, 20, QStringLiteral("Patient name:"));
    PopupArrow* patientArrow = AddPopupArrow(
        "PatientPopupArrow", patient, 355, 25,
        QStringLiteral("Select a name from the list of recent patients or enter manually in the "
                       "edit field."));
    WirePopupArrow(patientArrow, &patientDisclosureDirty,
                   &VelquinWndw::PatientPopupArrow_ConstructContextualMenu,
                   &VelquinWndw::PatientPopupArrow_ContextualMenuAction,
                   &VelquinWndw::PatientPopupArrow_MouseDown);
    AddLabel("StaticText42", patient, 382, 19, 89, 20, QStringLiteral("Patient ID:"), right);
    WirePushAction(AddPushButton("PatientInfoBtn", patient, 603, 79, 75, 20,
                                 QStringLiteral("More..."), QString()),
                   &VelquinWndw::PatientInfoBtn_Action);
    PopupArrow* siteArrow = AddPopupArrow(
        "PatientSitePopup", patient, 355, 54,
        QStringLiteral("Select a treatment site from this list or enter manually in the field on "
                       "the left."));
    WirePopupArrow(siteArrow, &sitePopupDirty,
                   &VelquinWndw::PatientSitePopup_ConstructContextualMenu,
                   &VelquinWndw::PatientSitePopup_ContextualMenuAction,
                   &VelquinWndw::PatientSitePopup_MouseDown);
    AddLabel("StaticText1", patient, 32, 49, 110, 20, QStringLiteral("Treatment site:"));
    WireButton(
        AddRadio("PatientMaleBtn", patient, 148, 79, 75, 20, QStringLiteral("Male"), QString()),
        &maleDirty, &VelquinWndw::PatientMaleBtn_MouseDown, &VelquinWndw::PatientMaleBtn_Action);
    AddLabel("StaticText2", patient, 32, 79, 75, 20, QStringLiteral("Gender:"));
    WireButton(
        AddRadio("PatientFemaleBtn", patient, 231, 79, 75, 20, QStringLiteral("Female"), QString()),
        &femaleDirty, &VelquinWndw::PatientFemaleBtn_MouseDown,
        &VelquinWndw::PatientFemaleBtn_Action);
    AddLabel("StaticText43", patient, 382, 79, 89, 20, QStringLiteral("Version:"), right);
    AddLabel("StaticText63", patient, 382, 49, 89, 20, QStringLiteral("Misc:"), right);
    WireTextField(AddField("PatientName", patient, 148, 19, 200, 20,
                           QStringLiteral("Enter the patient name here.")),
                  &nameDirty, &VelquinWndw::PatientName_MouseDown,
                  &VelquinWndw::PatientName_KeyDown, &VelquinWndw::PatientName_TextChange);
    WireTextField(AddField("PatientID", patient, 478, 19, 200, 20,
                           QStringLiteral("Enter the patient identifier here.")),
                  &idDirty, &VelquinWndw::PatientID_MouseDown, &VelquinWndw::PatientID_KeyDown,
                  &VelquinWndw::PatientID_TextChange);
    WireTextField(
        AddField("PatientSite", patient, 148, 49, 200, 20, QStringLiteral("The treatment site.")),
        &patientSiteDirty, &VelquinWndw::PatientSite_MouseDown, &VelquinWndw::PatientSite_KeyDown,
        &VelquinWndw::PatientSite_TextChange);
    WireTextField(AddField("PatientMisc", patient, 478, 49, 200, 20,
                           QStringLiteral("Enter any additional patient related information "
                                          "here.")),
                  &miscDirty, &VelquinWndw::PatientMisc_MouseDown,
                  &VelquinWndw::PatientMisc_KeyDown, &VelquinWndw::PatientMisc_TextChange);
    WireTextField(
        AddField("PatientRevision", patient, 478, 79, 100, 20,
                 QStringLiteral(
                     "Enter an optional version identifier (e.g. 1,2,2a,3b, etc...) for the plan "
                     "here. The version identifier is incorporated into the patient filename so "
                     "changing the version will result in a new file and new entry in the "
                     "patient database. Note that previous versions of the patient must be "
                     "manually deleted from the Patients folder and SQL database.")),
        &revisionDirty, &VelquinWndw::PatientRevision_MouseDown,
        &VelquinWndw::PatientRevision_KeyDown, &VelquinWndw::PatientRevision_TextChange);

    QGroupBox* staff = AddGroupBox("GroupBox1", nullptr, 710, 8, 270, 100, QString());
    AddLabel("StaticText41", staff, 727, 79, 65, 20, QStringLiteral("Plan by:"));
    AddLabel("StaticText27", staff, 727, 19, 65, 20, QStringLiteral("Doctor:"));
    WirePopupArrow(AddPopupArrow("DoctorPopupArrow", staff, 953, 24,
                                 QStringLiteral("Select a doctor name or enter manually in the "
                                                "edit field.")),
                   &doctorDisclosureDirty, &VelquinWndw::DoctorPopupArrow_ConstructContextualMenu,
                   &VelquinWndw::DoctorPopupArrow_ContextualMenuAction,
                   &VelquinWndw::DoctorPopupArrow_MouseDown);
    WirePopupArrow(AddPopupArrow("UserPopupArrow", staff, 953, 84,
                                 QStringLiteral("Select a planner name or enter manually in the "
                                                "edit field.")),
                   &plannerDisclosureDirty, &VelquinWndw::UserPopupArrow_ConstructContextualMenu,
                   &VelquinWndw::UserPopupArrow_ContextualMenuAction,
                   &VelquinWndw::UserPopupArrow_MouseDown);
    AddLabel("StaticText28", staff, 727, 49, 65, 20, QStringLiteral("Resident:"));
    WirePopupArrow(AddPopupArrow("ResidentPopupArrow", staff, 953, 54,
                                 QStringLiteral("Select a resident name or enter manually in the "
                                                "edit field.")),
                   &residentDisclosureDirty,
                   &VelquinWndw::ResidentPopupArrow_ConstructContextualMenu,
                   &VelquinWndw::ResidentPopupArrow_ContextualMenuAction,
                   &VelquinWndw::ResidentPopupArrow_MouseDown);
    WireTextField(AddField("DoctorName", staff, 797, 19, 150, 20,
                           QStringLiteral("Enter the doctor name here.")),
                  &doctorDirty, &VelquinWndw::DoctorName_MouseDown,
                  &VelquinWndw::DoctorName_KeyDown, &VelquinWndw::DoctorName_TextChange);
    WireTextField(AddField("ResidentName", staff, 797, 49, 150, 20,
                           QStringLiteral("Enter the resident or another doctor name here.")),
                  &residentDirty, &VelquinWndw::ResidentName_MouseDown,
                  &VelquinWndw::ResidentName_KeyDown, &VelquinWndw::ResidentName_TextChange);
    WireTextField(AddField("PlannerName", staff, 797, 79, 150, 20,
                           QStringLiteral("Enter the planner's name here.")),
                  &plannerNameDirty, &VelquinWndw::PlannerName_MouseDown,
                  &VelquinWndw::PlannerName_KeyDown, &VelquinWndw::PlannerName_TextChange);
}

// --- Handlers: the header's fields and lists are filled by the plan document commands. ---------

bool VelquinWndw::PatientPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu&, int, int) {
    return false;
}

bool VelquinWndw::PatientPopupArrow_ContextualMenuAction(PopupArrow*, QAction*) {
    if (!patientDisclosureDirty) {
        return false;
    }
    patientDisclosureDirty = false;
    return false;
}

bool VelquinWndw::PatientPopupArrow_MouseDown(PopupArrow*, int, int) {
    patientDisclosureDirty = true;
    return false;
}

void VelquinWndw::PatientInfoBtn_Action(QPushButton*) {}

bool VelquinWndw::PatientSitePopup_ConstructContextualMenu(PopupArrow*, QMenu&, int, int) {
    return false;
}

bool VelquinWndw::PatientSitePopup_ContextualMenuAction(PopupArrow*, QAction*) {
    if (!sitePopupDirty) {
        return false;
    }
    sitePopupDirty = false;
    return false;
}

bool VelquinWndw::PatientSitePopup_MouseDown(PopupArrow*, int, int) {
    sitePopupDirty = true;
    return false;
}

bool VelquinWndw::PatientMaleBtn_MouseDown(QRadioButton*, int, int) {
    maleDirty = true;
    return false;
}

void VelquinWndw::PatientMaleBtn_Action(QRadioButton*) {
    if (!maleDirty) {
        return;
    }
    maleDirty = false;
}

bool VelquinWndw::PatientFemaleBtn_MouseDown(QRadioButton*, int, int) {
    femaleDirty = true;
    return false;
}

void VelquinWndw::PatientFemaleBtn_Action(QRadioButton*) {
    if (!femaleDirty) {
        return;
    }
    femaleDirty = false;
}

bool VelquinWndw::PatientName_MouseDown(QLineEdit*, int, int) {
    nameDirty = true;
    return false;
}

bool VelquinWndw::PatientName_KeyDown(QLineEdit*, const QKeyEvent&) {
    nameDirty = true;
    return false;
}

void VelquinWndw::PatientName_TextChange(QLineEdit*) {
    if (!nameDirty) {
        return;
    }
    nameDirty = false;
}

bool VelquinWndw::PatientID_MouseDown(QLineEdit*, int, int) {
    idDirty = true;
    return false;
}

bool VelquinWndw::PatientID_KeyDown(QLineEdit*, const QKeyEvent&) {
    idDirty = true;
    return false;
}

void VelquinWndw::PatientID_TextChange(QLineEdit*) {
    if (!idDirty) {
        return;
    }
    idDirty = false;
}

bool VelquinWndw::PatientSite_KeyDown(QLineEdit*, const QKeyEvent&) {
    patientSiteDirty = true;
    return false;
}

bool VelquinWndw::PatientSite_MouseDown(QLineEdit*, int, int) {
    patientSiteDirty = true;
    return false;
}

void VelquinWndw::PatientSite_TextChange(QLineEdit*) {
    if (!patientSiteDirty) {
        return;
    }
    patientSiteDirty = false;
}

bool VelquinWndw::PatientMisc_MouseDown(QLineEdit*, int, int) {
    miscDirty = true;
    return false;
}

bool VelquinWndw::PatientMisc_KeyDown(QLineEdit*, const QKeyEvent&) {
    miscDirty = true;
    return false;
}

void VelquinWndw::PatientMisc_TextChange(QLineEdit*) {
    if (!miscDirty) {
        return;
    }
    miscDirty = false;
}

bool VelquinWndw::PatientRevision_MouseDown(QLineEdit*, int, int) {
    revisionDirty = true;
    return false;
}

bool VelquinWndw::PatientRevision_KeyDown(QLineEdit*, const QKeyEvent&) {
    revisionDirty = true;
    return false;
}

void VelquinWndw::PatientRevision_TextChange(QLineEdit*) {
    if (!revisionDirty) {
        return;
    }
    revisionDirty = false;
}

bool VelquinWndw::DoctorPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu&, int, int) {
    return false;
}

bool VelquinWndw::DoctorPopupArrow_ContextualMenuAction(PopupArrow*, QAction*) {
    if (!doctorDisclosureDirty) {
        return false;
    }
    doctorDisclosureDirty = false;
    return false;
}

bool VelquinWndw::DoctorPopupArrow_MouseDown(PopupArrow*, int, int) {
    doctorDisclosureDirty = true;
    return false;
}

bool VelquinWndw::UserPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu&, int, int) {
    return false;
}

bool VelquinWndw::UserPopupArrow_ContextualMenuAction(PopupArrow*, QAction*) {
    if (!plannerDisclosureDirty) {
        return false;
    }
    plannerDisclosureDirty = false;
    return false;
}

bool VelquinWndw::UserPopupArrow_MouseDown(PopupArrow*, int, int) {
    plannerDisclosureDirty = true;
    return false;
}

bool VelquinWndw::ResidentPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu&, int, int) {
    return false;
}

bool VelquinWndw::ResidentPopupArrow_ContextualMenuAction(PopupArrow*, QAction*) {
    if (!residentDisclosureDirty) {
        return false;
    }
    residentDisclosureDirty = false;
    return false;
}

bool VelquinWndw::ResidentPopupArrow_MouseDown(PopupArrow*, int, int) {
    residentDisclosureDirty = true;
    return false;
}

bool VelquinWndw::DoctorName_MouseDown(QLineEdit*, int, int) {
    doctorDirty = true;
    return false;
}

bool VelquinWndw::DoctorName_KeyDown(QLineEdit*, const QKeyEvent&) {
    doctorDirty = true;
    return false;
}

void VelquinWndw::DoctorName_TextChange(QLineEdit*) {
    if (!doctorDirty) {
        return;
    }
    doctorDirty = false;
}

bool VelquinWndw::ResidentName_MouseDown(QLineEdit*, int, int) {
    residentDirty = true;
    return false;
}

bool VelquinWndw::ResidentName_KeyDown(QLineEdit*, const QKeyEvent&) {
    residentDirty = true;
    return false;
}

void VelquinWndw::ResidentName_TextChange(QLineEdit*) {
    if (!residentDirty) {
        return;
    }
    residentDirty = false;
}

bool VelquinWndw::PlannerName_MouseDown(QLineEdit*, int, int) {
    plannerNameDirty = true;
    return false;
}

bool VelquinWndw::PlannerName_KeyDown(QLineEdit*, const QKeyEvent&) {
    plannerNameDirty = true;
    return false;
}

void VelquinWndw::PlannerName_TextChange(QLineEdit*) {
    if (!plannerNameDirty) {
        return;
    }
    plannerNameDirty = false;
}
