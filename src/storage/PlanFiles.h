#pragma once

#include "settings/SettingsFiles.h"
#include "state/PlanDocument.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <string>

// Plan documents on disk: plan files, the restore image of the previous run and the temporary
// plan images of the patient database. Every file is written to a temporary name and renamed
// into place, so a failed write keeps the file that was there.

// Name of the single plan image older runs fetched plans from the database into; still opened as
// a fetched image.
inline constexpr const char* kTempFileImageName = "VelquinTempFileImage.vqn";
// Every fetch writes its own image "VelquinTempFileImage-<unique>.vqn", so that two workstations
// sharing a patients folder never open each other's plan.
inline constexpr const char* kFetchedImageStem = "VelquinTempFileImage-";
// Name of the restore image in the per-user preferences folder.
inline constexpr const char* kRestoreImageName = "VelquinRestore";

// The folder the preference patientsFolder names when it is an existing folder, else
// VelquinPatients in the data folder (created when missing), else the data folder itself;
// empty when there is no data folder. Reports nothing.
QString GetPatientsFolder();

// Whether fileName (no folder) is a plan image fetched from the database.
bool IsFetchedPlanImageName(const QString& fileName);

// The folder of this run's own fetched plan images: private to the user, made on first use and
// removed when the program ends; empty when it cannot be made.
QString FetchedImageFolder();
// Records path as a plan image this run fetched into FetchedImageFolder().
void NoteFetchedImage(const QString& path);
// Whether path is a plan image this run fetched, still in FetchedImageFolder(): the only plan
// files that reading removes.
bool IsThisRunsFetchedImage(const QString& path);

// Writes the open plan as one document into path, readable and writable by the user only; a
// symbolic link at path is replaced, not followed (Save writes through a link only into the file
// the plan was read from, KeptFiles.h). False when the file could not be written;
// written, when given, is set to the identity of the file written.
bool WritePlanDocumentFile(const QString& path, FileIdentity* written = nullptr);
// Reads the document in path into the open plan; nothing changes unless the result is kRead.
// Only a regular file is opened (a pipe never blocks the window). This run's own fetched plan
// image (IsThisRunsFetchedImage) is removed once read, whatever the result, so that no patient
// data stays behind in it; any other file, whatever its name, is left as it is. A restore image
// (below) reads as the plan it holds. identity, when given, is set on kRead to the identity of
// the file read.
DocumentReadResult ReadPlanDocumentFile(const QString& path, FileIdentity* identity = nullptr);

// The file the open plan belongs to, as an absolute path: the plan file it was opened from or
// last written to; empty for a new plan and for a plan fetched from the database. The restore
// image keeps it from one run to the next.
QString PlanDocumentFile();
// Names the plan's document file together with the file's identity as the plan was read from it
// or written to it; without an identity, the file as it is now (through a link, the file the link
// names, as a read sees it). An empty path: no file.
void SetPlanDocumentFile(const QString& path, std::optional<FileIdentity> identity = std::nullopt);
// The identity of the document file as this run last read or wrote it, or as the restore image
// kept it from the run before (as found at the restart for an image of an older version);
// nullopt without a document file.
std::optional<FileIdentity> PlanDocumentFileIdentity();

// Save dialog in the patients folder suggesting suggestedName, then the plan written to the
// chosen file. On success gDocumentPath becomes the name of the file written (the user may have
// typed another name in the dialog), the file becomes the plan's document file and the plan
// window is titled after it. A failed write is told
// to the user and changes neither. The plan's own document file, chosen again after another
// writer changed it, is replaced only when the user says so (KeptFiles.h). Returns whether a
// file was written.
bool DoSavePlanFile(const std::string& suggestedName);
// Save As: the dialog suggests the name built from the patient.
bool SaveDocumentAs();
// Save: as Save As when the name built from the patient differs from gDocumentPath; else the
// plan is written to its document file without a dialog when that file is named gDocumentPath
// and is still there, and otherwise through the dialog suggesting gDocumentPath. A failed write
// is told to the user and keeps the file that was there. A document file that another writer
// changed since the plan was read from it or written to it is replaced only when the user says
// so; keeping the other file (the default) writes nothing and leaves Save As to the user. A plan
// opened through a symbolic link is saved into the file the link names, beside that file, and
// the link stays, also when the user replaces what another writer saved there; a link found at
// the name that leads elsewhere than the plan was read or written through (planted since) is
// asked about as any changed file, and replaced by the plan's own file when the user says so.
bool SaveDocument();

// Start-up: removes what a killed run left behind: the temporary files of interrupted writes in
// the preferences, data, staff, holidays, reference-data and patients folders, and plan images
// fetched from the database more than a minute ago that were never opened. Returns how many
// files were removed.
int RemoveLeftoversOfKilledRuns();

// The restore image: one file, the plan document followed by its record (the plan's document
// file and that file's identity as the plan was read from it or last written to it, whether it
// held changes not yet saved, when it was written), replaced as a whole. Every write of the image
// is made on a thread of its own (the bytes are made on the caller's thread first), one at a time
// and in order, a newer image taking the place of an older one not yet begun. An
// image of an older run, a plan document alone with the two files beside it that held the rest,
// is read as well; the next write replaces all three with the one file.

// Reads the restore image into the open plan when it exists, else creates it from the open plan.
// From then on this run keeps that image. An image that cannot be read (damaged, another
// program's file, empty) is set aside under a name of its own, named in the message, and a new
// image is made from the open plan. A failed write is told once (and on the standard error) and
// tried again by the next refresh. False when there is no preferences folder, or the image could
// not be read or created. A read image brings back the plan's document file, when that file is
// still there: gDocumentPath names it again, and the file keeps the identity the image kept, so
// that Save asks before it replaces a file another writer saved since. *changed, when given,
// tells whether the plan held changes not yet saved when the image was written.
bool LoadRestore(bool* changed = nullptr);
// Writes the open plan, its document file and whether it holds changes not yet saved into the
// image this run keeps, also when the file has gone, and waits for the write; writes nothing and
// gives false before LoadRestore has found the image.
bool SaveRestore();
// SaveRestore while the program runs: only once this run has read or made the image, and only
// when the image would change, is missing, or its last write failed; waits for every write of the
// image to end (the ways out of the program). False when nothing could be written.
bool RefreshRestoreImage();
// RefreshRestoreImage without waiting: the plan is handed to the image's writer and the caller
// goes on at once. False before this run keeps an image.
bool QueueRestoreImageRefresh();
// Waits until every write of the image handed over so far has ended.
void WaitForRestoreImageWrites();
// Runs ended on the writer's thread after each write of the image ends (written or failed); the
// GUI learns of a failure through it. An empty function: nothing runs. Setting it waits for a
// call that is under way.
void SetRestoreImageWriteEnded(std::function<void()> ended);
// For tests: runs hook on the writer's thread before each write of the image (a disk slow to
// sync, played by a hook that waits). An empty function: none.
void SetRestoreImageWriteHook(std::function<void()> hook);
// Whether the last write of this run's image failed, so that it is to be tried again.
bool RestoreImageWriteFailed();
// While this run's image cannot be written: the message that says so, once (written on the
// standard error as well); nullopt once told, and until the next failure after a write succeeds.
std::optional<std::string> TakeRestoreImageProblem();

// What the last LoadRestore brought back: whether the plan held changes not yet saved, when the
// image was written, and the plan's file when another writer has changed it since the plan was
// read from it or last written to it (empty when it has not).
struct RestoredImage {
    bool unsaved = false;
    QDateTime written;
    QString changedFile;
};
// The record of the last LoadRestore that read an image, once: nullopt after that.
std::optional<RestoredImage> TakeRestoredImage();
// Whether the last LoadRestore read a plan from an image (rather than making the image from the
// open plan), until TakeRestoredImage takes its record.
bool RestoreImageRead();
