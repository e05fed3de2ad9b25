/*
 * Reads and replaces small files whole, and compares names without regard to letter case. A read
 * checks through the open descriptor what was opened and hands the bytes over only after the last
 * check has passed. A write fills a randomly named temporary file beside the target, flushes it
 * and renames it over the target; the lock it holds meanwhile tells RemoveLeftoverTemporaries that
 * the writer is alive. Writer and clean-up share the temporary name's pattern, so it must change
 * in both together. Case folding decodes UTF-8, maps each code point to upper case and encodes it
 * again.
 */
#include "settings/SettingsFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() { Close(); }
    int Get() const { return fd_; }
    // With no descriptor held, Close makes no system call, so the errno of a failed open that gave
    // fd is still there for the caller to test.
    void Reset(int fd) {
        Close();
        fd_ = fd;
    }
    bool Valid() const { return fd_ >= 0; }
    // True when nothing is open, so the destructor may follow an explicit Close. fd_ is dropped
    // even when close fails, because the number may already belong to another file.
    bool Close() {
        if (fd_ < 0) {
            return true;
        }
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0;
    }

private:
    int fd_;
};

// write may take fewer bytes than asked: if it takes 4 of 10, the next call starts at data + 4
// with 6 left. EINTR means that a signal came before any byte was taken, so the same call is
// repeated. On false, part of the bytes may be in the file, and the callers remove it.
bool WriteAll(int fd, std::string_view bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

constexpr std::string_view kTemporaryMark = ".tmp-";
// Must equal the number of digits TemporaryToken makes, or the clean-up would recognise no
// leftover.
constexpr std::size_t kTemporaryTokenDigits = 16;

std::string TemporaryToken() {
    static std::mt19937_64 generator{std::random_device{}()};
    const uint64_t token = generator();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string digits;
    // Shifts 60, 56 and so on down to 0 give 16 digits, leading zeros included, so the length
    // never varies.
    for (int shift = 60; shift >= 0; shift -= 4) {
        digits += kHex[(token >> shift) & 0xF];
    }
    return digits;
}

// The folder path names its file in; "." for a bare name.
fs::path FolderOf(const fs::path& path) {
    const fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// A rename is durable only once the folder's entry is on the disk too.
void SyncFolder(const fs::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Valid()) {
        ::fsync(fd.Get());
    }
}

FileIdentity IdentityOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::int64_t>(status.st_size),
            static_cast<std::int64_t>(status.st_mtim.tv_sec),
            static_cast<std::int64_t>(status.st_mtim.tv_nsec)};
}

} // namespace

std::optional<FileIdentity> IdentityOfFile(const fs::path& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return IdentityOf(status);
}

std::optional<FileIdentity> IdentityOfLinkTarget(const fs::path& path) {
    struct stat link {};
    struct stat target {};
    // lstat must find a link before stat follows it; a link whose target is gone fails in stat and
    // gives nullopt.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode) ||
        ::stat(path.c_str(), &target) != 0) {
        return std::nullopt;
    }
    return IdentityOf(target);
}

FileReadStatus ReadRegularFile(const fs::path& path, std::string& bytes, std::uintmax_t maxBytes,
                               FileIdentity* identity) {
    // Opening a pipe without a writer, or a device, would wait; O_NONBLOCK returns at once and
    // fstat then tells what was opened.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.Valid()) {
        // A link whose target is gone also gives ENOENT and counts as missing.
        return errno == ENOENT ? FileReadStatus::kMissing : FileReadStatus::kUnreadable;
    }
    struct stat status {};
    // Asked of the descriptor, not the path, so the answer is about the file opened even if the
    // name passes to another one meanwhile.
    if (::fstat(fd.Get(), &status) != 0) {
        return FileReadStatus::kUnreadable;
    }
    if (!S_ISREG(status.st_mode)) {
        return FileReadStatus::kNotRegular;
    }
    if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        return FileReadStatus::kTooLarge;
    }
    std::string content(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    char probe = 0;
    for (;;) {
        // One byte past the size seen is asked for, so a file still growing is caught.
        char* target = filled < content.size() ? content.data() + filled : &probe;
        const std::size_t want = filled < content.size() ? content.size() - filled : 1;
        const ssize_t got = ::read(fd.Get(), target, want);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FileReadStatus::kUnreadable;
        }
        if (got == 0) {
            break;
        }
        if (target == &probe) {
            // Say 10 bytes were seen and two more arrive during the read: once the 10 are filled,
            // each probe appends one byte, and a read of 0 ends the loop at 12. With maxBytes 11
            // the second probe gives kTooLarge.
            if (content.size() >= maxBytes) {
                return FileReadStatus::kTooLarge;
            }
            content.push_back(probe);
        }
        filled += static_cast<std::size_t>(got);
    }
    // Cuts off the zero bytes left unfilled when the file shrank after fstat.
    content.resize(filled);
    if (identity) {
        // Asked again because the file may have changed during the read, and before bytes is
        // assigned, so that a failure here leaves the caller's string alone.
        struct stat read {};
        if (::fstat(fd.Get(), &read) != 0) {
            return FileReadStatus::kUnreadable;
        }
        *identity = IdentityOf(read);
    }
    bytes = std::move(content);
    return FileReadStatus::kRead;
}

std::string FileReadProblem(FileReadStatus status, const std::string& name) {
    switch (status) {
    case FileReadStatus::kRead:
        return {};
    case FileReadStatus::kMissing:
        return "The file " + name + " does not exist.";
    case FileReadStatus::kNotRegular:
        return name + " is not a regular file, so it was not read.";
    case FileReadStatus::kTooLarge:
        return name + " is too large to be a Velquin file, so it was not read.";
    case FileReadStatus::kUnreadable:
        break;
    }
    return name + " could not be read.";
}

bool ReadWholeFile(const fs::path& path, std::string& bytes) {
    return ReadRegularFile(path, bytes, kMaxSettingsFileBytes) == FileReadStatus::kRead;
}

bool WriteFileAtomically(const fs::path& path, std::string_view bytes,
                         std::optional<fs::perms> permissions, FileIdentity* written,
                         const std::function<bool()>& beforeRename) {
    // A path such as "folder/" names no file; the temporary file would be made inside that folder
    // instead of beside the target.
    if (path.filename().empty()) {
        return false;
    }
    const mode_t mode = static_cast<mode_t>(permissions.value_or(kOwnerOnlyFile)) & 07777;

    fs::path temporary;
    FileDescriptor fd;
    for (int attempt = 0; attempt < 8 && !fd.Valid(); ++attempt) {
        // The temporary stays in the target's folder because rename cannot move a file across file
        // systems.
        temporary = path;
        temporary += std::string(kTemporaryMark) + TemporaryToken();
        fd.Reset(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        // Only a name already taken is worth another token; other failures, such as a missing
        // folder, end the attempt at once.
        if (!fd.Valid() && errno != EEXIST) {
            return false;
        }
    }
    if (!fd.Valid()) {
        return false;
    }
    // Held until the rename, so that a start-up clean-up never takes a live write for a
    // leftover of a killed run.
    ::flock(fd.Get(), LOCK_EX);
    // fchmod: the umask has no say in it.
    struct stat status {};
    // Each step runs only if the one before it succeeded. Without the fsync before the rename, a
    // crash could leave an empty or partial file under path. fstat comes last so that size and
    // modification time are those of the finished file; the rename changes neither these nor the
    // inode, so the identity still fits afterwards.
    const bool complete = ::fchmod(fd.Get(), mode) == 0 && WriteAll(fd.Get(), bytes) &&
                          ::fsync(fd.Get()) == 0 && ::fstat(fd.Get(), &status) == 0;
    if (!complete || (beforeRename && !beforeRename()) ||
        ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The file renamed into place, whatever another writer does with the name afterwards.
    if (written) {
        *written = IdentityOf(status);
    }
    const bool closed = fd.Close();
    SyncFolder(FolderOf(path));
    return closed;
}

std::optional<fs::path> WriteUniqueFile(const fs::path& folder, std::string_view stem,
                                        std::string_view extension, std::string_view bytes) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        fs::path file = folder / (std::string(stem) + TemporaryToken() + std::string(extension));
        FileDescriptor fd(
            ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.Valid()) {
            if (errno == EEXIST) {
                continue;
            }
            return std::nullopt;
        }
        // Close belongs to the test because some file systems report a failed write only there.
        // The file already has its final name, so any failure must unlink it.
        if (::fchmod(fd.Get(), 0600) == 0 && WriteAll(fd.Get(), bytes) && fd.Close()) {
            return file;
        }
        ::unlink(file.c_str());
        return std::nullopt;
    }
    return std::nullopt;
}

bool IsPlainFileName(std::string_view name) {
    // The explicit length 3 keeps the NUL in the set; a view made from the literal alone would end
    // before it.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

bool IsAtomicWriteTemporaryName(std::string_view name) {
    // The last mark counts, so "a.tmp-b.tmp-0123456789abcdef" is judged by its final 16 digits. A
    // mark at position 0 has no file name before it and is refused.
    const std::size_t mark = name.rfind(kTemporaryMark);
    if (mark == std::string_view::npos || mark == 0) {
        return false;
    }
    const std::string_view token = name.substr(mark + kTemporaryMark.size());
    return token.size() == kTemporaryTokenDigits &&
           std::all_of(token.begin(), token.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

int RemoveLeftoverTemporaries(const fs::path& folder) {
    int removed = 0;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error) {
        return 0;
    }
    for (const fs::directory_entry& entry : entries) {
        const fs::path file = entry.path();
        if (!IsAtomicWriteTemporaryName(file.filename().string()) ||
            !entry.is_regular_file(error) || entry.is_symlink(error)) {
            continue;
        }
        FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        // LOCK_NB makes the lock fail at once while a writer holds it, so that file is skipped and
        // the clean-up does not wait.
        if (!fd.Valid() || ::flock(fd.Get(), LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        // Only the file locked is removed, not one renamed into its place meanwhile.
        struct stat opened {};
        struct stat named {};
        if (::fstat(fd.Get(), &opened) == 0 && ::lstat(file.c_str(), &named) == 0 &&
            opened.st_ino == named.st_ino && opened.st_dev == named.st_dev &&
            ::unlink(file.c_str()) == 0) {
            ++removed;
        }
    }
    return removed;
}

namespace {

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when it is not valid.
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& code) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // Refuses a sequence cut off by the end of the text before any byte past it is read.
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: in C3 A9 the lead leaves 3, and 3 << 6 | 0x29
        // gives 0xE9 (é).
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    return length;
}

char32_t UpperCodePoint(char32_t code) {
    if (code >= U'a' && code <= U'z') {
        return code - 0x20;
    }
    // Latin-1: à..þ except ÷.
    if (code >= 0xE0 && code <= 0xFE && code != 0xF7) {
        return code - 0x20;
    }
    // The capital of ÿ lies outside Latin-1, at U+0178 (Ÿ); subtracting 0x20 would give ß instead.
    if (code == 0xFF) {
        return 0x178;
    }
    // Latin Extended-A pairs upper/lower at even/odd code points, shifted in two ranges.
    if ((code >= 0x100 && code <= 0x137) || (code >= 0x14A && code <= 0x177)) {
        // Clearing the lowest bit turns 0x101 (ā) into 0x100 (Ā) and leaves 0x100 as it is.
        return code & ~char32_t{1};
    }
    if ((code >= 0x139 && code <= 0x148) || (code >= 0x179 && code <= 0x17E)) {
        // Capitals are odd in these ranges: 0x13A (ĺ) becomes 0x139 (Ĺ). 0x138 and 0x149 lie
        // outside both groups of ranges and stay unchanged.
        return (code % 2 == 0) ? code - 1 : code;
    }
    return code;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string UpperCaseForMatch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t code = 0;
        const size_t length = DecodeUtf8(text, i, code);
        if (length == 0) {
            // An invalid byte is copied as it is and decoding resumes at the next one, so the loop
            // always advances and bad text does not stop the folding of what follows.
            out += text[i];
            ++i;
            continue;
        }
        AppendUtf8(out, UpperCodePoint(code));
        i += length;
    }
    return out;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return UpperCaseForMatch(a) == UpperCaseForMatch(b);
}
