/*
 * Holds the global preferences and fills them with defaults, one group of settings at a time. Init
 * resets every group and stamps the version, while InitPage resets the single group behind one
 * page number. The enabled treatment days are kept so that editing them through SetDayEnabled
 * cannot leave a week with none.
 */
#include "settings/PrefsClass.h"

#include "base/AppVersion.h"
#include "settings/SecretStore.h"

PrefsClass gPrefs;

namespace {

// The server's standard account and a host name that cannot name a real server (.invalid).
constexpr const char* kDefaultDatabaseUsername = "postgres";
constexpr const char* kPlaceholderSmtpServer = "mail.yourclinic.invalid";

void SetStandardWeek(std::array<bool, 7>& week) {
    week = PrefsClass::kStandardWeek;
}

} // namespace

// The group resets are independent of each other, so their order is free. The version is set only
// here, so resetting a single page keeps the stored one.
void PrefsClass::Init() {
    version = AppVersionWord();
    InitDatabaseSettings();
    InitSMTPSettings();
    InitScheduledEmailSettings();
    InitLocalizationSettings();
    InitDoctors();
    InitResidents();
    InitPlanners();
}

void PrefsClass::InitDatabaseSettings() {
    databaseHost = "127.0.0.1";
    databasePort = "4430";
    databaseUsername = kDefaultDatabaseUsername;
    // No built-in password: the user or the clinic sets one.
    databasePassword.clear();
    databaseTimeOut = "15";
    databaseName.clear();
    databaseFile.clear();
    databaseLocation = kDatabaseLocalFile;
    saveLocalPatient = false;
    autoDelete = false;
    autoDeleteDays = 60;
}

void PrefsClass::InitSMTPSettings() {
    smtpPort = "25";
    smtpServer = kPlaceholderSmtpServer;
    smtpUsername.clear();
    smtpPassword.clear();
    smtpAuthenticate = false;
    smtpSecurity = kSmtpStartTls;
}

void PrefsClass::InitScheduledEmailSettings() {
    emailTime = 4;
    emailEnable = false;
    emailFromAddress.clear();
    emailSubject = "Upcoming Patients";
}

void PrefsClass::InitLocalizationSettings() {
    holidays = "USA";
    numDays = 7;
    clinicName.clear();
    billingCode = "77300";
    toleranceFile = "VelquinTolerance.txt";
    dataFolder.clear();
    patientsFolder.clear();
    checkForUpdates = false;
    updatesTimeout = 30;
    // The day count and the week further down are separate fields, so both are reset here from
    // their standard constants.
    TxDaysPerWk = kStandardTxDaysPerWk;
    makeupThreshold = 15;
    otherThalf = 10;
    otherRBE = 1;
    SetStandardWeek(dayEnabled);
}

void PrefsClass::InitDoctors() {
    doctorsSQL = false;
}

void PrefsClass::InitResidents() {
    residentsSQL = false;
}

void PrefsClass::InitPlanners() {
    plannersSQL = false;
}

// Pages 0 to 6 each reset one group. Any other number, such as -1 or 7, falls to the default and
// resets everything, so an unchecked page number would wipe all settings.
void PrefsClass::InitPage(int32_t page) {
    switch (page) {
    case 0:
        InitDatabaseSettings();
        break;
    case 1:
        InitSMTPSettings();
        break;
    case 2:
        InitScheduledEmailSettings();
        break;
    case 3:
        InitDoctors();
        break;
    case 4:
        InitResidents();
        break;
    case 5:
        InitPlanners();
        break;
    case 6:
        InitLocalizationSettings();
        break;
    default:
        Init();
        break;
    }
}

void PrefsClass::Copy(const PrefsClass& other) {
    // Every member is a value (the week is a std::array), so assignment copies and shares
    // nothing.
    *this = other;
}

// Counts the flags themselves, giving 0 to 7, and does not consult TxDaysPerWk.
int32_t PrefsClass::CalcEnabledDays() const {
    int32_t count = 0;
    for (bool enabled : dayEnabled) {
        count += enabled ? 1 : 0;
    }
    return count;
}

// A day outside 0 to 6 is ignored. If day 3 is the only one enabled and is switched off, the count
// drops to 0 and the whole standard week comes back, so callers should read the flags again after
// a change.
void PrefsClass::SetDayEnabled(int64_t day, bool enabled) {
    if (day < 0 || day >= static_cast<int64_t>(dayEnabled.size())) {
        return;
    }
    dayEnabled[static_cast<size_t>(day)] = enabled;
    if (CalcEnabledDays() < 1) {
        SetStandardWeek(dayEnabled);
    }
}
