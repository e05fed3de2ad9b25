#include "storage/PlanFiles.h"

#include "base/BinaryStream.h"
#include "base/UserAlerts.h"
#include "settings/KeptFiles.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "state/PlanFileNames.h"
#include "storage/PlanFileHooks.h"
#include "storage/RestoreImageRecord.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// A plan document is a few tens of kilobytes; anything far larger is not one.
constexpr std::uintmax_t kMaxDocumentBytes = 16 * 1024 * 1024;

QString FromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

bool IsFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The fetched images this run wrote, by canonical path.
std::set<QString>& FetchedImages() {
    static std::set<QString> images;
    return images;
}

std::optional<QString> RestoreImagePath() {
    const std::optional<std::filesystem::path> folder = GetPreferencesFolder();
    if (!folder) {
        return std::nullopt;
    }
    return QDir(FromPath(*folder)).filePath(QLatin1String(kRestoreImageName));
}

// Older runs kept two files beside the restore image, written one after the other: the path of
// the plan's document file, as UTF-8 text, empty when the plan has none, and "1" when the plan
// held changes not yet saved. Still read from an image without its own record (below).
QString RestoreDocumentFilePath(const QString& image) {
    return image + QStringLiteral(".file");
}

QString RestoreChangedMarkPath(const QString& image) {
    return image + QStringLiteral(".changed");
}

// What this run last wrote into the restore image or read from it, so that an image that would
// not change is not written again.
struct ImageContent {
    std::string document;
    QString documentFile;
    std::optional<FileIdentity> documentIdentity;
    bool changed = false;
    bool operator==(const ImageContent&) const = default;
};

// The writer of the restore image: a thread of its own, so that the GUI thread never waits for
// the disk (a write ends with an fsync of the file and of its folder, which a busy disk takes a
// second over). The GUI thread makes the image's bytes, one consistent plan, and hands them over;
// the writer writes them to a temporary file and renames it into place. Writes are taken one at
// a time in the order handed over, and a write handed over before and not yet begun gives way to
// the newer one: an older image never lands over a newer one.
struct ImageWrite {
    std::uint64_t number = 0;
    QString path;
    ImageContent content;
    std::string bytes;
};

struct FinishedImageWrite {
    std::uint64_t number = 0;
    bool written = false;
    ImageContent content;
};

class ImageWriter {
public:
    // The number of the write handed over.
    std::uint64_t Hand(QString path, ImageContent content, std::string bytes) {
        std::unique_lock lock(mutex_);
        if (!started_) {
            std::thread([this] { Run(); }).detach();
            started_ = true;
        }
        pending_ = ImageWrite{++handed_, std::move(path), std::move(content), std::move(bytes)};
        wake_.notify_all();
        return handed_;
    }

    // Waits until every write handed over so far has ended (written, failed or given way).
    void Wait() {
        std::unique_lock lock(mutex_);
        ended_.wait(lock, [this] { return !pending_ && !busy_; });
    }

    // The last write that ended since the last call, once.
    std::optional<FinishedImageWrite> TakeFinished() {
        std::lock_guard lock(mutex_);
        return std::exchange(finished_, std::nullopt);
    }

    void SetEnded(std::function<void()> ended) {
        std::lock_guard lock(mutex_);
        onEnded_ = std::move(ended);
    }

    void SetHook(std::function<void()> hook) {
        std::lock_guard lock(mutex_);
        hook_ = std::move(hook);
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return pending_.has_value(); });
            ImageWrite write = std::move(*pending_);
            pending_.reset();
            busy_ = true;
            const std::function<void()> hook = hook_;
            lock.unlock();
            if (hook) {
                hook();
            }
            bool written = false;
            try {
                written = WriteFileAtomically(QFile::encodeName(write.path).toStdString(),
                                              write.bytes, kOwnerOnlyFile);
            } catch (const std::exception&) {
                // Out of memory or the like: a failed write, tried again as any other.
            }
            if (written) {
                // The image holds its record now: the files of the older layout would only
                // disagree with it.
                QFile::remove(RestoreDocumentFilePath(write.path));
                QFile::remove(RestoreChangedMarkPath(write.path));
            }
            lock.lock();
            busy_ = false;
            finished_ = FinishedImageWrite{write.number, written, std::move(write.content)};
            if (onEnded_) {
                onEnded_();
            }
            ended_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable ended_;
    bool started_ = false;
    bool busy_ = false;
    std::uint64_t handed_ = 0;
    std::optional<ImageWrite> pending_;
    std::optional<FinishedImageWrite> finished_;
    std::function<void()> onEnded_;
    std::function<void()> hook_;
};

// Never destroyed: its thread waits for work until the process ends, and the program waits for
// its last write on every way out (WaitForRestoreImageWrites).
ImageWriter& Writer() {
    static auto* writer = new ImageWriter;
    return *writer;
}

// The restore image this run keeps: the one it read, made, or made anew after setting a damaged
// one aside. Only that image is written, and it is written whether or not the file is still there.
struct ImageOfRun {
    QString path;
    // What the file holds as far as this run knows; nullopt until a write or read succeeded.
    std::optional<ImageContent> content;
    // The newest content handed to the writer and not yet known to be written, with its number.
    std::optional<ImageContent> handed;
    std::uint64_t handedNumber = 0;
    // The last write failed (a full disk, a folder made read-only): the next refresh writes.
    bool failed = false;
    // The user has been told of the failure since the image was last written.
    bool failureTold = false;
};

ImageOfRun& RunImage() {
    static ImageOfRun image;
    return image;
}

// What the writer has done since it was last asked, taken into this run's image (on the GUI
// thread only).
void CollectImageWrites() {
    const std::optional<FinishedImageWrite> finished = Writer().TakeFinished();
    ImageOfRun& image = RunImage();
    if (!finished || finished->number == 0) {
        return;
    }
    if (finished->written) {
        image.content = finished->content;
        image.failed = false;
        image.failureTold = false;
    } else {
        image.failed = true;
    }
    if (finished->number >= image.handedNumber) {
        image.handed.reset();
    }
}

bool KeepsImage(const QString& path) {
    return !RunImage().path.isEmpty() && RunImage().path == path;
}

std::string ImageNotWrittenMessage(const QString& path) {
    return "Velquin could not write its restore image \"" +
           QDir::toNativeSeparators(path).toStdString() +
           "\" (the disk may be full, or the folder read-only). Until it can, the plan you are "
           "working on is not kept for the next start if Velquin ends unexpectedly: save it to a "
           "file. Velquin tries again after each change and every few seconds.";
}

void TellOnStandardError(const std::string& message) {
    std::fprintf(stderr, "velquin: %s\n", message.c_str());
    std::fflush(stderr);
}

// Moves a restore image that cannot be read out of the way, under a name of its own beside it:
// "VelquinRestore-unreadable-<local date and time>", with a count added when that is taken. The
// new name, or nullopt when it could not be moved.
std::optional<QString> SetImageAside(const QString& path) {
    const QString stem = path + QStringLiteral("-unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int count = 1; count < 100; ++count) {
        const QString aside = count == 1 ? stem : stem + QLatin1Char('-') + QString::number(count);
        const QByteArray to = QFile::encodeName(aside);
        struct stat existing {};
        if (::lstat(to.constData(), &existing) == 0) {
            continue;
        }
        if (::rename(QFile::encodeName(path).constData(), to.constData()) == 0) {
            return aside;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<RestoredImage>& LastRestored() {
    static std::optional<RestoredImage> restored;
    return restored;
}

ImageContent CurrentImageContent() {
    BinaryStream stream;
    WriteDocument(stream);
    return {stream.BytesAsString(), PlanDocumentFile(), PlanDocumentFileIdentity(),
            PlanChangedSinceMarked()};
}

// Hands content to the writer as the image in path; the bytes are made here, on the caller's
// thread, from the plan as it is now.
void HandImage(const QString& path, const ImageContent& content) {
    ImageRecord record{content.changed, QDateTime::currentMSecsSinceEpoch(), content.documentFile,
                       content.documentIdentity};
    if (content.documentFile.isEmpty()) {
        record.documentIdentity.reset();
    }
    std::string bytes = ImageBytes(content.document, record);
    RunImage().handed = content;
    RunImage().handedNumber = Writer().Hand(path, content, std::move(bytes));
}

// Writes content as the image in path and waits for it: every write before it ends first.
bool WriteImage(const QString& path, const ImageContent& content) {
    HandImage(path, content);
    Writer().Wait();
    CollectImageWrites();
    return !RunImage().failed && RunImage().content && *RunImage().content == content;
}

QString& DocumentFile() {
    static QString file;
    return file;
}

std::optional<FileIdentity>& DocumentIdentity() {
    static std::optional<FileIdentity> identity;
    return identity;
}

// The file a link at the document file's name led to when the plan was read or written through
// it; empty when the plan was not.
std::filesystem::path& DocumentLinked() {
    static std::filesystem::path linked;
    return linked;
}

// Every plan holds patient data: the file is the user's alone. A link planted under the name is
// replaced by the file, never written through.
bool WriteDocumentTo(const QString& path, FileIdentity* written) {
    BinaryStream stream;
    if (!WriteDocument(stream)) {
        return false;
    }
    return WriteFileAtomically(path.toStdString(), stream.BytesAsString(), kOwnerOnlyFile, written);
}

} // namespace

QString GetPatientsFolder() {
    const QString chosen = QString::fromStdString(gPrefs.patientsFolder);
    if (IsFolder(chosen)) {
        return QFileInfo(chosen).absoluteFilePath();
    }
    const QString dataFolder = FromPath(GetDataFolder());
    if (!IsFolder(dataFolder)) {
        return {};
    }
    const QDir data(dataFolder);
    const QString patients = data.filePath(QStringLiteral("VelquinPatients"));
    if (!QFileInfo::exists(patients)) {
        // Patient plans are the user's alone.
        ::mkdir(QFile::encodeName(patients).constData(), 0700);
    }
    return IsFolder(patients) ? patients : data.absolutePath();
}

QString FetchedImageFolder() {
    // Made once per run, for the user alone (mode 0700), and removed with what it holds when the
    // program ends; in the session's runtime folder where there is one, which the system
    // empties at log-out.
    static std::unique_ptr<QTemporaryDir> folder;
    if (!folder || !folder->isValid()) {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        const QString base = IsFolder(runtime) ? runtime : QDir::tempPath();
        folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/velquin-fetch-XXXXXX"));
        if (!folder->isValid()) {
            folder.reset();
            return {};
        }
    }
    return folder->path();
}

void NoteFetchedImage(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (!canonical.isEmpty()) {
        FetchedImages().insert(canonical);
    }
}

bool IsThisRunsFetchedImage(const QString& path) {
    const QFileInfo file(path);
    const QString folder = FetchedImageFolder();
    return !folder.isEmpty() && !file.isSymLink() &&
           QFileInfo(file.absolutePath()).canonicalFilePath() ==
               QFileInfo(folder).canonicalFilePath() &&
           FetchedImages().count(file.canonicalFilePath()) > 0;
}

bool IsFetchedPlanImageName(const QString& fileName) {
    if (fileName.compare(QLatin1String(kTempFileImageName), Qt::CaseInsensitive) == 0) {
        return true;
    }
    const QString stem = QLatin1String(kFetchedImageStem);
    return fileName.size() > stem.size() + 4 && fileName.startsWith(stem) &&
           fileName.endsWith(QLatin1String(".vqn"));
}

int RemoveLeftoversOfKilledRuns() {
    int removed = 0;
    std::vector<std::filesystem::path> folders;
    if (const std::optional<std::filesystem::path> preferences = GetPreferencesFolder()) {
        folders.push_back(*preferences);
    }
    const std::filesystem::path data = GetDataFolder();
    if (!data.empty()) {
        folders.push_back(data);
        for (const char* child : {"VelquinStaff", "VelquinHolidays", "VelquinData"}) {
            folders.push_back(data / child);
        }
    }
    // The patients folder as GetPatientsFolder finds it, but never created here.
    QString patients = QString::fromStdString(gPrefs.patientsFolder);
    if (!IsFolder(patients) && !data.empty()) {
        patients = FromPath(data / "VelquinPatients");
    }
    if (IsFolder(patients)) {
        folders.push_back(QFile::encodeName(patients).toStdString());
    } else {
        patients.clear();
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    for (const std::filesystem::path& folder : folders) {
        removed += RemoveLeftoverTemporaries(folder);
    }
    if (patients.isEmpty()) {
        return removed;
    }
    // A fetched image is opened at once; one that has waited a minute was left by a run that
    // ended in between. Another workstation's fresh fetch is left alone.
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QFileInfoList images =
        QDir(patients).entryInfoList({QLatin1String(kFetchedImageStem) + QLatin1Char('*')},
                                     QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& image : images) {
        if (IsFetchedPlanImageName(image.fileName()) && !image.isSymLink() &&
            image.lastModified().toUTC() < stale && QFile::remove(image.filePath())) {
            ++removed;
        }
    }
    return removed;
}

bool WritePlanDocumentFile(const QString& path, FileIdentity* written) {
    return WriteDocumentTo(path, written);
}

DocumentReadResult ReadPlanDocumentFile(const QString& path, FileIdentity* identity) {
    std::string bytes;
    const FileReadStatus read =
        ReadRegularFile(path.toStdString(), bytes, kMaxDocumentBytes, identity);
    if (read != FileReadStatus::kNotRegular && IsThisRunsFetchedImage(path)) {
        FetchedImages().erase(QFileInfo(path).canonicalFilePath());
        QFile::remove(path);
    }
    switch (read) {
    case FileReadStatus::kRead:
        // A restore image opened as a plan file is the plan it holds.
        TakeImageRecord(bytes);
        break;
    case FileReadStatus::kNotRegular:
        return DocumentReadResult::kNotRegular;
    case FileReadStatus::kTooLarge:
        return DocumentReadResult::kDamaged;
    case FileReadStatus::kMissing:
    case FileReadStatus::kUnreadable:
        return DocumentReadResult::kNotRead;
    }
    BinaryStream stream(bytes);
    return ReadDocument(stream);
}

QString PlanDocumentFile() {
    return DocumentFile();
}

void SetPlanDocumentFile(const QString& path, std::optional<FileIdentity> identity) {
    DocumentFile() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    if (path.isEmpty()) {
        DocumentIdentity().reset();
    } else if (identity) {
        DocumentIdentity() = identity;
    } else {
        // As a read would see it: through a link, the file the link names.
        const std::filesystem::path file = QFile::encodeName(DocumentFile()).toStdString();
        DocumentIdentity() = IdentityOfLinkTarget(file);
        if (!DocumentIdentity()) {
            DocumentIdentity() = IdentityOfFile(file);
        }
    }
    DocumentLinked().clear();
    if (DocumentIdentity()) {
        DocumentLinked() =
            LinkedFileAsKept(QFile::encodeName(DocumentFile()).toStdString(), *DocumentIdentity());
    }
}

std::optional<FileIdentity> PlanDocumentFileIdentity() {
    return DocumentIdentity();
}

bool DoSavePlanFile(const std::string& suggestedName) {
    const QString folder = GetPatientsFolder();
    if (folder.isEmpty()) {
        return false;
    }
    const PlanFileHooks& hooks = InstalledPlanFileHooks();
    if (!hooks.chooseSaveFile) {
        return false;
    }
    // The plan the save was started for: what is written, unless another plan has taken its
    // place while the dialog was open.
    BinaryStream started;
    if (!WriteDocument(started)) {
        return false;
    }
    const std::optional<QString> chosen = hooks.chooseSaveFile(
        {folder, QStringLiteral("Save as..."), QString::fromStdString(suggestedName),
         QStringLiteral("Save a Velquin file"), QStringLiteral("vqn")});
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    BinaryStream shown;
    if (!WriteDocument(shown) || shown.BytesAsString() != started.BytesAsString()) {
        ShowMessage("The plan was not saved: while the save dialog was open, the plan shown "
                    "changed. Nothing was written to " +
                    chosen->toStdString() + "; save again to save the plan shown now.");
        return false;
    }
    // The plan's own file, changed by another writer since: the dialog's question about an
    // existing file does not say that what it would replace is no longer this plan's.
    std::filesystem::path target = QFile::encodeName(*chosen).toStdString();
    const bool ownFile = !PlanDocumentFile().isEmpty() &&
                         QFileInfo(*chosen).absoluteFilePath() == PlanDocumentFile();
    if (ownFile && !MayReplaceFileSince(target, DocumentIdentity(), false)) {
        return false;
    }
    // The plan's own file, opened through a link: saved into the file the link names.
    if (ownFile) {
        target = KeptFileWritePath(target, DocumentIdentity(), DocumentLinked());
    }
    FileIdentity written;
    if (!WriteFileAtomically(target, started.BytesAsString(), kOwnerOnlyFile, &written)) {
        ShowMessage("The plan could not be saved as " + chosen->toStdString() +
                    ". The file that was there is unchanged.");
        return false;
    }
    // The document is named after the file written, also when the user typed another name.
    gDocumentPath = QFileInfo(*chosen).fileName().toStdString();
    SetPlanDocumentFile(*chosen, written);
    if (hooks.setPlanWindowTitle) {
        hooks.setPlanWindowTitle(QStringLiteral("Velquin: ") +
                                 QString::fromStdString(gDocumentPath));
    }
    return true;
}

bool SaveDocumentAs() {
    return DoSavePlanFile(CurrentPlanFileName());
}

bool SaveDocument() {
    const std::string name = CurrentPlanFileName();
    if (name != gDocumentPath) {
        return SaveDocumentAs();
    }
    const QFileInfo file(PlanDocumentFile());
    if (PlanDocumentFile().isEmpty() || file.fileName().toStdString() != gDocumentPath ||
        !file.isFile()) {
        return DoSavePlanFile(gDocumentPath);
    }
    // Another workstation may have saved its own plan under this name since this one was read
    // or written: the default keeps that file.
    const QString path = file.absoluteFilePath();
    const std::filesystem::path named = QFile::encodeName(path).toStdString();
    if (!MayReplaceFileSince(named, DocumentIdentity(), true)) {
        return false;
    }
    // A plan opened through a link is saved into the file the link names (the file the user
    // opened), beside it; the link stays, also when the user replaces what another writer saved
    // there. A link that names another file than the one read is replaced, never written
    // through.
    FileIdentity written;
    if (!WriteDocumentTo(FromPath(KeptFileWritePath(named, DocumentIdentity(), DocumentLinked())),
                         &written)) {
        ShowMessage("The plan could not be saved as " + path.toStdString() +
                    ". The file that was there is unchanged.");
        return false;
    }
    SetPlanDocumentFile(path, written);
    return true;
}

bool LoadRestore(bool* changed) {
    if (changed) {
        *changed = false;
    }
    LastRestored().reset();
    // A write of an image this run kept before ends first, and is forgotten.
    Writer().Wait();
    Writer().TakeFinished();
    RunImage() = ImageOfRun{};
    const std::optional<QString> path = RestoreImagePath();
    if (!path) {
        return false;
    }
    // Whatever the image holds, from here on this run keeps it.
    RunImage().path = *path;
    if (!QFileInfo::exists(*path) && !QFileInfo(*path).isSymLink()) {
        // The first run: the image starts as the plan the window opens with. A failed write (a
        // full disk) is told once and tried again at the next refresh.
        if (!WriteImage(*path, CurrentImageContent())) {
            const std::string message = ImageNotWrittenMessage(*path);
            RunImage().failureTold = true;
            TellOnStandardError(message);
            ShowMessage(message);
            return false;
        }
        return true;
    }
    std::string bytes;
    const FileReadStatus read =
        ReadRegularFile(path->toStdString(), bytes, kMaxDocumentBytes + kMaxDocumentFileBytes);
    std::optional<ImageRecord> record;
    DocumentReadResult result = DocumentReadResult::kNotRead;
    switch (read) {
    case FileReadStatus::kRead: {
        record = TakeImageRecord(bytes);
        BinaryStream stream(bytes);
        result = ReadDocument(stream);
        break;
    }
    case FileReadStatus::kNotRegular:
        result = DocumentReadResult::kNotRegular;
        break;
    case FileReadStatus::kTooLarge:
        result = DocumentReadResult::kDamaged;
        break;
    case FileReadStatus::kMissing:
    case FileReadStatus::kUnreadable:
        break;
    }
    if (result != DocumentReadResult::kRead) {
        // Set aside, so that this run keeps its own work in a new image from the start and the
        // unreadable one stays for whoever wants to look at it.
        std::string message = "The plan of the previous session could not be restored. " +
                              DocumentReadProblem(result, path->toStdString());
        const std::optional<QString> aside = SetImageAside(*path);
        if (aside) {
            message += " The file was set aside as \"" +
                       QDir::toNativeSeparators(*aside).toStdString() +
                       "\"; this session keeps its plan in a new restore image.";
        } else {
            RunImage() = ImageOfRun{};
            message += " The file could not be set aside, so it is left as it is and this "
                       "session's plan is not kept in a restore image.";
        }
        // The new image first, so that the run is kept while the user reads the message.
        const bool written = aside && WriteImage(*path, CurrentImageContent());
        TellOnStandardError(message);
        ShowMessage(message);
        if (aside && !written) {
            RunImage().failureTold = true;
            const std::string notWritten = ImageNotWrittenMessage(*path);
            TellOnStandardError(notWritten);
            ShowMessage(notWritten);
        }
        return false;
    }
    QString file;
    std::optional<FileIdentity> kept;
    bool unsaved = false;
    QDateTime written;
    if (record) {
        file = record->documentFile;
        kept = record->documentIdentity;
        unsaved = record->changed;
        written = QDateTime::fromMSecsSinceEpoch(record->writtenMs, Qt::UTC);
    } else {
        // An image of an older run, with its two files beside it.
        std::string text;
        if (ReadRegularFile(RestoreDocumentFilePath(*path).toStdString(), text,
                            kMaxDocumentFileBytes) == FileReadStatus::kRead) {
            file = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        std::string mark;
        unsaved = ReadRegularFile(RestoreChangedMarkPath(*path).toStdString(), mark, 16) ==
                      FileReadStatus::kRead &&
                  mark == "1";
        written = QFileInfo(*path).lastModified().toUTC();
    }
    // The plan's file, when it is still a file: the document is named after it again.
    SetPlanDocumentFile({});
    const QFileInfo info(file);
    QString changedFile;
    if (!file.isEmpty() && info.isAbsolute() && info.isFile()) {
        // The file keeps the identity it had when the plan was read from it or last written to
        // it, so that a file another writer saved while no run kept it is asked about at the
        // next save, as within one run, and named at the start. An image of an older version
        // kept none: the file as it is now.
        SetPlanDocumentFile(file, kept);
        gDocumentPath = info.fileName().toStdString();
        if (kept && !FileIsAsKept(QFile::encodeName(PlanDocumentFile()).toStdString(), *kept)) {
            changedFile = PlanDocumentFile();
        }
    }
    if (changed) {
        *changed = unsaved;
    }
    // An image of the older layout, or one without its file's identity, is written anew at the
    // first chance, as one file with the identity.
    RunImage().content = ImageContent{record ? bytes : std::string(), PlanDocumentFile(),
                                      PlanDocumentFile().isEmpty() ? std::nullopt : kept, unsaved};
    LastRestored() = RestoredImage{unsaved, written, changedFile};
    return true;
}

namespace {

// The image's path when this run keeps it, with the writer's news taken in.
std::optional<QString> KeptImagePath() {
    CollectImageWrites();
    const std::optional<QString> path = RestoreImagePath();
    if (!path || !KeepsImage(*path)) {
        return std::nullopt;
    }
    return path;
}

// Hands the plan as it is now to the writer unless the image holds it, or will once the writer
// is done: no write when nothing changed. Whether anything was handed over.
bool HandImageIfChanged(const QString& path) {
    const ImageContent content = CurrentImageContent();
    const ImageOfRun& image = RunImage();
    if (image.handed ? content == *image.handed
                     : !image.failed && image.content && content == *image.content &&
                           QFileInfo::exists(path)) {
        return false;
    }
    HandImage(path, content);
    return true;
}

} // namespace

bool SaveRestore() {
    const std::optional<QString> path = KeptImagePath();
    if (!path) {
        return false;
    }
    return WriteImage(*path, CurrentImageContent());
}

bool RefreshRestoreImage() {
    const std::optional<QString> path = KeptImagePath();
    if (!path) {
        // The plan of the previous run has not been read into this one: the image is still its.
        return false;
    }
    HandImageIfChanged(*path);
    Writer().Wait();
    CollectImageWrites();
    return !RunImage().failed;
}

bool QueueRestoreImageRefresh() {
    const std::optional<QString> path = KeptImagePath();
    if (!path) {
        return false;
    }
    HandImageIfChanged(*path);
    return true;
}

void WaitForRestoreImageWrites() {
    Writer().Wait();
    CollectImageWrites();
}

void SetRestoreImageWriteEnded(std::function<void()> ended) {
    Writer().SetEnded(std::move(ended));
}

void SetRestoreImageWriteHook(std::function<void()> hook) {
    Writer().SetHook(std::move(hook));
}

bool RestoreImageWriteFailed() {
    return KeptImagePath() && RunImage().failed;
}

std::optional<std::string> TakeRestoreImageProblem() {
    const std::optional<QString> path = KeptImagePath();
    if (!path || !KeepsImage(*path) || !RunImage().failed || RunImage().failureTold) {
        return std::nullopt;
    }
    RunImage().failureTold = true;
    const std::string message = ImageNotWrittenMessage(*path);
    TellOnStandardError(message);
    return message;
}

std::optional<RestoredImage> TakeRestoredImage() {
    return std::exchange(LastRestored(), std::nullopt);
}

bool RestoreImageRead() {
    return LastRestored().has_value();
}
