#pragma once
// What every fuzz target uses to say that an input broke a promise: the broken promise is
// printed and the process aborts, so libFuzzer keeps the input as a crash reproducer.
#include <cstdio>
#include <cstdlib>

#define FUZZ_REQUIRE(condition)                                                                  \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: broken promise: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)

// Whether a target prints each step (FUZZ_TRACE set), to follow a failing input.
inline bool fuzzTracing() { return std::getenv("FUZZ_TRACE") != nullptr; }
