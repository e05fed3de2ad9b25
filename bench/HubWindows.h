#pragma once

// The windows of a working session as the keystroke benchmarks set them up: the plan window
// with its courses, and beside it every window that the change hub refreshes, side by side as on
// a wide screen.

#include <benchmark/benchmark.h>

class QWidget;
class VelquinWndw;

namespace bench {

// Moves the window to (left, top) and shows it.
void Place(QWidget* window, int left, int top);

// The plan window shown with `includedCourses` included courses of every modality, two weeks
// apart, course 1 of `firstCourseFractions` fractions; with the patient database window below it
// when `withDatabase`. Starts from a fresh program state and no other window.
VelquinWndw* FreshPlanWindow(int includedCourses, bool withDatabase = true,
                             int firstCourseFractions = 25);

// Shows, beside the plan window, every window that the hub refreshes: the graph window (the
// fractionation graph), the equivalent single course window and the course calendar, each to
// the right of or below the ones before it, so that none covers another and every window's
// paint reaches the screen. Fails the benchmark when two windows overlap.
bool ShowEveryWindowBeside(benchmark::State& state);

} // namespace bench
