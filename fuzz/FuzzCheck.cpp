/*
 * Routes each failed property to one replaceable handler; until one is set, or after null is set,
 * a failure prints to stderr and aborts the process.
 */
#include "FuzzCheck.hpp"

#include <cstdio>
#include <cstdlib>

namespace OrvaFuzz {

namespace {

void AbortOnFailure(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n", file, line, what.c_str());
    std::abort();
}

FailureHandler sHandler = AbortOnFailure;

} // namespace

void SetFailureHandler(FailureHandler handler) {
    sHandler = handler != nullptr ? handler : AbortOnFailure;
}

void Fail(const char* file, int line, const std::string& what) {
    sHandler(file, line, what);
}

} // namespace OrvaFuzz
