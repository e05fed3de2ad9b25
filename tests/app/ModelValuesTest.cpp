#include "kit/ModelValues.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// A colour reaches the screen alike whether the model keeps it or a window writes it as
// 0xRRGGBB: red in the high byte, blue in the low one, always opaque, and bits above the 24 of
// the colour change nothing.
TEST(ModelValuesTest, ColoursOfTheModelAndOfTheWindowsConvertAlike) {
    struct Case {
        Color color;
        uint32_t rgb;
    };
    const Case cases[] = {
        {{0xC0, 0x40, 0x40}, 0xC04040u},
        {{0x00, 0x00, 0x00}, 0x000000u},
        {{0xFF, 0xFF, 0xFF}, 0xFFFFFFu},
        {{0x12, 0x34, 0x56}, 0xAB123456u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgb);
        const QColor expected(c.color.r, c.color.g, c.color.b);
        EXPECT_EQ(ToQColor(c.color), expected);
        EXPECT_EQ(ToQColor(c.rgb), expected);
        EXPECT_EQ(ToQColor(c.rgb).alpha(), 255);
    }
}

// The rule of date language: names standing on their own follow the user's locale (the C
// locale is American English); a holiday set's own month names stay; dates inside the
// program's English sentences hold no word of another language.
TEST(ModelValuesTest, DatesStandingAloneFollowTheLocaleAndDatesInSentencesHoldNoOtherLanguage) {
    const QLocale before;
    const QDate thursday(2026, 12, 17);
    const struct {
        QLocale locale;
        const char* month;
        const char* weekday;
        const char* shortDate; // the whole year, never "17.12.26"
        const char* initials;  // Sunday to Saturday
    } cases[] = {
        {QLocale::c(), "December", "Thursday", "17 Dec 2026", "SMTWTFS"},
        {QLocale(QLocale::German, QLocale::Germany), "Dezember", "Donnerstag", "17.12.2026",
         "SMDMDFS"},
        {QLocale(QLocale::French, QLocale::France), "décembre", "jeudi", "17/12/2026",
         "DLMMJVS"},
        {QLocale(QLocale::Russian, QLocale::Russia), "декабрь", "четверг", "17.12.2026",
         "ВПВСЧПС"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "December", "Thursday",
         "12/17/2026", "SMTWTFS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        EXPECT_EQ(MonthHeadingName(12, "December"), QString::fromUtf8(c.month));
        EXPECT_EQ(MonthHeadingName(12, "Dez."), "Dez.");
        EXPECT_EQ(WeekdayName(thursday), QString::fromUtf8(c.weekday));
        // In a sentence: words only in English, else the numbers with the whole year.
        const bool english = c.locale.language() == QLocale::C ||
                             c.locale.language() == QLocale::English;
        EXPECT_EQ(SentenceDate(thursday),
                  english ? c.locale.toString(thursday, QLocale::LongFormat) : ShortDate(thursday));
        EXPECT_EQ(SentenceDate(thursday, SentenceDateStyle::Medium),
                  english ? QStringLiteral("Dec 17, 2026") : ShortDate(thursday));
        EXPECT_EQ(ShortDate(thursday), QString::fromUtf8(c.shortDate));
        QString initials;
        for (int weekday = 0; weekday < 7; ++weekday) {
            initials += WeekdayInitial(weekday);
        }
        EXPECT_EQ(initials, QString::fromUtf8(c.initials));
        EXPECT_EQ(SentenceTime(QTime(14, 3)),
                  english ? c.locale.toString(QTime(14, 3), QLocale::LongFormat)
                          : QStringLiteral("14:03"));
    }
    QLocale::setDefault(before);
}

} // namespace
