#pragma once

#include "state/MyDateClass.h"

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class BinaryStream;

// A holiday list: entries in the order they were added, and the names of the twelve months.
// The program keeps three: gHolidays (the clinic's rules), gPlanHolidays (the plan's closed
// dates) and gScanHolidays (closed dates of scanned plan files).
class HolidayClass {
public:
    // Entries as last counted; every walk over the list uses dateList.size() instead.
    int32_t numDays = 0;
    std::vector<MyDateClass> dateList;
    // Index n (1 to 12) names month n, index 0 holds "?" after Init; index 13 is never written.
    std::array<std::string, 14> monthName;
    // The last year the set's dated entries cover, as its file states it in a comment line of
    // its own ("// dated entries until 2051"); 0 when the file states none. Read takes it, Write
    // writes it back, so a set edited and saved keeps it.
    int32_t datedUntil = 0;

    // The last year whose moving and observed holidays the set lists as dated entries:
    // datedUntil when stated, else the latest year of an entry that holds for one year only (a
    // plan's closed dates aside); 0 for a set of every-year rules alone, which has no such end.
    int32_t LastDatedYear() const;

    // No entries, default month names.
    void Init();

    // Holidays text file. Read empties the entries and fills them and the month names; it
    // returns false (after telling the user) when the header line is missing.
    bool Read(std::istream& in);
    void Write(std::ostream& out) const;

    // The record of the list's closed dates (schedule 8) inside plan documents. ReadBinary
    // appends the valid dates of one record; it neither empties the list nor touches numDays.
    void WriteBinary(BinaryStream& out) const;
    void ReadBinary(BinaryStream& in, int64_t version);
};
