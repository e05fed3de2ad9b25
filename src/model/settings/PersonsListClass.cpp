/*
 * Moves a staff list between memory and either a tab-separated text file or a database table; Load
 * and Save choose the side by their flag. Reading builds a new list aside and swaps it in at the
 * end, so a failure leaves the old one standing. Database writes look up the existing rows and
 * change them inside one transaction, matching names without regard to letter case. For text
 * files, Load records the file's identity and Save checks it before replacing the file, then
 * records the new one.
 */
#include "settings/PersonsListClass.h"

#include "base/UserAlerts.h"
#include "settings/KeptFiles.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"
#include "settings/StaffDatabase.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

PersonsListClass gDoctors;
PersonsListClass gResidents;
PersonsListClass gPlanners;

namespace {

constexpr const char* kHeader = "Velquin Names";
constexpr const char* kComment =
    "// a list in the form NAME <tab> EMAIL(T or F) <tab> MAILDAYS <tab> ADDRESS";

// One line ended by CR LF, LF or CR; false at the end of the stream with nothing read.
bool ReadLine(std::istream& in, std::string& line) {
    line.clear();
    // The true argument keeps the sentry from skipping leading white space, which would swallow
    // empty fields and blank lines.
    std::istream::sentry sentry(in, true);
    if (!sentry) {
        return false;
    }
    std::streambuf* buffer = in.rdbuf();
    bool any = false;
    while (true) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            // A last line without a line ending still counts; only an end met before any character
            // gives false.
            return any;
        }
        any = true;
        if (c == '\n') {
            return true;
        }
        if (c == '\r') {
            // Looks at the next character without taking it, so CR LF ends one line, while a lone
            // CR leaves the next line's first character in place.
            if (buffer->sgetc() == '\n') {
                buffer->sbumpc();
            }
            return true;
        }
        line += static_cast<char>(c);
    }
}

bool IsBlank(const std::string& line) {
    return line.find_first_not_of(" \t") == std::string::npos;
}

// Empty fields are kept, so positions stay fixed: "Ann<tab><tab>2" gives "Ann", "" and "2". The
// result has at least one field, even for an empty line.
std::vector<std::string> SplitAtTabs(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

// Only the first character counts, so "T", "true", "Yes" and "1" all mean yes, while an empty
// field or one starting with a blank means no.
bool EmailFlag(const std::string& field) {
    if (field.empty()) {
        return false;
    }
    const char c = field[0];
    return c == 't' || c == 'T' || c == 'y' || c == 'Y' || c == '1';
}

std::string FieldText(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (c == '\t' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

// Callers test the table name here before they start any query or transaction with it.
bool IsStaffTable(const std::string& table) {
    return table == "Doctors" || table == "Residents" || table == "Planners";
}

// Gives nullopt when either folder is absent or cannot be examined; neither is created here.
std::optional<fs::path> StaffFolder() {
    const fs::path dataFolder = GetDataFolder();
    std::error_code error;
    if (!fs::is_directory(dataFolder, error)) {
        return std::nullopt;
    }
    const fs::path staff = dataFolder / "VelquinStaff";
    if (!fs::is_directory(staff, error)) {
        return std::nullopt;
    }
    return staff;
}

StaffRow RowOf(const PersonClass& person) {
    return {person.name, person.email, person.mailDays, person.address};
}

// Zero, negative, infinite and not-a-number times all give nullopt, which tells the database call
// that there is no mailing time to write.
std::optional<double> MailingTime(const PersonClass& person) {
    if (std::isfinite(person.mailSent) && person.mailSent > 0) {
        return person.mailSent;
    }
    return std::nullopt;
}

void RollBack(StaffDatabase& database) {
    if (!database.Rollback()) {
        ShowMessage("AddUserToDatabase rollback failed.");
    }
}

} // namespace

void PersonsListClass::Init() {
    numPersons = 0;
    persons.clear();
}

bool PersonsListClass::Read(std::istream& in) {
    std::string line;
    ReadLine(in, line);
    // A failed stream also leaves the line empty, so it is tested before the header; otherwise a
    // read error would be reported as a damaged file.
    if (in.bad()) {
        throw std::ios_base::failure("staff list read failed");
    }
    // The mark is three bytes in UTF-8 and would make the header comparison fail.
    if (line.rfind("\xEF\xBB\xBF", 0) == 0) {
        line.erase(0, 3);
    }
    if (!EqualsIgnoringCase(line, kHeader)) {
        Beep();
        ShowMessage("The Velquin names file appears to be damaged.");
        return false;
    }
    std::vector<PersonClass> staged;
    while (ReadLine(in, line)) {
        if (line.rfind("//", 0) == 0 || IsBlank(line)) {
            continue;
        }
        std::vector<std::string> fields = SplitAtTabs(line);
        // Short lines are padded with empty fields so that the indexes below exist; fields past
        // the fourth are ignored. A line holding only "Ann" gives no e-mail, no mail days (the
        // default from Init is overwritten) and the address "Ann@no-address-given.invalid".
        fields.resize(std::max<size_t>(fields.size(), 4));
        PersonClass person;
        person.Init();
        person.name = fields[0];
        person.mailDays = fields[2];
        person.email = EmailFlag(fields[1]);
        person.address = fields[3].empty() ? fields[0] + kPlaceholderAddressPart : fields[3];
        staged.push_back(std::move(person));
    }
    if (in.bad()) {
        throw std::ios_base::failure("staff list read failed");
    }
    persons = std::move(staged);
    numPersons = static_cast<int32_t>(persons.size());
    return true;
}

void PersonsListClass::Write(std::ostream& out) const {
    out << kHeader << '\n' << kComment << '\n';
    for (const PersonClass& person : persons) {
        // The flag is written as a whole word, which EmailFlag reads back by its first letter.
        out << FieldText(person.name) << '\t' << (person.email ? "true" : "false") << '\t'
            << FieldText(person.mailDays) << '\t' << FieldText(person.address) << '\n';
    }
}

bool PersonsListClass::ReadFromDatabase(const std::string& tableName) {
    StaffDatabase* database = GetStaffDatabase();
    if (!database || !IsStaffTable(tableName)) {
        return false;
    }
    std::vector<StaffRow> rows;
    if (!database->SelectRows(tableName, "ReadFromDatabase", rows)) {
        return false;
    }
    std::vector<PersonClass> staged;
    staged.reserve(rows.size());
    for (StaffRow& row : rows) {
        PersonClass person;
        person.Init();
        person.name = std::move(row.name);
        person.email = row.email;
        person.mailDays = std::move(row.mailDays);
        person.address = std::move(row.address);
        // The time the table holds; a row without one keeps the time this run knows.
        person.mailSent = row.mailSent;
        // Written as a negated comparison so that a not-a-number time also counts as missing.
        if (!(person.mailSent > 0)) {
            // The old list is still needed here, which is why it is replaced only after the loop.
            // When several old entries share the name, the first one's time is taken.
            for (const PersonClass& before : persons) {
                if (EqualsIgnoringCase(before.name, person.name)) {
                    person.mailSent = before.mailSent;
                    break;
                }
            }
        }
        staged.push_back(std::move(person));
    }
    persons = std::move(staged);
    numPersons = static_cast<int32_t>(persons.size());
    return true;
}

bool PersonsListClass::AddUserToDatabase(int64_t personIndex, const std::string& tableName) const {
    StaffDatabase* database = GetStaffDatabase();
    // The index is checked before it is used on persons; an index equal to the size is already out
    // of range.
    if (personIndex < 0 || personIndex >= static_cast<int64_t>(persons.size()) ||
        !IsStaffTable(tableName) || !database) {
        ShowMessage("AddUserToDatabase failed.");
        return false;
    }
    const PersonClass& person = persons[static_cast<size_t>(personIndex)];

    // The transaction covers the look-up too, so the row found is the row written.
    if (!database->BeginTransaction()) {
        return false;
    }
    std::vector<StaffRow> rows;
    if (!database->SelectRows(tableName, "AddUserToDatabase", rows)) {
        RollBack(*database);
        ShowMessage("AddUserToDatabase failed.");
        return false;
    }
    const StaffRow* match = nullptr;
    for (const StaffRow& row : rows) {
        if (EqualsIgnoringCase(row.name, person.name)) {
            match = &row;
            break;
        }
    }
    // The update is addressed by the stored spelling, since the entry may differ in case: an entry
    // "ann lee" updates the row "Ann Lee". The match points into rows, which must stay unchanged
    // until this call is done.
    const bool written =
        match ? database->UpdateRow(tableName, match->name, RowOf(person), MailingTime(person))
              : database->InsertRow(tableName, RowOf(person), MailingTime(person));
    // Commit runs only after a successful write; a failure of either goes to the rollback.
    if (!written || !database->Commit()) {
        RollBack(*database);
        return false;
    }
    return true;
}

bool PersonsListClass::UpdateDatabase(const std::string& tableName) const {
    StaffDatabase* database = GetStaffDatabase();
    if (!database || !IsStaffTable(tableName)) {
        return false;
    }
    // Since this method deletes no rows, an empty list has nothing to write and succeeds without a
    // transaction.
    if (persons.empty()) {
        return true;
    }
    // One transaction for the whole list: a failure part-way, or a lost server, leaves the
    // table as it was, never a mix of old and new rows. The user hears of it once: from the
    // database, with what was kept, or else from here.
    const std::string notSaved = NotSavedText(tableName);
    int told = 0;
    const UserAlertHandlers saved = GetUserAlertHandlers();
    UserAlertHandlers counting = saved;
    // Passes each message on to the user's own handler while counting it, so that failed() can
    // tell whether the database has already spoken.
    counting.showMessage = [&told, &saved](const std::string& text) {
        ++told;
        if (saved.showMessage) {
            saved.showMessage(text);
        }
    };
    SetUserAlertHandlers(counting);
    // Puts the handlers back on each way out, exceptions included. The counting handler refers to
    // the locals told and saved, so it must not stay installed after this method returns. Being
    // declared after them, this object is destroyed while they still exist.
    struct Restore {
        const UserAlertHandlers& handlers;
        ~Restore() { SetUserAlertHandlers(handlers); }
    } restore{saved};
    // Held until the method ends; as the later local, it is released before the handlers are put
    // back.
    const std::shared_ptr<void> outcome = database->ReportFailuresAs(notSaved);
    const auto failed = [&] {
        // The database has ended a failed statement's transaction itself, and a lost server's
        // with its session: whether this rollback succeeds changes nothing the user must know.
        database->Rollback();
        if (told == 0) {
            ShowMessage(notSaved);
        }
        return false;
    };
    if (!database->BeginTransaction()) {
        return failed();
    }
    std::vector<StaffRow> rows;
    if (!database->SelectRows(tableName, "UpdateDatabase", rows)) {
        return failed();
    }
    // The match is looked up anew for each entry, because push_back below may move the rows and
    // leave an earlier pointer dangling.
    for (const PersonClass& person : persons) {
        // Each entry is matched as AddUserToDatabase matches it, against the rows as this
        // transaction has left them so far.
        StaffRow* match = nullptr;
        for (StaffRow& row : rows) {
            if (EqualsIgnoringCase(row.name, person.name)) {
                match = &row;
                break;
            }
        }
        const StaffRow written = RowOf(person);
        const bool ok =
            match ? database->UpdateRow(tableName, match->name, written, MailingTime(person))
                  : database->InsertRow(tableName, written, MailingTime(person));
        if (!ok) {
            return failed();
        }
        // Keeps rows in step with the table. With an empty table and the entries "Lee" and "LEE",
        // the first is inserted and added here; the second then finds it and updates that row
        // instead of inserting another.
        if (match) {
            *match = written;
        } else {
            rows.push_back(written);
        }
    }
    // Success is reported only after the commit, because until then none of the writes is final.
    if (!database->Commit()) {
        return failed();
    }
    return true;
}

std::string PersonsListClass::NotSavedText(const std::string& tableName) {
    return "The " + tableName +
           " list could not be saved in the database; the stored list is unchanged.";
}

bool PersonsListClass::DeleteFromDatabase(const std::string& tableName, const std::string& name) {
    StaffDatabase* database = GetStaffDatabase();
    if (!database || !IsStaffTable(tableName)) {
        return false;
    }
    if (!database->BeginTransaction()) {
        return false;
    }
    std::vector<StaffRow> rows;
    if (!database->SelectRows(tableName, "DoDeleteDBPerson", rows)) {
        database->Rollback();
        return false;
    }
    // Starts as true so that a name without a row still reaches the commit and counts as success.
    bool deleted = true;
    for (const StaffRow& row : rows) {
        if (EqualsIgnoringCase(row.name, name)) {
            // Deletes by the stored spelling, not the caller's, and stops at the first row that
            // matches.
            deleted = database->DeleteRow(tableName, row.name);
            break;
        }
    }
    if (!deleted || !database->Commit()) {
        database->Rollback();
        return false;
    }
    return true;
}

bool PersonsListClass::Load(const std::string& fileName, bool fromDatabase,
                            const std::string& tableName) {
    // The one handler below covers both the unreadable file thrown here and a stream failure
    // thrown by Read, so both end in the same message and false.
    try {
        if (fromDatabase) {
            return ReadFromDatabase(tableName);
        }
        const std::optional<fs::path> staff = StaffFolder();
        if (!staff) {
            return false;
        }
        // Checked before the name is joined to the staff folder.
        if (!IsPlainFileName(fileName)) {
            ShowMessage("The file " + fileName + " does not exist.");
            return false;
        }
        std::string text;
        FileIdentity identity;
        const FileReadStatus status =
            ReadRegularFile(*staff / fileName, text, kMaxListFileBytes, &identity);
        if (status == FileReadStatus::kUnreadable) {
            throw std::ios_base::failure("cannot read " + fileName);
        }
        if (status != FileReadStatus::kRead) {
            ShowMessage(FileReadProblem(status, fileName));
            return false;
        }
        std::istringstream in(text);
        if (!Read(in)) {
            return false;
        }
        // The identity comes from the same read as the text, so a change made after that read
        // shows up as a difference at the next Save. A file that Read refused is not recorded.
        KeepFileIdentity(*staff / fileName, identity);
        return true;
    } catch (const std::ios_base::failure&) {
        ShowMessage(fileName + " an IO exception occurred in PersonsListClass.Load");
        return false;
    }
}

bool PersonsListClass::Save(const std::string& fileName, bool toDatabase,
                            const std::string& tableName) const {
    if (toDatabase) {
        return UpdateDatabase(tableName);
    }
    const std::optional<fs::path> staff = StaffFolder();
    // A missing staff folder or an unsuitable name gives false without a message from here.
    if (!staff || !IsPlainFileName(fileName)) {
        return false;
    }
    // A list another program or workstation saved since this one was read or saved here is
    // replaced only when the user says so.
    const fs::path path = *staff / fileName;
    if (!MayReplaceKeptFile(path)) {
        return false;
    }
    // The whole text is built in memory first, so the file is touched only once its content is
    // complete.
    std::ostringstream text;
    Write(text);
    FileIdentity written;
    // A list opened through a link is saved into the file the link names; the link stays.
    if (!WriteFileAtomically(KeptFileWritePath(path), text.str(), std::nullopt, &written)) {
        return false;
    }
    // Recorded under the name the list was opened by, not the link's target, because the next Save
    // looks it up by that name. Without this step that Save would take our own write for another
    // writer's change.
    KeepFileIdentity(path, written);
    return true;
}
