/*
 * Checks the in-memory preferences record and the choice of data folder that depends on it. The
 * record tests build their own PrefsClass, start it with Init() and watch how SetDayEnabled()
 * keeps the week usable. The folder tests write to the global gPrefs.dataFolder and then ask
 * GetDataFolder(), so their fixture resets that shared record before and after each test and
 * supplies a real temporary folder.
 */
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Week = std::array<bool, 7>;
constexpr Week kMondayToFriday = {false, true, true, true, true, true, false};

TEST(PrefsClassTest, NewRecordIsEmptyAndInitGivesTheDefaults) {
    PrefsClass prefs;
    EXPECT_EQ(prefs.version, 0);
    EXPECT_EQ(prefs.TxDaysPerWk, 0);
    EXPECT_EQ(prefs.holidays, "");
    EXPECT_EQ(prefs.dayEnabled, Week{});

    // A value set beforehand shows that Init() overwrites the record and does not just fill empty
    // fields.
    prefs.dataFolder = "/somewhere";
    prefs.Init();
    EXPECT_EQ(prefs.version, 190);
    EXPECT_EQ(prefs.holidays, "USA");
    EXPECT_EQ(prefs.dataFolder, "");
    EXPECT_EQ(prefs.TxDaysPerWk, 5);
    EXPECT_EQ(prefs.otherThalf, 10);
    EXPECT_EQ(prefs.otherRBE, 1);
    EXPECT_EQ(prefs.dayEnabled, kMondayToFriday);
    EXPECT_EQ(prefs.CalcEnabledDays(), 5);
}

TEST(PrefsClassTest, WeekNeverEndsEmpty) {
    PrefsClass prefs;
    prefs.Init();
    // TxDaysPerWk is a separate number: turning a day off lowers the count from 5 to 4 and leaves
    // TxDaysPerWk at 5.
    prefs.SetDayEnabled(3, false);
    EXPECT_EQ(prefs.CalcEnabledDays(), 4);
    EXPECT_EQ(prefs.TxDaysPerWk, 5);
    prefs.SetDayEnabled(6, true);
    EXPECT_EQ(prefs.CalcEnabledDays(), 5);

    // With index 5 as the last day left, turning it off would empty the week, so the whole
    // Monday-to-Friday pattern comes back, index 5 included.
    prefs.dayEnabled = {false, false, false, false, false, true, false};
    prefs.SetDayEnabled(5, false);
    EXPECT_EQ(prefs.dayEnabled, kMondayToFriday);

    // An index outside the week changes nothing.
    prefs.SetDayEnabled(7, true);
    prefs.SetDayEnabled(-1, false);
    EXPECT_EQ(prefs.dayEnabled, kMondayToFriday);
}

TEST(PrefsClassTest, CopiesShareNoWeek) {
    PrefsClass a;
    a.Init();
    PrefsClass b = a;
    b.SetDayEnabled(1, false);
    EXPECT_TRUE(a.dayEnabled[1]);
}

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        gPrefs.Init();
        // mkdtemp() writes the final name over the X characters, so it needs a writable array and
        // not a string literal.
        char pattern[] = "/tmp/velquin-datafolder-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        mTemp = pattern;
    }
    void TearDown() override {
        gPrefs.Init();
        // remove_all() deletes a symbolic link itself without following it, so a link inside mTemp
        // that points back to mTemp causes no loop.
        fs::remove_all(mTemp);
    }
    fs::path mTemp;
};

TEST_F(DataFolderTest, AppFolderHoldsTheRunningProgram) {
    const fs::path app = GetAppFolder();
    EXPECT_TRUE(fs::is_directory(app));
    EXPECT_TRUE(fs::exists(app / "test_settings"));
    EXPECT_EQ(fs::canonical(app), fs::canonical(VELQUIN_BUILD_BIN_DIR));
}

TEST_F(DataFolderTest, PreferenceNamesTheDataFolderOnlyWhenItIsAFolder) {
    // Without the preference the data folder is the user's own, never the program's folder.
    gPrefs.dataFolder.clear();
    const fs::path own = GetDefaultDataFolder();
    EXPECT_NE(own, GetAppFolder());
    EXPECT_EQ(GetDataFolder(), own);

    gPrefs.dataFolder = mTemp.string();
    EXPECT_EQ(GetDataFolder(), mTemp);

    const fs::path missing = mTemp / "missing";
    gPrefs.dataFolder = missing.string();
    EXPECT_EQ(GetDataFolder(), own);
    EXPECT_FALSE(fs::exists(missing)); // never created
    EXPECT_EQ(gPrefs.dataFolder, missing.string());

    const fs::path file = mTemp / "a-file.txt";
    std::ofstream(file) << "x";
    gPrefs.dataFolder = file.string();
    EXPECT_EQ(GetDataFolder(), own);

    // A link to a folder is followed.
    const fs::path link = mTemp / "link";
    fs::create_directory_symlink(mTemp, link);
    gPrefs.dataFolder = link.string();
    // The link's own path is returned, not the folder it points to.
    EXPECT_EQ(GetDataFolder(), link);
}

} // namespace
