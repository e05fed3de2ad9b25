#pragma once

// The tissue parameters a course is evaluated with besides the plan's tissue model: the alpha
// and the repopulation (Alpha, Tpot, k, Tk), the repair half-time, the TDF exponents, late
// repair and whether the overall time counts T - 1 days. One value, held alike by a course
// (RegimenClass::biology), a tissue parameter set of the library (VelquinClass::biology) and the
// defaults of a new course (CourseDefaults::biology): choosing a set assigns it to the courses,
// and a course holds a set while the two are equal. A plain record: a new one holds zeros and
// false; equality compares every member exactly.
struct CourseBiology {
    double Alpha = 0; // 1/Gy: with Tpot the repopulation rate 0.693 / (Alpha x Tpot)
    double Tpot = 0;  // days
    double Thalf = 0; // hours, the repair half-time
    double k = 0;     // Gy per day
    double Tk = 0;    // days
    // Kept with the parameters: the rate k (true) or the one from Alpha and Tpot; the plan's
    // tissue model (Tissue::useK) decides which the evaluation takes.
    bool useK = false;
    double TDFdPower = 0;
    double TDFTNPower = 0;
    double LateRepair = 0; // per 365.25 days
    bool useLateRepair = false;
    bool useTminus1 = false;

    friend constexpr bool operator==(const CourseBiology&, const CourseBiology&) = default;
};
