// Opening a plan document in the plan window: the file read, the plan taken over, recomputed and
// the window refreshed. The hostile document is the largest the reader accepts: eight courses
// at the fraction bound, twice daily, and ten thousand closed dates.

#include "BenchApp.h"

#include "base/BinaryStream.h"
#include "base/DateTime.h"
#include "hub/WindowRegistry.h"
#include "plan/VelquinWndw.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/PlanDocument.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Keep.h"
#include <benchmark/benchmark.h>

namespace {

QApplication& BenchApplication() {
    return bench::App();
}

std::string DocumentBytes(bool hostile) {
    InitGlobals();
    for (int slot = 0; slot < 8; ++slot) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        course.include = true;
        if (hostile) {
            course.numFractions = 2'000'000'000;
            course.BID = true;
            course.startDate = DateTime(1.0e300);
        }
    }
    if (hostile) {
        gPlanHolidays.dateList.clear();
        for (int i = 0; i < 10000; ++i) {
            MyDateClass closed;
            closed.schedule = MyDateClass::kSpecificDate;
            closed.enabled = MyDateClass::kClosed;
            closed.year = 2025 + i / 336;
            closed.month = 1 + (i / 28) % 12;
            closed.day = 1 + i % 28;
            gPlanHolidays.dateList.push_back(closed);
        }
    }
    BinaryStream stream;
    WriteDocument(stream);
    return stream.BytesAsString();
}

void BM_OpenDocument(benchmark::State& state) {
    BenchApplication();
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Plan.vqn"));
    {
        const std::string bytes = DocumentBytes(state.range(0) != 0);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the document");
            return;
        }
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    InitGlobals();
    WindowRegistry::Reset();
    VelquinWndw::InstallFactory();
    VelquinWndw* window = VelquinWndw::Instance();
    window->show();
    for (auto _ : state) {
        if (!window->OpenFile(path)) {
            state.SkipWithError("the document was not opened");
            break;
        }
        window->repaint();
        bench::Keep(gPlan.totalAcuteBED);
    }
    WindowRegistry::Reset();
}

} // namespace

// 0: eight ordinary courses; 1: the hostile document.
BENCHMARK(BM_OpenDocument)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
