/*
 * Checks the text, position and wrapping of the printed page frame by drawing it into a white
 * image at the printer's resolution and looking for dark pixels. SetPrintMargins turns a printable
 * area into gPageBox, and the drawing functions then lay out the footer and patient lines from
 * that box, so each drawing test sets the margins first. The tests share global state (gPageBox,
 * gPrefs, gPatient and the names), which they fill in before the calls that read it. Both drawing
 * functions return a vertical position, which the tests compare with the font metrics and with the
 * rows that hold ink.
 */
#include "PrintingFixture.h"

#include "preview/PageFrame.h"

#include <QDateTime>
#include <QImage>
#include <QLocale>
#include <QPainter>

namespace {

// A white page of the test setup's size, measured at 72 dots per inch as the printer is.
QImage BlankPage() {
    // 576 x 756 dots are 8 x 10.5 inches at 72 dots per inch. The density matters as well as the
    // size: 72 / 0.0254 is about 2835 dots per metre, and Qt scales point-sized fonts by it, so
    // another density would change the text's size and wrapping.
    QImage image(576, 756, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

// The right and bottom limits are exclusive and the area is clamped to the image, so an empty or
// outlying area has no ink. Only pixels darker than grey 160 count, which ignores the faint edges
// of smoothed text.
bool InkInRows(const QImage& image, int left, int right, int top, int bottom) {
    for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y) {
        for (int x = std::max(0, left); x < std::min(image.width(), right); ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

using PageFrameTest = PrintingTest;

// The inner box lies 4 dots inside the margins. For the first case, left is trunc(28.35) + 4 = 32
// and right is trunc(576 - 14.17) - 4 = 557; top is 7 + 4 = 11 and bottom is trunc(748.91) - 4 =
// 744. The origin is added before truncating, which is why the negative cases show the rounding
// direction.
TEST_F(PageFrameTest, MarginsComeFromThePrinterResolutionTruncatedTowardZero) {
    struct Case {
        int64_t x, y, width, height;
        int32_t left, right, top, bottom;
    };
    // 72 dots per inch: 1 cm is 28.35 dots, 0.5 cm 14.17, 0.25 cm 7.09.
    const Case cases[] = {
        {0, 0, 576, 756, 32, 557, 11, 744},
        {-100, 0, 576, 756, -67, 457, 11, 744},  // trunc(-71.65) is -71, not -72
        {0, -200, 576, 756, 32, 557, -188, 544}, // trunc(-192.91) is -192
        {10, 20, 100, 50, 42, 91, 31, 58},
    };
    for (const Case& c : cases) {
        SetPrintMargins(c.x, c.y, c.width, c.height);
        EXPECT_EQ(gPageBox.left, c.left) << c.x;
        EXPECT_EQ(gPageBox.right, c.right) << c.x;
        EXPECT_EQ(gPageBox.top, c.top) << c.y;
        EXPECT_EQ(gPageBox.bottom, c.bottom) << c.y;
        EXPECT_EQ(gPageBox.marginLeft, gPageBox.left - 4);
        EXPECT_EQ(gPageBox.marginRight, gPageBox.right + 4);
        EXPECT_EQ(gPageBox.marginTop, gPageBox.top - 4);
        EXPECT_EQ(gPageBox.marginBottom, gPageBox.bottom + 4);
    }
    // A finer printer moves the margins by its own dots.
    gPrinterSetup->Printer().setResolution(300);
    // The same 8 x 10.5 inches at 300 dots per inch. The bottom is 3150 - 29.53 = 3120.47, cut to
    // 3120.
    SetPrintMargins(0, 0, 2400, 3150);
    EXPECT_EQ(gPageBox.marginLeft, 118);   // 0.3937 x 300 = 118.11
    EXPECT_EQ(gPageBox.marginRight, 2340); // 2400 - 59.055
    EXPECT_EQ(gPageBox.marginTop, 29);     // 29.53
    EXPECT_EQ(gPageBox.marginBottom, 3120);
}

TEST_F(PageFrameTest, MissingValuesPrintAsLabelsWithRowsToFillIn) {
    const QDateTime when(QDate(2026, 3, 4), QTime(9, 5));
    const QLocale locale;
    // The expected stamp is built with the default locale's short formats, so the test doesn't
    // depend on the machine's language.
    const QString stamp = locale.toString(when.date(), QLocale::ShortFormat) + QStringLiteral(" ") +
                          locale.toString(when.time(), QLocale::ShortFormat);

    EXPECT_EQ(ProgramLineText(2, 5, when),
              QStringLiteral("Velquin Version 1.9.0, clinic:  ________________, ") + stamp +
                  QStringLiteral(" page 2 of 5"));
    // A page count of -1 or 0 drops the "of" part. Comparing the last seven characters shows that
    // nothing follows the page number.
    EXPECT_EQ(ProgramLineText(3, -1, when).right(7), QStringLiteral(" page 3"));
    EXPECT_EQ(ProgramLineText(1, 0, when).right(7), QStringLiteral(" page 1"));
    EXPECT_EQ(CalculationByText(), QStringLiteral("calculation by: ________________"));
    EXPECT_EQ(BillingLineText(), QStringLiteral("Billing code: _______________"));
    EXPECT_EQ(PatientLineText(),
              QStringLiteral("Patient name: _______________________, ID: _______________"));
    EXPECT_EQ(StaffLineText(), QStringLiteral("Doctor: _______________"));

    // The resident has no row to fill in: the name is added when set and otherwise the whole part
    // is left out, while the doctor keeps its label.
    gResidentName = "Dr. Lane";
    EXPECT_EQ(StaffLineText(), QStringLiteral("Doctor: _______________, Resident: Dr. Lane"));

    gPrefs.clinicName = "North Clinic";
    gPrefs.billingCode = "B-77";
    gPlannerName = "Kim";
    gDoctorName = "Dr. Ortiz";
    gPatient.name = "Ann Example";
    gPatient.ID = "123";
    EXPECT_EQ(ProgramLineText(1, 1, when), QStringLiteral("Velquin Version 1.9.0, North Clinic, ") +
                                               stamp + QStringLiteral(" page 1 of 1"));
    EXPECT_EQ(CalculationByText(), QStringLiteral("calculation by: Kim"));
    EXPECT_EQ(BillingLineText(), QStringLiteral("Billing code: B-77"));
    EXPECT_EQ(PatientLineText(), QStringLiteral("Patient name: Ann Example, ID: 123"));
    EXPECT_EQ(StaffLineText(), QStringLiteral("Doctor: Dr. Ortiz, Resident: Dr. Lane"));
}

TEST_F(PageFrameTest, FooterSitsOnThePageBottomAndGrowsUpwardsWhenItWraps) {
    QImage image = BlankPage();
    int64_t shortLimit = 0;
    {
        QPainter g(&image);
        SetPrintMargins(0, 0, 576, 756);
        // The returned limit is the lowest position the page's content may reach, since the footer
        // is built upwards from the box bottom at 744. The inner block ends this painter before
        // the image is examined.
        shortLimit = DrawPageHeaderFooter(g, 1, 1);
        const QFontMetricsF metrics(g.font(), g.device());
        EXPECT_NEAR(g.font().pointSizeF(), 10, 1e-9);
        EXPECT_FALSE(g.font().bold());
        // Two text lines and two empty lines above the block's bottom.
        const double expected = 744 - 2 - metrics.lineSpacing() + std::trunc(metrics.ascent()) -
                                metrics.lineSpacing() - 2 * std::trunc(metrics.lineSpacing());
        // The tolerance of 2 dots allows for rounding in the individual steps of the layout. The
        // metrics come from the font the call leaves in the painter, so they must be read after
        // it.
        EXPECT_NEAR(static_cast<double>(shortLimit), expected, 2.0);
    }
    // Logo at (32, 712), text from x = 68; nothing below the page box.
    EXPECT_TRUE(InkInRows(image, 32, 64, 712, 744));
    // The text starts 4 dots after the 32 dot logo: 32 + 32 + 4 = 68.
    EXPECT_TRUE(InkInRows(image, 68, 557, 700, 744));
    EXPECT_FALSE(InkInRows(image, 0, 576, 745, 756));
    EXPECT_FALSE(InkInRows(image, 0, 31, 0, 756));
    EXPECT_FALSE(InkInRows(image, 0, 576, 0, static_cast<int>(shortLimit)));

    // A word of 120 letters is wider than the text column, so the line stays in the box only if it
    // is also broken inside a word.
    gPrefs.clinicName = std::string(120, 'w') + " Clinic";
    QImage wrapped = BlankPage();
    QPainter g(&wrapped);
    SetPrintMargins(0, 0, 576, 756);
    const int64_t longLimit = DrawPageHeaderFooter(g, 1, 1);
    const QString line = ProgramLineText(1, 1, QDateTime::currentDateTime());
    // The text column is 557 - 68 = 489 dots wide. Subtracting the height of a single line leaves
    // what wrapping adds, and the limit must rise by exactly that much while the bottom stays in
    // place.
    const int64_t extra =
        WrappedTextHeight(g, line, 489) - WrappedTextHeight(g, QStringLiteral("x"), 489);
    EXPECT_GT(extra, 0);
    EXPECT_EQ(shortLimit - longLimit, extra);
    g.end();
    EXPECT_FALSE(InkInRows(wrapped, 0, 576, 745, 756));
    EXPECT_FALSE(InkInRows(wrapped, 558, 576, 0, 756)) << "the wrapped line keeps to the box";
}

TEST_F(PageFrameTest, PatientLinesStartAtTheTopAndReturnTheNextBaseline) {
    gPatient.name = "Ann Example";
    gDoctorName = "Dr. Ortiz";
    QImage image = BlankPage();
    QPainter g(&image);
    SetPrintMargins(0, 0, 576, 756);
    // The arguments are read from gPageBox, so the margins must be set before this call.
    const int32_t baseline =
        DrawPatientHeader(g, gPageBox.left, gPageBox.top, gPageBox.right - gPageBox.left);
    EXPECT_TRUE(g.font().bold());
    EXPECT_NEAR(g.font().pointSizeF(), 12, 1e-9);
    const QFontMetricsF bold(g.font(), g.device());
    const int32_t first = gPageBox.top + static_cast<int32_t>(bold.ascent());
    // The width is 557 - 32 = 525. Two line steps below the first baseline, one for the patient
    // line and one for the staff line, give the baseline for whatever is drawn next.
    EXPECT_EQ(baseline, first + 2 * WrappedTextHeight(g, QStringLiteral("Doctor"), 525));
    g.end();
    EXPECT_TRUE(InkInRows(image, 32, 250, gPageBox.top, first + 3)) << "patient line";
    EXPECT_TRUE(InkInRows(image, 420, 555, gPageBox.top, first + 3)) << "billing line, right";
    // The billing text ends at 557 - 2 = 555, so the columns from 556 on stay white.
    EXPECT_FALSE(InkInRows(image, 556, 576, 0, 100)) << "2 dots inside the right edge";
    EXPECT_FALSE(InkInRows(image, 0, 576, baseline + 4, 700));
}

TEST_F(PageFrameTest, ALongPatientNameWrapsBeforeTheBillingCode) {
    gPatient.name = std::string(60, 'M');
    QImage image = BlankPage();
    QPainter g(&image);
    SetPrintMargins(0, 0, 576, 756);
    g.setFont(PageFont(12));
    // The billing text is measured in the regular weight, although the first baseline below comes
    // from the bold font's ascent: the two texts share a line but not a weight.
    const int tw =
        static_cast<int>(QFontMetricsF(g.font(), g.device()).horizontalAdvance(BillingLineText()));
    const int32_t baseline =
        DrawPatientHeader(g, gPageBox.left, gPageBox.top, gPageBox.right - gPageBox.left);
    g.end();
    const int billingLeft = gPageBox.right - tw - 2;
    // The billing code's column holds only the billing text on the first line.
    QImage onlyBilling = BlankPage();
    QPainter b(&onlyBilling);
    b.setPen(Qt::black);
    b.setFont(PageFont(12));
    const int firstBaseline =
        gPageBox.top + static_cast<int>(QFontMetricsF(PageFont(12, true), &onlyBilling).ascent());
    DrawWrappedText(b, BillingLineText(), billingLeft, firstBaseline, 0);
    b.end();
    // The compared area runs from 6 dots left of the billing text to the right edge of the box. It
    // must match a page holding nothing but that text, so a single pixel of the name reaching into
    // the column fails the test.
    EXPECT_EQ(
        image.copy(billingLeft - 6, gPageBox.top, tw + 8, firstBaseline - gPageBox.top + 3),
        onlyBilling.copy(billingLeft - 6, gPageBox.top, tw + 8, firstBaseline - gPageBox.top + 3));
    g.begin(&image);
    g.setFont(PageFont(12, true));
    const int64_t oneLine = WrappedTextHeight(g, QStringLiteral("x"), 0);
    g.end();
    // A short name gives two line steps, as in the test above; the wrapped name adds at least a
    // third.
    EXPECT_GE(baseline, firstBaseline + 3 * oneLine) << "the name took a second line";
}

TEST_F(PageFrameTest, EnsurePageSetupAsksOnlyWhenThereIsNoPageSetup) {
    ASSERT_TRUE(gPrinterSetup);
    // The address is compared because an equal but newly made setup would also discard the user's
    // printer choices.
    const PrinterSetup* before = gPrinterSetup.get();
    EnsurePageSetup();
    EXPECT_EQ(gPrinterSetup.get(), before);
    EXPECT_EQ(answers.pageSetupCalls, 0);

    gPrinterSetup.reset();
    answers.pageSetupAccepted = false;
    // The dialog is cancelled here, yet a setup must exist afterwards, since later code reads the
    // printer from it. The second call therefore finds one and the count stays at 1.
    EnsurePageSetup();
    ASSERT_TRUE(gPrinterSetup);
    EXPECT_EQ(answers.pageSetupCalls, 1);
    EXPECT_FALSE(gLandscape);
    EnsurePageSetup();
    EXPECT_EQ(answers.pageSetupCalls, 1) << "a cancelled dialog still leaves a page setup";
}
