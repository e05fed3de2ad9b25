#pragma once

#include <string>

// The clinic's holiday rules in gHolidays follow the holiday set the plan names (gHolidaySet).
// A plan brought back from the restore image, opened from a file or the database, or made anew
// may name another set than the one whose rules are loaded; FollowPlanHolidaySet then loads the
// plan's set, so that its dates, fraction numbers and BED corrections are those it was made
// under. Loading is staged: a set that cannot be read leaves the rules in force untouched.

// Loads the rules of gHolidaySet into gHolidays when it is not the set last asked for (letter
// case aside). When the set cannot be read the rules in force stay, gHolidaySet keeps the
// plan's set name and the user is told once; asking again for the same set does nothing until
// another set has been asked for. True when the rules in force are those of gHolidaySet.
bool FollowPlanHolidaySet();

// The set whose rules gHolidays holds; empty when it holds none loaded from a set.
const std::string& HolidayRulesInForce();

// Bookkeeping of LoadHolidays and of start-up: the set last asked for, and the set whose rules
// were read into gHolidays.
void NoteHolidaySetAsked(const std::string& name);
void NoteHolidayRulesInForce(const std::string& name);
// Forgets both, as when gHolidays is emptied by the program-wide defaults.
void ForgetHolidayRules();
