/*
 * Checks that the font lookup ignores letter case, answers with the family's own spelling or an
 * empty string, and that FontExists follows the provider set last.
 */
#include "kit/InstalledFonts.h"

#include "state/FontExists.h"

#include <gtest/gtest.h>

namespace {

TEST(InstalledFontsTest, NamesAreLookedUpWithoutRegardToLetterCase) {
    EXPECT_EQ(GetInstalledFontName("dejavu sans"), "DejaVu Sans");
    EXPECT_EQ(GetInstalledFontName("DEJAVU SANS MONO"), "DejaVu Sans Mono");
    EXPECT_EQ(GetInstalledFontName("No Such Font 123"), "");
    EXPECT_EQ(GetInstalledFontName(""), "");
}

TEST(InstalledFontsTest, TheModelSeesTheSystemsFonts) {
    InstallFontsProvider();
    EXPECT_TRUE(FontExists("dejavu serif"));
    EXPECT_FALSE(FontExists("No Such Font 123"));
    // With an empty provider FontExists is false even for an installed font.
    SetInstalledFontsProvider({});
    EXPECT_FALSE(FontExists("DejaVu Serif"));
}

} // namespace
