/*
 * Tests the picture store: which names exist and at what size, when a picture is loaded and kept,
 * where white turns transparent, and which variant a symbol gets. With an empty loader the tests
 * see the program's own pictures; with a lambda they draw a known image and can count the loads.
 * The loader is shared by the whole process, so each test sets its own before asking for a
 * picture, and the fixture clears it afterwards.
 */
#include "kit/Pictures.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

class PicturesTest : public ::testing::Test {
protected:
    // The lambdas capture a test's local variables by reference, so one left in place could be
    // called after those are gone.
    void TearDown() override { Pictures::SetLoaderForTests({}); }
};

TEST_F(PicturesTest, EveryPictureOfTheTableExistsAtTheSizeItsUsersNeed) {
    Pictures::SetLoaderForTests({});
    const QStringList names = Pictures::Names();
    EXPECT_EQ(names.size(), 35);
    // A set drops repeats, so an equal count proves that no name is listed twice.
    EXPECT_EQ(std::set<QString>(names.begin(), names.end()).size(), 35u);
    // Sizes that the name rules below would get wrong or cannot tell. "alpha.tif", for one,
    // matches no rule and would be expected at 32 by 32.
    const std::map<QString, QSize> sized = {
        {"clock4.tif", {128, 128}},
        {"alpha.tif", {20, 20}},
        {"Beta.tif", {20, 20}},
        {"VelquinAboutBkgNew550x350.tif", {550, 350}},
        {"VelquinNewLaunchBkg500x225.tif", {500, 225}},
        {"DravikLogo200x200.tif", {200, 200}},
        {"Velquin logo_32x32.png", {32, 32}},
        {"BeveledBlue426x84.tif", {426, 84}},
    };
    for (const QString& name : names) {
        const QPixmap* picture = Pictures::Get(name);
        // Stops the test here, since the picture is dereferenced below.
        ASSERT_NE(picture, nullptr) << name.toStdString();
        QSize expected;
        // The exact names are looked up first, then the patterns, and what is left must be 32 by
        // 32. A name such as "alphaBeta_Dark.png" falls to the prefix rule and is expected at 30
        // by 20.
        if (const auto found = sized.find(name); found != sized.end()) {
            expected = found->second;
        } else if (name.contains("16x16")) {
            expected = {16, 16};
        } else if (name.startsWith("alphaBeta") || name.startsWith("twoAlphaBeta") ||
                   name.startsWith("DT") || name.startsWith("gammaAlpha")) {
            expected = {30, 20};
        } else {
            expected = {32, 32};
        }
        EXPECT_EQ(picture->size(), expected) << name.toStdString();
    }
}

TEST_F(PicturesTest, ResourceNamesMatchExactly) {
    Pictures::SetLoaderForTests({});
    EXPECT_NE(Pictures::Get("Beta.tif"), nullptr);
    // Case counts, and so do a space against an underscore and the extension, as the refusals
    // below show.
    EXPECT_EQ(Pictures::Get("beta.tif"), nullptr);
    EXPECT_NE(Pictures::Get("ICal logo_16x16.tif"), nullptr);
    EXPECT_EQ(Pictures::Get("ICal_logo_16x16.tif"), nullptr);
    EXPECT_EQ(Pictures::Get("Velquin logo_32x32.tif"), nullptr);
    EXPECT_TRUE(Pictures::Icon("nothing.tif").isNull());
}

TEST_F(PicturesTest, APictureIsLoadedOnceAndSharedByEveryCaller) {
    int loads = 0;
    Pictures::SetLoaderForTests([&loads](const QString&) -> std::optional<QImage> {
        ++loads;
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    });
    const QPixmap* first = Pictures::PageIcon16x16();
    const QPixmap* second = Pictures::Get("PageIcon_16x16.tif");
    // The same address, not just equal pixels: the named function and the lookup by name hand out
    // one shared pixmap.
    EXPECT_EQ(first, second);
    EXPECT_EQ(loads, 1);
    // Equal cache keys mean that two icons made separately share the same pixel data.
    EXPECT_EQ(Pictures::Icon("PageIcon_16x16.tif").pixmap(16, 16).cacheKey(),
              Pictures::Icon("PageIcon_16x16.tif").pixmap(16, 16).cacheKey());
    EXPECT_EQ(loads, 1);
}

// A button or menu item made with an icon draws its picture only when the icon is first
// painted or asked about.
TEST_F(PicturesTest, AnIconDrawsItsPictureWhenFirstUsed) {
    int loads = 0;
    Pictures::SetLoaderForTests([&loads](const QString&) -> std::optional<QImage> {
        ++loads;
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        return image;
    });
    const QIcon icon = Pictures::Icon("PageIcon_16x16.tif");
    // Making the icon has not called the loader yet.
    EXPECT_EQ(loads, 0);
    QImage painted(16, 16, QImage::Format_ARGB32);
    // White under the icon, so the red read back at the centre can only come from the icon's
    // picture.
    painted.fill(Qt::white);
    QPainter painter(&painted);
    icon.paint(&painter, QRect(0, 0, 16, 16));
    painter.end();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(painted.pixel(8, 8), QColor(Qt::red).rgb());
    EXPECT_EQ(icon.pixmap(16, 16).size(), QSize(16, 16));
    EXPECT_EQ(loads, 1);
}

TEST_F(PicturesTest, AMissingPictureIsTriedAgainOnTheNextRequest) {
    // Captured by reference, so setting it later changes what the loader already installed
    // returns.
    bool present = false;
    int loads = 0;
    Pictures::SetLoaderForTests([&](const QString&) -> std::optional<QImage> {
        ++loads;
        if (!present) {
            return std::nullopt;
        }
        QImage image(30, 20, QImage::Format_ARGB32);
        image.fill(Qt::blue);
        return image;
    });
    EXPECT_EQ(Pictures::DT(), nullptr);
    EXPECT_EQ(Pictures::DT(), nullptr);
    // Two failed requests cost two loads, because a failure is not remembered.
    EXPECT_EQ(loads, 2);
    present = true;
    const QPixmap* loaded = Pictures::DT();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(Pictures::DT(), loaded);
    // The third load succeeds and its picture is kept, so the last request adds none.
    EXPECT_EQ(loads, 3);
}

TEST_F(PicturesTest, WhiteIsTransparentOnlyWhereTheTableSaysSo) {
    Pictures::SetLoaderForTests([](const QString&) -> std::optional<QImage> {
        // This format has no alpha, so transparency seen below was added after loading. The pixels
        // are white, black, white with red one too low, and white again.
        QImage image(4, 1, QImage::Format_RGB32);
        image.setPixel(0, 0, qRgb(255, 255, 255));
        image.setPixel(1, 0, qRgb(0, 0, 0));
        image.setPixel(2, 0, qRgb(254, 255, 255));
        image.setPixel(3, 0, qRgb(255, 255, 255));
        return image;
    });
    const QImage symbol = Pictures::alphaBeta()->toImage();
    EXPECT_EQ(qAlpha(symbol.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(symbol.pixel(1, 0)), 255);
    // Only exact white is cleared: 254 in one channel is enough to stay opaque.
    EXPECT_EQ(qAlpha(symbol.pixel(2, 0)), 255);
    EXPECT_EQ(qAlpha(symbol.pixel(3, 0)), 0);
    // The loader returns the same white first pixel for these names too, so only the table can
    // make the difference.
    for (const char* opaque : {"Velquin logo_32x32.png", "VelquinAboutBkgNew550x350.tif",
                               "VelquinNewLaunchBkg500x225.tif", "BeveledBlue426x84.tif",
                               "alphaBeta_Dark.png", "DTGray_Dark.png"}) {
        const QImage image = Pictures::Get(opaque)->toImage();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255) << opaque;
        EXPECT_FALSE(Pictures::WhiteTransparent(opaque)) << opaque;
    }
}

TEST_F(PicturesTest, TheProgramsOwnWhiteTransparentArtShowsItsBackground) {
    Pictures::SetLoaderForTests({});
    for (const char* name : {"clock4.tif", "VelquinIcon_16x16.tif", "alphaBeta.tif",
                             "DravikLogo200x200.tif", "VelquinStaff.png"}) {
        const QImage image = Pictures::Get(name)->toImage();
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << name;
    }
    // The backdrops cover their whole area.
    const QImage backdrop = Pictures::VelquinAboutBkgNew550x350()->toImage();
    EXPECT_EQ(qAlpha(backdrop.pixel(275, 175)), 255);
    // The corner's alpha matters only if the image has an alpha channel; without one it is opaque
    // anyway.
    EXPECT_FALSE(backdrop.hasAlphaChannel() && qAlpha(backdrop.pixel(0, 0)) < 255);
}

TEST_F(PicturesTest, SymbolCanvasesChooseTheirVariant) {
    Pictures::SetLoaderForTests({});
    // The palette belongs to the whole application, so it is put back at the end for the tests
    // that follow.
    const QPalette saved = QApplication::palette();
    EXPECT_EQ(Pictures::Symbol("alphaBeta", true), Pictures::alphaBeta());
    // False as the second argument picks the gray variant, unless the third is false as well,
    // which keeps the normal one.
    EXPECT_EQ(Pictures::Symbol("alphaBeta", false), Pictures::alphaBetaGray());
    EXPECT_EQ(Pictures::Symbol("DT", false, false), Pictures::DT());
    QPalette dark = saved;
    // The dark variants follow from the window colour alone, and the choice is made at each call:
    // the same kind of request now gives another picture.
    dark.setColor(QPalette::Window, QColor(40, 40, 44));
    QApplication::setPalette(dark);
    EXPECT_EQ(Pictures::Symbol("gammaAlpha", true), Pictures::gammaAlphaDark());
    EXPECT_EQ(Pictures::Symbol("twoAlphaBeta", false), Pictures::twoAlphaBetaGrayDark());
    EXPECT_EQ(Pictures::Symbol("alphaBeta", false, false), Pictures::alphaBetaDark());
    QApplication::setPalette(saved);
}

TEST_F(PicturesTest, TheProgramIconHasTheDesktopSizes) {
    const QIcon icon = Pictures::AppIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // These sizes must be present; further ones would not fail the test.
    for (const int size : {16, 32, 48, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    }
}

} // namespace
