/*
 * Works out the page box, lays out text and draws the footer and patient lines that frame a page.
 * SetPrintMargins fills the shared gPageBox, and DrawPageHeaderFooter places the footer from it,
 * so the margins must be set first. Measuring and drawing both go through LayOut on the painter's
 * own device, which is why a height from WrappedTextHeight fits the lines DrawWrappedText puts
 * down. LayOutWrappedText and DrawLaidOutText split that drawing in two for text that is drawn
 * repeatedly. The line texts come from the plan and preference globals at the moment of the call.
 */
#include "preview/PageFrame.h"

#include "hub/PlanChanges.h"
#include "kit/Pictures.h"
#include "preview/LaidOutText.h"
#include "preview/PrintDialogs.h"
#include "preview/PrinterSetup.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

PageBox gPageBox;

namespace {

// Margins in inches; SetPrintMargins multiplies them by the printer's dots per inch.
constexpr double kOneCmInches = 0.3937;
constexpr double kHalfCmInches = 0.19685;
constexpr double kQuarterCmInches = 0.098425;
constexpr int kInset = 4;
constexpr int kLogoSize = 32;

// Drops the fraction toward zero. NaN and infinities become 0, and the clamp keeps the value
// inside the 32-bit range, outside which the cast would be undefined.
int32_t ToDots(double value) {
    const double truncated = std::trunc(value);
    if (!std::isfinite(truncated)) {
        return 0;
    }
    return static_cast<int32_t>(std::clamp(truncated, -2.0e9, 2.0e9));
}

QString FromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

QColor Black() {
    return QColor(gBlack.r, gBlack.g, gBlack.b);
}

// Lays text out on g's device at width; an empty text still takes one line.
void LayOut(QTextLayout& layout, int64_t width) {
    QTextOption option;
    // Breaks fall between words where possible and inside a word only when it is too long for a
    // line of its own.
    option.setWrapMode(width > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (;;) {
        // createLine hands out an invalid line once the text is used up, which ends the loop.
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // Counts the font's leading in line.height(), so wrapped lines stand a full line spacing
        // apart.
        line.setLeadingIncluded(true);
        if (width > 0) {
            line.setLineWidth(static_cast<double>(width));
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
}

} // namespace

void EnsurePageSetup() {
    if (gPrinterSetup) {
        return;
    }
    // The setup is stored before the dialog runs, so a call arriving while the dialog is open
    // returns at once. It stays in place however the dialog ends.
    gPrinterSetup = PrinterSetup::MakeDefault();
    PrintDialogs::Current().RunPageSetup(gPrinterSetup->Printer());
    gPrinterSetup->UseLayoutResolution();
    // Read only after the dialog, so that the plan records the orientation the user chose there.
    gLandscape = gPrinterSetup->Landscape();
    PlanSettingChanged();
}

// Margins are truncated to whole dots before the inset is applied. For a 612 by 792 page at (0, 0)
// and 72 dots per inch, the margins are 28 (left), 597 (right), 7 (top) and 784 (bottom), and the
// inner box runs from 32 to 593 across and from 11 to 780 down.
void SetPrintMargins(int64_t x, int64_t y, int64_t width, int64_t height) {
    const double hr =
        gPrinterSetup ? gPrinterSetup->HorizontalResolution() : PrinterSetup::kDotsPerInch;
    const double vr =
        gPrinterSetup ? gPrinterSetup->VerticalResolution() : PrinterSetup::kDotsPerInch;
    gPageBox.marginLeft = ToDots(static_cast<double>(x) + kOneCmInches * hr);
    gPageBox.marginRight = ToDots(static_cast<double>(x + width) - kHalfCmInches * hr);
    gPageBox.marginTop = ToDots(static_cast<double>(y) + kQuarterCmInches * vr);
    gPageBox.marginBottom = ToDots(static_cast<double>(y + height) - kQuarterCmInches * vr);
    gPageBox.top = gPageBox.marginTop + kInset;
    gPageBox.bottom = gPageBox.marginBottom - kInset;
    gPageBox.left = gPageBox.marginLeft + kInset;
    gPageBox.right = gPageBox.marginRight - kInset;
}

// Takes only the family from the application font; size, weight and slant are set here, so a
// different interface font size does not alter the pages.
QFont PageFont(double points, bool bold) {
    QFont font(QGuiApplication::font().family());
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(false);
    return font;
}

int64_t WrappedTextHeight(QPainter& g, const QString& text, int64_t width) {
    QTextLayout layout(text, g.font(), g.device());
    LayOut(layout, width);
    // Truncation can make the result up to one dot less than the laid-out height.
    return static_cast<int64_t>(std::trunc(layout.boundingRect().height()));
}

void DrawWrappedText(QPainter& g, const QString& text, int64_t x, int64_t baseline, int64_t width) {
    QTextLayout layout(text, g.font(), g.device());
    LayOut(layout, width);
    if (layout.lineCount() == 0) {
        return;
    }
    const double firstAscent = layout.lineAt(0).ascent();
    // The layout is placed by its top left corner, so it is raised by the first line's ascent to
    // bring that line's baseline to the requested one.
    layout.draw(&g, QPointF(static_cast<double>(x), static_cast<double>(baseline) - firstAscent));
}

// The glyph runs carry the font and the resolution of g's device at this moment, so the result
// must be made again when either changes. The pen is not part of it and applies when drawing.
LaidOutText LayOutWrappedText(QPainter& g, const QString& text, int64_t width) {
    QTextLayout layout(text, g.font(), g.device());
    LayOut(layout, width);
    LaidOutText laidOut;
    if (layout.lineCount() > 0) {
        laidOut.firstAscent = layout.lineAt(0).ascent();
        laidOut.glyphs = layout.glyphRuns();
    }
    return laidOut;
}

void DrawLaidOutText(QPainter& g, const LaidOutText& text, int64_t x, int64_t baseline) {
    // The same shift as in DrawWrappedText, from the ascent kept at layout time.
    const QPointF origin(static_cast<double>(x), static_cast<double>(baseline) - text.firstAscent);
    for (const QGlyphRun& run : text.glyphs) {
        g.drawGlyphRun(origin, run);
    }
}

// For page 2, pages = 3 ends the line with " page 2 of 3" and pages = 0 with " page 2". Date and
// time follow the default locale's short formats.
QString ProgramLineText(int32_t page, int32_t pages, const QDateTime& now) {
    QString line = QStringLiteral("Velquin ") + FromUtf8(gVersionText);
    if (!gPrefs.clinicName.empty()) {
        line += QStringLiteral(", ") + FromUtf8(gPrefs.clinicName);
    } else {
        line += QStringLiteral(", clinic:  ________________");
    }
    const QLocale locale;
    line += QStringLiteral(", ") + locale.toString(now.date(), QLocale::ShortFormat) +
            QStringLiteral(" ") + locale.toString(now.time(), QLocale::ShortFormat);
    line += QStringLiteral(" page ") + QString::number(page);
    if (pages > 0) {
        line += QStringLiteral(" of ") + QString::number(pages);
    }
    return line;
}

QString CalculationByText() {
    return gPlannerName.empty() ? QStringLiteral("calculation by: ________________")
                                : QStringLiteral("calculation by: ") + FromUtf8(gPlannerName);
}

QString BillingLineText() {
    return gPrefs.billingCode.empty()
               ? QStringLiteral("Billing code: _______________")
               : QStringLiteral("Billing code: ") + FromUtf8(gPrefs.billingCode);
}

// Name and ID fall back separately, so a patient with only a name still gets a blank to write the
// ID in.
QString PatientLineText() {
    QString line = gPatient.name.empty()
                       ? QStringLiteral("Patient name: _______________________")
                       : QStringLiteral("Patient name: ") + FromUtf8(gPatient.name);
    line += gPatient.ID.empty() ? QStringLiteral(", ID: _______________")
                                : QStringLiteral(", ID: ") + FromUtf8(gPatient.ID);
    return line;
}

QString StaffLineText() {
    QString line = gDoctorName.empty() ? QStringLiteral("Doctor: _______________")
                                       : QStringLiteral("Doctor: ") + FromUtf8(gDoctorName);
    // Unlike the doctor, a missing resident leaves no blank on the line.
    if (!gResidentName.empty()) {
        line += QStringLiteral(", Resident: ") + FromUtf8(gResidentName);
    }
    return line;
}

// Stacks the footer from the bottom up, because either text may wrap. With a box bottom of 780,
// one-line texts 12 high and an ascent of 9, the program line's baseline is 778 - 12 + 9 = 775,
// the calculation line's is 763, and the content limit is 763 - 24 = 739.
int64_t DrawPageHeaderFooter(QPainter& g, int32_t page, int32_t pages) {
    const QDateTime now = QDateTime::currentDateTime();
    if (const QPixmap* logo = Pictures::VelquinLogo32x32()) {
        g.drawPixmap(QRect(gPageBox.left, static_cast<int>(gPageBox.bottom - kLogoSize), kLogoSize,
                           kLogoSize),
                     *logo);
    }
    g.setPen(Black());
    g.setFont(PageFont(10));
    const QFontMetricsF metrics(g.font(), g.device());
    const auto lineHeight = static_cast<int64_t>(std::trunc(metrics.lineSpacing()));
    const auto ascent = static_cast<int64_t>(std::trunc(metrics.ascent()));
    // The text keeps this indent even when there is no logo to draw.
    const int64_t textLeft = static_cast<int64_t>(gPageBox.left) + kLogoSize + kInset;
    const int64_t wrapWidth = std::max<int64_t>(1, gPageBox.right - textLeft);

    const QString programLine = ProgramLineText(page, pages, now);
    const int64_t h1 = WrappedTextHeight(g, programLine, wrapWidth);
    const int64_t y1 = (gPageBox.bottom - 2) - h1 + ascent;
    DrawWrappedText(g, programLine, textLeft, y1, wrapWidth);

    const QString calculationBy = CalculationByText();
    const int64_t h2 = WrappedTextHeight(g, calculationBy, wrapWidth);
    // Going up by this text's full height leaves room for all its wrapped lines above the program
    // line.
    const int64_t y2 = y1 - h2;
    DrawWrappedText(g, calculationBy, textLeft, y2, wrapWidth);
    return y2 - 2 * lineHeight;
}

int32_t DrawPatientHeader(QPainter& g, int32_t x, int32_t y, int32_t width) {
    g.setPen(Black());
    g.setFont(PageFont(12, true));
    int64_t baseline =
        static_cast<int64_t>(std::trunc(y + QFontMetricsF(g.font(), g.device()).ascent()));

    g.setFont(PageFont(12, false));
    const QString billing = BillingLineText();
    // Measured in the regular font it is drawn in, so that the line ends 2 dots short of the right
    // edge.
    const auto tw = static_cast<int64_t>(
        std::trunc(QFontMetricsF(g.font(), g.device()).horizontalAdvance(billing)));
    DrawWrappedText(g, billing, static_cast<int64_t>(x) + width - tw - 2, baseline, 0);

    g.setFont(PageFont(12, true));
    const int64_t wrap = std::max(1, width);
    // The patient line shares its first baseline with the billing line; it wraps before the
    // billing text so that a long name never runs into it.
    const int64_t patientWrap = std::max<int64_t>(wrap / 2, wrap - tw - 12);
    const QString patient = PatientLineText();
    DrawWrappedText(g, patient, x, baseline, patientWrap);
    // Adding a block's height to its first baseline gives the first baseline of the next block, as
    // both use the same bold font.
    baseline += WrappedTextHeight(g, patient, patientWrap);

    const QString staff = StaffLineText();
    DrawWrappedText(g, staff, x, baseline, wrap);
    baseline += WrappedTextHeight(g, staff, wrap);
    return static_cast<int32_t>(std::clamp<int64_t>(baseline, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

CountingPage PageForCounting() {
    CountingPage page{612, 792, PrinterSetup::kDotsPerInch};
    if (gPrinterSetup) {
        page.width = gPrinterSetup->PrintableWidth();
        page.height = gPrinterSetup->PrintableHeight();
        page.dotsPerInch = gPrinterSetup->VerticalResolution();
    }
    return page;
}

QImage MeasuringImage(int dotsPerInch) {
    QImage scratch(1, 1, QImage::Format_RGB32);
    // Images hold their resolution in dots per metre: 72 dots per inch become 72 / 0.0254, rounded
    // to 2835. A value below 1 is treated as 1.
    const int dotsPerMeter = static_cast<int>(std::lround(std::max(1, dotsPerInch) / 0.0254));
    scratch.setDotsPerMeterX(dotsPerMeter);
    scratch.setDotsPerMeterY(dotsPerMeter);
    return scratch;
}
