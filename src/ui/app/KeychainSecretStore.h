#pragma once

#include "settings/FileSecretStore.h"
#include "settings/SecretStore.h"

#include <filesystem>
#include <optional>
#include <string>

// The per-user secret store of the desktop: the session's secret service through QtKeychain,
// and, where none answers (a headless machine), a file readable by the user alone in the
// preferences folder.
class KeychainSecretStore : public SecretStore {
public:
    // fallbackFile: the file used when the secret service fails; none disables the fallback.
    explicit KeychainSecretStore(std::optional<std::filesystem::path> fallbackFile);

    bool Store(const std::string& entry, const std::string& secret) override;
    std::optional<std::string> Fetch(const std::string& entry) override;

private:
    std::optional<FileSecretStore> fallback_;
};

// Installs the desktop's secret store for the settings files (start-up calls it before the
// preferences are loaded).
void InstallPlatformSecretStore();
