#include "settings/PrefsClass.h"

#include "state/AppVersion.h"

PrefsClass gPrefs;

namespace {

void SetStandardWeek(std::array<bool, 7>& week) {
    week = {false, true, true, true, true, true, false};
}

} // namespace

void PrefsClass::Init() {
    version = AppVersionWord();
    InitLocalizationSettings();
}

void PrefsClass::InitLocalizationSettings() {
    holidays = "USA";
    dataFolder.clear();
    TxDaysPerWk = 5;
    otherThalf = 10;
    otherRBE = 1;
    SetStandardWeek(dayEnabled);
}

int32_t PrefsClass::CalcEnabledDays() const {
    int32_t count = 0;
    for (bool enabled : dayEnabled) {
        count += enabled ? 1 : 0;
    }
    return count;
}

void PrefsClass::SetDayEnabled(int64_t day, bool enabled) {
    if (day < 0 || day >= static_cast<int64_t>(dayEnabled.size())) {
        return;
    }
    dayEnabled[static_cast<size_t>(day)] = enabled;
    if (CalcEnabledDays() < 1) {
        SetStandardWeek(dayEnabled);
    }
}
