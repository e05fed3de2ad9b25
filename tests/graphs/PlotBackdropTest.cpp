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
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <functional>
#include <ostream>
#include <string>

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
    {"YRangeOfTheSameDivisions", [](PlotWndw*) { gGraph.hiBED = 660; }, true, false,
     ManualYRange},
    {"GraphType", [](PlotWndw*) { gGraph.plotType = 2; }, true},
    {"YGridOff", [](PlotWndw*) { gGraph.yMajor = false; }, true},
    {"GridColour", [](PlotWndw*) { gGraph.gridColour = Color{200, 0, 0}; }, true},
    {"FontSize", [](PlotWndw*) { gGraph.plotFontSize = 3; }, true},
    {"WindowSize", [](PlotWndw* w) { w->resize(w->width() + 60, w->height() + 40); }, true,
     false, [] {}, true},
    {"Palette",
     [](PlotWndw* w) {
         PlotCanvas* canvas = w->Control<PlotCanvas>("Canvas1");
         QPalette palette = canvas->palette();
         palette.setColor(QPalette::Window, Qt::darkBlue);
         canvas->setPalette(palette);
     },
     true, true},
    {"AcuteCurveColour", [](PlotWndw*) { gGraph.acute.colour = Color{0, 160, 0}; }, false},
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
            backdrop.Paint(p, canvas, 450, 450, draw);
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

} // namespace
