/*
 * Writes the report for a person to a stream, piece by piece as the run goes on: a header for a
 * bundle, a line per test, a summary for the bundle and a total at the end. The functions keep no
 * state, and the counts are taken afresh from the results passed in.
 */
#include "Reports.hpp"

#include <cstdio>
#include <sstream>

namespace orva::validate {

namespace {

// The failures shown under a test; the JSON and JUnit reports have them all.
constexpr std::size_t kShownFailures = 12;

std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

// The words are all four letters long, which keeps the columns after them aligned; the capitals
// make a failure stand out.
const char* Word(TestResult::Status status) {
    switch (status) {
    case TestResult::Status::Passed:
        return "pass";
    case TestResult::Status::Failed:
        return "FAIL";
    case TestResult::Status::Skipped:
        return "skip";
    }
    return "";
}

std::string Counts(int passed, int failed, int skipped) {
    return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed, " +
           std::to_string(skipped) + " skipped";
}

} // namespace

void PrintBundleHeader(std::ostream& out, const BundleRun& run, int repetitions) {
    out << run.name << " (" << run.bundle << ")";
    if (repetitions > 1)
        out << ", run " << run.repetition << " of " << repetitions;
    if (run.seed)
        out << ", seed " << *run.seed;
    out << '\n';
}

void PrintTestLine(std::ostream& out, const TestResult& test) {
    // Names are padded to 20 characters and times to 8, so a usual head takes 37 bytes; snprintf
    // would cut a longer one at the buffer's end.
    char head[96];
    std::snprintf(head, sizeof head, "  %s  %-20s %8s", Word(test.status), test.test->name,
                  Seconds(test.seconds).c_str());
    out << head;
    if (test.status == TestResult::Status::Skipped)
        out << "  " << test.skipReason;
    out << '\n';
    // With 15 failures the first 12 are printed, then a line saying that 3 more are in the other
    // reports.
    for (std::size_t i = 0; i < test.failures.size() && i < kShownFailures; ++i)
        out << "        " << test.failures[i] << '\n';
    if (test.failures.size() > kShownFailures)
        out << "        … " << test.failures.size() - kShownFailures
            << " more in the JSON and JUnit reports\n";
    if (test.status == TestResult::Status::Failed && !test.output.empty()) {
        out << "        the last lines of its host:\n";
        std::istringstream lines(test.output);
        for (std::string line; std::getline(lines, line);)
            out << "          | " << line << '\n';
    }
    // Makes the line visible at once, even while a long test follows.
    out.flush();
}

void PrintBundleSummary(std::ostream& out, const BundleRun& run) {
    // Indexed by the value of Status: passed 0, failed 1, skipped 2. Reordering that enum would
    // swap the figures.
    int counts[3] = {0, 0, 0};
    for (const TestResult& test : run.tests)
        ++counts[static_cast<int>(test.status)];
    out << run.name << ": " << Counts(counts[0], counts[1], counts[2]) << " (" << Seconds(run.seconds)
        << ")\n\n";
}

void PrintTotal(std::ostream& out, const RunReport& report) {
    // Skipped tests do not spoil "All passed", and a report without runs says it too.
    const int failed = report.Count(TestResult::Status::Failed);
    out << (failed == 0 ? "All passed: " : "Failed: ")
        << Counts(report.Count(TestResult::Status::Passed), failed, report.Count(TestResult::Status::Skipped))
        << " in " << report.runs.size() << (report.runs.size() == 1 ? " run of a bundle" : " runs of bundles")
        << '\n';
}

} // namespace orva::validate
