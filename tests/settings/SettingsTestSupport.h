/*
 * Keeps settings tests away from the user's real files and secrets. The fixture points three
 * environment variables into a temporary folder, installs an in-memory secret store and hooks the
 * alerts, and TearDown undoes all this. A derived fixture calls this SetUp before its own and this
 * TearDown after its own, and its tests look at temp, store and messages.
 */
#pragma once

#include "base/UserAlerts.h"
#include "settings/SecretStore.h"
#include "support/Alerts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <stdlib.h>

// A secret store in memory that can be told to refuse.
class FakeSecretStore : public SecretStore {
public:
    bool Store(const std::string& entry, const std::string& secret) override {
        if (refuse) {
            return false;
        }
        entries[entry] = secret;
        return true;
    }
    std::optional<std::string> Fetch(const std::string& entry) override {
        // Recorded before the look-up, so a request for a missing entry counts as well.
        fetched.push_back(entry);
        const auto found = entries.find(entry);
        if (found == entries.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    std::map<std::string, std::string> entries;
    // Every entry asked for, in order.
    std::vector<std::string> fetched;
    bool refuse = false;
};

// Gives the test its own home (HOME, XDG_CONFIG_HOME and XDG_DATA_HOME in a temporary folder),
// a fake secret store and a record of every message and beep.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name into this array, so it cannot be a pointer to a literal.
        char pattern[] = "/tmp/velquin-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temp = pattern;
        // The old values must be saved before setenv replaces them.
        SaveVariable("HOME");
        SaveVariable("XDG_CONFIG_HOME");
        SaveVariable("XDG_DATA_HOME");
        setenv("HOME", (temp / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
        store = std::make_shared<FakeSecretStore>();
        SetSecretStore(store);
        alerts.Install();
    }

    void TearDown() override {
        alerts.Remove();
        SetSecretStore(nullptr);
        for (const auto& [name, value] : savedVariables) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                // A variable that was not set before is removed again, not left empty.
                unsetenv(name.c_str());
            }
        }
        std::error_code error;
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::filesystem::remove_all(temp, error);
    }

    std::filesystem::path PreferencesFolder() const { return temp / "config" / "Velquin"; }

    std::filesystem::path temp;
    std::shared_ptr<FakeSecretStore> store;
    // Must be declared before the two references below, which bind to its members.
    gui::Alerts alerts{gui::Alerts::Later{}};
    std::vector<std::string>& messages = alerts.messages;
    int& beeps = alerts.beeps;

private:
    void SaveVariable(const std::string& name) {
        const char* value = std::getenv(name.c_str());
        savedVariables.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> savedVariables;
};
