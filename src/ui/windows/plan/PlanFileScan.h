#pragma once

#include "state/PlanDocument.h"

#include <QString>

class BinaryStream;

// Reading who a plan file is for, and what its courses are, for the patient list, without
// touching the open plan. The results go to the scan variables: gScanText3 the patient name,
// gScanText1 the doctor, gScanText2 the patient ID, gScanCourses slots 0 to 7 the courses
// (courseNum the record's number; records past the eighth end in slot 7), gScanHolidays the
// plan's closed dates.
//
// Every scan starts from a clean record (no texts, fresh not-included courses, no closed
// dates), so a field that a file does not hold, or a file that cannot be read, never shows the
// values of the file scanned before it. The scan variables receive a document only when it was
// read whole.

// Sets the scan variables to the clean record.
void ClearFileScan();

// Scans the plan document held by stream.
DocumentReadResult LoadFileScan(BinaryStream& stream);

// Scans the plan file at path; kNotRead when it is not a readable regular file of plausible
// size.
DocumentReadResult LoadFileScan(const QString& path);
