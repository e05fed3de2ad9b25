#pragma once

// Default sanitizer options of a test program. Qt's platform plugins keep allocations alive
// until process exit, so the Qt test programs turn leak detection off; the pure model tests keep it.
#define VELQUIN_SANITIZER_DEFAULTS(leaks)                                                          \
    extern "C" const char* __asan_default_options() {                                              \
        return leaks ? "detect_leaks=1:abort_on_error=0" : "detect_leaks=0:abort_on_error=0";      \
    }                                                                                              \
    extern "C" const char* __ubsan_default_options() {                                             \
        return "print_stacktrace=1:halt_on_error=1";                                               \
    }
