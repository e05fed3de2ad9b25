// The picture settings file readers: any text is refused or read, a file that is read holds
// only values the graph settings dialog's fields take, and what the writer writes reads back to
// the same values, both from a file that was read and from any eight values.

#include "FuzzSupport.h"

#include "state/GraphFiles.h"

#include <cmath>
#include <cstring>
#include <sstream>

namespace {

// The values the dialog's placement fields take: whole numbers within +-2147483647, sizes
// above 0, decimals within 1e9 either way.
bool Taken(const PictureSettings& s) {
    constexpr int32_t kSmallest = -2147483647;
    if (s.srcLeft < kSmallest || s.srcTop < kSmallest || s.srcWidth < 1 || s.srcHeight < 1 ||
        !(s.destWidth > 0) || !(s.destHeight > 0)) {
        return false;
    }
    for (double value : {s.destLeft, s.destTop, s.destWidth, s.destHeight}) {
        if (!std::isfinite(value) || std::fabs(value) > 1e9) {
            return false;
        }
    }
    return true;
}

// The written text of settings reads back to settings (a value that is not finite written and
// read as 0): through the checked reader when the dialog takes them (refused with a reason
// otherwise), and through the lenient reader always.
void CheckRoundTrip(const PictureSettings& settings) {
    PictureSettings expected = settings;
    for (double* value :
         {&expected.destLeft, &expected.destTop, &expected.destWidth, &expected.destHeight}) {
        if (!std::isfinite(*value)) {
            *value = 0;
        }
    }
    const std::string text = PictureSettingsText(settings, "picture.png");
    PictureSettings again;
    std::string why;
    const bool read = ParseCheckedPictureSettings(text, again, why);
    if (Taken(expected)) {
        if (!read) {
            fuzz::Broken("written picture settings are refused");
        }
        if (!(again == expected)) {
            fuzz::Broken("written picture settings read back to other values");
        }
    } else if (read || why.empty()) {
        fuzz::Broken("written picture settings the dialog refuses are read or refused silently");
    }
    std::istringstream in(text);
    if (!(ParsePictureSettings(in) == expected)) {
        fuzz::Broken("written picture settings read back to other values by the lenient reader");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    const std::string text(fuzz::Bytes(data, size));
    // The lenient reader of older files: any text gives settings, never a crash.
    std::istringstream in(text);
    (void)ParsePictureSettings(in);

    // The input's first 48 bytes as the eight values themselves, whatever their bits.
    if (size >= 4 * sizeof(int32_t) + 4 * sizeof(double)) {
        int32_t whole[4];
        double real[4];
        std::memcpy(whole, data, sizeof whole);
        std::memcpy(real, data + sizeof whole, sizeof real);
        CheckRoundTrip(
            {whole[0], whole[1], whole[2], whole[3], real[0], real[1], real[2], real[3]});
    }

    PictureSettings settings;
    std::string why;
    if (!ParseCheckedPictureSettings(text, settings, why)) {
        if (why.empty()) {
            fuzz::Broken("a refused picture settings file gives no reason");
        }
        return 0;
    }
    if (!Taken(settings)) {
        fuzz::Broken("picture settings the dialog refuses were read");
    }
    CheckRoundTrip(settings);
    return 0;
}
