/*
 * Moves the graph's background picture, its placement numbers and measured survival points between
 * disk and the program-wide state. The four commands ask an installed dialog hook for a path and
 * treat a missing hook like a cancelled dialog. The loaders read and check into locals and assign
 * the shared picture, placement or points last, so a file that fails leaves the former ones in
 * force. The remembered picture path is the exception: it is set before the picture is decoded,
 * and the save command later takes its suggested name and folder from it.
 */
#include "graphs/GraphFileCommands.h"

#include "app/ImageFileTypes.h"
#include "graphs/Picture.h"
#include "settings/ProgramFolders.h"
#include "state/Globals.h"
#include "state/GraphFiles.h"
#include "state/NumericParsers.h"
#include "state/UserAlerts.h"
#include "storage/PlanFileHooks.h"
#include "storage/PlanFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

namespace {

// Largest picture the reader decodes, in MiB of memory.
constexpr int kPictureAllocationLimit = 256;
// A settings or data file larger than this is not one of ours.
constexpr qint64 kMostTextBytes = 4 * 1024 * 1024;

// The size is tested before reading, so an oversized file is refused without being loaded. On
// false the caller's text is as it was; an empty file is a success with an empty text, and the
// caller decides what that means.
bool ReadSmallText(const QString& path, std::string& text) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMostTextBytes) {
        return false;
    }
    const QByteArray bytes = file.read(kMostTextBytes + 1);
    // read() hands back what it got even when the device fails midway, so the error state is what
    // tells a cut-off text from a complete one.
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    text.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    return true;
}

// Also takes off the carriage return that getline leaves from files with CRLF line ends. For two
// blanks, "12" and a carriage return, first is 2 and last is 3, so substr(2, 2) gives "12".
std::string Trimmed(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    const size_t last = line.find_last_not_of(" \t\r\n");
    return line.substr(first, last - first + 1);
}

} // namespace

bool ParseCheckedPictureSettings(const std::string& text, PictureSettings& settings,
                                 std::string& why) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    // Header, name and eight numbers make ten lines; whatever follows the tenth is not read and
    // does not make the file invalid.
    while (lines.size() < 10 && std::getline(in, line)) {
        lines.push_back(Trimmed(line));
    }
    if (lines.empty() || lines[0] != "VelquinPictureSettings") {
        why = "it does not begin with VelquinPictureSettings";
        return false;
    }
    if (lines.size() < 10) {
        // Header and name are not values, hence the 2 taken off: seven lines are reported as 5 of
        // the 8. The size is unsigned, so a file with the header alone must not go through the
        // subtraction.
        why = "it holds " + std::to_string(lines.size() < 2 ? 0 : lines.size() - 2) +
              " of the 8 placement values";
        return false;
    }
    // In the order of the file's lines, so that names[i] belongs to values[i]. The destination has
    // its size before its position, the reverse of the source.
    static const char* const names[] = {
        "source left",       "source top",         "source width",     "source height",
        "destination width", "destination height", "destination left", "destination top"};
    double values[8] = {};
    for (int i = 0; i < 8; ++i) {
        const std::string& v = lines[std::size_t(i) + 2];
        double number = 0;
        const bool whole = i < 4;
        // For a source value "12.5" fails because trunc gives 12, and 3000000000 fails for
        // exceeding 32 bits; as destination values both pass.
        if (!ParseDouble(v, number) || !std::isfinite(number) ||
            (whole &&
             (number != std::trunc(number) || number < std::numeric_limits<int32_t>::min() ||
              number > std::numeric_limits<int32_t>::max()))) {
            why = std::string("its ") + names[i] + " \"" + v + "\" is not " +
                  (whole ? "a whole number" : "a number");
            return false;
        }
        values[i] = number;
    }
    PictureSettings s;
    // These casts are exact because the loop admitted only whole numbers within 32 bits;
    // converting a double outside that range would be undefined.
    s.srcLeft = static_cast<int32_t>(values[0]);
    s.srcTop = static_cast<int32_t>(values[1]);
    s.srcWidth = static_cast<int32_t>(values[2]);
    s.srcHeight = static_cast<int32_t>(values[3]);
    s.destWidth = values[4];
    s.destHeight = values[5];
    s.destLeft = values[6];
    s.destTop = values[7];
    settings = s;
    return true;
}

QString ReadableImageFilter() {
    const QList<QByteArray> readable = QImageReader::supportedImageFormats();
    QStringList names;
    for (const FileType& type : ImageFileTypes::Members()) {
        for (const QString& ext : type.ExtensionList()) {
            // One extension known to the reader is enough to list the type, and the break keeps a
            // type with several such extensions from being listed twice.
            if (readable.contains(ext.toLower().toLatin1())) {
                names << type.FilterText();
                break;
            }
        }
    }
    return names.join(';');
}

QImage ReadPictureFile(const QString& path, QString* error) {
    QImageReader reader(path);
    // The limit has to be set before read(), which then refuses a larger picture instead of
    // allocating it. At 4 bytes a pixel, 8192 x 8192 pixels take exactly 256 MiB.
    reader.setAllocationLimit(kPictureAllocationLimit);
    // A photo may carry its rotation as metadata; with this it is applied on reading, so the
    // image's width and height are those of the upright picture.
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
    gBkgPictureFile = std::filesystem::path(chosen->toStdString());
    // A path that names no regular file ends here without a message; a file that exists but cannot
    // be decoded gets the one below.
    if (!QFileInfo(*chosen).isFile()) {
        return;
    }
    QString why;
    QImage image = ReadPictureFile(*chosen, &why);
    if (image.isNull()) {
        ShowMessage(QFileInfo(*chosen).fileName().toStdString() +
                    " an IO exception occurred in LoadPicture");
        return;
    }
    // The pointer is replaced, not the picture behind it, so a holder of the former Picture keeps
    // a valid one until it lets go.
    gBkgPicture = std::make_shared<Picture>(std::move(image));
}

void SavePictureSettings() {
    QString name;
    QString folder;
    if (gBkgPictureFile.empty()) {
        name = QStringLiteral("Unknown");
        folder = GetPatientsFolder();
    } else {
        const QFileInfo info(QString::fromStdString(gBkgPictureFile.string()));
        name = info.fileName();
        folder = info.absolutePath();
    }
    // Without a folder to start in, no dialog is opened and nothing is saved.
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
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // at any of the three steps, a short write included, leaves an existing settings file as it
    // was.
    QSaveFile file(*chosen);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) !=
            static_cast<qint64>(text.size()) ||
        !file.commit()) {
        ShowMessage("The picture settings could not be saved to \"" +
                    QFileInfo(*chosen).fileName().toStdString() +
                    "\": " + file.errorString().toStdString());
    }
}

void LoadPictureSettings() {
    PlanFileHooks::OpenFileRequest request;
    request.filter = QStringLiteral("text");
    const auto& choose = InstalledPlanFileHooks().chooseOpenFile;
    const std::optional<QString> chosen = choose ? choose(request) : std::nullopt;
    if (!chosen || !QFileInfo(*chosen).isFile()) {
        return;
    }
    std::string text;
    if (!ReadSmallText(*chosen, text)) {
        ShowMessage(QFileInfo(*chosen).fileName().toStdString() +
                    " an IO exception occurred in LoadPictureSettings");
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
    // The empty path is ruled out separately because a QDir made from an empty text stands for the
    // current directory, which would pass exists().
    if (!GetDataFolder().empty() && data.exists() &&
        QFileInfo(data.filePath(QStringLiteral("VelquinData"))).isDir()) {
        request.initialFolder = data.filePath(QStringLiteral("VelquinData"));
    }
    const auto& choose = InstalledPlanFileHooks().chooseOpenFile;
    const std::optional<QString> chosen = choose ? choose(request) : std::nullopt;
    if (!chosen || !QFileInfo(*chosen).isFile()) {
        return;
    }
    std::string text;
    if (!ReadSmallText(*chosen, text)) {
        ShowMessage(QFileInfo(*chosen).fileName().toStdString() +
                    " an IO exception occurred in LoadDataPoints");
        return;
    }
    std::istringstream in(text);
    DataPoints read = ParseDataPoints(in);
    // A surviving fraction of 0 or less has no place on the logarithmic axis.
    DataPoints points;
    size_t dropped = 0;
    // Doses and fractions run in parallel, index i of both being one point, so a point is kept or
    // dropped in both lists together.
    for (size_t i = 0; i < read.doses.size(); ++i) {
        if (read.fractions[i] > 0) {
            points.doses.push_back(read.doses[i]);
            points.fractions.push_back(read.fractions[i]);
        } else {
            ++dropped;
        }
    }
    // Reached both when the file held no pairs and when the filter dropped them all; the points
    // loaded earlier stay.
    if (points.doses.empty()) {
        ShowMessage(kDataFileEmptyText);
        return;
    }
    // Counted before the moves below, after which the size of the moved-from vectors can no longer
    // be relied on.
    const size_t count = points.doses.size();
    gDataDoses = std::move(points.doses);
    gDataSF = std::move(points.fractions);
    std::string loaded = DataPointsLoadedText(count);
    // Of 12 pairs with one fraction of 0, the message gives 11 as loaded and adds "; 1 pair with a
    // surviving fraction of 0 or less left out".
    if (dropped > 0) {
        loaded += "; " + std::to_string(dropped) + (dropped == 1 ? " pair" : " pairs") +
                  " with a surviving fraction of 0 or less left out";
    }
    ShowMessage(loaded);
}
