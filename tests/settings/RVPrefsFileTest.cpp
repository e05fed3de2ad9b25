/*
 * Checks how the record-and-verify preferences pass between gRVPrefs, the file in the preferences
 * folder and the secret store. RVFile builds the bytes of a file by hand and Expected builds the
 * object they should give, so a change of layout shows as a difference between the two. Some tests
 * drive Read and Write on a stream alone, the others the load and save functions on a real file in
 * the temporary home. Those share the global gRVPrefs, so the fixture resets it around each test.
 */
#include "PrefsDescription.h"
#include "SettingsTestSupport.h"

#include "base/BinaryStream.h"
#include "settings/PreferencesFile.h"
#include "settings/RVPrefsClass.h"
#include "settings/SettingsFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// A record-and-verify file with junk in every spare item.
std::string RVFile(const std::string& header, const std::string& password, int32_t version) {
    // The order and number of these writes are the layout itself. The four leading integers after
    // the header are the version, databaseLocation 1, emailTime 5 and numDays 10.
    BinaryStream s;
    s.WriteText(header);
    for (int32_t v : {version, 1, 5, 10}) {
        s.WriteInt32(v);
    }
    for (int i = 0; i < 4; ++i) {
        s.WriteInt32(-9);
    }
    for (int i = 0; i < 8; ++i) {
        s.WriteDouble(2.5);
    }
    s.WriteBoolean(true);
    for (int i = 0; i < 7; ++i) {
        s.WriteBoolean(true);
    }
    for (const char* text : {"rv.clinic.test", "5432", "rvuser"}) {
        s.WriteText(text);
    }
    s.WriteText(password);
    s.WriteText("25");
    s.WriteText("RVDB");
    for (int i = 0; i < 8; ++i) {
        s.WriteText("spare text");
    }
    s.WriteText("rv@clinic.test");
    s.WriteText("RV schedule");
    return s.BytesAsString();
}

// Must stay in step with the values in RVFile, since the read tests compare the two field by
// field.
RVPrefsClass Expected(int32_t version, const std::string& password) {
    RVPrefsClass p;
    p.Init();
    p.version = version;
    p.databaseLocation = 1;
    p.emailTime = 5;
    p.numDays = 10;
    p.emailEnable = true;
    p.databaseHost = "rv.clinic.test";
    p.databasePort = "5432";
    p.databaseUsername = "rvuser";
    p.databasePassword = password;
    p.databaseTimeOut = "25";
    p.databaseName = "RVDB";
    p.emailFromAddress = "rv@clinic.test";
    p.emailSubject = "RV schedule";
    return p;
}

class RVPrefsFileTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        gRVPrefs.Init();
    }
    void TearDown() override {
        // Resets the global while the fake store is still installed; the base class then takes the
        // store away.
        gRVPrefs.Init();
        SettingsTest::TearDown();
    }
    fs::path RVPath() const { return PreferencesFolder() / "VelquinRVPreferences"; }
    void PutFile(const std::string& bytes) {
        fs::create_directories(PreferencesFolder());
        ASSERT_TRUE(WriteFileAtomically(RVPath(), bytes));
    }
    std::string FileBytes() const {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(RVPath(), bytes));
        return bytes;
    }
};

TEST_F(RVPrefsFileTest, DefaultsAndCopy) {
    RVPrefsClass p;
    p.Init();
    EXPECT_EQ(Describe(p), "version=190 databaseHost=127.0.0.1 databasePort=4430 "
                           "databaseUsername=postgres databasePassword= databaseLocation=0 "
                           "emailTime=4 emailFromAddress= databaseTimeOut=15 emailEnable=0 "
                           "emailSubject= numDays=7 databaseName=");
    // The copy starts without Init, and every described value in Expected differs from its
    // default, so a field that Copy left out would show.
    RVPrefsClass copy;
    copy.Copy(Expected(150, "pw"));
    EXPECT_EQ(Describe(copy), Describe(Expected(150, "pw")));
}

TEST_F(RVPrefsFileTest, FilesOfAnyVersionShareOneLayoutAndSparesAreIgnored) {
    // The password text in these files is empty, so the "stored" expected below can come only from
    // this entry.
    store->entries[kRVDatabasePasswordEntry] = "stored";
    for (int32_t version : {100, 134, 190}) {
        BinaryStream stream(RVFile("rv preferences", "", version));
        RVPrefsClass p;
        p.Init();
        ASSERT_TRUE(p.Read(stream));
        EXPECT_TRUE(stream.IsEOF());
        EXPECT_EQ(Describe(p), Describe(Expected(version, "stored")));
    }
}

TEST_F(RVPrefsFileTest, WriteThenReadRoundTripsWithoutThePassword) {
    RVPrefsClass written = Expected(120, "secret rv");
    BinaryStream stream;
    EXPECT_TRUE(written.Write(stream));
    // Write raises the version in the object too, from 120 to 190, which is why the object read
    // back can equal the written one.
    EXPECT_EQ(written.version, 190);
    EXPECT_EQ(stream.BytesAsString().find("secret"), std::string::npos);
    EXPECT_EQ(store->entries[kRVDatabasePasswordEntry], "secret rv");
    BinaryStream reading(stream.BytesAsString());
    RVPrefsClass read;
    ASSERT_TRUE(read.Read(reading));
    EXPECT_TRUE(reading.IsEOF());
    EXPECT_EQ(Describe(read), Describe(written));
}

TEST_F(RVPrefsFileTest, FirstStartWritesTheDefaults) {
    // The result is false although the defaults are now on disk; the next load finds them and
    // succeeds.
    EXPECT_FALSE(LoadRVPreferencesAtStartUp());
    BinaryStream expected;
    RVPrefsClass defaults;
    defaults.Init();
    defaults.Write(expected);
    EXPECT_EQ(FileBytes(), expected.BytesAsString());
    EXPECT_TRUE(LoadRVPreferences());
    EXPECT_EQ(LastRVPreferencesLoad(), SettingsFileState::Loaded);
}

TEST_F(RVPrefsFileTest, PasswordIsFetchedWhenFirstReadAndLeftAloneWhenNeverRead) {
    store->entries[kRVDatabasePasswordEntry] = "stored rv";
    PutFile(RVFile("RV Preferences", "", 190));
    EXPECT_TRUE(LoadRVPreferences());
    EXPECT_TRUE(store->fetched.empty());
    gRVPrefs.databaseName = "OtherDB";
    EXPECT_TRUE(SaveRVPreferences());
    EXPECT_TRUE(store->fetched.empty());
    EXPECT_EQ(store->entries[kRVDatabasePasswordEntry], "stored rv");

    // Comparing the field is what triggers the fetch, so this has to come after the checks that
    // neither load nor save asked the store.
    EXPECT_EQ(gRVPrefs.databasePassword, "stored rv");
    EXPECT_EQ(store->fetched, std::vector<std::string>{kRVDatabasePasswordEntry});
}

TEST_F(RVPrefsFileTest, ClearPasswordMovesIntoTheStore) {
    PutFile(RVFile("RV Preferences", "in the clear", 150));
    EXPECT_TRUE(LoadRVPreferences());
    EXPECT_EQ(gRVPrefs.databasePassword, "in the clear");
    EXPECT_EQ(store->entries[kRVDatabasePasswordEntry], "in the clear");
    EXPECT_EQ(FileBytes().find("in the clear"), std::string::npos);
    EXPECT_EQ(gRVPrefs.version, 190); // rewritten by this program
}

TEST_F(RVPrefsFileTest, DamagedOrShortFileIsKeptUnchanged) {
    // The first file has a wrong header. The second has a good one but stops at 60 bytes, inside
    // the eight spare doubles, so the host text is never reached and the default host stays.
    for (const std::string& bytes :
         {RVFile("RV Prefs", "", 190), RVFile("RV Preferences", "", 190).substr(0, 60)}) {
        PutFile(bytes);
        gRVPrefs.Init();
        messages.clear();
        EXPECT_FALSE(LoadRVPreferencesAtStartUp());
        EXPECT_EQ(LastRVPreferencesLoad(), SettingsFileState::KeptUnreadable);
        EXPECT_EQ(gRVPrefs.databaseHost, "127.0.0.1");
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_EQ(FileBytes(), bytes);
    }
    // The messages are cleared on each pass, so this one belongs to the shortened file.
    EXPECT_EQ(messages[0], "Velquin an IO exception occurred in LoadRVPreferences");
}

// Saving does not create the file; in these tests the first start does that.
TEST_F(RVPrefsFileTest, SaveNeedsAnExistingFile) {
    EXPECT_FALSE(SaveRVPreferences());
    EXPECT_FALSE(fs::exists(RVPath()));
}

} // namespace
