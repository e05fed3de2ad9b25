// The plan document reader, with the recalculation that follows every opened plan: any bytes are
// refused or opened, never crash, hang or overflow, and a plan that opens is written back as a
// document that opens again.

#include "FuzzSupport.h"

#include "base/BinaryStream.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "settings/PrefsClass.h"
#include "state/NoonDates.h"
#include "state/PlanDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    BinaryStream stream(fuzz::Bytes(data, size));
    if (ReadDocument(stream) != DocumentReadResult::kRead) {
        return 0;
    }
    // As the plan window does after opening: course lengths from noon of each start, then every
    // course's BED and the totals.
    for (RegimenClass& course : gPlan.courses) {
        course.startDate = GetNoonOf(course.startDate.SecondsFrom1970());
        UpdateNumDays(course, UserRadionuclideOf(gPrefs));
    }
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));

    BinaryStream written;
    if (!WriteDocument(written)) {
        fuzz::Broken("an opened plan could not be written");
    }
    written.SetPosition(0);
    if (ReadDocument(written) != DocumentReadResult::kRead) {
        fuzz::Broken("a written plan does not open again");
    }
    return 0;
}
