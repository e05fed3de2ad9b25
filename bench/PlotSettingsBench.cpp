// The "Plot Settings" dialog's answers to the user: its opening (161 controls made and filled
// from the settings), one keystroke in a graph field until the graph window has repainted, and
// one keystroke in a tissue field, which recomputes an eight-course plan as well.

#include "BenchApp.h"

#include "graphs/PlotSettingsWndw.h"
#include "graphs/PlotWndw.h"
#include "hub/WindowRegistry.h"
#include "plan/VelquinWndw.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>

#include "Keep.h"
#include <benchmark/benchmark.h>

#include <memory>

namespace {

QApplication& SettingsApp() {
    return bench::App();
}

// The plan window over eight included courses and the graph window showing the dose-response
// graph, which draws the stored curves and reads most of the dialog's settings.
PlotWndw* Session() {
    SettingsApp();
    InitGlobals();
    WindowRegistry::Reset();
    VelquinWndw::InstallFactory();
    VelquinWndw* plan = VelquinWndw::Instance();
    for (std::size_t slot = 0; slot < 8; ++slot) {
        gPlan.courses[slot].include = true;
    }
    plan->InitCourseList();
    plan->UpdateAllTreatment();
    plan->HandleTRChanged();
    plan->show();
    PlotWndw::InstallFactory();
    gGraph.plotType = 5;
    PlotWndw* graphs = PlotWndw::Instance();
    graphs->show();
    QApplication::processEvents();
    return graphs;
}

void Key(QLineEdit* field, int key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(field, &release);
}

void BM_PlotSettingsOpen(benchmark::State& state) {
    PlotWndw* graphs = Session();
    for (auto _ : state) {
        auto dialog = std::make_unique<PlotSettingsWndw>(graphs);
        dialog->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.get());
    }
    WindowRegistry::Reset();
}

// One key typed into field (alternately a digit appended and erased), then the event loop runs
// until the graph has repainted.
void Keystrokes(benchmark::State& state, const char* fieldName) {
    PlotWndw* graphs = Session();
    auto dialog = std::make_unique<PlotSettingsWndw>(graphs);
    dialog->show();
    QApplication::processEvents();
    auto* field = dialog->Control<QLineEdit>(fieldName);
    field->setFocus();
    field->end(false);
    bool append = true;
    for (auto _ : state) {
        if (append) {
            Key(field, Qt::Key_5, QStringLiteral("5"));
        } else {
            Key(field, Qt::Key_Backspace, QStringLiteral("\b"));
        }
        append = !append;
        QApplication::processEvents();
        bench::Keep(gGraph.plotWidth);
    }
    dialog.reset();
    WindowRegistry::Reset();
}

void BM_PlotSettingsGraphKeystroke(benchmark::State& state) {
    Keystrokes(state, "HiBED");
}

void BM_PlotSettingsTissueKeystroke(benchmark::State& state) {
    Keystrokes(state, "AlphaBetaField");
}

} // namespace

BENCHMARK(BM_PlotSettingsOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotSettingsGraphKeystroke)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotSettingsTissueKeystroke)->Unit(benchmark::kMillisecond);
