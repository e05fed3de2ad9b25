#pragma once

#include "engine/Implants.h"

// The user's own radionuclide of a new program's preferences (10 days, RBE 1), which a test hands
// the model where the program hands it the user's (UserRadionuclideOf(gPrefs)).
inline constexpr UserRadionuclide kNewUserRadionuclide{10, 1};
