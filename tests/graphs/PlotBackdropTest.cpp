// The graph window's canvas keeps its graph's frame (background, titles, grid, labels, axes) as
// a picture between paints and draws only the curves and legend over it: every paint gives the
// pixels of the graph drawn straight onto the canvas, whatever changed since the picture was
// made, and a change of an axis, the grid or a label draws the frame again.

#include "GraphsTestSupport.h"

#include "GuiInput.h"
#include "graphs/Graphs.h"
#include "graphs/PlotBackdrop.h"
#include "graphs/PlotCanvas.h"
#include "graphs/PlotSurface.h"
#include "graphs/PlotWndw.h"
#include "state/ToleranceClass.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QPalette>
#include <QPen>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

class PlotBackdropTest : public GraphsTest {
protected:
    void SetUp() override {
        GraphsTest::SetUp();
        PlotWndw::InstallFactory();
        // The NTCP graph draws its curves from a tolerance row.
        gToleranceItems.resize(1);
        gToleranceItems[0].TD5_5 = {4500, 3000, 1750, 0};
        gToleranceItems[0].TD50_5 = {6500, 4000, 2450, 0};
        gToleranceItems[0].abRatio = 3;
        gToleranceItems[0].alpha = {0.1, 0.1, 0.1, 0};
        gToleranceIndex = 0;
        gToleranceDpF = 200;
        gGraph.plotType = 0;
        gGraph.plotLegend = true;
        gGraph.xMajor = true;
        gGraph.yMajor = true;
    }

    PlotWndw* Window() {
        PlotWndw* w = PlotWndw::Instance();
        w->show();
        EXPECT_TRUE(gui::WaitExposed(w));
        return w;
    }
    static PlotCanvas* CanvasOf(PlotWndw* w) { return w->Control<PlotCanvas>("Canvas1"); }

    // The canvas painted as it paints on screen: over the picture of the frame it keeps.
    static QImage Painted(PlotCanvas* canvas) { return canvas->grab().toImage(); }
    // The canvas painted with the whole graph drawn straight onto it, no picture kept.
    static QImage Straight(PlotCanvas* canvas) {
        canvas->Backdrop().SetKept(false);
        const QImage image = canvas->grab().toImage();
        canvas->Backdrop().SetKept(true);
        return image;
    }
};

TEST_F(PlotBackdropTest, EveryGraphOverItsKeptFrameIsTheGraphDrawnStraight) {
    PlotCanvas* canvas = CanvasOf(Window());
    // 10 is no graph: nothing fills the box, and the canvas shows what is under it.
    for (int32_t type = 0; type <= 10; ++type) {
        SCOPED_TRACE(type);
        gGraph.plotType = type;
        const QImage first = Painted(canvas);
        const int64_t reused = canvas->Backdrop().FramesReused();
        const QImage again = Painted(canvas);
        if (type <= 9) {
            EXPECT_EQ(canvas->Backdrop().FramesReused(), reused + 1) << "the frame was not kept";
        }
        const QImage straight = Straight(canvas);
        EXPECT_EQ(first, straight);
        EXPECT_EQ(again, straight);
    }
}

// A change made after the frame's picture was drawn, and whether it changes the frame. The
// picture must not stand for a frame that changed, and a frame that did not change is drawn
// from it.
struct Change {
    const char* name;
    std::function<void(PlotWndw*)> make;
    bool newFrame;
    bool samePixels = false;              // the graph looks as before
    std::function<void()> before = [] {}; // the state the picture is drawn in
    bool throughEvents = false;           // the change is made when the events are processed
};

void PrintTo(const Change& change, std::ostream* out) {
    *out << change.name;
}

void ManualYRange() {
    gGraph.yRangeAuto = false;
    gGraph.lowBED = 0;
    gGraph.hiBED = 600;
    gGraph.plotDivisions = 6;
}

const Change kChanges[] = {
    {"XAxisRange", [](PlotWndw*) { gGraph.numF = 60; }, true},
    {"FirstFractionOfTheXAxis", [](PlotWndw*) { gGraph.firstF = 5; }, true},
    {"ManualYRange",
     [](PlotWndw*) {
         ManualYRange();
         gGraph.lowBED = 100;
     },
     true},
    {"YRangeOfTheSameDivisions", [](PlotWndw*) { gGraph.hiBED = 660; }, true, false, ManualYRange},
    {"GraphType", [](PlotWndw*) { gGraph.plotType = 2; }, true},
    {"YGridOff", [](PlotWndw*) { gGraph.yMajor = false; }, true},
    {"GridColour",
     [](PlotWndw*) {
         gGraph.gridColour = Color{200, 0, 0};
     },
     true},
    {"FontSize", [](PlotWndw*) { gGraph.plotFontSize = 3; }, true},
    {"WindowSize", [](PlotWndw* w) { w->resize(w->width() + 60, w->height() + 40); }, true, false,
     [] {}, true},
    {"Palette",
     [](PlotWndw* w) {
         PlotCanvas* canvas = w->Control<PlotCanvas>("Canvas1");
         QPalette palette = canvas->palette();
         palette.setColor(QPalette::Window, Qt::darkBlue);
         canvas->setPalette(palette);
     },
     true, true},
    {"AcuteCurveColour",
     [](PlotWndw*) {
         gGraph.acute.colour = Color{0, 160, 0};
     },
     false},
    {"LegendOff", [](PlotWndw*) { gGraph.plotLegend = false; }, false},
    {"PlanTotalsUnderAManualYRange",
     [](PlotWndw*) {
         gPlan.totalAcuteBED = 80;
         gPlan.totalLateBED = 120;
     },
     false, false, ManualYRange},
};

class PlotBackdropChangeTest : public PlotBackdropTest,
                               public ::testing::WithParamInterface<Change> {};

TEST_P(PlotBackdropChangeTest, GivesTheGraphDrawnStraight) {
    const Change& change = GetParam();
    change.before();
    PlotWndw* w = Window();
    PlotCanvas* canvas = CanvasOf(w);
    // The window's own paints are done: from here on the grabs alone paint the canvas, each on
    // the same kind of pixels, and the first one after the change finds the picture made before.
    QApplication::processEvents();
    const QImage before = Painted(canvas);
    const int64_t drawn = canvas->Backdrop().FramesDrawn();
    const int64_t reused = canvas->Backdrop().FramesReused();
    change.make(w);
    if (change.throughEvents) {
        QApplication::processEvents();
    }
    const QImage after = Painted(canvas);
    if (change.newFrame) {
        EXPECT_GT(canvas->Backdrop().FramesDrawn(), drawn);
    } else {
        EXPECT_EQ(canvas->Backdrop().FramesReused(), reused + 1);
        EXPECT_EQ(canvas->Backdrop().FramesDrawn(), drawn);
    }
    const QImage straight = Straight(canvas);
    EXPECT_EQ(after, straight);
    if (change.samePixels) {
        EXPECT_EQ(straight, before);
    } else {
        EXPECT_NE(straight, before) << "the change does not show: the case proves nothing";
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PlotBackdropChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                             return std::string(info.param.name);
                         });

// Fonts installed or removed may match the graph's fonts otherwise: the picture is made again.
TEST_F(PlotBackdropTest, AChangeOfTheInstalledFontsDrawsTheFrameAgain) {
    PlotCanvas* canvas = CanvasOf(Window());
    QApplication::processEvents();
    Painted(canvas);
    const int64_t drawn = canvas->Backdrop().FramesDrawn();
    Painted(canvas);
    EXPECT_EQ(canvas->Backdrop().FramesDrawn(), drawn);
    emit qGuiApp->fontDatabaseChanged();
    const QImage after = Painted(canvas);
    EXPECT_EQ(canvas->Backdrop().FramesDrawn(), drawn + 1);
    EXPECT_EQ(after, Straight(canvas));
}

// The picture is made at the pixel ratio of the pixels painted on; another ratio makes it again.
// At a fractional ratio the graph is drawn straight.
TEST_F(PlotBackdropTest, ThePictureFollowsThePixelRatioOfWhatItIsPaintedOn) {
    QWidget canvas;
    PlotBackdrop backdrop;
    const auto draw = [](PlotSurface& s) { DrawPlotOfType(0, s, 0, 0, 450, 450); };
    const auto paint = [&](double ratio, bool kept) {
        const int side = static_cast<int>(450 * ratio);
        QImage image(side, side, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::gray);
        QPainter p(&image);
        if (kept) {
            backdrop.Paint(p, canvas, 450, 450, QBrush(Qt::gray), draw);
        } else {
            PainterSurface s(p);
            draw(s);
        }
        return image;
    };
    for (const double ratio : {2.0, 1.0, 3.0, 1.0}) {
        SCOPED_TRACE(ratio);
        const int64_t drawn = backdrop.FramesDrawn();
        EXPECT_EQ(paint(ratio, true), paint(ratio, false));
        EXPECT_EQ(backdrop.FramesDrawn(), drawn + 1);
        EXPECT_EQ(paint(ratio, true), paint(ratio, false));
        EXPECT_EQ(backdrop.FramesDrawn(), drawn + 1);
    }
    const int64_t drawn = backdrop.FramesDrawn();
    const int64_t reused = backdrop.FramesReused();
    EXPECT_EQ(paint(1.5, true), paint(1.5, false));
    EXPECT_EQ(backdrop.FramesDrawn(), drawn);
    EXPECT_EQ(backdrop.FramesReused(), reused);
}

// The canvas paints every pixel of its box: where a graph leaves some (it does not begin by filling
// the box), the ground it is given shows there, drawn straight or over a kept frame, and the
// graph's own pixels are those it draws.
TEST_F(PlotBackdropTest, WhatAGraphLeavesOfItsBoxShowsTheGround) {
    QWidget canvas;
    const auto draw = [](PlotSurface& s) {
        s.SetColor(Color{255, 255, 255});
        s.FillRect(20, 10, 100, 60);
        s.SetColor(Color{0, 0, 0});
        s.DrawLine(20, 10, 119, 69);
    };
    const QColor ground(30, 60, 200);
    QImage expected(160, 90, QImage::Format_RGB32);
    expected.fill(ground);
    {
        QPainter p(&expected);
        PainterSurface s(p);
        draw(s);
    }
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "frame kept" : "drawn straight");
        PlotBackdrop backdrop;
        backdrop.SetKept(kept);
        for (int paint = 0; paint < 2; ++paint) {
            QImage image(160, 90, QImage::Format_RGB32);
            image.fill(Qt::gray); // what the canvas's pixels held before: never to show
            QPainter p(&image);
            backdrop.Paint(p, canvas, 160, 90, QBrush(ground), draw);
            p.end();
            EXPECT_EQ(image, expected);
        }
    }
}

} // namespace

// A frame that moves at one of its calls from paint to paint, as a plan's line does while the
// user types: the picture holds the calls before that one and the rest is drawn over it, so the
// next move finds the picture still true; a frame that then stands still is pictured whole
// again. Every paint is the graph drawn straight.
TEST_F(PlotBackdropTest, AFrameThatMovesAtACallIsPicturedUpToIt) {
    QWidget canvas;
    PlotBackdrop backdrop;
    double lineY = 100;
    double titleX = 20;
    const auto draw = [&](PlotSurface& s) {
        s.SetColor(Color{255, 255, 255});
        s.FillRect(0, 0, 200, 150);
        s.SetColor(Color{0, 0, 0});
        s.SetFont(QStringLiteral("Sans"), 10, true, false);
        s.DrawText(QStringLiteral("Title"), titleX, 15);
        s.DrawRect(10, 20, 180, 120);
        s.SetPenWidth(2);
        s.SetColor(Color{200, 0, 0});
        s.DrawLine(10, lineY, 190, lineY);
        s.SetColor(Color{0, 0, 160});
        s.DrawText(QStringLiteral("Label"), 150, 140);
        s.BeginClip(10, 20, 180, 120);
        s.DrawLine(10, 140, 190, 20);
        s.EndClip();
    };
    const auto paint = [&](bool kept) {
        QImage image(200, 150, QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter p(&image);
        if (kept) {
            backdrop.Paint(p, canvas, 200, 150, QBrush(Qt::gray), draw);
        } else {
            PainterSurface s(p);
            draw(s);
        }
        return image;
    };
    struct Step {
        double lineY;
        double titleX;
        int drawn;  // pictures drawn by the paint
        int reused; // pictures reused by the paint
    };
    const Step steps[] = {
        {100, 20, 1, 0}, // the first paint pictures the whole frame
        {100, 20, 0, 1}, // the same frame
        {110, 20, 1, 0}, // the line moved: pictured up to the line
        {120, 20, 0, 1}, // it moved again: that picture is still true
        {130, 20, 0, 1}, // and again
        {130, 20, 1, 0}, // the frame stood still: pictured whole again
        {130, 20, 0, 1}, // the whole picture drawn from
        {140, 20, 1, 0}, // up to the line again
        {150, 30, 1, 0}, // a call before the line moved: the picture is made again
        {160, 40, 0, 1}, // ... up to the title, which moves again
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message()
                     << "line at " << step.lineY << ", title at " << step.titleX);
        lineY = step.lineY;
        titleX = step.titleX;
        const int64_t drawn = backdrop.FramesDrawn();
        const int64_t reused = backdrop.FramesReused();
        const QImage kept = paint(true);
        EXPECT_EQ(backdrop.FramesDrawn(), drawn + step.drawn);
        EXPECT_EQ(backdrop.FramesReused(), reused + step.reused);
        EXPECT_EQ(kept, paint(false));
    }
}

// The fractionation graph under an automatic range while the plan's totals change at every
// paint, as typing a count changes them: each paint is the graph drawn straight.
TEST_F(PlotBackdropTest, TheGraphOfAPlanChangingAtEveryPaintIsTheGraphDrawnStraight) {
    gGraph.yRangeAuto = true;
    PlotCanvas* canvas = CanvasOf(Window());
    QApplication::processEvents();
    const std::vector<double> totals = {60, 80, 100, 80, 80, 120};
    const auto setTotal = [](double total) {
        gPlan.totalAcuteBED = total;
        gPlan.totalLateBED = total * 1.5;
    };
    // The paints one after the other first: a straight drawing forgets the picture.
    std::vector<QImage> painted;
    const int64_t reused = canvas->Backdrop().FramesReused();
    for (const double total : totals) {
        setTotal(total);
        painted.push_back(Painted(canvas));
    }
    // The totals moved a call of the frame: the picture of the calls before it was drawn from.
    EXPECT_GT(canvas->Backdrop().FramesReused(), reused);
    for (std::size_t i = 0; i < totals.size(); ++i) {
        SCOPED_TRACE(totals[i]);
        setTotal(totals[i]);
        EXPECT_EQ(painted[i], Straight(canvas));
    }
    setTotal(60);
    EXPECT_NE(Straight(canvas), painted[5]) << "the totals do not show: the case proves nothing";
}

namespace {

// The surface fills a horizontal or vertical line of the one-pixel pen as the row or column of
// pixels the painter's pen lays down for it: at whole, half, 64th and other fractions, across
// the image's edges and negative, in a clip that moves the origin, under a painter moved by a
// fraction (where it leaves the line to the painter) and with the heavy pen. Each case draws a
// set of lines through the surface and the same lines with the painter's own drawLine.
TEST(PainterSurfaceLines, AHorizontalOrVerticalLineIsThePixelsThePenLaysDown) {
    struct Case {
        const char* what;
        double moveX, moveY; // the painter's translation before the surface
        bool clipped;        // drawn inside BeginClip(7, 5, 40, 50)
        int penWidth;
    };
    const Case cases[] = {
        {"plain", 0, 0, false, 1},     {"moved by whole pixels", 3, -2, false, 1},
        {"in a clip", 0, 0, true, 1},  {"moved by a fraction", 0.5, 0.25, false, 1},
        {"heavy pen", 0, 0, false, 3},
    };
    // Coordinates from -20 to about 90 in steps of 1/64, 1/2, whole pixels and odd fractions.
    std::vector<double> values;
    for (int k = 0; k < 160; ++k) {
        const double base = -20 + (k * 37) % 110;
        const double fractions[] = {0, 0.5, 0.25, 1 / 64.0, 63 / 64.0, 0.49999, 0.50001, 0.1};
        values.push_back(base + fractions[k % 8]);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (std::size_t i = 0; i + 2 < values.size(); ++i) {
            const double a = values[i], b = values[i + 1], at = values[i + 2];
            const QLineF lines[] = {QLineF(a, at, b, at), QLineF(at, a, at, b),
                                    QLineF(a, b, at, a)}; // and one slanted
            const auto draw = [&](bool surface) {
                QImage image(64, 72, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter p(&image);
                p.translate(c.moveX, c.moveY);
                if (surface) {
                    PainterSurface s(p);
                    s.SetColor(Color{20, 40, 200});
                    s.SetPenWidth(c.penWidth);
                    if (c.clipped) {
                        s.BeginClip(7, 5, 40, 50);
                    }
                    s.DrawLines(lines, 3);
                    s.DrawLine(lines[0].x1(), lines[0].y1() + 3, lines[0].x2(), lines[0].y2() + 3);
                    if (c.clipped) {
                        s.EndClip();
                    }
                } else {
                    QPen pen(QColor(20, 40, 200));
                    pen.setWidth(c.penWidth);
                    pen.setCapStyle(Qt::FlatCap);
                    p.setPen(pen);
                    if (c.clipped) {
                        p.translate(7, 5);
                        p.setClipRect(QRectF(0, 0, 40, 50), Qt::IntersectClip);
                    }
                    for (const QLineF& line : lines) {
                        p.drawLine(line);
                    }
                    p.drawLine(QPointF(lines[0].x1(), lines[0].y1() + 3),
                               QPointF(lines[0].x2(), lines[0].y2() + 3));
                }
                p.end();
                return image;
            };
            ASSERT_EQ(draw(true), draw(false)) << "lines from " << a << " to " << b << " at " << at;
        }
    }
}

} // namespace
