#include "base/ParseColor.h"

#include <gtest/gtest.h>

namespace {

TEST(ParseColorTest, DecodesStoredColourTexts) {
    struct Case {
        const char* text;
        Color color;
    };
    const Case cases[] = {
        {"&hFF8040", {255, 128, 64}},
        {"&h FF 80 40", {255, 128, 64}},
        {"  &hff8040", {255, 128, 64}},
        {"&HFF8040", {255, 128, 64}}, // the prefix ignores letter case
        {"&h12", {18, 0, 0}},         // missing pairs give 0
        {"&h1234", {18, 52, 0}},
        {"&hFF8040C0FFEE", {255, 128, 64}}, // characters after the eighth are ignored
        {"&hzz8040", {0, 128, 64}},         // a pair that is no number gives 0
        {"&h4z8040", {4, 128, 64}},         // its leading digits count
        {"&h", {0, 0, 0}},
        {"FF8040", {0, 0, 0}},
        {"#FF8040", {0, 0, 0}},
        {"", {0, 0, 0}},
        {"&", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseColor(c.text), c.color) << '"' << c.text << '"';
    }
}

} // namespace
