#pragma once

#include <functional>

// The clock DateTime::Now() reads, in seconds since 1970. An empty clock restores the system
// clock; tests and benchmarks set a fixed or stepping one, so that "today" and the hour are
// theirs.
void SetClock(std::function<double()> clock);
