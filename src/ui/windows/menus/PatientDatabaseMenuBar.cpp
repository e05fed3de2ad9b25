/*
 * Supplies the table for the common menus and builds the Email menu and the Options menu with its
 * outlook submenu. Two update methods later rewrite items found by name: one moves the outlook
 * check mark, the other derives captions and enabled states from the staff filters and the global
 * person lists. The items must keep the names given in the builders, since the updates silently
 * skip an item they can't find.
 */
#include "menus/PatientDatabaseMenuBar.h"

#include <algorithm>

namespace {

// Staff names and the texts for everyone match whatever their letter case.
bool SameName(const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// The base class keeps a reference to this table, so it has static storage and outlives the bar.
const StandardMenuBar::Items kItems = {
    .printCaption = "&Print Database Query...",
    .fileSeparators = {"UntitledSeparator", "UntitledSeparator0"},
    .clearCaption = "&Delete",
    .helpSeparators = {"UntitledSeparator1", "UntitledSeparator2"}};

} // namespace

PatientDatabaseMenuBar::PatientDatabaseMenuBar() : StandardMenuBar(kItems) {}

PatientDatabaseMenuBar& PatientDatabaseMenuBar::Instance() {
    // A QPointer turns null when the bar is deleted, so a later call would build a new bar instead
    // of returning a dangling one.
    static QPointer<PatientDatabaseMenuBar> shared;
    return SharedInstance(shared);
}

void PatientDatabaseMenuBar::Untitled2() {
    AddTopMenu("EmailMenu", "E&mail");
    AddEntries("EmailMenu", {{"EmailSendToDoctor", "Send to &Doctor"},
                             {"EmailSendtoResident", "Send to &Resident"},
                             {"EmailSendtoPlanner", "Send to &Planner"},
                             {"EmailSendDailyNow", "Send &Next Scheduled Mail Now"}});
}

void PatientDatabaseMenuBar::Untitled3() {
    AddTopMenu("OptionsMenu", "&Options");
    // The submenu is added before its entries because they are attached to it by name. It has no
    // shortcut, as it opens a menu instead of running a command.
    AddEntry("OptionsMenu", {"Options2WeekOutlook", "&2 Week Outlook", nullptr})
        ->SetOpensMenu(true);
    AddEntry("OptionsMenu", {"WeekOutlookAutomatic", "&Automatic"}, "Options2WeekOutlook");
    AddEntry("OptionsMenu", {"WeekOutlookManual", "&Manual"}, "Options2WeekOutlook");
}

// Both items are written on each call, so exactly one of the two carries the mark; nothing here
// groups them to do that by themselves.
void PatientDatabaseMenuBar::UpdateOutlookItems(bool outlookAuto) {
    if (MenuItem* automatic = Item(QStringLiteral("WeekOutlookAutomatic"))) {
        automatic->SetHasCheckMark(outlookAuto);
    }
    if (MenuItem* manual = Item(QStringLiteral("WeekOutlookManual"))) {
        manual->SetHasCheckMark(!outlookAuto);
    }
}

bool PatientDatabaseMenuBar::WantsEmail(const PersonsListClass& list, const StaffChoice& choice,
                                        std::string& address) {
    address.clear();
    if (choice.everyone) {
        return true;
    }
    // numPersons is clamped to 0 and to the vector's size: with 10 entries, 3 searches the first
    // three, -1 none and 50 all ten.
    const size_t count =
        std::min(list.persons.size(), size_t(std::max<int32_t>(list.numPersons, 0)));
    for (size_t i = 0; i < count; ++i) {
        const PersonClass& person = list.persons[i];
        if (SameName(person.name, choice.name)) {
            address = person.address;
            // The first match decides even when it refuses mail, and later duplicates are not
            // looked at. The address is filled in either way, so callers must go by the return
            // value.
            return person.email;
        }
    }
    return false;
}

void PatientDatabaseMenuBar::UpdateEmailItems(const StaffChoice& doctor,
                                              const StaffChoice& resident,
                                              const StaffChoice& planner) {
    struct Filter {
        const char* item;
        const char* role; // with the access key of the item's caption as built
        const char* everyone;
        const PersonsListClass& list;
        const StaffChoice& choice;
    };
    const Filter filters[] = {
        {"EmailSendToDoctor", "&Doctor", "All &Doctors", gDoctors, doctor},
        {"EmailSendtoResident", "&Resident", "All &Residents", gResidents, resident},
        {"EmailSendtoPlanner", "&Planner", "All &Planners", gPlanners, planner},
    };
    // The lists are the globals as they stand at the call, so a changed list shows up only after
    // another call. The address found is not used here.
    for (const Filter& filter : filters) {
        MenuItem* item = Item(QLatin1String(filter.item));
        if (!item) {
            continue;
        }
        std::string address;
        const QString role = QLatin1String(filter.role);
        // A person's name is shown as typed, never as an access key.
        QString name = QString::fromStdString(filter.choice.name);
        // Qt reads a single & as an access key mark and && as a literal one: "A&B" becomes "A&&B"
        // and is displayed as A&B.
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        if (WantsEmail(filter.list, filter.choice, address)) {
            if (filter.choice.everyone) {
                item->SetText(QStringLiteral("Send to ") + QLatin1String(filter.everyone));
            } else {
                item->SetText(QStringLiteral("Send to ") + role + QLatin1Char(' ') + name);
            }
            item->setEnabled(true);
        } else {
            // Reached only for a single name, since everyone is always accepted. A name missing
            // from the list gets this caption too: "X" as doctor gives "&Doctor X does not want
            // email", disabled.
            item->SetText(role + QLatin1Char(' ') + name + QStringLiteral(" does not want email"));
            item->setEnabled(false);
        }
    }
}
