#pragma once

#include <cstdint>

// Version of the running program, set by the build.
constexpr int32_t kAppMajorVersion = VELQUIN_VERSION_MAJOR;
constexpr int32_t kAppMinorVersion = VELQUIN_VERSION_MINOR;
constexpr int32_t kAppPatchVersion = VELQUIN_VERSION_PATCH;

// The version word that records written by this program carry: major * 100 + minor * 10 + patch.
constexpr int32_t AppVersionWord() {
    return kAppMajorVersion * 100 + kAppMinorVersion * 10 + kAppPatchVersion;
}
