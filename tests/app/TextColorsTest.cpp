// The text colours of the kit: a colour that says something gets a background of its own only
// where the one behind it would not carry it, and text given back to the palette follows the
// palette again.
#include "kit/TextColors.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

QPalette DarkWindow() {
    QPalette p = QApplication::style()->standardPalette();
    p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    p.setColor(QPalette::ButtonText, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
    p.setColor(QPalette::Text, QColor(0xff, 0xff, 0xff));
    return p;
}

class TextColors : public ::testing::Test {
protected:
    void TearDown() override { QApplication::setPalette(QApplication::style()->standardPalette()); }
    // A label on a window of the application's palette.
    QLabel* Label() {
        window_ = std::make_unique<QWidget>();
        return new QLabel(QStringLiteral("Overlapping"), window_.get());
    }
    std::unique_ptr<QWidget> window_;
};

TEST(ContrastRatio, IsTheGuidelinesMeasure) {
    // Black on white: (1 + 0.05) / (0 + 0.05) = 21.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
    // #777777: c = 0x77 / 255 = 0.46667, ((c + 0.055) / 1.055)^2.4 = 0.18447, so on white
    // (1.05) / (0.23447) = 4.478, just short of 4.5.
    EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.478, 0.001);
    EXPECT_NEAR(ContrastRatio(Qt::red, Qt::red), 1.0, 1e-9);
    EXPECT_EQ(TextColorOn(QColor(0xff, 0x80, 0x80)), QColor(Qt::black));
    EXPECT_EQ(TextColorOn(QColor(0x20, 0x23, 0x26)), QColor(Qt::white));
}

TEST_F(TextColors, AColourThatSaysSomethingGetsABackgroundOfItsOwnOnlyWhereNeeded) {
    const struct {
        const char* name;
        bool dark;
        QColor color;
        bool own;
    } cases[] = {
        // #800000 on #353535: about 1.1:1.
        {"dark red on a dark window", true, QColor(0x80, 0x00, 0x00), true},
        // Pure red reaches 4.5:1 on neither its tint nor white (4.0:1), only on black (5.25:1).
        {"red on a dark window", true, QColor(0xff, 0x00, 0x00), true},
        {"light red on a dark window", true, QColor(0xff, 0x80, 0x80), false},
        {"dark red on the light window", false, QColor(0x80, 0x00, 0x00), false},
        // 3.3:1 on Fusion's light grey: the light look the program has always had.
        {"the concomitant red on the light window", false, QColor(0xff, 0x40, 0x40), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QApplication::setPalette(c.dark ? DarkWindow() : QApplication::style()->standardPalette());
        QLabel* label = Label();
        ShowTextInColor(label, c.color);
        EXPECT_EQ(label->palette().color(QPalette::WindowText), c.color);
        EXPECT_EQ(label->autoFillBackground(), c.own);
        const QColor behind = c.own ? label->palette().color(QPalette::Window)
                                    : window_->palette().color(QPalette::Window);
        EXPECT_GE(ContrastRatio(c.color, behind), c.dark ? 4.5 : 3.0);
        if (!c.own) {
            EXPECT_FALSE(label->palette().isBrushSet(QPalette::Active, QPalette::Window));
        }
    }
}

TEST_F(TextColors, TextGivenBackToThePaletteFollowsItAgain) {
    QApplication::setPalette(DarkWindow());
    QLabel* label = Label();
    ShowTextInColor(label, QColor(0x80, 0x00, 0x00));
    ASSERT_TRUE(label->autoFillBackground());
    // The model's black, as for "Sequential": the palette's own text, on the window.
    ShowModelTextColor(label, QColor(0, 0, 0));
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0xff, 0xff, 0xff));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0x35, 0x35, 0x35));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QCoreApplication::sendPostedEvents(); // the new palette reaches the widgets by events
    EXPECT_EQ(label->palette().color(QPalette::WindowText),
              QApplication::style()->standardPalette().color(QPalette::WindowText));
}

TEST_F(TextColors, AButtonsColourStandsOnItsOwnFaceAndGivesItBack) {
    QApplication::setPalette(DarkWindow());
    window_ = std::make_unique<QWidget>();
    auto* button = new QToolButton(window_.get());
    ShowTextInColor(button, QColor(0xff, 0x00, 0x00));
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(0xff, 0x00, 0x00));
    EXPECT_GE(ContrastRatio(Qt::red, button->palette().color(QPalette::Button)), 4.5);
    UsePaletteText(button);
    EXPECT_EQ(button->palette().color(QPalette::ButtonText), QColor(0xff, 0xff, 0xff));
    EXPECT_EQ(button->palette().color(QPalette::Button), QColor(0x35, 0x35, 0x35));
}

TEST_F(TextColors, AFieldsFixedBackgroundBringsTextThatReadsOnIt) {
    QApplication::setPalette(DarkWindow());
    window_ = std::make_unique<QWidget>();
    auto* field = new QLineEdit(window_.get());
    SetFieldBackground(field, QColor(0xe0, 0xff, 0xff));
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::black));
    SetFieldBackground(field, QColor(0x40, 0x00, 0x00));
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::white));
    UsePaletteField(field);
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0xff, 0xff, 0xff));
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(0x2a, 0x2a, 0x2a));
}

} // namespace
