#pragma once

#include "base/Color.h"

#include <string>

// Decodes a stored colour text "&hRRGGBB" (spaces anywhere are ignored, "&h" in either case).
// A missing pair gives 0; any text without the "&h" prefix gives black. Never fails.
Color ParseColor(const std::string& text);
