#pragma once

#include "settings/SecretField.h"

#include <array>
#include <cstdint>
#include <string>

class BinaryStream;

// Where the patient database lies, as the preference databaseLocation stores it (and the
// record-and-verify preferences likewise). Fixed stored values; any other value connects
// nowhere.
enum DatabaseLocation : int32_t {
    kDatabaseLocalFile = 0,
    kDatabaseServer = 1,
};

// How mail reaches the SMTP server, as the preference smtpSecurity stores it. Fixed stored
// values; files written before the setting existed hold 0 there, the safe default.
enum SmtpSecurity : int32_t {
    kSmtpStartTls = 0,    // plain connection upgraded by STARTTLS, which the server must offer
    kSmtpImplicitTls = 1, // TLS from the first byte (usually port 465)
    kSmtpNoTls = 2,       // no encryption; allowed only without log-in
};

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
    // The preferences' own treatment week (Init): five days, Monday to Friday.
    static constexpr int32_t kStandardTxDaysPerWk = 5;
    static constexpr std::array<bool, 7> kStandardWeek = {false, true, true, true,
                                                          true,  true, false};
    // Half-life in days and RBE of the user-defined radionuclide (code 999).
    double otherThalf = 0;
    double otherRBE = 0;
    // The clinic's standard treatment week, 0 Sunday to 6 Saturday.
    std::array<bool, 7> dayEnabled{};

    // Patient database: a DatabaseLocation code (0 the local database file, 1 the server).
    int32_t databaseLocation = 0;
    std::string databaseHost;
    std::string databasePort;
    std::string databaseUsername;
    // Never written into the preferences file: kept in the per-user secret store.
    SecretField databasePassword;
    // Connection time-out of the server in seconds, as text.
    std::string databaseTimeOut;
    // Database name on the server; empty selects "VelquinDatabase".
    std::string databaseName;
    // Local database file; empty selects the default file in the data folder.
    std::string databaseFile;
    // Saving a plan to the database also writes a plan file into the patients folder.
    bool saveLocalPatient = false;
    bool autoDelete = false;
    // Days after a patient's final course at which automatic deletion removes the patient.
    int32_t autoDeleteDays = 0;

    std::string smtpUsername;
    // Never written into the preferences file: kept in the per-user secret store.
    SecretField smtpPassword;
    std::string smtpServer;
    bool smtpAuthenticate = false;
    std::string smtpPort;
    // A SmtpSecurity code; the server's certificate is always verified under TLS.
    int32_t smtpSecurity = kSmtpStartTls;

    // Hour of the day, 0 to 23, of the scheduled e-mail.
    int32_t emailTime = 0;
    bool emailEnable = false;
    std::string emailFromAddress;
    std::string emailSubject;
    // Days, 0 to 14, that the scheduled e-mail looks ahead.
    int32_t numDays = 0;
    // Local date of the last daily mailing as yyyymmdd, 0 when none has run yet.
    int32_t lastScheduledEmailDate = 0;
    // Local date (yyyymmdd) of the latest day whose daily mailing could not be made, 0 when none.
    int32_t missedScheduledEmailDate = 0;

    // Each staff list is kept in its database table (true) or in its text file.
    bool doctorsSQL = false;
    bool residentsSQL = false;
    bool plannersSQL = false;

    std::string clinicName;
    // Printed on the patient lines of reports.
    std::string billingCode;
    // Folder of plan files; empty selects the default patients folder.
    std::string patientsFolder;
    bool checkForUpdates = false;
    // Time-out of the update check in seconds.
    int32_t updatesTimeout = 0;
    // Tolerance data file name.
    std::string toleranceFile;
    // Makeup calculator warning threshold, percent of the first prescribed dose per fraction.
    double makeupThreshold = 15;

    // Sets version to the running program's number and every setting to its default.
    void Init();
    void InitDatabaseSettings();
    void InitSMTPSettings();
    void InitScheduledEmailSettings();
    // Also sets numDays, although the dialog shows it on the scheduled e-mail page.
    void InitLocalizationSettings();
    void InitDoctors();
    void InitResidents();
    void InitPlanners();
    // The "Defaults" button of the preferences dialog: the group of the page shown (0 database,
    // 1 SMTP, 2 scheduled e-mail, 3 doctors, 4 residents, 5 planners, 6 localization), Init for
    // any other page.
    void InitPage(int32_t page);

    // Fills the record from a preferences file. Returns false, changing nothing, when the header
    // is not "Velquin Preferences" (after the beep and the damage message). A file that ends
    // early throws BinaryStreamError and changes nothing either. passwordInClear, when given,
    // tells whether a password was taken from the file itself rather than the secret store.
    bool Read(BinaryStream& stream, bool* passwordInClear = nullptr);
    // Writes the record as a preferences file with empty password items, sets version to the
    // running program's number and keeps both passwords in the secret store. Returns false when
    // the secret store could not keep them (the file is complete all the same).
    bool Write(BinaryStream& stream);
    // Keeps both passwords in the secret store; false when it could not.
    bool StorePasswords() const;

    // Makes this record equal to other; the two share nothing afterwards.
    void Copy(const PrefsClass& other);

    // Number of treatment weekdays in dayEnabled.
    int32_t CalcEnabledDays() const;
    // Sets one weekday; a week left with no treatment day becomes Monday to Friday again.
    // Days outside 0 to 6 are ignored.
    void SetDayEnabled(int64_t day, bool enabled);
};

extern PrefsClass gPrefs;
