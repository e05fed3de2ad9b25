#pragma once

#include "settings/SecretStore.h"

#include <filesystem>
#include <map>

// The secret store where no secret service runs: one file readable and writable by the user
// alone (mode 0600), written through a temporary file of the same mode. Secrets are stored hex
// encoded, one entry a line, so any byte can be kept; the encoding hides nothing, so the file is
// named for what it is (kUnencryptedPasswordsFileName) and the user is told once, when the first
// password creates it.
// Name of the fallback file in the preferences folder, and the name earlier runs gave it.
inline constexpr const char* kUnencryptedPasswordsFileName = "VelquinPasswordsNotEncrypted";
inline constexpr const char* kFormerSecretsFileName = "VelquinSecrets";

class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(std::filesystem::path path);

    bool Store(const std::string& entry, const std::string& secret) override;
    std::optional<std::string> Fetch(const std::string& entry) override;

private:
    // The entries of the file; an absent file gives none, a file that cannot be read or parsed
    // gives nullopt (and is never overwritten).
    std::optional<std::map<std::string, std::string>> ReadEntries() const;

    std::filesystem::path path_;
    // A refused file (a pipe, a huge file) is told about once per store.
    mutable bool toldUnreadable_ = false;
};
