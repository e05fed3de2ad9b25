// The calendar's holiday sets (the popup, re-reading and saving a set) and the plan's skip days.
// A set is read into a staging list and takes effect only when its whole file was read, so a
// failed read keeps the rules in force; the popup lists the .txt files of the holidays folder,
// and a set the plan names that is not there keeps its name and shows as missing.
#include "calendar/CalendarWndw.h"

#include "base/UserAlerts.h"
#include "hub/PlanChanges.h"
#include "schedule/PlanHolidays.h"
#include "settings/KeptFiles.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/HolidayRules.h"
#include "state/HolidaysFile.h"
#include "storage/PlanFileHooks.h"

#include <QComboBox>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool SameSetName(const QString& a, const std::string& b) {
    return a.compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

const QString kMissingSuffix = QStringLiteral(" (missing)");
// Marks the one row of a set the folder does not hold.
constexpr int kMissingRole = Qt::UserRole + 1;

} // namespace

void CalendarWndw::BuildHolidaysMenu() {
    holidaysMenuDirty = false;
    QComboBox* menu = Get<QComboBox>("HolidaysMenu");
    menu->clear();
    menu->addItem(QStringLiteral("none"), QStringLiteral("none"));
    for (const std::string& set : ListHolidaySets()) {
        const QString name = QString::fromStdString(set);
        menu->addItem(name, name);
    }
    UpdateHolidaysMenu();
}

// Selects the row of gHolidaySet; loads nothing.
void CalendarWndw::UpdateHolidaysMenu() {
    holidaysMenuDirty = false;
    QComboBox* menu = Get<QComboBox>("HolidaysMenu");
    const int missing = menu->findData(true, kMissingRole);
    int row = -1;
    for (int i = 0; i < menu->count(); ++i) {
        if (i != missing && SameSetName(menu->itemData(i).toString(), gHolidaySet)) {
            row = i;
            break;
        }
    }
    if (row < 0) {
        const QString name = QString::fromStdString(gHolidaySet);
        if (missing >= 0) {
            menu->setItemText(missing, name + kMissingSuffix);
            menu->setItemData(missing, name);
            row = missing;
        } else {
            menu->addItem(name + kMissingSuffix, name);
            row = menu->count() - 1;
            menu->setItemData(row, true, kMissingRole);
        }
    } else if (missing >= 0) {
        menu->removeItem(missing);
        if (row > missing) {
            --row;
        }
    }
    menu->setCurrentIndex(row);
}

bool CalendarWndw::LoadHolidaySet(const std::string& name) {
    HolidayClass staged;
    if (!ReadHolidaySet(name, staged)) {
        ShowMessage("The holiday set \"" + name +
                    "\" could not be read. The holidays in force stay as they were.");
        return false;
    }
    NoteHolidaySetAsked(name);
    gHolidays = std::move(staged);
    NoteHolidayRulesInForce(name);
    return true;
}

void CalendarWndw::HolidaysMenu_Change() {
    if (!holidaysMenuDirty) {
        return;
    }
    holidaysMenuDirty = false;
    QComboBox* menu = Get<QComboBox>("HolidaysMenu");
    const int row = menu->currentIndex();
    if (row < 0) {
        return;
    }
    const std::string name = menu->itemData(row).toString().toStdString();
    if (!LoadHolidaySet(name)) {
        UpdateHolidaysMenu();
        return;
    }
    gHolidaySet = name;
    UpdateHolidaysMenu();
    UpdateCalendars();
    PlanSettingChanged();
    UpdateWindow();
}

void CalendarWndw::ClearHolidaysBtn_Action() {
    ClearPlanHolidays();
    UpdateCalendars();
    PlanSettingChanged();
}

void CalendarWndw::HandleHolidayChange() {
    PlanChanged();
}

bool CalendarWndw::_FileOpenHolidays_Action() {
    LoadHolidaySet(gHolidaySet);
    UpdateCalendars();
    return true;
}

bool CalendarWndw::_FileSaveHolidays_Action() {
    DoSaveHolidaysFile(QStringLiteral("MyCountry.txt"));
    return true;
}

void CalendarWndw::DoSaveHolidaysFile(const QString& suggestedName) {
    const fs::path dataFolder = GetDataFolder();
    if (dataFolder.empty()) {
        return;
    }
    const fs::path folder = dataFolder / kHolidaysFolderName;
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error)) {
        ShowMessage("The holidays folder " + folder.string() + " could not be made.");
        return;
    }
    const auto& choose = InstalledPlanFileHooks().chooseSaveFile;
    if (!choose) {
        return;
    }
    PlanFileHooks::SaveFileRequest request;
    request.initialFolder = QString::fromStdString(folder.string());
    request.prompt = QStringLiteral("Save as...");
    request.suggestedName = suggestedName;
    request.title = QStringLiteral("Save a Velquin holidays file");
    request.filter = QStringLiteral("txt");
    const std::optional<QString> chosen = choose(request);
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    QString fileName = *chosen;
    // Only .txt files are holiday sets: a name without the ending gets it.
    if (!fileName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        fileName += QStringLiteral(".txt");
    }
    const fs::path path = fs::path(fileName.toStdString());
    // A set read or saved here that another program changed since is replaced only when the
    // user says so.
    if (!MayReplaceKeptFile(path)) {
        return;
    }
    if (!WriteHolidaysFile(path)) {
        ShowMessage("The holidays file " + path.string() +
                    " could not be saved. Any file of that name was left as it was.");
        return;
    }
    // The new set is offered at once.
    BuildHolidaysMenu();
}
