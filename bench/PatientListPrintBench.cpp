// The printed patient list of 10,000 and 100,000 stored plans, as Print in the patient database
// window makes it: the page count, the layout of every row and every page written into a PDF
// file on US Letter. The list is read from the local SQLite file before each timed print.
// VELQUIN_BENCH_KEEP_PDF names a folder that keeps the last PDF of each list length.

#include "BenchApp.h"
#include "PatientTableBench.h"

#include "database/PatientDatabaseWndw.h"
#include "database/PatientListModel.h"
#include "hub/WindowRegistry.h"
#include "preview/PageFrame.h"
#include "preview/PrintDialogs.h"
#include "preview/PrintDriver.h"
#include "preview/PrinterSetup.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "storage/AppDatabase.h"

#include <QFile>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

QString DataFolder(int count) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> folders;
    std::unique_ptr<QTemporaryDir>& folder = folders[count];
    if (!folder) {
        folder = std::make_unique<QTemporaryDir>();
    }
    return folder->path();
}

std::shared_ptr<PrinterSetup> LetterPdf() {
    auto setup = std::make_shared<PrinterSetup>();
    QPrinter& printer = setup->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                      QMarginsF(18, 18, 18, 18), QPageLayout::Point));
    return setup;
}

// The print dialog, answered at once: every page into one PDF file.
class PrintToFile : public PrintDialogs {
public:
    explicit PrintToFile(QString file) : file_(std::move(file)) {}
    bool RunPageSetup(QPrinter&) override { return true; }
    bool RunPrint(QPrinter& printer, int, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file_);
        printer.setPrintRange(QPrinter::AllPages);
        printer.setCopyCount(1);
        return true;
    }

private:
    QString file_;
};

void BM_PatientListPrintPdf(benchmark::State& state) {
    bench::App();
    InitGlobals();
    WindowRegistry::Reset();
    const int count = static_cast<int>(state.range(0));
    gPrefs.dataFolder = DataFolder(count).toStdString();
    gPrefsFound = true;
    gVersionText = "Version 1.9.0";
    auto database = std::make_unique<AppDatabase>();
    if (!bench::ConnectPatientDatabase(*database, false, "60", state)) {
        return;
    }
    bench::StoredPlans plans;
    plans.shuffledNames = true;
    plans.doctors = 3;
    plans.firstStart = [](int i) { return i % 730 - 365; };
    plans.keepFilled = true;
    if (!bench::FillPatients(*database, count, plans)) {
        state.SkipWithError("cannot fill the Patients table");
        return;
    }
    const QString pdf = DataFolder(count) + QStringLiteral("/list.pdf");
    SetPrinterSetupFactory(&LetterPdf);
    gPrinterSetup = LetterPdf();
    PrintDialogs::SetForTests(std::make_unique<PrintToFile>(pdf));
    int pages = 0;
    bench::TimePatientDatabaseWindow(state, database, [&](PatientDatabaseWndw& window) {
        // A list read again is laid out again: each print measures its rows afresh.
        state.PauseTiming();
        window.BuildPatientDBList();
        window.ListModel().FetchAll();
        QFile::remove(pdf);
        state.ResumeTiming();
        PrintDocument(&window);
        state.PauseTiming();
        pages = window.CountPages();
        if (!QFile::exists(pdf)) {
            state.SkipWithError("no PDF was written");
        } else if (const QString keep = qEnvironmentVariable("VELQUIN_BENCH_KEEP_PDF");
                   !keep.isEmpty()) {
            // Kept for comparing the printout of one build with another's.
            const QString copy = QStringLiteral("%1/patient-list-%2.pdf").arg(keep).arg(count);
            QFile::remove(copy);
            QFile::copy(pdf, copy);
        }
        state.ResumeTiming();
    });
    state.counters["pages"] = pages;
    PrintDialogs::SetForTests(nullptr);
    gPrinterSetup.reset();
}

} // namespace

BENCHMARK(BM_PatientListPrintPdf)
    ->Apply([](benchmark::internal::Benchmark* b) { bench::TableSizes(b, {10000, 100000}); })
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(bench::Repeats(2))
    ->ReportAggregatesOnly(true);
