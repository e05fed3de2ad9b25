#include "SettingsTestSupport.h"

#include "settings/FileSecretStore.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"
#include "settings/ShippedFileVersions.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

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

// --- Earlier shipped versions ------------------------------------------------------------------

// The holiday sets as this program ships them and as an earlier one did, before the observed
// days of holidays that fall on a weekend were added.
const fs::path kShippedHolidays = fs::path(VELQUIN_SOURCE_DATA_DIR) / "VelquinHolidays";
const fs::path kEarlierHolidays =
    fs::path(VELQUIN_TEST_DATA_DIR) / "EarlierShipped" / "VelquinHolidays";

// Sets or clears the immutable attribute of a folder: not even the superuser can then add,
// rename or remove its entries. False where the file system or the rights refuse it.
bool SetImmutable(const fs::path& folder, bool on) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

// A seed that ships this program's holiday sets, and a user's data folder that an earlier
// program filled, holding the sets in the given contents.
class EarlierShippedTest : public ProgramFoldersTest {
protected:
    void SetUp() override {
        ProgramFoldersTest::SetUp();
        fs::create_directories(app / "VelquinHolidays");
        for (const char* set : {"USA.txt", "Canada.txt"}) {
            fs::copy_file(kShippedHolidays / set, app / "VelquinHolidays" / set);
        }
        user = temp / "data" / "Velquin";
        fs::create_directories(user / "VelquinHolidays");
    }
    void Place(const char* set, const std::string& contents,
               fs::perms mode = fs::perms::owner_read | fs::perms::owner_write) {
        std::ofstream(user / "VelquinHolidays" / set, std::ios::binary | std::ios::trunc)
            << contents;
        fs::permissions(user / "VelquinHolidays" / set, mode, fs::perm_options::replace);
    }
    // The program starts again: its data folder is filled anew.
    fs::path Start() {
        ForgetSeedingForTests();
        return GetDataFolder();
    }
    std::vector<std::string> Leftovers() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(user / "VelquinHolidays")) {
            const std::string name = entry.path().filename().string();
            if (name != "USA.txt" && name != "Canada.txt") {
                names.push_back(name);
            }
        }
        return names;
    }
    fs::path user;
};

TEST_F(EarlierShippedTest, TheDigestIsSha256) {
    // The standard's examples, and the two lengths around the padding's block boundary.
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(55, 'a')),
              "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(Sha256Hex(std::string(56, 'a')),
              "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(Sha256Hex(std::string(64, 'a')),
              "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST_F(EarlierShippedTest, AnUntouchedEarlierSetIsReplacedByTheShippedOneWithItsModeKept) {
    std::string earlierUSA, earlierCanada, shippedUSA, shippedCanada;
    ASSERT_TRUE(ReadWholeFile(kEarlierHolidays / "USA.txt", earlierUSA));
    ASSERT_TRUE(ReadWholeFile(kEarlierHolidays / "Canada.txt", earlierCanada));
    ASSERT_TRUE(ReadWholeFile(kShippedHolidays / "USA.txt", shippedUSA));
    ASSERT_TRUE(ReadWholeFile(kShippedHolidays / "Canada.txt", shippedCanada));
    ASSERT_NE(earlierUSA, shippedUSA);
    ASSERT_TRUE(IsEarlierShippedVersion("VelquinHolidays/USA.txt", earlierUSA));
    ASSERT_FALSE(IsEarlierShippedVersion("VelquinHolidays/USA.txt", shippedUSA));
    // A version is one of its own file's: the US set under the Canadian name is no such copy.
    EXPECT_FALSE(IsEarlierShippedVersion("VelquinHolidays/Canada.txt", earlierUSA));

    const fs::perms groupReads =
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    Place("USA.txt", earlierUSA, groupReads);
    Place("Canada.txt", earlierCanada);
    EXPECT_EQ(Start(), user);
    EXPECT_EQ(Contents(user / "VelquinHolidays" / "USA.txt"), shippedUSA);
    EXPECT_EQ(Contents(user / "VelquinHolidays" / "Canada.txt"), shippedCanada);
    EXPECT_EQ(Permissions(user / "VelquinHolidays" / "USA.txt"), groupReads);
    EXPECT_EQ(Permissions(user / "VelquinHolidays" / "Canada.txt"),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(Leftovers().empty());

    // Once replaced, the next starts write nothing.
    const std::optional<FileIdentity> upgraded =
        IdentityOfFile(user / "VelquinHolidays" / "USA.txt");
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(Start(), user);
    EXPECT_EQ(IdentityOfFile(user / "VelquinHolidays" / "USA.txt"), upgraded);
    EXPECT_EQ(Contents(user / "VelquinHolidays" / "USA.txt"), shippedUSA);
    EXPECT_TRUE(messages.empty());
}

TEST_F(EarlierShippedTest, ASetTheUserChangedIsKeptByteForByte) {
    std::string earlier;
    ASSERT_TRUE(ReadWholeFile(kEarlierHolidays / "USA.txt", earlier));
    std::string sameSize = earlier;
    sameSize[sameSize.size() / 2] = sameSize[sameSize.size() / 2] == '1' ? '2' : '1';
    const struct {
        const char* what;
        std::string contents;
    } cases[] = {
        {"one character changed, same size", sameSize},
        {"a holiday added", earlier + "Clinic day\t7\t9\t0\t0\t0\n"},
        {"the last line gone", earlier.substr(0, earlier.rfind('\n', earlier.size() - 2) + 1)},
        {"emptied", ""},
    };
    for (const auto& edited : cases) {
        SCOPED_TRACE(edited.what);
        Place("USA.txt", edited.contents);
        const std::optional<FileIdentity> before =
            IdentityOfFile(user / "VelquinHolidays" / "USA.txt");
        EXPECT_EQ(Start(), user);
        EXPECT_EQ(Contents(user / "VelquinHolidays" / "USA.txt"), edited.contents);
        EXPECT_EQ(IdentityOfFile(user / "VelquinHolidays" / "USA.txt"), before);
    }
    // An earlier set behind a link is the user's arrangement: the link and its target stay.
    const fs::path own = temp / "own-USA.txt";
    std::ofstream(own, std::ios::binary) << earlier;
    fs::remove(user / "VelquinHolidays" / "USA.txt");
    fs::create_symlink(own, user / "VelquinHolidays" / "USA.txt");
    EXPECT_EQ(Start(), user);
    EXPECT_TRUE(fs::is_symlink(user / "VelquinHolidays" / "USA.txt"));
    EXPECT_EQ(Contents(own), earlier);
    EXPECT_TRUE(Leftovers().empty());
}

TEST_F(EarlierShippedTest, AFolderThatCannotBeWrittenKeepsTheEarlierSetAndTheProgramStarts) {
    std::string earlier;
    ASSERT_TRUE(ReadWholeFile(kEarlierHolidays / "Canada.txt", earlier));
    Place("Canada.txt", earlier);
    const fs::path holidays = user / "VelquinHolidays";
    // Without write permission on the folder; with rights that ignore permissions the folder is
    // made immutable instead, where the file system allows it.
    fs::permissions(holidays, fs::perms::owner_read | fs::perms::owner_exec,
                    fs::perm_options::replace);
    const bool immutable = ::geteuid() == 0 && SetImmutable(holidays, true);
    const fs::path started = Start();
    std::string after;
    const bool read = ReadWholeFile(holidays / "Canada.txt", after);
    const std::vector<std::string> leftovers = Leftovers();
    if (immutable) {
        SetImmutable(holidays, false);
    }
    fs::permissions(holidays, fs::perms::owner_all, fs::perm_options::replace);
    if (::geteuid() == 0 && !immutable) {
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    }
    EXPECT_EQ(started, user);
    ASSERT_TRUE(read);
    EXPECT_EQ(after, earlier);
    EXPECT_TRUE(leftovers.empty());
    // Nothing is asked of the user; a later start that can write brings the set up to date.
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Start(), user);
    std::string shipped;
    ASSERT_TRUE(ReadWholeFile(kShippedHolidays / "Canada.txt", shipped));
    EXPECT_EQ(Contents(holidays / "Canada.txt"), shipped);
}

TEST_F(EarlierShippedTest, AnOlderSeedNeverTakesTheNewerSetBack) {
    // An earlier program's seed beside a data folder that a newer one brought up to date.
    std::string earlier, shipped;
    ASSERT_TRUE(ReadWholeFile(kEarlierHolidays / "USA.txt", earlier));
    ASSERT_TRUE(ReadWholeFile(kShippedHolidays / "USA.txt", shipped));
    fs::remove(app / "VelquinHolidays" / "USA.txt");
    fs::copy_file(kEarlierHolidays / "USA.txt", app / "VelquinHolidays" / "USA.txt");
    Place("USA.txt", shipped);
    EXPECT_EQ(Start(), user);
    EXPECT_EQ(Contents(user / "VelquinHolidays" / "USA.txt"), shipped);
    // And an earlier set beside the earlier seed stays as it is.
    Place("USA.txt", earlier);
    EXPECT_EQ(Start(), user);
    EXPECT_EQ(Contents(user / "VelquinHolidays" / "USA.txt"), earlier);
}

// The sets as the program shipped them before their dated entries reached 2051: Canada without
// Good Friday and Victoria Day of 2036, both without the moving and observed days after 2036.
const fs::path kHolidays2036 =
    fs::path(VELQUIN_TEST_DATA_DIR) / "EarlierShipped2036" / "VelquinHolidays";

TEST_F(EarlierShippedTest, TheSetsEndingIn2036AreReplacedAndTheUserIsToldWhichAndWhy) {
    std::string usa2036, canada2036, shippedCanada;
    ASSERT_TRUE(ReadWholeFile(kHolidays2036 / "USA.txt", usa2036));
    ASSERT_TRUE(ReadWholeFile(kHolidays2036 / "Canada.txt", canada2036));
    ASSERT_TRUE(ReadWholeFile(kShippedHolidays / "Canada.txt", shippedCanada));
    ASSERT_TRUE(IsEarlierShippedVersion("VelquinHolidays/USA.txt", usa2036));
    ASSERT_TRUE(IsEarlierShippedVersion("VelquinHolidays/Canada.txt", canada2036));
    ASSERT_FALSE(IsEarlierShippedVersion("VelquinHolidays/Canada.txt", shippedCanada));
    Place("Canada.txt", canada2036);
    std::string shippedUSA;
    ASSERT_TRUE(ReadWholeFile(kShippedHolidays / "USA.txt", shippedUSA));
    Place("USA.txt", shippedUSA); // already current: neither written nor told
    EXPECT_EQ(Start(), user);
    EXPECT_EQ(Contents(user / "VelquinHolidays" / "Canada.txt"), shippedCanada);
    EXPECT_EQ(TakeShippedFilesReplacedNotice(),
              "Velquin replaced the holiday set Canada (VelquinHolidays/Canada.txt) in your data "
              "folder with the version it ships now: your copy was an earlier version Velquin "
              "shipped, unchanged since, and the one shipped now lists Good Friday, Victoria Day "
              "and the observed days of weekend holidays until 2051.");
    // Told once; the next start replaces nothing and tells nothing.
    EXPECT_EQ(TakeShippedFilesReplacedNotice(), "");
    EXPECT_EQ(Start(), user);
    EXPECT_EQ(TakeShippedFilesReplacedNotice(), "");
    EXPECT_TRUE(messages.empty());
}

// A copy with a second name is the user's arrangement: replacing one name would leave the other
// on the earlier set, so both stay as they are.
TEST_F(EarlierShippedTest, AnEarlierSetWithASecondNameIsLeftAlone) {
    std::string earlier;
    ASSERT_TRUE(ReadWholeFile(kHolidays2036 / "USA.txt", earlier));
    Place("USA.txt", earlier);
    const fs::path other = temp / "clinic-USA.txt";
    fs::create_hard_link(user / "VelquinHolidays" / "USA.txt", other);
    const std::optional<FileIdentity> before = IdentityOfFile(user / "VelquinHolidays" / "USA.txt");
    EXPECT_EQ(Start(), user);
    EXPECT_EQ(IdentityOfFile(user / "VelquinHolidays" / "USA.txt"), before);
    EXPECT_EQ(fs::hard_link_count(user / "VelquinHolidays" / "USA.txt"), 2u);
    EXPECT_EQ(Contents(other), earlier);
    EXPECT_TRUE(Leftovers().empty());
    EXPECT_EQ(TakeShippedFilesReplacedNotice(), "");
}

// The user (or another program) changes the copy after it was read and found an earlier set,
// before the newer one is renamed over it: the change is kept.
TEST_F(EarlierShippedTest, AnEditMadeWhileTheNewerSetIsWrittenIsKept) {
    std::string earlier;
    ASSERT_TRUE(ReadWholeFile(kHolidays2036 / "Canada.txt", earlier));
    const fs::path copy = user / "VelquinHolidays" / "Canada.txt";
    const struct {
        const char* what;
        std::function<void(const fs::path&)> edit;
        std::string after;
    } cases[] = {
        {"a line appended in place",
         [](const fs::path& file) {
             std::ofstream(file, std::ios::binary | std::ios::app)
                 << "0\t8\t3\t2\t1\tCivic Holiday\t\r\n";
         },
         earlier + "0\t8\t3\t2\t1\tCivic Holiday\t\r\n"},
        {"saved by an editor through a new file renamed over it",
         [&earlier](const fs::path& file) {
             ASSERT_TRUE(WriteFileAtomically(file, earlier + "// checked\r\n"));
         },
         earlier + "// checked\r\n"},
        {"given a second name",
         [this](const fs::path& file) { fs::create_hard_link(file, temp / "second-name.txt"); },
         earlier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(temp / "second-name.txt");
        Place("Canada.txt", earlier);
        int calls = 0;
        SetBeforeShippedReplaceHookForTests([&](const fs::path& file) {
            ++calls;
            EXPECT_EQ(file, copy);
            c.edit(file);
        });
        EXPECT_EQ(Start(), user);
        SetBeforeShippedReplaceHookForTests({});
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(Contents(copy), c.after);
        EXPECT_TRUE(Leftovers().empty());
        EXPECT_EQ(TakeShippedFilesReplacedNotice(), "");
    }
    // Left alone, the next start brings it up to date.
    fs::remove(temp / "second-name.txt");
    Place("Canada.txt", earlier);
    EXPECT_EQ(Start(), user);
    std::string shipped;
    ASSERT_TRUE(ReadWholeFile(kShippedHolidays / "Canada.txt", shipped));
    EXPECT_EQ(Contents(copy), shipped);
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
    fs::permissions(temp / "own" / "Velquin",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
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
