#pragma once

#include <array>
#include <cstdint>
#include <string>

// The user's preferences. A new record holds empty texts, zero numbers and false flags; Init
// gives the defaults.
class PrefsClass {
public:
    // Program version that wrote these preferences: major * 100 + minor * 10 + patch.
    int32_t version = 0;

    // Default holiday set: a holidays file name without ".txt", or "none".
    std::string holidays;
    // Folder of the program's data files; empty selects the program's own folder.
    std::string dataFolder;
    // Treatment days per week given to new courses, 1 to 7.
    int32_t TxDaysPerWk = 0;
    // Half-life in days and RBE of the user-defined radionuclide (code 999).
    double otherThalf = 0;
    double otherRBE = 0;
    // The clinic's standard treatment week, 0 Sunday to 6 Saturday.
    std::array<bool, 7> dayEnabled{};

    void Init();
    void InitLocalizationSettings();

    // Number of treatment weekdays in dayEnabled.
    int32_t CalcEnabledDays() const;
    // Sets one weekday; a week left with no treatment day becomes Monday to Friday again.
    // Days outside 0 to 6 are ignored.
    void SetDayEnabled(int64_t day, bool enabled);
};

extern PrefsClass gPrefs;
