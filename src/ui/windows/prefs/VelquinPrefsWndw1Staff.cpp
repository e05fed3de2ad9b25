// The staff pages of the preferences dialog (doctors, residents, planners): their controls and
// the editing, storing, copying and deleting of the three staff lists. The list boxes are the
// dialog's editing copy of gDoctors, gResidents and gPlanners: filled when the dialog opens,
// written back on OK and before every save or copy. Each list is kept in its file of the staff
// folder or in its table of the patient database, as its setting of gPrefs says.
#include "prefs/VelquinPrefsWndw1.h"

#include "base/UserAlerts.h"
#include "kit/FieldInput.h"
#include "prefs/StaffLists.h"
#include "settings/KeptFiles.h"
#include "settings/PersonsListClass.h"
#include "settings/StaffLists.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using K = VelquinPrefsWndw1::ControlKind;
using D = VelquinPrefsWndw1::ControlDescription;

// Stands in the tab place of the three caption labels in kStaffControls; the other rows give a
// real position there, from 38 to 98.
constexpr int kNoTab = -1;

// Indexed by staff page: 0 doctors, 1 residents, 2 planners, the same numbering Family() uses.
constexpr const char* kListTips[3] = {
    "List of physicians. Automatically sorts in alphabetical order.",
    "List of resident or other physicians. Automatically sorts in alphabetical order.",
    "List of planners (e.g. physicists and dosimetrists). Automatically sorts in alphabetical "
    "order."};
constexpr const char* kDeleteTip = "Delete the selected person.";
constexpr const char* kSortTip = "Sort the list alphabetically.";
constexpr const char* kSaveTip = "Saves the list.";
// Shared by the three check boxes, so the wording has to fit each list.
constexpr const char* kStoreTip =
    "When checked, these members of the professional staff are managed via the SQL database. "
    "When unchecked, the names are stored in files found in the VelquinStaff folder on this "
    "computer.";
constexpr const char* kStoreCaption = "Store list in the SQL database";
// Used twice for one list: in its row of kStaffControls and again in staff_table::Configure.
// Keeping it in one constant makes both agree.
constexpr int kListFontPixels = 10;

// clang-format off
// Font size 0: the dialog's own size. Pages 4, 5 and 6 are the Doctors, Residents and Planners
// pages of the page panel.
constexpr std::array kStaffControls = {
    D{"doctorsList", K::StaffList, 4, 191, 58, 480, 200, "", kListTips[0], 38, kListFontPixels, false},
    D{"deleteDoctorBtn", K::PushButton, 4, 686, 90, 70, 22, "De&lete", kDeleteTip, 39, 0, false, "Delete doctor"},
    D{"addDoctorBtn", K::PushButton, 4, 686, 58, 70, 22, "&Add", "Add a new physician.", 40, 0, false, "Add doctor"},
    D{"doctorsSQLCheckBox", K::CheckBox, 4, 191, 268, 300, 20, kStoreCaption, kStoreTip, 41, 0, false, "Store doctors list in the SQL database"},
    D{"StaticText20", K::Label, 4, 191, 28, 100, 20, "Doctors:", "", kNoTab, 12, true},
    D{"sortDoctorBtn", K::PushButton, 4, 686, 122, 70, 22, "So&rt", kSortTip, 43, 0, false, "Sort doctors"},

    D{"residentsList", K::StaffList, 5, 191, 58, 480, 200, "", kListTips[1], 44, kListFontPixels, false},
    D{"addResidentBtn1", K::PushButton, 5, 686, 58, 70, 22, "&Add", "Add a new resident or other doctor.", 45, 0, false, "Add resident"},
    D{"deleteResidentBtn", K::PushButton, 5, 686, 90, 70, 22, "De&lete", kDeleteTip, 46, 0, false, "Delete resident"},
    D{"residentsSQLCheckBox", K::CheckBox, 5, 191, 268, 300, 20, kStoreCaption, kStoreTip, 47, 0, false, "Store residents list in the SQL database"},
    D{"StaticText21", K::Label, 5, 191, 26, 100, 20, "Residents:", "", kNoTab, 12, true},
    D{"sortResidentBtn", K::PushButton, 5, 686, 122, 70, 22, "So&rt", kSortTip, 49, 0, false, "Sort residents"},

    D{"plannersList", K::StaffList, 6, 191, 58, 480, 200, "", kListTips[2], 50, kListFontPixels, false},
    D{"deletePhysicistBtn", K::PushButton, 6, 686, 90, 70, 22, "De&lete", kDeleteTip, 51, 0, false, "Delete planner"},
    D{"addPhysicistBtn", K::PushButton, 6, 686, 58, 70, 22, "&Add", "Add a new physicist or dosimetrist.", 52, 0, false, "Add planner"},
    D{"StaticText22", K::Label, 6, 191, 28, 100, 20, "Planners:", "", kNoTab, 12, true},
    D{"sortPlannersBtn", K::PushButton, 6, 686, 122, 70, 22, "So&rt", kSortTip, 54, 0, false, "Sort planners"},
    D{"plannersSQLCheckBox", K::CheckBox, 6, 191, 268, 302, 20, kStoreCaption, kStoreTip, 82, 0, false, "Store planners list in the SQL database"},

    D{"CopyDoctorsButton", K::PushButton, 4, 531, 268, 140, 20, "Cop&y List to SQL", "", 93, 12, false, "Copy doctors list to SQL"},
    D{"CopyResidentsButton", K::PushButton, 5, 531, 268, 140, 20, "Cop&y List to SQL", "", 94, 12, false, "Copy residents list to SQL"},
    D{"CopyPlannersButton", K::PushButton, 6, 531, 268, 140, 20, "Cop&y List to SQL", "", 95, 12, false, "Copy planners list to SQL"},
    D{"SavePlannersBtn", K::PushButton, 6, 686, 154, 70, 22, "Sa&ve", kSaveTip, 96, 0, false, "Save planners"},
    D{"SaveResidentsBtn", K::PushButton, 5, 686, 154, 70, 22, "Sa&ve", kSaveTip, 97, 0, false, "Save residents"},
    D{"SaveDoctorsBtn", K::PushButton, 4, 686, 154, 70, 22, "Sa&ve", kSaveTip, 98, 0, false, "Save doctors"},
};
// clang-format on

// Sorts the list by name, the edit in progress taken first; the selected person stays selected.
void SortKeepingSelection(QTableWidget* list) {
    // Has to come before the sort: a name still in the open editor would otherwise be sorted by
    // its old text.
    staff_table::CommitOpenEditor(list);
    // The item is remembered rather than its row number, because the sort gives the row a new
    // number. If the selected person moves from row 5 to row 2, selected->row() answers 2
    // afterwards.
    QTableWidgetItem* selected = nullptr;
    // A selected row yields one item for each of its cells. Only the name cell is of use here, and
    // the first one found wins if several rows are selected.
    for (QTableWidgetItem* item : list->selectedItems()) {
        if (item->column() == staff_table::kName) {
            selected = item;
            break;
        }
    }
    staff_table::SortByName(list);
    if (selected != nullptr) {
        // Without the blocker, selectRow would raise itemSelectionChanged and run the page's
        // _Change handler as if the user had clicked.
        const QSignalBlocker quiet(list);
        list->selectRow(selected->row());
        list->scrollToItem(selected);
    }
}

} // namespace

// One staff page: its controls (by name) and properties in the window, its staff list and storage.
struct VelquinPrefsWndw1::StaffFamily {
    // This name and the ones below are the keys given to Get, so they must match the names in
    // kStaffControls letter for letter.
    const char* list;
    const char* add;
    const char* remove;
    const char* sort;
    const char* save;
    const char* storeBox;
    const char* copy;
    const char* label;
    // A pointer to a member of the window rather than to a bool: the family table is static and
    // shared, while the flag belongs to one dialog. It is read as this->*f.storeDirty.
    bool VelquinPrefsWndw1::*storeDirty;
    // The name in the row last changed by the user; StaffSelectionChange looks the person up by
    // it.
    QString VelquinPrefsWndw1::*listItem;
    // A one-shot request to select a row again: StaffSelectionChange acts only while it is true
    // and clears it as it does so.
    bool VelquinPrefsWndw1::*listSorted;
    // The number of rows at the last fill or write-back. Adding or deleting a row does not change
    // it.
    int64_t VelquinPrefsWndw1::*count;
    // Points at one of the global lists gDoctors, gResidents or gPlanners; the family does not own
    // it.
    PersonsListClass* staff;
    // True when the list is kept in its database table, false when it is kept in its file.
    bool PrefsClass::*inDatabase;
    // Reads the list into staff and returns false when it could not be read. It takes no argument,
    // so inDatabase must already hold the wanted place when it is called.
    bool (*load)();
    // Writes staff, not the list box, so WriteBackStaffList must have run first for the user's
    // edits to be stored.
    bool (*store)();
    const char* table;    // "Doctors"
    const char* fileName; // "VelquinDoctors.txt"
    const char* plural;   // "doctors"
    const char* copied;   // message after a successful copy
    const char* saved;    // message after a successful save
    // Shown when a save fails and nothing else has told the user; DoSaveAllStaff also falls back
    // on it when a failing database list gave no message.
    const char* saveFailed;
};

// Gives the names, members and texts of one staff page, which lets one set of methods serve all
// three lists. The page must be 0 (doctors), 1 (residents) or 2 (planners), as it indexes the
// table directly. These are not the numbers of the page panel, where the same pages are 4, 5 and
// 6.
const VelquinPrefsWndw1::StaffFamily& VelquinPrefsWndw1::Family(int page) {
    using W = VelquinPrefsWndw1;
    // The values are matched to the fields of StaffFamily by order alone. Many neighbours are
    // plain strings, so two swapped entries would still compile and would only show up as the
    // wrong control or the wrong text.
    static const StaffFamily families[3] = {
        {"doctorsList",
         "addDoctorBtn",
         "deleteDoctorBtn",
         "sortDoctorBtn",
         "SaveDoctorsBtn",
         "doctorsSQLCheckBox",
         "CopyDoctorsButton",
         "StaticText20",
         &W::doctorsSQLDirty,
         &W::doctorsListItem,
         &W::doctorsListSorted,
         &W::numDoctors,
         &gDoctors,
         &PrefsClass::doctorsSQL,
         &LoadDoctorsList,
         &SaveDoctorsList,
         "Doctors",
         "VelquinDoctors.txt",
         "doctors",
         "The Doctors SQL name table has been successfully updated.",
         "The VelquinDoctors name list has been successfully updated.",
         "An error occurred while updating the name list."},
        {"residentsList",
         "addResidentBtn1",
         "deleteResidentBtn",
         "sortResidentBtn",
         "SaveResidentsBtn",
         "residentsSQLCheckBox",
         "CopyResidentsButton",
         "StaticText21",
         &W::residentsSQLDirty,
         &W::residentsListItem,
         &W::residentsListSorted,
         &W::numResidents,
         &gResidents,
         &PrefsClass::residentsSQL,
         &LoadResidentsList,
         &SaveResidentsList,
         "Residents",
         "VelquinResidents.txt",
         "residents",
         "The Residents SQL name table has been successfully updated.",
         "The VelquinResidents name list has been successfully updated.",
         "An error occurred while updating the name lists."},
        {"plannersList",
         "addPhysicistBtn",
         "deletePhysicistBtn",
         "sortPlannersBtn",
         "SavePlannersBtn",
         "plannersSQLCheckBox",
         "CopyPlannersButton",
         "StaticText22",
         &W::plannersSQLDirty,
         &W::plannersListItem,
         &W::plannersListSorted,
         &W::numPlanners,
         &gPlanners,
         &PrefsClass::plannersSQL,
         &LoadPlannersList,
         &SavePlannersList,
         "Planners",
         "VelquinPlanners.txt",
         "planners",
         "The Planners SQL name table has been successfully updated.",
         "The VelquinPlanners name list has been successfully updated.",
         "An error occurred while updating the name list."},
    };
    return families[page];
}

std::span<const VelquinPrefsWndw1::ControlDescription> VelquinPrefsWndw1::StaffControls() {
    // The returned span does not copy: it views the constexpr array, which lives as long as the
    // program.
    return kStaffControls;
}

// --- Construction ------------------------------------------------------------------------------

void VelquinPrefsWndw1::CreateStaffControls() {
    // All controls are created before the loops below, which look them up by name through Get.
    for (const ControlDescription& d : StaffControls()) {
        Create(d);
    }
    for (QTableWidget* list : {Get<QTableWidget>("doctorsList"), Get<QTableWidget>("residentsList"),
                               Get<QTableWidget>("plannersList")}) {
        staff_table::Configure(list, kListFontPixels);
    }

    // Each control is joined to the handler of its own page. The lambdas copy page, so each keeps
    // its own number after the loop has moved on.
    for (int page = 0; page < 3; ++page) {
        const StaffFamily& f = Family(page);
        QTableWidget* list = Get<QTableWidget>(f.list);
        // A reference to the member of this window, not to a local: the lambda for the check box
        // keeps it and uses it long after this method has returned.
        bool& storeDirty = this->*f.storeDirty;
        // Picks the handler name that belongs to the page, so that the name registered for a
        // signal agrees with the handler its lambda calls.
        const auto listHandler = [](int p, const char* doctors, const char* residents,
                                    const char* planners) {
            return p == 0 ? doctors : p == 1 ? residents : planners;
        };
        const char* clickName = listHandler(page, "doctorsList_CellClick",
                                            "residentsList_CellClick", "plannersList_CellClick");
        const char* actionName = listHandler(page, "doctorsList_CellAction",
                                             "residentsList_CellAction", "plannersList_CellAction");
        const char* changeName =
            listHandler(page, "doctorsList_Change", "residentsList_Change", "plannersList_Change");
        // The program fills and sorts the lists with their signals blocked, so these come from
        // the user alone.
        input_->Connect(list, &QTableWidget::cellClicked, clickName, [this, page](int row, int c) {
            // The choice by page goes through the named handlers instead of calling StaffCellClick
            // directly, so each list's handler stays the one entry point for its event.
            page == 0   ? doctorsList_CellClick(row, c)
            : page == 1 ? residentsList_CellClick(row, c)
                        : plannersList_CellClick(row, c);
        });
        input_->Connect(list, &QTableWidget::itemChanged, actionName,
                        [this, page](QTableWidgetItem* item) {
                            // The item gives its own row and column at the moment of the signal;
                            // the handlers work with these positions and not with the item.
                            page == 0   ? doctorsList_CellAction(item->row(), item->column())
                            : page == 1 ? residentsList_CellAction(item->row(), item->column())
                                        : plannersList_CellAction(item->row(), item->column());
                        });
        input_->Connect(list, &QTableWidget::itemSelectionChanged, changeName, [this, page] {
            page == 0   ? doctorsList_Change()
            : page == 1 ? residentsList_Change()
                        : plannersList_Change();
        });
        input_->Button(Get<QPushButton>(f.add), nullptr, {}, [this, page] {
            page == 0   ? addDoctorBtn_Action()
            : page == 1 ? addResidentBtn1_Action()
                        : addPhysicistBtn_Action();
        });
        input_->Button(Get<QPushButton>(f.remove), nullptr, {}, [this, page] {
            page == 0   ? deleteDoctorBtn_Action()
            : page == 1 ? deleteResidentBtn_Action()
                        : deletePhysicistBtn_Action();
        });
        input_->Button(Get<QPushButton>(f.sort), nullptr, {}, [this, page] {
            page == 0   ? sortDoctorBtn_Action()
            : page == 1 ? sortResidentBtn_Action()
                        : sortPlannersBtn_Action();
        });
        input_->Button(Get<QPushButton>(f.save), nullptr, {}, [this, page] {
            page == 0   ? SaveDoctorsBtn_Action()
            : page == 1 ? SaveResidentsBtn_Action()
                        : SavePlannersBtn_Action();
        });
        input_->Button(Get<QPushButton>(f.copy), nullptr, {}, [this, page] {
            page == 0   ? CopyDoctorsButton_Action()
            : page == 1 ? CopyResidentsButton_Action()
                        : CopyPlannersButton_Action();
        });
        input_->Button(
            Get<QCheckBox>(f.storeBox), &storeDirty,
            [&storeDirty](int, int) {
                // SwitchStaffStorage ignores a call that finds this flag unset, so it has to be
                // raised before the action below runs.
                storeDirty = true;
                return false;
            },
            [this, page] {
                page == 0   ? doctorsSQLCheckBox_Action()
                : page == 1 ? residentsSQLCheckBox_Action()
                            : plannersSQLCheckBox_Action();
            });
    }
}

void VelquinPrefsWndw1::InitStaff() {
    for (int page = 0; page < 3; ++page) {
        const StaffFamily& f = Family(page);
        // Only the dialog's own bookkeeping is reset here. The list boxes, the staff lists and the
        // settings of gPrefs are left as they are.
        this->*f.storeDirty = false;
        this->*f.listSorted = false;
        this->*f.listItem = QString();
        this->*f.count = 0;
    }
}

// --- The list boxes and the staff lists --------------------------------------------------------

void VelquinPrefsWndw1::FillStaffList(int page) {
    const StaffFamily& f = Family(page);
    // Goes from the staff list to the box, the opposite way to WriteBackStaffList. The box shows
    // what persons holds, so edits not yet written back are not carried over.
    staff_table::Fill(Get<QTableWidget>(f.list), f.staff->persons);
    this->*f.count = static_cast<int64_t>(f.staff->persons.size());
}

// Takes the box over into the staff list, sorted by name. Saving and copying read only the staff
// list, so they depend on this having run.
void VelquinPrefsWndw1::WriteBackStaffList(int page) {
    const StaffFamily& f = Family(page);
    QTableWidget* list = Get<QTableWidget>(f.list);
    // Also commits an open editor, so a name still being typed is among the rows read below.
    SortKeepingSelection(list);
    this->*f.count = list->rowCount();
    // The old persons are passed in beside the rows and are replaced only once the new list has
    // been built.
    f.staff->persons = StaffFromRows(staff_table::Rows(list), f.staff->persons);
    // numPersons is a separate count and must be set again whenever persons is replaced, or the
    // two would disagree.
    f.staff->numPersons = static_cast<int32_t>(f.staff->persons.size());
}

void VelquinPrefsWndw1::SortStaffList(int page) {
    // Sorts without the commit and the reselection that SortKeepingSelection adds. It serves the
    // first fill of the dialog and the Sort buttons.
    staff_table::SortByName(Get<QTableWidget>(Family(page).list));
}

// Here pageIndex counts the pages of PagePanel1, not the staff pages 0 to 2. Which list lies on
// the page is found by asking the page widget, so no fixed offset between the two numberings is
// needed.
void VelquinPrefsWndw1::SortStaffListsOnPage(int pageIndex) {
    // QStackedWidget::widget returns null for an index outside its range, for example -1 when no
    // page was shown.
    QWidget* left = Get<QStackedWidget>("PagePanel1")->widget(pageIndex);
    if (left == nullptr) {
        return;
    }
    for (int page = 0; page < 3; ++page) {
        QTableWidget* list = Get<QTableWidget>(Family(page).list);
        // A panel page without a staff list matches none of the three, and nothing is sorted.
        if (left->isAncestorOf(list)) {
            SortKeepingSelection(list);
        }
    }
}

void VelquinPrefsWndw1::InitPrefsLists() {
    // Each list is filled before it is sorted, since the sort works on the rows of the box and not
    // on the staff list.
    InitDoctorsList();
    SortDoctorsList();
    InitResidentsList();
    SortResidentsList();
    InitPlannersList();
    SortPlannersList();
}

void VelquinPrefsWndw1::InitDoctorsList() {
    FillStaffList(0);
}

void VelquinPrefsWndw1::InitResidentsList() {
    FillStaffList(1);
}

void VelquinPrefsWndw1::InitPlannersList() {
    FillStaffList(2);
}

// Writes back all three lists even when only one is about to be saved. After saving the doctors
// alone, edited residents are therefore in gResidents but not yet in their file or table.
void VelquinPrefsWndw1::UpdateNameLists() {
    UpdateDoctorsList();
    UpdateResidentsList();
    UpdatePlannersList();
}

void VelquinPrefsWndw1::UpdateDoctorsList() {
    WriteBackStaffList(0);
}

void VelquinPrefsWndw1::UpdateResidentsList() {
    WriteBackStaffList(1);
}

void VelquinPrefsWndw1::UpdatePlannersList() {
    WriteBackStaffList(2);
}

void VelquinPrefsWndw1::SortDoctorsList() {
    SortStaffList(0);
}

void VelquinPrefsWndw1::SortResidentsList() {
    SortStaffList(1);
}

void VelquinPrefsWndw1::SortPlannersList() {
    SortStaffList(2);
}

void VelquinPrefsWndw1::ReloadDatabaseStaffLists() {
    for (int page = 0; page < 3; ++page) {
        const StaffFamily& f = Family(page);
        // The && keeps load() from running for a list kept in its file. A list that could not be
        // read keeps the rows its box has now.
        if (gPrefs.*f.inDatabase && f.load()) {
            FillStaffList(page);
        }
    }
    // A reload can empty a list or fill an empty one, so the Delete buttons must follow the new
    // row counts.
    UpdateStaffBtns();
}

// --- Editing -----------------------------------------------------------------------------------

void VelquinPrefsWndw1::StaffCellClick(int page, int row, int column) {
    QTableWidget* list = Get<QTableWidget>(Family(page).list);
    QTableWidgetItem* item = list->item(row, column);
    // One click opens a text cell; the Email cell's check box toggles by itself.
    if (item != nullptr && (item->flags() & Qt::ItemIsEditable)) {
        list->editItem(item);
    }
}

void VelquinPrefsWndw1::StaffCellAction(int page, int row, int column) {
    const StaffFamily& f = Family(page);
    QTableWidget* list = Get<QTableWidget>(f.list);
    QTableWidgetItem* name = list->item(row, staff_table::kName);
    // Remembered so that the person can be found again by name when the row number no longer
    // holds; it is empty when the row has no name item.
    this->*f.listItem = name ? name->text() : QString();
    if (column == staff_table::kEmail) {
        // A click on the check box toggles it without selecting: the row is selected as any
        // click on it selects it.
        const QSignalBlocker quiet(list);
        list->selectRow(row);
        return;
    }
    // A finished name edit leaves the row where it is, under the user's hand, and selected: the
    // list is sorted when its page is left or written back.
    if (column == staff_table::kName && name != nullptr) {
        // selectRow would otherwise raise itemSelectionChanged while the change of this very cell
        // is still being handled.
        const QSignalBlocker quiet(list);
        list->selectRow(row);
    }
}

void VelquinPrefsWndw1::StaffSelectionChange(int page, const QTableWidgetItem* edited) {
    const StaffFamily& f = Family(page);
    if (!(this->*f.listSorted)) {
        return;
    }
    // Cleared before the selection is touched, so one request leads to one reselection.
    this->*f.listSorted = false;
    QTableWidget* list = Get<QTableWidget>(f.list);
    // The row of the edited item is used when there is one; otherwise the person is looked up by
    // the remembered name, and a negative row means not found.
    int row = edited != nullptr ? edited->row() : staff_table::FindName(list, this->*f.listItem);
    // A name that is no longer in the list falls back to the first row. In an empty list row stays
    // negative, and nothing is selected.
    if (row < 0 && list->rowCount() > 0) {
        row = 0;
    }
    if (row >= 0) {
        const QSignalBlocker quiet(list);
        list->selectRow(row);
        list->scrollToItem(list->item(row, staff_table::kName));
    }
}

void VelquinPrefsWndw1::AddStaffRow(int page) {
    QTableWidget* list = Get<QTableWidget>(Family(page).list);
    // The new row is left at the end and not sorted in, so the editor opened below stays where the
    // user sees it. The row finds its place at the next sort.
    const int row = staff_table::AppendEmptyRow(list);
    QTableWidgetItem* name = list->item(row, staff_table::kName);
    list->scrollToItem(name);
    list->editItem(name);
    prefsDirty = true;
    UpdatePrefsBtns();
}

// Removes one row, after asking. The database row, if the user agrees, goes at once, while the
// staff list itself changes only at the next write-back.
void VelquinPrefsWndw1::DeleteStaffRow(int page) {
    const StaffFamily& f = Family(page);
    QTableWidget* list = Get<QTableWidget>(f.list);
    if (list->rowCount() == 0) {
        return;
    }
    // A name still being typed is taken first: it may move its row.
    staff_table::CommitOpenEditor(list);
    const QList<QTableWidgetSelectionRange> ranges = list->selectedRanges();
    // Only one person is deleted at a time: with rows 2 to 4 selected, r is 2 and rows 3 and 4
    // stay. The row is read after the commit above, which may have moved it.
    const int r = ranges.isEmpty() ? -1 : ranges.first().topRow();
    if (r < 0) {
        ShowMessage("You must first select (highlight) the item to be deleted.");
        return;
    }
    const QTableWidgetItem* chosen = list->item(r, staff_table::kName);
    const std::string chosenName = chosen ? chosen->text().toStdString() : std::string();
    if (!(gPrefs.*f.inDatabase)) {
        // Nothing else asks before the row goes: a stray press must not drop a person.
        MessageDialogRequest question;
        question.icon = DialogIcon::Caution;
        // A row added but not yet named has no name to quote, so the question speaks of the
        // selected row instead.
        question.message =
            chosenName.empty()
                ? std::string("Delete the selected row from the list of ") + f.plural + "?"
                : "Delete \"" + chosenName + "\" from the list of " + f.plural + "?";
        question.actionCaption = "Delete";
        question.cancelVisible = true;
        // Anything other than the Delete button, such as Cancel, leaves the list untouched.
        if (AskDialog(question) != DialogButton::Action) {
            return;
        }
    } else {
        // Three answers are possible: Yes deletes from the table and the list, No from the list in
        // the dialog only, and Cancel from neither.
        MessageDialogRequest question;
        question.icon = DialogIcon::Caution;
        question.message = "Delete this person from the SQL database as well?";
        question.actionCaption = "Yes";
        question.alternateCaption = "No";
        question.alternateVisible = true;
        question.cancelVisible = true;
        const DialogButton answer = AskDialog(question);
        // Cancel keeps the person in the list and in the table.
        if (answer == DialogButton::Cancel) {
            return;
        }
        if (answer == DialogButton::Action) {
            const QTableWidgetItem* name = list->item(r, staff_table::kName);
            const std::string who = name ? name->text().toStdString() : std::string();
            // A failure in the database is reported but does not stop the method; the row still
            // leaves the list box below.
            if (!DoDeleteDBPerson(f.table, who)) {
                ShowMessage("\"" + who + "\" could not be deleted from the " + f.table +
                            " table of the SQL database.");
            }
        }
    }
    {
        // Removing and selecting rows would raise the list's selection signal several times over;
        // these steps are the program's and not the user's.
        const QSignalBlocker quiet(list);
        list->removeRow(r);
        list->clearSelection();
        // The row above becomes selected: after deleting row 3, row 2 is. After deleting row 0
        // nothing is selected, and the next Delete asks for a selection first.
        if (r > 0) {
            list->selectRow(r - 1);
        }
    }
    prefsDirty = true;
    UpdatePrefsBtns();
}

bool VelquinPrefsWndw1::DoDeleteDBPerson(const std::string& table, const std::string& name) {
    // The person is identified by the table and the name alone, so the name must be the one the
    // table holds.
    return PersonsListClass::DeleteFromDatabase(table, name);
}

void VelquinPrefsWndw1::UpdateStaffBtns() {
    for (int page = 0; page < 3; ++page) {
        const StaffFamily& f = Family(page);
        // Depends on the number of rows, not on a selection; DeleteStaffRow itself handles a press
        // with nothing selected.
        Get<QPushButton>(f.remove)->setEnabled(Get<QTableWidget>(f.list)->rowCount() > 0);
    }
}

// --- Storage -----------------------------------------------------------------------------------

void VelquinPrefsWndw1::ShowStoreSetting(int page) {
    const StaffFamily& f = Family(page);
    Get<QCheckBox>(f.storeBox)->setChecked(gPrefs.*f.inDatabase);
    // Copying to the database makes sense only for a list kept in its file, so the button is off
    // while the table is the list's home.
    Get<QPushButton>(f.copy)->setEnabled(!(gPrefs.*f.inDatabase));
}

void VelquinPrefsWndw1::UpdateSQLBtns() {
    UpdateDoctorsBtn();
    UpdateResidentsBtn();
    UpdatePlannersBtn();
}

void VelquinPrefsWndw1::UpdateDoctorsBtn() {
    ShowStoreSetting(0);
}

void VelquinPrefsWndw1::UpdateResidentsBtn() {
    ShowStoreSetting(1);
}

void VelquinPrefsWndw1::UpdatePlannersBtn() {
    ShowStoreSetting(2);
}

// Moves a list to the other place by reading what is already stored there. The rows in the box are
// not carried across: checking the box for the doctors shows the Doctors table, and the Copy
// button is the way to put the file's list into it beforehand.
void VelquinPrefsWndw1::SwitchStaffStorage(int page) {
    const StaffFamily& f = Family(page);
    bool& dirty = this->*f.storeDirty;
    if (!dirty) {
        return;
    }
    // Cleared before ShowStoreSetting sets the check box, so a call that came from there would
    // find nothing to do.
    dirty = false;
    const bool toDatabase = Get<QCheckBox>(f.storeBox)->isChecked();
    // Box and setting already agree, for instance after two quick clicks, so there is nothing to
    // read again.
    if (toDatabase == gPrefs.*f.inDatabase) {
        return;
    }
    // Must be set before load(), which has no argument to say where to read from.
    gPrefs.*f.inDatabase = toDatabase;
    ShowStoreSetting(page);
    if (f.load()) {
        FillStaffList(page);
    } else {
        // The list stays where it could be read: the setting goes back and says so.
        gPrefs.*f.inDatabase = !toDatabase;
        ShowStoreSetting(page);
        ShowMessage(
            toDatabase ? std::string("The ") + f.plural +
                             " list could not be read from the table " + f.table +
                             " of the SQL database; it stays stored in the file " + f.fileName + "."
                       : std::string("The ") + f.plural + " list could not be read from the file " +
                             f.fileName + "; it stays stored in the SQL database.");
    }
    UpdatePrefsBtns();
}

namespace {

// A list whose names are not all its own cannot be kept in a table keyed by name.
bool RefuseRepeatedName(const PersonsListClass& staff, const char* plural) {
    // Looks at the staff list and not at the box, so repeated names just typed are seen only after
    // a write-back. The first repeated name is enough to refuse.
    if (std::optional<std::string> name = RepeatedStaffName(staff.persons)) {
        ShowMessage(std::string("The ") + plural + " list holds the name \"" + *name +
                    "\" more than once. Give each person a name of their own, then save again.");
        return true;
    }
    return false;
}

} // namespace

// Stores one staff list as it stands in memory; the caller must have written the box back. The
// result is true only if the list was stored. Of the two optional outputs, told means the user has
// already been informed and needs no further error message, and keptOther means the user kept the
// file another program saved.
bool VelquinPrefsWndw1::SaveStaffList(int page, bool* told, bool* keptOther) {
    const StaffFamily& f = Family(page);
    if (keptOther) {
        *keptOther = false;
    }
    if (RefuseRepeatedName(*f.staff, f.plural)) {
        return false;
    }
    if (told) {
        *told = gPrefs.*f.inDatabase;
    }
    // The answer is dropped on purpose: this clears a mark left by an earlier save, so that the
    // call after store() speaks of this save alone.
    TakeOtherFileKept();
    const bool saved = f.store();
    // The order matters: the mark is asked for only when the save did not succeed.
    if (!saved && TakeOtherFileKept()) {
        // The user has just chosen to keep the file another writer saved: nothing failed.
        if (told) {
            *told = true;
        }
        if (keptOther) {
            *keptOther = true;
        }
    }
    return saved;
}

// Writes a list kept in its file into its table as well. The setting is not touched here, so the
// file stays the list's home until the user checks the box.
bool VelquinPrefsWndw1::CopyStaffList(int page, bool* told) {
    const StaffFamily& f = Family(page);
    // A list kept in its table is already there.
    if (gPrefs.*f.inDatabase || RefuseRepeatedName(*f.staff, f.plural)) {
        return false;
    }
    if (told) {
        *told = true;
    }
    return f.staff->UpdateDatabase(f.table);
}

void VelquinPrefsWndw1::DoSaveDoctors() {
    // Without this the list would be stored as it was when the dialog last read or wrote it,
    // missing the edits in the box.
    UpdateNameLists();
    bool told = false;
    if (SaveStaffList(0, &told)) {
        ShowMessage(Family(0).saved);
    } else if (!told) {
        // Reached only when nothing has been said yet, so that one failure is not reported twice.
        ShowMessage(Family(0).saveFailed);
    }
}

void VelquinPrefsWndw1::DoSaveResidents() {
    UpdateNameLists();
    bool told = false;
    if (SaveStaffList(1, &told)) {
        ShowMessage(Family(1).saved);
    } else if (!told) {
        ShowMessage(Family(1).saveFailed);
    }
}

void VelquinPrefsWndw1::DoSavePlanners() {
    UpdateNameLists();
    bool told = false;
    if (SaveStaffList(2, &told)) {
        ShowMessage(Family(2).saved);
    } else if (!told) {
        ShowMessage(Family(2).saveFailed);
    }
}

// Saves the three lists in turn and sums up the outcome. Lists kept in files are tried even after
// the database has failed: if the doctors' table fails, residents in a file are still saved, while
// planners in a table are skipped and named as not tried.
void VelquinPrefsWndw1::DoSaveAllStaff(const std::string& saidBefore) {
    UpdateNameLists();
    // With saidBefore (what the save of the settings came to), everything this save has to say
    // is one message after it, so that one action is answered once.
    std::string pending = saidBefore;
    const auto tell = [&pending, &saidBefore](const std::string& text) {
        if (saidBefore.empty()) {
            ShowMessage(text);
        } else {
            pending += "\n\n" + text;
        }
    };
    // Once a list kept in its table has failed, the database is not asked again in this
    // action: what it said, and which lists were not tried, are one message at the end.
    bool all = true;
    // Doubles as the mark that the database has failed: it is empty until then, and it is always
    // given some text when it is set.
    std::string failure;
    std::vector<std::string> notTried;
    std::vector<std::string> keptFiles;
    int savedCount = 0;
    for (int page = 0; page < 3; ++page) {
        const StaffFamily& f = Family(page);
        // A list skipped here still counts against all, so the closing message cannot claim full
        // success.
        if (!failure.empty() && gPrefs.*f.inDatabase) {
            all = false;
            notTried.push_back(f.table);
            continue;
        }
        // Kept so that the usual message handler can be put back after each list.
        const UserAlertHandlers saved = GetUserAlertHandlers();
        std::string said;
        // Only database lists have their messages collected. Those of a file list go to the user
        // as usual.
        if (gPrefs.*f.inDatabase) {
            // A copy of the current handlers with one replaced, so questions put to the user
            // during the save still work.
            UserAlertHandlers collecting = saved;
            collecting.showMessage = [&said](const std::string& text) {
                said += (said.empty() ? "" : "\n\n") + text;
            };
            SetUserAlertHandlers(collecting);
        }
        bool told = false;
        bool keptOther = false;
        const bool ok = SaveStaffList(page, &told, &keptOther);
        // Must happen before this turn of the loop ends: the collecting handler writes into said,
        // which is a local of this turn.
        SetUserAlertHandlers(saved);
        all = ok && all;
        savedCount += ok ? 1 : 0;
        // Tested first because SaveStaffList sets told as well in this case; the next branch would
        // take the user's own choice for a failure.
        if (keptOther) {
            keptFiles.push_back(f.fileName);
        } else if (!ok && told) {
            // The collected messages explain the failure best; the general text steps in only when
            // there were none, which also keeps failure from staying empty.
            failure = said.empty() ? std::string(f.saveFailed) : said;
        } else if (!said.empty()) {
            tell(said);
        }
    }
    if (!failure.empty()) {
        if (!notTried.empty()) {
            // At most two lists can be untried, because one must have failed first, so front and
            // back name them all. With all three in tables and the doctors failing, this gives
            // "Residents and Planners"; with only the planners untried, the singular forms are
            // used.
            std::string lists = notTried.front();
            if (notTried.size() > 1) {
                lists += " and " + notTried.back();
            }
            failure += "\n\nThe " + lists + (notTried.size() > 1 ? " lists were" : " list was") +
                       " not saved either; " + (notTried.size() > 1 ? "their" : "its") +
                       " stored " + (notTried.size() > 1 ? "lists are" : "list is") + " unchanged.";
        }
        tell(failure);
    } else if (!all && savedCount + static_cast<int>(keptFiles.size()) == 3) {
        // Only the lists whose files the user chose to keep were left unsaved.
        if (savedCount > 0) {
            std::string files = keptFiles.front();
            if (keptFiles.size() > 1) {
                files += " and " + keptFiles.back();
            }
            tell("The other name lists have been successfully updated; " + files +
                 (keptFiles.size() > 1 ? " keep" : " keeps") +
                 " what another program saved there.");
        }
    } else {
        tell(all ? "The VelquinDoctors, VelquinResidents and VelquinPlanners name lists have "
                   "been successfully updated."
                 : "An error occurred while updating the name lists.");
    }
    // Shown even if tell was not called, as the result of the settings save still has to reach the
    // user.
    if (!saidBefore.empty()) {
        ShowMessage(pending);
    }
}

void VelquinPrefsWndw1::DoCopyDoctors() {
    // The copy is made from the staff list, so the edits in the box must be taken over first, as
    // for a save.
    UpdateNameLists();
    bool told = false;
    if (CopyStaffList(0, &told)) {
        ShowMessage(Family(0).copied);
    } else if (!told) {
        ShowMessage("An error occurred while updating the name list.");
    }
}

void VelquinPrefsWndw1::DoCopyResidents() {
    UpdateNameLists();
    bool told = false;
    if (CopyStaffList(1, &told)) {
        ShowMessage(Family(1).copied);
    } else if (!told) {
        ShowMessage("An error occurred while updating the name list.");
    }
}

void VelquinPrefsWndw1::DoCopyPlanners() {
    UpdateNameLists();
    bool told = false;
    if (CopyStaffList(2, &told)) {
        ShowMessage(Family(2).copied);
    } else if (!told) {
        ShowMessage("An error occurred while updating the name list.");
    }
}

// --- Handlers ----------------------------------------------------------------------------------

void VelquinPrefsWndw1::doctorsList_CellClick(int row, int column) {
    // This handler and the ones below hold no logic: each fixes the page number (0 doctors, 1
    // residents, 2 planners) and passes on to the shared method.
    StaffCellClick(0, row, column);
}
void VelquinPrefsWndw1::residentsList_CellClick(int row, int column) {
    StaffCellClick(1, row, column);
}
void VelquinPrefsWndw1::plannersList_CellClick(int row, int column) {
    StaffCellClick(2, row, column);
}
void VelquinPrefsWndw1::doctorsList_CellAction(int row, int column) {
    // Runs for each cell the user has changed, the Email check box included; StaffCellAction tells
    // the columns apart.
    StaffCellAction(0, row, column);
}
void VelquinPrefsWndw1::residentsList_CellAction(int row, int column) {
    StaffCellAction(1, row, column);
}
void VelquinPrefsWndw1::plannersList_CellAction(int row, int column) {
    StaffCellAction(2, row, column);
}
void VelquinPrefsWndw1::doctorsList_Change() {
    // No edited item is known for a plain selection change, so StaffSelectionChange goes by the
    // remembered name.
    StaffSelectionChange(0, nullptr);
}
void VelquinPrefsWndw1::residentsList_Change() {
    StaffSelectionChange(1, nullptr);
}
void VelquinPrefsWndw1::plannersList_Change() {
    StaffSelectionChange(2, nullptr);
}
void VelquinPrefsWndw1::addDoctorBtn_Action() {
    AddStaffRow(0);
}
void VelquinPrefsWndw1::addResidentBtn1_Action() {
    AddStaffRow(1);
}
void VelquinPrefsWndw1::addPhysicistBtn_Action() {
    AddStaffRow(2);
}
void VelquinPrefsWndw1::deleteDoctorBtn_Action() {
    DeleteStaffRow(0);
}
void VelquinPrefsWndw1::deleteResidentBtn_Action() {
    DeleteStaffRow(1);
}
void VelquinPrefsWndw1::deletePhysicistBtn_Action() {
    DeleteStaffRow(2);
}
void VelquinPrefsWndw1::sortDoctorBtn_Action() {
    // Only reorders the rows in the box; the staff list takes on the new order at the next
    // write-back.
    SortDoctorsList();
}
void VelquinPrefsWndw1::sortResidentBtn_Action() {
    SortResidentsList();
}
void VelquinPrefsWndw1::sortPlannersBtn_Action() {
    SortPlannersList();
}
void VelquinPrefsWndw1::SaveDoctorsBtn_Action() {
    // Saves this list alone, at once and without waiting for OK; DoSaveAllStaff is the way to save
    // all three.
    DoSaveDoctors();
}
void VelquinPrefsWndw1::SaveResidentsBtn_Action() {
    DoSaveResidents();
}
void VelquinPrefsWndw1::SavePlannersBtn_Action() {
    DoSavePlanners();
}
void VelquinPrefsWndw1::CopyDoctorsButton_Action() {
    DoCopyDoctors();
}
void VelquinPrefsWndw1::CopyResidentsButton_Action() {
    DoCopyResidents();
}
void VelquinPrefsWndw1::CopyPlannersButton_Action() {
    DoCopyPlanners();
}
void VelquinPrefsWndw1::doctorsSQLCheckBox_Action() {
    // Called after the box has changed its state, which SwitchStaffStorage reads to learn the
    // wanted place.
    SwitchStaffStorage(0);
}
void VelquinPrefsWndw1::residentsSQLCheckBox_Action() {
    SwitchStaffStorage(1);
}
void VelquinPrefsWndw1::plannersSQLCheckBox_Action() {
    SwitchStaffStorage(2);
}
