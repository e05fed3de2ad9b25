#pragma once

// Saves that ask before they replace what another writer saved. Every file the user opens and
// saves again (the staff lists, a holiday set, a tolerance table; the plan keeps its own file's
// identity, storage/PlanFiles.h) is kept here with its identity as this run last read or wrote
// it. When the file has changed since (another program or workstation renamed its own file over
// it, or rewrote it in place), the save asks first, and keeping the other file is the default.

#include "settings/SettingsFiles.h"

#include <filesystem>
#include <optional>
#include <string>

// Records path as this run read or wrote it.
void KeepFileIdentity(const std::filesystem::path& path, const FileIdentity& identity);
// The identity kept for path; nullopt when this run has neither read nor written it.
std::optional<FileIdentity> KeptFileIdentity(const std::filesystem::path& path);
// Forgets every kept file (tests start from none).
void ForgetKeptFiles();

// Whether path is still the file kept: the file itself as kept, or a symbolic link at path to
// the file as kept (a file opened through a link: what was read is the file the link names).
bool FileIsAsKept(const std::filesystem::path& path, const FileIdentity& kept);
// The file that a symbolic link at path names (every link resolved) when that file is the one
// kept: the file was read or written through the link. Empty otherwise.
std::filesystem::path LinkedFileAsKept(const std::filesystem::path& path, const FileIdentity& kept);
// Where a save of path writes: the file that a symbolic link at path names when the file was
// read or written through that link, that is when the file it names is the one kept, or is still
// linked, the file the link named then (linked: LinkedFileAsKept at the read or write), changed
// by another writer since and replaced at the user's word; the link stays. Otherwise path itself,
// where a link, planted under the name since, is replaced and never followed.
std::filesystem::path KeptFileWritePath(const std::filesystem::path& path,
                                        const std::optional<FileIdentity>& kept,
                                        const std::filesystem::path& linked = {});
// KeptFileWritePath against what was kept for path here.
std::filesystem::path KeptFileWritePath(const std::filesystem::path& path);

// Whether a save may replace path, measured against kept (FileIsAsKept): true when nothing is kept,
// when nothing is there any more (a deleted file is written anew, or given the Save As dialog, by
// its caller), or when the file is as kept; otherwise the user is asked, and true only when they
// choose to replace it. offerSaveAs: the question names Save As as the way to keep both.
bool MayReplaceFileSince(const std::filesystem::path& path, const std::optional<FileIdentity>& kept,
                         bool offerSaveAs);
// MayReplaceFileSince against the identity kept for path here.
bool MayReplaceKeptFile(const std::filesystem::path& path);

// Whether the user kept the other file at the last question, once: a save left undone by that
// choice is no failure to report.
bool TakeOtherFileKept();

// The question's texts, for the tests that answer it.
inline constexpr const char* kKeepOtherFileCaption = "Keep Other File";
inline constexpr const char* kReplaceFileCaption = "Replace";
