#include "storage/PlanFiles.h"

#include "engine/BinaryStream.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/PlanChangeMark.h"
#include "state/PlanFileNames.h"
#include "state/UserAlerts.h"
#include "storage/PlanFileHooks.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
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

// Beside the restore image: the path of the plan's document file, as UTF-8 text, empty when the
// plan has none.
QString RestoreDocumentFilePath(const QString& image) {
    return image + QStringLiteral(".file");
}

// Beside the restore image: "1" when the plan held changes not yet saved as the image was
// written, so that the next run shows it as changed.
QString RestoreChangedMarkPath(const QString& image) {
    return image + QStringLiteral(".changed");
}

// A path longer than this is no path this program wrote.
constexpr std::size_t kMaxDocumentFileBytes = 4096;

QString& DocumentFile() {
    static QString file;
    return file;
}

// Every plan holds patient data: the file is the user's alone. A link planted under the name is
// replaced by the file, never written through.
bool WriteDocumentTo(const QString& path) {
    BinaryStream stream;
    if (!WriteDocument(stream)) {
        return false;
    }
    return WriteFileAtomically(path.toStdString(), stream.BytesAsString(), kOwnerOnlyFile);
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

bool WritePlanDocumentFile(const QString& path) {
    return WriteDocumentTo(path);
}

DocumentReadResult ReadPlanDocumentFile(const QString& path) {
    std::string bytes;
    const FileReadStatus read = ReadRegularFile(path.toStdString(), bytes, kMaxDocumentBytes);
    if (read != FileReadStatus::kNotRegular && IsThisRunsFetchedImage(path)) {
        FetchedImages().erase(QFileInfo(path).canonicalFilePath());
        QFile::remove(path);
    }
    switch (read) {
    case FileReadStatus::kRead:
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

void SetPlanDocumentFile(const QString& path) {
    DocumentFile() = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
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
    const std::optional<QString> chosen = hooks.chooseSaveFile(
        {folder, QStringLiteral("Save as..."), QString::fromStdString(suggestedName),
         QStringLiteral("Save a Velquin file"), QStringLiteral("vqn")});
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    if (!WritePlanDocumentFile(*chosen)) {
        ShowMessage("The plan could not be saved as " + chosen->toStdString() +
                    ". The file that was there is unchanged.");
        return false;
    }
    // The document is named after the file written, also when the user typed another name.
    gDocumentPath = QFileInfo(*chosen).fileName().toStdString();
    SetPlanDocumentFile(*chosen);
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
    if (!WritePlanDocumentFile(file.absoluteFilePath())) {
        ShowMessage("The plan could not be saved as " + file.absoluteFilePath().toStdString() +
                    ". The file that was there is unchanged.");
        return false;
    }
    return true;
}

bool LoadRestore(bool* changed) {
    if (changed) {
        *changed = false;
    }
    const std::optional<QString> path = RestoreImagePath();
    if (!path) {
        return false;
    }
    if (!QFileInfo::exists(*path)) {
        // The first run: the image starts as the plan the window opens with.
        return WriteDocumentTo(*path);
    }
    const DocumentReadResult result = ReadPlanDocumentFile(*path);
    if (result != DocumentReadResult::kRead) {
        ShowMessage("The plan of the previous session could not be restored. " +
                    DocumentReadProblem(result, path->toStdString()));
        return false;
    }
    // The plan's file, when it is still a file: the document is named after it again.
    SetPlanDocumentFile({});
    std::string bytes;
    if (ReadRegularFile(RestoreDocumentFilePath(*path).toStdString(), bytes,
                        kMaxDocumentFileBytes) == FileReadStatus::kRead) {
        const QString file = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
        const QFileInfo info(file);
        if (!file.isEmpty() && info.isAbsolute() && info.isFile()) {
            SetPlanDocumentFile(file);
            gDocumentPath = info.fileName().toStdString();
        }
    }
    std::string mark;
    if (changed && ReadRegularFile(RestoreChangedMarkPath(*path).toStdString(), mark, 16) ==
                       FileReadStatus::kRead) {
        *changed = mark == "1";
    }
    return true;
}

bool SaveRestore() {
    const std::optional<QString> path = RestoreImagePath();
    if (!path || !QFileInfo::exists(*path)) {
        return false;
    }
    if (!WriteDocumentTo(*path)) {
        return false;
    }
    return WriteFileAtomically(RestoreDocumentFilePath(*path).toStdString(),
                               PlanDocumentFile().toUtf8().toStdString(), kOwnerOnlyFile) &&
           WriteFileAtomically(RestoreChangedMarkPath(*path).toStdString(),
                               PlanChangedSinceMarked() ? "1" : "0", kOwnerOnlyFile);
}
