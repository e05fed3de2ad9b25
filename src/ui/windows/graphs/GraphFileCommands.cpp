#include "graphs/GraphFileCommands.h"

#include "base/UserAlerts.h"
#include "graphs/Picture.h"
#include "kit/ImageFileTypes.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/GraphFiles.h"
#include "state/NumericParsers.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

namespace {

// Largest picture the reader decodes, in MiB of memory.
constexpr int kPictureAllocationLimit = 256;
// A settings or data file larger than this is not one of ours.
constexpr std::uintmax_t kMostTextBytes = 4u * 1024u * 1024u;

// A picture file larger than this is not read.
constexpr std::uintmax_t kMostPictureBytes = 128u * 1024u * 1024u;
// The largest dose or surviving fraction a data points file may hold, as a decimal field of the
// graph settings dialog takes it.
constexpr double kLargestDecimal = 1e9;

std::string NameOf(const QString& path) {
    return QFileInfo(path).fileName().toStdString();
}

// Reads a chosen file whole when it is a regular file (a link to one is followed); a folder, a
// pipe, a device, a dangling or looping link is refused at once with a message naming it, and
// nothing is read.
bool ReadChosenFile(const QString& path, std::uintmax_t maxBytes, std::string& bytes) {
    const FileReadStatus status =
        ReadRegularFile(std::filesystem::path(path.toStdString()), bytes, maxBytes);
    if (status != FileReadStatus::kRead) {
        ShowMessage(FileReadProblem(status, NameOf(path)));
        return false;
    }
    return true;
}

} // namespace

QString ReadableImageFilter() {
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList names;
    for (const FileType& type : ImageFileTypes::Members()) {
        for (const QString& ext : type.ExtensionList()) {
            if (readable.contains(ext.toLower().toLatin1())) {
                names << type.FilterText();
                break;
            }
        }
    }
    return names.join(';');
}

QImage ReadPictureFile(const QString& path, QString* error) {
    // Read through the regular-file reader, so that a pipe or a device never blocks the window.
    std::string bytes;
    const FileReadStatus status =
        ReadRegularFile(std::filesystem::path(path.toStdString()), bytes, kMostPictureBytes);
    if (status != FileReadStatus::kRead) {
        if (error) {
            *error = QString::fromStdString(FileReadProblem(status, NameOf(path)));
        }
        return QImage();
    }
    QByteArray data(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setDecideFormatFromContent(true);
    reader.setAllocationLimit(kPictureAllocationLimit);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() && error) {
        *error = reader.errorString();
    }
    return image;
}

void LoadPicture() {
    PlanFileHooks::OpenFileRequest request;
    request.filter = ReadableImageFilter();
    const auto& choose = InstalledPlanFileHooks().chooseOpenFile;
    const std::optional<QString> chosen = choose ? choose(request) : std::nullopt;
    // A cancelled dialog changes nothing, the remembered picture file included.
    if (!chosen) {
        return;
    }
    std::string probe;
    const FileReadStatus status =
        ReadRegularFile(std::filesystem::path(chosen->toStdString()), probe, 0);
    if (status != FileReadStatus::kRead && status != FileReadStatus::kTooLarge) {
        ShowMessage(FileReadProblem(status, NameOf(*chosen)));
        return;
    }
    gGraph.bkgPictureFile = std::filesystem::path(chosen->toStdString());
    QString why;
    QImage image = ReadPictureFile(*chosen, &why);
    if (image.isNull()) {
        ShowMessage(QFileInfo(*chosen).fileName().toStdString() +
                    " an IO exception occurred in LoadPicture");
        return;
    }
    gGraph.bkgPicture = std::make_shared<Picture>(std::move(image));
}

void SavePictureSettings() {
    QString name;
    QString folder;
    if (gGraph.bkgPictureFile.empty()) {
        name = QStringLiteral("Unknown");
        folder = GetPatientsFolder();
    } else {
        const QFileInfo info(QString::fromStdString(gGraph.bkgPictureFile.string()));
        name = info.fileName();
        folder = info.absolutePath();
    }
    if (folder.isEmpty()) {
        return;
    }
    PlanFileHooks::SaveFileRequest request;
    request.title = QStringLiteral("Save Picture Settings File");
    request.prompt = QStringLiteral("Save plot background picture settings as...");
    request.suggestedName = QString::fromStdString(PictureSettingsFileName(name.toStdString()));
    request.initialFolder = folder;
    request.filter = QStringLiteral("text");
    const auto& choose = InstalledPlanFileHooks().chooseSaveFile;
    const std::optional<QString> chosen = choose ? choose(request) : std::nullopt;
    if (!chosen) {
        return;
    }
    const std::string text = PictureSettingsText(CurrentPictureSettings(), name.toStdString());
    // A folder, a pipe or a device of that name is not replaced; a link is replaced by the new
    // file, never written through.
    const QFileInfo target(*chosen);
    if (!target.isSymLink() && target.exists() && !target.isFile()) {
        ShowMessage("The picture settings were not saved: \"" + NameOf(*chosen) +
                    "\" is not a regular file.");
        return;
    }
    if (!WriteFileAtomically(std::filesystem::path(chosen->toStdString()), text)) {
        ShowMessage("The picture settings could not be saved to \"" + NameOf(*chosen) +
                    "\". The file that was there is unchanged.");
    }
}

void LoadPictureSettings() {
    PlanFileHooks::OpenFileRequest request;
    request.filter = QStringLiteral("text");
    const auto& choose = InstalledPlanFileHooks().chooseOpenFile;
    const std::optional<QString> chosen = choose ? choose(request) : std::nullopt;
    if (!chosen) {
        return;
    }
    std::string text;
    if (!ReadChosenFile(*chosen, kMostTextBytes, text)) {
        return;
    }
    // Staged and applied whole: a damaged file changes no placement value.
    PictureSettings settings;
    std::string why;
    if (!ParseCheckedPictureSettings(text, settings, why)) {
        ShowMessage(QFileInfo(*chosen).fileName().toStdString() +
                    " is not a picture settings file: " + why +
                    ". The picture's placement is unchanged.");
        return;
    }
    ApplyPictureSettings(settings);
}

void LoadDataPoints() {
    PlanFileHooks::OpenFileRequest request;
    request.title = QStringLiteral("Select a data points file");
    request.prompt = QStringLiteral("Open a tab delimited data points file...");
    request.filter = QStringLiteral("text");
    const QDir data(QString::fromStdString(GetDataFolder().string()));
    if (!GetDataFolder().empty() && data.exists() &&
        QFileInfo(data.filePath(QStringLiteral("VelquinData"))).isDir()) {
        request.initialFolder = data.filePath(QStringLiteral("VelquinData"));
    }
    const auto& choose = InstalledPlanFileHooks().chooseOpenFile;
    const std::optional<QString> chosen = choose ? choose(request) : std::nullopt;
    if (!chosen) {
        return;
    }
    std::string text;
    if (!ReadChosenFile(*chosen, kMostTextBytes, text)) {
        return;
    }
    std::istringstream in(text);
    DataPoints read = ParseDataPoints(in);
    // A dose or a surviving fraction beyond what a field of the dialog takes is no data point:
    // the file is refused whole and the points shown stay.
    for (size_t i = 0; i < read.doses.size(); ++i) {
        if (!(read.doses[i] >= 0 && read.doses[i] <= kLargestDecimal &&
              read.fractions[i] <= kLargestDecimal)) {
            std::ostringstream pair;
            pair << read.doses[i] << " cGy, surviving fraction " << read.fractions[i];
            ShowMessage(NameOf(*chosen) + " holds a data pair out of range (" + pair.str() +
                        "): doses run from 0 to 1e9 cGy and surviving fractions up to 1e9. "
                        "The data points are unchanged.");
            return;
        }
    }
    // A surviving fraction of 0 or less has no place on the logarithmic axis.
    DataPoints points;
    size_t dropped = 0;
    for (size_t i = 0; i < read.doses.size(); ++i) {
        if (read.fractions[i] > 0) {
            points.doses.push_back(read.doses[i]);
            points.fractions.push_back(read.fractions[i]);
        } else {
            ++dropped;
        }
    }
    if (points.doses.empty()) {
        ShowMessage(kDataFileEmptyText);
        return;
    }
    const size_t count = points.doses.size();
    gGraph.dataDoses = std::move(points.doses);
    gGraph.dataSF = std::move(points.fractions);
    std::string loaded = DataPointsLoadedText(count);
    if (dropped > 0) {
        loaded += "; " + std::to_string(dropped) + (dropped == 1 ? " pair" : " pairs") +
                  " with a surviving fraction of 0 or less left out";
    }
    ShowMessage(loaded);
}
