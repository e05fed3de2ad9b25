/*
 * Tests how the preferences record is read from and written to its binary file, from single
 * streams up to loading and saving the global gPrefs. CraftedPrefs builds file images without
 * PrefsClass::Write(), so reader and writer are checked separately as well as against each other.
 * The stream tests call Read() and Write() directly; others put an image on disk and go through
 * LoadPreferences() and SavePreferences(). Passwords take a second path, through a secret store
 * that a test can fill, inspect or make refuse, and the fixture returns gPrefs to its defaults
 * around each test.
 */
#include "PrefsDescription.h"
#include "SettingsTestSupport.h"

#include "base/BinaryStream.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "settings/SettingsFiles.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>

namespace fs = std::filesystem;

namespace {

// A preferences file as a program of a given version wrote it: items present by the version
// gates of the format, spare items filled with junk that a reader must skip.
struct CraftedPrefs {
    int32_t version = 190;
    int32_t location = 1, emailTime = 6, numDays = 3, autoDeleteDays = 45, txDays = 4,
            updatesTimeout = 12;
    // txDays 4, updatesTimeout 12 and makeup 22.5 differ from the fallbacks 5, 30 and 15, so a
    // value that was read cannot be mistaken for a fallback. An rbeSlot of 0 means that the file
    // holds no RBE.
    double makeup = 22.5, otherThalf = 8.5, rbeSlot = 0;
    // In file order, from smtpAuthenticate to checkForUpdates. Only index 3, residentsSQL, is
    // false, so reading this group one item too early or too late would put the false in another
    // flag.
    std::array<bool, 8> flags = {true, true, true, false, true, true, true, true};
    std::array<bool, 7> week = {true, false, true, false, true, false, true};
    // Both passwords start empty, as in a file whose passwords are in the secret store. A test
    // that wants them in the clear sets them.
    std::string smtpPort = "2525", smtpServer = "mail.clinic.test", smtpUser = "sender",
                smtpPassword, dbHost = "db.clinic.test", dbPort = "5433", dbUser = "planner",
                dbPassword;
    std::string holidays = "Canada", from = "desk@clinic.test", timeout = "20", subject = "Today",
                clinic = "North Clinic", billing = "77301", dataFolder = "/data/velquin",
                patientsFolder = "/data/patients";
    std::string dbFile = "/data/db.sqlite", dbName = "Clinic", tolerance = "MyTolerance.txt";
    std::string header = "Velquin Preferences";

    // Builds the image in strict file order: header, integers, doubles, Booleans, texts. Nothing
    // in the file marks an item's kind or place, so a change of order here must match the order in
    // which Read() takes the items.
    std::string Bytes() const {
        BinaryStream s;
        s.WriteText(header);
        s.WriteInt32(version);
        for (int32_t v : {location, emailTime, numDays, autoDeleteDays, txDays, updatesTimeout}) {
            s.WriteInt32(v);
        }
        // Item 9, the slot of smtpSecurity. -77 is no valid choice, so it reads as STARTTLS
        // required.
        s.WriteInt32(-77);
        // The version gates follow the item order, not the version order: the Booleans gated at
        // 118 come before the texts gated at 111. A version 111 file therefore has the first group
        // of extra texts but no week.
        if (version >= 110) {
            for (int i = 0; i < 16; ++i) {
                s.WriteInt32(1000 + i);
            }
        }
        s.WriteDouble(makeup);
        s.WriteDouble(otherThalf);
        // Item 28. The five doubles after it are spare and bring the group to eight.
        s.WriteDouble(rbeSlot);
        for (int i = 0; i < 5; ++i) {
            s.WriteDouble(-3.25);
        }
        for (bool flag : flags) {
            s.WriteBoolean(flag);
        }
        if (version >= 118) {
            for (bool day : week) {
                s.WriteBoolean(day);
            }
            // A spare Boolean completes the second group of eight, so files from 118 on hold
            // sixteen Booleans.
            s.WriteBoolean(false);
        }
        for (const std::string* text : {&smtpPort, &smtpServer, &smtpUser, &smtpPassword, &dbHost,
                                        &dbPort, &dbUser, &dbPassword}) {
            s.WriteText(*text);
        }
        if (version >= 111) {
            for (const std::string* text : {&holidays, &from, &timeout, &subject, &clinic, &billing,
                                            &dataFolder, &patientsFolder}) {
                s.WriteText(*text);
            }
        }
        if (version >= 134) {
            s.WriteText(dbFile);
            s.WriteText(dbName);
            s.WriteText(tolerance);
            for (int i = 0; i < 5; ++i) {
                s.WriteText("junk");
            }
        }
        return s.BytesAsString();
    }
};

// Init() is needed because a newly constructed record is empty, with version 0 and no days
// enabled.
PrefsClass Defaults() {
    PrefsClass prefs;
    prefs.Init();
    return prefs;
}

class PrefsFileTest : public SettingsTest {
protected:
    // The base fixture is set up first and torn down last, so gPrefs is reset while the base is in
    // place. gPrefs is shared by all tests in the program, and without the resets one test's
    // values would reach the next.
    void SetUp() override {
        SettingsTest::SetUp();
        gPrefs.Init();
    }
    void TearDown() override {
        gPrefs.Init();
        SettingsTest::TearDown();
    }

    fs::path PrefsPath() const { return PreferencesFolder() / "VelquinPreferences"; }

    // Creates the folder first, since a test may call this before anything has been saved. The
    // assertion only leaves this helper; the calling test goes on, with a failure recorded.
    void PutFile(const std::string& bytes) {
        fs::create_directories(PreferencesFolder());
        ASSERT_TRUE(WriteFileAtomically(PrefsPath(), bytes));
    }

    // Uses EXPECT_TRUE because the fatal ASSERT macros cannot be used in a function that returns a
    // value.
    std::string FileBytes() const {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(PrefsPath(), bytes));
        return bytes;
    }
};

TEST_F(PrefsFileTest, CurrentFileIsReadIntoEveryProperty) {
    CraftedPrefs file;
    store->entries[kSmtpPasswordEntry] = "smtp secret";
    store->entries[kDatabasePasswordEntry] = "db secret";
    BinaryStream stream(file.Bytes());
    PrefsClass prefs = Defaults();
    // Starts as true, so the check below proves that Read() sets it to false when both password
    // items are empty.
    bool inClear = true;
    ASSERT_TRUE(prefs.Read(stream, &inClear));
    EXPECT_FALSE(inClear);
    EXPECT_TRUE(stream.IsEOF());

    // Starting from the defaults also covers the fields not set below: smtpSecurity and
    // lastScheduledEmailDate are expected at their defaults although their slots hold -77 and
    // 1000.
    PrefsClass expected = Defaults();
    expected.version = 190;
    expected.databaseLocation = 1;
    expected.emailTime = 6;
    expected.numDays = 3;
    expected.autoDeleteDays = 45;
    expected.TxDaysPerWk = 4;
    expected.updatesTimeout = 12;
    expected.makeupThreshold = 22.5;
    expected.otherThalf = 8.5;
    expected.smtpAuthenticate = true;
    expected.emailEnable = true;
    expected.doctorsSQL = true;
    expected.residentsSQL = false;
    expected.plannersSQL = true;
    expected.saveLocalPatient = true;
    expected.autoDelete = true;
    expected.checkForUpdates = true;
    expected.dayEnabled = {true, false, true, false, true, false, true};
    expected.smtpPort = "2525";
    expected.smtpServer = "mail.clinic.test";
    expected.smtpUsername = "sender";
    // Both password items in the file are empty, so these two texts can only come from the store
    // entries set above.
    expected.smtpPassword = "smtp secret";
    expected.databaseHost = "db.clinic.test";
    expected.databasePort = "5433";
    expected.databaseUsername = "planner";
    expected.databasePassword = "db secret";
    expected.holidays = "Canada";
    expected.emailFromAddress = "desk@clinic.test";
    expected.databaseTimeOut = "20";
    expected.emailSubject = "Today";
    expected.clinicName = "North Clinic";
    expected.billingCode = "77301";
    expected.dataFolder = "/data/velquin";
    expected.patientsFolder = "/data/patients";
    expected.databaseFile = "/data/db.sqlite";
    expected.databaseName = "Clinic";
    expected.toleranceFile = "MyTolerance.txt";
    // otherRBE: item 28 holds 0.0, as in every file of earlier programs; the record keeps its 1.
    EXPECT_EQ(Describe(prefs), Describe(expected));
}

// Which items a file holds depends on its version; a reader that skipped the wrong number of
// items would misread every later item, so each case also checks the items after the gate.
TEST_F(PrefsFileTest, VersionGatesDecideWhichItemsAreRead) {
    const std::array<bool, 7> mondayToFriday = {false, true, true, true, true, true, false};
    const std::array<bool, 7> crafted = {true, false, true, false, true, false, true};
    // Each layout gate is tried on both sides: 109 and 110, 110 and 111, 117 and 118, 133 and 134.
    // The pair 181 and 182 has the same layout and differs only in whether the data folder is
    // used.
    for (int32_t version : {109, 110, 111, 117, 118, 133, 134, 181, 182, 190}) {
        SCOPED_TRACE(version);
        CraftedPrefs file;
        file.version = version;
        BinaryStream stream(file.Bytes());
        PrefsClass prefs = Defaults();
        // All seven days on matches neither possible result, so a file before 118 must be seen to
        // reset the week to Monday to Friday and not merely to leave it alone.
        prefs.dayEnabled = {true, true, true, true, true, true, true};
        ASSERT_TRUE(prefs.Read(stream));
        // Reaching the end exactly shows that no item was left over, which a wrong gate near the
        // end of the file would cause.
        EXPECT_TRUE(stream.IsEOF());
        EXPECT_EQ(prefs.version, version);
        EXPECT_EQ(prefs.makeupThreshold, 22.5);
        EXPECT_EQ(prefs.otherThalf, 8.5);
        EXPECT_TRUE(prefs.checkForUpdates);
        EXPECT_EQ(prefs.dayEnabled, version >= 118 ? crafted : mondayToFriday);
        EXPECT_EQ(prefs.smtpPort, "2525");
        EXPECT_EQ(prefs.databaseUsername, "planner");
        // Before 111 these keep the values the record had.
        EXPECT_EQ(prefs.holidays, version >= 111 ? "Canada" : "USA");
        EXPECT_EQ(prefs.billingCode, version >= 111 ? "77301" : "77300");
        EXPECT_EQ(prefs.patientsFolder, version >= 111 ? "/data/patients" : "");
        // The data folder of files before 182 is dropped.
        EXPECT_EQ(prefs.dataFolder, version >= 182 ? "/data/velquin" : "");
        // Before 134 these three are emptied.
        EXPECT_EQ(prefs.databaseFile, version >= 134 ? "/data/db.sqlite" : "");
        EXPECT_EQ(prefs.databaseName, version >= 134 ? "Clinic" : "");
        EXPECT_EQ(prefs.toleranceFile, version >= 134 ? "MyTolerance.txt" : "");
    }
}

TEST_F(PrefsFileTest, UnsetNumbersReadAsTheirFallbacks) {
    struct Case {
        int32_t txDays, timeout;
        double makeup, thalf;
        int32_t wantTxDays, wantTimeout;
        double wantMakeup, wantThalf;
    };
    // NaN needs its own case because every ordering comparison with it is false, so a plain test
    // for "zero or less" would let it through. Infinity would pass such a test as well.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {0, -3, 0, 0, 5, 30, 15, 59.4},
        {-1, 0, -2, -0.5, 5, 30, 15, 59.4},
        {1, 1, 0.5, 0.01, 1, 1, 0.5, 0.01},
        {7, 600, 200, 1000, 7, 600, 200, 1000},
        // Not a treatment week and not a number: the fallbacks.
        {8, 30, nan, inf, 5, 30, 15, 59.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.txDays);
        CraftedPrefs file;
        file.txDays = c.txDays;
        file.updatesTimeout = c.timeout;
        file.makeup = c.makeup;
        file.otherThalf = c.thalf;
        BinaryStream stream(file.Bytes());
        // The record starts with defaults, so the 59.4 wanted for otherThalf cannot be a value
        // left over from Init(), which sets 10.
        PrefsClass prefs = Defaults();
        ASSERT_TRUE(prefs.Read(stream));
        EXPECT_EQ(prefs.TxDaysPerWk, c.wantTxDays);
        EXPECT_EQ(prefs.updatesTimeout, c.wantTimeout);
        EXPECT_EQ(prefs.makeupThreshold, c.wantMakeup);
        EXPECT_EQ(prefs.otherThalf, c.wantThalf);
    }
}

TEST_F(PrefsFileTest, OtherValuesAreTakenAsTheyAre) {
    CraftedPrefs file;
    file.location = 7;
    file.emailTime = 31;
    file.numDays = 40;
    // Reading accepts a week with no day at all. The rule that a week never ends empty belongs to
    // SetDayEnabled(), so code that uses a loaded record must be ready for a count of 0.
    file.week = {};
    BinaryStream stream(file.Bytes());
    PrefsClass prefs = Defaults();
    ASSERT_TRUE(prefs.Read(stream));
    EXPECT_EQ(prefs.databaseLocation, 7);
    EXPECT_EQ(prefs.emailTime, 31);
    EXPECT_EQ(prefs.numDays, 40);
    EXPECT_EQ(prefs.CalcEnabledDays(), 0);
}

TEST_F(PrefsFileTest, WriteThenReadGivesBackEveryPropertyWithoutPasswordsInTheFile) {
    PrefsClass written = Defaults();
    written.databaseLocation = 1;
    written.smtpPassword = "s3cret smtp";
    written.databasePassword = "s3cret db";
    written.holidays = "Canada";
    written.dataFolder = "/srv/velquin";
    written.toleranceFile = "Other.txt";
    written.dayEnabled = {true, false, false, true, false, false, true};
    written.otherThalf = 2.7;
    written.otherRBE = 1.4;
    written.makeupThreshold = 33;
    written.smtpSecurity = kSmtpImplicitTls;
    written.lastScheduledEmailDate = 20261216;
    // An older number shows that Write() stamps the current version into the record itself, not
    // only into the stream. The whole-record comparison at the end relies on this.
    written.version = 150;
    BinaryStream stream;
    EXPECT_TRUE(written.Write(stream));
    EXPECT_EQ(written.version, 190);

    const std::string bytes = stream.BytesAsString();
    // Both passwords share the text "s3cret", so one search covers both.
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
    EXPECT_EQ(store->entries[kSmtpPasswordEntry], "s3cret smtp");
    EXPECT_EQ(store->entries[kDatabasePasswordEntry], "s3cret db");

    // Layout: header 20 bytes, 24 integers, 8 doubles, 16 Booleans; then item 50.
    BinaryStream check(bytes);
    // The header takes 20 bytes, one for the length and 19 for the text. The version and six more
    // integers follow, so item 9 starts at byte 48.
    check.SetPosition(20 + 7 * 4);
    EXPECT_EQ(check.ReadInt32(), kSmtpImplicitTls); // item 9: the first reserved integer
    EXPECT_EQ(check.ReadInt32(), 20261216);         // item 10
    // All 24 integers and the first two doubles are passed: 20 + 96 + 16 = 132.
    check.SetPosition(20 + 24 * 4 + 2 * 8);
    EXPECT_EQ(check.ReadDouble(), 1.4); // item 28: the reserved slot that keeps otherRBE
    // Byte 195 is the last of the sixteen Booleans. The text read after it, at byte 196, is the
    // default smtpPort, so the fixed-size part ends exactly there.
    check.SetPosition(20 + 24 * 4 + 8 * 8 + 15);
    EXPECT_TRUE(check.ReadBoolean()); // item 49
    EXPECT_EQ(check.ReadText(), "25");

    BinaryStream reading(bytes);
    // Left without Init(), so a default cannot stand in for a value that Read() failed to set.
    PrefsClass read;
    ASSERT_TRUE(read.Read(reading));
    EXPECT_TRUE(reading.IsEOF());
    EXPECT_EQ(Describe(read), Describe(written));
}

TEST_F(PrefsFileTest, LongTextsAreCutAtACharacterBoundary) {
    PrefsClass written = Defaults();
    // 127 two-byte letters and one more: 256 bytes, more than an item holds.
    std::string name;
    for (int i = 0; i < 128; ++i) {
        name += "\xC3\xA9";
    }
    written.clinicName = name;
    BinaryStream stream;
    written.Write(stream);
    BinaryStream reading(stream.BytesAsString());
    PrefsClass read;
    ASSERT_TRUE(read.Read(reading));
    // An item holds at most 255 bytes, and a cut there would split the 128th letter in half. The
    // cut falls one byte earlier, at 254, which keeps 127 whole letters.
    EXPECT_EQ(read.clinicName, name.substr(0, 254));
    // The next item still reads correctly, so the stored length matches the shortened text and not
    // the full 256 bytes.
    EXPECT_EQ(read.billingCode, written.billingCode);
}

TEST_F(PrefsFileTest, FileEndingEarlyChangesNothing) {
    const std::string bytes = CraftedPrefs().Bytes();
    PrefsClass before = Defaults();
    before.clinicName = "kept";
    // Tries every possible cut, from an empty stream to one that lacks only the last byte. Even
    // that last one must leave the record untouched, so Read() may not leave any field changed
    // when it throws.
    for (size_t length = 0; length < bytes.size(); ++length) {
        BinaryStream stream(bytes.substr(0, length));
        PrefsClass prefs = before;
        EXPECT_THROW(prefs.Read(stream), BinaryStreamError) << length;
        EXPECT_EQ(Describe(prefs), Describe(before)) << length;
    }
}

TEST_F(PrefsFileTest, DamagedHeaderChangesNothing) {
    // One letter short, empty, and one blank too many: the length must match exactly. The
    // upper-case header further down is accepted, so only letter case is ignored.
    for (const char* header : {"Velquin Preference", "", "Velquin Preferences "}) {
        SCOPED_TRACE(header);
        CraftedPrefs file;
        file.header = header;
        BinaryStream stream(file.Bytes());
        PrefsClass prefs = Defaults();
        const std::string before = Describe(prefs);
        // Messages and beeps add up over the passes of the loop, so both are cleared before each
        // Read().
        messages.clear();
        beeps = 0;
        EXPECT_FALSE(prefs.Read(stream));
        EXPECT_EQ(Describe(prefs), before);
        EXPECT_EQ(beeps, 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The Velquin Preferences file appears to be damaged.");
    }
    CraftedPrefs upper;
    upper.header = "VELQUIN PREFERENCES";
    BinaryStream stream(upper.Bytes());
    PrefsClass prefs = Defaults();
    EXPECT_TRUE(prefs.Read(stream));
}

TEST_F(PrefsFileTest, FirstStartWritesTheDefaultsAndCountsAsFound) {
    ASSERT_FALSE(fs::exists(PrefsPath()));
    // This value must be gone afterwards: without a file, loading puts the defaults into gPrefs
    // and does not write out what happens to be in memory.
    gPrefs.clinicName = "not a default";
    // Returns true here, while LoadPreferences() returns false in the same situation although it
    // also writes the file. Only the start-up call treats a first run as success.
    EXPECT_TRUE(LoadPreferencesAtStartUp());
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(fs::exists(PrefsPath()));

    // The expected bytes come from Write() on a default record, so this test needs no change when
    // the defaults do.
    BinaryStream expected;
    PrefsClass defaults = Defaults();
    defaults.Write(expected);
    EXPECT_EQ(FileBytes(), expected.BytesAsString());
    EXPECT_EQ(Describe(gPrefs), Describe(defaults));

    // The next start finds the file and does not write it.
    const auto written = fs::last_write_time(PrefsPath());
    gPrefs.clinicName = "changed in memory";
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(LastPreferencesLoad(), SettingsFileState::Loaded);
    // The empty name comes from the file and replaces the value changed in memory, which shows
    // that the file was really read.
    EXPECT_EQ(gPrefs.clinicName, "");
    EXPECT_EQ(fs::last_write_time(PrefsPath()), written);
}

TEST_F(PrefsFileTest, LoadWithoutFileWritesDefaultsAndReportsNotFound) {
    EXPECT_FALSE(LoadPreferences());
    EXPECT_EQ(LastPreferencesLoad(), SettingsFileState::Missing);
    EXPECT_TRUE(fs::exists(PrefsPath()));
}

TEST_F(PrefsFileTest, DamagedOrTruncatedFileIsKeptAndNotReportedFound) {
    CraftedPrefs damaged;
    damaged.header = "Velquin Prefs";
    // 100 bytes are the 20-byte header and 20 of the 24 integers. The header is valid, so reading
    // fails later, with the message for an input error and not the one for damage.
    const std::string truncated = CraftedPrefs().Bytes().substr(0, 100);
    struct Case {
        std::string bytes;
        std::string message;
    };
    const Case cases[] = {
        {damaged.Bytes(), "The Velquin Preferences file appears to be damaged."},
        {truncated, "Velquin an IO exception occurred in LoadPreferences"},
        {"", "Velquin an IO exception occurred in LoadPreferences"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PutFile(c.bytes);
        // gPrefs is put back to defaults because a failed load leaves it as it was; the comparison
        // below would otherwise depend on earlier contents.
        gPrefs.Init();
        messages.clear();
        EXPECT_FALSE(LoadPreferencesAtStartUp());
        // This state tells an unreadable file from a missing one: LoadPreferences() returns false
        // for both, but only a missing file is replaced by defaults.
        EXPECT_EQ(LastPreferencesLoad(), SettingsFileState::KeptUnreadable);
        EXPECT_EQ(Describe(gPrefs), Describe(Defaults()));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(FileBytes(), c.bytes); // left for the user to inspect
    }
    // The user's own save replaces it.
    EXPECT_TRUE(SavePreferences());
    // Loading succeeds again, so the saved file is complete and the unreadable one did not block
    // the save.
    EXPECT_TRUE(LoadPreferences());
}

// Loading a file with readable passwords does more than read: it puts them into the store and then
// rewrites the file with those items empty. The user has to do nothing, and the record keeps both
// passwords throughout.
TEST_F(PrefsFileTest, PasswordsInTheClearMoveIntoTheSecretStore) {
    CraftedPrefs file;
    file.smtpPassword = "clear smtp";
    file.dbPassword = "clear db";
    PutFile(file.Bytes());
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.smtpPassword, "clear smtp");
    EXPECT_EQ(gPrefs.databasePassword, "clear db");
    EXPECT_EQ(store->entries[kSmtpPasswordEntry], "clear smtp");
    EXPECT_EQ(store->entries[kDatabasePasswordEntry], "clear db");
    // Both passwords begin with "clear", so this one search shows that neither is left in the
    // file.
    EXPECT_EQ(FileBytes().find("clear"), std::string::npos);

    // Read back: the empty items take the passwords from the store.
    gPrefs.Init();
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.smtpPassword, "clear smtp");
    EXPECT_EQ(gPrefs.databasePassword, "clear db");
    EXPECT_EQ(gPrefs.clinicName, "North Clinic");
}

TEST_F(PrefsFileTest, PasswordsStayInTheFileWhenTheStoreRefusesThem) {
    CraftedPrefs file;
    file.dbPassword = "clear db";
    PutFile(file.Bytes());
    store->refuse = true;
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.databasePassword, "clear db");
    // The file stays the same byte for byte. Rewriting it with empty items after the store refused
    // would lose the only lasting copy of the password.
    EXPECT_EQ(FileBytes(), file.Bytes());
    ASSERT_EQ(messages.size(), 1u);
    // The message reports the problem but must not repeat the password itself.
    EXPECT_EQ(messages[0].find("clear db"), std::string::npos);
}

// An empty password is never stored, so a store without the entry means no password.
TEST_F(PrefsFileTest, EmptyPasswordItemWithoutStoreEntryReadsNoPassword) {
    PutFile(CraftedPrefs().Bytes());
    // An old value in memory must not survive loading, or it would pass for a password that
    // belongs to this file.
    gPrefs.databasePassword = "left over";
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.databasePassword, "");
    EXPECT_EQ(gPrefs.smtpPassword, "");
}

// The passwords stay in the secret store until something reads them: loading the file asks the
// store nothing, the first read asks it once, and saving a record whose passwords were never read
// leaves them in the store as they were.
TEST_F(PrefsFileTest, PasswordsAreFetchedWhenFirstReadAndLeftAloneWhenNeverRead) {
    store->entries[kSmtpPasswordEntry] = "stored smtp";
    store->entries[kDatabasePasswordEntry] = "stored db";
    PutFile(CraftedPrefs().Bytes());
    EXPECT_TRUE(LoadPreferences());
    // The fetched list records each request to the store by entry name, in order. Comparing or
    // printing a password counts as a read, so this check has to come before any of those.
    EXPECT_TRUE(store->fetched.empty());

    gPrefs.clinicName = "South Clinic";
    EXPECT_TRUE(SavePreferences());
    // Saving must not fetch either. The unread passwords are neither written to the file nor
    // replaced in the store by empty ones.
    EXPECT_TRUE(store->fetched.empty());
    EXPECT_EQ(store->entries[kSmtpPasswordEntry], "stored smtp");
    EXPECT_EQ(store->entries[kDatabasePasswordEntry], "stored db");

    EXPECT_EQ(gPrefs.databasePassword, "stored db");
    // The second read is answered from memory, so the list below holds one entry and not two.
    EXPECT_EQ(gPrefs.databasePassword, "stored db");
    EXPECT_EQ(store->fetched, std::vector<std::string>{kDatabasePasswordEntry});

    // A password the user changes replaces the stored one; the one never read stays.
    gPrefs.databasePassword = "new db";
    EXPECT_TRUE(SavePreferences());
    EXPECT_EQ(store->entries[kDatabasePasswordEntry], "new db");
    EXPECT_EQ(store->entries[kSmtpPasswordEntry], "stored smtp");
    // Still one fetch: assigning a new password and saving it does not ask for the old one first.
    EXPECT_EQ(store->fetched.size(), 1u);

    // Read from the file again, the smtp password is the stored one, fetched at its first read.
    gPrefs.Init();
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.smtpPassword, "stored smtp");
    EXPECT_EQ(gPrefs.clinicName, "South Clinic");
    EXPECT_EQ(store->fetched,
              (std::vector<std::string>{kDatabasePasswordEntry, kSmtpPasswordEntry}));
}

TEST_F(PrefsFileTest, SaveReplacesOnlyAnExistingFile) {
    // Saving without a file fails and creates none. The file is first made by loading, so
    // LoadPreferences() has to run before SavePreferences() can succeed.
    EXPECT_FALSE(SavePreferences());
    EXPECT_FALSE(fs::exists(PrefsPath()));

    PutFile(CraftedPrefs().Bytes());
    // Fields not set here hold the defaults from SetUp(), since the file was put in place but
    // never loaded. Saving writes the whole record from memory and merges nothing from the file.
    gPrefs.clinicName = "Saved Clinic";
    gPrefs.otherRBE = 1.7;
    gPrefs.databasePassword = "new password";
    EXPECT_TRUE(SavePreferences());
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(FileBytes().find("new password"), std::string::npos);

    gPrefs.Init();
    EXPECT_TRUE(LoadPreferences());
    EXPECT_EQ(gPrefs.clinicName, "Saved Clinic");
    EXPECT_EQ(gPrefs.otherRBE, 1.7); // survives the restart
    EXPECT_EQ(gPrefs.databasePassword, "new password");
    // Only the file itself is left in the folder: no temporary file stays behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(PreferencesFolder()), {}), 1);
}

TEST_F(PrefsFileTest, SaveTellsTheUserWhenTheStoreRefusesThePasswords) {
    PutFile(CraftedPrefs().Bytes());
    store->refuse = true;
    gPrefs.smtpPassword = "typed";
    // The save counts as successful because the other settings reach the file. The password is
    // then neither in the file nor in the store, and lasts only as long as the record in memory.
    EXPECT_TRUE(SavePreferences());
    EXPECT_EQ(gPrefs.smtpPassword, "typed"); // still in use for this run
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find("typed"), std::string::npos);
    EXPECT_EQ(FileBytes().find("typed"), std::string::npos);
}

TEST_F(PrefsFileTest, NoPreferencesFolderReadsAndWritesNothing) {
    // With both variables gone there is no folder to use. This differs from a missing file: the
    // record is not reset to defaults, and no message appears.
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("HOME");
    gPrefs.clinicName = "in memory";
    EXPECT_FALSE(LoadPreferences());
    EXPECT_FALSE(SavePreferences());
    EXPECT_EQ(gPrefs.clinicName, "in memory");
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrefsFileTest, PreferencesFolderFallsBackToHomeConfig) {
    unsetenv("XDG_CONFIG_HOME");
    // False because no file exists yet, but the same call creates it, and the check below shows
    // where.
    EXPECT_FALSE(LoadPreferences());
    EXPECT_TRUE(fs::exists(temp / "home" / ".config" / "Velquin" / "VelquinPreferences"));
}

} // namespace

// Files written before the mail transport existed hold 0 in its slot, which reads as STARTTLS
// required; a value out of range reads the same way rather than as "no encryption".
TEST_F(PrefsFileTest, MailTransportOutOfRangeReadsAsStartTlsRequired) {
    // Only 1 and 2 are taken as stored; 0, 3 and -1 must come back as kSmtpStartTls.
    for (int32_t stored : {0, 3, -1, 2, 1}) {
        PrefsClass written = Defaults();
        BinaryStream stream;
        written.Write(stream);
        std::string bytes = stream.BytesAsString();
        BinaryStream patch(bytes);
        // Byte 48 is item 9. Overwriting its four bytes in place leaves the rest of the image
        // valid, so any difference after reading comes from this one value.
        patch.SetPosition(20 + 7 * 4);
        patch.WriteInt32(stored);
        BinaryStream reading(patch.BytesAsString());
        PrefsClass read;
        ASSERT_TRUE(read.Read(reading));
        const int32_t expected = (stored == 1 || stored == 2) ? stored : kSmtpStartTls;
        EXPECT_EQ(read.smtpSecurity, expected) << stored;
    }
}
