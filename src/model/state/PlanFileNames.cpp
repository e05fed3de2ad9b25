#include "state/PlanFileNames.h"

#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "state/Globals.h"

#include <cstdio>

namespace {

constexpr const char* kExtension = ".vqn";
// The longest file name the file systems of the program hold, in bytes.
constexpr std::size_t kMaxFileNameBytes = 255;

bool RefusedInFileName(unsigned char c) {
    return c == '/' || c == '\\' || c < 0x20 || c == 0x7F;
}

} // namespace

std::string GetPatientName() {
    return gPatient.name.empty() ? "Unknown" : gPatient.name;
}

std::string GetPatientID() {
    if (!gPatient.ID.empty()) {
        return gPatient.ID;
    }
    const DateTime today = DateTime::Now();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", static_cast<int>(today.Year()),
                  static_cast<int>(today.Month()), static_cast<int>(today.Day()));
    return text;
}

std::string GetPatientSite() {
    return gPatient.site.empty() ? "unknown site" : gPatient.site;
}

std::string MakePlanFileName(const std::string& first, const std::string& second,
                             const std::string& third, const std::string& fourth) {
    std::string stem = first;
    for (const std::string* part : {&second, &third, &fourth}) {
        if (!part->empty()) {
            stem += "_" + *part;
        }
    }
    // Patient fields are free text: none of them may turn the name into a path, a hidden file
    // or a name the file system refuses.
    for (char& c : stem) {
        if (RefusedInFileName(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    for (char& c : stem) {
        if (c != '.') {
            break;
        }
        c = '_';
    }
    const std::size_t extensionBytes = std::char_traits<char>::length(kExtension);
    return std::string(BinaryStream::CutUtf8(stem, kMaxFileNameBytes - extensionBytes)) +
           kExtension;
}

std::string CurrentPlanFileName() {
    return MakePlanFileName(GetPatientName(), GetPatientID(), GetPatientSite(), gPatient.revision);
}
