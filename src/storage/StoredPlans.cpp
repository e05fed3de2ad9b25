#include "storage/StoredPlans.h"

#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "base/UserAlerts.h"
#include "settings/ProgramFolders.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/PlanDocument.h"
#include "state/PlanFileNames.h"
#include "storage/AppDatabase.h"
#include "storage/PlanFiles.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

QByteArray ToBytes(const BinaryStream& stream) {
    const std::vector<std::uint8_t>& bytes = stream.Bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

} // namespace

std::string DatabaseDateText(double secondsFrom1970) {
    const DateTime date(secondsFrom1970);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(date.Year()),
                  static_cast<int>(date.Month()), static_cast<int>(date.Day()));
    return text;
}

bool AddPatientToDatabase() {
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr) {
        return false;
    }
    const DateTime storedAt = DateTime::Now();
    // Taken once: an empty ID stands as today's date in both the key and its column.
    const std::string name = GetPatientName();
    const std::string id = GetPatientID();
    const QString key = FromStd(MakePlanFileName(name, id, gPatient.site, gPatient.revision));

    // The document is built in memory, so no copy of the patient's plan is left in a file.
    BinaryStream image;
    if (!WriteDocument(image)) {
        ShowMessage(std::string(kTempFileImageName) +
                    " an IO exception occurred in AddPatientToDatabase");
        return false;
    }

    SqlInsertRow row = {
        {"Filename", key},
        {"Name", FromStd(name)},
        {"ID", FromStd(id)},
        {"Site", FromStd(gPatient.site)},
        {"Revision", FromStd(gPatient.revision)},
        {"Doctor", FromStd(gDoctorName)},
        {"Resident", FromStd(gResidentName)},
        {"Planner", FromStd(gPlannerName)},
        {"Gender", FromStd(gPatient.gender)},
        {"Stage", FromStd(gPatient.stage)},
        {"Protocol", FromStd(gPatient.protocol)},
        {"Misc", FromStd(gPatient.misc)},
        {"EmailCC", FromStd(gPatient.emailcc)},
        {"EmailOK", gPatient.emailOK},
        {"VelquinFileImage", ToBytes(image)},
    };
    for (int n = 1; n <= 8; ++n) {
        const RegimenClass& course = gPlan.courses[static_cast<std::size_t>(n - 1)];
        const QString slot = QStringLiteral("Course%1").arg(n);
        row.emplace_back(slot + "Name",
                         course.include ? FromStd(course.name) : QStringLiteral("not included"));
        row.emplace_back(slot + "Date", FromStd(DatabaseDateText(
                                            course.include ? course.startDate.SecondsFrom1970()
                                                           : storedAt.SecondsFrom1970())));
        row.emplace_back(slot + "Plan", course.planComplete);
    }

    // One statement inserts the row or replaces the stored one, so that of two workstations
    // storing the same plan at once both succeed and the later row stays; nothing is looked up
    // first. The transaction keeps every failure from leaving part of a change behind.
    const AppDatabase::ActionOutcome outcome(
        *database, "The plan " + key + " was not stored in the database.",
        "The database did not confirm that the plan " + key +
            " was stored: save it to the database again once the server answers.");
    if (!database->MySQLExecute("begin transaction")) {
        return false;
    }
    if (!database->MyInsertOrReplaceRecord("Patients", row) || !database->MySQLCommit()) {
        // The layer has rolled back and told the user; this ends the transaction on its side.
        database->MySQLRollback();
        return false;
    }
    return true;
}

std::string GetPatientFromDatabase(const std::string& key) {
    const std::string nothing = kNothingFetched;
    AppDatabase* database = AppDatabase::Instance();
    if (database == nullptr) {
        return nothing;
    }
    std::optional<SqlRowSet> rows;
    if (!database->MySQLSelect("GetPatientFromDatabase",
                               "SELECT VelquinFileImage FROM Patients WHERE Filename = ?", rows,
                               {FromStd(key)})) {
        return nothing;
    }
    const QString folder = FetchedImageFolder();
    std::error_code error;
    if (folder.isEmpty() || !fs::is_directory(folder.toStdString(), error)) {
        return nothing;
    }
    if (rows->empty()) {
        return nothing;
    }
    // A row without its plan image has nothing to open.
    const QByteArray bytes = rows->front().value(0).toByteArray();
    if (bytes.isEmpty()) {
        return nothing;
    }
    // A file of its own for every fetch: another workstation fetching into the same patients
    // folder at the same moment can neither overwrite nor open it.
    const std::optional<fs::path> file = WriteUniqueFile(
        folder.toStdString(), kFetchedImageStem, ".vqn",
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!file) {
        ShowMessage(folder.toStdString() + " an IO exception occurred in GetPatientFromDatabase");
        return nothing;
    }
    NoteFetchedImage(QString::fromStdString(file->string()));
    return file->string();
}
