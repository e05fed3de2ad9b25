// The colour choice the swatches open, as the screen shows it: the real dialog, opened through
// the hook the shell installs, with the shell's window buffers and screen fitting in place. It
// runs on the offscreen platform with the other tests and again on an Xvfb (x11_color_choice).
#include "PlotSettingsTestSupport.h"

#include "app/PlatformServices.h"
#include "app/WindowBuffers.h"
#include "base/UserAlerts.h"
#include "kit/ScreenFit.h"
#include "ScreenPixels.h"

#include <QApplication>
#include <QColorDialog>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include <functional>

namespace {

// The share of pixels darker than a grey of 40.
double DarkShare(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    qint64 dark = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            dark += qGray(line[x]) < 40 ? 1 : 0;
        }
    }
    return double(dark) / (double(rgb.width()) * rgb.height());
}

// The two colours of an image that stand furthest apart, by luminance.
std::pair<QColor, QColor> Extremes(const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QColor darkest(255, 255, 255), lightest(0, 0, 0);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            const QColor c = rgb.pixelColor(x, y);
            if (gui::Luminance(c) < gui::Luminance(darkest)) darkest = c;
            if (gui::Luminance(c) > gui::Luminance(lightest)) lightest = c;
        }
    }
    return {darkest, lightest};
}

class ColorChoiceOnScreen : public PlotSettingsTest {
protected:
    void SetUp() override {
        PlotSettingsTest::SetUp();
        buffers_ = MakeWindowBuffersWhenShown(*qApp);
        KeepWindowsInsideScreens();
        SetColorDialogHandler(ChooseColorInDialog);
    }
    void TearDown() override {
        SetColorDialogHandler({});
        // The screen keeping ends with the test: the tests after it lay their windows out at
        // their own sizes, whatever the screen.
        StopKeepingWindowsInsideScreens();
        delete buffers_;
        QApplication::setPalette(QPalette());
        PlotSettingsTest::TearDown();
    }

    // Clicks the swatch and, once the colour choice is on the screen, runs look on it and
    // cancels it.
    void LookAtChoice(const std::function<void(QColorDialog&)>& look) {
        bool looked = false;
        QTimer poll;
        int exposedTicks = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* choice = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!choice || !choice->windowHandle() || !choice->windowHandle()->isExposed()) {
                return;
            }
            // A few turns of the event loop once exposed, for its first paint to reach the screen.
            if (++exposedTicks < 4) {
                return;
            }
            poll.stop();
            look(*choice);
            looked = true;
            choice->reject();
        });
        poll.start(50);
        QTimer::singleShot(20000, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        Click("AcuteColor");
        EXPECT_TRUE(looked);
    }

    QObject* buffers_ = nullptr;
};

TEST_F(ColorChoiceOnScreen, TheSwatchsChoiceIsPaintedAndItsLabelsRead) {
    LookAtChoice([](QColorDialog& choice) {
        const QImage shown = gui::Shown(&choice);
        ASSERT_FALSE(shown.isNull());
        EXPECT_LT(DarkShare(shown), 0.25) << "the colour choice is not painted";
        // Its labels are drawn where they stand, text on the window's background.
        const QList<QLabel*> labels = choice.findChildren<QLabel*>();
        int read = 0;
        for (const QLabel* label : labels) {
            if (label->text().contains(QLatin1String("olors")) && label->isVisible()) {
                const auto [ink, paper] = Extremes(gui::Shown(label));
                EXPECT_GE(gui::Contrast(ink, paper), 4.5) << label->text().toStdString();
                ++read;
            }
        }
        EXPECT_GE(read, 2); // "Basic colors", "Custom colors"
    });
}

TEST_F(ColorChoiceOnScreen, UnderADarkPaletteTheChoiceIsDarkAndLegible) {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(40, 40, 40));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(28, 28, 28));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(55, 55, 55));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    QApplication::setPalette(dark);
    gui::Settle();
    LookAtChoice([](QColorDialog& choice) {
        EXPECT_EQ(choice.palette().color(QPalette::Window), QColor(40, 40, 40));
        const QImage shown = gui::Shown(&choice);
        ASSERT_FALSE(shown.isNull());
        const auto [ink, paper] = Extremes(shown);
        EXPECT_GE(gui::Contrast(ink, paper), 4.5);
        int read = 0;
        for (const QLabel* label : choice.findChildren<QLabel*>()) {
            if (label->text().contains(QLatin1String("olors")) && label->isVisible()) {
                // Light text on the dark window.
                const auto [background, text] = Extremes(gui::Shown(label));
                EXPECT_GE(gui::Contrast(text, background), 4.5) << label->text().toStdString();
                EXPECT_LT(gui::Luminance(background), 0.1);
                ++read;
            }
        }
        EXPECT_GE(read, 2);
    });
}

} // namespace
