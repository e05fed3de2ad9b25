// The patient and staff header: the patient group on the left, the plan's staff on the right.
#include "plan/VelquinWndw.h"

#include "hub/PlanChanges.h"
#include "kit/PopupArrow.h"
#include "patient/PatientWndw.h"
#include "patient/PlainTextFields.h"
#include "plan/VelquinWndwWiring.h"
#include "settings/PersonsListClass.h"
#include "state/Globals.h"
#include "storage/PlanFiles.h"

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

void VelquinWndw::WireHeader() {
    const VelquinWndwWiring wire(*this);
    wire.ArrowMenu("PatientPopupArrow", armed_.patientDisclosure,
                   &VelquinWndw::PatientPopupArrow_ConstructContextualMenu,
                   &VelquinWndw::PatientPopupArrow_ContextualMenuAction);
    wire.Button("PatientInfoBtn", nullptr, &VelquinWndw::PatientInfoBtn_Action);
    wire.ArrowMenu("PatientSitePopup", armed_.sitePopup,
                   &VelquinWndw::PatientSitePopup_ConstructContextualMenu,
                   &VelquinWndw::PatientSitePopup_ContextualMenuAction);
    wire.Button("PatientMaleBtn", &armed_.male, &VelquinWndw::PatientMaleBtn_Action);
    wire.Button("PatientFemaleBtn", &armed_.female, &VelquinWndw::PatientFemaleBtn_Action);
    wire.Field("PatientName", armed_.name, &VelquinWndw::PatientName_TextChange);
    wire.Field("PatientID", armed_.id, &VelquinWndw::PatientID_TextChange);
    wire.Field("PatientSite", armed_.patientSite, &VelquinWndw::PatientSite_TextChange);
    wire.Field("PatientMisc", armed_.misc, &VelquinWndw::PatientMisc_TextChange);
    wire.Field("PatientRevision", armed_.revision, &VelquinWndw::PatientRevision_TextChange);
    wire.ArrowMenu("DoctorPopupArrow", armed_.doctorDisclosure,
                   &VelquinWndw::DoctorPopupArrow_ConstructContextualMenu,
                   &VelquinWndw::DoctorPopupArrow_ContextualMenuAction);
    wire.ArrowMenu("UserPopupArrow", armed_.plannerDisclosure,
                   &VelquinWndw::UserPopupArrow_ConstructContextualMenu,
                   &VelquinWndw::UserPopupArrow_ContextualMenuAction);
    wire.ArrowMenu("ResidentPopupArrow", armed_.residentDisclosure,
                   &VelquinWndw::ResidentPopupArrow_ConstructContextualMenu,
                   &VelquinWndw::ResidentPopupArrow_ContextualMenuAction);
    wire.Field("DoctorName", armed_.doctor, &VelquinWndw::DoctorName_TextChange);
    wire.Field("ResidentName", armed_.resident, &VelquinWndw::ResidentName_TextChange);
    wire.Field("PlannerName", armed_.plannerName, &VelquinWndw::PlannerName_TextChange);
    // Names and patient texts go into file names and the patient database: plain text only.
    for (const char* name : {"PatientName", "PatientID", "PatientSite", "PatientMisc",
                             "PatientRevision", "DoctorName", "ResidentName", "PlannerName"}) {
        AcceptPlainTextOnly(Get<QLineEdit>(name));
    }
}

// --- Shared steps -------------------------------------------------------------------------------

namespace {

// Stores the field's whole text, untouched, when the edit came from the user (the field's flag
// is set); a write from the plan leaves the model alone.
bool StoreTypedText(bool& flag, const QLineEdit* field, std::string& value) {
    if (!flag) {
        return false;
    }
    flag = false;
    value = field->text().toStdString();
    return true;
}

struct SiteGroup {
    const char* head;
    std::vector<const char*> sites;
};

// The treatment sites offered beside the site field, by body system. "Breast" is a site itself.
const std::vector<SiteGroup>& TreatmentSites() {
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
    if (folderPath.isEmpty()) {
        return plans;
    }
    const QDir folder(folderPath);
    if (!QFileInfo(folderPath).isDir()) {
        return plans;
    }
    const QFileInfoList entries = folder.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            continue;
        }
        const QString name = entry.fileName();
        if (name.startsWith(QLatin1Char('.')) ||
            !name.endsWith(QLatin1String(".vqn"), Qt::CaseInsensitive)) {
            continue;
        }
        // The listing's own record of the entry: a link to nothing does not exist.
        if (!entry.exists()) {
            continue;
        }
        const QDateTime modified = entry.lastModified();
        if (!modified.isValid()) {
            continue;
        }
        plans.push_back({name, modified.toSecsSinceEpoch()});
    }
    std::sort(plans.begin(), plans.end(), [](const RecentPlan& a, const RecentPlan& b) {
        if (a.modified != b.modified) {
            return a.modified > b.modified;
        }
        return a.name < b.name;
    });
    if (plans.size() > kRecentPlansShown) {
        plans.resize(kRecentPlansShown);
    }
    return plans;
}

// A header field's change: stores a typed text in value and refreshes the views that show it
// (PlanTextShown bits); a write from the plan (flag clear) changes nothing.
void StoreHeaderText(VelquinWndw& window, bool& flag, const QLineEdit* field, std::string& value,
                     unsigned shown) {
    if (!StoreTypedText(flag, field, value)) {
        return;
    }
    PlanTextChangedIn(window, shown);
}

// A choice from a staff or site menu, written into a header field as if typed: the field's own
// change handler stores the name. Writing the text the field already holds raises no change, so
// the handler is then run directly.
void WriteChosenText(VelquinWndw& window, bool& fieldFlag, QLineEdit* field, const QString& text,
                     void (VelquinWndw::*textChange)(QLineEdit*)) {
    fieldFlag = true;
    field->setText(text);
    if (fieldFlag) {
        (window.*textChange)(field);
    }
}

// A staff menu's choice, acted on only after a press on its arrow.
void ChooseStaffName(VelquinWndw& window, bool& arrowFlag, bool& fieldFlag, QLineEdit* field,
                     const QAction* hitItem, void (VelquinWndw::*textChange)(QLineEdit*)) {
    if (!arrowFlag) {
        return;
    }
    arrowFlag = false;
    if (!hitItem) {
        return;
    }
    WriteChosenText(window, fieldFlag, field, hitItem->text(), textChange);
    window.update();
}

} // namespace

// --- The header writers -------------------------------------------------------------------------

void VelquinWndw::UpdateName() {
    Get<QLineEdit>("PatientName")->setText(QString::fromStdString(gPatient.name));
}
void VelquinWndw::UpdateID() {
    Get<QLineEdit>("PatientID")->setText(QString::fromStdString(gPatient.ID));
}
void VelquinWndw::UpdateSite() {
    Get<QLineEdit>("PatientSite")->setText(QString::fromStdString(gPatient.site));
}
void VelquinWndw::UpdateMisc() {
    Get<QLineEdit>("PatientMisc")->setText(QString::fromStdString(gPatient.misc));
}
void VelquinWndw::UpdateRevision() {
    Get<QLineEdit>("PatientRevision")->setText(QString::fromStdString(gPatient.revision));
}
void VelquinWndw::UpdateDoctorName() {
    Get<QLineEdit>("DoctorName")->setText(QString::fromStdString(gDoctorName));
}
void VelquinWndw::UpdateResidentName() {
    Get<QLineEdit>("ResidentName")->setText(QString::fromStdString(gResidentName));
}
void VelquinWndw::UpdatePlannerName() {
    Get<QLineEdit>("PlannerName")->setText(QString::fromStdString(gPlannerName));
}

// Male only for a text starting with "M" or "m"; anything else, the empty text too, is female,
// so exactly one of the two buttons is on.
void VelquinWndw::UpdateGender() {
    const bool male =
        !gPatient.gender.empty() && (gPatient.gender[0] == 'M' || gPatient.gender[0] == 'm');
    Get<QRadioButton>("PatientMaleBtn")->setChecked(male);
    Get<QRadioButton>("PatientFemaleBtn")->setChecked(!male);
}

// --- Patient group ------------------------------------------------------------------------------

bool VelquinWndw::PatientPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    for (const RecentPlan& plan : RecentPlans()) {
        base.addAction(plan.name);
    }
    return true;
}

bool VelquinWndw::PatientPopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    if (!armed_.patientDisclosure) {
        return false;
    }
    armed_.patientDisclosure = false;
    if (hitItem) {
        const QString name = hitItem->text();
        Guarded("Open", [this, &name] {
            if (MayReplacePlan()) {
                DoOpenPatient(name);
            }
        });
    }
    update();
    return false;
}

void VelquinWndw::PatientInfoBtn_Action(QPushButton*) {
    PatientWndw::ShowModal(this);
    // The patient's information is part of the plan saved and of the restore image.
    PlanSettingChanged();
}

bool VelquinWndw::PatientSitePopup_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    for (const SiteGroup& group : TreatmentSites()) {
        const QString head = QString::fromLatin1(group.head);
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
    if (!armed_.sitePopup) {
        return false;
    }
    armed_.sitePopup = false;
    // A body system with sites under it is a heading, never a site.
    if (!hitItem || hitItem->menu()) {
        return false;
    }
    WriteChosenText(*this, armed_.patientSite, Get<QLineEdit>("PatientSite"), hitItem->text(),
                    &VelquinWndw::PatientSite_TextChange);
    update();
    return false;
}

void VelquinWndw::PatientMaleBtn_Action(QRadioButton*) {
    if (!armed_.male) {
        return;
    }
    armed_.male = false;
    StoreGender("M");
}

void VelquinWndw::PatientFemaleBtn_Action(QRadioButton*) {
    if (!armed_.female) {
        return;
    }
    armed_.female = false;
    StoreGender("F");
}

// The graphs do not show the patient's sex, so they are left alone.
void VelquinWndw::StoreGender(const char* gender) {
    gPatient.gender = gender;
    UpdateGender();
    PlanTextChangedIn(*this, PlanTextShown::CalendarPatientLine);
    update();
}

void VelquinWndw::PatientName_TextChange(QLineEdit* field) {
    StoreHeaderText(*this, armed_.name, field, gPatient.name,
                    PlanTextShown::ShownCalendarPatientLine | PlanTextShown::Graphs);
}

void VelquinWndw::PatientID_TextChange(QLineEdit* field) {
    StoreHeaderText(*this, armed_.id, field, gPatient.ID,
                    PlanTextShown::ShownCalendarPatientLine | PlanTextShown::Graphs);
}

void VelquinWndw::PatientSite_TextChange(QLineEdit* field) {
    StoreHeaderText(*this, armed_.patientSite, field, gPatient.site,
                    PlanTextShown::ShownCalendarPatientLine | PlanTextShown::Graphs);
}

void VelquinWndw::PatientMisc_TextChange(QLineEdit* field) {
    StoreHeaderText(*this, armed_.misc, field, gPatient.misc, PlanTextShown::None);
}

void VelquinWndw::PatientRevision_TextChange(QLineEdit* field) {
    StoreHeaderText(*this, armed_.revision, field, gPatient.revision, PlanTextShown::Graphs);
}

// --- Staff group --------------------------------------------------------------------------------

void VelquinWndw::DoctorName_TextChange(QLineEdit* field) {
    StoreHeaderText(*this, armed_.doctor, field, gDoctorName,
                    PlanTextShown::ShownCalendarPatientLine);
}

void VelquinWndw::ResidentName_TextChange(QLineEdit* field) {
    StoreHeaderText(*this, armed_.resident, field, gResidentName,
                    PlanTextShown::CalendarPatientLine);
}

void VelquinWndw::PlannerName_TextChange(QLineEdit* field) {
    StoreHeaderText(*this, armed_.plannerName, field, gPlannerName,
                    PlanTextShown::CalendarPatientLine);
}

bool VelquinWndw::DoctorPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    FillStaffMenu(base, gDoctors);
    return true;
}

bool VelquinWndw::DoctorPopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    ChooseStaffName(*this, armed_.doctorDisclosure, armed_.doctor, Get<QLineEdit>("DoctorName"),
                    hitItem, &VelquinWndw::DoctorName_TextChange);
    return false;
}

bool VelquinWndw::ResidentPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    FillStaffMenu(base, gResidents);
    return true;
}

bool VelquinWndw::ResidentPopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    ChooseStaffName(*this, armed_.residentDisclosure, armed_.resident,
                    Get<QLineEdit>("ResidentName"), hitItem, &VelquinWndw::ResidentName_TextChange);
    return false;
}

bool VelquinWndw::UserPopupArrow_ConstructContextualMenu(PopupArrow*, QMenu& base, int, int) {
    FillStaffMenu(base, gPlanners);
    return true;
}

bool VelquinWndw::UserPopupArrow_ContextualMenuAction(PopupArrow*, QAction* hitItem) {
    ChooseStaffName(*this, armed_.plannerDisclosure, armed_.plannerName,
                    Get<QLineEdit>("PlannerName"), hitItem, &VelquinWndw::PlannerName_TextChange);
    return false;
}
