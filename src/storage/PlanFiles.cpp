#include "storage/PlanFiles.h"

#include "engine/BinaryStream.h"
#include "settings/PrefsClass.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "state/PlanFileNames.h"
#include "state/UserAlerts.h"
#include "storage/PlanFileHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace {

// A plan document is a few tens of kilobytes; anything far larger is not one.
constexpr qint64 kMaxDocumentBytes = 16 * 1024 * 1024;

QString FromPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

bool IsFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsTemporaryPlanImage(const QString& path) {
    return QFileInfo(path).fileName() == QLatin1String(kTempFileImageName);
}

std::optional<QString> RestoreImagePath() {
    const std::optional<std::filesystem::path> folder = GetPreferencesFolder();
    if (!folder) {
        return std::nullopt;
    }
    return QDir(FromPath(*folder)).filePath(QLatin1String(kRestoreImageName));
}

bool WriteDocumentTo(const QString& path, bool userOnly) {
    BinaryStream stream;
    if (!WriteDocument(stream)) {
        return false;
    }
    const std::vector<std::uint8_t>& bytes = stream.Bytes();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (userOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        file.cancelWriting();
        return false;
    }
    const auto size = static_cast<qint64>(bytes.size());
    if (file.write(reinterpret_cast<const char*>(bytes.data()), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
        data.mkdir(QStringLiteral("VelquinPatients"));
    }
    return IsFolder(patients) ? patients : data.absolutePath();
}

bool WritePlanDocumentFile(const QString& path) {
    return WriteDocumentTo(path, IsTemporaryPlanImage(path));
}

DocumentReadResult ReadPlanDocumentFile(const QString& path) {
    DocumentReadResult status = DocumentReadResult::kNotRead;
    QByteArray bytes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.read(kMaxDocumentBytes + 1);
        if (file.error() == QFileDevice::NoError) {
            status = bytes.size() > kMaxDocumentBytes ? DocumentReadResult::kDamaged
                                                      : DocumentReadResult::kRead;
        }
        file.close();
    }
    if (IsTemporaryPlanImage(path)) {
        QFile::remove(path);
    }
    if (status != DocumentReadResult::kRead) {
        return status;
    }
    BinaryStream stream(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return ReadDocument(stream);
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
    return DoSavePlanFile(gDocumentPath);
}

bool LoadRestore() {
    const std::optional<QString> path = RestoreImagePath();
    if (!path) {
        return false;
    }
    if (!QFileInfo::exists(*path)) {
        // The first run: the image starts as the plan the window opens with.
        return WriteDocumentTo(*path, true);
    }
    const DocumentReadResult result = ReadPlanDocumentFile(*path);
    if (result != DocumentReadResult::kRead) {
        ShowMessage("The plan of the previous session could not be restored. " +
                    DocumentReadProblem(result, path->toStdString()));
        return false;
    }
    return true;
}

bool SaveRestore() {
    const std::optional<QString> path = RestoreImagePath();
    if (!path || !QFileInfo::exists(*path)) {
        return false;
    }
    return WriteDocumentTo(*path, true);
}
