// The time a user waits for a keystroke's answer: a digit typed into course 1's "# Fractions",
// from the key press to the last pixel that changes on the X server, in whichever window it
// changes last. The key goes in through XTest, so that it travels the X server and Qt's xcb
// input as a keyboard's does, and is released once the keystroke's pixels are out, as a typist's
// finger leaves it; a connection of the benchmark's own holds a Damage object on each
// shown window and notes, on a thread of its own, when each changed rectangle reaches the
// server (DamageWatch). A keystroke ends when the program has gone quiet: nothing painted and
// no damage for a while, then a round trip of the program's connection and of the watch's, so
// that every pixel the program sent has been seen. That wait is not timed: the figure of a
// keystroke is its press to its last damage event.
//
// Reported: the time (manual, per keystroke), "first pixel ms", and for each window "<Window>
// last pixel ms" (its last damage after the press, over the keystrokes that changed it) and
// "<Window> last" (the share of keystrokes it finished last). On the offscreen platform there is
// no server: the case falls back to the key sent as an event and the time until the last paint
// is done, and says so in its label.

#include "BenchApp.h"
#include "DamageWatch.h"
#include "HubWindows.h"

#include "hub/WindowRegistry.h"
#include "plan/VelquinWndw.h"
#include "state/Globals.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "Keep.h"
#include <benchmark/benchmark.h>

namespace {

using Clock = bench::DamageWatch::Clock;

// Bounds of the waits: far longer than a loaded machine takes, so that only a step that never
// shows its pixels runs out of them.
constexpr int kFirstPixelWaitMs = 15000;
constexpr int kQuietWaitMs = 30000;
constexpr int kDrainWaitMs = 15000;
// Nothing painted and no damage read this long: the step has painted all it will. Far longer
// than the few milliseconds between one window's paint and the next.
constexpr auto kQuiet = std::chrono::milliseconds(80);

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the event loop until the program is quiet: no paint and no damage for kQuiet, then the
// server has every request of the program's connection (a round trip) and the watch has read
// every event the server queued for it; all that without a paint or damage since. False when
// the program did not go quiet within kQuietWaitMs.
bool WaitQuiet(bench::DamageWatch& watch) {
    const QDeadlineTimer deadline(kQuietWaitMs);
    QTimer wake; // ends each wait below within 5 ms, so that the clock is looked at
    wake.start(5);
    int64_t damages = watch.DamageCount();
    int64_t paints = bench::PaintEvents();
    Clock::time_point changed = Clock::now();
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (watch.DamageCount() != damages || bench::PaintEvents() != paints) {
            damages = watch.DamageCount();
            paints = bench::PaintEvents();
            changed = Clock::now();
            continue;
        }
        if (Clock::now() - changed < kQuiet) {
            continue;
        }
        QGuiApplication::sync();
        if (!watch.Drain(kDrainWaitMs)) {
            return false;
        }
        if (watch.DamageCount() == damages && bench::PaintEvents() == paints) {
            return true;
        }
    }
    return false;
}

// Runs the event loop until the watch has read a damage event, bounded.
bool WaitFirstDamage(bench::DamageWatch& watch, int64_t before) {
    const QDeadlineTimer deadline(kFirstPixelWaitMs);
    QTimer wake;
    wake.start(5);
    while (watch.DamageCount() == before && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return watch.DamageCount() != before;
}

// The visible top-level windows, left to right and top to bottom.
std::vector<QWidget*> ShownWindows() {
    std::vector<QWidget*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow()) {
            shown.push_back(w);
        }
    }
    std::sort(shown.begin(), shown.end(), [](const QWidget* a, const QWidget* b) {
        return std::make_pair(a->y(), a->x()) < std::make_pair(b->y(), b->x());
    });
    return shown;
}

// The digit that replaces the last one of the field's text: 5 and 6 in turn, so that every
// keystroke changes the count (25, 26, 25 ...).
char NextDigit(const QString& text) {
    return text.endsWith(QLatin1Char('6')) ? '5' : '6';
}

// The offscreen platform has no server to see pixels on: the key is sent to the field as an
// event and the keystroke ends when everything it marked is painted.
void TimeOffscreen(benchmark::State& state, QLineEdit* field) {
    for (auto _ : state) {
        field->setSelection(static_cast<int>(field->text().size()) - 1, 1);
        bench::PaintPending();
        const char digit = NextDigit(field->text());
        const Clock::time_point start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit - '0'), Qt::NoModifier,
                        QString(QLatin1Char(digit)));
        QApplication::sendEvent(field, &press);
        bench::PaintPending();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        bench::Keep(gPlan.totalAcuteBED);
    }
    state.SetLabel("offscreen: no X server, timed to the last paint");
}

// One keystroke: the press, and the damage read from it until the windows went quiet.
struct Keystroke {
    Clock::time_point pressed;
    std::vector<bench::DamageWatch::Damage> damages;
};

// Types the next digit over the field's last one and waits until the windows are quiet; the
// release comes after, untimed. False, the benchmark failed, when a wait ran out or the key did
// not reach the field.
bool Type(benchmark::State& state, bench::DamageWatch& watch, QLineEdit* field,
          Keystroke& keystroke) {
    // The digit to replace is selected, and what that repaints is out, before the press.
    field->setSelection(static_cast<int>(field->text().size()) - 1, 1);
    if (!WaitQuiet(watch)) {
        state.SkipWithError("the windows did not go quiet before a keystroke");
        return false;
    }
    const QString before = field->text();
    const char digit = NextDigit(before);
    watch.Clear();
    const int64_t damagesBefore = watch.DamageCount();
    if (!watch.Press(digit, keystroke.pressed)) {
        state.SkipWithError("the X server's keyboard has no key for a digit");
        return false;
    }
    if (!WaitFirstDamage(watch, damagesBefore)) {
        state.SkipWithError("no pixel of any window changed after the keystroke");
        return false;
    }
    if (!WaitQuiet(watch)) {
        state.SkipWithError("the windows did not go quiet after a keystroke");
        return false;
    }
    // What is seen is over: the damage read so far is the keystroke's. A typist's finger leaves
    // the key well after the answer is on the screen.
    keystroke.damages = watch.Damages();
    watch.Release(digit);
    if (!WaitQuiet(watch)) {
        state.SkipWithError("the windows did not go quiet after a key's release");
        return false;
    }
    if (field->text() != before.left(before.size() - 1) + QLatin1Char(digit)) {
        state.SkipWithError("the key did not reach course 1's fraction field");
        return false;
    }
    return true;
}

void TimeToLastPixel(benchmark::State& state, QWidget* plan, QLineEdit* field) {
    bench::DamageWatch watch;
    if (!watch.Error().empty()) {
        state.SkipWithError(watch.Error().c_str());
        return;
    }
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (QWidget* w : ShownWindows()) {
        if (!screen.contains(w->frameGeometry())) {
            state.SkipWithError("a window lies partly off the screen: not all its pixels are seen");
            return;
        }
        if (!watch.Watch(static_cast<uint32_t>(w->winId()),
                         w->metaObject()->className())) {
            state.SkipWithError("the X server refused a Damage object on a window");
            return;
        }
    }
    // The key goes where the server's input focus is: the plan window, as a click gives it.
    plan->activateWindow();
    watch.Focus(static_cast<uint32_t>(plan->winId()));
    {
        const QDeadlineTimer deadline(kFirstPixelWaitMs);
        while (QApplication::activeWindow() != plan && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    if (QApplication::activeWindow() != plan) {
        state.SkipWithError("the plan window did not get the keyboard focus");
        return;
    }
    field->setFocus();
    if (!WaitQuiet(watch)) {
        state.SkipWithError("the windows did not go quiet before the first keystroke");
        return;
    }

    // The first key event of the process loads the input context's compose tables, once: a
    // keystroke typed before the timed ones.
    Keystroke warmUp;
    if (!Type(state, watch, field, warmUp)) {
        return;
    }

    const std::size_t count = watch.Names().size();
    std::vector<double> lastSum(count, 0);
    std::vector<int64_t> changedIn(count, 0), lastIn(count, 0);
    double firstSum = 0;
    int64_t keystrokes = 0;
    for (auto _ : state) {
        Keystroke keystroke;
        if (!Type(state, watch, field, keystroke)) {
            break;
        }
        const Clock::time_point pressed = keystroke.pressed;
        std::vector<Clock::time_point> last(count, pressed);
        Clock::time_point first = Clock::time_point::max();
        for (const bench::DamageWatch::Damage& d : keystroke.damages) {
            if (d.at >= pressed) {
                last[d.window] = std::max(last[d.window], d.at);
                first = std::min(first, d.at);
            }
        }
        std::size_t finishing = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (last[i] > pressed) {
                ++changedIn[i];
                lastSum[i] += Milliseconds(last[i] - pressed);
            }
            if (last[i] > last[finishing]) {
                finishing = i;
            }
        }
        ++lastIn[finishing];
        firstSum += Milliseconds(first - pressed);
        ++keystrokes;
        state.SetIterationTime(std::chrono::duration<double>(last[finishing] - pressed).count());
        bench::Keep(gPlan.totalAcuteBED);
    }
    if (keystrokes == 0) {
        return;
    }
    state.counters["first pixel ms"] = firstSum / static_cast<double>(keystrokes);
    std::size_t mostOften = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = watch.Names()[i];
        if (changedIn[i] > 0) {
            state.counters[name + " last pixel ms"] =
                lastSum[i] / static_cast<double>(changedIn[i]);
        }
        state.counters[name + " last"] =
            static_cast<double>(lastIn[i]) / static_cast<double>(keystrokes);
        if (lastIn[i] > lastIn[mostOften]) {
            mostOften = i;
        }
    }
    state.SetLabel("last: " + watch.Names()[mostOften]);
}

// state.range(0): 0 the plan window alone, 1 with every window that the hub refreshes beside
// it (graph, equivalent single course, calendar and patient database windows). Eight included
// courses either way.
void BM_KeystrokeToLastPixel(benchmark::State& state) {
    const bool everyWindow = state.range(0) == 1;
    VelquinWndw* plan = bench::FreshPlanWindow(8, everyWindow);
    if (everyWindow && !bench::ShowEveryWindowBeside(state)) {
        WindowRegistry::Reset();
        return;
    }
    bench::PaintPending();
    // A blinking text cursor would change pixels of its own accord.
    const int flash = QApplication::cursorFlashTime();
    QApplication::setCursorFlashTime(0);
    auto* field = plan->Control<QLineEdit>("CourseNumF");
    if (bench::OnWindowSystem()) {
        TimeToLastPixel(state, plan, field);
    } else {
        plan->activateWindow();
        field->setFocus();
        TimeOffscreen(state, field);
    }
    QApplication::setCursorFlashTime(flash);
    WindowRegistry::Reset();
}

} // namespace

BENCHMARK(BM_KeystrokeToLastPixel)
    ->ArgName("every window")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(bench::RunOnce() ? 2 : 30)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
