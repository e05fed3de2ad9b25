// Keeps the compiler from dropping a computation whose result a benchmark does not use,
// without writing to the result. The library's DoNotOptimize on a non-const lvalue lets g++
// write a register's bits back into the variable (a plan total read 4.7e-310 afterwards), so
// both the figure a benchmark reports and the state its next iteration starts from would be
// garbage; the const overload only reads.

#pragma once

#include <benchmark/benchmark.h>

namespace bench {

template <class T> inline void Keep(const T& value) {
    benchmark::DoNotOptimize(value);
}

} // namespace bench
