#pragma once

#include <memory>
#include <optional>
#include <string>

// The per-user secret store that keeps the passwords of the settings files. The Qt layer installs
// the platform's store at start-up (with a file readable by the user alone where no secret
// service runs); tests install a fake or the file store.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // Keeps secret under entry, replacing an earlier one; false when it could not be kept.
    virtual bool Store(const std::string& entry, const std::string& secret) = 0;
    // The secret kept under entry; nullopt when there is none or the store cannot be read.
    virtual std::optional<std::string> Fetch(const std::string& entry) = 0;
};

// The installed store; nullptr until one is installed (storing then fails, fetching finds
// nothing).
void SetSecretStore(std::shared_ptr<SecretStore> store);
SecretStore* GetSecretStore();

// Keeps secret under entry unless it is still the built-in default and the store holds nothing
// for the entry yet: no password enters a store before the user sets one. True when the store
// holds what the caller has (or needs nothing).
bool StoreUnlessBuiltIn(SecretStore& store, const std::string& entry, const std::string& secret,
                        const std::string& builtInDefault);

// Entry names of the three passwords.
inline constexpr const char* kSmtpPasswordEntry = "VelquinPreferences/smtpPassword";
inline constexpr const char* kDatabasePasswordEntry = "VelquinPreferences/databasePassword";
inline constexpr const char* kRVDatabasePasswordEntry = "VelquinRVPreferences/databasePassword";
