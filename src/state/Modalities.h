#pragma once

#include "state/RegimenClass.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What each modality of a course is: one row per CourseType, read by the course rules'
// predicates (engine/CourseRules.h), the windows' menus and fields and the reports. A switch on
// a CourseType names every enumerator and has no default, so that the compiler lists every
// place a new modality must be handled; a code the program does not know has no row and is
// handled after the switch.

// The lock buttons a modality shows: the fractionated group (RegimenClass::EBRTLockedField:
// total dose, fractions, dose per fraction), the implant group (LDRLockedField: dose per
// fraction, dose rate, time) or none.
enum class LockSet { Fractionated, Implant, None };

// Where the RBE a change of modality gives comes from (ModalityRBE).
enum class ModalityRBESource { One, Radionuclide };

// The course fields a modality shows besides its title and total dose.
struct ModalityFields {
    enum : unsigned {
        None = 0,
        Fractions = 1u << 0,       // number of fractions (LDR: of implants)
        DosePerFraction = 1u << 1, // LDR: dose per implant
        DoseRate = 1u << 2,
        Time = 1u << 3,          // hours per implant
        Radionuclide = 1u << 4,  // the radionuclide menu and its half-life
        TreatmentWeek = 1u << 5, // treatment days per week
    };
};

struct Modality {
    CourseType type;
    std::string_view name; // as menus, lists and reports show it
    int menuRow;           // row of the course type menus
    bool externalBeam;
    bool stereotactic;     // meant for a few fractions
    bool givenInFractions; // a number of fractions (implants) of a dose; total = their product
    bool implant;          // irradiating continuously at a dose rate
    bool radionuclide;     // brachytherapy: the course holds a radionuclide
    bool tissueModel;      // BED by the tissue's model (LQ or LQ-L) rather than always LQ
    LockSet locks;
    unsigned fields; // ModalityFields
    ModalityRBESource rbe;
};

// In code order: row i is the modality of code i.
inline constexpr std::array<Modality, 6> kCourseModalities = {{
    {CourseType::EBRT, "EBRT", 0, true, false, true, false, false, false, LockSet::Fractionated,
     ModalityFields::Fractions | ModalityFields::DosePerFraction | ModalityFields::TreatmentWeek,
     ModalityRBESource::One},
    {CourseType::SRS, "SRS", 2, true, true, true, false, false, true, LockSet::Fractionated,
     ModalityFields::Fractions | ModalityFields::DosePerFraction | ModalityFields::TreatmentWeek,
     ModalityRBESource::One},
    {CourseType::HDR, "HDR", 3, false, false, true, false, true, true, LockSet::Fractionated,
     ModalityFields::Fractions | ModalityFields::DosePerFraction | ModalityFields::TreatmentWeek |
         ModalityFields::Radionuclide,
     ModalityRBESource::Radionuclide},
    {CourseType::LDR, "LDR", 4, false, false, true, true, true, false, LockSet::Implant,
     ModalityFields::Fractions | ModalityFields::DosePerFraction | ModalityFields::DoseRate |
         ModalityFields::Time | ModalityFields::Radionuclide,
     ModalityRBESource::Radionuclide},
    {CourseType::Perm, "Perm", 5, false, false, false, true, true, false, LockSet::None,
     ModalityFields::DoseRate | ModalityFields::Radionuclide, ModalityRBESource::Radionuclide},
    {CourseType::SBRT, "SBRT", 1, true, true, true, false, false, true, LockSet::Fractionated,
     ModalityFields::Fractions | ModalityFields::DosePerFraction | ModalityFields::TreatmentWeek,
     ModalityRBESource::One},
}};

// The row of a modality, or nullptr for a code the program does not know.
const Modality* FindModality(CourseType type);
// The modality's name, or "?" for a code the program does not know.
std::string CourseTypeName(CourseType type);
// The modality named, whatever the case of its letters ("ldr"), if any.
std::optional<CourseType> CourseTypeNamed(std::string_view name);

// The course type menus list EBRT, SBRT, SRS, HDR, LDR, Perm, which is not the code order.
inline constexpr int kCourseTypeMenuRows = static_cast<int>(kCourseModalities.size());
// The modality of a menu row, if the row is one.
std::optional<CourseType> CourseTypeOfMenuRow(int row);
// The menu row of a modality, or -1 for a code the program does not know.
int MenuRowOfCourseType(CourseType type);

// The one conversion between a course's modality and the 32-bit code that plan documents, the
// database and the restore image store; any code converts, known or not, and back unchanged.
constexpr CourseType CourseTypeFromStored(int32_t code) {
    return static_cast<CourseType>(code);
}
constexpr int32_t StoredCode(CourseType type) {
    return static_cast<int32_t>(type);
}
