/*
 * Checks that FontExists answers from a list of family names which it fetches from the provider
 * once and then keeps. The list is fetched again only after InstalledFontsChanged or when another
 * provider is set, so a font added in between stays unseen. A last test pins the version numbers.
 */
#include "state/FontExists.h"
#include "base/AppVersion.h"

#include <gtest/gtest.h>

namespace {

class FontExistsTest : public ::testing::Test {
protected:
    // The provider outlives a test, while the lambdas below refer to local variables of theirs;
    // one left in place would refer to variables that are gone.
    void TearDown() override { SetInstalledFontsProvider(nullptr); }
};

TEST_F(FontExistsTest, WithoutAProviderNoFontIsInstalled) {
    SetInstalledFontsProvider(nullptr);
    EXPECT_FALSE(FontExists("DejaVu Sans"));
    EXPECT_FALSE(FontExists(""));
}

TEST_F(FontExistsTest, MatchesInstalledFamiliesIgnoringCase) {
    int calls = 0;
    SetInstalledFontsProvider([&calls] {
        ++calls;
        return std::vector<std::string>{"DejaVu Sans", "Liberation Serif", "Noto Sans Mono"};
    });
    EXPECT_TRUE(FontExists("DejaVu Sans"));
    EXPECT_TRUE(FontExists("dejavu SANS"));
    EXPECT_TRUE(FontExists("Noto Sans Mono"));
    // Only whole names match: neither the beginning of a name nor one with a trailing space is
    // enough.
    EXPECT_FALSE(FontExists("DejaVu"));
    EXPECT_FALSE(FontExists("DejaVu Sans "));
    EXPECT_FALSE(FontExists("System"));
    // The windows ask while painting: the provider is asked once.
    EXPECT_EQ(calls, 1);

    SetInstalledFontsProvider([] { return std::vector<std::string>{}; });
    EXPECT_FALSE(FontExists("DejaVu Sans"));
}

TEST_F(FontExistsTest, FontsInstalledWhileRunningAreSeenOnceTheChangeIsSaid) {
    std::vector<std::string> installed = {"DejaVu Sans"};
    int calls = 0;
    SetInstalledFontsProvider([&] {
        ++calls;
        return installed;
    });
    EXPECT_FALSE(FontExists("Noto Serif"));
    // The lambda holds this vector by reference, so the new name reaches FontExists only when the
    // provider is called again.
    installed.push_back("Noto Serif");
    EXPECT_FALSE(FontExists("Noto Serif")); // the kept answer
    InstalledFontsChanged();
    EXPECT_TRUE(FontExists("noto serif"));
    EXPECT_TRUE(FontExists("DejaVu Sans"));
    EXPECT_EQ(calls, 2);
    // A new provider is asked afresh.
    SetInstalledFontsProvider([] { return std::vector<std::string>{"Alpha Sans"}; });
    EXPECT_TRUE(FontExists("Alpha Sans"));
    EXPECT_FALSE(FontExists("DejaVu Sans"));
}

TEST(AppVersionTest, VersionWordOfThisRelease) {
    EXPECT_EQ(kAppMajorVersion, 1);
    EXPECT_EQ(kAppMinorVersion, 9);
    EXPECT_EQ(kAppPatchVersion, 0);
    EXPECT_EQ(AppVersionWord(), 190);
}

} // namespace
