#include "app/FontDatabaseWarmUp.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace {

// A start that ends before its application object is made (a mistaken option, another copy
// running) lets the helper go without waiting for a signal that never comes.
TEST(FontDatabaseWarmUp, EndsWhenNeverToldOfTheApplication) {
    auto ended = std::async(std::launch::async, [] {
        FontDatabaseWarmUp fonts;
        fonts.Finish();
        fonts.Finish();
    });
    ASSERT_EQ(ended.wait_for(std::chrono::seconds(60)), std::future_status::ready);
    ended.get();
}

// The main thread asks for fonts while the helper fills the database: both see the same
// database, and a font asked for by name is the installed one.
TEST(FontDatabaseWarmUp, MainThreadReadsTheFontsWhileTheHelperFillsThem) {
    QStringList seen;
    QString family;
    {
        FontDatabaseWarmUp fonts;
        fonts.ApplicationMade();
        seen = QFontDatabase::families();
        family = QFontInfo(QFont(QStringLiteral("DejaVu Sans"))).family();
    }
    EXPECT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen, QFontDatabase::families());
    EXPECT_EQ(family, QStringLiteral("DejaVu Sans"));
}

} // namespace
