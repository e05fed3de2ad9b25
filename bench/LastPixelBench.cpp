// The time a user waits for a keystroke's answer: a digit typed into course 1's "# Fractions",
// over its last digit (25, 26 ...) or over the whole count as a user retypes it (3, 5 ...),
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
// Reported: the time (manual, per keystroke), "first pixel ms", the median times from the press
// to the key event reaching the field ("key event median ms") and to the first paint beginning
// ("first paint median ms"), and for each window "<Window>
// last pixel ms" (its last damage after the press, over the keystrokes that changed it) and
// "<Window> last" (the share of keystrokes it finished last); per keystroke, each window's
// damage "<Window> rectangles" and "<Window> kpixels" (thousands of pixels changed, overlaps
// counted again) and its "<Window> paints" (widgets' paint events) and "<Window> paint ms". On the
// offscreen platform there is no server: the case falls back to the key sent as an event and the
// time until the last paint is done, and says so in its label.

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

// What the keystroke edits in course 1's "# Fractions". Each keystroke changes the count.
enum class Edit {
    // The last digit selected and typed over: 25, 26, 25 ...
    LastDigit,
    // The count retyped as a user does: the whole text selected, then one digit: 3, 5, 3 ...
    Retype,
};

// The count the field holds before the first keystroke.
int FirstCount(Edit edit) {
    return edit == Edit::Retype ? 3 : 25;
}

// Selects what the next keystroke replaces.
void SelectForEdit(Edit edit, QLineEdit* field) {
    if (edit == Edit::Retype) {
        field->selectAll();
    } else {
        field->setSelection(static_cast<int>(field->text().size()) - 1, 1);
    }
}

// The digit typed next, over the selection.
char NextDigit(Edit edit, const QString& text) {
    if (edit == Edit::Retype) {
        return text == QLatin1String("5") ? '3' : '5';
    }
    return text.endsWith(QLatin1Char('6')) ? '5' : '6';
}

// The field's text once the digit replaced the selection.
QString EditedText(Edit edit, const QString& before, char digit) {
    const QString typed = QString(QLatin1Char(digit));
    return edit == Edit::Retype ? typed : before.left(before.size() - 1) + typed;
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const std::size_t middle = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(middle),
                     values.end());
    const double upper = values[middle];
    if (values.size() % 2 == 1) {
        return upper;
    }
    return (upper + *std::max_element(values.begin(),
                                      values.begin() + static_cast<std::ptrdiff_t>(middle))) /
           2;
}

// The offscreen platform has no server to see pixels on: the key is sent to the field as an
// event and the keystroke ends when everything it marked is painted.
void TimeOffscreen(benchmark::State& state, Edit edit, QLineEdit* field) {
    std::vector<double> times;
    for (auto _ : state) {
        SelectForEdit(edit, field);
        bench::PaintPending();
        const char digit = NextDigit(edit, field->text());
        const Clock::time_point start = Clock::now();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (digit - '0'), Qt::NoModifier,
                        QString(QLatin1Char(digit)));
        QApplication::sendEvent(field, &press);
        bench::PaintPending();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        times.push_back(seconds * 1e3);
        bench::Keep(gPlan.totalAcuteBED);
    }
    state.counters["median ms"] = Median(times);
    state.SetLabel("offscreen: no X server, timed to the last paint");
}

// Notes when the field's key press reaches it.
class KeySpy : public QObject {
public:
    explicit KeySpy(QObject* field) : field_(field) { field_->installEventFilter(this); }
    ~KeySpy() override { field_->removeEventFilter(this); }
    Clock::time_point KeyAt() const { return keyAt_; }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && keyAt_ == Clock::time_point()) {
            keyAt_ = Clock::now();
        }
        return false;
    }

private:
    QObject* field_;
    Clock::time_point keyAt_;
};

// One keystroke: the press, and the damage read from it until the windows went quiet.
struct Keystroke {
    Clock::time_point pressed;
    std::vector<bench::DamageWatch::Damage> damages;
    // The paint events of each window (by class) until the windows went quiet.
    std::map<QString, bench::PaintTally> paints;
    // When the key reached the field, and when the first paint after it began.
    Clock::time_point keyAt;
    Clock::time_point paintAt;
};

// Types the edit's next digit over its selection and waits until the windows are quiet; the
// release comes after, untimed. False, the benchmark failed, when a wait ran out or the key did
// not reach the field.
bool Type(benchmark::State& state, bench::DamageWatch& watch, Edit edit, QLineEdit* field,
          Keystroke& keystroke) {
    // What the digit replaces is selected, and what that repaints is out, before the press.
    SelectForEdit(edit, field);
    if (!WaitQuiet(watch)) {
        state.SkipWithError("the windows did not go quiet before a keystroke");
        return false;
    }
    const QString before = field->text();
    const char digit = NextDigit(edit, before);
    watch.Clear();
    bench::ResetPaints();
    KeySpy spy(field);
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
    keystroke.paints = bench::Paints();
    keystroke.keyAt = spy.KeyAt();
    keystroke.paintAt = bench::FirstPaintBegan();
    watch.Release(digit);
    if (!WaitQuiet(watch)) {
        state.SkipWithError("the windows did not go quiet after a key's release");
        return false;
    }
    if (field->text() != EditedText(edit, before, digit)) {
        state.SkipWithError("the key did not reach course 1's fraction field");
        return false;
    }
    return true;
}

void TimeToLastPixel(benchmark::State& state, Edit edit, QWidget* plan, QLineEdit* field) {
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
        if (!watch.Watch(static_cast<uint32_t>(w->winId()), w->metaObject()->className())) {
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
    if (!Type(state, watch, edit, field, warmUp)) {
        return;
    }

    const std::size_t count = watch.Names().size();
    std::vector<double> lastSum(count, 0);
    std::vector<std::vector<double>> lastTimes(count);
    std::vector<double> times;
    // Per window, summed over the keystrokes: damage rectangles and their pixels, paint events
    // and the milliseconds spent in them.
    std::vector<double> rectangles(count, 0), pixels(count, 0), paints(count, 0), paintMs(count, 0);
    std::vector<int64_t> changedIn(count, 0), lastIn(count, 0);
    double firstSum = 0;
    std::vector<double> keyTimes, paintTimes;
    int64_t keystrokes = 0;
    for (auto _ : state) {
        Keystroke keystroke;
        if (!Type(state, watch, edit, field, keystroke)) {
            break;
        }
        const Clock::time_point pressed = keystroke.pressed;
        std::vector<Clock::time_point> last(count, pressed);
        Clock::time_point first = Clock::time_point::max();
        for (const bench::DamageWatch::Damage& d : keystroke.damages) {
            if (d.at >= pressed) {
                last[d.window] = std::max(last[d.window], d.at);
                first = std::min(first, d.at);
                rectangles[d.window] += 1;
                pixels[d.window] += static_cast<double>(d.pixels);
            }
        }
        for (std::size_t i = 0; i < count; ++i) {
            const auto tally = keystroke.paints.find(QString::fromStdString(watch.Names()[i]));
            if (tally != keystroke.paints.end()) {
                paints[i] += static_cast<double>(tally->second.events);
                paintMs[i] += tally->second.seconds * 1e3;
            }
        }
        std::size_t finishing = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (last[i] > pressed) {
                ++changedIn[i];
                lastSum[i] += Milliseconds(last[i] - pressed);
                lastTimes[i].push_back(Milliseconds(last[i] - pressed));
            }
            if (last[i] > last[finishing]) {
                finishing = i;
            }
        }
        ++lastIn[finishing];
        firstSum += Milliseconds(first - pressed);
        keyTimes.push_back(Milliseconds(keystroke.keyAt - pressed));
        paintTimes.push_back(Milliseconds(keystroke.paintAt - pressed));
        ++keystrokes;
        state.SetIterationTime(std::chrono::duration<double>(last[finishing] - pressed).count());
        times.push_back(Milliseconds(last[finishing] - pressed));
        bench::Keep(gPlan.totalAcuteBED);
    }
    if (keystrokes == 0) {
        return;
    }
    state.counters["first pixel ms"] = firstSum / static_cast<double>(keystrokes);
    state.counters["median ms"] = Median(times);
    state.counters["key event median ms"] = Median(keyTimes);
    state.counters["first paint median ms"] = Median(paintTimes);
    std::size_t mostOften = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& name = watch.Names()[i];
        if (changedIn[i] > 0) {
            state.counters[name + " last pixel ms"] =
                lastSum[i] / static_cast<double>(changedIn[i]);
            state.counters[name + " median ms"] = Median(lastTimes[i]);
        }
        state.counters[name + " last"] =
            static_cast<double>(lastIn[i]) / static_cast<double>(keystrokes);
        const auto perKeystroke = [keystrokes](double sum) {
            return sum / static_cast<double>(keystrokes);
        };
        state.counters[name + " rectangles"] = perKeystroke(rectangles[i]);
        state.counters[name + " kpixels"] = perKeystroke(pixels[i]) / 1e3;
        state.counters[name + " paints"] = perKeystroke(paints[i]);
        state.counters[name + " paint ms"] = perKeystroke(paintMs[i]);
        if (lastIn[i] > lastIn[mostOften]) {
            mostOften = i;
        }
    }
    state.SetLabel("last: " + watch.Names()[mostOften]);
}

// state.range(0): 0 the plan window alone, 1 with every window that the hub refreshes beside
// it (graph, equivalent single course, calendar and patient database windows). Eight included
// courses either way. state.range(1): the edit, 0 the last digit typed over (25, 26 ...), 1 the
// count retyped, all of it selected and one digit typed (3, 5 ...). "median ms" is the median
// keystroke of a run, "<Window> median ms" that of its window's last pixel.
void BM_KeystrokeToLastPixel(benchmark::State& state) {
    const bool everyWindow = state.range(0) == 1;
    const Edit edit = state.range(1) == 1 ? Edit::Retype : Edit::LastDigit;
    VelquinWndw* plan = bench::FreshPlanWindow(8, everyWindow, FirstCount(edit));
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
        TimeToLastPixel(state, edit, plan, field);
    } else {
        plan->activateWindow();
        field->setFocus();
        TimeOffscreen(state, edit, field);
    }
    QApplication::setCursorFlashTime(flash);
    WindowRegistry::Reset();
}

} // namespace

BENCHMARK(BM_KeystrokeToLastPixel)
    ->ArgNames({"every window", "retype"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(bench::RunOnce() ? 2 : 30)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(bench::Repeats(5))
    ->ReportAggregatesOnly(true);
