#pragma once

#include <cstdint>

// The two settings files of the per-user preferences folder: "VelquinPreferences" (gPrefs) and
// "VelquinRVPreferences" (gRVPrefs). Both are written to a temporary file renamed into place.

// What the last load found.
enum class SettingsFileState {
    NotLoaded,      // no load yet, or no preferences folder
    Missing,        // no file: the defaults were written as a new file
    Loaded,         // the file was read
    KeptUnreadable, // the file exists but could not be read or is damaged: left as it is
};

// True when the file existed and was read into gPrefs. A missing file gets the defaults and a
// new file (result false). A file that exists but cannot be read, ends early or has a damaged
// header leaves gPrefs as it was, stays on disk untouched, and gives false after telling the
// user. A file holding a password in the clear is rewritten at once, the password moved into
// the secret store (kept in the file, with a message, when the store cannot take it).
bool LoadPreferences();
// True when an existing file was replaced by gPrefs; false (nothing written) when there is no
// file or the write failed, which keeps the old file.
bool SavePreferences();
SettingsFileState LastPreferencesLoad();
// Writes date (yyyymmdd) as the day of the last daily mailing into the existing preferences file
// and changes nothing else in it: settings changed for this run only stay out of the file. False
// (nothing written) when there is no file, it is not a preferences file or too old to hold the
// date, or the write failed.
bool SaveLastScheduledEmailDate(int32_t date);
// The same for the latest day whose daily mailing could not be made.
bool SaveMissedScheduledEmailDate(int32_t date);

bool LoadRVPreferences();
bool SaveRVPreferences();
SettingsFileState LastRVPreferencesLoad();

// Start-up: loads the file and, when it was missing, replaces the new file of defaults as the
// program always has; a file kept because it could not be read is never overwritten here.
// Returns the value of gPrefsFound: true when the preferences file holds gPrefs.
bool LoadPreferencesAtStartUp();
// The same for the record-and-verify file; true when it was found and read.
bool LoadRVPreferencesAtStartUp();
