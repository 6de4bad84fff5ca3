// orva-validate's own side: for each bundle and repetition, each chosen test
// as one or more jobs, each job in a fresh host in a child process of its
// own (or, for debugging, in this process), with the validator's loopback
// server as the update server, the web site and every HTTP client's proxy.
#pragma once

#include "BundleFacts.hpp"
#include "Job.hpp"
#include "JobFolder.hpp"
#include "LoopbackUpdateServer.hpp"
#include "Results.hpp"
#include "TestCatalogue.hpp"
#include "ValidatorTest.hpp"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace orva::validate {

struct ValidatorOptions {
    std::vector<std::string> bundles;
    int strictness = kDefaultStrictness;
    std::vector<const ValidatorTest*> only; // --test: these and no others
    std::set<const ValidatorTest*> skip;    // --skip
    std::optional<std::uint32_t> seed;
    int repeat = 1;
    double timeout = 120.0; // seconds, for each child
    bool inProcess = false;
    bool keepScratch = false;
};

// The tests a run makes, in catalogue order.
std::vector<const ValidatorTest*> ChosenTests(const ValidatorOptions& options);

class Validator {
public:
    explicit Validator(ValidatorOptions options);
    ~Validator();
    Validator(const Validator&) = delete;
    Validator& operator=(const Validator&) = delete;

    // The server and the scratch folder; false with the reason.
    bool Prepare(std::string& error);
    const std::string& Scratch() const { return scratch_; }
    std::string ServerBase() const { return server_ ? server_->Base() : std::string(); }

    // Runs everything; each test's result is handed to testDone as it
    // comes, each bundle's run to runDone when its tests are over.
    RunReport Run(const std::function<void(const BundleRun&, const TestResult&)>& testDone,
                  const std::function<void(const BundleRun&)>& runDone);

private:
    // What the validator learnt of a bundle so far in one repetition.
    struct BundleState {
        BundleFacts facts;
        VersionsFiles versions;
        std::optional<std::uint32_t> seed;
        // Items that crashed or hung in a test that leaves them out for
        // later, left out of the tests after it: (place, item) -> what
        // happened.
        std::map<std::pair<short, short>, std::string> leftOut;
    };

    TestResult RunTest(const ValidatorTest& test, BundleState& bundle);
    // One planned job, started again without an item that crashed or hung
    // under it (which stays left out of the test's later jobs) at most
    // kMaxRestarts times; each end judged.
    void RunPlannedJob(const ValidatorTest& test, const TestPlan& plan, const JobPlan& planned,
                       BundleState& bundle, Judgement& judgement, Job& job, TestResult& result);
    // The job in a child process (or in this one), in a folder of its own.
    JobEnd RunOne(const Job& base, const TestPlan& plan, const BundleState& bundle, const std::string& label,
                  JobFolder& folder);
    void RunInProcess(const Job& job, const JobFolder& folder);

    ValidatorOptions options_;
    std::unique_ptr<LoopbackUpdateServer> server_;
    std::string scratch_;
    std::string program_;
    int jobs_ = 0;
};

} // namespace orva::validate
