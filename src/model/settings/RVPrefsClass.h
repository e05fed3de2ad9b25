#pragma once

#include "settings/SecretField.h"

#include <cstdint>
#include <string>

class BinaryStream;

// Settings of a connection to a clinic's record-and-verify database.
class RVPrefsClass {
public:
    // Program version that set or last wrote the record: major * 100 + minor * 10 + patch.
    int32_t version = 0;
    std::string databaseHost;
    std::string databasePort;
    std::string databaseUsername;
    // Never written into the file: kept in the per-user secret store.
    SecretField databasePassword;
    // Coded as the preference databaseLocation.
    int32_t databaseLocation = 0;
    int32_t emailTime = 0;
    std::string emailFromAddress;
    std::string databaseTimeOut;
    bool emailEnable = false;
    std::string emailSubject;
    int32_t numDays = 0;
    std::string databaseName;

    void Init();
    // Fills the record from a record-and-verify preferences file. Returns false, changing
    // nothing, when the header is not "RV Preferences" (after the beep and the damage message);
    // a file that ends early throws BinaryStreamError and changes nothing either.
    // passwordInClear, when given, tells whether the password came from the file itself.
    bool Read(BinaryStream& stream, bool* passwordInClear = nullptr);
    // Writes all items with an empty password item, sets version to the running program's
    // number and keeps the password in the secret store; false when the store could not keep it.
    bool Write(BinaryStream& stream);
    bool StorePassword() const;
    void Copy(const RVPrefsClass& other);
};

extern RVPrefsClass gRVPrefs;
