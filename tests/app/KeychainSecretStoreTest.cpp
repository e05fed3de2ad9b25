/*
 * Tests where passwords go when no keyring answers: into a separate file that only its owner can
 * read and write, and not into the preferences file. The fixture points the home, config and data
 * folders at a fresh temporary folder before a store is installed. Each test then installs or
 * builds a store, and teardown drops the installed one and resets gPrefs.
 */
#include "app/KeychainSecretStore.h"

#include "settings/FileSecretStore.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "settings/SecretStore.h"
#include "settings/SettingsFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <stdlib.h>

namespace fs = std::filesystem;

namespace {

// No secret service can answer: the session bus points nowhere, so nothing reaches the real
// user's keyring, and the store must fall back to its file.
class KeychainSecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/velquin-keychain-XXXXXX";
        // mkdtemp writes the final name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        temp = pattern;
        setenv("HOME", (temp / "home").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (temp / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (temp / "no-bus").string()).c_str(), 1);
    }
    void TearDown() override {
        // The store is let go before the folder holding its file is deleted.
        SetSecretStore(nullptr);
        gPrefs.Init();
        fs::remove_all(temp);
    }
    fs::path temp;
};

TEST_F(KeychainSecretStoreTest, WithoutASecretServiceThePasswordsGoToTheUsersOwnFile) {
    InstallPlatformSecretStore();
    ASSERT_NE(GetSecretStore(), nullptr);
    gPrefs.Init();
    gPrefs.databasePassword = "db pass";
    gPrefs.smtpPassword = "smtp pass";
    EXPECT_FALSE(LoadPreferences()); // writes the file
    // Set again so that the save below does not depend on what the first load left in gPrefs.
    gPrefs.databasePassword = "db pass";
    gPrefs.smtpPassword = "smtp pass";
    ASSERT_TRUE(SavePreferences());

    const fs::path folder = temp / "config" / "Velquin";
    const fs::path secrets = folder / kUnencryptedPasswordsFileName;
    ASSERT_TRUE(fs::exists(secrets));
    // The comparison is exact: any group, other or execute bit fails it.
    EXPECT_EQ(fs::status(secrets).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    std::string prefsBytes;
    ASSERT_TRUE(ReadWholeFile(folder / "VelquinPreferences", prefsBytes));
    // Both passwords contain "pass", so one search covers both.
    EXPECT_EQ(prefsBytes.find("pass"), std::string::npos);

    // Memory is cleared and the store installed anew, so the passwords can only come back from
    // disk.
    gPrefs.Init();
    InstallPlatformSecretStore();
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.databasePassword, "db pass");
    EXPECT_EQ(gPrefs.smtpPassword, "smtp pass");
}

// The file of earlier runs keeps its passwords under the new name.
TEST_F(KeychainSecretStoreTest, TheFormerSecretsFileTakesItsNewName) {
    const fs::path folder = temp / "config" / "Velquin";
    {
        FileSecretStore former(folder / kFormerSecretsFileName);
        ASSERT_TRUE(former.Store(kDatabasePasswordEntry, "kept"));
    }
    InstallPlatformSecretStore();
    EXPECT_FALSE(fs::exists(folder / kFormerSecretsFileName));
    EXPECT_TRUE(fs::exists(folder / kUnencryptedPasswordsFileName));
    EXPECT_EQ(GetSecretStore()->Fetch(kDatabasePasswordEntry), "kept");
}

TEST_F(KeychainSecretStoreTest, WithoutServiceOrFileStoringFails) {
    // With nullopt there is no fallback file either, and a fetch gives no value, which differs
    // from an empty password.
    KeychainSecretStore store(std::nullopt);
    EXPECT_FALSE(store.Store("entry", "secret"));
    EXPECT_FALSE(store.Fetch("entry").has_value());
}

} // namespace
