#pragma once

#include "settings/PersonClass.h"

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

// One staff list, kept in a text file of the staff folder or in a table of the patient
// database.
class PersonsListClass {
public:
    // Number of persons; every operation that changes persons sets it when it ends.
    int32_t numPersons = 0;
    std::vector<PersonClass> persons;

    void Init();

    // Replaces the list with the persons of a staff list file: comment lines ("//" first) and
    // blank lines are skipped; CR LF, LF and CR all end a line, and a byte-order mark is
    // ignored. Returns false, leaving the list as it was, when the first line is not
    // "Velquin Names" (after the beep and the damage message). A stream that fails while
    // reading throws std::ios_base::failure, also leaving the list as it was.
    bool Read(std::istream& in);
    // Writes the header, the comment line and one line per person. Tabs and line breaks inside
    // a field are written as blanks, so they cannot break the line into other fields.
    void Write(std::ostream& out) const;

    // The staff tables: tableName is "Doctors", "Residents" or "Planners"; any other name fails.
    // Replaces the list by the table's rows; false, leaving the list as it was, when the query
    // failed.
    bool ReadFromDatabase(const std::string& tableName);
    // Writes entry personIndex into the table in a transaction of its own: the row whose Name
    // equals the entry's name letter case aside is updated (Private, and Mailsent unless the
    // entry has a mailing time, keep their values), else a row is added.
    bool AddUserToDatabase(int64_t personIndex, const std::string& tableName) const;
    // Writes every entry in list order, each matched as AddUserToDatabase matches it, in one
    // transaction: false (the table unchanged) when any write fails, after one message, the
    // database's own when it gave one, that says what was kept. Deletes no row.
    bool UpdateDatabase(const std::string& tableName) const;
    // The one message of a failed UpdateDatabase: what it kept, the stored list unchanged.
    static std::string NotSavedText(const std::string& tableName);
    // Deletes the row of name from the table in a transaction of its own; the row is found as
    // AddUserToDatabase finds it, letter case aside. True when the table holds no such row
    // afterwards (also when it held none); false when the database failed or is not connected,
    // and the table then keeps its rows.
    static bool DeleteFromDatabase(const std::string& tableName, const std::string& name);

    // Fills the list from its table, or from fileName in the staff folder of the data folder.
    bool Load(const std::string& fileName, bool fromDatabase, const std::string& tableName);
    // Stores the list in its table, or replaces fileName in the staff folder (through a
    // temporary file, so a failed write keeps the old file). Never creates the staff folder. A
    // file another writer changed since this run read or wrote it is replaced only when the user
    // says so (KeptFiles.h); keeping it gives false.
    bool Save(const std::string& fileName, bool toDatabase, const std::string& tableName) const;

    // The address given to a person line without one: the name and this text.
    static constexpr const char* kPlaceholderAddressPart = "@no-address-given.invalid";
};

extern PersonsListClass gDoctors;
extern PersonsListClass gResidents;
extern PersonsListClass gPlanners;
