/*
 * Reads and writes the settings record held in gRVPrefs as a binary stream: a header text, then
 * integers, doubles, booleans and texts in one fixed order. Read and Write must agree on that
 * order field by field, spare places included. The database password goes to the secret store
 * through StorePassword, and Write leaves its place in the stream empty.
 */
#include "settings/RVPrefsClass.h"

#include "base/AppVersion.h"
#include "base/BinaryStream.h"
#include "base/UserAlerts.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "settings/SettingsFiles.h"

RVPrefsClass gRVPrefs;

namespace {

constexpr const char* kHeader = "RV Preferences";

} // namespace

void RVPrefsClass::Init() {
    version = AppVersionWord();
    databaseHost = "127.0.0.1";
    databasePort = "4430";
    databaseUsername = "postgres";
    databasePassword.clear();
    databaseLocation = kDatabaseLocalFile;
    emailTime = 4;
    emailFromAddress.clear();
    databaseTimeOut = "15";
    emailEnable = false;
    emailSubject.clear();
    numDays = 7;
    databaseName.clear();
}

void RVPrefsClass::Copy(const RVPrefsClass& other) {
    *this = other;
}

bool RVPrefsClass::Read(BinaryStream& stream, bool* passwordInClear) {
    // Cleared before the header check, so that a damaged file also reports false.
    if (passwordInClear) {
        *passwordInClear = false;
    }
    if (!EqualsIgnoringCase(stream.ReadText(), kHeader)) {
        Beep();
        ShowMessage("The RV Preferences file appears to be damaged.");
        return false;
    }
    // The fields are read into a copy that replaces this object only after the last read, so
    // leaving part-way changes no setting.
    RVPrefsClass staged = *this;
    staged.version = stream.ReadInt32();
    staged.databaseLocation = stream.ReadInt32();
    staged.emailTime = stream.ReadInt32();
    staged.numDays = stream.ReadInt32();
    // Steps over the spare numbers Write fills with zeros: four 4-byte integers and eight 8-byte
    // doubles, 16 + 64 = 80 bytes.
    stream.Skip(4 * 4 + 8 * 8);
    staged.emailEnable = stream.ReadBoolean();
    stream.Skip(7);
    staged.databaseHost = stream.ReadText();
    staged.databasePort = stream.ReadText();
    staged.databaseUsername = stream.ReadText();
    std::string password = stream.ReadText();
    const bool inClear = !password.empty();
    if (inClear) {
        staged.databasePassword = std::move(password);
    } else {
        // Never stored means never set: no password. The store is asked at the first read.
        staged.databasePassword.FetchWhenRead(kRVDatabasePasswordEntry);
    }
    staged.databaseTimeOut = stream.ReadText();
    staged.databaseName = stream.ReadText();
    // The eight spare texts must be consumed to reach the address and subject behind them.
    for (int i = 0; i < 8; ++i) {
        stream.ReadText();
    }
    staged.emailFromAddress = stream.ReadText();
    staged.emailSubject = stream.ReadText();

    *this = std::move(staged);
    if (passwordInClear) {
        *passwordInClear = inClear;
    }
    return true;
}

// False when there is no store or it did not take the password. Write calls this last, so its
// false result comes after the whole record went into the stream.
bool RVPrefsClass::StorePassword() const {
    SecretStore* store = GetSecretStore();
    // A password still in the store, never read, is kept there as it is.
    return store && (databasePassword.Pending() ||
                     StoreUnlessBuiltIn(*store, kRVDatabasePasswordEntry, databasePassword, ""));
}

bool RVPrefsClass::Write(BinaryStream& stream) {
    stream.WriteText(kHeader);
    // Changes the object too: the version read from an older file is lost here.
    version = AppVersionWord();
    stream.WriteInt32(version);
    stream.WriteInt32(databaseLocation);
    stream.WriteInt32(emailTime);
    stream.WriteInt32(numDays);
    for (int i = 0; i < 4; ++i) {
        stream.WriteInt32(0);
    }
    for (int i = 0; i < 8; ++i) {
        stream.WriteDouble(0.0);
    }
    stream.WriteBoolean(emailEnable);
    for (int i = 0; i < 7; ++i) {
        stream.WriteBoolean(false);
    }
    stream.WriteText(databaseHost);
    stream.WriteText(databasePort);
    stream.WriteText(databaseUsername);
    // The empty text makes Read turn to the secret store.
    stream.WriteText("");
    stream.WriteText(databaseTimeOut);
    stream.WriteText(databaseName);
    for (int i = 0; i < 8; ++i) {
        stream.WriteText("none");
    }
    stream.WriteText(emailFromAddress);
    stream.WriteText(emailSubject);
    return StorePassword();
}
