/*
 * Gives names to fixed Color values, each written as red, green and blue from 0 to 255. Being
 * inline constexpr, they can be included in many source files and used in constant expressions.
 */
#pragma once

#include "base/Color.h"

// The program's named colours (opaque RGB).
namespace palette {

inline constexpr Color kBlack{0, 0, 0};
// Compares unequal to kBlack, though the two are hard to tell apart on screen.
inline constexpr Color kNearBlack{4, 4, 4};
inline constexpr Color kDarkGray{64, 64, 64};
inline constexpr Color kDarkRed{128, 0, 0};
inline constexpr Color kDarkGreen{0, 128, 0};
inline constexpr Color kNavy{0, 0, 128};
inline constexpr Color kGray{128, 128, 128};
inline constexpr Color kSilver{192, 192, 192};
inline constexpr Color kGray224{224, 224, 224};
inline constexpr Color kGray244{244, 244, 244};
inline constexpr Color kWhite{255, 255, 255};
// A softened red with some green and blue in it; full red without either is kPureRed.
inline constexpr Color kRed{255, 64, 64};
inline constexpr Color kLightRed{255, 128, 128};
inline constexpr Color kTeal{156, 226, 209};
inline constexpr Color kBlue{64, 64, 255};
inline constexpr Color kOrange{255, 175, 32};
inline constexpr Color kSteelBlue{79, 129, 203};
inline constexpr Color kLightSteelBlue{157, 178, 226};
inline constexpr Color kPureRed{255, 0, 0};
inline constexpr Color kPureOrange{255, 127, 0};
inline constexpr Color kYellow{255, 255, 0};
inline constexpr Color kLightGreen{128, 255, 128};
inline constexpr Color kCyan{0, 255, 255};
inline constexpr Color kSkyBlue{96, 150, 255};
inline constexpr Color kTan{229, 191, 146};

} // namespace palette
