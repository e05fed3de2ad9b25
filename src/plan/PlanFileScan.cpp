/*
 * Reads a plan document into the gScan globals without making it the current plan. The path
 * overload checks and loads the bytes, and the stream overload parses them into a local PlanState
 * that TakeScan copies out. Each failure leaves a freshly initialised record there, never the
 * previous file's data.
 */
#include "plan/PlanFileScan.h"

#include "engine/BinaryStream.h"
#include "schedule/HolidayClass.h"
#include "state/Globals.h"
#include "state/PlanState.h"

#include <QFile>
#include <QFileInfo>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// No plan document comes near this; a larger file is not read into memory.
constexpr qint64 kMaxScannedBytes = 16 * 1024 * 1024;

// Courses, the esc course and holidays need their Init call; a default PlanState alone is not the
// blank record.
PlanState CleanScanRecord() {
    PlanState state;
    for (int slot = 0; slot < PlanState::kCourseSlots; ++slot) {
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
    for (int slot = 0; slot < PlanState::kCourseSlots; ++slot) {
        gScanCourses[static_cast<std::size_t>(slot)] =
            state.courses[static_cast<std::size_t>(slot)];
    }
    gScanHolidays = state.planHolidays;
}

} // namespace

void ClearFileScan() {
    TakeScan(CleanScanRecord());
}

// The document goes into a local record first, so one that fails halfway leaves none of its values
// in the globals.
DocumentReadResult LoadFileScan(BinaryStream& stream) {
    PlanState state = CleanScanRecord();
    const DocumentReadResult result = ReadPlanDocument(stream, state);
    TakeScan(result == DocumentReadResult::kRead ? state : CleanScanRecord());
    return result;
}

DocumentReadResult LoadFileScan(const QString& path) {
    const QFileInfo info(path);
    QFile file(path);
    if (!info.isFile() || info.size() > kMaxScannedBytes || !file.open(QIODevice::ReadOnly)) {
        ClearFileScan();
        return DocumentReadResult::kNotRead;
    }
    // Asks for one byte more than allowed, so a file that grew after the size check is noticed:
    // 16777216 bytes pass, 16777217 do not.
    const QByteArray bytes = file.read(kMaxScannedBytes + 1);
    if (bytes.size() > kMaxScannedBytes || file.error() != QFileDevice::NoError) {
        ClearFileScan();
        return DocumentReadResult::kNotRead;
    }
    // The view points into bytes, which must live until the parsing below has ended.
    BinaryStream stream(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    return LoadFileScan(stream);
}
