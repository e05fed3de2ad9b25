/*
 * Computes a 50 by 50 table of BED values as tab-delimited text and writes it to a file the user
 * picks. BEDTableText copies the course into a scratch record, then for each cell sets the
 * fraction count, dose per fraction and total dose there before calling the formula of the
 * course's modality. DoExportBEDTable builds the whole text before it asks for a file, so a course
 * without a formula stops the export before any dialog for the path.
 */
#include "plan/BEDTableExport.h"

#include "base/UserAlerts.h"
#include "engine/CourseRules.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "engine/TissuePairs.h"
#include "settings/PrefsClass.h"
#include "settings/SettingsFiles.h"
#include "state/Globals.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QStandardPaths>

#include <cstddef>
#include <string_view>
#include <utility>

namespace {

constexpr int kRows = 50;
constexpr int kColumns = 50;
constexpr double kDosePerFractionStep = 20; // cGy: columns 20, 40, ... 1000

BEDExportFileChooser& Chooser() {
    static BEDExportFileChooser chooser;
    return chooser;
}

std::optional<QString> PlatformSaveDialog(const QString& suggestedPath) {
    const QString chosen = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), QStringLiteral("Export BED table"), suggestedPath);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

QString Cell(double value) {
    return QString::fromStdString(FormatNumber(value, "####.00"));
}

} // namespace

void SetBEDExportFileChooser(BEDExportFileChooser chooser) {
    Chooser() = std::move(chooser);
}

std::optional<QString> BEDTableText(const RegimenClass& course, bool acute) {
    // Checked up front because the switch below has no default: an unknown type would fill the
    // table with zeros.
    if (!IsKnownCourseType(course.type)) {
        return std::nullopt;
    }
    RegimenClass scratch;
    scratch.Init(0, CourseStart::OfProgram(0, gPrefs));
    // Copies from course into scratch; course itself is const and stays as it is.
    course.Copy(scratch, true);
    const TissueSide& side = gTissue.Side(acute);
    const double alphaBeta = side.abRatio;
    const int32_t model = side.bedModel;
    const double DT = side.DTInEffect();
    const double DTk = side.DTk;
    const UserRadionuclide own = UserRadionuclideOf(gPrefs);

    QString text = QStringLiteral("NumF|DpF");
    for (int column = 1; column <= kColumns; ++column) {
        text += QLatin1Char('\t') + Cell(column * kDosePerFractionStep);
    }
    text += QLatin1Char('\n');

    // The course's own percentages are replaced by 100, so they do not scale the doses named in
    // the column headings.
    scratch.doseRxPct = 100;
    scratch.doseTxPct = 100;
    for (int n = 1; n <= kRows; ++n) {
        text += QString::number(n);
        scratch.numFractions = n;
        for (int column = 1; column <= kColumns; ++column) {
            scratch.RxFrac = column * kDosePerFractionStep;
            double value = 0;
            switch (scratch.type) {
            case CourseType::EBRT:
                // Set anew for each cell before the formula runs. In row 3 under 200 cGy, a
                // treated dose per fraction of 200 gives a total of 600.
                scratch.totalDose = n * GetTxDpF(scratch);
                value = CalcFractionatedBED(scratch, alphaBeta, gTissue, gPlan);
                break;
            case CourseType::SRS:
            case CourseType::HDR:
            case CourseType::SBRT:
                scratch.totalDose = n * GetTxDpF(scratch);
                value = CalcBEDByModel(scratch, 0, alphaBeta, model, DT, DTk, side, gTissue, gPlan);
                break;
            case CourseType::LDR:
                scratch.totalDose = n * GetTxDpF(scratch);
                // The formula's result is multiplied by the row's number of fractions here, unlike
                // in the other cases.
                value = n * CalcLDRBED(scratch, alphaBeta, gTissue, own);
                break;
            case CourseType::Perm: // the whole dose of the decaying source
                // Neither the row nor the column enters this dose. 1.44 is about 1/ln 2, which
                // turns a half-life into a mean life: 10 cGy/hr with a half-life of 100 hours
                // gives 1440 cGy.
                scratch.totalDose =
                    1.44 * scratch.doseRate * GetIsotopeHalfLife(IsotopeCodeOf(scratch), own);
                value = CalcPermBED(scratch, alphaBeta, gTissue, own);
                break;
            }
            text += QLatin1Char('\t') + Cell(value);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

bool DoExportBEDTable() {
    const std::optional<QString> table = BEDTableText(gPlan.ActiveCourse(), gAcute);
    if (!table) {
        ShowMessage("The BED table cannot be computed: the active course has no known modality. "
                    "Nothing was exported.");
        return false;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested = QDir(folder).filePath(QStringLiteral("VelquinBED.txt"));
    const BEDExportFileChooser& chooser = Chooser();
    const std::optional<QString> chosen =
        chooser ? chooser(suggested) : PlatformSaveDialog(suggested);
    // A cancelled dialog and an empty path both end quietly, since neither is an error to report.
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    // Kept in a variable because the string_view below only points into these bytes.
    const QByteArray bytes = table->toUtf8();
    if (!WriteFileAtomically(
            QFile::encodeName(*chosen).toStdString(),
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        ShowMessage(chosen->toStdString() + " an IO exception occurred in DoExport");
        return false;
    }
    return true;
}
