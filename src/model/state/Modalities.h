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
    {.type = CourseType::EBRT,
     .name = "EBRT",
     .menuRow = 0,
     .externalBeam = true,
     .stereotactic = false,
     .givenInFractions = true,
     .implant = false,
     .radionuclide = false,
     .tissueModel = false,
     .locks = LockSet::Fractionated,
     .fields = ModalityFields::Fractions | ModalityFields::DosePerFraction |
               ModalityFields::TreatmentWeek,
     .rbe = ModalityRBESource::One},
    {.type = CourseType::SRS,
     .name = "SRS",
     .menuRow = 2,
     .externalBeam = true,
     .stereotactic = true,
     .givenInFractions = true,
     .implant = false,
     .radionuclide = false,
     .tissueModel = true,
     .locks = LockSet::Fractionated,
     .fields = ModalityFields::Fractions | ModalityFields::DosePerFraction |
               ModalityFields::TreatmentWeek,
     .rbe = ModalityRBESource::One},
    {.type = CourseType::HDR,
     .name = "HDR",
     .menuRow = 3,
     .externalBeam = false,
     .stereotactic = false,
     .givenInFractions = true,
     .implant = false,
     .radionuclide = true,
     .tissueModel = true,
     .locks = LockSet::Fractionated,
     .fields = ModalityFields::Fractions | ModalityFields::DosePerFraction |
               ModalityFields::TreatmentWeek | ModalityFields::Radionuclide,
     .rbe = ModalityRBESource::Radionuclide},
    {.type = CourseType::LDR,
     .name = "LDR",
     .menuRow = 4,
     .externalBeam = false,
     .stereotactic = false,
     .givenInFractions = true,
     .implant = true,
     .radionuclide = true,
     .tissueModel = false,
     .locks = LockSet::Implant,
     .fields = ModalityFields::Fractions | ModalityFields::DosePerFraction |
               ModalityFields::DoseRate | ModalityFields::Time | ModalityFields::Radionuclide,
     .rbe = ModalityRBESource::Radionuclide},
    {.type = CourseType::Perm,
     .name = "Perm",
     .menuRow = 5,
     .externalBeam = false,
     .stereotactic = false,
     .givenInFractions = false,
     .implant = true,
     .radionuclide = true,
     .tissueModel = false,
     .locks = LockSet::None,
     .fields = ModalityFields::DoseRate | ModalityFields::Radionuclide,
     .rbe = ModalityRBESource::Radionuclide},
    {.type = CourseType::SBRT,
     .name = "SBRT",
     .menuRow = 1,
     .externalBeam = true,
     .stereotactic = true,
     .givenInFractions = true,
     .implant = false,
     .radionuclide = false,
     .tissueModel = true,
     .locks = LockSet::Fractionated,
     .fields = ModalityFields::Fractions | ModalityFields::DosePerFraction |
               ModalityFields::TreatmentWeek,
     .rbe = ModalityRBESource::One},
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
