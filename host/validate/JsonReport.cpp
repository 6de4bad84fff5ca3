/*
 * Turns a run report into one JSON object, with the runs in the report's order and their tests
 * nested inside, and writes it to a file. The whole tree is built before the file is opened.
 */
#include "Reports.hpp"

#include <nlohmann/json.hpp>

#include <fstream>

namespace orva::validate {

namespace {

// These words go into the report, so changing one changes the format for its readers. The empty
// string is left for a value outside the enumeration.
const char* StatusName(TestResult::Status status) {
    switch (status) {
    case TestResult::Status::Passed:
        return "passed";
    case TestResult::Status::Failed:
        return "failed";
    case TestResult::Status::Skipped:
        return "skipped";
    }
    return "";
}

} // namespace

bool WriteJsonReport(const std::string& path, const RunReport& report, std::string& error) {
    using nlohmann::json;
    json runs = json::array();
    for (const BundleRun& run : report.runs) {
        json tests = json::array();
        for (const TestResult& test : run.tests) {
            json entry = {
                {"name", test.test->name}, {"status", StatusName(test.status)},
                {"seconds", test.seconds}, {"failures", test.failures},
                {"notes", test.notes},
            };
            // Skip reason and output are left out when empty, unlike the seed below, which is null
            // when the run had none.
            if (!test.skipReason.empty())
                entry["skipped"] = test.skipReason;
            if (!test.output.empty())
                entry["output"] = test.output;
            tests.push_back(std::move(entry));
        }
        json entry = {{"bundle", run.bundle},
                      {"name", run.name},
                      {"repetition", run.repetition},
                      {"seconds", run.seconds},
                      {"tests", tests}};
        entry["seed"] = run.seed ? json(*run.seed) : json(nullptr);
        runs.push_back(std::move(entry));
    }
    const json value = {
        {"validator", report.version},
        {"strictness", report.strictness},
        {"repetitions", report.repetitions},
        {"passed", report.Count(TestResult::Status::Passed)},
        {"failed", report.Count(TestResult::Status::Failed)},
        {"skipped", report.Count(TestResult::Status::Skipped)},
        {"runs", runs},
    };
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // A test's output may hold bytes that are not UTF-8; they become U+FFFD instead of making dump
    // throw.
    out << value.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
    // Closed before the test so that a failed flush counts as well.
    out.close();
    if (!out)
        error = "cannot write the JSON report " + path;
    return static_cast<bool>(out);
}

} // namespace orva::validate
