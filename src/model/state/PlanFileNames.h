#pragma once

#include <string>

// Names of plan files, built from the patient of the open plan (gPatient).

// The patient's name, or "Unknown" when it is empty.
std::string GetPatientName();
// The patient's identifier, or today's local date as YYYY-MM-DD when it is empty.
std::string GetPatientID();
// The patient's site, or "unknown site" when it is empty.
std::string GetPatientSite();

// first, then "_" and each of second, third and fourth that is not empty, then ".vqn". The
// result is also the plan's key in the patient database. It is always a plain file name: path
// separators and control characters become "_", as do dots at its start, and it is cut (at a
// character boundary) to the 255 bytes a file name can hold.
std::string MakePlanFileName(const std::string& first, const std::string& second,
                             const std::string& third, const std::string& fourth);

// The name Save and Save As offer for the open plan: MakePlanFileName of GetPatientName,
// GetPatientID, GetPatientSite and the patient's revision.
std::string CurrentPlanFileName();
