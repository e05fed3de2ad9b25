#pragma once

#include <string>

// Plans kept in the Patients table of the patient database: one row per plan, keyed by the plan's
// file name, with its patient, staff, a summary of the eight course slots and the whole plan
// document.

// Stores the open plan as its row, replacing the row stored earlier under the same key, with one
// statement in a transaction: of two workstations storing the same plan at once both succeed and
// the later row stays. After any failure the database is as it was, and the user has been told
// once, with the reason, that the plan was not stored. With no open connection it does nothing.
// True when the row was stored.
bool AddPatientToDatabase();

// Writes the stored document of the row with that key into a new file of this run's private
// fetch folder (FetchedImageFolder: "VelquinTempFileImage-<unique>.vqn", mode 0600) and returns
// its path; "unknown.vqn" when nothing was written. Opening the file removes it.
std::string GetPatientFromDatabase(const std::string& key);

// Text of a course start date as the date columns hold it (YYYY-MM-DD, local calendar date), so
// that it compares and sorts as a date in both databases.
std::string DatabaseDateText(double secondsFrom1970);

// What GetPatientFromDatabase returns when it wrote nothing.
inline constexpr const char* kNothingFetched = "unknown.vqn";
