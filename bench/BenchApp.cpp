#include "BenchApp.h"

#include "kit/InstalledFonts.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace bench {

namespace {

std::map<QString, PaintTally>& Tallies() {
    static std::map<QString, PaintTally> tallies;
    return tallies;
}

std::chrono::steady_clock::time_point& FirstPaint() {
    static std::chrono::steady_clock::time_point first;
    return first;
}

// Times every paint event a widget receives and books it to its window. Paint events do not
// nest, except where a paint draws another widget; only the outermost is timed.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::Paint || depth_ > 0 || !receiver->isWidgetType()) {
            return QApplication::notify(receiver, event);
        }
        const QWidget* window = static_cast<QWidget*>(receiver)->window();
        const QString name = QString::fromLatin1(window->metaObject()->className());
        ++depth_;
        const auto start = std::chrono::steady_clock::now();
        if (FirstPaint() == std::chrono::steady_clock::time_point()) {
            FirstPaint() = start;
        }
        const bool handled = QApplication::notify(receiver, event);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        --depth_;
        PaintTally& tally = Tallies()[name];
        ++tally.events;
        tally.seconds += spent.count();
        return handled;
    }

private:
    int depth_ = 0;
};

} // namespace

QApplication& App() {
    static QTemporaryDir home;
    static int argc = 1;
    static char name[] = "velquin_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (home.path() + "/data").toUtf8());
        auto* made = new BenchApplication(argc, argv);
        QApplication::setStyle(QStringLiteral("Fusion"));
        // As at the program's start-up: the windows ask for their fonts by name.
        InstallFontsProvider();
        return made;
    }();
    return *app;
}

bool RunOnce() {
    static const bool once = std::getenv("VELQUIN_BENCH_ONCE") != nullptr;
    return once;
}

int Repeats(int n) {
    return RunOnce() ? 1 : n;
}

void TableSizes(benchmark::internal::Benchmark* b, std::initializer_list<int64_t> sizes) {
    if (!RunOnce()) {
        for (const int64_t size : sizes) {
            b->Arg(size);
        }
        return;
    }
    if (sizes.size() != 0) {
        b->Arg(std::min(std::min(sizes), kRowsRunOnce));
    }
}

bool OnWindowSystem() {
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

namespace {

// How long a step waits for the display to expose the windows it showed: far longer than a
// display takes on a machine busy with builds, so that only a window never exposed runs out.
constexpr int kExposeWaitMs = 15000;

// A window shown and not yet exposed: its first paint comes with the display's expose event.
bool AnyShownUnexposed() {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(),
                       [](const QWindow* w) { return w->isVisible() && !w->isExposed(); });
}

} // namespace

void PaintPending() {
    // Processes the events, has the platform answer a round trip, processes again.
    QGuiApplication::sync();
    // On a busy machine the display's expose of a window just shown can come after the round
    // trip (its events are read on a thread of their own, which may not have run yet): the step
    // is not done before the window painted, so wait for it, bounded. A window exposed that
    // paints nothing still paints nothing, and ReportPaints fails its benchmark.
    if (!AnyShownUnexposed()) {
        return;
    }
    const QDeadlineTimer deadline(kExposeWaitMs);
    QTimer wake; // ends each wait below within 10 ms, so that the deadline is looked at
    wake.start(10);
    while (AnyShownUnexposed() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    QGuiApplication::sync();
}

void ResetPaints() {
    Tallies().clear();
    FirstPaint() = std::chrono::steady_clock::time_point();
}

std::chrono::steady_clock::time_point FirstPaintBegan() {
    return FirstPaint();
}

std::map<QString, PaintTally> Paints() {
    return Tallies();
}

int64_t PaintEvents() {
    int64_t events = 0;
    for (const auto& [name, tally] : Tallies()) {
        events += tally.events;
    }
    return events;
}

void ReportPaints(benchmark::State& state) {
    if (PaintEvents() == 0) {
        state.SkipWithError("no window painted: the step was not timed with its paint");
        return;
    }
    for (const auto& [name, tally] : Tallies()) {
        const std::string window = name.toStdString();
        state.counters[window + " paints"] = benchmark::Counter(static_cast<double>(tally.events),
                                                                benchmark::Counter::kAvgIterations);
        state.counters[window + " ms"] =
            benchmark::Counter(tally.seconds * 1e3, benchmark::Counter::kAvgIterations);
    }
}

std::map<QString, QString> ReadEnv(const QString& path) {
    std::map<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return values;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const qsizetype eq = line.indexOf('=');
        if (eq > 0) {
            values[line.left(eq)] = line.mid(eq + 1);
        }
    }
    return values;
}

} // namespace bench
