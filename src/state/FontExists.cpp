/*
 * Searches the font names of an installed provider for one name. Without a provider no font counts
 * as existing. The list is fetched anew on each call and not cached here.
 */
#include "state/FontExists.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

InstalledFontsProvider& Provider() {
    static InstalledFontsProvider provider;
    return provider;
}

// Letter case is ignored for ASCII letters; other bytes (UTF-8 sequences) compare as they are.
bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // std::tolower is undefined for negative values other than EOF, which UTF-8 bytes can be
        // where char is signed; hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

void SetInstalledFontsProvider(InstalledFontsProvider provider) {
    Provider() = std::move(provider);
}

bool FontExists(const std::string& name) {
    if (!Provider()) {
        return false;
    }
    const std::vector<std::string> fonts = Provider()();
    return std::any_of(fonts.begin(), fonts.end(),
                       [&name](const std::string& font) { return EqualIgnoringCase(font, name); });
}
