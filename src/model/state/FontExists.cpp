/*
 * Answers whether a font family is installed, from a list fetched on demand and kept. The three
 * public functions share one record and hold its lock while they use it. A new provider or a font
 * change only drops the list, and the next FontExists fetches it.
 */
#include "state/FontExists.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <utility>

namespace {

struct InstalledFonts {
    std::mutex lock;
    InstalledFontsProvider provider;
    // The provider's last answer, until the fonts change.
    std::optional<std::vector<std::string>> names;
};

InstalledFonts& Fonts() {
    static InstalledFonts fonts;
    return fonts;
}

// Letter case is ignored for ASCII letters; other bytes (UTF-8 sequences) compare as they are.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    // Given both ends, std::equal also compares the lengths, so "Arial" does not match "Arial
    // Black".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void SetInstalledFontsProvider(InstalledFontsProvider provider) {
    InstalledFonts& fonts = Fonts();
    const std::lock_guard<std::mutex> held(fonts.lock);
    fonts.provider = std::move(provider);
    fonts.names.reset();
}

void InstalledFontsChanged() {
    InstalledFonts& fonts = Fonts();
    const std::lock_guard<std::mutex> held(fonts.lock);
    fonts.names.reset();
}

bool FontExists(const std::string& name) {
    InstalledFonts& fonts = Fonts();
    const std::lock_guard<std::mutex> held(fonts.lock);
    if (!fonts.provider) {
        return false;
    }
    if (!fonts.names) {
        // The provider runs with the lock held and must not call these functions, since std::mutex
        // is not recursive. An empty answer is kept too.
        fonts.names = fonts.provider();
    }
    return std::any_of(fonts.names->begin(), fonts.names->end(),
                       [&name](const std::string& font) { return EqualIgnoringCase(font, name); });
}
