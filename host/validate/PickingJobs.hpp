// What the tests that pick the add-on's menu items share on the
// validator's side: a job in every language, and the judgement of jobs
// that pick, where a job that died is told with the item and the answer
// it died at.
#pragma once

#include "Results.hpp"
#include "ValidatorTest.hpp"

namespace orva::validate {

// One job in each language, in the order of their indices, each stored as
// the add-on's preference: "NAME-fra", its failures beginning "fra: ".
TestPlan PlanInEveryLanguage(const char* name);

class PickingJudgement : public Judgement {
public:
    void Judge(const JobEnd& end, TestResult& result) override { Take(end, result, true); }

protected:
    // The child's notes and its failures (when childFailures), or why it
    // died; each line once over all the test's jobs.
    static void Take(const JobEnd& end, TestResult& result, bool childFailures);
};

} // namespace orva::validate
