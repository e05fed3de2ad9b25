#pragma once

#include "state/HolidayClass.h"
#include "state/Plan.h"
#include "state/PlanDocument.h"
#include "state/RegimenClass.h"

#include <QString>

#include <array>
#include <string>

class BinaryStream;

// Reading who a plan file is for, and what its courses are, for the patient list, without
// touching the open plan.
//
// Every scan starts from a clean record (no texts, fresh not-included courses, no closed
// dates), so a field that a file does not hold, or a file that cannot be read, never shows the
// values of the file scanned before it. A scan receives a document only when it was read whole.

// What a scan of a plan file gives.
struct FileScan {
    std::string patientName;
    std::string doctorName;
    std::string patientID;
    // The courses of slots 0 to 7 (courseNum the record's number; records past the eighth end in
    // slot 7).
    std::array<RegimenClass, Plan::kCourseSlots> courses;
    // The plan's closed dates.
    HolidayClass holidays;
};

// The clean record.
FileScan CleanFileScan();

// Scans the plan document held by stream into scan.
DocumentReadResult LoadFileScan(BinaryStream& stream, FileScan& scan);

// Scans the plan file at path into scan; kNotRead when it is not a readable regular file of
// plausible size.
DocumentReadResult LoadFileScan(const QString& path, FileScan& scan);
