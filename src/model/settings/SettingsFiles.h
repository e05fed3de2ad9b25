#pragma once

// Files of the settings, staff and data folders: whole-file reading and writing, and the
// program's letter-case rule for names.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Reading and writing whole files.
//
// Every reader opens without blocking and takes only a regular file of a bounded size: a pipe,
// a device or a folder planted under a file's name is refused at once instead of stopping the
// program, and a huge file is refused before it is read. Every writer goes through
// WriteFileAtomically, so a file is either the old one or the whole new one, never a mix, and a
// symbolic link in place of the file is replaced, never followed.

// Largest settings file (preferences, record-and-verify preferences, secrets) in bytes; real
// ones are a few kilobytes.
constexpr std::uintmax_t kMaxSettingsFileBytes = 1024u * 1024u;
// Largest text list (staff, holidays) in bytes; 10,000 entries of a hundred bytes fit.
constexpr std::uintmax_t kMaxListFileBytes = 4u * 1024u * 1024u;

// Which file a name led to and what it held, as far as the file system tells: its device, inode,
// size and modification time (to the nanosecond). Another writer that renames its file over the
// name, rewrites it in place or deletes it changes it.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of what path names now, not following a symbolic link; nullopt when nothing is
// there.
std::optional<FileIdentity> IdentityOfFile(const std::filesystem::path& path);
// The identity of the file a symbolic link at path names, as a read through the link sees it;
// nullopt when path is no link, or names nothing.
std::optional<FileIdentity> IdentityOfLinkTarget(const std::filesystem::path& path);

enum class FileReadStatus {
    kRead,
    kMissing,    // nothing of that name
    kNotRegular, // a folder, a pipe, a device or a socket
    kTooLarge,   // more bytes than the reader takes
    kUnreadable, // cannot be opened or read
};

// Reads the whole regular file path into bytes when it holds at most maxBytes; bytes are left
// untouched unless the result is kRead. Never blocks on a pipe or a device. identity, when given,
// is set on kRead to the identity of the file read, taken once it was read.
FileReadStatus ReadRegularFile(const std::filesystem::path& path, std::string& bytes,
                               std::uintmax_t maxBytes, FileIdentity* identity = nullptr);
// The message for a failed read of the file called name; empty for kRead.
std::string FileReadProblem(FileReadStatus status, const std::string& name);

// ReadRegularFile within kMaxSettingsFileBytes; false (bytes untouched) on any failure.
bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes);

// Writes bytes to a new temporary file beside path (created exclusively, never through a link),
// flushes it to the disk, renames it over path and syncs the folder, so that a failed or killed
// write keeps the old file. A symbolic link at path is replaced by the file, its target left
// alone. The file gets the permissions given, by default the user's own (0600), before any byte
// is written, whatever the mode of the file it replaces: every file written holds user data.
// False when anything fails; the temporary file is then removed. written, when given, is set on
// success to the identity of the file put in place. beforeRename, when given, is asked once the
// new bytes are on the disk, just before the rename: false leaves path as it is (the temporary
// file removed) and gives false, so that a writer can see that what it replaces is still what it
// read.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::optional<std::filesystem::perms> permissions = std::nullopt,
                         FileIdentity* written = nullptr,
                         const std::function<bool()>& beforeRename = {});

// Writes bytes into a new file of folder named stem, 16 random hex digits and extension, created
// exclusively (no other writer, no link followed) for the user alone (mode 0600). The file's
// path, or nullopt (nothing left behind) when it could not be written.
std::optional<std::filesystem::path> WriteUniqueFile(const std::filesystem::path& folder,
                                                     std::string_view stem,
                                                     std::string_view extension,
                                                     std::string_view bytes);

// The user's own files: read and write for the owner only.
constexpr std::filesystem::perms kOwnerOnlyFile =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;

// Whether a name from data (a staff list, a holiday set, a plan image) is a plain file name, one
// that cannot lead out of the folder it is joined to: not empty, not "." or "..", and without a
// slash, a backslash or a NUL.
bool IsPlainFileName(std::string_view name);

// Whether name is what WriteFileAtomically calls a temporary file ("<name>.tmp-" and 16 hex
// digits).
bool IsAtomicWriteTemporaryName(std::string_view name);
// Removes the temporary files of WriteFileAtomically that a killed run left in folder: those no
// running write holds. Returns how many were removed.
int RemoveLeftoverTemporaries(const std::filesystem::path& folder);

// Text comparison of the program: the same characters in the same order, letter case aside.
// Folds ASCII and the Latin-1 and Latin Extended-A letters of UTF-8; other bytes compare as
// they are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
// The upper-case form used by EqualsIgnoringCase.
std::string UpperCaseForMatch(std::string_view text);
