// The patient and staff header: the patient group on the left, the plan's staff on the right.
#include "plan/VelquinWndw.h"

#include "app/CalendarView.h"
#include "app/RefreshOperations.h"
#include "app/RestoreImageKeeper.h"
#include "app/WindowRegistry.h"
#include "plan/PopupArrow.h"
#include "settings/PersonsListClass.h"
#include "state/Globals.h"
#include "storage/PlanFiles.h"
#include "storage/ui/PatientWndw.h"
#include "storage/ui/PlainTextFields.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <string>
#include <vector>

// Builds the patient and staff header and carries texts between its controls and the globals
// gPatient, gDoctorName, gResidentName and gPlannerName. A mouse press or key in a field raises
// that field's flag; the change handler then stores the text, lowers the flag and refreshes the
// views that show the value. The Update methods go the other way, and a change they cause with the
// flag down is not stored. A menu beside a field has a flag of its own and passes its choice
// through the field's change handler, so typed and chosen texts take the same path.
void VelquinWndw::_CreateControls0() {
    BuildPatientAndStaffHeader();
    BuildBiologyPanelStart();
}

// Each control is made with an Add method and handed to a Wire method with its flag and handlers.
// Positions are window coordinates, also inside the two groups, with text rows at 19, 49 and 79.
// The order of creation does not decide the Tab order, which CreateControls chains afterwards.
void VelquinWndw::BuildPatientAndStaffHeader() {
    const auto right = Qt::AlignRight;
    QGroupBox* patient = AddGroupBox("GroupBox10", nullptr, 20, 8, 670, 100, QString());
    AddLabel("StaticText26", patient, 32, 19, 110, 20, QStringLiteral("Patient name:"));
    PopupArrow* patientArrow = AddPopupArrow(
        "PatientPopupArrow", patient, 355, 25,
        QStringLiteral("Select a name from the list of recent patients or enter manually in the "
                       "edit field."));
    // The flag given here must be the one these handlers use: PatientPopupArrow_MouseDown raises
    // it, and PatientPopupArrow_ContextualMenuAction does nothing unless it finds it raised.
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
    // Male and Female each have a flag of their own, though they form one set of alternatives
    // through their shared parent.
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
    // The mouse and key handlers raise nameDirty and the change handler consumes it. A field wired
    // to another field's flag would drop what the user types.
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
    // This arrow serves the planner in spite of its name: its menu lists gPlanners and its choice
    // goes into the PlannerName field.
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
    // Names and patient texts go into file names and the patient database: plain text only.
    for (const char* name : {"PatientName", "PatientID", "PatientSite", "PatientMisc",
                             "PatientRevision", "DoctorName", "ResidentName", "PlannerName"}) {
        // Looks the fields up by object name, through the group boxes too, so it has to follow
        // their creation, and the names in the list must match those given to AddField.
        AcceptPlainTextOnly(findChild<QLineEdit*>(QLatin1String(name)));
    }
}

// --- Shared steps -------------------------------------------------------------------------------

namespace {

// The refreshes a stored header value asks for, by its row of the header's table.
// The calendar's patient line is rebuilt even while the window is hidden, so that it is right
// when the window is shown again; a calendar that does not exist yet is not created for it (it
// builds the line from gPatient when it opens).
void RebuildCalendarPatientLine() {
    // The cast gives null for a calendar that does not exist, and then nothing is done.
    if (auto* calendar =
            dynamic_cast<CalendarView*>(WindowRegistry::Existing(AppWindow::Calendar))) {
        calendar->UpdatePatientInfo();
    }
}

// Stores the field's whole text, untouched, when the edit came from the user (the field's flag
// is set); a write from the plan leaves the model alone.
bool StoreTypedText(bool& flag, const QLineEdit* field, std::string& value) {
    if (!flag) {
        return false;
    }
    // One press or key pays for one change. Typing "A" raises the flag, the change stores the text
    // and lowers it, and a later write from the plan finds it down and is not taken for typing.
    flag = false;
    // The text is kept as UTF-8, and the Update methods read it back as UTF-8, so accented names
    // survive the round trip.
    value = field->text().toStdString();
    return true;
}

// One entry of the site menu. With sites it becomes a submenu whose head cannot be chosen; with an
// empty list the head is itself a site.
struct SiteGroup {
    const char* head;
    std::vector<const char*> sites;
};

// The treatment sites offered beside the site field, by body system. "Breast" is a site itself.
const std::vector<SiteGroup>& TreatmentSites() {
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The menu reads these texts as Latin-1.
    static const std::vector<SiteGroup> groups = {
        {"Head+Neck",
         {"Lip", "Oral Cavity", "Pharynx", "Oropharynx", "Hypopharynx", "Larynx",
          "Paranasal Sinuses", "Salivary Glands", "Thyroid Gland"}},
        {"Digestive System",
         {"Esophagus", "Stomach", "Small Intestine", "Colon", "Rectum", "Anal Canal", "Liver",
          "Gallbladder", "Extrahepatic Bile Ducts", "Ampulla of Vater", "Pancreas"}},
        {"Thorax", {"Lung", "Pleural Mesothelioma"}},
        {"Musculoskeletal", {"Bone", "Soft Tissue Sarcoma"}},
        {"Skin", {"Carcinoma of the Skin", "Melanoma of the Skin"}},
        {"Breast", {}},
        {"Gynecologic",
         {"Vulva", "Vagina", "Cervix Uteri", "Corpus Uteri", "Ovary", "Fallopian Tube",
          "Gestational Trophoblastic Tumor"}},
        {"Genitourinary",
         {"Penis", "Prostate", "Testis", "Kidney", "Renal Pelvis", "Ureter", "Urinary Bladder",
          "Urethra"}},
        {"Ophthalmic",
         {"Uveal Melanoma", "Retinoblastoma", "Eyelid Carcinoma", "Conjunctival Carcinoma",
          "Lacrimal Gland Carcinoma", "Conjunctival Melanoma", "Sarcoma of the Orbit"}},
        {"CNS", {"Brain", "Spinal Cord"}},
        {"Lymphomas", {"Hodgkin's Disease", "Non-Hodgkin's Lymphoma"}},
    };
    return groups;
}

// Adds one item per person in the order of the list. The item's text is the bare name, because
// ChooseStaffName writes that text into the field. An empty list leaves the menu empty.
void FillStaffMenu(QMenu& menu, const PersonsListClass& staff) {
    for (const PersonClass& person : staff.persons) {
        menu.addAction(QString::fromStdString(person.name));
    }
}

// A plan file of the patients folder offered by the recent-patients menu.
struct RecentPlan {
    QString name;
    qint64 modified; // seconds since 1970
};

constexpr std::size_t kRecentPlansShown = 20;

// The plan files of the patients folder, newest first and at most kRecentPlansShown of them.
// Files modified in the same second keep the order of their names.
std::vector<RecentPlan> RecentPlans() {
    std::vector<RecentPlan> plans;
    const QString folderPath = GetPatientsFolder();
    // An empty path has to be caught here, since QDir takes it for the current directory and would
    // list whatever lies there.
    if (folderPath.isEmpty()) {
        return plans;
    }
    const QDir folder(folderPath);
    // A missing folder, or a file in its place, gives an empty list and not an error, so the menu
    // simply has no plans to offer.
    if (!QFileInfo(folderPath).isDir()) {
        return plans;
    }
    // Takes everything in, hidden and system entries included, and leaves the choice to the tests
    // below. It is unsorted because the order is made further down.
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // A folder is passed over even if its name ends in ".vqn".
        if (entry.isDir()) {
            continue;
        }
        const QString name = entry.fileName();
        // The ending may be in any case, so "plan.VQN" is offered. Names starting with a dot are
        // left out, and with them a file called just ".vqn".
        if (name.startsWith(QLatin1Char('.')) ||
            !name.endsWith(QLatin1String(".vqn"), Qt::CaseInsensitive)) {
            continue;
        }
        // The listing's own record of the entry: a link to nothing does not exist.
        if (!entry.exists()) {
            continue;
        }
        const QDateTime modified = entry.lastModified();
        // A file without a valid time has no place in an order by time.
        if (!modified.isValid()) {
            continue;
        }
        plans.push_back({name, modified.toSecsSinceEpoch()});
    }
    // Comparing names on equal times makes the order fixed, as std::sort does not keep equal
    // elements in their former order. Files "b" and "a" from second 100 and "c" from second 200
    // come out as c, a, b.
    std::sort(plans.begin(), plans.end(), [](const RecentPlan& a, const RecentPlan& b) {
        if (a.modified != b.modified) {
            return a.modified > b.modified;
        }
        return a.name < b.name;
    });
    // Cut only after sorting, so the newest remain: of 35 files the 15 oldest are dropped. A
    // shorter list is left as it is, since resize would otherwise pad it with empty entries.
    if (plans.size() > kRecentPlansShown) {
        plans.resize(kRecentPlansShown);
    }
    return plans;
}

} // namespace

// The common end of the header fields' change handlers. A change with the flag down stops at the
// first test, with neither a store nor a refresh. Otherwise the value is stored before the
// refreshes, so that those reading the globals see the new text. The last two arguments say which
// views depend on the value; the preview is refreshed in each case.
void VelquinWndw::StoreHeaderText(bool& flag, QLineEdit* field, std::string& value,
                                  HeaderCalendarLine calendar, bool graphs) {
    if (!StoreTypedText(flag, field, value)) {
        return;
    }
    // WhenShown skips a hidden calendar, Always rebuilds the line of an existing calendar even
    // while it is hidden, and None is for values that ask for no rebuild.
    switch (calendar) {
    case HeaderCalendarLine::WhenShown:
        UpdateCalendarPatientInfo();
        break;
    case HeaderCalendarLine::Always:
        RebuildCalendarPatientLine();
        break;
    case HeaderCalendarLine::None:
        break;
    }
    UpdatePreviewFrom(this);
    if (graphs) {
        UpdateBEDGraph();
    }
    // The header is part of the plan the restore image keeps.
    PlanEditedSinceImage();
}

// A choice from a staff or site menu: the field's own change handler stores the name. Writing
// the text the field already holds raises no change, so the handler is then run directly.
void VelquinWndw::WriteChosenText(bool& fieldFlag, QLineEdit* field, const QString& text,
                                  void (VelquinWndw::*textChange)(QLineEdit*)) {
    // Raised before the write, so that the change handler takes the menu's text for the user's
    // own.
    fieldFlag = true;
    field->setText(text);
    // The handler lowers the flag, so a flag still up means it has not run. Choosing "Lung" when
    // the field already shows "Lung" comes here. Left up, the flag would make the next write from
    // the plan count as typed.
    if (fieldFlag) {
        (this->*textChange)(field);
    }
}

// A staff menu's choice, acted on only after a press on its arrow.
void VelquinWndw::ChooseStaffName(bool& arrowFlag, bool& fieldFlag, QLineEdit* field,
                                  const QAction* hitItem,
                                  void (VelquinWndw::*textChange)(QLineEdit*)) {
    if (!arrowFlag) {
        return;
    }
    // Lowered before the item is looked at, so a menu closed without a choice also uses up the
    // press.
    arrowFlag = false;
    if (!hitItem) {
        return;
    }
    WriteChosenText(fieldFlag, field, hitItem->text(), textChange);
    update();
}

// --- The header writers -------------------------------------------------------------------------

void VelquinWndw::UpdateName() {
    // Like the other writers below, it changes the field alone. With nameDirty down, the change
    // handler returns at once and nothing is stored or refreshed.
    PatientName()->setText(QString::fromStdString(gPatient.name));
}
void VelquinWndw::UpdateID() {
    PatientID()->setText(QString::fromStdString(gPatient.ID));
}
void VelquinWndw::UpdateSite() {
    PatientSite()->setText(QString::fromStdString(gPatient.site));
}
void VelquinWndw::UpdateMisc() {
    PatientMisc()->setText(QString::fromStdString(gPatient.misc));
}
void VelquinWndw::UpdateRevision() {
    PatientRevision()->setText(QString::fromStdString(gPatient.revision));
}
void VelquinWndw::UpdateDoctorName() {
    // The staff names are globals of their own and not members of gPatient.
    DoctorName()->setText(QString::fromStdString(gDoctorName));
}
void VelquinWndw::UpdateResidentName() {
    ResidentName()->setText(QString::fromStdString(gResidentName));
}
void VelquinWndw::UpdatePlannerName() {
    PlannerName()->setText(QString::fromStdString(gPlannerName));
}

// Male only for a text starting with "M" or "m"; anything else, the empty text too, is female,
// so exactly one of the two buttons is on.
void VelquinWndw::UpdateGender() {
    const bool male =
        !gPatient.gender.empty() && (gPatient.gender[0] == 'M' || gPatient.gender[0] == 'm');
    // A checked radio button of an exclusive set cannot be switched off by itself. For a female
    // patient the first call may therefore have no effect, and it is the second that turns Male
    // off; both calls are needed.
    PatientMaleBtn()->setChecked(male);
    PatientFemaleBtn()->setChecked(!male);
}

void VelquinWndw::UpdateCalendarPatientInfo() {
    // A hidden calendar is left alone here; callers that need its line right even then use
    // RebuildCalendarPatientLine directly.
    if (WindowRegistry::IsVisible(AppWindow::Calendar)) {
        RebuildCalendarPatientLine();
    }
}

// --- Patient group ------------------------------------------------------------------------------

bool VelquinWndw::PatientPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    // The folder is read again each time the menu is built, so plans saved since then appear. The
    // item's text is the file name with its ending, which is what DoOpenPatient is given.
    for (const RecentPlan& plan : RecentPlans()) {
        base.addAction(plan.name);
    }
    return true;
}

bool VelquinWndw::PatientPopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    if (!patientDisclosureDirty) {
        return false;
    }
    // Lowered before the plan is opened and also when no item was chosen, so a second call without
    // a new press on the arrow does nothing.
    patientDisclosureDirty = false;
    if (hitItem) {
        const QString name = hitItem->text();
        // The name is captured by reference and lives only in this block, so the work must be
        // finished when Guarded returns.
        Guarded("Open", [this, &name] {
            // Asked before anything is opened; if the answer is no, the present plan stays.
            if (MayReplacePlan()) {
                DoOpenPatient(name);
            }
        });
    }
    update();
    return false;
}

bool VelquinWndw::PatientPopupArrow_MouseDown(PopupArrow*, int, int) {
    patientDisclosureDirty = true;
    return false;
}

void VelquinWndw::PatientInfoBtn_Action(QPushButton*) {
    PatientWndw::ShowModal(this);
}

bool VelquinWndw::PatientSitePopup_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    for (const SiteGroup& group : TreatmentSites()) {
        const QString head = QString::fromLatin1(group.head);
        // "Breast" has no sites under it and becomes an item that can be chosen directly, while
        // "Thorax" opens a submenu with its two sites.
        if (group.sites.empty()) {
            base.addAction(head);
            continue;
        }
        QMenu* sub = base.addMenu(head);
        for (const char* site : group.sites) {
            sub->addAction(QString::fromLatin1(site));
        }
    }
    return true;
}

bool VelquinWndw::PatientSitePopup_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    if (!sitePopupDirty) {
        return false;
    }
    sitePopupDirty = false;
    // A body system with sites under it is a heading, never a site.
    if (!hitItem || hitItem->menu()) {
        return false;
    }
    // Goes through the field's own flag and handler, so a chosen site is stored and shown in the
    // calendar, preview and graphs just like a typed one.
    WriteChosenText(patientSiteDirty, PatientSite(), hitItem->text(),
                    &VelquinWndw::PatientSite_TextChange);
    update();
    return false;
}

bool VelquinWndw::PatientSitePopup_MouseDown(PopupArrow*, int, int) {
    sitePopupDirty = true;
    return false;
}

bool VelquinWndw::PatientMaleBtn_MouseDown(QRadioButton*, int, int) {
    // Marks the coming action as the user's; PatientMaleBtn_Action ignores one that comes without
    // it.
    maleDirty = true;
    return false;
}

void VelquinWndw::PatientMaleBtn_Action(QRadioButton*) {
    if (!maleDirty) {
        return;
    }
    // Lowered before StoreGender, which sets the buttons again through UpdateGender; an action
    // raised by that would end at the test above.
    maleDirty = false;
    StoreGender("M");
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
    StoreGender("F");
}

// The graphs do not show the patient's sex, so they are left alone.
void VelquinWndw::StoreGender(const char* gender) {
    // Stored as a single letter, "M" or "F", which fits UpdateGender, as that looks at the first
    // letter only. The model is set first because UpdateGender reads the buttons' state from it.
    gPatient.gender = gender;
    UpdateGender();
    RebuildCalendarPatientLine();
    UpdatePreviewFrom(this);
    update();
}

bool VelquinWndw::PatientName_MouseDown(QLineEdit*, int, int) {
    nameDirty = true;
    return false;
}

bool VelquinWndw::PatientName_KeyDown(QLineEdit*, const QKeyEvent&) {
    nameDirty = true;
    return false;
}

void VelquinWndw::PatientName_TextChange(QLineEdit* field) {
    // The patient's name asks for the widest refresh: the calendar line if the calendar is
    // visible, the preview and the graphs. The ID and the site do the same.
    StoreHeaderText(nameDirty, field, gPatient.name, HeaderCalendarLine::WhenShown, true);
}

bool VelquinWndw::PatientID_MouseDown(QLineEdit*, int, int) {
    idDirty = true;
    return false;
}

bool VelquinWndw::PatientID_KeyDown(QLineEdit*, const QKeyEvent&) {
    idDirty = true;
    return false;
}

void VelquinWndw::PatientID_TextChange(QLineEdit* field) {
    StoreHeaderText(idDirty, field, gPatient.ID, HeaderCalendarLine::WhenShown, true);
}

bool VelquinWndw::PatientSite_MouseDown(QLineEdit*, int, int) {
    patientSiteDirty = true;
    return false;
}

bool VelquinWndw::PatientSite_KeyDown(QLineEdit*, const QKeyEvent&) {
    patientSiteDirty = true;
    return false;
}

void VelquinWndw::PatientSite_TextChange(QLineEdit* field) {
    StoreHeaderText(patientSiteDirty, field, gPatient.site, HeaderCalendarLine::WhenShown, true);
}

bool VelquinWndw::PatientMisc_MouseDown(QLineEdit*, int, int) {
    miscDirty = true;
    return false;
}

bool VelquinWndw::PatientMisc_KeyDown(QLineEdit*, const QKeyEvent&) {
    miscDirty = true;
    return false;
}

void VelquinWndw::PatientMisc_TextChange(QLineEdit* field) {
    // Asks for the least of the header fields: no calendar line and no graphs, just the preview
    // and the note that the plan was edited.
    StoreHeaderText(miscDirty, field, gPatient.misc, HeaderCalendarLine::None, false);
}

bool VelquinWndw::PatientRevision_MouseDown(QLineEdit*, int, int) {
    revisionDirty = true;
    return false;
}

bool VelquinWndw::PatientRevision_KeyDown(QLineEdit*, const QKeyEvent&) {
    revisionDirty = true;
    return false;
}

void VelquinWndw::PatientRevision_TextChange(QLineEdit* field) {
    // The version leaves the calendar alone but has the graphs redrawn.
    StoreHeaderText(revisionDirty, field, gPatient.revision, HeaderCalendarLine::None, true);
}

// --- Staff group --------------------------------------------------------------------------------

bool VelquinWndw::DoctorName_MouseDown(QLineEdit*, int, int) {
    doctorDirty = true;
    return false;
}

bool VelquinWndw::DoctorName_KeyDown(QLineEdit*, const QKeyEvent&) {
    doctorDirty = true;
    return false;
}

void VelquinWndw::DoctorName_TextChange(QLineEdit* field) {
    // Staff names do not ask for new graphs. The doctor's name reaches the calendar only while
    // that is visible, unlike the resident's and the planner's below.
    StoreHeaderText(doctorDirty, field, gDoctorName, HeaderCalendarLine::WhenShown, false);
}

bool VelquinWndw::ResidentName_MouseDown(QLineEdit*, int, int) {
    residentDirty = true;
    return false;
}

bool VelquinWndw::ResidentName_KeyDown(QLineEdit*, const QKeyEvent&) {
    residentDirty = true;
    return false;
}

void VelquinWndw::ResidentName_TextChange(QLineEdit* field) {
    // Always rebuilds the line of an existing calendar, so a hidden one shows the new resident
    // when it comes back.
    StoreHeaderText(residentDirty, field, gResidentName, HeaderCalendarLine::Always, false);
}

bool VelquinWndw::PlannerName_MouseDown(QLineEdit*, int, int) {
    plannerNameDirty = true;
    return false;
}

bool VelquinWndw::PlannerName_KeyDown(QLineEdit*, const QKeyEvent&) {
    plannerNameDirty = true;
    return false;
}

void VelquinWndw::PlannerName_TextChange(QLineEdit* field) {
    // Takes the same path as the resident's name, hidden calendar included.
    StoreHeaderText(plannerNameDirty, field, gPlannerName, HeaderCalendarLine::Always, false);
}

bool VelquinWndw::DoctorPopupArrow_MouseDown(PopupArrow*, int, int) {
    doctorDisclosureDirty = true;
    return false;
}

bool VelquinWndw::DoctorPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    FillStaffMenu(base, gDoctors);
    return true;
}

bool VelquinWndw::DoctorPopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    // Two flags take part: the arrow's shows that the menu was opened by a press, and the field's
    // is raised by WriteChosenText so that DoctorName_TextChange stores the name. Exchanging them
    // would lose the choice.
    ChooseStaffName(doctorDisclosureDirty, doctorDirty, DoctorName(), hitItem,
                    &VelquinWndw::DoctorName_TextChange);
    return false;
}

bool VelquinWndw::ResidentPopupArrow_MouseDown(PopupArrow*, int, int) {
    residentDisclosureDirty = true;
    return false;
}

bool VelquinWndw::ResidentPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    FillStaffMenu(base, gResidents);
    return true;
}

bool VelquinWndw::ResidentPopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    // Works as for the doctor, with the resident's pair of flags; the change handler given must
    // belong to the same field as the flag before it.
    ChooseStaffName(residentDisclosureDirty, residentDirty, ResidentName(), hitItem,
                    &VelquinWndw::ResidentName_TextChange);
    return false;
}

bool VelquinWndw::UserPopupArrow_MouseDown(PopupArrow*, int, int) {
    plannerDisclosureDirty = true;
    return false;
}

bool VelquinWndw::UserPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    // The names come from gPlanners, while the chosen one ends up in gPlannerName.
    FillStaffMenu(base, gPlanners);
    return true;
}

bool VelquinWndw::UserPopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    // Closing the menu without a choice lowers plannerDisclosureDirty and leaves the field and the
    // stored planner as they were.
    ChooseStaffName(plannerDisclosureDirty, plannerNameDirty, PlannerName(), hitItem,
                    &VelquinWndw::PlannerName_TextChange);
    return false;
}
