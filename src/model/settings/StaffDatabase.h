#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One row of a staff table ("Doctors", "Residents" or "Planners"). The column Private is not
// part of it; Mailsent is read by SelectRows and written only as UpdateRow and InsertRow say.
struct StaffRow {
    std::string name;     // column Name (primary key)
    bool email = false;   // column Email
    std::string mailDays; // column Maildays
    std::string address;  // column Address
    double mailSent = 0;  // column Mailsent, seconds since 1970; 0 when NULL or unreadable
};

// The staff tables of the patient database as the staff lists need them. The storage layer
// implements it on the connected database (local file or server, as the preference
// databaseLocation chooses) and installs it with SetStaffDatabase; tests install a fake.
//
// Every operation returns false when the selected database is not connected (without a message)
// or when the database reports an error (after showing the database's own message, which names
// the failing operation). The table name is always one of "Doctors", "Residents", "Planners";
// values travel as bound parameters, never in statement text.
class StaffDatabase {
public:
    virtual ~StaffDatabase() = default;

    // Every row of the table, in the order the database returns them. NULL columns read as empty
    // texts and false. callerName is the operation named in an error message.
    virtual bool SelectRows(const std::string& table, const std::string& callerName,
                            std::vector<StaffRow>& rows) = 0;

    // The row whose Name equals storedName exactly gets the four columns of row (its Name may
    // change letter case). Private is never touched; Mailsent is set only when mailSent holds a
    // time (seconds since 1970, stored as a date-time in the computer's time zone), otherwise it
    // keeps its value.
    virtual bool UpdateRow(const std::string& table, const std::string& storedName,
                           const StaffRow& row, std::optional<double> mailSent) = 0;

    // Adds a row; Private stays NULL, Mailsent is NULL unless mailSent holds a time.
    virtual bool InsertRow(const std::string& table, const StaffRow& row,
                           std::optional<double> mailSent) = 0;

    // Deletes the row whose Name equals storedName exactly (the key: at most one row).
    virtual bool DeleteRow(const std::string& table, const std::string& storedName) = 0;

    // "begin transaction", commit and rollback of the selected database.
    virtual bool BeginTransaction() = 0;
    virtual bool Commit() = 0;
    virtual bool Rollback() = 0;

    // While the returned scope lives, the message of a database failure also says notDone (what
    // the failure means for the user's action), so that it is the action's one message. None
    // by default: the failure's message stays as the database gives it.
    virtual std::shared_ptr<void> ReportFailuresAs(const std::string& notDone) {
        (void)notDone;
        return nullptr;
    }
};

// The installed database; nullptr until the storage layer installs one (every staff-table
// operation then fails as on a database that is not connected).
void SetStaffDatabase(std::shared_ptr<StaffDatabase> database);
StaffDatabase* GetStaffDatabase();
