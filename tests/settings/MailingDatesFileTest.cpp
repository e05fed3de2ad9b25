// The two days the daily mailing keeps in the preferences file, the last day mailed and the latest
// day missed: each writer puts its own day into the file and changes nothing else in it, so that
// a later start reads both days and none of the settings changed for one run only.
#include "SettingsTestSupport.h"

#include "base/BinaryStream.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "settings/SettingsFiles.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

class MailingDatesFileTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        before_ = gPrefs;
        gPrefs.Init();
    }
    void TearDown() override {
        // Init leaves the mailing's days alone: the preferences go back whole.
        gPrefs = before_;
        SettingsTest::TearDown();
    }
    fs::path PrefsPath() const { return PreferencesFolder() / "VelquinPreferences"; }
    std::string FileBytes() const {
        std::string bytes;
        EXPECT_TRUE(ReadWholeFile(PrefsPath(), bytes));
        return bytes;
    }

    PrefsClass before_;
};

TEST_F(MailingDatesFileTest, EachDayIsWrittenInItsOwnPlaceAndNothingElseChanges) {
    ASSERT_FALSE(LoadPreferences()); // a new file of defaults
    gPrefs.clinicName = "Saved clinic";
    gPrefs.lastScheduledEmailDate = 20240223;
    gPrefs.missedScheduledEmailDate = 20240222;
    ASSERT_TRUE(SavePreferences());
    // Settings of this run only.
    gPrefs.clinicName = "This run only";

    const struct {
        const char* what;
        std::function<bool()> write;
        int32_t last;
        int32_t missed;
    } writes[] = {
        {"a missed day", [] { return SaveMissedScheduledEmailDate(20240226); }, 20240223, 20240226},
        {"a later day mailed", [] { return SaveLastScheduledEmailDate(20240227); }, 20240227,
         20240226},
        {"another missed day", [] { return SaveMissedScheduledEmailDate(20240228); }, 20240227,
         20240228},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        const std::string before = FileBytes();
        ASSERT_TRUE(w.write());
        const std::string after = FileBytes();
        // Byte for byte the file it was but for the four bytes of one day.
        ASSERT_EQ(after.size(), before.size());
        std::size_t first = after.size();
        std::size_t last = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] != before[i]) {
                first = std::min(first, i);
                last = i;
            }
        }
        ASSERT_LT(first, after.size()) << "the file was not changed";
        EXPECT_LT(last - first, 4u);

        const PrefsClass running = gPrefs;
        gPrefs.Init();
        ASSERT_TRUE(LoadPreferences());
        EXPECT_EQ(gPrefs.lastScheduledEmailDate, w.last);
        EXPECT_EQ(gPrefs.missedScheduledEmailDate, w.missed);
        EXPECT_EQ(gPrefs.clinicName, "Saved clinic");
        gPrefs = running;
    }
    EXPECT_TRUE(messages.empty());
}

// Without a preferences file there is nowhere to keep the day: nothing is written.
TEST_F(MailingDatesFileTest, WithoutAFileNoDayIsWritten) {
    EXPECT_FALSE(SaveMissedScheduledEmailDate(20240226));
    EXPECT_FALSE(SaveLastScheduledEmailDate(20240226));
    EXPECT_FALSE(fs::exists(PrefsPath()));
}

} // namespace
