#include "SettingsTestSupport.h"

#include "settings/FileSecretStore.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

class ProgramFoldersTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        gPrefs.Init();
        app = temp / "installed";
        fs::create_directories(app / "VelquinStaff");
        fs::create_directories(app / "VelquinData");
        std::ofstream(app / "VelquinStaff" / "VelquinDoctors.txt") << "Velquin Names\n";
        std::ofstream(app / "ReadMe.txt") << "read me";
        SetAppFolderOverride(app);
    }
    void TearDown() override {
        SetAppFolderOverride(std::nullopt);
        SetFolderWritableTest(nullptr);
        SetSelectFolderDialog(nullptr);
        gPrefs.Init();
        SettingsTest::TearDown();
    }
    fs::path app;
};

TEST_F(ProgramFoldersTest, WritableProgramFolderIsTheDataFolder) {
    EXPECT_EQ(GetDataFolder(), app);
    EXPECT_FALSE(fs::exists(temp / "data" / "Velquin"));
    // No probe file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(app), {}), 3);
}

TEST_F(ProgramFoldersTest, InstalledProgramSeedsThePerUserDataFolderOnce) {
    SetFolderWritableTest([](const fs::path&) { return false; });
    const fs::path user = temp / "data" / "Velquin";
    EXPECT_EQ(GetDataFolder(), user);
    EXPECT_TRUE(fs::exists(user / "VelquinStaff" / "VelquinDoctors.txt"));
    EXPECT_TRUE(fs::exists(user / "ReadMe.txt"));
    EXPECT_TRUE(fs::is_directory(user / "VelquinData"));

    // The user's own changes are not overwritten by a second call.
    std::ofstream(user / "ReadMe.txt") << "edited";
    EXPECT_EQ(GetDataFolder(), user);
    std::string text;
    ASSERT_TRUE(ReadWholeFile(user / "ReadMe.txt", text));
    EXPECT_EQ(text, "edited");

    // Without XDG_DATA_HOME the folder lies under ~/.local/share.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetDataFolder(), temp / "home" / ".local" / "share" / "Velquin");
    // Without any home the program's folder remains.
    unsetenv("HOME");
    EXPECT_EQ(GetDataFolder(), app);
}

TEST_F(ProgramFoldersTest, PreferenceWinsWhenItNamesAFolder) {
    SetFolderWritableTest([](const fs::path&) { return false; });
    gPrefs.dataFolder = temp.string();
    EXPECT_EQ(GetDataFolder(), temp);
    gPrefs.dataFolder = (temp / "nowhere").string();
    EXPECT_EQ(GetDataFolder(), temp / "data" / "Velquin");
    EXPECT_FALSE(fs::exists(temp / "nowhere"));
    gPrefs.dataFolder = std::string("bad\0path", 8);
    EXPECT_EQ(GetDataFolder(), temp / "data" / "Velquin");
}

TEST_F(ProgramFoldersTest, PreferencesFolderIsCreatedWhenMissing) {
    EXPECT_EQ(GetPreferencesFolder(), temp / "config" / "Velquin");
    EXPECT_TRUE(fs::is_directory(temp / "config" / "Velquin"));
    setenv("XDG_CONFIG_HOME", "relative/path", 1);
    EXPECT_EQ(GetPreferencesFolder(), temp / "home" / ".config" / "Velquin");
}

TEST_F(ProgramFoldersTest, SelectFolderStartsInAUsableFolderAndFallsBackOnCancel) {
    std::optional<fs::path> answer;
    SelectFolderRequest seen;
    SetSelectFolderDialog([&](const SelectFolderRequest& request) {
        seen = request;
        return answer;
    });
    const fs::path file = temp / "a-file";
    std::ofstream(file) << "x";
    struct Case {
        std::optional<fs::path> start;
        fs::path initial;
    };
    for (const Case& c :
         {Case{std::nullopt, app}, Case{temp / "gone", app}, Case{file, app}, Case{temp, temp}}) {
        answer = std::nullopt;
        EXPECT_EQ(SelectFolder(c.start), c.initial);
        EXPECT_EQ(seen.initialFolder, c.initial);
        // A choice that is not an existing folder counts as a cancel.
        answer = file;
        EXPECT_EQ(SelectFolder(c.start), c.initial);
    }
    EXPECT_EQ(seen.actionCaption, "Select");
    EXPECT_EQ(seen.title, "Select Folder");
    EXPECT_EQ(seen.prompt, "Please select a folder");
    answer = app / "VelquinStaff";
    EXPECT_EQ(SelectFolder(temp), app / "VelquinStaff");

    // Without a dialog every request is a cancel.
    SetSelectFolderDialog(nullptr);
    EXPECT_EQ(SelectFolder(std::nullopt), app);
}

TEST_F(ProgramFoldersTest, FileSecretStoreKeepsSecretsReadableByTheUserAlone) {
    const fs::path path = PreferencesFolder() / "VelquinSecrets";
    FileSecretStore secrets(path);
    EXPECT_FALSE(secrets.Fetch("a").has_value());
    const std::string awkward = std::string("tab\tline\nnul\0end ", 18) + "\xC3\xA9";
    EXPECT_TRUE(secrets.Store("a", awkward));
    EXPECT_TRUE(secrets.Store("b", ""));
    EXPECT_TRUE(secrets.Store("a", awkward + "2"));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);

    FileSecretStore reopened(path);
    EXPECT_EQ(reopened.Fetch("a"), awkward + "2");
    EXPECT_EQ(reopened.Fetch("b"), "");
    EXPECT_FALSE(reopened.Fetch("c").has_value());
    std::string content;
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content.find("tab"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(PreferencesFolder()), {}), 1);

    // A damaged store is neither read nor overwritten.
    std::ofstream(path, std::ios::trunc) << "not a store\n";
    EXPECT_FALSE(reopened.Fetch("a").has_value());
    EXPECT_FALSE(reopened.Store("a", "x"));
    ASSERT_TRUE(ReadWholeFile(path, content));
    EXPECT_EQ(content, "not a store\n");
}

TEST_F(ProgramFoldersTest, FailedAtomicWriteKeepsWhatWasThere) {
    EXPECT_FALSE(WriteFileAtomically(temp / "missing" / "file", "x"));
    EXPECT_FALSE(fs::exists(temp / "missing"));
    fs::create_directories(temp / "occupied" / "inside");
    EXPECT_FALSE(WriteFileAtomically(temp / "occupied", "x"));
    EXPECT_TRUE(fs::is_directory(temp / "occupied" / "inside"));
    EXPECT_EQ(std::distance(fs::directory_iterator(temp), {}), 2); // installed, occupied
}

TEST(TextMatchTest, LetterCaseAsideWithNothingTrimmed) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    for (const Case& c : {Case{"Velquin Names", "VELQUIN names", true}, Case{"a", "a ", false},
                          Case{"José Ñúñez", "JOSÉ ÑÚÑEZ", true}, Case{"Łódź", "ŁÓDŹ", true},
                          Case{"straße", "STRASSE", false}, Case{"ÿ", "Ÿ", true},
                          Case{"\xFF", "\xFF", true}, Case{"", "", true}}) {
        EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    }
}

} // namespace
