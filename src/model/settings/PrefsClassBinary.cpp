#include "base/AppVersion.h"
#include "base/BinaryStream.h"
#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "settings/SettingsFiles.h"

#include <cmath>

namespace {

constexpr const char* kHeader = "Velquin Preferences";

// A password item: the text itself when the file holds it in the clear, else the secret store's
// entry, fetched when the password is first read (an empty password is never stored).
void ReadPassword(BinaryStream& stream, SecretField& password, const char* entry, bool& inClear) {
    std::string item = stream.ReadText();
    if (!item.empty()) {
        inClear = true;
        password = std::move(item);
    } else {
        password.FetchWhenRead(entry);
    }
}

bool PositiveAndFinite(double value) {
    return std::isfinite(value) && value > 0;
}

// A yyyymmdd date with a month 1-12 and a day 1-31; anything else reads as "never".
bool PlausibleDate(int32_t date) {
    const int32_t year = date / 10000;
    const int32_t month = date / 100 % 100;
    const int32_t day = date % 100;
    return year >= 1900 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

} // namespace

bool PrefsClass::Read(BinaryStream& stream, bool* passwordInClear) {
    if (passwordInClear) {
        *passwordInClear = false;
    }
    if (!EqualsIgnoringCase(stream.ReadText(), kHeader)) {
        Beep();
        ShowMessage("The Velquin Preferences file appears to be damaged.");
        return false;
    }

    // Everything goes into a copy first, so that a file ending early changes nothing.
    PrefsClass staged = *this;
    bool inClear = false;
    staged.version = stream.ReadInt32();
    staged.databaseLocation = stream.ReadInt32();
    staged.emailTime = stream.ReadInt32();
    staged.numDays = stream.ReadInt32();
    staged.autoDeleteDays = stream.ReadInt32();
    staged.TxDaysPerWk = stream.ReadInt32();
    // More than seven days a week would reach every new course; such a value reads as unset.
    if (staged.TxDaysPerWk < 1 || staged.TxDaysPerWk > 7) {
        staged.TxDaysPerWk = 5;
    }
    staged.updatesTimeout = stream.ReadInt32();
    if (staged.updatesTimeout < 1) {
        staged.updatesTimeout = 30;
    }
    // The first spare integers carry the mail transport and the date of the last daily
    // mailing; files that predate them hold 0 there (STARTTLS required, never mailed).
    staged.smtpSecurity = stream.ReadInt32();
    if (staged.smtpSecurity < kSmtpStartTls || staged.smtpSecurity > kSmtpNoTls) {
        staged.smtpSecurity = kSmtpStartTls;
    }
    if (staged.version >= 110) {
        staged.lastScheduledEmailDate = stream.ReadInt32();
        if (!PlausibleDate(staged.lastScheduledEmailDate)) {
            staged.lastScheduledEmailDate = 0;
        }
        // The next spare integer carries the latest day whose mailing could not be made; files
        // that predate it hold 0 there (none).
        staged.missedScheduledEmailDate = stream.ReadInt32();
        if (!PlausibleDate(staged.missedScheduledEmailDate)) {
            staged.missedScheduledEmailDate = 0;
        }
        stream.Skip(14 * 4);
    } else {
        staged.lastScheduledEmailDate = 0;
        staged.missedScheduledEmailDate = 0;
    }

    staged.makeupThreshold = stream.ReadDouble();
    if (!PositiveAndFinite(staged.makeupThreshold)) {
        staged.makeupThreshold = 15;
    }
    staged.otherThalf = stream.ReadDouble();
    if (!PositiveAndFinite(staged.otherThalf)) {
        staged.otherThalf = 59.4;
    }
    // The first spare double carries otherRBE; files that predate it hold 0.0 there, and the
    // record then keeps the RBE it had.
    const double storedRBE = stream.ReadDouble();
    if (PositiveAndFinite(storedRBE)) {
        staged.otherRBE = storedRBE;
    }
    stream.Skip(5 * 8);

    staged.smtpAuthenticate = stream.ReadBoolean();
    staged.emailEnable = stream.ReadBoolean();
    staged.doctorsSQL = stream.ReadBoolean();
    staged.residentsSQL = stream.ReadBoolean();
    staged.plannersSQL = stream.ReadBoolean();
    staged.saveLocalPatient = stream.ReadBoolean();
    staged.autoDelete = stream.ReadBoolean();
    staged.checkForUpdates = stream.ReadBoolean();
    if (staged.version >= 118) {
        for (bool& day : staged.dayEnabled) {
            day = stream.ReadBoolean();
        }
        stream.ReadBoolean();
    } else {
        staged.dayEnabled = {false, true, true, true, true, true, false};
    }

    staged.smtpPort = stream.ReadText();
    staged.smtpServer = stream.ReadText();
    staged.smtpUsername = stream.ReadText();
    ReadPassword(stream, staged.smtpPassword, kSmtpPasswordEntry, inClear);
    staged.databaseHost = stream.ReadText();
    staged.databasePort = stream.ReadText();
    staged.databaseUsername = stream.ReadText();
    ReadPassword(stream, staged.databasePassword, kDatabasePasswordEntry, inClear);

    if (staged.version >= 111) {
        staged.holidays = stream.ReadText();
        staged.emailFromAddress = stream.ReadText();
        staged.databaseTimeOut = stream.ReadText();
        staged.emailSubject = stream.ReadText();
        staged.clinicName = stream.ReadText();
        staged.billingCode = stream.ReadText();
        staged.dataFolder = stream.ReadText();
        staged.patientsFolder = stream.ReadText();
    }
    if (staged.version >= 134) {
        staged.databaseFile = stream.ReadText();
        staged.databaseName = stream.ReadText();
        staged.toleranceFile = stream.ReadText();
        for (int i = 0; i < 5; ++i) {
            stream.ReadText();
        }
    } else {
        staged.databaseFile.clear();
        staged.databaseName.clear();
        staged.toleranceFile.clear();
    }
    if (staged.version < 182) {
        staged.dataFolder.clear();
    }

    *this = std::move(staged);
    if (passwordInClear) {
        *passwordInClear = inClear;
    }
    return true;
}

bool PrefsClass::StorePasswords() const {
    SecretStore* store = GetSecretStore();
    if (!store) {
        return false;
    }
    // A password still in the store, never read, is kept there as it is.
    const bool smtpKept = smtpPassword.Pending() ||
                          StoreUnlessBuiltIn(*store, kSmtpPasswordEntry, smtpPassword, "");
    const bool databaseKept =
        databasePassword.Pending() ||
        StoreUnlessBuiltIn(*store, kDatabasePasswordEntry, databasePassword, "");
    return smtpKept && databaseKept;
}

bool PrefsClass::Write(BinaryStream& stream) {
    stream.WriteText(kHeader);
    version = AppVersionWord();
    stream.WriteInt32(version);
    stream.WriteInt32(databaseLocation);
    stream.WriteInt32(emailTime);
    stream.WriteInt32(numDays);
    stream.WriteInt32(autoDeleteDays);
    stream.WriteInt32(TxDaysPerWk);
    stream.WriteInt32(updatesTimeout);
    stream.WriteInt32(smtpSecurity);
    stream.WriteInt32(lastScheduledEmailDate);
    stream.WriteInt32(missedScheduledEmailDate);
    for (int i = 0; i < 14; ++i) {
        stream.WriteInt32(0);
    }

    stream.WriteDouble(std::isfinite(makeupThreshold) ? makeupThreshold : 0.0);
    stream.WriteDouble(std::isfinite(otherThalf) ? otherThalf : 0.0);
    stream.WriteDouble(std::isfinite(otherRBE) ? otherRBE : 0.0);
    for (int i = 0; i < 5; ++i) {
        stream.WriteDouble(0.0);
    }

    stream.WriteBoolean(smtpAuthenticate);
    stream.WriteBoolean(emailEnable);
    stream.WriteBoolean(doctorsSQL);
    stream.WriteBoolean(residentsSQL);
    stream.WriteBoolean(plannersSQL);
    stream.WriteBoolean(saveLocalPatient);
    stream.WriteBoolean(autoDelete);
    stream.WriteBoolean(checkForUpdates);
    for (bool day : dayEnabled) {
        stream.WriteBoolean(day);
    }
    stream.WriteBoolean(true);

    stream.WriteText(smtpPort);
    stream.WriteText(smtpServer);
    stream.WriteText(smtpUsername);
    stream.WriteText("");
    stream.WriteText(databaseHost);
    stream.WriteText(databasePort);
    stream.WriteText(databaseUsername);
    stream.WriteText("");

    stream.WriteText(holidays);
    stream.WriteText(emailFromAddress);
    stream.WriteText(databaseTimeOut);
    stream.WriteText(emailSubject);
    stream.WriteText(clinicName);
    stream.WriteText(billingCode);
    stream.WriteText(dataFolder);
    stream.WriteText(patientsFolder);
    stream.WriteText(databaseFile);
    stream.WriteText(databaseName);
    stream.WriteText(toleranceFile);
    for (int i = 0; i < 5; ++i) {
        stream.WriteText("none");
    }
    return StorePasswords();
}
