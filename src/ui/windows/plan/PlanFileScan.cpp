#include "plan/PlanFileScan.h"

#include "base/BinaryStream.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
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
        state.courses[static_cast<std::size_t>(slot)].Init(slot);
    }
    state.escCourse.Init(0);
    state.planHolidays.Init();
    return state;
}

void TakeScan(const PlanState& state) {
    gScanText3 = state.patient.name;
    gScanText1 = state.doctorName;
    gScanText2 = state.patient.ID;
    for (int slot = 0; slot < Plan::kCourseSlots; ++slot) {
        gScanCourses[static_cast<std::size_t>(slot)] =
            state.courses[static_cast<std::size_t>(slot)];
    }
    gScanHolidays = state.planHolidays;
}

} // namespace

void ClearFileScan() {
    TakeScan(CleanScanRecord());
}

DocumentReadResult LoadFileScan(BinaryStream& stream) {
    PlanState state = CleanScanRecord();
    const DocumentReadResult result = ReadPlanDocument(stream, state);
    TakeScan(result == DocumentReadResult::kRead ? state : CleanScanRecord());
    return result;
}

DocumentReadResult LoadFileScan(const QString& path) {
    // Opened without waiting: a pipe swapped in after a listing never blocks the scan.
    std::string bytes;
    if (ReadRegularFile(QFile::encodeName(path).toStdString(), bytes, kMaxScannedBytes) !=
        FileReadStatus::kRead) {
        ClearFileScan();
        return DocumentReadResult::kNotRead;
    }
    BinaryStream stream(bytes);
    return LoadFileScan(stream);
}
