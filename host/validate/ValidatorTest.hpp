// One test of the validator, whole: its name, the strictness from which it
// runs and what it checks; on the validator's side the jobs it plans on a
// bundle and its judgement of how they ended; in the child, its run in a
// fresh host. Each test is a file of its own in tests/, listed in the
// catalogue (TestCatalogue.cpp); docs/VALIDATOR-TESTS.md tells how to add
// one. The runner (Validator) is the same for every test.
#pragma once

#include "BundleFacts.hpp"
#include "Job.hpp"
#include "JobFolder.hpp"
#include "LoopbackUpdateServer.hpp"
#include "resources/HostLanguage.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orva::validate {

struct TestResult;

// One job a test plans.
struct JobPlan {
    std::string label;  // its folder's name in the scratch folder: "menu-commands-fra"
    std::string prefix; // what its failures begin with: "fra: ", "the server answering 404: "
    int language = kInternationalLanguage;
    std::string outcome; // handed to the child as the job's outcome
    // How the server answers from this job on, in place of the test's turn.
    std::optional<LoopbackUpdateServer::Outcome> serverOutcome;
};

// The jobs of a test on a bundle, in the order they run, and how.
struct TestPlan {
    std::vector<JobPlan> jobs;
    // How the server answers the checks for updates, in turn, from the
    // test's first job on (through all its jobs, not again for each): the
    // commands meet each answer.
    std::vector<LoopbackUpdateServer::Outcome> serverOutcomes = {
        LoopbackUpdateServer::Outcome::UpdateAvailable,
        LoopbackUpdateServer::Outcome::UpToDate,
        LoopbackUpdateServer::Outcome::NotFound,
    };
    // Each job's language is stored as the add-on's preference before it
    // starts.
    bool seedsPreference = false;
    // The jobs pick the add-on's menu items: a job whose add-on crashed or
    // hung under an item starts again without it (and so do the test's
    // later jobs), and items an earlier test left out stay out.
    bool picksItems = false;
    // What this test leaves out stays out of the tests after it.
    bool leavesOutForLater = false;
    // The child runs in a private view of the file system whose report
    // (watch.json) tells what it wrote anywhere; not with --in-process.
    bool watched = false;
    int cycles = 0; // handed to the child as the job's cycles
};

// One job as the validator saw it end.
struct JobEnd {
    const JobPlan* plan = nullptr;
    const JobFolder* folder = nullptr;
    std::optional<JobResult> result;                 // when the child reported
    std::string death;                               // why it did not: "crashed with signal 11 (SIGSEGV)"
    std::string lastLines;                           // of its transcript and its standard error
    std::optional<std::pair<short, short>> lastPick; // (place, item) of the item under way
    std::string lastPickName;
    std::string lastAnswer; // the explorer's last answer in a window under that pick, if any
    std::vector<std::string> sanitizer;
    std::vector<LoopbackUpdateServer::Request> requests; // those of this job
    bool leavesOut = false;                              // the job starts again without lastPick
};

// What a judgement has at hand besides the jobs' ends.
struct JudgementContext {
    const BundleFacts& bundle;
    const LoopbackUpdateServer& server;
    bool inProcess = false;
};

// The validator's judgement of one run of a test on a bundle: made afresh
// for each, so that it may keep what it learns from one job to the next.
class Judgement {
public:
    virtual ~Judgement() = default;
    // Just before each job runs (each start again too).
    virtual void Before() {}
    // Each job's end, into the test's result.
    virtual void Judge(const JobEnd& end, TestResult& result) = 0;
    // After the last job.
    virtual void Conclude(TestResult& /*result*/) {}
};

class ValidatorTest {
public:
    const char* const name; // the same from release to release: scripts and CI configurations name it
    const int level;        // runs by default from this strictness on
    const char* const summary;

    ValidatorTest(const char* testName, int testLevel, const char* testSummary)
        : name(testName), level(testLevel), summary(testSummary) {}
    virtual ~ValidatorTest() = default;
    ValidatorTest(const ValidatorTest&) = delete;
    ValidatorTest& operator=(const ValidatorTest&) = delete;

    // The validator's side, before: the jobs at a strictness. One job, in
    // a folder of the test's name, unless the test plans otherwise.
    virtual TestPlan Plan(int strictness) const;
    // The child's side: one job, in a fresh host.
    virtual JobResult Run(const Job& job) const = 0;
    // The validator's side, after: the child's findings as they are, a
    // death as the add-on's failure, unless the test judges otherwise.
    virtual std::unique_ptr<Judgement> Judge(const JudgementContext& context) const;
};

} // namespace orva::validate
