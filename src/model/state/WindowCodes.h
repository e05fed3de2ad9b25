#pragma once

#include <cstdint>

// The codes that the windows keep in program-wide variables and plan documents, named with
// their fixed stored values. The values are part of the plan document format: never renumber.
// They are plain enumerations over int32_t, so that the variables stay 32-bit integers, compare
// with the codes directly and keep a value outside the list as read (an old or foreign
// document may hold one; each reader says what it does with it).

// The document kind of the preview and of printing, held in gPreviewSource. Also the row of
// the preview's document popup.
enum DocumentKind : int32_t {
    kDocumentPlanReport = 0,
    kDocumentEquivalentCourse = 1,
    kDocumentCalendar = 2,
    kDocumentPatientDatabase = 3,
    kDocumentGraphs = 4,
    kDocumentCompareCourses = 5,
};
inline constexpr int32_t kDocumentKindCount = 6;

// The graph shown by the graphs window, held in gGraph.plotType. Also the row of its plot-type
// popup.
enum PlotType : int32_t {
    kPlotEquivalentSingleCourses = 0, // "Single Courses Equivalent to IMR"
    kPlotEquivalentBEDFamily = 1,     // "Family of Equivalent BED Curves"
    kPlotConstantDosePerFraction = 2, // "Constant Dose/Fraction"
    kPlotConstantTotalDose = 3,       // "Constant Total Dose"
    kPlotConstantEffects = 4,         // "Constant Acute and Late Reactions"
    kPlotSurvivingFraction = 5,       // "Single Fraction Dose-Response"
    kPlotEquivalentLQLvsLQ = 6,       // "Single courses LQ-L vs LQ"
    kPlotLogLogIsoEffect = 7,         // "Log-log isoeffect"
    kPlotReciprocalIsoEffect = 8,     // "Reciprocal isoeffect"
    kPlotNTCP = 9,                    // "Normal Tissue Complication Probability"
};
inline constexpr int32_t kPlotTypeCount = 10;
