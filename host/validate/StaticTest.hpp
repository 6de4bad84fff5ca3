// A test made on the bundle's files without running any of its code: one
// job, whose child describes the bundle and runs the test's check on it.
#pragma once

#include "StaticChecks.hpp"
#include "ValidatorTest.hpp"

namespace orva::validate {

class StaticTest final : public ValidatorTest {
public:
    using Check = Findings (*)(const BundleFacts& bundle);

    StaticTest(const char* testName, int testLevel, const char* testSummary, Check check)
        : ValidatorTest(testName, testLevel, testSummary), check_(check) {}

    JobResult Run(const Job& job) const override {
        JobResult result;
        result.findings = check_(DescribeBundle(job.bundle));
        return result;
    }

private:
    Check check_;
};

} // namespace orva::validate
