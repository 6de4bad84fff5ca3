// What a fuzz target asserts beyond "it does not crash": a property that must
// hold for every input. A property that fails is a finding.
#pragma once

#include <string>

namespace OrvaFuzz {

// Told of every failed property. The fuzzer programs' handler prints the
// property and aborts, which libFuzzer reports as a crash and keeps the
// input; the regression test records a test failure and goes on.
using FailureHandler = void (*)(const char* file, int line, const std::string& what);
void SetFailureHandler(FailureHandler handler);
void Fail(const char* file, int line, const std::string& what);

} // namespace OrvaFuzz

#define ORVA_FUZZ_CHECK(condition)                                                                           \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::OrvaFuzz::Fail(__FILE__, __LINE__, #condition);                                                \
    } while (0)

// The same with words that say what was seen.
#define ORVA_FUZZ_CHECK_SAYS(condition, seen)                                                                \
    do {                                                                                                     \
        if (!(condition))                                                                                    \
            ::OrvaFuzz::Fail(__FILE__, __LINE__, std::string(#condition) + ": " + (seen));                   \
    } while (0)
