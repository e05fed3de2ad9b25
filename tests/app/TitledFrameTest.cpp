// A group box repainted in part draws what it draws whole: away from its title it leaves the
// title out, over its title it draws it, under a light and a dark palette and after its title
// or font changed.
#include "kit/TitledFrame.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>

namespace {

class TitledFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        frame_.resize(300, 120);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSize(9);
        frame_.setFont(font);
    }

    // The whole box as it paints itself in one piece.
    QImage Whole() { return frame_.grab().toImage(); }

    // The whole box, then region painted over it again on its own (marked first, so that a part
    // left unpainted shows).
    QImage Repainted(const QRegion& region) {
        QImage image = Whole();
        {
            QPainter g(&image);
            for (const QRect& r : region) {
                g.fillRect(r, QColor(0xFF, 0x00, 0xFF));
            }
        }
        // The region lands at its own place: render() starts it at the offset given.
        frame_.render(&image, region.boundingRect().topLeft(), region,
                      QWidget::DrawWindowBackground | QWidget::DrawChildren);
        return image;
    }

    TitledFrame frame_{QStringLiteral("Course")};
};

TEST_F(TitledFrameTest, APartRepaintedShowsWhatTheWholeBoxShows) {
    const QImage whole = Whole();
    struct Case {
        const char* what;
        QRegion region;
        bool titleLeftOut;
    };
    const Case cases[] = {
        {"a field's place inside", QRegion(40, 50, 64, 20), true},
        {"two places, one on the frame line", QRegion(40, 50, 64, 20) + QRegion(290, 60, 10, 20),
         true},
        {"the bottom edge", QRegion(0, 100, 300, 20), true},
        {"over the title", QRegion(0, 0, 80, 30), false},
        {"across the title", QRegion(20, 5, 200, 80), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Repainted(c.region), whole) << c.what;
        EXPECT_EQ(frame_.LastPaintLeftTitleOut(), c.titleLeftOut) << c.what;
    }
}

TEST_F(TitledFrameTest, FollowsTheTitleTheFontAndThePalette) {
    const QRegion inside(40, 50, 64, 20);
    // Beyond the first title's end, over the longer one that follows.
    const QRegion title(100, 0, 40, 25);
    QPalette dark = frame_.palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));
    QFont larger = frame_.font();
    larger.setPointSize(14);
    const std::function<void()> changes[] = {
        [&] { frame_.setTitle(QStringLiteral("Equivalent single course")); },
        [&] { frame_.setFont(larger); },
        [&] { frame_.setPalette(dark); },
        [&] { frame_.resize(200, 90); },
    };
    for (const auto& change : changes) {
        Repainted(inside); // where the title lies is worked out before the change
        change();
        const QImage whole = Whole();
        EXPECT_EQ(Repainted(inside), whole);
        EXPECT_EQ(Repainted(title), whole);
    }
}

// A box copied from its picture shows what the style draws, pixel for pixel: standing alone or on
// a window's plain content, at a pixel ratio of 1 or 2, repainted whole or in part, enabled or
// not, after its palette, title and size changed. A box over a sibling paints straight.
TEST(TitledFramePicture, GivesWhatTheStyleDraws) {
    QWidget window;
    window.resize(360, 200);
    auto* content = new QWidget(&window);
    content->setGeometry(0, 0, 360, 200);
    auto* frame = new TitledFrame(QStringLiteral("Course"), content);
    frame->setGeometry(20, 20, 300, 120);
    auto* field = new QLabel(QStringLiteral("25"), frame);
    field->setGeometry(40, 50, 64, 20);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xE0, 0xE0, 0xE0));

    // The window rendered at ratio, the region of it painted again over a marked picture.
    const auto render = [&](bool kept, double ratio, const QRegion& region) {
        frame->SetPictureKept(kept);
        QImage image(window.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(0xFF, 0x00, 0xFF));
        window.render(&image);
        if (!region.isEmpty()) {
            {
                QPainter g(&image);
                for (const QRect& r : region) {
                    g.fillRect(r, QColor(0xFF, 0x00, 0xFF));
                }
            }
            window.render(&image, region.boundingRect().topLeft(), region);
        }
        return image;
    };
    const std::function<void()> changes[] = {
        [] {},
        [&] { frame->setEnabled(false); },
        [&] { frame->setEnabled(true); },
        [&] { window.setPalette(dark); },
        [&] { frame->setTitle(QStringLiteral("Equivalent single course")); },
        [&] { frame->resize(260, 100); },
    };
    for (const double ratio : {1.0, 2.0}) {
        for (const auto& change : changes) {
            change();
            for (const QRegion& region : {QRegion(), QRegion(60, 70, 64, 20)}) {
                const int64_t copied = frame->PicturesCopied();
                const QImage kept = render(true, ratio, region);
                EXPECT_GT(frame->PicturesCopied(), copied) << "the picture was not used";
                EXPECT_EQ(kept, render(false, ratio, region)) << "at a ratio of " << ratio;
            }
        }
    }

    // Over a sibling the box does not know what lies under it.
    auto* under = new QLabel(QStringLiteral("under"), content);
    under->setGeometry(0, 0, 100, 60);
    under->stackUnder(frame);
    under->show();
    const int64_t copied = frame->PicturesCopied();
    const QImage straight = render(true, 1.0, QRegion());
    EXPECT_EQ(frame->PicturesCopied(), copied);
    EXPECT_EQ(straight, render(false, 1.0, QRegion()));
}

} // namespace
