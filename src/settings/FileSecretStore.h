#pragma once

#include "settings/SecretStore.h"

#include <filesystem>
#include <map>

// The secret store where no secret service runs: one file readable and writable by the user
// alone (mode 0600), written through a temporary file of the same mode. Secrets are stored hex
// encoded, one entry a line, so any byte can be kept.
class FileSecretStore : public SecretStore {
public:
    explicit FileSecretStore(std::filesystem::path path);

    bool Store(const std::string& entry, const std::string& secret) override;
    std::optional<std::string> Fetch(const std::string& entry) override;

    const std::filesystem::path& Path() const { return path_; }

private:
    // The entries of the file; an absent file gives none, a file that cannot be read or parsed
    // gives nullopt (and is never overwritten).
    std::optional<std::map<std::string, std::string>> ReadEntries() const;

    std::filesystem::path path_;
};
