/*
 * Loads and saves the three staff lists through one pair of helpers, with a fixed record per list
 * that ties it to its preference flag, file and table. The start-up loader walks the same records
 * and shows a warning for a list that fails to load. Two further functions serve edited lists: one
 * rebuilds persons from rows while keeping their last mail time, the other finds a name used
 * twice.
 */
#include "settings/StaffLists.h"

#include "base/UserAlerts.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/SettingsFiles.h"

namespace {

struct StaffList {
    PersonsListClass& list;
    // A pointer to a member, not a copied value, so gPrefs is read at each load or save and a
    // changed preference takes effect on the next call.
    bool PrefsClass::*flag;
    const char* fileName;
    const char* tableName;
    const char* stem;
    const char* plural;
};

const StaffList& Doctors() {
    static const StaffList list{gDoctors,  &PrefsClass::doctorsSQL, "VelquinDoctors.txt",
                                "Doctors", "VelquinDoctors",        "doctors"};
    return list;
}

const StaffList& Residents() {
    static const StaffList list{gResidents,  &PrefsClass::residentsSQL, "VelquinResidents.txt",
                                "Residents", "VelquinResidents",        "residents"};
    return list;
}

const StaffList& Planners() {
    static const StaffList list{gPlanners,  &PrefsClass::plannersSQL, "VelquinPlanners.txt",
                                "Planners", "VelquinPlanners",        "planners"};
    return list;
}

bool Load(const StaffList& staff) {
    return staff.list.Load(staff.fileName, gPrefs.*staff.flag, staff.tableName);
}

bool Save(const StaffList& staff) {
    return staff.list.Save(staff.fileName, gPrefs.*staff.flag, staff.tableName);
}

} // namespace

bool LoadDoctorsList() {
    return Load(Doctors());
}

bool LoadResidentsList() {
    return Load(Residents());
}

bool LoadPlannersList() {
    return Load(Planners());
}

bool SaveDoctorsList() {
    return Save(Doctors());
}

bool SaveResidentsList() {
    return Save(Residents());
}

bool SavePlannersList() {
    return Save(Planners());
}

void LoadStaffListsAtStartUp(const std::function<void(const std::string&)>& showProgress) {
    for (const StaffList* staff : {&Doctors(), &Residents(), &Planners()}) {
        if (showProgress) {
            showProgress(std::string("Loading ") + staff->plural);
        }
        // A list that already has persons is kept and not read again; its progress text has been
        // shown by then.
        if (!staff->list.persons.empty()) {
            continue;
        }
        // Read before Load so that the warning names the source the load was started with.
        const bool fromDatabase = gPrefs.*staff->flag;
        if (Load(*staff)) {
            continue;
        }
        if (fromDatabase) {
            ShowMessage(std::string("WARNING: The ") + staff->plural +
                        " list could not be read from the table " + staff->tableName +
                        " of the patient database.");
        } else {
            ShowMessage(std::string("WARNING: The file ") + staff->stem +
                        " in the VelquinStaff folder could not be found.");
        }
    }
}

std::vector<PersonClass> StaffFromRows(const std::vector<StaffRow>& rows,
                                       const std::vector<PersonClass>& previous) {
    std::vector<PersonClass> persons;
    persons.reserve(rows.size());
    for (const StaffRow& row : rows) {
        if (row.name.find_first_not_of(" \t\r\n") == std::string::npos) {
            continue;
        }
        PersonClass person;
        person.Init();
        person.name = row.name;
        person.email = row.email;
        person.mailDays = row.mailDays;
        person.address = row.address;
        // The time comes from previous, not from row.mailSent; the first match wins, and a new
        // name keeps what Init set.
        for (const PersonClass& before : previous) {
            if (EqualsIgnoringCase(before.name, row.name)) {
                person.mailSent = before.mailSent;
                break;
            }
        }
        persons.push_back(std::move(person));
    }
    return persons;
}

// Compares each name with those before it, so the later spelling is returned: Ann, Bob, ANN gives
// ANN (i = 2, j = 0).
std::optional<std::string> RepeatedStaffName(const std::vector<PersonClass>& persons) {
    for (size_t i = 0; i < persons.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            if (EqualsIgnoringCase(persons[i].name, persons[j].name)) {
                return persons[i].name;
            }
        }
    }
    return std::nullopt;
}
