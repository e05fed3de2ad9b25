/*
 * Reads a plan file into a scratch plan record and copies out only what the patient list shows, so
 * the open plan is untouched. The path overload reads the bytes and passes them on to the stream
 * overload, which parses them into a clean record and hands that to ScanOf. Both return the read
 * result and fill the scan in every case.
 */
#include "plan/PlanFileScan.h"

#include "base/BinaryStream.h"
#include "settings/PrefsClass.h"
#include "settings/SettingsFiles.h"
#include "state/HolidayClass.h"
#include "state/PlanState.h"

#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// No plan document comes near this; a larger file is not read into memory.
constexpr std::uintmax_t kMaxScannedBytes = 16 * 1024 * 1024;

PlanState CleanScanRecord() {
    PlanState state;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        state.courses[static_cast<std::size_t>(slot)].Init(slot,
                                                           CourseStart::OfProgram(slot, gPrefs));
    }
    // The escCourse record stands outside the courses array, so the loop above does not reach it
    // and it needs an Init of its own.
    state.escCourse.Init(0, CourseStart::OfProgram(0, gPrefs));
    state.planHolidays.Init();
    return state;
}

FileScan ScanOf(const PlanState& state) {
    FileScan scan;
    scan.patientName = state.patient.name;
    scan.doctorName = state.doctorName;
    scan.patientID = state.patient.ID;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        scan.courses[static_cast<std::size_t>(slot)] =
            state.courses[static_cast<std::size_t>(slot)];
    }
    scan.holidays = state.planHolidays;
    return scan;
}

} // namespace

FileScan CleanFileScan() {
    return ScanOf(CleanScanRecord());
}

DocumentReadResult LoadFileScan(BinaryStream& stream, FileScan& scan) {
    PlanState state = CleanScanRecord();
    const DocumentReadResult result = ReadPlanDocument(stream, state);
    // A failed read may leave the record half filled, so it is dropped and the scan is taken from
    // a fresh clean record instead.
    scan = ScanOf(result == DocumentReadResult::kRead ? state : CleanScanRecord());
    return result;
}

DocumentReadResult LoadFileScan(const QString& path, FileScan& scan) {
    // Opened without waiting: a pipe swapped in after a listing never blocks the scan.
    std::string bytes;
    if (ReadRegularFile(QFile::encodeName(path).toStdString(), bytes, kMaxScannedBytes) !=
        FileReadStatus::kRead) {
        scan = CleanFileScan();
        return DocumentReadResult::kNotRead;
    }
    BinaryStream stream(bytes);
    return LoadFileScan(stream, scan);
}
