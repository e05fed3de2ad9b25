// The picture settings file readers: any text is refused or read, a file that is read holds
// only values the graph settings dialog's fields take, and the settings written from it read
// back to the same values.

#include "FuzzSupport.h"

#include "state/GraphFiles.h"

#include <cmath>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietStart();
    const std::string text(fuzz::Bytes(data, size));
    // The lenient reader of older files: any text gives settings, never a crash.
    std::istringstream in(text);
    (void)ParsePictureSettings(in);

    PictureSettings settings;
    std::string why;
    if (!ParseCheckedPictureSettings(text, settings, why)) {
        if (why.empty()) {
            fuzz::Broken("a refused picture settings file gives no reason");
        }
        return 0;
    }
    if (settings.srcWidth < 1 || settings.srcHeight < 1 || !(settings.destWidth > 0) ||
        !(settings.destHeight > 0)) {
        fuzz::Broken("picture settings with a size the dialog refuses were read");
    }
    for (double value :
         {settings.destLeft, settings.destTop, settings.destWidth, settings.destHeight}) {
        if (!std::isfinite(value) || std::fabs(value) > 1e9) {
            fuzz::Broken("a destination value the dialog refuses was read");
        }
    }
    PictureSettings again;
    std::string whyAgain;
    if (!ParseCheckedPictureSettings(PictureSettingsText(settings, "picture.png"), again,
                                     whyAgain)) {
        fuzz::Broken("written picture settings are refused");
    }
    if (again.srcLeft != settings.srcLeft || again.srcTop != settings.srcTop ||
        again.srcWidth != settings.srcWidth || again.srcHeight != settings.srcHeight) {
        fuzz::Broken("written picture settings read back to another source");
    }
    return 0;
}
