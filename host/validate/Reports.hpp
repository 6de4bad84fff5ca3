// The validator's reports: lines for a person as the tests end, JUnit XML
// as CI systems read it, and JSON with everything the run found.
#pragma once

#include "Results.hpp"

#include <ostream>
#include <string>

namespace orva::validate {

// "HelloAddon.bundle (/path), run 2 of 3, seed 8"; before its first test.
void PrintBundleHeader(std::ostream& out, const BundleRun& run, int repetitions);
// One line per test, the failures below it.
void PrintTestLine(std::ostream& out, const TestResult& test);
void PrintBundleSummary(std::ostream& out, const BundleRun& run);
void PrintTotal(std::ostream& out, const RunReport& report);

bool WriteJUnit(const std::string& path, const RunReport& report, std::string& error);
bool WriteJsonReport(const std::string& path, const RunReport& report, std::string& error);

} // namespace orva::validate
