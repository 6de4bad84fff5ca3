// What a run of the validator found: per bundle and repetition, one result
// per test.
#pragma once

#include "ValidatorTest.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orva::validate {

struct TestResult {
    enum class Status { Passed, Failed, Skipped };
    const ValidatorTest* test = nullptr;
    Status status = Status::Passed;
    double seconds = 0.0;
    std::vector<std::string> failures;
    std::vector<std::string> notes;
    std::string skipReason;
    std::string output; // the last lines the child printed, when it died
};

struct BundleRun {
    std::string bundle; // as given on the command line
    std::string name;   // NAME.bundle
    int repetition = 1;
    std::optional<std::uint32_t> seed;
    double seconds = 0.0;
    std::vector<TestResult> tests;
};

struct RunReport {
    std::string version;
    int strictness = 0;
    int repetitions = 1;
    std::vector<BundleRun> runs;

    int Count(TestResult::Status status) const {
        int n = 0;
        for (const BundleRun& run : runs)
            for (const TestResult& test : run.tests)
                n += test.status == status ? 1 : 0;
        return n;
    }
};

} // namespace orva::validate
