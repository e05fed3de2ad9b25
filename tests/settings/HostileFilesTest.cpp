// Files that are not what their name promises: pipes, devices, folders and huge files planted
// under the names the readers open, symbolic links under the names the writers replace, and the
// temporaries a killed run leaves behind.

#include "SettingsTestSupport.h"

#include "base/BinaryStream.h"
#include "settings/FileSecretStore.h"
#include "settings/PersonsListClass.h"
#include "settings/PreferencesFile.h"
#include "settings/PrefsClass.h"
#include "settings/RVPrefsClass.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/HolidaysFile.h"
#include "state/LoadAltPresets.h"
#include "state/ToleranceFileReader.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void PutFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

mode_t ModeOf(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Runs read with a pipe in place of the file. A reader that waited for a writer would hang the
// test: after five seconds the pipe is opened for writing and closed, which ends any such wait,
// and the test fails.
void ExpectNoWaitOnPipe(const fs::path& pipe, const std::function<void()>& read) {
    fs::create_directories(pipe.parent_path());
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0) << pipe;
    std::future<void> done = std::async(std::launch::async, read);
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        ADD_FAILURE() << "the reader waited on the pipe " << pipe;
        const int writer = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) {
            ::close(writer);
        }
    }
    done.get();
}

class HostileFilesTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        InitGlobals();
        dataFolder = temp / "data-folder";
        fs::create_directories(dataFolder / "VelquinStaff");
        fs::create_directories(dataFolder / "VelquinHolidays");
        fs::create_directories(dataFolder / "VelquinData");
        gPrefs.dataFolder = dataFolder.string();
        fs::create_directories(PreferencesFolder());
    }

    bool MessageNames(const std::string& name) const {
        for (const std::string& message : messages) {
            if (message.find(name) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    fs::path dataFolder;
};

TEST_F(HostileFilesTest, ReadRegularFileTellsWhatStandsUnderTheName) {
    PutFile(temp / "plain", "twelve bytes");
    PutFile(temp / "big", std::string(101, 'x'));
    fs::create_directories(temp / "folder");
    fs::create_symlink(temp / "plain", temp / "link");
    fs::create_symlink(temp / "nowhere", temp / "dangling");
    struct Case {
        fs::path path;
        FileReadStatus status;
    };
    const Case cases[] = {
        {temp / "plain", FileReadStatus::kRead},
        {temp / "link", FileReadStatus::kRead}, // a link to a regular file is read through
        {temp / "missing", FileReadStatus::kMissing},
        {temp / "dangling", FileReadStatus::kMissing},
        {temp / "folder", FileReadStatus::kNotRegular},
        {"/dev/zero", FileReadStatus::kNotRegular},
        {"/dev/null", FileReadStatus::kNotRegular},
        {temp / "big", FileReadStatus::kTooLarge},
    };
    for (const Case& c : cases) {
        std::string bytes = "untouched";
        EXPECT_EQ(ReadRegularFile(c.path, bytes, 100), c.status) << c.path;
        EXPECT_EQ(bytes, c.status == FileReadStatus::kRead ? "twelve bytes" : "untouched")
            << c.path;
    }
    std::string bytes;
    EXPECT_EQ(ReadRegularFile(temp / "big", bytes, 101), FileReadStatus::kRead);
    EXPECT_EQ(bytes.size(), 101u);
    ExpectNoWaitOnPipe(temp / "pipe", [&] {
        EXPECT_EQ(ReadRegularFile(temp / "pipe", bytes, 100), FileReadStatus::kNotRegular);
    });
    EXPECT_NE(FileReadProblem(FileReadStatus::kNotRegular, "VelquinX").find("VelquinX"),
              std::string::npos);
}

// Every reader of the model, each with a pipe in its file's place: none waits, each names the
// file, and start-up goes on with what it had.
TEST_F(HostileFilesTest, EveryReaderRefusesAPipeAndNamesIt) {
    struct Reader {
        const char* name;
        fs::path file;
        std::function<void()> read;
    };
    const Reader readers[] = {
        {"preferences", PreferencesFolder() / "VelquinPreferences",
         [] {
             EXPECT_FALSE(LoadPreferencesAtStartUp());
             EXPECT_EQ(LastPreferencesLoad(), SettingsFileState::KeptUnreadable);
         }},
        {"record-and-verify preferences", PreferencesFolder() / "VelquinRVPreferences",
         [] {
             EXPECT_FALSE(LoadRVPreferencesAtStartUp());
             EXPECT_EQ(LastRVPreferencesLoad(), SettingsFileState::KeptUnreadable);
         }},
        {"secrets", PreferencesFolder() / kUnencryptedPasswordsFileName,
         [this] {
             FileSecretStore secrets(PreferencesFolder() / kUnencryptedPasswordsFileName);
             EXPECT_EQ(secrets.Fetch("entry"), std::nullopt);
             EXPECT_FALSE(secrets.Store("entry", "secret"));
             EXPECT_FALSE(secrets.Store("entry", "secret"));
         }},
        {"staff list", dataFolder / "VelquinStaff" / "VelquinDoctors.txt",
         [] {
             PersonsListClass list;
             EXPECT_FALSE(list.Load("VelquinDoctors.txt", false, "Doctors"));
         }},
        {"holidays", dataFolder / "VelquinHolidays" / "Clinic.txt",
         [] { EXPECT_FALSE(LoadHolidays("Clinic")); }},
        {"presets", dataFolder / "VelquinData" / "VelquinPresets.txt",
         [this] { EXPECT_FALSE(LoadAltPresetsFromFolder(dataFolder)); }},
        {"tolerance table", dataFolder / "VelquinData" / "VelquinTolerance.txt",
         [this] {
             EXPECT_NE(ReadToleranceFile({dataFolder / "VelquinData"}, "VelquinTolerance.txt"),
                       ToleranceReadStatus::Loaded);
         }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.name);
        messages.clear();
        const PrefsClass before = gPrefs;
        ExpectNoWaitOnPipe(reader.file, reader.read);
        EXPECT_TRUE(MessageNames(reader.file.filename().string())) << reader.name;
        EXPECT_EQ(messages.size(), 1u) << reader.name;
        // Left as it is, never replaced by a file of defaults.
        EXPECT_TRUE(fs::is_fifo(reader.file));
        EXPECT_EQ(gPrefs.clinicName, before.clinicName);
        fs::remove(reader.file);
    }
}

TEST_F(HostileFilesTest, HugeFilesAreRefusedBeforeTheyAreRead) {
    // Sparse files: the size is what counts, not the bytes on the disk.
    const auto plant = [](const fs::path& file, std::uintmax_t size) {
        PutFile(file, "");
        fs::resize_file(file, size);
    };
    plant(PreferencesFolder() / "VelquinPreferences", kMaxSettingsFileBytes + 1);
    EXPECT_FALSE(LoadPreferencesAtStartUp());
    EXPECT_EQ(LastPreferencesLoad(), SettingsFileState::KeptUnreadable);
    EXPECT_TRUE(MessageNames("VelquinPreferences"));
    EXPECT_EQ(fs::file_size(PreferencesFolder() / "VelquinPreferences"), kMaxSettingsFileBytes + 1);

    messages.clear();
    plant(dataFolder / "VelquinHolidays" / "Clinic.txt", kMaxListFileBytes + 1);
    EXPECT_FALSE(LoadHolidays("Clinic"));
    EXPECT_TRUE(MessageNames("Clinic.txt"));

    messages.clear();
    plant(dataFolder / "VelquinStaff" / "VelquinPlanners.txt", 1024u * 1024u * 1024u);
    PersonsListClass list;
    list.persons.resize(1);
    list.persons[0].name = "kept";
    EXPECT_FALSE(list.Load("VelquinPlanners.txt", false, "Planners"));
    ASSERT_EQ(list.persons.size(), 1u);
    EXPECT_EQ(list.persons[0].name, "kept");
    EXPECT_TRUE(MessageNames("VelquinPlanners.txt"));
}

TEST_F(HostileFilesTest, AtomicWriteReplacesAPlantedLinkAndLeavesItsTargetAlone) {
    const fs::path target = temp / "elsewhere" / "precious";
    PutFile(target, "not yours");
    const fs::path file = temp / "out" / "VelquinDoctors.txt";
    fs::create_directories(file.parent_path());
    fs::create_symlink(target, file);

    ASSERT_TRUE(WriteFileAtomically(file, "new list"));
    EXPECT_FALSE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(FileText(file), "new list");
    EXPECT_EQ(FileText(target), "not yours");

    // A dangling link is replaced too, and nothing is created where it pointed.
    const fs::path dangling = temp / "out" / "VelquinPlanners.txt";
    fs::create_symlink(temp / "elsewhere" / "created?", dangling);
    ASSERT_TRUE(WriteFileAtomically(dangling, "x", kOwnerOnlyFile));
    EXPECT_FALSE(fs::exists(temp / "elsewhere" / "created?"));
    EXPECT_EQ(ModeOf(dangling), 0600u);
}

TEST_F(HostileFilesTest, AtomicWriteGivesTheModeAskedForOrTheUsersOwn) {
    const mode_t umaskBefore = ::umask(0);
    const fs::path secret = temp / "secret";
    EXPECT_TRUE(WriteFileAtomically(secret, "a", kOwnerOnlyFile));
    EXPECT_EQ(ModeOf(secret), 0600u);

    const fs::path shared = temp / "shared";
    PutFile(shared, "old");
    fs::permissions(shared, static_cast<fs::perms>(0644), fs::perm_options::replace);
    // The replaced file's mode is not kept: every file written holds user data.
    EXPECT_TRUE(WriteFileAtomically(shared, "new"));
    EXPECT_EQ(ModeOf(shared), 0600u);
    EXPECT_EQ(FileText(shared), "new");
    const fs::path fresh = temp / "fresh";
    EXPECT_TRUE(WriteFileAtomically(fresh, "new"));
    EXPECT_EQ(ModeOf(fresh), 0600u);
    ::umask(umaskBefore);

    // A folder that is not there: false, and no temporary anywhere.
    EXPECT_FALSE(WriteFileAtomically(temp / "missing" / "file", "x"));
    EXPECT_FALSE(fs::exists(temp / "missing"));
    for (const fs::directory_entry& entry : fs::directory_iterator(temp)) {
        EXPECT_FALSE(IsAtomicWriteTemporaryName(entry.path().filename().string())) << entry;
    }
}

TEST_F(HostileFilesTest, LeftoverTemporariesOfAKilledRunAreRemovedOthersKept) {
    const fs::path folder = PreferencesFolder();
    const fs::path leftover = folder / "VelquinPasswordsNotEncrypted.tmp-0123456789abcdef";
    const fs::path older = folder / "VelquinPreferences.tmp-fedcba9876543210";
    const fs::path live = folder / "VelquinRVPreferences.tmp-00000000000000aa";
    const fs::path unlike = folder / "VelquinPreferences.tmp-notatemporary";
    PutFile(leftover, "part of a secret");
    PutFile(older, "half");
    PutFile(live, "being written");
    PutFile(unlike, "the user's");
    const fs::path target = temp / "target.tmp-0000000000000bbb";
    PutFile(target, "not in the folder");
    const fs::path link = folder / "Link.tmp-0000000000000ccc";
    fs::create_symlink(target, link);

    // A write still running holds its lock.
    const int writer = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);

    EXPECT_EQ(RemoveLeftoverTemporaries(folder), 2);
    EXPECT_FALSE(fs::exists(leftover));
    EXPECT_FALSE(fs::exists(older));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(unlike));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    EXPECT_TRUE(fs::exists(target));
    ::close(writer);
    EXPECT_EQ(RemoveLeftoverTemporaries(folder), 1);

    EXPECT_TRUE(IsAtomicWriteTemporaryName("VelquinSecrets.tmp-0123456789abcdef"));
    for (const char* name : {".tmp-0123456789abcdef", "a.tmp-0123456789abcde",
                             "a.tmp-0123456789abcdefa", "a.tmp-0123456789ABCDEF", "a.tmp"}) {
        EXPECT_FALSE(IsAtomicWriteTemporaryName(name)) << name;
    }
}

// A name from data joined to a folder stays in it: no folder part, no parent, no NUL. Two dots
// inside a name are an ordinary name here (the holiday sets alone refuse them).
TEST(PlainFileNameTest, ANameFromDataNamesAFileOfItsFolder) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view name;
        bool plain;
    };
    const Case cases[] = {
        {"Doctors.txt"sv, true},
        {"Clinic..Old"sv, true},
        {"...", true},
        {".hidden"sv, true},
        {""sv, false},
        {"."sv, false},
        {".."sv, false},
        {"../Outside"sv, false},
        {"sub/Inner"sv, false},
        {"sub\\Inner"sv, false},
        {"/etc/passwd"sv, false},
        {"Doctors\0.txt"sv, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
    }
}

TEST_F(HostileFilesTest, UniqueFilesNeverMeetAndAreTheUsersAlone) {
    const fs::path folder = temp / "patients";
    fs::create_directories(folder);
    const std::optional<fs::path> first = WriteUniqueFile(folder, "Image-", ".vqn", "one");
    const std::optional<fs::path> second = WriteUniqueFile(folder, "Image-", ".vqn", "two");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(FileText(*first), "one");
    EXPECT_EQ(FileText(*second), "two");
    EXPECT_EQ(ModeOf(*first), 0600u);
    EXPECT_EQ(first->parent_path(), folder);
    EXPECT_EQ(WriteUniqueFile(temp / "no folder", "Image-", ".vqn", "x"), std::nullopt);
}

// The fallback store's file is named for what it is; the user hears once, when the first
// password makes it, that the passwords are in a plain private file.
TEST_F(HostileFilesTest, FallbackSecretsFileTellsOnceWhenItIsMade) {
    const fs::path file = PreferencesFolder() / kUnencryptedPasswordsFileName;
    FileSecretStore secrets(file);
    ASSERT_TRUE(secrets.Store("VelquinPreferences/smtpPassword", "first"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(file.string()), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find("not encrypted"), std::string::npos) << messages[0];
    EXPECT_EQ(messages[0].find("first"), std::string::npos);
    EXPECT_EQ(ModeOf(file), 0600u);

    ASSERT_TRUE(secrets.Store("VelquinPreferences/smtpPassword", "second"));
    FileSecretStore later(file);
    ASSERT_TRUE(later.Store("VelquinPreferences/databasePassword", "third"));
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(later.Fetch("VelquinPreferences/smtpPassword"), "second");
}

// There is no built-in database password: a fresh record has none, none reaches the store, and
// a store without an entry reads back as none.
TEST_F(HostileFilesTest, NoBuiltInPasswordReachesTheStore) {
    PrefsClass prefs;
    prefs.Init();
    RVPrefsClass rv;
    rv.Init();
    ASSERT_EQ(prefs.databasePassword, "");
    ASSERT_EQ(rv.databasePassword, "");
    BinaryStream written;
    EXPECT_TRUE(prefs.Write(written));
    BinaryStream rvWritten;
    EXPECT_TRUE(rv.Write(rvWritten));
    EXPECT_TRUE(store->entries.empty());

    PrefsClass read;
    read.databasePassword = "left over";
    BinaryStream reading(written.BytesAsString());
    ASSERT_TRUE(read.Read(reading));
    EXPECT_EQ(read.databasePassword, "");
    EXPECT_EQ(read.smtpPassword, "");
    RVPrefsClass rvRead;
    rvRead.databasePassword = "left over";
    BinaryStream rvReading(rvWritten.BytesAsString());
    ASSERT_TRUE(rvRead.Read(rvReading));
    EXPECT_EQ(rvRead.databasePassword, "");

    // Once the user sets one it is kept, also when it is later cleared again.
    prefs.databasePassword = "chosen";
    EXPECT_TRUE(prefs.StorePasswords());
    EXPECT_EQ(store->entries[kDatabasePasswordEntry], "chosen");
    EXPECT_EQ(store->entries.count(kSmtpPasswordEntry), 0u);
    prefs.databasePassword.clear();
    EXPECT_TRUE(prefs.StorePasswords());
    EXPECT_EQ(store->entries[kDatabasePasswordEntry], "");
}

} // namespace

namespace {

// A tmpfs of the test's own, mounted in a user and mount namespace held by a child process, so
// that neither root nor the machine's mounts are needed; its files are reached through the
// child's root.
class FullDisk {
public:
    explicit FullDisk(const fs::path& mountPoint) : mountPoint_(mountPoint) {
        const std::string command =
            "unshare -rm sh -c 'mount -t tmpfs -o size=64k velquin-test \"$0\" && echo mounted "
            "$$ && exec sleep 900' '" +
            mountPoint.string() + "' 2>&1";
        pipe_ = ::popen(command.c_str(), "r");
        char line[512] = {};
        if (pipe_ && std::fgets(line, sizeof line, pipe_)) {
            said_ = line;
            if (said_.rfind("mounted ", 0) == 0) {
                holder_ = std::atoi(said_.c_str() + 8);
            }
        }
    }
    ~FullDisk() {
        if (holder_ > 0) {
            ::kill(holder_, SIGKILL);
        }
        if (pipe_) {
            ::pclose(pipe_);
        }
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool Ready() const { return holder_ > 0; }
    const std::string& Said() const { return said_; }
    fs::path Folder() const {
        return fs::path("/proc/" + std::to_string(holder_) + "/root") /
               mountPoint_.relative_path();
    }
    // Fills every byte left.
    void Fill() {
        std::ofstream fill(Folder() / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) &&
               fill.flush()) {
        }
    }

private:
    fs::path mountPoint_;
    FILE* pipe_ = nullptr;
    std::string said_;
    pid_t holder_ = 0;
};

// The files the writers below would replace, made in folder (the preferences under
// folder/config, as XDG_CONFIG_HOME then says), and what they held.
struct WrittenFiles {
    fs::path folder;
    fs::path prefs;
    fs::path staff;
    fs::path plain;
    std::string prefsBefore;
    std::string staffBefore;
};

WrittenFiles MakeFilesIn(const fs::path& folder) {
    WrittenFiles files;
    files.folder = folder;
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    InitGlobals();
    EXPECT_FALSE(LoadPreferences()); // a new file of defaults
    files.prefs = folder / "config" / "Velquin" / "VelquinPreferences";
    EXPECT_TRUE(fs::exists(files.prefs));
    fs::create_directories(folder / "VelquinStaff");
    gPrefs.dataFolder = folder.string();
    gDoctors.persons.assign(1, PersonClass());
    gDoctors.persons[0].name = "Ames";
    gDoctors.numPersons = 1;
    EXPECT_TRUE(gDoctors.Save("VelquinDoctors.txt", false, "Doctors"));
    files.staff = folder / "VelquinStaff" / "VelquinDoctors.txt";
    files.plain = folder / "table.txt";
    EXPECT_TRUE(WriteFileAtomically(files.plain, "the table as it was\n"));
    files.prefsBefore = FileText(files.prefs);
    files.staffBefore = FileText(files.staff);
    // What the writers then try to write: more than each file held.
    gPrefs.clinicName = std::string(6000, 'c');
    gDoctors.persons.assign(200, gDoctors.persons[0]);
    gDoctors.numPersons = 200;
    return files;
}

// Runs every writer that renames a temporary file into place where each write is refused: what
// went wrong, one line each; nothing when each said it failed, the file it would have replaced is
// byte for byte what it was, and no temporary is left beside it.
std::string WritersRefused(const WrittenFiles& files) {
    const struct {
        const char* what;
        std::function<bool()> write;
    } writers[] = {
        {"WriteFileAtomically",
         [&] { return WriteFileAtomically(files.plain, std::string(9000, 't')); }},
        {"SavePreferences", [] { return SavePreferences(); }},
        {"SaveLastScheduledEmailDate", [] { return SaveLastScheduledEmailDate(20240226); }},
        {"SaveMissedScheduledEmailDate", [] { return SaveMissedScheduledEmailDate(20240226); }},
        {"the staff list", [] { return gDoctors.Save("VelquinDoctors.txt", false, "Doctors"); }},
    };
    std::string problems;
    for (const auto& w : writers) {
        const std::string what = std::string(w.what) + ": ";
        if (w.write()) {
            problems += what + "said it wrote\n";
        }
        if (FileText(files.plain) != "the table as it was\n") {
            problems += what + "the table changed\n";
        }
        if (FileText(files.prefs) != files.prefsBefore) {
            problems += what + "the preferences changed\n";
        }
        if (FileText(files.staff) != files.staffBefore) {
            problems += what + "the staff list changed\n";
        }
        for (const fs::path& dir :
             {files.folder, files.folder / "config" / "Velquin", files.folder / "VelquinStaff"}) {
            for (const auto& entry : fs::directory_iterator(dir)) {
                if (IsAtomicWriteTemporaryName(entry.path().filename().string())) {
                    problems += what + "left " + entry.path().string() + "\n";
                }
            }
        }
    }
    return problems;
}

} // namespace

// Every writer on a disk with no byte left: each says it failed and leaves the file it would have
// replaced as it was. Where no namespace can be made, the test after this one refuses the writes
// by a file-size limit instead, which needs none.
TEST_F(HostileFilesTest, WritersOnAFullDiskKeepTheFileThatWasThere) {
    const fs::path mountPoint = temp / "disk";
    fs::create_directories(mountPoint);
    FullDisk disk(mountPoint);
    if (!disk.Ready()) {
        GTEST_SKIP() << "SKIPPED LOUDLY: no small disk could be mounted in a namespace here ("
                     << disk.Said()
                     << "); the writers are tested on refused writes by the file-size limit only.";
    }
    const WrittenFiles files = MakeFilesIn(disk.Folder());
    ASSERT_FALSE(HasFailure());
    disk.Fill();
    EXPECT_EQ(WritersRefused(files), "");
}

// The same writers in a process whose files may not grow past half the preferences file: every
// write that needs more is refused part way (EFBIG), as on a disk that fills while it is written.
TEST_F(HostileFilesTest, WritersRefusedPartWayKeepTheFileThatWasThere) {
    const fs::path folder = temp / "limited";
    fs::create_directories(folder);
    const WrittenFiles files = MakeFilesIn(folder);
    ASSERT_FALSE(HasFailure());
    const std::uintmax_t smallest = fs::file_size(files.prefs);
    ASSERT_GT(smallest, 64u);
    EXPECT_EQ(file_size_limit::InChildWithFileSizeLimit(static_cast<rlim_t>(smallest / 2),
                                                        [&] { return WritersRefused(files); }),
              "");
    // The limit was the child's only: here the same writers write.
    EXPECT_TRUE(WriteFileAtomically(files.plain, std::string(9000, 't')));
    EXPECT_TRUE(SavePreferences());
}
