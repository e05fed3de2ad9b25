/*
 * Pins down the defaults, page resets, copying and day counting of PrefsClass. A fresh record is
 * checked field by field after Init; the reset and copy tests start instead from Changed(), whose
 * values differ from those defaults, so that a reset or a lost value shows. Whole records are
 * compared through the text Describe() gives, single fields directly. Each test builds its own
 * records, so the tests may run in any order.
 */
#include "PrefsDescription.h"

#include "settings/PrefsClass.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(PrefsRecordTest, InitGivesEveryDefault) {
    PrefsClass prefs;
    EXPECT_EQ(prefs.makeupThreshold, 15); // even before Init
    prefs.Init();
    EXPECT_EQ(prefs.version, 190);
    EXPECT_EQ(prefs.databaseHost, "127.0.0.1");
    EXPECT_EQ(prefs.databasePort, "4430");
    EXPECT_EQ(prefs.databaseUsername, "postgres");
    EXPECT_EQ(prefs.databasePassword, ""); // no built-in password
    EXPECT_EQ(prefs.databaseLocation, 0);
    EXPECT_EQ(prefs.databaseTimeOut, "15");
    EXPECT_EQ(prefs.databaseName, "");
    EXPECT_EQ(prefs.databaseFile, "");
    EXPECT_FALSE(prefs.saveLocalPatient);
    EXPECT_FALSE(prefs.autoDelete);
    EXPECT_EQ(prefs.autoDeleteDays, 60);
    EXPECT_EQ(prefs.smtpUsername, "");
    EXPECT_EQ(prefs.smtpPassword, "");
    // The .invalid top-level domain is reserved and never resolves, so the default server cannot
    // reach a real mail host. Only that part is checked; the rest of the name may change.
    EXPECT_NE(prefs.smtpServer.find(".invalid"), std::string::npos);
    EXPECT_FALSE(prefs.smtpAuthenticate);
    EXPECT_EQ(prefs.smtpPort, "25");
    EXPECT_EQ(prefs.emailTime, 4);
    EXPECT_EQ(prefs.numDays, 7);
    EXPECT_EQ(prefs.emailFromAddress, "");
    EXPECT_FALSE(prefs.emailEnable);
    EXPECT_EQ(prefs.emailSubject, "Upcoming Patients");
    EXPECT_FALSE(prefs.doctorsSQL);
    EXPECT_FALSE(prefs.residentsSQL);
    EXPECT_FALSE(prefs.plannersSQL);
    EXPECT_EQ(prefs.holidays, "USA");
    EXPECT_EQ(prefs.clinicName, "");
    EXPECT_EQ(prefs.billingCode, "77300");
    EXPECT_EQ(prefs.patientsFolder, "");
    EXPECT_EQ(prefs.dataFolder, "");
    EXPECT_FALSE(prefs.checkForUpdates);
    EXPECT_EQ(prefs.TxDaysPerWk, 5);
    EXPECT_EQ(prefs.updatesTimeout, 30);
    EXPECT_EQ(prefs.toleranceFile, "VelquinTolerance.txt");
    EXPECT_EQ(prefs.makeupThreshold, 15);
    EXPECT_EQ(prefs.otherThalf, 10);
    EXPECT_EQ(prefs.otherRBE, 1);
    EXPECT_EQ(prefs.CalcEnabledDays(), 5);
}

// A record with every setting away from its default, so that a reset shows what it touched.
PrefsClass Changed() {
    PrefsClass p;
    // Init runs first so that fields not assigned below, such as version, hold their defaults.
    p.Init();
    p.databaseHost = p.databasePort = p.databaseUsername = p.databasePassword = "x";
    p.databaseTimeOut = p.databaseName = p.databaseFile = "x";
    p.databaseLocation = 1;
    p.saveLocalPatient = p.autoDelete = true;
    p.autoDeleteDays = 9;
    p.smtpPort = p.smtpServer = p.smtpUsername = p.smtpPassword = "x";
    p.smtpAuthenticate = true;
    p.emailTime = 9;
    p.emailEnable = true;
    p.emailFromAddress = p.emailSubject = "x";
    p.doctorsSQL = p.residentsSQL = p.plannersSQL = true;
    p.holidays = p.clinicName = p.billingCode = p.toleranceFile = "x";
    p.dataFolder = p.patientsFolder = "x";
    p.numDays = 2;
    p.checkForUpdates = true;
    p.updatesTimeout = 9;
    p.TxDaysPerWk = 3;
    p.makeupThreshold = 50;
    p.otherThalf = 3;
    p.otherRBE = 2;
    // Two days are on where the default has five, and TxDaysPerWk above is 3, so the day flags and
    // the stored number each differ from their defaults.
    p.dayEnabled = {true, false, false, false, false, false, true};
    return p;
}

TEST(PrefsRecordTest, DefaultsButtonResetsOnlyThePageShown) {
    struct Case {
        int32_t page;
        std::function<void(PrefsClass&)> group;
    };
    const Case cases[] = {
        {0, [](PrefsClass& p) { p.InitDatabaseSettings(); }},
        {1, [](PrefsClass& p) { p.InitSMTPSettings(); }},
        {2, [](PrefsClass& p) { p.InitScheduledEmailSettings(); }},
        {3, [](PrefsClass& p) { p.InitDoctors(); }},
        {4, [](PrefsClass& p) { p.InitResidents(); }},
        {5, [](PrefsClass& p) { p.InitPlanners(); }},
        {6, [](PrefsClass& p) { p.InitLocalizationSettings(); }},
        {7, [](PrefsClass& p) { p.Init(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        PrefsClass byPage = Changed();
        byPage.InitPage(c.page);
        PrefsClass byGroup = Changed();
        c.group(byGroup);
        // The group method serves as the yardstick: this proves which group a page number runs,
        // not which values that group sets.
        EXPECT_EQ(Describe(byPage), Describe(byGroup));
        // Guards against a page that does nothing: if both the page and its group left the record
        // alone, the comparison above would still pass.
        EXPECT_NE(Describe(byPage), Describe(Changed()));
    }

    PrefsClass email = Changed();
    email.InitPage(2);
    // numDays keeps the 2 from Changed() here and returns to 7 only with page 6 below, so it
    // belongs to the localization group although emailTime is reset by page 2.
    EXPECT_EQ(email.numDays, 2);
    EXPECT_EQ(email.emailTime, 4);
    PrefsClass local = Changed();
    local.InitPage(6);
    EXPECT_EQ(local.numDays, 7);
    EXPECT_EQ(local.TxDaysPerWk, 5);
    EXPECT_EQ(local.otherRBE, 1);

    PrefsClass doctors = Changed();
    doctors.InitPage(3);
    PrefsClass expected = Changed();
    expected.doctorsSQL = false;
    // Comparing the full descriptions also catches a doctors page that resets the residents or
    // planners flag.
    EXPECT_EQ(Describe(doctors), Describe(expected));
}

TEST(PrefsRecordTest, CopyMakesEqualIndependentRecords) {
    const PrefsClass source = Changed();
    PrefsClass copy;
    copy.Copy(source);
    EXPECT_EQ(Describe(copy), Describe(source));
    PrefsClass changedAgain = source;
    // source is const, so a second record made from it takes the edit; day 0 of copy would turn
    // false only if the records shared their day flags.
    changedAgain.SetDayEnabled(0, false);
    EXPECT_TRUE(copy.dayEnabled[0]);

    // The dialog's Cancel: the copy taken on opening brings back the radionuclide.
    PrefsClass live = Changed();
    PrefsClass saved;
    // The snapshot must be taken before the edits, or the copy back would restore 99 and 5.
    saved.Copy(live);
    live.otherThalf = 99;
    live.otherRBE = 5;
    live.Copy(saved);
    // 3 and 2 are the values from Changed(), not the defaults 10 and 1, so a restore that merely
    // reset the record would fail.
    EXPECT_EQ(live.otherThalf, 3);
    EXPECT_EQ(live.otherRBE, 2);
}

TEST(PrefsRecordTest, OnlySundayMeansSundaysOnly) {
    PrefsClass prefs;
    prefs.Init();
    prefs.SetDayEnabled(0, true);
    // Day 6 is not touched: five default days plus Sunday less these five gives 1 only if Init
    // leaves Saturday off.
    for (int day = 1; day <= 5; ++day) {
        prefs.SetDayEnabled(day, false);
    }
    EXPECT_EQ(prefs.CalcEnabledDays(), 1);
    EXPECT_TRUE(prefs.dayEnabled[0]);
    // TxDaysPerWk is stored apart from the day flags and does not follow them, even when just one
    // day is left.
    EXPECT_EQ(prefs.TxDaysPerWk, 5);
}

} // namespace
