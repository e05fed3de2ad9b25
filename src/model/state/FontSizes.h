#pragma once

#include <array>
#include <cstdint>

// Font sizes in points by the size menus' index; index 0 stands for "Standard".
inline constexpr std::array<int64_t, 12> kLabelSizes = {0,  9,  10, 11, 12, 13,
                                                        14, 16, 18, 20, 24, 30};
inline constexpr std::array<int64_t, 12> kTitleSizes = {0,  11, 12, 13, 14, 15,
                                                        16, 18, 20, 24, 28, 36};
