/*
 * Checks staff lists first as text and then as files. Text goes through Read and Write on string
 * streams, which fixes the header, the line and field rules and what survives a round trip. The
 * file tests point gPrefs.dataFolder at a temporary folder, fill the global lists or plant files
 * by hand, and call the load and save functions for doctors, residents and planners. They then
 * compare the disk, the lists, the recorded messages and the questions asked. As the lists and
 * preferences are globals, the fixture resets them before and after a test.
 */
#include "SettingsTestSupport.h"

#include "base/UserAlerts.h"
#include "settings/KeptFiles.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/SettingsFiles.h"
#include "settings/StaffLists.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The exact bytes Write puts before the persons. Whole files are compared against it, so a change
// of the header or of the comment line in Write has to be made here too. Read skips the second
// line because it starts with two slashes.
const std::string kHeaderAndComment =
    "Velquin Names\n// a list in the form NAME <tab> EMAIL(T or F) <tab> MAILDAYS <tab> "
    "ADDRESS\n";

// Init comes first so that the fields not passed in, such as mailSent, have their defaults. The
// four given values then replace theirs, and an empty days really means no days, not the default
// "23456".
PersonClass Person(const std::string& name, bool email, const std::string& days,
                   const std::string& address) {
    PersonClass person;
    person.Init();
    person.name = name;
    person.email = email;
    person.mailDays = days;
    person.address = address;
    return person;
}

// Reads into a new list, so whatever comes back was put there by this one Read. The list is
// returned also when Read fails; a test that cares passes result to learn which it was.
PersonsListClass ReadText(const std::string& text, bool* result = nullptr) {
    PersonsListClass list;
    std::istringstream in(text);
    const bool read = list.Read(in);
    if (result) {
        *result = read;
    }
    return list;
}

class PersonsListTest : public SettingsTest {};

TEST_F(PersonsListTest, PersonDefaults) {
    PersonClass person;
    // Values other than the defaults are set first, so that the checks show Init clearing them and
    // not merely a new object being empty.
    person.name = "x";
    person.mailSent = 5;
    person.Init();
    EXPECT_EQ(person.name, "");
    EXPECT_EQ(person.address, "");
    EXPECT_FALSE(person.email);
    EXPECT_EQ(person.mailDays, "23456");
    EXPECT_EQ(person.mailSent, 0);
}

TEST_F(PersonsListTest, ReadsPersonLinesAndSkipsCommentsAndBlankLines) {
    bool result = false;
    // Four persons come out of eight lines after the header's: the comment, the empty line and the
    // line of blanks and a tab give none. The text mixes all three line endings, a lone carriage
    // return after Cole among them, and its last line has no ending at all.
    const PersonsListClass list = ReadText("VELQUIN names\r\n"
                                           "Dr. Able\ttrue\t246\table@clinic.test\r\n"
                                           "// a comment\r\n"
                                           "\r\n"
                                           "   \t \r\n"
                                           "Baker\n"
                                           " //Cole\tF\t\t\tignored field\r"
                                           "Dunn\t1\t7",
                                           &result);
    ASSERT_TRUE(result);
    ASSERT_EQ(list.numPersons, 4);
    ASSERT_EQ(list.persons.size(), 4u);
    EXPECT_EQ(list.persons[0].name, "Dr. Able");
    EXPECT_TRUE(list.persons[0].email);
    EXPECT_EQ(list.persons[0].mailDays, "246");
    EXPECT_EQ(list.persons[0].address, "able@clinic.test");
    // A name alone: no e-mail, no mail days (not the default), a placeholder address.
    EXPECT_EQ(list.persons[1].name, "Baker");
    EXPECT_FALSE(list.persons[1].email);
    EXPECT_EQ(list.persons[1].mailDays, "");
    EXPECT_EQ(list.persons[1].address,
              std::string("Baker") + PersonsListClass::kPlaceholderAddressPart);
    // A blank before "//" makes a person line.
    EXPECT_EQ(list.persons[2].name, " //Cole");
    // Cole's fields are F, no days, an empty address and a fifth that is dropped, so an address
    // field that is there but empty gets the placeholder just as a missing one does. The
    // placeholder is spelled out here, so changing the constant's text fails this check.
    EXPECT_EQ(list.persons[2].address, " //Cole" + std::string("@no-address-given.invalid"));
    EXPECT_EQ(list.persons[3].name, "Dunn");
    EXPECT_TRUE(list.persons[3].email);
    EXPECT_EQ(list.persons[3].mailDays, "7");
    // The file has no field for mailSent, so a person just read starts at 0.
    for (const PersonClass& person : list.persons) {
        EXPECT_EQ(person.mailSent, 0);
    }
}

// Upper and lower case both count, and an empty field means no e-mail. The field is not trimmed: "
// true" with its leading blank reads as false.
TEST_F(PersonsListTest, EmailFieldRule) {
    struct Case {
        const char* field;
        bool email;
    };
    for (const Case& c :
         {Case{"true", true}, Case{"True", true}, Case{"T", true}, Case{"yes", true},
          Case{"Y", true}, Case{"1", true}, Case{"false", false}, Case{"F", false},
          Case{"no", false}, Case{"0", false}, Case{"", false}, Case{" true", false}}) {
        const PersonsListClass list =
            ReadText("Velquin Names\nName\t" + std::string(c.field) + "\t23456\ta@b.test\n");
        ASSERT_EQ(list.persons.size(), 1u) << c.field;
        EXPECT_EQ(list.persons[0].email, c.email) << c.field;
    }
}

// A file with a header and no persons is a valid empty list: Read returns true, which sets it
// apart from the damaged files of the next test. The header needs no line break after it, and a
// UTF-8 byte order mark before it is passed over.
TEST_F(PersonsListTest, HeaderOnlyOrByteOrderMarkGivesAnEmptyList) {
    for (const char* text : {"Velquin Names", "Velquin Names\n", "\xEF\xBB\xBFVelquin Names\n\n"}) {
        bool result = false;
        const PersonsListClass list = ReadText(text, &result);
        EXPECT_TRUE(result) << text;
        EXPECT_EQ(list.numPersons, 0) << text;
    }
}

// The header decides whether a file is damaged. It is missing in the first text, has a blank too
// many at its end in the second and lacks its first word in the third. The person line after a bad
// header must not reach the list.
TEST_F(PersonsListTest, DamagedFileKeepsTheListItHad) {
    for (const char* text : {"", "Velquin Names \nA\n", "Names\nA\n"}) {
        SCOPED_TRACE(text);
        PersonsListClass list;
        list.persons = {Person("Kept", true, "2", "kept@clinic.test")};
        list.numPersons = 1;
        // Cleared for each text, since the checks below ask for exactly one message and one beep
        // per failed read.
        messages.clear();
        beeps = 0;
        std::istringstream in(text);
        EXPECT_FALSE(list.Read(in));
        EXPECT_EQ(list.numPersons, 1);
        ASSERT_EQ(list.persons.size(), 1u);
        EXPECT_EQ(list.persons[0].name, "Kept");
        EXPECT_EQ(beeps, 1);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], "The Velquin names file appears to be damaged.");
    }
}

TEST_F(PersonsListTest, WriteThenReadGivesTheSamePersons) {
    PersonsListClass list;
    list.persons = {Person("Able", true, "23456", "able@clinic.test"),
                    Person("Baker", false, "", ""), Person("Çelik Öz", true, "17", "co@x.test")};
    // Set so that the comparison of the output shows it is not written; after reading back it is 0
    // again.
    list.persons[0].mailSent = 1.7e9;
    list.numPersons = 3;
    std::ostringstream out;
    list.Write(out);
    EXPECT_EQ(out.str(), kHeaderAndComment + "Able\ttrue\t23456\table@clinic.test\n"
                                             "Baker\tfalse\t\t\n"
                                             "Çelik Öz\ttrue\t17\tco@x.test\n");
    const PersonsListClass read = ReadText(out.str());
    ASSERT_EQ(read.numPersons, 3);
    EXPECT_EQ(read.persons[0].name, "Able");
    EXPECT_TRUE(read.persons[0].email);
    EXPECT_EQ(read.persons[0].mailDays, "23456");
    EXPECT_EQ(read.persons[0].address, "able@clinic.test");
    EXPECT_EQ(read.persons[0].mailSent, 0);
    // The one field here that does not come back as it was: Baker's empty address is written as
    // empty and read as the placeholder.
    EXPECT_EQ(read.persons[1].address, "Baker@no-address-given.invalid");
    EXPECT_EQ(read.persons[2].name, "Çelik Öz");

    PersonsListClass empty;
    std::ostringstream emptyOut;
    empty.Write(emptyOut);
    EXPECT_EQ(emptyOut.str(), kHeaderAndComment);
}

// Write turns a tab, line feed or carriage return inside a field into one blank. Written as they
// are, the tab would push "Jr." into the e-mail field and the line feed would start a second
// person named "Second".
TEST_F(PersonsListTest, TabsAndLineBreaksInAFieldCannotMakeNewFieldsOrPersons) {
    PersonsListClass list;
    // The count is left as constructed, yet the person is expected in the output: Write has to go
    // by persons, not by numPersons.
    list.persons = {Person("Able\tJr.\nSecond", true, "2\r3", "a@b.test")};
    std::ostringstream out;
    list.Write(out);
    const PersonsListClass read = ReadText(out.str());
    ASSERT_EQ(read.numPersons, 1);
    EXPECT_EQ(read.persons[0].name, "Able Jr. Second");
    EXPECT_EQ(read.persons[0].mailDays, "2 3");
    EXPECT_TRUE(read.persons[0].email);
    EXPECT_EQ(read.persons[0].address, "a@b.test");
}

// Gives a test a staff folder of its own under temp and the three global lists empty. Files are
// planted and read back with Put and Get, past the code under test.
class StaffFileTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        // Before the data folder is set, so that Init cannot undo it.
        gPrefs.Init();
        dataFolder = temp / "datafolder";
        fs::create_directories(dataFolder / "VelquinStaff");
        gPrefs.dataFolder = dataFolder.string();
        gDoctors.Init();
        gResidents.Init();
        gPlanners.Init();
    }
    // The globals outlive the test, so persons or a folder path left in them would show up in the
    // next one.
    void TearDown() override {
        gPrefs.Init();
        gDoctors.Init();
        gResidents.Init();
        gPlanners.Init();
        SettingsTest::TearDown();
    }
    fs::path StaffFile(const std::string& name) const { return dataFolder / "VelquinStaff" / name; }
    // Binary, so the bytes land as given, line endings included. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before the caller goes on.
    void Put(const std::string& name, const std::string& text) {
        std::ofstream(StaffFile(name), std::ios::binary) << text;
    }
    std::string Get(const std::string& name) const {
        std::string text;
        EXPECT_TRUE(ReadWholeFile(StaffFile(name), text));
        return text;
    }

    fs::path dataFolder;
};

TEST_F(StaffFileTest, SaveAndLoadThroughTheStaffFolder) {
    gResidents.persons = {Person("Able", true, "2", "able@clinic.test")};
    gResidents.numPersons = 1;
    Put("VelquinResidents.txt", kHeaderAndComment + "Old\tfalse\t\t\n");
    EXPECT_TRUE(SaveResidentsList());
    EXPECT_EQ(Get("VelquinResidents.txt"), kHeaderAndComment + "Able\ttrue\t2\table@clinic.test\n");
    // One entry in the folder: the save left neither a temporary nor a copy of the old file beside
    // the new one.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataFolder / "VelquinStaff"), {}), 1);

    // Emptied so that Able can only come from the file.
    gResidents.Init();
    EXPECT_TRUE(LoadResidentsList());
    ASSERT_EQ(gResidents.numPersons, 1);
    EXPECT_EQ(gResidents.persons[0].name, "Able");

    // An empty list is saved like any other and leaves a file of header and comment, which loads
    // again as empty. The person put in memory next must be gone after that load.
    gResidents.Init();
    EXPECT_TRUE(SaveResidentsList());
    EXPECT_EQ(Get("VelquinResidents.txt"), kHeaderAndComment);
    gResidents.persons = {Person("x", false, "", "")};
    EXPECT_TRUE(LoadResidentsList());
    EXPECT_EQ(gResidents.numPersons, 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(StaffFileTest, MissingFileIsReportedAndKeepsTheList) {
    gPlanners.persons = {Person("Kept", false, "", "")};
    gPlanners.numPersons = 1;
    EXPECT_FALSE(LoadPlannersList());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "The file VelquinPlanners.txt does not exist.");
    EXPECT_EQ(gPlanners.numPersons, 1);
}

// Without the folder both calls fail with no message, unlike a missing file in a folder that
// exists, which is reported. The second round puts a plain file under the folder's name, which
// works only because the first round's save made no folder there.
TEST_F(StaffFileTest, MissingStaffFolderFailsSilentlyAndCreatesNothing) {
    fs::remove_all(dataFolder / "VelquinStaff");
    for (bool staffIsFile : {false, true}) {
        if (staffIsFile) {
            std::ofstream(dataFolder / "VelquinStaff") << "a file";
        }
        gDoctors.persons = {Person("Kept", false, "", "")};
        gDoctors.numPersons = 1;
        EXPECT_FALSE(LoadDoctorsList());
        EXPECT_FALSE(SaveDoctorsList());
        EXPECT_EQ(gDoctors.numPersons, 1);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(fs::is_directory(dataFolder / "VelquinStaff"), false);
    }
}

TEST_F(StaffFileTest, FailedSaveKeepsTheOldFile) {
    // A folder in the file's place: the new file cannot be renamed over it.
    fs::create_directories(StaffFile("VelquinDoctors.txt") / "inside");
    gDoctors.persons = {Person("New", false, "", "")};
    EXPECT_FALSE(SaveDoctorsList());
    EXPECT_TRUE(fs::is_directory(StaffFile("VelquinDoctors.txt") / "inside"));
    // The one entry is the folder standing in the file's place, so the failed save removed its
    // temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(dataFolder / "VelquinStaff"), {}), 1);
}

// A staff list read here, then changed by another workstation (its file renamed over the list's,
// or rewritten in place with the same size): Save asks, keeping the other file by default; after
// Replace the next Save asks nothing. A list deleted since is written anew without a question.
TEST_F(StaffFileTest, SaveAsksBeforeReplacingAListAnotherWriterChangedSince) {
    ForgetKeptFiles();
    std::vector<MessageDialogRequest> asked;
    DialogButton answer = DialogButton::Action;
    // The handler holds asked and answer by reference: setting answer later changes the next
    // reply, and the handler must be taken out before the two go out of scope.
    SetMessageDialogHandler([&](const MessageDialogRequest& request) {
        asked.push_back(request);
        return answer;
    });
    const std::string ours = kHeaderAndComment + "Able\tT\t2\ta@b.test\n";
    const struct {
        const char* how;
        std::function<void(const std::string&)> change;
    } writers[] = {
        {"renamed over it",
         [&](const std::string& theirs) {
             // The name now leads to a different file, as after another program's atomic save.
             std::ofstream(StaffFile("other"), std::ios::binary) << theirs;
             fs::rename(StaffFile("other"), StaffFile("VelquinDoctors.txt"));
         }},
        {"rewrote it in place",
         [&](const std::string& theirs) {
             const fs::path file = StaffFile("VelquinDoctors.txt");
             const fs::file_time_type before = fs::last_write_time(file);
             // Adding the in flag opens the file without emptying it, so it stays the same file
             // with the same size. Its time is then set one nanosecond past the old one, a change
             // that comparing sizes or whole seconds could miss.
             std::ofstream(file, std::ios::binary | std::ios::in) << theirs;
             fs::last_write_time(file, before + std::chrono::nanoseconds(1));
         }},
    };
    std::string theirs;
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.how);
        asked.clear();
        Put("VelquinDoctors.txt", ours);
        ASSERT_TRUE(LoadDoctorsList());
        ASSERT_TRUE(SaveDoctorsList()) << "unchanged: no question";
        EXPECT_TRUE(asked.empty());
        // Another doctor of a name as long, as the other workstation writes the list.
        theirs = Get("VelquinDoctors.txt");
        // The text is what the save just wrote, with "true" where ours had "T". Swapping four
        // letters for four keeps the size, which the in-place writer depends on.
        const std::size_t able = theirs.find("Able");
        ASSERT_NE(able, std::string::npos);
        theirs.replace(able, 4, "Bake");
        writer.change(theirs);
        ASSERT_EQ(Get("VelquinDoctors.txt"), theirs);

        // Action is the button that keeps the other file, Alternate the one that replaces it.
        answer = DialogButton::Action;
        EXPECT_FALSE(SaveDoctorsList());
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].actionCaption, kKeepOtherFileCaption);
        EXPECT_NE(asked[0].message.find("VelquinDoctors.txt"), std::string::npos);
        // Save returns false here just as it does for a failed write; this call tells that the
        // user chose to keep the other file.
        EXPECT_TRUE(TakeOtherFileKept());
        EXPECT_EQ(Get("VelquinDoctors.txt"), theirs);

        answer = DialogButton::Alternate;
        EXPECT_TRUE(SaveDoctorsList());
        EXPECT_FALSE(TakeOtherFileKept());
        // Memory still holds Able while the other writer's file has Bake, so finding Able shows
        // that our list was written.
        EXPECT_NE(Get("VelquinDoctors.txt").find("Able"), std::string::npos);
        EXPECT_TRUE(SaveDoctorsList());
        // One question for the save that kept and one for the save that replaced. The third save
        // asked nothing, because the file is now the one this program wrote.
        EXPECT_EQ(asked.size(), 2u);
    }
    // asked is not cleared here, so a size still at 2 means that writing the deleted list anew
    // raised no question.
    fs::remove(StaffFile("VelquinDoctors.txt"));
    EXPECT_TRUE(SaveDoctorsList());
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_NE(Get("VelquinDoctors.txt").find("Able"), std::string::npos);
    EXPECT_TRUE(messages.empty());
    SetMessageDialogHandler({});
    ForgetKeptFiles();
}

// A list opened through a symbolic link into a shared folder is saved into the file the link
// names, beside it, with no question and the link kept; saved there by another workstation since,
// it is asked about, and Replace writes it through the link. A link put in its place since,
// naming another file, is asked about: keeping writes nothing anywhere, Replace puts the list's
// own file in the link's place and leaves the other file as it was.
TEST_F(StaffFileTest, AListOpenedThroughALinkIsSavedIntoTheFileItNames) {
    ForgetKeptFiles();
    std::vector<MessageDialogRequest> asked;
    DialogButton answer = DialogButton::Action;
    SetMessageDialogHandler([&](const MessageDialogRequest& request) {
        asked.push_back(request);
        return answer;
    });
    const fs::path shared = temp / "shared";
    fs::create_directories(shared);
    std::ofstream(shared / "Doctors.txt", std::ios::binary)
        << kHeaderAndComment << "Able\tT\t2\ta@b.test\n";
    fs::create_symlink(shared / "Doctors.txt", StaffFile("VelquinDoctors.txt"));
    ASSERT_TRUE(LoadDoctorsList());

    // Two saves in a row: the second shows that the program's own write through the link is not
    // taken for another workstation's change. The counts of 1 show that no temporary stays in
    // either folder and that the staff folder holds just the link.
    for (const char* name : {"Baker", "Cole"}) {
        gDoctors.persons.push_back(Person(name, false, "", ""));
        gDoctors.numPersons = static_cast<int>(gDoctors.persons.size());
        EXPECT_TRUE(SaveDoctorsList()) << name;
        EXPECT_TRUE(asked.empty()) << name;
        EXPECT_TRUE(fs::is_symlink(StaffFile("VelquinDoctors.txt"))) << name;
        std::string text;
        ASSERT_TRUE(ReadWholeFile(shared / "Doctors.txt", text));
        EXPECT_NE(text.find(name), std::string::npos) << name;
        EXPECT_EQ(std::distance(fs::directory_iterator(shared), {}), 1) << name;
        EXPECT_EQ(std::distance(fs::directory_iterator(dataFolder / "VelquinStaff"), {}), 1);
    }

    // Another workstation saves the shared list: asked about; Replace writes the shared file.
    std::ofstream(shared / "Doctors.tmp", std::ios::binary) << kHeaderAndComment << "Dunn\n";
    // The link is untouched and the file behind it is a new one, so the question has to come from
    // looking at the link's target.
    fs::rename(shared / "Doctors.tmp", shared / "Doctors.txt");
    answer = DialogButton::Alternate;
    EXPECT_TRUE(SaveDoctorsList());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(fs::is_symlink(StaffFile("VelquinDoctors.txt")));
    std::string replaced;
    ASSERT_TRUE(ReadWholeFile(shared / "Doctors.txt", replaced));
    EXPECT_NE(replaced.find("Cole"), std::string::npos);
    asked.clear();
    answer = DialogButton::Action;

    const fs::path other = temp / "other.txt";
    std::ofstream(other, std::ios::binary) << "someone else's\n";
    // The list's name stays the same but now leads to a file the list was not read from. Writing
    // through the link, right in the case above, would here destroy that file.
    fs::remove(StaffFile("VelquinDoctors.txt"));
    fs::create_symlink(other, StaffFile("VelquinDoctors.txt"));
    EXPECT_FALSE(SaveDoctorsList());
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].actionCaption, kKeepOtherFileCaption);
    EXPECT_TRUE(fs::is_symlink(StaffFile("VelquinDoctors.txt")));
    answer = DialogButton::Alternate;
    EXPECT_TRUE(SaveDoctorsList());
    EXPECT_FALSE(fs::is_symlink(StaffFile("VelquinDoctors.txt")));
    EXPECT_NE(Get("VelquinDoctors.txt").find("Cole"), std::string::npos);
    // Read after both saves, so it covers the one that kept as well as the one that replaced.
    std::string untouched;
    ASSERT_TRUE(ReadWholeFile(other, untouched));
    EXPECT_EQ(untouched, "someone else's\n");
    EXPECT_TRUE(messages.empty());
    SetMessageDialogHandler({});
    ForgetKeptFiles();
}

TEST_F(StaffFileTest, StartUpLoadsEmptyListsAndWarnsForMissingFiles) {
    Put("VelquinDoctors.txt", kHeaderAndComment + "Able\ttrue\t2\ta@b.test\n");
    // No residents file is planted. The person already in memory keeps start-up from loading that
    // list, so no message names it, though its progress text still appears. The count is not set,
    // so the person alone has to be enough.
    gResidents.persons = {Person("Already here", false, "", "")};
    std::vector<std::string> progress;
    LoadStaffListsAtStartUp([&](const std::string& text) { progress.push_back(text); });
    EXPECT_EQ(progress, (std::vector<std::string>{"Loading doctors", "Loading residents",
                                                  "Loading planners"}));
    EXPECT_EQ(gDoctors.numPersons, 1);
    EXPECT_EQ(gResidents.persons.size(), 1u);
    // The empty planners list without a file gives two messages in this order: the load's own,
    // then the start-up warning.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "The file VelquinPlanners.txt does not exist.",
                  "WARNING: The file VelquinPlanners in the VelquinStaff folder could not be "
                  "found."}));
}

TEST_F(StaffFileTest, ShippedStaffFilesLoadAsEmptyLists) {
    // The folder in the source tree, not the temporary one, so this test must only load: a save
    // would write into the sources. It fails if a shipped file is missing, has a bad header or
    // contains a person.
    gPrefs.dataFolder = VELQUIN_SOURCE_DATA_DIR;
    EXPECT_TRUE(LoadDoctorsList());
    EXPECT_TRUE(LoadResidentsList());
    EXPECT_TRUE(LoadPlannersList());
    EXPECT_EQ(gDoctors.numPersons + gResidents.numPersons + gPlanners.numPersons, 0);
    EXPECT_TRUE(messages.empty());
}

} // namespace
