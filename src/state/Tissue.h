#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// Codes of Tissue::bioModel, as plan documents store them.
struct BioModel {
    enum : int32_t { BED = 0, TDF = 1 };
};
// Codes of TissueSide::bedModel, as plan documents store them: the tissue's model of the
// stereotactic and HDR courses (IsTissueModelType).
struct BEDModel {
    enum : int32_t { LQ = 0, LQL = 1 };
};
// The names of the BEDModel codes, "?" for a code outside them.
inline constexpr std::array<std::string_view, 3> kBEDModelNames = {"LQ", "LQ-L", "?"};

// The parameters of one tissue, the acute (early reacting) or the late one. Values in Gy where
// they carry a unit.
struct TissueSide {
    double abRatio = 0;
    // The transition dose of the LQ-L model as stored; while autoDT is set the one in effect is
    // 2 x abRatio (DTInEffect).
    double DT = 0;
    bool autoDT = true;
    // The factor k of the LQ-L tangent rule.
    double DTk = 1;
    // The fixed gamma/alpha of the LQ-L model, in effect while autoGammaAlpha is off.
    double gammaAlpha = 5;
    bool autoGammaAlpha = true;
    int32_t bedModel = BEDModel::LQ; // BEDModel

    constexpr double DTInEffect() const { return autoDT ? 2 * abRatio : DT; }
};

// The tissue model the plan's courses are evaluated under: the biological model, whether the
// time corrections count, how the repopulation rate is given, and the acute and late tissue.
// The program's is gTissue (state/Globals.h). The member initialisers are the defaults of a
// new program (ProgramDefaults.h) and of the clinical quantities (engine/ClinicalQuantities.h).
struct Tissue {
    // BioModel::BED under the linear-quadratic model, BioModel::TDF the TDF factor; any other
    // value: evaluators give 0.
    int32_t bioModel = BioModel::BED;
    bool includeRepopulation = false;
    // Repopulation at the rate k (true), or 0.693 / (alpha x Tpot) of each course.
    bool useK = true;
    TissueSide acute{10, 20};
    TissueSide late{3, 6};

    constexpr TissueSide& Side(bool isAcute) { return isAcute ? acute : late; }
    constexpr const TissueSide& Side(bool isAcute) const { return isAcute ? acute : late; }
};

// The defaults, as one value.
inline constexpr Tissue kDefaultTissue{};
