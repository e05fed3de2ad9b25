// Captions, enabled states and check marks that the windows write at run time.

#include "menus/CalendarMenuBar.h"
#include "menus/PatientDatabaseMenuBar.h"
#include "menus/PreviewMenuBar.h"
#include "menus/VelquinMenuBar.h"
#include "settings/PersonsListClass.h"

#include <gtest/gtest.h>

namespace {

// Source values 0 to 3 have captions of their own. The values beyond them, 4 and 5, the negative
// -1 and the far-off 1000, must all give the plain "&Print...".
TEST(MenuCaptions, PreviewPrintItemNamesTheDocumentShown) {
    PreviewMenuBar bar;
    bar.Constructor();
    const struct {
        int source;
        const char* caption;
    } cases[] = {{0, "&Print Velquin..."},  {1, "&Print ESC Results..."},
                 {2, "&Print Calendar..."}, {3, "&Print Database Query..."},
                 {4, "&Print..."},          {5, "&Print..."},
                 {-1, "&Print..."},         {1000, "&Print..."}};
    // One bar serves all rows, so each call has to replace the caption left by the row before:
    // after source 3 the text must go back from "&Print Database Query..." to "&Print...".
    for (const auto& test : cases) {
        bar.UpdatePrintCaption(test.source);
        EXPECT_EQ(bar.Item("FilePrint")->Text(), test.caption) << test.source;
    }
}

TEST(MenuCaptions, CourseClipboardItemsNameTheActiveCourse) {
    VelquinMenuBar bar;
    bar.Constructor();
    // The course number passed in counts from 0 and the captions count from 1, so 2 reads "#3".
    // The flag governs Paste alone: with false, Paste is disabled while Cut stays enabled.
    bar.UpdateCourseItems(2, false);
    EXPECT_EQ(bar.Item("EditCutCourse")->Text(), "Cut C&ourse #3");
    EXPECT_EQ(bar.Item("EditCopyCourse")->Text(), "Cop&y Course #3");
    EXPECT_EQ(bar.Item("EditPasteCourse")->Text(), "Pa&ste Course #3");
    EXPECT_EQ(bar.Item("EditClearCourse")->Text(), "Clea&r Course #3");
    EXPECT_FALSE(bar.Item("EditPasteCourse")->isEnabled());
    EXPECT_TRUE(bar.Item("EditCutCourse")->isEnabled());

    // A second call must rewrite the number rather than add to the old caption, so "#3" becomes
    // "#8", and it must enable Paste again.
    bar.UpdateCourseItems(7, true);
    EXPECT_EQ(bar.Item("EditCutCourse")->Text(), "Cut C&ourse #8");
    EXPECT_TRUE(bar.Item("EditPasteCourse")->isEnabled());
    // The shortcuts stay with the renamed items.
    EXPECT_EQ(bar.Item("EditPasteCourse")->KeyboardShortcut(), "Ctrl+Shift+V");
}

TEST(MenuCaptions, OpenHolidaysNamesTheHolidayFileInUse) {
    CalendarMenuBar bar;
    bar.Constructor();
    bar.UpdateOpenHolidaysCaption("USA");
    EXPECT_EQ(bar.Item("FileOpenHolidays")->Text(), "&Open Holidays 'USA.txt' ...");
    // A name from a file is shown as it is, not taken as an access key.
    bar.UpdateOpenHolidaysCaption("R&D");
    // In Qt menu text a single ampersand underlines the next letter and a double one draws a plain
    // ampersand. The name's own ampersand is therefore doubled, while the one before "Open" stays
    // single.
    EXPECT_EQ(bar.Item("FileOpenHolidays")->Text(), "&Open Holidays 'R&&D.txt' ...");
}

TEST(MenuCaptions, OutlookCheckMarkIsOnExactlyOneItem) {
    PatientDatabaseMenuBar bar;
    bar.Constructor();
    // The repeated false matters: an update that toggled the marks instead of setting them would
    // pass the first two steps and fail the third.
    for (const bool automatic : {true, false, false, true}) {
        bar.UpdateOutlookItems(automatic);
        EXPECT_EQ(bar.Item("WeekOutlookAutomatic")->HasCheckMark(), automatic);
        EXPECT_EQ(bar.Item("WeekOutlookManual")->HasCheckMark(), !automatic);
    }
}

// Replaces the three global staff lists with small known ones for each test and puts the real ones
// back afterwards, so the tests may change the globals freely.
class EmailCaptions : public ::testing::Test {
protected:
    static PersonClass Person(const char* name, bool email) {
        PersonClass person;
        person.Init();
        person.name = name;
        person.email = email;
        person.address = std::string(name) + "@clinic.example";
        return person;
    }
    // The count is stored apart from the vector, so both must be set together. It is read from
    // list.persons because the parameter has already been moved from.
    static void Fill(PersonsListClass& list, std::vector<PersonClass> persons) {
        list.persons = std::move(persons);
        list.numPersons = int32_t(list.persons.size());
    }
    void SetUp() override {
        // The copies must be taken before the lists are filled. TearDown restores them by
        // position: doctors, residents, planners.
        saved = {gDoctors, gResidents, gPlanners};
        // The first person of a name decides; a later namesake does not.
        Fill(gDoctors, {Person("Ames", true), Person("Bell", false), Person("Bell", true)});
        Fill(gResidents, {Person("Cole", true)});
        Fill(gPlanners, {Person("Dunn", false)});
        bar.Constructor();
    }
    // GoogleTest runs this after a failed assertion too, so a changed list or count does not reach
    // the next test.
    void TearDown() override {
        gDoctors = saved[0];
        gResidents = saved[1];
        gPlanners = saved[2];
    }
    std::vector<PersonsListClass> saved;
    PatientDatabaseMenuBar bar;
};

// The rows cover everyone, named persons who accept, and refusals. "Bell" is refused through the
// first of the two entries, and "Nobody", who is in no list, gets the same wording and disabled
// item as a person who declined.
TEST_F(EmailCaptions, SendItemsFollowTheStaffFilters) {
    const struct {
        const char* doctor;
        const char* resident;
        const char* planner;
        const char* doctorCaption;
        bool doctorEnabled;
        const char* residentCaption;
        bool residentEnabled;
        const char* plannerCaption;
        bool plannerEnabled;
    } cases[] = {
        {"All Doctors", "All Residents", "All Planners", "Send to All &Doctors", true,
         "Send to All &Residents", true, "Send to All &Planners", true},
        {"Ames", "Cole", "Dunn", "Send to &Doctor Ames", true, "Send to &Resident Cole", true,
         "&Planner Dunn does not want email", false},
        {"Bell", "Nobody", "All Planners", "&Doctor Bell does not want email", false,
         "&Resident Nobody does not want email", false, "Send to All &Planners", true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.doctor);
        // The everyone filters are flags; a name is always a person's name.
        const auto choice = [](const char* text, const char* everyone) {
            // The std::string on the left makes this compare characters; two plain char pointers
            // would compare addresses.
            return StaffChoice{std::string(text) == everyone, text};
        };
        bar.UpdateEmailItems(choice(test.doctor, "All Doctors"),
                             choice(test.resident, "All Residents"),
                             choice(test.planner, "All Planners"));
        EXPECT_EQ(bar.Item("EmailSendToDoctor")->Text(), test.doctorCaption);
        EXPECT_EQ(bar.Item("EmailSendToDoctor")->isEnabled(), test.doctorEnabled);
        EXPECT_EQ(bar.Item("EmailSendtoResident")->Text(), test.residentCaption);
        EXPECT_EQ(bar.Item("EmailSendtoResident")->isEnabled(), test.residentEnabled);
        EXPECT_EQ(bar.Item("EmailSendtoPlanner")->Text(), test.plannerCaption);
        EXPECT_EQ(bar.Item("EmailSendtoPlanner")->isEnabled(), test.plannerEnabled);
    }
    EXPECT_EQ(bar.Item("EmailSendDailyNow")->Text(), "Send &Next Scheduled Mail Now");
}

TEST_F(EmailCaptions, WantsEmailPassesBackTheAddress) {
    std::string address;
    // The result says whether mail is wanted, and the address comes back through the last
    // argument.
    EXPECT_TRUE(PatientDatabaseMenuBar::WantsEmail(gDoctors, {false, "Ames"}, address));
    EXPECT_EQ(address, "Ames@clinic.example");
    EXPECT_TRUE(PatientDatabaseMenuBar::WantsEmail(gDoctors, {true, ""}, address));
    EXPECT_EQ(address, "");
    // "All" is a flag: a person's name that reads like the everyone filter is looked up as a
    // name, and nobody of that name accepts e-mail.
    EXPECT_FALSE(PatientDatabaseMenuBar::WantsEmail(gDoctors, {false, "All Doctors"}, address));
    // A count larger than the list reads no further than the persons held.
    gDoctors.numPersons = 1000;
    // "Zed" matches none of the three doctors, so the search has to run to its end. A name that is
    // found could end it before the inflated count of 1000 mattered.
    EXPECT_FALSE(PatientDatabaseMenuBar::WantsEmail(gDoctors, {false, "Zed"}, address));
}

} // namespace
