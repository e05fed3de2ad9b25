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
        ForgetSeedingForTests();
    }
    void TearDown() override {
        SetAppFolderOverride(std::nullopt);
        ForgetSeedingForTests();
        SetSelectFolderDialog(nullptr);
        gPrefs.Init();
        SettingsTest::TearDown();
    }
    fs::path app;
};

std::string Contents(const fs::path& file) {
    std::string text;
    EXPECT_TRUE(ReadWholeFile(file, text)) << file;
    return text;
}

fs::perms Permissions(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

TEST_F(ProgramFoldersTest, AFreshHomeGetsTheShippedDataInAFolderOfItsOwn) {
    const fs::path user = temp / "data" / "Velquin";
    ASSERT_FALSE(fs::exists(user));
    EXPECT_EQ(GetDataFolder(), user);
    EXPECT_EQ(Contents(user / "VelquinStaff" / "VelquinDoctors.txt"), "Velquin Names\n");
    EXPECT_TRUE(fs::is_directory(user / "VelquinData"));
    EXPECT_EQ(Permissions(user), fs::perms::owner_all);
    EXPECT_EQ(Permissions(user / "VelquinStaff"), fs::perms::owner_all);
    EXPECT_EQ(Permissions(user / "VelquinStaff" / "VelquinDoctors.txt"),
              fs::perms::owner_read | fs::perms::owner_write);
    // The program's own documents stay with the program, and the seed is left as it was.
    EXPECT_FALSE(fs::exists(user / "ReadMe.txt"));
    EXPECT_EQ(FindDataItem("ReadMe.txt"), app / "ReadMe.txt");
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(app), {}), 4);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(user), {}), 3);

    // A read-me of the data folder's own comes first.
    std::ofstream(user / "ReadMe.txt") << "clinic's own";
    EXPECT_EQ(FindDataItem("ReadMe.txt"), user / "ReadMe.txt");

    // Without XDG_DATA_HOME the folder lies under ~/.local/share.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(GetDataFolder(), temp / "home" / ".local" / "share" / "Velquin");
    EXPECT_TRUE(fs::exists(temp / "home" / ".local" / "share" / "Velquin" / "VelquinStaff" /
                           "VelquinDoctors.txt"));
    // Without any home there is nowhere else: the shipped data is used where it lies.
    unsetenv("HOME");
    EXPECT_EQ(GetDataFolder(), app);
}

TEST_F(ProgramFoldersTest, ARebuiltOrNewerSeedAddsMissingFilesAndKeepsTheUsersEdits) {
    const fs::path user = GetDataFolder();
    ASSERT_EQ(user, temp / "data" / "Velquin");
    std::ofstream(user / "VelquinStaff" / "VelquinDoctors.txt", std::ios::trunc)
        << "Velquin Names\nDr. Edited\n";

    // The build copies the seed again, a newer program ships more.
    std::ofstream(app / "VelquinStaff" / "VelquinDoctors.txt", std::ios::trunc)
        << "Velquin Names\nDr. Shipped\n";
    fs::create_directories(app / "VelquinHolidays" / "Regional");
    std::ofstream(app / "VelquinHolidays" / "Canada.txt") << "holidays";
    std::ofstream(app / "VelquinHolidays" / "Regional" / "Quebec.txt") << "regional";
    ForgetSeedingForTests(); // the next run of the program

    EXPECT_EQ(GetDataFolder(), user);
    EXPECT_EQ(Contents(user / "VelquinStaff" / "VelquinDoctors.txt"),
              "Velquin Names\nDr. Edited\n");
    EXPECT_EQ(Contents(user / "VelquinHolidays" / "Canada.txt"), "holidays");
    EXPECT_EQ(Contents(user / "VelquinHolidays" / "Regional" / "Quebec.txt"), "regional");
    // No staging copy is left behind.
    for (const auto& entry : fs::recursive_directory_iterator(user)) {
        EXPECT_EQ(entry.path().string().find(".seeding"), std::string::npos) << entry.path();
    }
}

TEST_F(ProgramFoldersTest, AnInstalledProgramFindsItsSeedUnderShare) {
    const fs::path prefix = temp / "usr";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share" / "Velquin" / "VelquinData");
    fs::create_directories(prefix / "share" / "Velquin" / "VelquinStaff");
    std::ofstream(prefix / "share" / "Velquin" / "VelquinStaff" / "VelquinPlanners.txt")
        << "Velquin Names\n";
    std::ofstream(prefix / "share" / "Velquin" / "ReadMe.txt") << "installed";
    SetAppFolderOverride(prefix / "bin");
    EXPECT_EQ(GetSeedFolder(), prefix / "share" / "Velquin");
    EXPECT_EQ(GetDataFolder(), temp / "data" / "Velquin");
    EXPECT_TRUE(fs::exists(temp / "data" / "Velquin" / "VelquinStaff" / "VelquinPlanners.txt"));
    EXPECT_EQ(FindDataItem("ReadMe.txt"), prefix / "share" / "Velquin" / "ReadMe.txt");
    // Nothing is written under the prefix.
    EXPECT_TRUE(fs::is_empty(prefix / "bin"));
}

TEST_F(ProgramFoldersTest, SomethingElseInPlaceOfTheDataFolderIsLeftAlone) {
    fs::create_directories(temp / "data");
    std::ofstream(temp / "data" / "Velquin") << "not a folder";
    EXPECT_EQ(GetDataFolder(), app);
    EXPECT_EQ(Contents(temp / "data" / "Velquin"), "not a folder");
}

TEST_F(ProgramFoldersTest, PreferenceWinsWhenItNamesAFolder) {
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
    // It holds the restore image: the user's alone, under any umask.
    EXPECT_EQ(Permissions(temp / "config" / "Velquin"), fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", "relative/path", 1);
    EXPECT_EQ(GetPreferencesFolder(), temp / "home" / ".config" / "Velquin");
    EXPECT_EQ(Permissions(temp / "home" / ".config" / "Velquin"), fs::perms::owner_all);

    // A folder the user made already keeps the permissions the user gave it.
    fs::create_directories(temp / "own" / "Velquin");
    fs::permissions(temp / "own" / "Velquin", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec);
    setenv("XDG_CONFIG_HOME", (temp / "own").c_str(), 1);
    EXPECT_EQ(GetPreferencesFolder(), temp / "own" / "Velquin");
    EXPECT_EQ(Permissions(temp / "own" / "Velquin"),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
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
