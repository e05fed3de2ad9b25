/*
 * Remembers the identity of files as this run last read or wrote them, so that a later save can
 * notice a change made in between. A reader or writer records the file with KeepFileIdentity; the
 * next save asks MayReplaceKeptFile, writes where KeptFileWritePath points and records the result
 * again. One map holds the records, and one flag carries the user's last refusal to
 * TakeOtherFileKept.
 */
#include "settings/KeptFiles.h"

#include "base/UserAlerts.h"

#include <map>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// A file's identity as this run read or wrote it, and the file a link at its name led to then.
struct KeptFile {
    FileIdentity identity;
    fs::path linked;
};

std::map<fs::path, KeptFile>& Kept() {
    static std::map<fs::path, KeptFile> kept;
    return kept;
}

bool& OtherFileKept() {
    static bool kept = false;
    return kept;
}

// One key per file, however its folder was named: the folder as the file system resolves it.
fs::path KeyOf(const fs::path& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    if (error) {
        return path.lexically_normal();
    }
    // Only the folder is resolved, not the last name, so a link and the file it names have
    // separate keys. A failure falls back to a less resolved path, so there is still a key.
    const fs::path folder = fs::weakly_canonical(absolute.parent_path(), error);
    return error ? absolute : folder / absolute.filename();
}

} // namespace

void KeepFileIdentity(const fs::path& path, const FileIdentity& identity) {
    // The link's target must be noted now: once another writer changes that file its identity no
    // longer matches, and KeptFileWritePath has only this path to recognise it by.
    Kept()[KeyOf(path)] = KeptFile{identity, LinkedFileAsKept(path, identity)};
}

std::optional<FileIdentity> KeptFileIdentity(const fs::path& path) {
    const auto found = Kept().find(KeyOf(path));
    if (found == Kept().end()) {
        return std::nullopt;
    }
    return found->second.identity;
}

void ForgetKeptFiles() {
    Kept().clear();
    OtherFileKept() = false;
}

bool FileIsAsKept(const fs::path& path, const FileIdentity& kept) {
    return IdentityOfFile(path) == kept || IdentityOfLinkTarget(path) == kept;
}

fs::path LinkedFileAsKept(const fs::path& path, const FileIdentity& kept) {
    if (IdentityOfLinkTarget(path) != kept) {
        return {};
    }
    std::error_code error;
    const fs::path target = fs::canonical(path, error);
    return error ? fs::path() : target;
}

fs::path KeptFileWritePath(const fs::path& path, const std::optional<FileIdentity>& kept,
                           const fs::path& linked) {
    if (!kept) {
        return path;
    }
    if (const fs::path target = LinkedFileAsKept(path, *kept); !target.empty()) {
        return target;
    }
    std::error_code error;
    // The identity no longer matches here, so only the noted target can vouch for the link. A link
    // that led to a/list then and leads to b/list now fails the comparison below, and path itself
    // is returned.
    if (linked.empty() || !fs::is_symlink(path, error)) {
        return path;
    }
    const fs::path target = fs::canonical(path, error);
    return !error && target == linked ? target : path;
}

fs::path KeptFileWritePath(const fs::path& path) {
    const auto found = Kept().find(KeyOf(path));
    if (found == Kept().end()) {
        return path;
    }
    return KeptFileWritePath(path, found->second.identity, found->second.linked);
}

bool MayReplaceFileSince(const fs::path& path, const std::optional<FileIdentity>& kept,
                         bool offerSaveAs) {
    // Cleared before the early returns, so a refusal from an earlier save is not taken for this
    // one's.
    OtherFileKept() = false;
    if (!kept) {
        return true;
    }
    if (!IdentityOfFile(path) || FileIsAsKept(path, *kept)) {
        return true;
    }
    MessageDialogRequest question;
    question.icon = DialogIcon::Caution;
    question.message = "The file \"" + path.filename().string() +
                       "\" has changed since Velquin opened or last saved it: another program or "
                       "workstation has saved it since.";
    question.explanation =
        "Replace it, and what was saved there is lost. Keep it, and nothing is written" +
        std::string(offerSaveAs ? "; Save As saves this plan under another name." : ".") + "\n\n" +
        path.string();
    question.actionCaption = kKeepOtherFileCaption;
    question.cancelVisible = false;
    question.alternateCaption = kReplaceFileCaption;
    question.alternateVisible = true;
    // Only the Replace button allows the write; any other answer keeps the other file.
    if (AskDialog(question) == DialogButton::Alternate) {
        return true;
    }
    OtherFileKept() = true;
    return false;
}

bool MayReplaceKeptFile(const fs::path& path) {
    return MayReplaceFileSince(path, KeptFileIdentity(path), false);
}

bool TakeOtherFileKept() {
    const bool kept = OtherFileKept();
    OtherFileKept() = false;
    return kept;
}
