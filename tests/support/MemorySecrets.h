#pragma once

// A secret store that keeps its secrets in memory, for tests that must not reach the desktop's
// keychain: what a test stores it can read back, and see in `entries`; `fetches` counts the
// reads.

#include "settings/SecretStore.h"

#include <map>
#include <optional>
#include <string>

class MemorySecrets : public SecretStore {
public:
    bool Store(const std::string& entry, const std::string& secret) override {
        entries[entry] = secret;
        return true;
    }
    std::optional<std::string> Fetch(const std::string& entry) override {
        ++fetches;
        const auto found = entries.find(entry);
        return found == entries.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    std::map<std::string, std::string> entries;
    int fetches = 0;
};
