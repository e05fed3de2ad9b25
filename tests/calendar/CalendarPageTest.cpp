/*
 * Checks how the printed calendar page is laid out, from the places of its four months and its
 * legend to the text that ends up in a PDF. The fixture draws the page on an image at 72 dots per
 * inch and hands in a callback that records where each month lands and fills its square with one
 * known colour. The tests compare those records with the placement kept from the last drawing, or
 * look at single pixels. That placement is shared state, so it has to be read before the next page
 * is drawn. The last test writes real PDF files and reads them back with an external tool.
 */
#include "calendar/CalendarPage.h"

#include "preview/PageFrame.h"
#include "state/DefaultColors.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/MyDateClass.h"
#include "state/RegimenClass.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <vector>

namespace {

// One call of the month callback. Position and size are taken after the painter's transform, so a
// page drawn at scale 0.8 would show here as a side of 180 instead of 225.
struct DrawnMonth {
    int block;
    int month;
    int year;
    QPointF at;  // device position of the month's top-left corner
    double side; // device size of the 225-point square
};

class CalendarPageTest : public ::testing::Test {
protected:
    // The globals are reset first because the courses are written on top of them. All eight
    // courses have a name but none is included, so the legend stays empty until a test includes
    // one.
    void SetUp() override {
        InitGlobals();
        // The four months run over the turn of the year, so a month paired with the wrong year
        // shows up.
        months.month = {11, 12, 1, 2};
        months.year = {2024, 2024, 2025, 2025};
        for (int i = 0; i < 8; ++i) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(i)];
            c.include = false;
            c.name = "Course " + std::to_string(i + 1);
        }
    }
    void TearDown() override { InitGlobals(); }

    // Draws the page on a 72-dot-per-inch image of width x height points.
    QImage Draw(int width, int height, bool imr) {
        // One image pixel stands for one point, which lets the tests compare pixel positions with
        // the page's 225 and 240 point measures directly.
        QImage image(width, height, QImage::Format_RGB32);
        image.setDotsPerMeterX(2835); // 72 per inch
        image.setDotsPerMeterY(2835);
        // Starting from black means that any white or coloured pixel found later was painted by
        // the page.
        image.fill(Qt::black);
        // A test may draw more than once. Without the clearing, index 0 would still be the first
        // month of the earlier page.
        drawn.clear();
        QPainter g(&image);
        CalendarPage::Draw(
            g, 0, 0, width, height, imr, months,
            [this](QPainter& p, int block, int month, int year) {
                // The callback draws in the month's own coordinates from 0 to 225. Mapping that
                // square through the current transform gives its real place on the image.
                const QRectF square = p.transform().mapRect(QRectF(0, 0, 225, 225));
                drawn.push_back({block, month, year, square.topLeft(), square.width()});
                p.fillRect(QRect(0, 0, 225, 225), QColor(200, 220, 240));
            });
        return image;
    }

    CalendarPageMonths months;
    std::vector<DrawnMonth> drawn;
};

TEST_F(CalendarPageTest, PortraitPutsFourMonthsInAGridAndTheLegendUnderIt) {
    Draw(612, 792, true);
    ASSERT_EQ(drawn.size(), 4u);
    const CalendarPage::Placement place = CalendarPage::LastPlacement();
    EXPECT_DOUBLE_EQ(place.scale, 1.0);
    const QPointF first = drawn[0].at;
    EXPECT_DOUBLE_EQ(first.x(), gPageBox.left);
    // Months stand 240 points apart: the 225 point square and a gap of 15. This holds as it is
    // only at scale 1, which is checked first.
    EXPECT_EQ(drawn[1].at, first + QPointF(240, 0));
    EXPECT_EQ(drawn[2].at, first + QPointF(0, 240));
    EXPECT_EQ(drawn[3].at, first + QPointF(240, 240));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(drawn[static_cast<std::size_t>(k)].block, k);
        EXPECT_EQ(drawn[static_cast<std::size_t>(k)].month,
                  months.month[static_cast<std::size_t>(k)]);
        EXPECT_DOUBLE_EQ(drawn[static_cast<std::size_t>(k)].side, 225);
    }
    // Two rows of 240 points put the legend 480 below the first month, provided no holiday names
    // lengthen a row.
    EXPECT_EQ(place.legend, first + QPointF(0, 480));
}

TEST_F(CalendarPageTest, LandscapePutsTheLegendRightOfTheGridAndASquarePageUnderIt) {
    Draw(792, 612, true);
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(CalendarPage::LastPlacement().legend, drawn[0].at + QPointF(480, 0));
    // With equal width and height the legend goes below the grid as on a portrait page, so only a
    // page wider than high puts it at the side.
    Draw(700, 700, true);
    EXPECT_EQ(CalendarPage::LastPlacement().legend.x(), drawn[0].at.x());
    EXPECT_GT(CalendarPage::LastPlacement().legend.y(), drawn[2].at.y() + 225);
}

// The number in a row is the slot index plus one, not a running count: with slots 0 and 2 included
// the rows read 1 and 3. A simulated course is listed like the others.
TEST_F(CalendarPageTest, TheLegendListsIncludedCoursesByTheirSlotNumber) {
    EXPECT_TRUE(CalendarPage::LegendRows(true).isEmpty());
    gPlan.courses[0].include = true;
    gPlan.courses[0].numFractions = 25;
    gPlan.courses[0].numDays = 33;
    gPlan.courses[2].include = true;
    gPlan.courses[2].simulation = true;
    gPlan.courses[2].name = "Boost";
    gPlan.courses[2].numFractions = 1;
    gPlan.courses[2].numDays = 1;
    EXPECT_EQ(CalendarPage::LegendRows(true), (QStringList{"1. Course 1, 25 fractions in 33 days.",
                                                           "3. Boost, 1 fractions in 1 days."}));
    gESCCourse.name = "ESC";
    gESCCourse.numFractions = 30;
    gESCCourse.numDays = 40;
    // ESC mode gives a single row numbered 1, although two plan courses are still included here.
    EXPECT_EQ(CalendarPage::LegendRows(false), QStringList{"1. ESC, 30 fractions in 40 days."});
}

TEST_F(CalendarPageTest, TheLegendBoxesShowTheSlotColoursOrWhiteInEscMode) {
    gPlan.courses[1].include = true;
    QImage page = Draw(612, 792, true);
    const QPointF legend = CalendarPage::LastPlacement().legend;
    // Course 2 is the only one included, so its box is the first in the legend, yet its colour
    // comes from slot 1 of the table and not from slot 0.
    const Color& slot = kCourseColors[1];
    // The box's inside, a few points right of and below the legend's corner.
    EXPECT_EQ(page.pixelColor(legend.toPoint() + QPoint(6, 6)), QColor(slot.r, slot.g, slot.b));
    page = Draw(612, 792, false);
    EXPECT_EQ(page.pixelColor(legend.toPoint() + QPoint(6, 6)), QColor(255, 255, 255));
    EXPECT_EQ(page.pixelColor(legend.toPoint() + QPoint(2, 6)), QColor(0, 0, 0)) << "outline";
}

TEST_F(CalendarPageTest, LongHolidayNamesPushTheNextRowDownInsteadOfOverprintingIt) {
    gHolidays.Init();
    for (int day = 1; day <= 12; ++day) {
        MyDateClass entry;
        entry.month = 11;
        entry.day = day;
        entry.schedule = MyDateClass::kFixedDate;
        entry.enabled = 1;
        entry.name = "A rather long holiday name " + std::to_string(day);
        gHolidays.dateList.push_back(entry);
    }
    QImage page = Draw(612, 792, true);
    ASSERT_EQ(drawn.size(), 4u);
    // An unstretched second row would start at 240. Asking for more than 265 proves that the names
    // took more room than the normal gap.
    EXPECT_GT(drawn[2].at.y(), drawn[0].at.y() + 225 + 40) << "several lines of names";
    EXPECT_EQ(drawn[3].at.y(), drawn[2].at.y());
    // Nothing of the names is drawn over the third month: its square keeps the month's fill
    // except where the month itself draws.
    const QPoint third = drawn[2].at.toPoint();
    // Samples a line two points below the third month's top edge, where text running down from the
    // row above would show first.
    for (int x = 0; x < 225; x += 3) {
        ASSERT_EQ(page.pixelColor(third + QPoint(x, 2)), QColor(200, 220, 240)) << x;
    }
    EXPECT_GE(CalendarPage::LastPlacement().legend.y(), drawn[2].at.y() + 225);
}

TEST_F(CalendarPageTest, APageTooSmallForTheCalendarIsDrawnSmallerInsideItsBox) {
    // Eight legend rows and two columns, which need 240 + 225 = 465 points, do not fit on 400 by
    // 500, so the page has to shrink.
    for (int i = 0; i < 8; ++i) {
        gPlan.courses[static_cast<std::size_t>(i)].include = true;
    }
    Draw(400, 500, true);
    const CalendarPage::Placement place = CalendarPage::LastPlacement();
    ASSERT_LT(place.scale, 1.0);
    EXPECT_GT(place.scale, 0.3);
    ASSERT_EQ(drawn.size(), 4u);
    // The recorded side is already scaled, so position plus side is the true right edge. Half a
    // point is allowed for rounding.
    EXPECT_LE(drawn[3].at.x() + drawn[3].side, gPageBox.right + 0.5);
    EXPECT_LE(place.bottom, gPageBox.bottom);
}

// --- On paper ----------------------------------------------------------------------------------

QString PdfText(const QString& pdf) {
    // Returns the text pdftotext writes to its standard output, which the final dash asks for. If
    // the tool cannot be started or needs more than 20 seconds the result is empty, and the caller
    // treats that as a failure.
    QProcess tool;
    tool.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!tool.waitForFinished(20000)) {
        return QString();
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

TEST_F(CalendarPageTest, PrintsToPdfInPortraitAndLandscape) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    gPlan.courses[0].include = true;
    gPlan.courses[0].name = "Pelvis";
    gPlan.courses[0].numFractions = 25;
    gPlan.courses[0].numDays = 33;
    gPatient.name = "Testpatient";
    for (QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
        const QString file = dir.filePath(orientation == QPageLayout::Portrait ? "p.pdf" : "l.pdf");
        {
            // The inner block ends the painter first and then the writer, so the file is complete
            // before the text is read from it.
            QPdfWriter writer(file);
            // At 72 dots per inch the writer's width and height come out in points, the unit the
            // page is laid out in.
            writer.setResolution(72);
            writer.setPageSize(QPageSize(QPageSize::Letter));
            writer.setPageOrientation(orientation);
            QPainter g(&writer);
            CalendarPage::Draw(g, 0, 0, writer.width(), writer.height(), true, months,
                               [](QPainter& p, int, int month, int year) {
                                   p.drawRect(0, 0, 225, 225);
                                   p.drawText(10, 20,
                                              QString::number(month) + "/" + QString::number(year));
                               });
        }
        const QString text = PdfText(file);
        ASSERT_FALSE(text.isEmpty()) << "pdftotext could not read " << file.toStdString();
        EXPECT_TRUE(text.contains("1. Pelvis, 25 fractions in 33 days.")) << text.toStdString();
        EXPECT_TRUE(text.contains("Testpatient")) << text.toStdString();
        // February 2025 is the last of the four months, so finding it shows that the drawing got
        // to the end of the grid.
        EXPECT_TRUE(text.contains("2/2025"));
    }
}

} // namespace
